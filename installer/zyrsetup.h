// ZYRSETUP.EXE: the setup program SETUP starts with the distribution directory.
#pragma once

#include <string>

namespace installer {

// Everything before the message loop: SETUP's window looked for (without it the program beeps
// and ends: false), the control modules loaded, the windows defined and the splash shown.
bool startSetupProgram(const std::string& commandLine);

// The whole program: start, then the message loop until the last window is unloaded.
int runSetupProgram(const std::string& commandLine);

} // namespace installer
