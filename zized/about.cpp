// The about box procedure.
#include "platform/dialogs.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {
constexpr WPARAM kHideCommand = 100;
}

extern "C" LRESULT AboutZYRZizedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        // Command 100 only hides the window, so it can be shown again. Other commands also end
        // here with 0 and never reach DefDlgProc.
        if (LOWORD(DWORD(wParam)) == kHideCommand) ShowWindow(hwnd, SW_HIDE);
        return 0;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

TOLVERA_EXPORT_ALIAS(AboutZYRZizedProc, ABOUTZYRFRAMEPROC);
