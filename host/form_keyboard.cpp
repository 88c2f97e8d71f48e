// The keyboard path of a form, in front of every control and of the form's own window: menu
// shortcuts, the dialog keyboard (Tab, the option arrows, access keys), KeyPreview (the form's
// key events first), the standard controls' key events, and Enter and Esc for the Default and
// Cancel buttons.
//
// The dialog keyboard is the platform's dialog manager's (platform/dialogs.h), given the form's
// controls in tab order: Tab and Shift+Tab go round the controls that take the focus in TabIndex
// order, wherever they sit (inside frames and picture boxes too); the arrow keys move between the
// option buttons of a group and choose; an access key ("&N" in a caption) clicks its command
// button, check box or option button, and a label's (any control that cannot take the focus)
// moves to the control after it in the order. Option buttons of one container that follow each
// other in the order are one group with one tab stop: Tab lands on its chosen button. A control
// without a TabIndex (a 3D label) stands right after the control made before it. These keys never
// reach KeyDown or KeyPress, as on the forms of the time; an access key that the menu bar has
// opens the menu.
#include <algorithm>

#include "host/form_state.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

SHORT shiftState() {
    SHORT shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 2;
    if (GetKeyState(VK_MENU) < 0) shift |= 4;
    return shift;
}

bool hasProperty(HCTL hctl, const char* name) {
    return propertyPosition(hctl, name) >= 0;
}

LRESULT dialogCodeOf(HWND hwnd) {
    return SendMessage(hwnd, WM_GETDLGCODE, 0, 0);
}

// Whether an entry of the menu bar has this access key: the menu then opens rather than a control
// taking it.
bool menuBarTakes(const Form::State& st, char key) {
    if (!st.menuBar) return false;
    for (HCTL m : st.childrenOf(nullptr))
        if (Form::State::menuVisible(m) && m->numbers[STDPROP_ENABLED] &&
            platform::accessKeyOf(Form::State::menuCaption(m).c_str()) == AnsiUpper(key))
            return true;
    return false;
}

// Tab, the option arrows and access keys; true when the key moved or clicked something.
bool navigate(Form& form, Form::State& st, HCTL control, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND target = control ? control->hwnd : form.hwnd();
    if (!IsWindow(target)) return false;
    if (message == WM_KEYDOWN) {
        const int key = int(wParam & 0xFF);
        const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
        // The arrows move between option buttons only: everywhere else they are the control's.
        if (key != VK_TAB && !(arrow && control && (dialogCodeOf(target) & DLGC_RADIOBUTTON))) return false;
        if (key == VK_TAB && (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)) return false;
    } else if (message == WM_SYSCHAR) {
        if (menuBarTakes(st, char(wParam))) return false;
    } else if (message != WM_CHAR) {
        return false;
    } else if (wParam == '\t') {
        // The character of a Tab that moved the focus: nobody types it.
        return !(dialogCodeOf(target) & (DLGC_WANTTAB | DLGC_WANTALLKEYS));
    }
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return platform::dialogs::navigateByKey(form.hwnd(), &msg) != FALSE;
}

