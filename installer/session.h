// What the setup program's windows share: the directories, the user's name and company, the
// open script, and the few actions every window may take (a message, a question, ending).
#pragma once

#include <memory>
#include <string>

#include "installer/install_script.h"
#include "installer/program_manager.h"

namespace installer {

struct Session {
    std::string commandLine; // the distribution directory as SETUP gave it, with its "/"
    std::string source;
    std::string destination;
    std::string name;
    std::string company;
    InstallScript script;
    ScriptHeader header;
    int fileCount = 0;
    int gaugeStep = 0;
    std::unique_ptr<ProgramManager> programManager;
    bool ended = false; // endProgram ran: no window may be shown any more
};

Session& session();
// A fresh session for a new run (tests run the program more than once).
void resetSession(std::string commandLine);

inline constexpr const char* kSetupWindowProperty = "ZYRSetupHwnd";
constexpr unsigned kSetupCloseRequest = 0x0401;

// Whether SETUP published its window.
bool setupWindowPublished();
// Posts the close request to SETUP's window and removes the property.
void tellSetupToClose();

// The message box (MessageForm, one button) and the question (YesNoQuestion): modal, they
// return when answered; the question returns true for yes.
void showMessage(const std::string& text);
bool askQuestion(const std::string& text);

// Unloads every window: the program's loop ends. The windows stay defined, so that the window
// whose event procedure ends the program is still there when the procedure returns.
void endProgram();
void unloadWindows();
// "Cancel" and "Exit Setup", and the aborts: the script closed, SETUP told, the program ended.
void abortInstallation();
// "Cancel": the question, and on Yes abortInstallation.
void confirmAbort();
// A script that cannot be read on: its message, then abortInstallation.
void stopForScript(const ScriptError& error);

// Binds the event procedures of every window (once per form definition).
void defineForms();

} // namespace installer
