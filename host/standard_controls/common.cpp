// What the standard controls share: their registration by the host, the default processing
// of focus and mouse messages into events, and the list messages of the list-like controls.
#include <algorithm>

#include "host/forms_internal.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/module.h"

namespace host::forms {


namespace {

// Registers the built-in control models and gives them their shared behaviour. The list returned
// here is filled once by registerStandardControls and then tells isStandardControl which models
// are built in. Control procedures pass what they do not handle to standardProc, which runs the
// default processing and then turns focus and mouse messages into events. The list functions work
// on list boxes and combo boxes alike, because listMessagesOf supplies the matching message
// numbers.
std::vector<LPMODEL>& standardModels() {
    static std::vector<LPMODEL> models;
    return models;
}

// Each name with "Thunder" in front must equal the npszClassName of its model, since modelNameFor
// builds the class name that way.
constexpr const char* kTypes[] = {"Label",    "TextBox",     "CommandButton", "CheckBox",   "OptionButton",
                                  "Frame",    "PictureBox",  "ListBox",       "ComboBox",   "FileListBox",
                                  "HScrollBar", "VScrollBar", "Timer",        "Menu",       "Image"};

// Adds 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl with Alt gives 6. GetKeyState returns a
// negative value while a key is down.
SHORT shiftNow() {
    SHORT shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 2;
    if (GetKeyState(VK_MENU) < 0) shift |= 4;
    return shift;
}

} // namespace

void registerStandardControls() {
    auto& models = standardModels();
    // A filled list means registration has been done, so calling again is harmless.
    if (!models.empty()) return;
    LPMODEL all[] = {labelModel(),    textBoxModel(),    commandButtonModel(), checkBoxModel(), optionButtonModel(),
                     frameModel(),    pictureBoxModel(), listBoxModel(),       comboBoxModel(), fileListBoxModel(),
                     hScrollBarModel(), vScrollBarModel(), timerModel(),       menuModel(),     imageModel()};
    for (LPMODEL m : all) {
        // A model enters the list only after its registration succeeded; a failure ends the loop
        // with an exception.
        if (!VBRegisterModel(platform::programInstance(), m)) throw HostError(7, std::string("Cannot register ") + m->npszClassName);
        models.push_back(m);
    }
}

bool isStandardControl(HCTL hctl) {
    LPMODEL model = VBGetControlModel(hctl);
    auto& models = standardModels();
    // Models are compared by address, which works because each model function returns one static
    // object. A control without a model is not standard.
    return model && std::find(models.begin(), models.end(), model) != models.end();
}

// The comparison ignores case but the result takes the table's spelling: "combobox" gives
// "ThunderComboBox". A type not in the table is returned unchanged.
std::string modelNameFor(std::string_view type) {
    for (const char* t : kTypes)
        if (detail::equalNoCase(t, type)) return std::string("Thunder") + t;
    return std::string(type);
}

// Decides which messages standardProc passes to fireInputEvent. Double clicks and keys are not
// among them.
bool isInputMessage(UINT msg) {
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: return true;
    default: return false;
    }
}

void fireInputEvent(HCTL hctl, UINT msg, WPARAM wParam, LPARAM lParam) {
    // standardProc calls this after the default processing, which may have destroyed the control,
    // so the handle is checked before use.
    if (!detail::isControl(hctl)) return;
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        fire(hctl, msg == WM_SETFOCUS ? "GotFocus" : "LostFocus");
        return;
    }
    // For a press or release this is the one button that changed; for a move it is the sum of the
    // buttons held, so left and right together give 3.
    SHORT button = 0;
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) button = 1;
    else if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) button = 2;
    else if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) button = 4;
    else button = SHORT(((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) | ((wParam & MK_MBUTTON) ? 4 : 0));
    SHORT shift = shiftNow();
    // The cast to SHORT keeps the sign, as a captured mouse can be left of or above the window:
    // 0xFFFF becomes -1 and then -15. Each pixel counts as 15 units.
    float x = float(SHORT(LOWORD(DWORD(lParam)))) * 15.0f, y = float(SHORT(HIWORD(DWORD(lParam)))) * 15.0f;
    const char* event = msg == WM_MOUSEMOVE ? "MouseMove"
                        : (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) ? "MouseDown"
                                                                                                    : "MouseUp";
    // The arguments are passed as addresses of local variables, so they are valid only until fire
    // returns.
    fire(hctl, event, {&button, &shift, &x, &y});
}

LRESULT standardProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    // When a drag starts, the press is used up: the window never sees it and no MouseDown is
    // fired.
    if (msg == WM_LBUTTONDOWN && startAutomaticDrag(hctl)) return 0;
    // Default processing comes first, so an event handler finds the control already in its new
    // state.
    LRESULT r = VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
    if (isInputMessage(msg)) fireInputEvent(hctl, msg, wParam, lParam);
    return r;
}

