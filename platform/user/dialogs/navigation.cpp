// The dialog keyboard interface: Tab and Shift+Tab between tab stops, arrows inside a group,
// Enter for the default push button (or IDOK), Esc for IDCANCEL and mnemonics; and the same moves
// for windows that keep their controls like a dialog without being one (setKeyboardLayout).
#include <cctype>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace user::dialogs {

namespace {

std::unordered_map<WORD, platform::dialogs::KeyboardLayout>& layouts() {
    static std::unordered_map<WORD, platform::dialogs::KeyboardLayout> table;
    return table;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

// The control's own state: the dialog itself may still be hidden (WM_INITDIALOG).
bool usable(HWND hwnd) {
    DWORD style = styleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool isClass(HWND hwnd, const char* name) {
    char className[32] = {};
    GetClassName(hwnd, className, sizeof className);
    return lstrcmpi(className, name) == 0;
}

bool isGroupBox(HWND hwnd) { return isClass(hwnd, "Button") && (styleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX; }

bool sameGroup(HWND dialog, HWND a, HWND b) {
    HWND c = a;
    for (int guard = 0; guard < 512; ++guard) {
        if (c == b) return true;
        c = GetNextDlgGroupItem(dialog, c, FALSE);
        if (!c || c == a) return false;
    }
    return false;
}

// Tabbing into a group of radio buttons lands on its checked one.
HWND checkedRadioOfGroup(HWND dialog, HWND control) {
    if (!(dialogCode(control) & DLGC_RADIOBUTTON) || SendMessage(control, BM_GETCHECK, 0, 0)) return control;
    HWND c = control;
    for (int guard = 0; guard < 512; ++guard) {
        c = GetNextDlgGroupItem(dialog, c, FALSE);
        if (!c || c == control) break;
        if ((dialogCode(c) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK, 0, 0)) return c;
    }
    return control;
}

char mnemonicOf(HWND control) {
    if (isClass(control, "Static") && (styleOf(control) & SS_NOPREFIX)) return 0;
    char text[256];
    GetWindowText(control, text, sizeof text);
    return platform::accessKeyOf(text);
}

// The mnemonic of a key press: TRUE when a control of the dialog took it.
bool handleMnemonic(HWND dialog, char key) {
    char wanted = AnsiUpper(key);
    if (!wanted) return false;
    std::vector<HWND> controls = controlsInOrder(dialog);
    if (controls.empty()) return false;
    HWND focus = dialogChildOf(dialog, GetFocus());
    std::size_t start = 0;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == focus) start = i + 1;
    for (std::size_t n = 0; n < controls.size(); ++n) {
        std::size_t i = (start + n) % controls.size();
        HWND c = controls[i];
        if (!(styleOf(c) & WS_VISIBLE)) continue;
        LRESULT code = dialogCode(c);
        if ((code & DLGC_WANTCHARS) && !(code & (DLGC_STATIC | DLGC_BUTTON))) continue;
        if (mnemonicOf(c) != wanted) continue;
        if ((code & DLGC_STATIC) || isGroupBox(c)) {
            // A label names the control after it.
            for (std::size_t k = 1; k < controls.size(); ++k) {
                HWND next = controls[(i + k) % controls.size()];
                if (!usable(next) || (dialogCode(next) & DLGC_STATIC) || isGroupBox(next)) continue;
                setDialogFocus(dialog, checkedRadioOfGroup(dialog, next));
                return true;
            }
            return true;
        }
        if (styleOf(c) & WS_DISABLED) continue;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            // The button's parent hears of it: the dialog, or the frame the button sits in.
            SendMessage(GetParent(c), WM_COMMAND, WPARAM(GetDlgCtrlID(c)), MAKELPARAM(c.value(), BN_CLICKED));
        } else if (code & DLGC_BUTTON) {
            setDialogFocus(dialog, c);
            clickButton(dialog, c);
        } else {
            setDialogFocus(dialog, c);
        }
        return true;
    }
    return false;
}

void pressCommandButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(button.value(), BN_CLICKED));
}

void dispatch(MSG* msg) {
    TranslateMessage(msg);
    DispatchMessage(msg);
}

} // namespace

} // namespace user::dialogs

