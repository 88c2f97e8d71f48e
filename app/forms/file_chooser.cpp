#include "app/forms/file_chooser.h"

#include "app/forms/file_chooser.frm.h"
#include "app/forms/form_support.h"

namespace tlv20 {

namespace {

constexpr SHORT kPeriod = '.';

// The name typed or chosen, its extension replaced by the pattern's ("*.ELF" gives ".ELF").
std::string withPatternExtension(std::string name, std::string_view pattern) {
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    const std::size_t patternDot = pattern.rfind('.');
    if (patternDot != std::string_view::npos) name += pattern.substr(patternDot);
    return name;
}

void answer(host::Form& chooser, const std::string& name) {
    chooser.set("Tag", name);
    chooser.hide();
}

} // namespace

void defineFileChooser() {
    host::Form& chooser = host::defineForm(frm::file_chooser);
    chooser.on("FileName", "KeyPress", [](host::EventArgs& a) {
        if (a.integer(0) == kPeriod) {
            a.integer(0) = 0;
            host::beep();
        }
    });
    chooser.on("Files", "Click", [&chooser](host::EventArgs&) {
        setText(chooser.control("FileName"), "Text", textOf(chooser.control("Files"), "FileName"));
    });
    auto confirm = [&chooser](host::EventArgs&) {
        answer(chooser, textOf(chooser.control("FileName")));
    };
    chooser.on("Files", "DblClick", [&chooser, confirm](host::EventArgs& a) {
        setText(chooser.control("FileName"), "Text", textOf(chooser.control("Files"), "FileName"));
        confirm(a);
    });
    chooser.on("Confirm", "Click", confirm);
    chooser.on("Dismiss", "Click", [&chooser](host::EventArgs&) { answer(chooser, ""); });
}

std::string chooseFile(std::string_view caption, std::string_view pattern, FileChoice choice,
                       const std::string& directory) {
    host::Form& chooser = host::form("SFile");
    chooser.load();
    chooser.set("Caption", std::string(caption));
    chooser.set("Tag", std::string());
    setText(chooser.control("Confirm"), "Caption", choice == FileChoice::Save ? "&Save" : "&Open");
    setText(chooser.control("FileName"), "Text", "");
    HCTL files = chooser.control("Files");
    setText(files, "Path", directory);
    setText(files, "Pattern", pattern);
    host::refreshFileList(files);
    centreOnScreen(chooser);
    chooser.show(host::vbModal);
    std::string name = std::get<std::string>(chooser.get("Tag"));
    // A blank name is no name; a name with a folder in it stays in the program directory.
    if (name.find_first_not_of(' ') == std::string::npos || name.find('/') != std::string::npos) return "";
    return directory + "/" + withPatternExtension(name, pattern);
}

} // namespace tlv20
