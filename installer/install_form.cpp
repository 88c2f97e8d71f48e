// InstallForm: the script's files copied one by one, with the gauge.
#include <algorithm>

#include "host/program.h"
#include "installer/forms.h"
#include "installer/installation.h"
#include "installer/session.h"
#include "installer/window_helpers.h"
#include "platform/module.h"

namespace installer {

namespace {

// Copies the script's files one at a time and shows the progress. Loading the window reads the
// file count and derives the gauge step; Start then runs the loop, which reads an entry, installs
// it, reports the outcome and advances the gauge. A script error or an outcome that ends the
// installation leaves the loop early; otherwise GroupForm takes over, reading on from the same
// script.
void installFiles(host::Form& f) {
    Session& s = session();
    HCTL gauge = f.control("Gauge");
    HCTL sourcePath = f.control("SourcePath");
    HCTL targetPath = f.control("DestinationPath");
    char system[2048];
    GetSystemDirectory(system, sizeof system);
    const Directories directories{s.source, s.destination, platform::windowsDirectory(), system};
    // Both callbacks capture local variables by reference, so progress must not be used after this
    // function returns.
    const EntryProgress progress{[&](const std::string& path) { setLiteralCaption(sourcePath, path); },
                                 [&](const std::string& path) { setLiteralCaption(targetPath, path); }};
    int value = 0;
    for (int i = 0; i < s.fileCount; ++i) {
        FileEntry entry;
        try {
            entry = s.script.readFileEntry();
        } catch (const ScriptError& error) {
            stopForScript(error);
            return;
        }
        const EntryOutcome outcome = installEntry(entry, directories, progress);
        if (beepsTwice(outcome.result)) {
            host::beep();
            host::beep();
        }
        // The message comes before the test for ending, so the user sees the reason before the
        // installation is aborted. An outcome that does not end it lets the loop go on with the
        // next file.
        if (const std::string message = messageFor(outcome); !message.empty()) showMessage(message);
        if (endsInstallation(outcome.result)) {
            abortInstallation();
            return;
        }
        value = std::min(100, value + s.gaugeStep);
        host::setProperty(gauge, "Value", std::int32_t(value));
        // Lets waiting messages through between files so that the captions and gauge can repaint;
        // clicks get through as well.
        host::doEvents();
    }
    // Hidden first: the group window may show a message as it loads.
    f.hide();
    host::form("GroupForm").show();
    f.unload();
}

} // namespace

void bindInstallForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        prepareWindow(f);
        Session& s = session();
        try {
            s.fileCount = s.script.readCount();
        } catch (const ScriptError& error) {
            stopForScript(error);
            return;
        }
        // Division drops the remainder, so the sum never passes 100: 3 files give steps of 33 and
        // end at 99, 7 give 14 and end at 98. A count of zero gives a step of 0 instead of a
        // division by zero.
        s.gaugeStep = s.fileCount > 0 ? 100 / s.fileCount : 0;
        host::setProperty(f.control("Gauge"), "Value", std::int32_t(0));
        setLiteralCaption(f.control("SourcePath"), s.source);
        setLiteralCaption(f.control("DestinationPath"), s.destination);
    });
    f.on("StartButton", "Click", [&f](host::EventArgs&) {
        // Disabled before copying begins, because doEvents would otherwise let a second click
        // start installFiles again on the same script.
        setEnabled(f.control("StartButton"), false);
        setEnabled(f.control("ExitButton"), false);
        setCaption(f.control("SourcePath"), "");
        setCaption(f.control("DestinationPath"), "");
        installFiles(f);
    });
    f.on("ExitButton", "Click", [](host::EventArgs&) { abortInstallation(); });
    // While the files are copied Exit Setup is disabled, and so is the close box.
    onCloseBox(f, [&f] {
        if (std::get<std::int32_t>(host::getProperty(f.control("ExitButton"), "Enabled")))
            abortInstallation();
    });
}

} // namespace installer
