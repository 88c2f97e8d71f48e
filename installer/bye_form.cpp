// ByeForm: the installation recorded, the loader started, the script removed at the end.
#include "host/program.h"
#include "installer/forms.h"
#include "installer/install_script.h"
#include "installer/installation.h"
#include "installer/pictures.h"
#include "installer/session.h"
#include "installer/window_helpers.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/profile.h"

namespace installer {

namespace {

// Completes the installation once the files and icons are done. Loading the window shows two
// pictures, records the name, company and directory from the session in the profile and starts the
// installed program. The exit button and the close box share one routine, which deletes the script
// from the Windows directory and ends the program.
void showPicture(HCTL control, HPIC picture) {
    host::setProperty(control, "Picture", std::int32_t(picture.value()));
    // The control's field holds a reference of its own once the property is set, so the caller's
    // reference is dropped here; otherwise the picture would outlive the control.
    VBFreePic(picture);
}

} // namespace

void bindByeForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        prepareWindow(f);
        showPicture(f.control("ProductPicture"), productPicture());
        showPicture(f.control("HelpPicture"), helpButtonPicture());
        const Session& s = session();
        tellSetupToClose();
        WriteProfileString("Tolvera", "Name", s.name.c_str());
        WriteProfileString("Tolvera", "Company", s.company.c_str());
        WriteProfileString("Tolvera", "InstallDir", s.destination.c_str());
        WinExec(commandLineWord(platform::joinPath(s.destination, "tolvera.exe")).c_str(), SW_SHOW);
    });
    const auto exitSetup = [] {
        platform::deleteFile(platform::joinPath(platform::windowsDirectory(), kScriptName));
        endProgram();
    };
    f.on("ExitButton", "Click", [exitSetup](host::EventArgs&) { exitSetup(); });
    onCloseBox(f, exitSetup);
}

} // namespace installer
