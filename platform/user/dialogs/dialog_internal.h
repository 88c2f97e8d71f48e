// The dialog manager's private state, shared by the files of platform/user/dialogs.
#pragma once

#include <vector>

#include "platform/dialogs.h"
#include "platform/user/window_internal.h"

namespace user::dialogs {

// A modal loop in progress: EndDialog sets it, the loop reads it.
struct ModalRun {
    bool ended = false;
    int result = 0;
};

struct DialogState {
    HFONT font;
    bool ownsFont = false;
    SIZE units{8, 16}; // dialog base units of the font
    int defaultId = 0; // DM_SETDEFID; 0: none (Enter then means IDOK)
    HWND savedFocus;   // the control that had the focus when the dialog was deactivated
    ModalRun* modal = nullptr;
    bool endedModeless = false;
};

DialogState* stateOf(HWND dialog);
// The keyboard layout a window registered, or null (navigation.cpp).
const platform::dialogs::KeyboardLayout* keyboardLayoutOf(HWND window);

// The dialog's controls in tab order: its direct children in the order they were made, or what
// its keyboard layout (platform::dialogs::setKeyboardLayout) says.
std::vector<HWND> controlsInOrder(HWND dialog);
// The control of `dialog` that holds `hwnd` (hwnd itself, or one of its ancestors), or null.
HWND dialogChildOf(HWND dialog, HWND hwnd);
// A control of the dialog by its id, at any depth the layout reaches.
HWND controlById(HWND dialog, int id);
LRESULT dialogCode(HWND control, WPARAM key = 0, MSG* msg = nullptr);
// Moves the focus to a control as the keyboard does: selects an edit's text and moves the
// default push button look to a focused push button (and back when the focus leaves buttons).
void setDialogFocus(HWND dialog, HWND control);
// A click as the dialog keyboard makes it: auto check boxes and radio buttons change their
// check, and the control's parent (the dialog, or the frame holding the control) gets BN_CLICKED.
void clickButton(HWND dialog, HWND control);
// Makes a dialog and its controls from a template and runs WM_INITDIALOG; shown when the template
// says WS_VISIBLE unless `forceHidden`. Null on failure.
HWND createFromTemplate(HINSTANCE instance, const platform::DialogTemplate& t, HWND owner, DLGPROC proc,
                        LPARAM param, bool forceHidden);
// Runs the modal loop of `dialog` until EndDialog; disables `owner` (and with `taskModal` every
// other top-level window of the program) meanwhile.
int runModalLoop(HWND dialog, HWND owner, bool taskModal, WPARAM idleKind);

} // namespace user::dialogs
