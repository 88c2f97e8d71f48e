// Driving modal dialogs from tests: a modal loop runs inside the call that opens the dialog, so
// the test hands it a script of steps, one run each time the loop goes idle. Steps inject raw
// input into the test display without pumping, so that the modal loop itself (and with it
// IsDialogMessage) handles every message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/display/test_backend.h"
#include "platform/keys.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace dialogtest {

// The result a dialog is ended with when the script ran out before the dialog ended.
constexpr int kScriptRanOut = -77;

using Step = std::function<void(HWND dialog)>;

inline display::TestBackend& backend() {
    return *dynamic_cast<display::TestBackend*>(display::currentBackend());
}

// Opens a modal dialog with `open` and feeds it the steps; returns what `open` returns.
template <class Open> auto runModal(std::vector<Step> steps, Open&& open) {
    std::size_t next = 0;
    platform::dialogs::setIdleHook([&](HWND dialog) {
        if (next < steps.size()) {
            steps[next++](dialog);
        } else {
            ADD_FAILURE() << "the dialog is still open after the last step";
            EndDialog(dialog, kScriptRanOut);
        }
    });
    auto result = open();
    platform::dialogs::setIdleHook(nullptr);
    return result;
}

struct Stroke {
    int key = 0;
    bool shift = false;
};

// The key of an ASCII character on a US keyboard.
inline Stroke strokeFor(char c) {
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    switch (c) {
    case ' ': return {VK_SPACE, false};
    case '.': return {0xBE, false};
    case '/': return {0xBF, false};
    case '\\': return {0xDC, false};
    case '-': return {0xBD, false};
    case '_': return {0xBD, true};
    case '*': return {'8', true};
    case '~': return {0xC0, true};
    case ':': return {0xBA, true};
    case ';': return {0xBA, false};
    case ',': return {0xBC, false};
    default: return {0, false};
    }
}

inline void modifiers(unsigned mods, display::Press press) {
    if (mods & testdisplay::Shift) backend().injectKey(VK_SHIFT, press);
    if (mods & testdisplay::Control) backend().injectKey(VK_CONTROL, press);
    if (mods & testdisplay::Alt) backend().injectKey(VK_MENU, press);
}

// A key press with its typed character (none with CONTROL or ALT).
inline void key(int virtualKey, unsigned mods = testdisplay::NoModifiers) {
    modifiers(mods, display::Press::Down);
    backend().injectKey(virtualKey, display::Press::Down);
    if (!(mods & (testdisplay::Control | testdisplay::Alt)))
        if (virtualKey == VK_SPACE || (virtualKey >= '0' && virtualKey <= '9') ||
            (virtualKey >= 'A' && virtualKey <= 'Z')) {
            char c = char(virtualKey);
            if (virtualKey >= 'A' && virtualKey <= 'Z' && !(mods & testdisplay::Shift)) c = char(c - 'A' + 'a');
            backend().injectText(std::string(1, c));
        }
    backend().injectKey(virtualKey, display::Press::Up);
    modifiers(mods, display::Press::Up);
}

inline void type(const std::string& ascii) {
    for (char c : ascii) {
        Stroke stroke = strokeFor(c);
        if (stroke.shift) backend().injectKey(VK_SHIFT, display::Press::Down);
        backend().injectKey(stroke.key, display::Press::Down);
        backend().injectText(std::string(1, c));
        backend().injectKey(stroke.key, display::Press::Up);
        if (stroke.shift) backend().injectKey(VK_SHIFT, display::Press::Up);
    }
}

inline void click(HWND hwnd, int clientX, int clientY) {
    POINT p = testdisplay::clientToScreen(hwnd, clientX, clientY);
    backend().injectMouseMove(p.x, p.y);
    backend().injectMouseButton(display::MouseButton::Left, display::Press::Down, p.x, p.y);
    backend().injectMouseButton(display::MouseButton::Left, display::Press::Up, p.x, p.y);
}

inline void doubleClick(HWND hwnd, int clientX, int clientY) {
    click(hwnd, clientX, clientY);
    click(hwnd, clientX, clientY);
}

// Clicks the middle of a dialog control.
inline void clickItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    ASSERT_TRUE(item) << "no control " << id;
    RECT r;
    GetClientRect(item, &r);
    click(item, r.right / 2, r.bottom / 2);
}

inline std::string itemText(HWND dialog, int id) {
    char buffer[512] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// Destroys every top-level window a test left.
inline void destroyAllWindows() {
    ReleaseCapture();
    for (int guard = 0; guard < 1000; ++guard) {
        HWND top = GetTopWindow(HWND());
        if (!top) break;
        DestroyWindow(top);
    }
    testdisplay::pumpUntilIdle();
}

} // namespace dialogtest
