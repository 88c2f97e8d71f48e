// Input: USER's side of the display (the event sink), mouse routing with hit testing, capture
// and the double-click rules, keys to the focus window, and TranslateMessage.
//
// Double clicks: a button press makes a double-click message when the previous press of the same
// button went to the same window no longer than GetDoubleClickTime() ago (on the platform clock)
// and lies within SM_CXDOUBLECLK / 2 and SM_CYDOUBLECLK / 2 pixels of it. Client-area double
// clicks need a class with CS_DBLCLKS (otherwise the press stays a press); non-client ones are
// always made. A press that made a double click does not start another one.
#include <cstdlib>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "platform/user/window_internal.h"

namespace user {

// While a menu is open its tracker window takes the keys (menus/menuloop.cpp).
HWND menuKeyWindow();

namespace {

// Turns display events into window messages. The sink updates the cursor and key state, picks a
// target window and posts a message to it. Mouse events pass through hitTest() and routeMouse(),
// which settle cursor, activation and double clicks before posting; keys go to the window chosen
// by keyTarget(). Typed text travels separately from its key: keyDownRemoved() stores it with the
// key-down, and TranslateMessage() turns it into character messages when it gets that same
// key-down.
UINT g_doubleClickTime = 500;
bool g_swapButtons = false;
POINT g_cursor;

// The press that a following one is compared with; valid is false when there is none to pair with.
struct LastPress {
    bool valid = false;
    display::MouseButton button = display::MouseButton::Left;
    HWND hwnd;
    DWORD time = 0;
    int x = 0, y = 0;
};
LastPress g_lastPress;

// The text of the last key-down taken from the queue, for TranslateMessage.
MSG g_lastKeyDown;
std::string g_lastKeyText;

int buttonKey(display::MouseButton b) {
    switch (b) {
    case display::MouseButton::Left: return VK_LBUTTON;
    case display::MouseButton::Right: return VK_RBUTTON;
    default: return VK_MBUTTON;
    }
}

// Relies on the message numbers of a button standing in the order down, up, double click: 0x201,
// 0x202 and 0x203 for the left one.
UINT clientMessage(display::MouseButton b, display::Press press, bool doubleClick) {
    UINT base = b == display::MouseButton::Left ? WM_LBUTTONDOWN : b == display::MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    if (press == display::Press::Up) return base + 1;
    return doubleClick ? base + 2 : base;
}

// Client and non-client mouse messages run in the same order, so a fixed shift is enough:
// WM_LBUTTONDOWN 0x201 becomes 0x201 - 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN.
UINT toNonClient(UINT clientMsg) { return clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

struct Target {
    Window* window = nullptr;
    int hit = HTNOWHERE;
};

// Finds the window for a mouse event and its hit code. A null window means nobody gets the event;
// swallowed marks the case where a disabled top-level window was hit and has been dealt with here.
Target hitTest(int x, int y, UINT mouseMessage, bool& swallowed) {
    swallowed = false;
    Target t;
    // The capture window gets everything as client input, without WM_NCHITTEST, even when the
    // pointer is outside it.
    if (Window* capture = windowOrNull(GetCapture())) {
        t.window = capture;
        t.hit = HTCLIENT;
        return t;
    }
    bool topDisabled = false;
    Window* w = windowAtForInput(x, y, topDisabled);
    if (!w) return t;
    if (topDisabled) {
        // Nothing of a disabled window takes input; a press beeps and brings its popup forward.
        swallowed = true;
        send(*w, WM_SETCURSOR, WPARAM(w->hwnd.value()), MAKELPARAM(WORD(SHORT(HTERROR)), WORD(mouseMessage)));
        if (mouseMessage != WM_MOUSEMOVE) {
            HWND popup = GetLastActivePopup(w->hwnd);
            if (popup != w->hwnd) SetActiveWindow(popup);
        }
        return t;
    }
    // A window that answers HTTRANSPARENT passes the question to its parent; a top-level window
    // that does so ends the search without a target. The guard limits the climb to 64 levels.
    for (int guard = 0; w && guard < 64; ++guard) {
        HWND hwnd = w->hwnd;
        // The cast to SHORT restores the sign of negative codes, such as HTTRANSPARENT, which is
        // -1.
        int hit = int(SHORT(send(*w, WM_NCHITTEST, 0, MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y))))));
        if (!IsWindow(hwnd)) return t;
        if (hit != HTTRANSPARENT) {
            t.window = w;
            t.hit = hit;
            return t;
        }
        w = w->isChild() ? windowOrNull(w->parent) : nullptr;
    }
    return t;
}

