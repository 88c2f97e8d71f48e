/*
 * Drives setup through window messages. Every paint posts WM_USER, and the first one to arrive
 * runs the whole sequence inside the window procedure. The window then stays until a failed
 * sequence or the close request destroys it, and WM_DESTROY ends the loop in WinMain. The once
 * flag, the last outcome and the test paths are shared through file-level variables.
 */
#include "setup/setup_window.h"

#include <optional>

#include "platform/gdi.h"
#include "platform/user.h"
#include "setup/backdrop.h"
#include "setup/dialogs.h"
#include "setup/sequence.h"

namespace setup {

namespace {

HINSTANCE g_instance;
bool g_sequenceStarted = false; // the once flag
// Kept as an int so that -1 can mean that no sequence has finished yet.
int g_lastOutcome = -1;
std::optional<SetupPaths> g_testPaths;

void onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    drawBackdrop(dc, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EndPaint(hwnd, &ps);
    // Posted, not sent, so the backdrop is complete before the sequence occupies the thread.
    PostMessage(hwnd, WM_USER, 0, 0);
}

void onSetupRequest(HWND hwnd) {
    if (g_sequenceStarted) return;
    // Set before the run, because a modal box in the sequence dispatches messages and another
    // paint would start it again.
    g_sequenceStarted = true;
    // After a failure hwnd is already destroyed, so nothing below this call may use it.
    g_lastOutcome = int(runSetupSequence(g_instance, hwnd, g_testPaths ? *g_testPaths : currentPaths()));
}

} // namespace

LRESULT VBSetupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: onPaint(hwnd); return 0;
    case WM_USER: onSetupRequest(hwnd); return 0;
    case kCloseRequest: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void registerSetupClass(HINSTANCE instance) {
    WNDCLASS existing;
    if (GetClassInfo(instance, kClassName, &existing)) return;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = VBSetupProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
}

HWND createSetupWindow(HINSTANCE instance) {
    g_instance = instance;
    // Lets a later window in the same program run its own sequence.
    g_sequenceStarted = false;
    HWND hwnd = CreateWindow(kClassName, kWindowTitle, WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), instance, nullptr);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    // Paints at once, so the request that starts the sequence is already queued when the message
    // loop begins.
    UpdateWindow(hwnd);
    return hwnd;
}

int WinMain(HINSTANCE instance) {
    registerSetupClass(instance);
    registerDialogs(instance);
    if (!createSetupWindow(instance)) return 0;
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

namespace testing {
int lastOutcome() {
    return g_lastOutcome;
}
void setPaths(const SetupPaths* paths) {
    // Takes a copy, so the caller's object need not outlive the call.
    g_testPaths = paths ? std::optional<SetupPaths>(*paths) : std::nullopt;
}
} // namespace testing

} // namespace setup
