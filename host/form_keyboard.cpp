// The keyboard path of a form, in front of every control and of the form's own window: menu
// shortcuts, KeyPreview (the form's key events first), the standard controls' key events, and
// Enter and Esc for the Default and Cancel buttons.
#include "host/form_state.h"
#include "platform/keys.h"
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

HCTL buttonWith(Form& form, const char* property) {
    for (HCTL c : form.controls())
        if (forms::isStandardControl(c) && eqi(c->model->className, "ThunderCommandButton") &&
            asInt(getProperty(c, property)) && c->numbers[STDPROP_ENABLED] && IsWindowVisible(c->hwnd))
            return c;
    return nullptr;
}

} // namespace

bool handleKey(Form* form, Form::State* st, HCTL control, UINT message, WPARAM& wParam) {
    bool standard = control && forms::isStandardControl(control);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        int key = int(wParam & 0xFF);
        SHORT shift = shiftState();
        int shortcut = key | ((shift & 1) ? 0x100 : 0) | ((shift & 2) ? 0x200 : 0) | ((shift & 4) ? 0x400 : 0);
        if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU && st && st->runShortcut(shortcut)) return true;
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
            else if (!multiLine && !isButton) button = buttonWith(*form, "Default");
            if (button) {
                forms::fire(button, "Click");
                return true;
            }
        }
        return false;
    }
    if (message == WM_CHAR) {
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

bool controlKeyFilter(HCTL hctl, UINT message, WPARAM& wParam, LPARAM) {
    Form* form = formOfWindow(hctl->hwnd);
    if (!form) return false;
    return handleKey(form, stateOf(form), hctl, message, wParam);
}

bool onFormWindowKey(Form& form, Form::State& st, UINT message, WPARAM& wParam) {
    if (handleKey(&form, &st, nullptr, message, wParam)) return true;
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