void routeMouse(UINT clientMsg, int x, int y, display::MouseButton button, display::Press press) {
    bool swallowed;
    // A move arrives with dummy button and press values, so the message is tested as well.
    bool isPress = clientMsg != WM_MOUSEMOVE && press == display::Press::Down;
    Target t = hitTest(x, y, clientMsg, swallowed);
    if (!t.window || swallowed) return;
    HWND hwnd = t.window->hwnd;

    // With a capture set, the cursor shape is left alone.
    if (!GetCapture()) {
        send(*t.window, WM_SETCURSOR, WPARAM(hwnd.value()), MAKELPARAM(WORD(SHORT(t.hit)), WORD(clientMsg)));
        if (!IsWindow(hwnd)) return;
    }
    if (isPress) {
        Window& top = topLevelOf(*t.window);
        if (GetActiveWindow() != top.hwnd) {
            // The window decides whether a press activates its top-level window. MA_ACTIVATEANDEAT
            // activates and drops the press; an answer that does not activate still lets the press
            // through.
            LRESULT r = send(*t.window, WM_MOUSEACTIVATE, WPARAM(top.hwnd.value()), MAKELPARAM(WORD(SHORT(t.hit)), WORD(clientMsg)));
            if (!IsWindow(hwnd)) return;
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) activateByClick(top);
            if (r == MA_ACTIVATEANDEAT || !IsWindow(hwnd)) return;
        }
    }

    bool doubleClick = false;
    if (isPress) {
        DWORD now = GetTickCount();
        const LastPress& last = g_lastPress;
        // The unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is
        // 0x20, or 32 ms.
        doubleClick = last.valid && last.button == button && last.hwnd == hwnd && now - last.time <= g_doubleClickTime &&
                      std::abs(x - last.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(y - last.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (doubleClick) {
            // Cleared even if the class lacks CS_DBLCLKS and the message stays a press. Of three
            // quick clicks, the second uses up the first and the third starts a new pair.
            g_lastPress.valid = false;
            if (t.hit == HTCLIENT && !(t.window->windowClass->style & CS_DBLCLKS)) doubleClick = false;
        } else {
            g_lastPress = {true, button, hwnd, now, x, y};
        }
    }
    UINT message = clientMsg == WM_MOUSEMOVE ? WM_MOUSEMOVE : clientMessage(button, press, doubleClick);

    MSG msg;
    msg.hwnd = hwnd;
    msg.time = GetTickCount();
    msg.pt = {SHORT(x), SHORT(y)};
    if (t.hit == HTCLIENT) {
        gdi::Rect c = clientRectOnScreen(*t.window);
        // Client messages carry the key flags and client coordinates. With the client corner at
        // (100, 50), a pointer at (110, 45) gives x = 10 and y = -5.
        msg.message = message;
        msg.wParam = mouseKeyFlags();
        msg.lParam = MAKELPARAM(WORD(SHORT(x - c.left)), WORD(SHORT(y - c.top)));
    } else {
        // Non-client messages carry the hit code and screen coordinates instead.
        msg.message = toNonClient(message);
        msg.wParam = WPARAM(t.hit);
        msg.lParam = MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y)));
    }
    postInput(msg);
}

// Code page 1252 text of typed UTF-8; each character outside the code page is refused with a beep.
std::string typedText(const std::string& utf8) {
    // The quick path takes the whole text at once; only if that fails is it converted character by
    // character.
    if (auto all = platform::utf8ToCp1252(utf8)) return *all;
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three;
        // 0xF0 >> 3 is 30, so four. Other bytes from 0x80 up count as one, so the loop always
        // advances.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        if (auto one = platform::utf8ToCp1252(std::string_view(utf8).substr(i, length))) out += *one;
        else MessageBeep(0);
        i += length;
    }
    return out;
}

// Picks the window for keys, typed text and the wheel: an open menu first, then the focus window,
// then the active one. Null means the input is dropped, as when enabledChain() refuses the window.
Window* keyTarget(bool& sys) {
    sys = false;
    if (Window* menu = windowOrNull(menuKeyWindow())) return menu;
    Window* w = windowOrNull(GetFocus());
    if (!w) {
        w = windowOrNull(GetActiveWindow());
        sys = true; // without a focus window keys go to the active window as system keys
    }
    if (!w || !enabledChain(*w)) return nullptr;
    return w;
}

class Sink final : public display::EventSink {
public:
    void mouseMove(int x, int y) override {
        g_cursor = {SHORT(x), SHORT(y)};
        setMessagePos(x, y);
        // Left and Up are placeholders that routeMouse() does not use for a move.
        routeMouse(WM_MOUSEMOVE, x, y, display::MouseButton::Left, display::Press::Up);
    }

