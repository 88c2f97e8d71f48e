// OptionButton: one of the option buttons of its container; choosing one clears the others of
// the same container and raises Click.
#include "host/forms_internal.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

// Positions in properties[] below; both lists must keep the same order.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kCaption,
                kFontName, kFontBold, kFontSize, kTag, kTabIndex, kTabStop, kDragMode, kMousePointer, kHwnd, kValue };

// There is no field behind Value: the check mark of the button window is the single record of it.
PROPINFO value{"Value", DT_BOOL | PF_fGetMsg | PF_fSetMsg | PF_fSaveData, 0, 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_BACKCOLOR, PPROPINFO_STD_FORECOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,     PPROPINFO_STD_WIDTH,     PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_CAPTION,   PPROPINFO_STD_FONTNAME,
                          PPROPINFO_STD_FONTBOLD, PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,      PPROPINFO_STD_TABINDEX,
                          PPROPINFO_STD_TABSTOP,  PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND,
                          &value,                 nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,   PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_GOTFOCUS, PEVENTINFO_STD_LOSTFOCUS,
                       PEVENTINFO_STD_KEYDOWN,  PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,   PEVENTINFO_STD_DRAGDROP,
                       PEVENTINFO_STD_DRAGOVER, nullptr};

void choose(HCTL hctl) {
    HWND hwnd = VBGetControlHwnd(hctl);
    // Read before the marks change, since it decides at the end whether Click is raised.
    bool was = SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0;
    // The loop visits the direct children of the same parent window, so buttons inside another
    // container form a group of their own. The model test keeps other controls from getting
    // BM_SETCHECK.
    for (HWND w = GetWindow(GetParent(hwnd), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        HCTL other = VBGetHwndControl(w);
        if (other && other != hctl && VBGetControlModel(other) == optionButtonModel()) SendMessage(w, BM_SETCHECK, 0, 0);
    }
    SendMessage(hwnd, BM_SETCHECK, 1, 0);
    // Choosing the button that is already marked raises nothing. Click comes after the marks are
    // set, so its handler sees the group in its new state.
    if (!was) fire(hctl, "Click");
}

LRESULT optionProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_GETPROPERTY:
        if (wParam == kValue) {
            *reinterpret_cast<LONG_PTR*>(lParam) = SendMessage(hwnd, BM_GETCHECK, 0, 0) ? -1 : 0;
            return 0;
        }
        break;
    case VBM_SETPROPERTY:
        if (wParam == kValue) {
            // True goes the same way as a mouse click, Click event included. False clears this
            // button alone and silently, which can leave the group with none chosen.
            if (lParam) choose(hctl);
            else SendMessage(hwnd, BM_SETCHECK, 0, 0);
            return 0;
        }
        break;
    case VBN_COMMAND:
        // BS_RADIOBUTTON, unlike the automatic style, does not move the mark by itself, so choose
        // has to do it for a click as well.
        if (HIWORD(DWORD(lParam)) == BN_CLICKED) choose(hctl);
        else if (HIWORD(DWORD(lParam)) == BN_DOUBLECLICKED) fire(hctl, "DblClick");
        return 0;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// The arrow keys are the form's (its dialog keyboard moves between the buttons of a group), not
// the button's.
MODEL model = {
    .fl = MODEL_fFocusOk,
    .pctlproc = optionProc,
    .flWndStyle = WS_TABSTOP | BS_RADIOBUTTON,
    .npszDefCtlName = "Option",
    .npszClassName = "ThunderOptionButton",
    .npszParentClassName = "Button",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kValue,
    .nValueProp = kValue,
};

} // namespace

// The address serves as the type's identity: choose compares models by this pointer.
LPMODEL optionButtonModel() { return &model; }

} // namespace host::forms
