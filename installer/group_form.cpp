// GroupForm: the Program Manager group that gets Tolvera's icons.
#include "host/program.h"
#include "installer/forms.h"
#include "installer/installation.h"
#include "installer/messages.h"
#include "installer/session.h"
#include "installer/window_helpers.h"

namespace installer {

namespace {

// Sends the group and its items; false at the first refusal. Throws ScriptError.
bool addIcons(const std::string& group) {
    Session& s = session();
    // The script is read in sequence: this count follows the file entries, so it is right only
    // after the install window has read all of them.
    const int count = s.script.readCount();
    // Without a connection ok starts false, and the loop then never reaches the addItem call that
    // would use the null pointer.
    bool ok = s.programManager && s.programManager->showGroup(group);
    for (int i = 0; i < count; ++i) {
        // Entries are read even after a refusal, though no longer sent: if the second of five is
        // refused, the last three are still read, and a bad one among them still throws.
        const IconEntry icon = s.script.readIconEntry();
        if (!ok) continue;
        ok = staysInDirectory(icon.program) &&
             s.programManager->addItem(commandLineWord(s.destination + "/" + icon.program), icon.title);
    }
    return ok;
}

// Add, Skip and the close box all end here. The script is closed before ByeForm appears, because
// leaving that window deletes the file.
void finish(host::Form& f) {
    session().programManager.reset();
    session().script.close();
    host::form("ByeForm").show();
    f.unload();
}

} // namespace

void bindGroupForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        prepareWindow(f);
        Session& s = session();
        s.programManager = ProgramManager::connect();
        auto names = s.programManager ? s.programManager->groups() : std::nullopt;
        if (!names) {
            showMessage(text::kNoProgramManager);
            // The window stays open with an empty list; Add then reports that the icons were not
            // created, and Skip simply goes on.
            return;
        }
        // A desktop without any group yet gets the script's own.
        if (names->empty() && !s.header.group.empty()) names->push_back(s.header.group);
        HCTL list = f.control("Groups");
        for (const std::string& name : *names) host::addItem(list, name);
        if (!names->empty()) host::setProperty(list, "ListIndex", std::int32_t(0));
    });
    f.on("AddButton", "Click", [&f](host::EventArgs&) {
        bool ok = false;
        try {
            ok = addIcons(textOf(f.control("Groups")));
        } catch (const ScriptError& error) {
            stopForScript(error);
            return;
        }
        // Missing icons do not stop the installation: after the message it finishes as usual.
        if (!ok) showMessage(text::kIconNotCreated);
        finish(f);
    });
    f.on("SkipButton", "Click", [&f](host::EventArgs&) { finish(f); });
    onCloseBox(f, [&f] { finish(f); });
}

} // namespace installer
