/*
 * Asks for one file name in a modal window and returns it as a path. chooseFile loads the form,
 * puts the directory and pattern in the one shared Question, clears the Tag and shows the window.
 * The handlers bound in defineFileChooser end the question by hiding the form, with the path
 * (confirm) or an empty string (abandon) in the Tag, which chooseFile then reads.
 * defineFileChooser has to run before the first chooseFile, and the single Question allows one
 * question at a time.
 */
#include "app/forms/file_chooser.h"

#include "app/forms/file_chooser.frm.h"
#include "app/forms/form_support.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

host::Form& chooser() {
    return host::form("SFile");
}

bool refusedInName(char c) {
    return c == '.' || c == '/' || c == '\\';
}

// The question being asked; the answer is kept in the form's Tag while it is shown.
struct Question {
    std::string directory;
    std::string pattern;
};
Question& question() {
    static Question q;
    return q;
}

void confirm(host::Form& f) {
    std::string name = nameWithExtension(textOf(f.control("FName")), question().pattern);
    // An empty result means the name was refused: the window beeps and stays open for another try.
    if (name.empty()) {
        host::beep();
        return;
    }
    f.set("Tag", question().directory + "/" + name);
    f.hide();
}

void abandon(host::Form& f) {
    f.set("Tag", std::string());
    f.hide();
}

} // namespace

std::string nameWithExtension(std::string_view name, std::string_view pattern) {
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    // The last dot alone counts: "a.b.txt" becomes "a.b", while ".txt" leaves nothing and is
    // refused below.
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos) return {};
    std::size_t dot = pattern.rfind('.');
    return std::string(name) +
           std::string(dot == std::string_view::npos ? std::string_view() : pattern.substr(dot));
}

void defineFileChooser() {
    host::Form& f = host::defineForm(frm::file_chooser);
    f.on("Form", "Load", [&f](host::EventArgs&) { fitClientToControls(f, kMargin); });
    // Every key comes to the form first: a dot or a separator never reaches the name box.
    f.on("Form", "KeyPress", [&f](host::EventArgs& a) {
        SHORT& key = a.integer(0);
        if (host::Screen::ActiveControl() == f.control("FName") && refusedInName(char(key))) {
            host::beep();
            key = 0;
        }
    });
    f.on("Files", "Click", [&f](host::EventArgs&) {
        // A file name set from the list keeps its dot, since KeyPress sees typed keys only;
        // nameWithExtension cuts the extension later.
        setText(f.control("FName"), "Text", textOf(f.control("Files"), "FileName"));
    });
    f.on("Files", "DblClick", [&f](host::EventArgs&) {
        setText(f.control("FName"), "Text", textOf(f.control("Files"), "FileName"));
        confirm(f);
    });
    f.on("Confirm", "Click", [&f](host::EventArgs&) { confirm(f); });
    f.on("Abandon", "Click", [&f](host::EventArgs&) { abandon(f); });
    // The close box is Cancel; the window stays loaded for the next question.
    f.on("Form", "QueryUnload", [&f](host::EventArgs& a) {
        if (a.integer(1) == host::vbFormControlMenu) {
            a.integer(0) = 1;
            abandon(f);
        }
    });
}

std::string chooseFile(const std::string& directory, ChooseFor purpose, std::string_view caption,
                       std::string_view pattern) {
    host::Form& f = chooser();
    f.load();
    question() = {directory, std::string(pattern)};
    f.set("Caption", std::string(caption));
    // Cleared before each question, so that the path chosen last time cannot be returned as the
    // answer to this one.
    f.set("Tag", std::string());
    setText(f.control("Confirm"), "Caption", purpose == ChooseFor::Save ? "&Save" : "&Open");
    HCTL files = f.control("Files");
    // An error raised by the path is dropped, so the window still opens and a name can be typed.
    host::guarded([&] { setText(files, "Path", directory); }, [](const host::HostError&) {});
    setText(files, "Pattern", pattern);
    setText(f.control("FName"), "Text", "");
    centreOnScreen(f);
    f.show(host::vbModal);
    return std::get<std::string>(f.get("Tag"));
}

} // namespace tlv20
