// libFuzzer target: the posted-message intake. Any bytes arrive on the program's window socket
// as another program would write them, addressed to a main window and to controls (a list box
// and an edit control, whose own messages take pointers); the program must survive whatever
// they say, and take later messages as before.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/display/test_backend.h"
#include "platform/listbox.h"
#include "platform/user.h"
#include "platform/user/remote_wire.h"
#include "platform/user/window_internal.h"
#include "tests/support/fuzz_support.h"
#include "tests/support/local_socket.h"

namespace {

const fuzzsupport::ScratchFolder g_desktop("posted-desktop");
int g_markers = 0;

LRESULT targetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 0x300) ++g_markers;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct Windows {
    HWND top, list, edit;
    Windows() {
        setenv("TOLVERA_DESKTOP_DIR", g_desktop.path().c_str(), 1);
        auto backend = std::make_unique<display::TestBackend>(640, 480);
        backend->setNeverSleep(true);
        display::setBackend(std::move(backend));
        WNDCLASS wc;
        wc.lpfnWndProc = targetProc;
        wc.lpszClassName = "FuzzTarget";
        RegisterClass(&wc);
        make();
    }
    // Made again when a message closed them (WM_CLOSE is a value-only message).
    void make() {
        if (!IsWindow(top))
            top = CreateWindow("FuzzTarget", "", WS_POPUP, 0, 0, 200, 200, HWND(), HMENU(), HINSTANCE(),
                               nullptr);
        if (!IsWindow(list))
            list = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 90, 90, top, HMENU(1), HINSTANCE(), nullptr);
        if (!IsWindow(edit))
            edit = CreateWindow("EDIT", "", WS_CHILD, 100, 0, 90, 20, top, HMENU(2), HINSTANCE(), nullptr);
    }
};

int connectTo(HWND hwnd) {
    return testsupport::connectLocalSocket(
        user::wire::socketPath(g_desktop.path(), hwnd.value() / user::wire::kHandlesPerBlock));
}

void sendAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

// The input's frames are addressed to our windows: the first two bytes of each header say
// which (0 the main window, 1 the list box, 2 the edit control, else as given).
std::string addressed(std::string bytes, const Windows& w) {
    std::size_t at = 0;
    while (at + sizeof(user::wire::Header) <= bytes.size()) {
        user::wire::Header header;
        std::memcpy(&header, bytes.data() + at, sizeof header);
        HWND target[] = {w.top, w.list, w.edit};
        if (header.hwnd < 3) header.hwnd = target[header.hwnd].value();
        std::memcpy(bytes.data() + at, &header, sizeof header);
        at += sizeof header + header.textLength;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Windows windows;
    windows.make();
    int fd = connectTo(windows.top);
    fuzzsupport::require(fd >= 0, "the window socket takes no connection");
    sendAll(fd, addressed(std::string(reinterpret_cast<const char*>(data), size), windows));
    ::close(fd);
    // The marker, on a connection of its own, comes after everything the input said.
    int marker = connectTo(windows.top);
    fuzzsupport::require(marker >= 0, "the window socket takes no more connections");
    user::wire::Header header{windows.top.value(), 0, WM_USER + 0x300, 0, 0};
    sendAll(marker, std::string(reinterpret_cast<const char*>(&header), sizeof header));
    ::close(marker);
    const int wanted = g_markers + 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const HWND markerTarget = windows.top;
    while (g_markers < wanted && IsWindow(markerTarget) && std::chrono::steady_clock::now() < deadline) {
        user::pumpUntilIdle();
        MSG drain;
        while (PeekMessage(&drain, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        if (g_markers < wanted) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A main window closed by the input (WM_CLOSE) takes no marker; it is made again next time.
    fuzzsupport::require(g_markers >= wanted || !IsWindow(markerTarget), "later messages no longer arrive");
    return 0;
}
