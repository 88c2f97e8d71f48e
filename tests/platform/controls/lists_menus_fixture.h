// The fixture of the list box, combo box, menu and clipboard tests: the test display, and a
// parent window whose procedure answers the owner messages and logs what its children tell it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace liststest {

// One WM_COMMAND unpacked by ownerProc: the id from wParam, the control from the low word of
// lParam, the notification code from its high word.
struct Command {
    UINT id;
    HWND control;
    UINT code;
};

struct Owner {
    std::vector<Command> commands;
    std::vector<UINT> messages; // every message the parent got, in order
    // Gets each message before DefWindowProc does. It must set the bool to true for its result to
    // count.
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool&)> handler;
};

// The one log shared by the window procedure, which has no object of its own, and the tests.
// ListsTest replaces its content before and after each test.
inline Owner& owner() {
    static Owner o;
    return o;
}

inline LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Owner& o = owner();
    // Logged before the handler runs, so messages that the handler causes come after this one in
    // the log.
    o.messages.push_back(message);
    if (message == WM_COMMAND)
        o.commands.push_back({UINT(wParam), HWND(LOWORD(DWORD(lParam))), UINT(HIWORD(DWORD(lParam)))});
    if (o.handler) {
        bool handled = false;
        LRESULT r = o.handler(hwnd, message, wParam, lParam, handled);
        if (handled) return r;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        owner() = Owner();
        // The window class outlasts a single test, so it is registered once in a run.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = ownerProc;
            wc.hbrBackground = HBRUSH(WORD(COLOR_BTNFACE + 1));
            wc.lpszClassName = "ListsTestOwner";
            RegisterClass(&wc);
            registered = true;
        }
    }
    void TearDown() override {
        // Asks for the top window afresh each time, since destroying one can take others with it.
        // The handler stays in place until the end, so it still sees the messages of destruction.
        for (HWND top = GetTopWindow(HWND()); top; top = GetTopWindow(HWND()))
            DestroyWindow(top);
        testdisplay::pumpUntilIdle();
        owner() = Owner();
    }
    HWND makeParent(HMENU menu = HMENU(), int width = 400, int height = 300) {
        HWND parent = CreateWindow("ListsTestOwner", "Lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, width,
                                   height, HWND(), menu, HINSTANCE(), nullptr);
        testdisplay::pumpUntilIdle();
        return parent;
    }
    std::vector<UINT> codesFrom(HWND control) const {
        std::vector<UINT> out;
        for (const Command& c : owner().commands)
            if (c.control == control) out.push_back(c.code);
        return out;
    }
    static void clickWith(HWND hwnd, int x, int y, int modifierKey) {
        testdisplay::keyDown(modifierKey);
        testdisplay::clickWindow(hwnd, x, y);
        testdisplay::keyUp(modifierKey);
    }
};

} // namespace liststest
