/*
 * Builds the templates of two dialogs in memory and runs both through one dialog procedure. The
 * progress template is registered as a module resource, to be created later by its number; the
 * failure template is built for each message and shown at once as a modal box.
 */
#include "setup/dialogs.h"

#include "platform/dialogs.h"
#include "platform/user.h"

namespace setup {

namespace {

constexpr char kCaption[] = "ZYR Setup";
constexpr char kHeading[] = "Preparing the installation of Tolvera";
// A control identifier inside the failure box, unrelated to the dialog resource that has the same
// number.
constexpr int kFailureText = 100;

platform::DialogTemplate progressTemplate() {
    platform::DialogTemplate t;
    t.style = WS_POPUP | DS_MODALFRAME;
    t.cx = 197;
    t.cy = 45;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.add({"Static", -1, kHeading, 13, 10, 170, 10, SS_CENTER});
    // Needs an identifier of its own because the setup sequence finds it with GetDlgItem to
    // replace its text.
    t.add({"Static", kStatusLine, "Verifying...", 13, 25, 170, 10, SS_CENTER});
    return t;
}

platform::DialogTemplate failureTemplate(const std::string& text) {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.caption = kCaption;
    t.cx = 220;
    t.cy = 78;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.add({"Static", kFailureText, text, 10, 8, 200, 40, SS_LEFT});
    t.add({"Button", kCloseCommand, "OK", 85, 56, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
    return t;
}

} // namespace

void registerDialogs(HINSTANCE instance) {
    platform::resources::addResource(instance, RT_DIALOG, MAKEINTRESOURCE(kProgressDialog), progressTemplate().bytes());
}

BOOL WaitProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        RECT r;
        GetWindowRect(dialog, &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // SWP_NOSIZE makes the two zero sizes ignored. A box 400 wide on a 1024-pixel screen gets
        // its left edge at (1024 - 400) / 2 = 312.
        SetWindowPos(dialog, HWND(), (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        // Only the failure box has a button with this command; the modeless progress box has none
        // and is removed with DestroyWindow.
        if (LOWORD(DWORD(wParam)) == kCloseCommand) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void showFailure(HINSTANCE instance, HWND owner, const std::string& text) {
    const std::vector<BYTE> bytes = failureTemplate(text).bytes();
    DialogBoxIndirectParam(instance, bytes.data(), owner, WaitProc, 0);
}

} // namespace setup