// Enter on a focused push button (a command button, a 3D button) presses it.
bool pressFocusedButton(HCTL control) {
    if (!control || !(dialogCodeOf(control->hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    if (!IsWindowEnabled(control->hwnd)) return true;
    SendMessage(GetParent(control->hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(control->hwnd)),
                MAKELPARAM(control->hwnd.value(), BN_CLICKED));
    return true;
}

} // namespace

HCTL buttonWith(Form& form, const char* property) {
    for (HCTL c : form.controls())
        if (forms::isStandardControl(c) && eqi(c->model->className, "ThunderCommandButton") &&
            asInt(getProperty(c, property)) && c->numbers[STDPROP_ENABLED] && IsWindowVisible(c->hwnd))
            return c;
    return nullptr;
}

void focusFirstControl(Form::State& st) {
    HWND focus = GetFocus();
    if (focus && focus != st.hwnd && IsChild(st.hwnd, focus)) return;
    HWND target = st.savedFocus;
    if (!target || !IsWindow(target) || !IsChild(st.hwnd, target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = GetNextDlgTabItem(st.hwnd, HWND(), FALSE);
    if (target && target != st.hwnd) platform::dialogs::focusControl(st.hwnd, target);
}

std::vector<HWND> tabOrder(const Form::State& st) {
    struct Entry {
        LONG tabIndex;    // its own, or that of the control made before it
        bool after;       // it has none of its own: right after that control
        std::size_t made; // its place in the description
        HCTL hctl;
    };
    std::vector<Entry> entries;
    LONG anchor = -1;
    for (std::size_t i = 0; i < st.controls.size(); ++i) {
        HCTL c = st.controls[i];
        if (!detail::isControl(c) || st.menuParent.count(c) || !IsWindow(c->hwnd)) continue;
        const bool own = hasProperty(c, "TabIndex");
        if (own) anchor = c->numbers[STDPROP_TABINDEX];
        entries.push_back({anchor, !own, i, c});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.tabIndex != b.tabIndex) return a.tabIndex < b.tabIndex;
        if (a.after != b.after) return !a.after;
        return a.made < b.made;
    });
    // Groups and tab stops as a dialog's controls carry them: every control starts a group but
    // an option button that follows one of the same container, which is no tab stop either.
    std::vector<HWND> order;
    HWND previous;
    bool previousOption = false;
    for (const Entry& e : entries) {
        HWND w = e.hctl->hwnd;
        const bool option = (dialogCodeOf(w) & DLGC_RADIOBUTTON) != 0;
        const bool continues = option && previousOption && GetParent(w) == GetParent(previous);
        const DWORD style = DWORD(GetWindowLong(w, GWL_STYLE));
        DWORD wanted = continues ? style & ~WS_GROUP : style | WS_GROUP;
        if (option && hasProperty(e.hctl, "TabStop"))
            wanted =
                !continues && e.hctl->numbers[STDPROP_TABSTOP] ? wanted | WS_TABSTOP : wanted & ~WS_TABSTOP;
        if (wanted != style) SetWindowLong(w, GWL_STYLE, LONG_PTR(wanted));
        order.push_back(w);
        previous = w;
        previousOption = option;
    }
    return order;
}

bool handleKey(Form* form, Form::State* st, HCTL control, UINT message, WPARAM& wParam, LPARAM lParam) {
    bool standard = control && forms::isStandardControl(control);
    if (message == WM_SYSCHAR) return form && st && navigate(*form, *st, control, message, wParam, lParam);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        int key = int(wParam & 0xFF);
        SHORT shift = shiftState();
        int shortcut = key | ((shift & 1) ? 0x100 : 0) | ((shift & 2) ? 0x200 : 0) | ((shift & 4) ? 0x400 : 0);
        if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU && st && st->runShortcut(shortcut)) return true;
        if (message == WM_KEYDOWN && key == VK_F1 && shift == 0 && st && helpOnControl(*st, control))
            return true;
        if (message == WM_KEYDOWN && form && st && navigate(*form, *st, control, message, wParam, lParam))
            return true;
        SHORT keyCode = SHORT(key);
        if (st && st->keyPreview) {
            st->raise("KeyDown", {&keyCode, &shift}, {ET_I2, ET_I2});
            if (!keyCode) return true;
        }
        if (standard) {
            forms::fire(control, "KeyDown", {&keyCode, &shift});
            if (!detail::isControl(control)) return true;
            if (!keyCode) return true;
        }
        wParam = WPARAM(WORD(keyCode));
        if (form && message == WM_KEYDOWN && shift == 0 && (key == VK_RETURN || key == VK_ESCAPE)) {
            bool multiLine = control && eqi(control->model->className, "ThunderTextBox") &&
                             (GetWindowLong(control->hwnd, GWL_STYLE) & ES_MULTILINE);
            bool isButton = control && eqi(control->model->className, "ThunderCommandButton");
            HCTL button = nullptr;
            if (key == VK_ESCAPE) button = buttonWith(*form, "Cancel");
            else if (pressFocusedButton(control))
                return true;
            else if (!multiLine && !isButton) button = buttonWith(*form, "Default");
            if (button) {
                forms::fire(button, "Click");
                return true;
            }
        }
        return false;
    }
    if (message == WM_CHAR) {
        // The Tab character was the key; a letter where the focus takes none may be an access key.
        if (form && st && navigate(*form, *st, control, message, wParam, lParam)) return true;
        SHORT keyAscii = SHORT(wParam & 0xFF);
        if (st && st->keyPreview) {
            st->raise("KeyPress", {&keyAscii}, {ET_I2});
            if (!keyAscii) return true;
        }
        if (standard) {
            forms::fire(control, "KeyPress", {&keyAscii});
            if (!detail::isControl(control) || !keyAscii) return true;
        }
        wParam = WPARAM(BYTE(keyAscii));
        return false;
    }
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        SHORT keyCode = SHORT(wParam & 0xFF);
        SHORT shift = shiftState();
        if (st && st->keyPreview) {
            st->raise("KeyUp", {&keyCode, &shift}, {ET_I2, ET_I2});
            if (!keyCode) return true;
        }
        if (standard) {
            forms::fire(control, "KeyUp", {&keyCode, &shift});
            if (!detail::isControl(control) || !keyCode) return true;
        }
        return false;
    }
    return false;
}

bool controlKeyFilter(HCTL hctl, UINT message, WPARAM& wParam, LPARAM lParam) {
    Form* form = formOfWindow(hctl->hwnd);
    if (!form) return false;
    return handleKey(form, stateOf(form), hctl, message, wParam, lParam);
}

bool onFormWindowKey(Form& form, Form::State& st, UINT message, WPARAM& wParam, LPARAM lParam) {
    if (handleKey(&form, &st, nullptr, message, wParam, lParam)) return true;
    if (message == WM_SYSCHAR) return false;
    if (!st.keyPreview && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP) {
        // A form without controls that take the focus gets its keys as its own events.
        SHORT shift = shiftState();
        SHORT code = SHORT(wParam & 0xFF);
        if (message == WM_KEYDOWN) st.raise("KeyDown", {&code, &shift}, {ET_I2, ET_I2});
        else if (message == WM_KEYUP) st.raise("KeyUp", {&code, &shift}, {ET_I2, ET_I2});
        else st.raise("KeyPress", {&code}, {ET_I2});
    }
    return false;
}

} // namespace host::forms
