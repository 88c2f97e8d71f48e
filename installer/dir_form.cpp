// DirForm: the destination directory, made when it is not there.
#include "host/program.h"
#include "installer/forms.h"
#include "installer/installation.h"
#include "installer/messages.h"
#include "installer/session.h"
#include "installer/window_helpers.h"
#include "platform/files.h"
#include "platform/module.h"

namespace installer {

// Opens the script and settles where the files go. Loading reads the script's header and proposes
// its destination; the script stays open in the session, ready for the count and entries that
// later windows read. OK makes the directory, stores it in the session and moves on to
// InstallForm, while Cancel and the close box go through confirmAbort.
void bindDirForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        prepareWindow(f);
        Session& s = session();
        try {
            if (!s.script.open(platform::joinPath(platform::windowsDirectory(), kScriptName)))
                throw ScriptError("The installation script (ZZZZ.TXT) cannot be read.");
            s.header = s.script.readHeader();
        } catch (const ScriptError& error) {
            stopForScript(error);
            return;
        }
        setText(f.control("Directory"), directoryFromText(s.header.destination));
    });
    f.on("OkButton", "Click", [&f](host::EventArgs&) {
        const std::string typed = directoryFromText(textOf(f.control("Directory")));
        // Empty text bypasses fullPath and stays empty, so the test below refuses it.
        const std::string directory = typed.empty() ? typed : platform::fullPath(typed);
        if (directory.empty() || !platform::makeDirectory(directory) || !platform::directoryExists(directory)) {
            host::beep();
            showMessage(text::kInvalidPath);
            return;
        }
        // Keeps the resolved path when there is one, otherwise the full path made from the text.
        session().destination = platform::resolvePathNoCase(directory).value_or(directory);
        host::form("InstallForm").show();
        f.unload();
    });
    f.on("CancelButton", "Click", [](host::EventArgs&) { confirmAbort(); });
    onCloseBox(f, confirmAbort);
}

} // namespace installer
