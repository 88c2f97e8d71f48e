// The other program of the cross-program message test. It publishes its window as the desktop
// property named by its second argument, waits for WM_USER + 1 and answers it by posting
// WM_USER + 2 (wParam + 1, the same lParam) to the window published under its first argument.
// Exit code 0 after answering, 3 when nothing came within ten seconds.
#include <cstdio>
#include <memory>

#include "platform/clock.h"
#include "platform/display/test_backend.h"
#include "platform/user.h"

namespace {

const char* g_replyProperty = "";
int g_exitCode = 3;

LRESULT peerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        HWND reply(GetProp(GetDesktopWindow(), g_replyProperty).value());
        g_exitCode = PostMessage(reply, WM_USER + 2, wParam + 1, lParam) ? 0 : 4;
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_TIMER) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    g_replyProperty = argv[1];
    display::setBackend(std::make_unique<display::TestBackend>());
    WNDCLASS wc;
    wc.lpfnWndProc = peerProc;
    wc.lpszClassName = "PeerWindow";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("PeerWindow", "Peer", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    if (!hwnd) return 2;
    SetTimer(hwnd, 1, 10000, nullptr);
    SetProp(GetDesktopWindow(), argv[2], HANDLE(hwnd.value()));
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    RemoveProp(GetDesktopWindow(), argv[2]);
    return g_exitCode;
}
