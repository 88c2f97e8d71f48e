// Focus, activation and capture.
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Tracks which window has the focus, the activation and the mouse capture, and sends the messages
// that go with each change. Clicks, native window events and the API calls all reach activate(),
// which tells the old window, then the program's windows, then the new one. Handlers may destroy
// windows or change this state during a send, so handles are kept and looked up again afterwards.
// Native deactivation is only noted at first and takes effect in settleActivation(), which lets a
// switch between two of the program's windows pass without deactivating the program.
HWND g_focus;
HWND g_active;
HWND g_capture;
bool g_programActive = false;
HWND g_pendingDeactivation;
// False only while activateFromNative() runs activate(), since the native window has then already
// been activated.
bool g_raiseNative = true;

bool inTree(const Window& root, HWND hwnd) { return root.hwnd == hwnd || IsChild(root.hwnd, hwnd); }

bool canActivate(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED) && !w.destroying; }

void activateApp(bool active) {
    if (g_programActive == active) return;
    g_programActive = active;
    // Works on a list of handles and looks each one up, as a handler may destroy windows later in
    // the list.
    std::vector<HWND> tops = topLevelWindows();
    for (HWND t : tops)
        if (Window* w = windowOrNull(t)) send(*w, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Sends the messages but leaves g_active alone; the caller sets it afterwards.
void deactivate(HWND newActive) {
    HWND old = g_active;
    Window* w = windowOrNull(old);
    if (!w) return;
    send(*w, WM_NCACTIVATE, FALSE, 0);
    if (IsWindow(old)) send(*w, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(newActive.value(), w->minimized ? 1 : 0));
}

// Returns the previously active window, or null if it did not survive the messages. If the new
// window is destroyed while the old one or the program is being notified, g_active is not changed
// here.
HWND activate(Window& top, UINT how) {
    HWND old = g_active;
    if (old == top.hwnd) return old;
    HWND hwnd = top.hwnd;
    deactivate(hwnd);
    if (!IsWindow(hwnd)) return old;
    activateApp(true);
    if (!IsWindow(hwnd)) return old;
    // Set before the new window gets its messages, so its handlers see it as active and a nested
    // activate() for it returns at once.
    g_active = hwnd;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (g_raiseNative) raiseNativeWithOwned(top);
    if (Window* owner = windowOrNull(top.owner)) owner->lastActivePopup = hwnd;
    send(top, WM_NCACTIVATE, TRUE, 0);
    if (IsWindow(hwnd)) send(top, WM_ACTIVATE, how, MAKELPARAM(old.value(), top.minimized ? 1 : 0));
    // The focus stays nowhere outside the active window.
    if (Window* f = windowOrNull(g_focus); f && IsWindow(hwnd) && !inTree(top, g_focus)) SetFocus(HWND());
    return IsWindow(old) ? old : HWND();
}

// Prefers the owner, so closing a dialog returns to the window it belongs to. Otherwise it takes
// the first window in topLevelWindows() order that can be activated and is not minimized.
void activateAnother(const Window& leaving) {
    if (g_active != leaving.hwnd) return;
    Window* owner = windowOrNull(leaving.owner);
    Window* next = (owner && canActivate(*owner)) ? owner : nullptr;
    if (!next)
        for (HWND t : topLevelWindows())
            if (Window* w = windowOrNull(t); w && w != &leaving && canActivate(*w) && !w->minimized) {
                next = w;
                break;
            }
    if (next) {
        activate(*next, WA_ACTIVE);
    } else {
        deactivate(HWND());
        g_active = HWND();
        if (g_focus) SetFocus(HWND());
    }
}

} // namespace

void windowDestroyedForFocus(Window& w) {
    // The focus is dropped without WM_KILLFOCUS, and before activateAnother(), whose focus check
    // would otherwise still find the dying window.
    if (g_focus == w.hwnd) g_focus = HWND();
    if (g_capture == w.hwnd) {
        g_capture = HWND();
        display::backend().captureMouse(false);
    }
    if (g_active == w.hwnd) {
        activateAnother(w);
        // Still set if activate() gave up because the next window vanished during the messages.
        if (g_active == w.hwnd) g_active = HWND();
    }
    if (g_pendingDeactivation == w.hwnd) g_pendingDeactivation = HWND();
}

void windowHiddenOrDisabled(Window& w) {
    // Kept apart from w, because the messages sent below may destroy the window.
    HWND hwnd = w.hwnd;
    if (g_capture && inTree(w, g_capture)) ReleaseCapture();
    if (g_focus && inTree(w, g_focus)) {
        // Hiding an enabled child passes the focus to its parent; disabling the child, or hiding a
        // top-level window, leaves no focus.
        bool toParent = w.isChild() && !(w.style & WS_DISABLED);
        SetFocus(toParent ? w.parent : HWND());
    }
    // A window that goes away hands the activation on. One that is only disabled keeps it, as the
    // owner of a dialog box does until the dialog takes it: handing it on would activate (and
    // raise) whatever window stands next, a main window over the dialog's owner.
    if (Window* again = windowOrNull(hwnd);
        again && !again->isChild() && (!(again->style & WS_VISIBLE) || again->destroying))
        activateAnother(*again);
}

void activateFromNative(Window& top, bool active) {
    if (active) {
        if (g_pendingDeactivation == top.hwnd) g_pendingDeactivation = HWND();
        g_pendingDeactivation = HWND();
        if (g_active != top.hwnd && canActivate(top)) {
            g_raiseNative = false;
            activate(top, WA_ACTIVE);
            g_raiseNative = true;
        } else {
            // The window is already active or cannot be activated, but the program as a whole has
            // still come to the front.
            activateApp(true);
        }
    } else if (g_active == top.hwnd) {
        g_pendingDeactivation = top.hwnd;
    }
}

void settleActivation() {
    HWND pending = g_pendingDeactivation;
    // Cleared before any message goes out, so a nested call finds nothing left to settle.
    g_pendingDeactivation = HWND();
    // If another window of the program became active meanwhile, the noted deactivation no longer
    // matters.
    if (!pending || g_active != pending) return;
    deactivate(HWND());
    g_active = HWND();
    if (g_focus) SetFocus(HWND());
    activateApp(false);
}

void activateByClick(Window& top) {
    if (g_active != top.hwnd && canActivate(top)) activate(top, WA_CLICKACTIVE);
}

} // namespace user

