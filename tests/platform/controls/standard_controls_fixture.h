// The fixture of the button, static, edit and scroll bar tests: the test display and a parent
// window that logs the notifications, scroll messages and draw requests of its children.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "platform/user_controls.h"

namespace stdctltest {

// Each test gets a fresh log and a new visible parent window, and then adds controls to it.
// Messages sent to that window reach parentProc, which records four kinds in the shared Parent
// object and then offers every message to the test's optional handler. Helpers read the log back
// as notification codes. SetUp and TearDown both reset the shared object, so nothing heard in one
// test counts in the next.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT itemAction = 0; // WM_DRAWITEM
    UINT itemState = 0;
    UINT ctlType = 0;
};

struct Parent {
    std::vector<Heard> heard;
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool&)> handler;
};

inline Parent& parent() {
    static Parent p;
    return p;
}

// Logging comes before the handler, so a message the handler answers is still recorded.
inline LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Parent& p = parent();
    if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL || message == WM_DRAWITEM) {
        Heard h{message, wParam, lParam};
        // lParam points to the sender's structure, so the fields are copied while the message is
        // being handled.
        if (message == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            h.itemAction = dis->itemAction;
            h.itemState = dis->itemState;
            h.ctlType = dis->CtlType;
        }
        p.heard.push_back(h);
    }
    if (p.handler) {
        // The handler's result counts only if it sets this flag; otherwise DefWindowProc answers.
        bool handled = false;
        LRESULT r = p.handler(hwnd, message, wParam, lParam, handled);
        if (handled) return r;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The notification codes of WM_COMMAND from one control, in order.
inline std::vector<UINT> codesFrom(HWND control) {
    std::vector<UINT> out;
    // lParam packs the control in its low word and the code in its high word: 0x00050012 is code 5
    // from control 0x12.
    for (const Heard& h : parent().heard)
        if (h.message == WM_COMMAND && LOWORD(DWORD(h.lParam)) == control.value())
            out.push_back(HIWORD(DWORD(h.lParam)));
    return out;
}

inline int countCode(HWND control, UINT code) {
    int n = 0;
    for (UINT c : codesFrom(control))
        n += c == code;
    return n;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        parent() = Parent();
        // The class outlives each test's window, so it is registered once per process.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = parentProc;
            wc.hbrBackground = HBRUSH(WORD(COLOR_WINDOW + 1));
            wc.lpszClassName = "StdControlsParent";
            RegisterClass(&wc);
            registered = true;
        }
        m_parent = CreateWindow("StdControlsParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(),
                                HMENU(), HINSTANCE(), nullptr);
        testdisplay::pumpUntilIdle();
    }
    void TearDown() override {
        ReleaseCapture();
        // A test may have destroyed the parent itself.
        if (IsWindow(m_parent)) DestroyWindow(m_parent);
        testdisplay::pumpUntilIdle();
        // The handler is still in place during the destruction above, so a test whose handler
        // captures locals must clear it first.
        parent() = Parent();
    }
    HWND child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
        HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_parent,
                                 HMENU(WORD(id)), HINSTANCE(), nullptr);
        // Pending messages are handled here, so a test can read pixels straight away.
        testdisplay::pumpUntilIdle();
        return hwnd;
    }
    static std::string textOf(HWND hwnd) {
        char buffer[4096];
        int n = GetWindowText(hwnd, buffer, sizeof buffer);
        return std::string(buffer, std::size_t(n));
    }
    static std::pair<int, int> selection(HWND edit) {
        // The result packs start and end as 16-bit words: 0x00050002 gives {2, 5}.
        DWORD r = DWORD(SendMessage(edit, EM_GETSEL, 0, 0));
        return {LOWORD(r), HIWORD(r)};
    }

    HWND m_parent;
};

} // namespace stdctltest
