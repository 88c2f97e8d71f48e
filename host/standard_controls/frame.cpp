// Frame: a captioned group box that holds other controls.
#include "host/forms_internal.h"
#include "platform/gdi.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

// Wraps the system group box as a container for other controls. Nearly all its behaviour comes
// from standardProc and the standard property table; frameProc steps in only to paint the
// background and to produce Click. The order of these values must match properties[], since the
// model names its default property by position.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kCaption,
                kFontName, kFontBold, kFontSize, kTag, kDragMode, kMousePointer, kHwnd, kTabIndex };

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_BACKCOLOR, PPROPINFO_STD_FORECOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,     PPROPINFO_STD_WIDTH,     PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_CAPTION,   PPROPINFO_STD_FONTNAME,
                          PPROPINFO_STD_FONTBOLD, PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,      PPROPINFO_STD_DRAGMODE,
                          PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND, PPROPINFO_STD_TABINDEX, nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK, PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER,
                       PEVENTINFO_STD_MOUSEDOWN, PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP, nullptr};

LRESULT frameProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
        // The whole frame, the strip behind its caption included, in its BackColor.
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Made for each erase because BackColor can change at any time, and deleted below so that
        // repeated painting does not use up GDI objects.
        HBRUSH brush = CreateSolidBrush(detail::resolveColor(hctl->numbers[STDPROP_BACKCOLOR]));
        FillRect(HDC(WORD(wParam)), &rc, brush);
        DeleteObject(brush);
        // A nonzero result tells Windows that the background is done, so no default erase paints
        // over it.
        return 1;
    }
    if (msg == WM_LBUTTONUP) {
        // A group box sends no click notification, so Click is made from the button's release.
        // standardProc runs first, which puts MouseUp before Click.
        LRESULT r = standardProc(hctl, hwnd, msg, wParam, lParam);
        fire(hctl, "Click");
        return r;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// WS_CLIPCHILDREN keeps the full background fill from painting over the controls inside the frame.
MODEL model = {
    .fl = MODEL_fChildrenOk,
    .pctlproc = frameProc,
    .flWndStyle = BS_GROUPBOX | WS_CLIPCHILDREN,
    .npszDefCtlName = "Frame",
    .npszClassName = "ThunderFrame",
    .npszParentClassName = "Button",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kCaption,
};

} // namespace

LPMODEL frameModel() { return &model; }

} // namespace host::forms
