// SourceForm: the directory the installation files come from, the distribution directory
// unless the user says otherwise.
#include "host/program.h"
#include "installer/forms.h"
#include "installer/installation.h"
#include "installer/messages.h"
#include "installer/session.h"
#include "installer/window_helpers.h"

namespace installer {

void bindSourceForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        prepareWindow(f);
        setCaption(f.control("Prompt"), std::string(text::kSourcePromptStart) + "Tolvera.");
        const std::string& given = session().commandLine;
        // The last character is the "/" that SETUP adds, so "/dist/" is offered as "/dist". An
        // empty command line has none to drop.
        setText(f.control("Directory"), directoryFromText(given.empty() ? given : given.substr(0, given.size() - 1)));
    });
    f.on("OkButton", "Click", [&f](host::EventArgs&) {
        // Converted again because the user may have typed blanks, "~/" or a trailing slash.
        session().source = directoryFromText(textOf(f.control("Directory")));
        // The next window is shown before this one unloads, since the program's loop ends when no
        // window is left.
        host::form("DirForm").show();
        f.unload();
    });
    f.on("CancelButton", "Click", [](host::EventArgs&) { confirmAbort(); });
    onCloseBox(f, confirmAbort);
}

} // namespace installer
