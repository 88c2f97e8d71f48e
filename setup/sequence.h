// The setup sequence: the five working files checked and expanded from SETUP's own directory
// into the Windows directory, then the setup program started with the distribution directory.
#pragma once

#include <string>

#include "platform/types.h"

namespace setup {

struct WorkingFile {
    const char* source;      // in SETUP's directory
    const char* destination; // in the Windows directory
    const char* status;      // the progress line while it is handled
};
// In the order they are handled: the script (WRKSET.005) comes before the setup program.
extern const WorkingFile kWorkingFiles[5];

struct SetupPaths {
    std::string windowsDirectory; // WD
    std::string sourceDirectory;  // SD, with its closing "/"
};
// WD as the platform reports it and SD from the program's own file name.
SetupPaths currentPaths();

// The setup program's command line: its path in WD, one blank, SD. A path holding a blank is
// put in double quotes, so that the command line splits back into exactly these two.
std::string setupProgramCommandLine(const SetupPaths& paths);

inline constexpr const char* kSetupWindowProperty = "ZYRSetupHwnd";

enum class Outcome {
    Started,     // the setup program runs; SETUP waits for its close request
    Failed,      // a file failed its check or expansion: the failure box was shown, SETUP ends
    StartFailed, // the setup program could not be started: the error box was shown, SETUP stays
};

// Runs the sequence with the progress box over `mainWindow`. On Failed the main window has
// been destroyed.
Outcome runSetupSequence(HINSTANCE instance, HWND mainWindow, const SetupPaths& paths);

} // namespace setup
