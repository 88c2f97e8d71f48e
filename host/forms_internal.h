// Private to the forms and standard controls of the host run time.
#pragma once

#include <string_view>
#include <vector>

#include "host/control_internal.h"
#include "host/program.h"

namespace host::forms {

// The virtual key named inside braces ("F2", "Delete", "ENTER"); 0 when unknown.
int namedKey(std::string_view name);

// The standard controls' models, registered by the host on first use.
void registerStandardControls();
bool isStandardControl(HCTL hctl);
// The class name of a standard control type ("TextBox" -> "ThunderTextBox"), or the type.
std::string modelNameFor(std::string_view type);

// Each standard control's file gives its model.
LPMODEL labelModel();
LPMODEL textBoxModel();
LPMODEL commandButtonModel();
LPMODEL checkBoxModel();
LPMODEL optionButtonModel();
LPMODEL frameModel();
LPMODEL pictureBoxModel();
LPMODEL imageModel();
LPMODEL listBoxModel();
LPMODEL comboBoxModel();
LPMODEL fileListBoxModel();
LPMODEL hScrollBarModel();
LPMODEL vScrollBarModel();
LPMODEL timerModel();
LPMODEL menuModel();

// Raises an event of a standard control unless its form is being loaded (properties from the
// description raise no events).
void fire(HCTL hctl, std::string_view event, const std::vector<void*>& parameters = {});
bool loading();

// The default processing every standard control shares: focus and mouse events, then the
// host's default control procedure.
LRESULT standardProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
// Focus and mouse messages as the standard events GotFocus, LostFocus, MouseDown, MouseUp and
// MouseMove (X and Y in twips). The host raises them for every control whose model lists them:
// the standard controls through standardProc, custom controls after their control procedure.
bool isInputMessage(UINT msg);
void fireInputEvent(HCTL hctl, UINT msg, WPARAM wParam, LPARAM lParam);

// A left button going down on a control whose DragMode is automatic starts dragging it: true
// when it did (the control then sees no mouse events of its own).
bool startAutomaticDrag(HCTL hctl);

// The form whose window is `hwnd` or holds it.
Form* formOfWindow(HWND hwnd);

// Menus tell their form when they change; the form changes the entry in place, so that a menu
// that is open while a Click procedure changes its entries stays open.
enum class MenuChange : std::uint8_t { Caption, Enabled, Checked, Visible, Shortcut };
void menuChanged(HCTL menu, MenuChange change);
int menuShortcut(HCTL menu);

// The instance data of a control as the control's own record.
template <class T> T& dataOf(HCTL hctl) { return *static_cast<T*>(VBDerefControl(hctl)); }

// Text of a window.
std::string windowText(HWND hwnd);

// The list of a ListBox, ComboBox or FileListBox: the messages of its kind.
struct ListMessages {
    UINT add, insert, remove, reset, count, getText, getTextLength, getCurSel, setCurSel, getData, setData;
};
const ListMessages* listMessagesOf(HCTL hctl);
std::string listText(HCTL hctl, int index);
// ListIndex, ListCount, TopIndex, SelCount, Text, List(), Selected(), ItemData() of a list box
// window, by property name (lParam as in VBM_GETPROPERTY / VBM_SETPROPERTY).
ERR listGet(HCTL hctl, HWND hwnd, const char* name, LPARAM lParam, bool multi);
ERR listSet(HCTL hctl, HWND hwnd, const char* name, LPARAM lParam, bool multi);

} // namespace host::forms