// Both tables fill the fields by position and must follow the order in which ListMessages declares
// them. The result is null for a control that is not list-like, which addItem, removeItem and
// clearList turn into error 438.
const ListMessages* listMessagesOf(HCTL hctl) {
    static const ListMessages list{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                   LB_GETCOUNT,   LB_GETTEXT,      LB_GETTEXTLEN,   LB_GETCURSEL,
                                   LB_SETCURSEL,  LB_GETITEMDATA,  LB_SETITEMDATA};
    static const ListMessages combo{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                    CB_GETCOUNT,   CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_GETCURSEL,
                                    CB_SETCURSEL,  CB_GETITEMDATA,  CB_SETITEMDATA};
    LPMODEL model = VBGetControlModel(hctl);
    if (model == listBoxModel() || model == fileListBoxModel()) return &list;
    if (model == comboBoxModel()) return &combo;
    return nullptr;
}

// The text of one entry of a list.
std::string listText(HCTL hctl, int index) {
    // The result is not tested, so callers must pass a list box, file list box or combo box.
    const ListMessages* m = listMessagesOf(hctl);
    HWND hwnd = VBGetControlHwnd(hctl);
    LRESULT length = SendMessage(hwnd, m->getTextLength, WPARAM(index), 0);
    if (length < 0) return "";
    // One extra byte takes the terminating null that the window writes, and the resize below
    // removes it: for "abc" the length is 3 and the buffer 4.
    std::string text(std::size_t(length) + 1, '\0');
    SendMessage(hwnd, m->getText, WPARAM(index), LPARAM(text.data()));
    text.resize(std::size_t(length));
    return text;
}

} // namespace host::forms

namespace host {

void addItem(HCTL list, std::string_view text, int index) {
    const forms::ListMessages* m = forms::listMessagesOf(list);
    if (!m) throw HostError(438, "Object doesn't support this property or method");
    HWND hwnd = VBGetControlHwnd(list);
    int count = int(SendMessage(hwnd, m->count, 0, 0));
    // With 3 entries, -1 to 3 is accepted: 3 inserts after the last entry, and -1 leaves the place
    // to the control.
    if (index < -1 || index > count) throw HostError(5, "Invalid procedure call");
    // A string_view need not end with a null, which the message requires.
    std::string copy(text);
    // The add message honours the control's sorting, while insert uses the given position even in
    // a sorted list.
    if (index < 0) SendMessage(hwnd, m->add, 0, LPARAM(copy.c_str()));
    else SendMessage(hwnd, m->insert, WPARAM(index), LPARAM(copy.c_str()));
}

void removeItem(HCTL list, int index) {
    const forms::ListMessages* m = forms::listMessagesOf(list);
    if (!m) throw HostError(438, "Object doesn't support this property or method");
    HWND hwnd = VBGetControlHwnd(list);
    // Unlike addItem, the index must name an existing entry, so an empty list refuses every index.
    if (index < 0 || index >= int(SendMessage(hwnd, m->count, 0, 0))) throw HostError(5, "Invalid procedure call");
    SendMessage(hwnd, m->remove, WPARAM(index), 0);
}

void clearList(HCTL list) {
    const forms::ListMessages* m = forms::listMessagesOf(list);
    if (!m) throw HostError(438, "Object doesn't support this property or method");
    SendMessage(VBGetControlHwnd(list), m->reset, 0, 0);
}

void moveControl(HCTL hctl, LONG left, LONG top, LONG width, LONG height) {
    setProperty(hctl, "Left", std::int32_t(left));
    setProperty(hctl, "Top", std::int32_t(top));
    // A negative width or height means "leave as it is"; negative Left and Top are real positions
    // and are set.
    if (width >= 0) setProperty(hctl, "Width", std::int32_t(width));
    if (height >= 0) setProperty(hctl, "Height", std::int32_t(height));
}

void setFocusTo(HCTL hctl) {
    HWND hwnd = VBGetControlHwnd(hctl);
    // IsWindowVisible is also false when a window that contains the control is hidden, so this
    // raises the error too.
    if (!hwnd || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) throw HostError(5, "Invalid procedure call");
    SetFocus(hwnd);
}

void zorderControl(HCTL hctl, int position) {
    // Zero brings the control to the front, any other value sends it to the back. The zero
    // coordinates are ignored because of the NOMOVE and NOSIZE flags.
    SetWindowPos(VBGetControlHwnd(hctl), position ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void refreshControl(HCTL hctl) {
    HWND hwnd = VBGetControlHwnd(hctl);
    // RDW_UPDATENOW paints before the call returns instead of waiting for the message loop.
    if (hwnd) RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace host