    void mouseButton(display::MouseButton button, display::Press press, int x, int y) override {
        // Swapped before anything else, so key state, message and double-click check all see the
        // logical button.
        if (g_swapButtons && button != display::MouseButton::Middle)
            button = button == display::MouseButton::Left ? display::MouseButton::Right : display::MouseButton::Left;
        g_cursor = {SHORT(x), SHORT(y)};
        setMessagePos(x, y);
        // Set before routing, because mouseKeyFlags() reads the key state while the message is
        // built.
        platform::keystate::setAsyncKeyDown(buttonKey(button), press == display::Press::Down);
        routeMouse(clientMessage(button, press, false), x, y, button, press);
    }

    void mouseWheel(int delta, int x, int y) override {
        bool sys;
        // The wheel goes where keys go, not to the window under the pointer.
        Window* w = keyTarget(sys);
        if (!w) return;
        MSG msg;
        msg.hwnd = w->hwnd;
        msg.message = WM_MOUSEWHEEL;
        // The signed delta sits in the high word, the key flags in the low word.
        msg.wParam = MAKELONG(WORD(mouseKeyFlags()), WORD(SHORT(delta)));
        msg.lParam = MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y)));
        msg.time = GetTickCount();
        msg.pt = {SHORT(x), SHORT(y)};
        postInput(msg);
    }

    void key(int virtualKey, display::Press press, bool repeat) override {
        if (virtualKey <= 0 || virtualKey > 255) return;
        bool down = press == display::Press::Down;
        // Read before the update below, as it has to tell the state before this event.
        bool wasDown = keyDown(virtualKey);
        // Updated even when no window takes the key, so that a release is not missed.
        platform::keystate::setAsyncKeyDown(virtualKey, down);
        bool sys;
        Window* w = keyTarget(sys);
        if (!w) return;
        bool alt = keyDown(VK_MENU);
        bool control = keyDown(VK_CONTROL);
        // Alt makes a system key, but Ctrl with Alt does not, since AltGr arrives as that pair.
        // F10 is a system key by itself.
        if ((alt && !control) || virtualKey == VK_F10 || (virtualKey == VK_MENU && !control)) sys = true;
        MSG msg;
        msg.hwnd = w->hwnd;
        msg.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = WPARAM(virtualKey);
        // The low word is the repeat count, 1. Bit 29 tells that Alt is down, bit 30 that the key
        // was down before, bit 31 that it is being released. Releasing a plain key gives
        // 0xC0000001; a first press with Alt held gives 0x20000001.
        DWORD flags = 1;
        if (alt) flags |= 1u << 29;
        if (!down || repeat || wasDown) flags |= 1u << 30;
        if (!down) flags |= 1u << 31;
        msg.lParam = LPARAM(flags);
        msg.time = GetTickCount();
        msg.pt = g_cursor;
        postInput(msg);
    }

    void text(const std::string& utf8) override {
        std::string chars = typedText(utf8);
        // Nothing is posted here if the text could be attached to a key-down.
        if (chars.empty() || attachTextToLastKey(chars)) return;
        bool sys;
        Window* w = keyTarget(sys);
        if (!w) return;
        // The cast keeps characters from 0x80 up positive; 0xE9 would otherwise be sign-extended
        // where char is signed.
        for (char c : chars) PostMessage(w->hwnd, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    }

    void nativeMoved(display::NativeId id, const gdi::Rect& rect) override {
        Window* w = windowOrNull(windowOfNative(id));
        if (!w) return;
        gdi::Rect insets = frameInsetsOf(*w);
        // The reverse of nativeRectOf(): the insets are added back to get the window rectangle.
        // With a top inset of 20, native content at 120 means a window top of 100.
        gdi::Rect r{rect.left - insets.left, rect.top - insets.top, rect.right + insets.right, rect.bottom + insets.bottom};
        // A report of the position already held ends here, so moves made by the program itself do
        // not come back as new ones.
        if (r == w->rect) return;
        SetWindowPos(w->hwnd, HWND(), r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void nativeCloseRequested(display::NativeId id) override {
        Window* w = windowOrNull(windowOfNative(id));
        if (!w) return;
        if (w->style & WS_DISABLED) {
            MessageBeep(0);
            return;
        }
        // Posted as the system menu's close command, so the window procedure can still refuse or
        // ask first.
        PostMessage(w->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void nativeActivated(display::NativeId id, bool active) override {
        if (Window* w = windowOrNull(windowOfNative(id))) activateFromNative(*w, active);
    }

    void nativeExposed(display::NativeId id) override {
        // Only marks the whole surface dirty; presentFrames() copies it to the screen later.
        if (Window* w = windowOrNull(windowOfNative(id)); w && w->surface) w->dirty = gdi::Region(w->surface->bounds());
    }

    void quitRequested() override {
        // Asks each visible, enabled window without an owner to close. Owned windows are left to
        // their owners, and a window disabled by a dialog is not asked.
        for (HWND t : topLevelWindows())
            if (Window* w = windowOrNull(t); w && !w->owner && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
                PostMessage(t, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
};

} // namespace

display::EventSink& eventSink() {
    static Sink sink;
    return sink;
}

void windowDestroyedForInput(Window& w) {
    // Otherwise a later window given the same handle value could have its first press taken for a
    // double click.
    if (g_lastPress.hwnd == w.hwnd) g_lastPress.valid = false;
}

bool keyDown(int virtualKey) { return platform::keystate::isDownNow(virtualKey); }

WPARAM mouseKeyFlags() {
    WPARAM flags = 0;
    if (keyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (keyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (keyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (keyDown(VK_SHIFT)) flags |= MK_SHIFT;
    if (keyDown(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// Has to be called with the key-down as it is delivered, since TranslateMessage() compares window,
// key, time and lParam with this copy.
void keyDownRemoved(const MSG& msg, const std::string& cp1252) {
    g_lastKeyDown = msg;
    g_lastKeyText = cp1252;
}

} // namespace user

using namespace user;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    bool sys = msg->message == WM_SYSKEYDOWN;
    UINT charMessage = sys ? WM_SYSCHAR : WM_CHAR;
    std::string text;
    if (msg->hwnd == g_lastKeyDown.hwnd && msg->wParam == g_lastKeyDown.wParam && msg->time == g_lastKeyDown.time &&
        msg->lParam == g_lastKeyDown.lParam) {
        text = g_lastKeyText;
        // The text is used once; translating the same message again does not repeat it.
        g_lastKeyText.clear();
    }
    // Without text from the display, the characters of some keys are worked out here. Ctrl+C gives
    // 'C' - 'A' + 1 = 3, and Alt+F gives a lower-case 'f'. Keys such as the arrows give none, and
    // the result is FALSE.
    if (text.empty()) {
        int vk = int(msg->wParam);
        bool control = keyDown(VK_CONTROL);
        char c = 0;
        switch (vk) {
        case VK_RETURN: c = '\r'; break;
        case VK_BACK: c = control ? char(0x7F) : '\b'; break;
        case VK_TAB: c = '\t'; break;
        case VK_ESCAPE: c = 0x1B; break;
        default:
            if (vk >= 'A' && vk <= 'Z' && control && !sys) c = char(vk - 'A' + 1);
            else if (sys && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
                c = char(vk >= 'A' ? vk - 'A' + 'a' : vk);
            break;
        }
        if (c) text.push_back(c);
    }
    if (text.empty()) return FALSE;
    // One message per character, each keeping the window, time and lParam of the key-down.
    for (char c : text) {
        MSG ch = *msg;
        ch.message = charMessage;
        ch.wParam = WPARAM(static_cast<unsigned char>(c));
        postLocal(ch);
    }
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = g_cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Stored at once, so GetCursorPos() gives the new position without waiting for a mouse event.
    g_cursor = {SHORT(x), SHORT(y)};
    display::backend().warpMouse(x, y);
    return TRUE;
}

static RECT g_clipCursor;
static bool g_clipping = false;

void ClipCursor(const RECT* rect) {
    // The pointer of a windowed desktop cannot be confined; the rectangle is kept for GetClipCursor.
    g_clipping = rect != nullptr;
    if (rect) g_clipCursor = *rect;
}

void GetClipCursor(RECT* rect) {
    if (!rect) return;
    *rect = g_clipping ? g_clipCursor
                       : RECT{0, 0, SHORT(display::backend().screenWidth()), SHORT(display::backend().screenHeight())};
}

// Zero passed to the setter below restores the default of 500 ms.
UINT GetDoubleClickTime() { return g_doubleClickTime; }
void SetDoubleClickTime(UINT ms) { g_doubleClickTime = ms ? ms : 500; }

// Returns the previous setting. The swap applies to later button events in Sink::mouseButton().
BOOL SwapMouseButton(BOOL swap) {
    BOOL old = g_swapButtons;
    g_swapButtons = swap != FALSE;
    return old;
}

namespace user {
bool swapButtonsOn() { return g_swapButtons; }
} // namespace user