using namespace user;
using namespace user::dialogs;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = controlsInOrder(dialog);
    const int n = int(controls.size());
    if (n == 0) return HWND();
    int start = -1;
    HWND from = dialogChildOf(dialog, control);
    for (int i = 0; i < n; ++i)
        if (controls[i] == from) start = i;
    if (start < 0) start = previous ? 0 : n - 1; // no control: the first (or the last) tab stop
    for (int k = 1; k <= n; ++k) {
        int i = previous ? (start - k + n * 2) % n : (start + k) % n;
        HWND c = controls[i];
        if ((styleOf(c) & WS_TABSTOP) && usable(c)) return c;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = controlsInOrder(dialog);
    const int n = int(controls.size());
    HWND from = dialogChildOf(dialog, control);
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[i] == from) at = i;
    if (at < 0) return HWND();
    // The group: from the nearest control with WS_GROUP at or before `at` to the one before the
    // next WS_GROUP.
    int first = at;
    while (first > 0 && !(styleOf(controls[first]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(styleOf(controls[last + 1]) & WS_GROUP)) ++last;
    const int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int offset = previous ? (at - first - k + size * 2) % size : (at - first + k) % size;
        HWND c = controls[first + offset];
        if (usable(c)) return c;
    }
    return from;
}

namespace user::dialogs {

namespace {

// Tab, the arrows and mnemonics. TRUE when the message was one of them and has been handled.
BOOL navigate(HWND dialog, const MSG* msg) {
    switch (msg->message) {
    case WM_KEYDOWN: {
        LRESULT code = dialogCode(msg->hwnd, msg->wParam, const_cast<MSG*>(msg));
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return FALSE;
        HWND focus = dialogChildOf(dialog, msg->hwnd);
        switch (int(msg->wParam)) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return FALSE;
            bool back = GetKeyState(VK_SHIFT) < 0;
            HWND next = GetNextDlgTabItem(dialog, focus, back ? TRUE : FALSE);
            // Backwards from a button of a group that is not its tab stop leaves the group.
            if (back && next && focus && !(styleOf(focus) & WS_TABSTOP) && sameGroup(dialog, next, focus))
                next = GetNextDlgTabItem(dialog, next, TRUE);
            if (next) setDialogFocus(dialog, checkedRadioOfGroup(dialog, next));
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return FALSE;
            bool back = msg->wParam == WPARAM(VK_LEFT) || msg->wParam == WPARAM(VK_UP);
            HWND next = focus ? GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE) : HWND();
            if (next && next != focus) {
                setDialogFocus(dialog, next);
                if (dialogCode(next) & DLGC_RADIOBUTTON) clickButton(dialog, next);
            }
            return TRUE;
        }
        default: return FALSE;
        }
    }
    case WM_CHAR: {
        LRESULT code = dialogCode(msg->hwnd, msg->wParam, const_cast<MSG*>(msg));
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return FALSE;
        // The Tab character was the key above.
        if (msg->wParam == '\t') return TRUE;
        return handleMnemonic(dialog, char(msg->wParam)) ? TRUE : FALSE;
    }
    case WM_SYSCHAR: return handleMnemonic(dialog, char(msg->wParam)) ? TRUE : FALSE;
    default: return FALSE;
    }
}

} // namespace

const platform::dialogs::KeyboardLayout* keyboardLayoutOf(HWND window) {
    auto it = layouts().find(window.value());
    return it == layouts().end() ? nullptr : &it->second;
}

} // namespace user::dialogs

void platform::dialogs::setKeyboardLayout(HWND window, KeyboardLayout layout) {
    if (layout.controls)
        user::dialogs::layouts()[window.value()] = std::move(layout);
    else
        user::dialogs::layouts().erase(window.value());
}

BOOL platform::dialogs::navigateByKey(HWND window, const MSG* msg) {
    if (!msg || !window || !IsWindow(window)) return FALSE;
    if (msg->hwnd != window && !IsChild(window, msg->hwnd)) return FALSE;
    return user::dialogs::navigate(window, msg);
}

void platform::dialogs::focusControl(HWND window, HWND control) {
    if (window && control && IsWindow(control)) user::dialogs::setDialogFocus(window, control);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (navigate(dialog, msg)) return TRUE;
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == WPARAM(VK_RETURN) || msg->wParam == WPARAM(VK_ESCAPE))) {
        LRESULT code = dialogCode(msg->hwnd, msg->wParam, msg);
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
            if (msg->wParam == WPARAM(VK_ESCAPE)) {
                pressCommandButton(dialog, IDCANCEL);
                return TRUE;
            }
            HWND focus = dialogChildOf(dialog, msg->hwnd);
            int id = IDOK;
            if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                id = GetDlgCtrlID(focus);
            } else {
                DWORD def = DWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
                if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
            }
            pressCommandButton(dialog, id);
            return TRUE;
        }
    }
    // The Enter and Esc characters were the keys above.
    if (msg->message == WM_CHAR && (msg->wParam == '\r' || msg->wParam == 27)) {
        LRESULT code = dialogCode(msg->hwnd, msg->wParam, msg);
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) return TRUE;
    }
    dispatch(msg);
    return TRUE;
}