using namespace user;

HWND SetFocus(HWND hwnd) {
    HWND old = g_focus;
    if (!hwnd) {
        if (!old) return HWND();
        // Cleared first, so the WM_KILLFOCUS handler already sees no focus window.
        g_focus = HWND();
        if (Window* o = windowOrNull(old)) send(*o, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = findWindow(hwnd);
    if (!w) return HWND();
    // The result is the focus window at the call, whatever the activation does in between.
    HWND previous = old;
    Window& top = topLevelOf(*w);
    // Activation comes before focus. A window whose top-level window is hidden, disabled or being
    // destroyed cannot take the focus.
    if (g_active != top.hwnd) {
        if (!canActivate(top)) return HWND();
        activate(top, WA_ACTIVE);
        if (!IsWindow(hwnd)) return HWND();
    }
    // The activation handlers may have moved the focus already, so g_focus is read again here and
    // below.
    if (g_focus == hwnd) return IsWindow(previous) ? previous : HWND();
    old = g_focus;
    if (Window* o = windowOrNull(old)) {
        send(*o, WM_KILLFOCUS, WPARAM(hwnd.value()), 0);
        if (!IsWindow(hwnd)) return HWND();
    }
    g_focus = hwnd;
    send(*w, WM_SETFOCUS, WPARAM(old.value()), 0);
    return IsWindow(previous) ? previous : HWND();
}

HWND GetFocus() { return g_focus; }

HWND SetActiveWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return HWND();
    Window& top = topLevelOf(*w);
    if (!canActivate(top)) return HWND();
    return activate(top, WA_ACTIVE);
}

HWND GetActiveWindow() { return g_active; }
// SetActiveWindow() returns null even on success when no window was active before, hence the
// second test.
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) || GetActiveWindow() == hwnd; }
HWND GetForegroundWindow() { return g_active; }

HWND SetCapture(HWND hwnd) {
    HWND old = g_capture;
    Window* w = findWindow(hwnd);
    if (!w) return HWND();
    if (old == hwnd) return old;
    // Changed before WM_CAPTURECHANGED is sent, so the losing window's handler sees the new
    // capture.
    g_capture = hwnd;
    display::backend().captureMouse(true);
    if (Window* o = windowOrNull(old)) send(*o, WM_CAPTURECHANGED, 0, LPARAM(hwnd.value()));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = g_capture;
    if (!old) return TRUE;
    // Cleared first, so a handler that calls ReleaseCapture() again returns at once.
    g_capture = HWND();
    display::backend().captureMouse(false);
    if (Window* o = windowOrNull(old)) send(*o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return g_capture; }
