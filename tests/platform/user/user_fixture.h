// The fixture of the USER tests: a test display that never waits, the virtual clock, a class
// whose windows log the messages they get, and clean-up of every window a test leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display/test_backend.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace usertest {

// A desktop registry of the tests' own (mode 0700), so that handle blocks and sockets of the
// tests meet nothing of a running system.
inline const std::string kDesktopDir = [] {
    char pattern[] = "/tmp/tolvera-usertest-XXXXXX";
    const char* dir = mkdtemp(pattern);
    std::string path = dir ? dir : "";
    if (!path.empty()) setenv("TOLVERA_DESKTOP_DIR", path.c_str(), 1);
    return path;
}();

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& messageLog() {
    static std::vector<Logged> log;
    return log;
}

inline LRESULT loggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    messageLog().push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The messages of one window (or of all with a null handle) among `wanted`, in order.
inline std::vector<UINT> messagesOf(HWND hwnd, std::initializer_list<UINT> wanted) {
    std::vector<UINT> out;
    for (const Logged& l : messageLog())
        if ((!hwnd || l.hwnd == hwnd) && std::find(wanted.begin(), wanted.end(), l.message) != wanted.end())
            out.push_back(l.message);
    return out;
}

inline int countOf(HWND hwnd, UINT message) {
    int n = 0;
    for (const Logged& l : messageLog())
        if (l.hwnd == hwnd && l.message == message) ++n;
    return n;
}

inline const Logged* lastOf(HWND hwnd, UINT message) {
    const Logged* found = nullptr;
    for (const Logged& l : messageLog())
        if (l.hwnd == hwnd && l.message == message) found = &l;
    return found;
}

// Registers a logging class once per name; `brush` as in WNDCLASS.
inline void registerLogging(const char* name, UINT style = 0, HBRUSH brush = HBRUSH()) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = loggingProc;
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<display::TestBackend>(1024, 768);
        backend->setNeverSleep(true);
        m_display = backend.get();
        display::setBackend(std::move(backend));
        if (!m_clock.installed()) m_clock.install();
        platform::keystate::reset();
        destroyAll();
        messageLog().clear();
    }
    void TearDown() override {
        destroyAll();
        platform::keystate::reset();
    }
    static void destroyAll() {
        ReleaseCapture();
        for (;;) {
            HWND top = GetTopWindow(HWND());
            if (!top) break;
            DestroyWindow(top);
        }
        user::pumpUntilIdle();
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        }
    }
    void pump() { user::pumpUntilIdle(); }
    void advance(std::uint64_t ms) {
        m_clock.advance(ms);
        pump();
    }
    void clickAt(int x, int y, display::MouseButton b = display::MouseButton::Left) {
        m_display->injectMouseMove(x, y);
        m_display->injectMouseButton(b, display::Press::Down, x, y);
        m_display->injectMouseButton(b, display::Press::Up, x, y);
        pump();
    }
    gdi::Pixel pixel(HWND top, int x, int y) {
        gdi::Surface* s = user::topLevelSurface(top);
        return s ? s->row(y)[x] : 0xDEADBEEF;
    }

    display::TestBackend* m_display = nullptr;
    platform::testing::VirtualClock m_clock{100000};
};

} // namespace usertest
