// SETUP's main window: the "VBSetup" class, a popup over the whole screen that paints the
// backdrop, runs the setup sequence once and closes on the setup program's request.
#pragma once

#include "platform/types.h"
#include "setup/sequence.h"

namespace setup {

inline constexpr const char* kClassName = "VBSetup";
inline constexpr const char* kWindowTitle = "ZYR Setup";
constexpr UINT kCloseRequest = 0x0401; // WM_USER + 1, from the setup program

LRESULT VBSetupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class unless it is registered already (an earlier start in this program).
void registerSetupClass(HINSTANCE instance);
// Creates the main window at (0, 0), 10 x 10, and shows it maximized.
HWND createSetupWindow(HINSTANCE instance);

// The program: the window and its message loop until the quit message. Returns 0.
int WinMain(HINSTANCE instance);

namespace testing {
// The outcome of the sequence the last main window ran; -1 before any.
int lastOutcome();
// Runs the sequences with these paths instead of the program's own (tests); null: its own.
void setPaths(const SetupPaths* paths);
} // namespace testing

} // namespace setup
