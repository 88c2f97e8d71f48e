// CommandButton: the standard push button; Click when pressed. The Default button takes ENTER
// and the Cancel button ESCAPE anywhere on its form (see forms.cpp).
#include "host/forms_internal.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

// Wraps the system push button and keeps two flags for each control. Setting a flag stores it
// through the property table and then sends VBM_SETPROPERTY to buttonProc, which brings the
// button's look into line and takes the default flag from any other command button on the form. A
// press comes back from the window as VBN_COMMAND and is fired as Click. Other messages go to
// standardProc.
struct ButtonData {
    SHORT isDefault;
    SHORT isCancel;
};

// The values are positions in properties[], compared with wParam in buttonProc, so both lists must
// keep the same order.
enum : USHORT { kCtlName, kIndex, kBackColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kCaption, kFontName,
                kFontBold, kFontItalic, kFontStrike, kFontUnder, kFontSize, kTag, kTabIndex, kTabStop, kDragMode,
                kMousePointer, kHwnd, kDefault, kCancel };

// The value is written to ButtonData before the message is sent, so buttonProc reads the new
// setting from the field instead of from lParam.
constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
PROPINFO isDefault{"Default", DT_BOOL | kData, offsetof(ButtonData, isDefault), 0, 0, nullptr, 0};
PROPINFO isCancel{"Cancel", DT_BOOL | kData, offsetof(ButtonData, isCancel), 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,      PPROPINFO_STD_BACKCOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,        PPROPINFO_STD_WIDTH,
                          PPROPINFO_STD_HEIGHT,   PPROPINFO_STD_VISIBLE,    PPROPINFO_STD_ENABLED,
                          PPROPINFO_STD_CAPTION,  PPROPINFO_STD_FONTNAME,   PPROPINFO_STD_FONTBOLD,
                          PPROPINFO_STD_FONTITALIC, PPROPINFO_STD_FONTSTRIKE, PPROPINFO_STD_FONTUNDER,
                          PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,        PPROPINFO_STD_TABINDEX,
                          PPROPINFO_STD_TABSTOP,  PPROPINFO_STD_DRAGMODE,   PPROPINFO_STD_MOUSEPOINTER,
                          PPROPINFO_STD_HWND,     &isDefault,               &isCancel,
                          nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,    PEVENTINFO_STD_GOTFOCUS,  PEVENTINFO_STD_LOSTFOCUS,
                       PEVENTINFO_STD_KEYDOWN,  PEVENTINFO_STD_KEYPRESS,  PEVENTINFO_STD_KEYUP,
                       PEVENTINFO_STD_MOUSEDOWN, PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP,
                       PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER,  nullptr};

LRESULT buttonProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_SETPROPERTY:
        if (wParam == kDefault) {
            // The flag can be set before there is a window, and then only the field changes. The
            // final TRUE makes the button redraw at once with or without its heavy border.
            if (hwnd) SendMessage(hwnd, BM_SETSTYLE, dataOf<ButtonData>(hctl).isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            // One default button to a form.
            if (dataOf<ButtonData>(hctl).isDefault)
                if (Form* form = formOf(hctl))
                    for (HCTL other : form->controls())
                        if (other != hctl && VBGetControlModel(other) == commandButtonModel() && dataOf<ButtonData>(other).isDefault) {
                            // The field is written directly, not through the property, so
                            // buttonProc is not entered again for the other button. If A is the
                            // default and B becomes it, A is reset here and B keeps its flag.
                            dataOf<ButtonData>(other).isDefault = 0;
                            SendMessage(VBGetControlHwnd(other), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
                        }
            return 0;
        }
        // The flag is already stored and does not alter the button's look, so nothing is left to
        // do.
        if (wParam == kCancel) return 0;
        break;
    case VBN_COMMAND:
        // The high word of lParam holds the notification code; other codes are dropped without an
        // event.
        if (HIWORD(DWORD(lParam)) == BN_CLICKED) fire(hctl, "Click");
        return 0;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

MODEL model = {
    .fl = MODEL_fFocusOk,
    .pctlproc = buttonProc,
    .flWndStyle = WS_TABSTOP | BS_PUSHBUTTON,
    .cbCtlExtra = sizeof(ButtonData),
    .npszDefCtlName = "Command",
    .npszClassName = "ThunderCommandButton",
    .npszParentClassName = "Button",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kCaption,
};

} // namespace

// Also used as a type test: buttonProc compares a control's model with this address before it
// treats the control's extra data as ButtonData.
LPMODEL commandButtonModel() { return &model; }

} // namespace host::forms
