// Label: text drawn in the control's colours and font. Setting the Caption raises Change, so
// that a hidden label serves as a command channel between windows.
#include "host/forms_internal.h"
#include "platform/gdi.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

// alignment is one byte to suit its DT_ENUM property, and pad rounds the record up to two bytes.
struct LabelData {
    BYTE alignment; // 0 left, 1 right, 2 centre
    BYTE pad;
};

// Positions in properties[] below, so both lists must keep the same order; labelProc compares
// wParam with them.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled,
                kCaption, kFontName, kFontBold, kFontItalic, kFontStrike, kFontUnder, kFontSize, kTag,
                kBorderStyle, kDragMode, kMousePointer, kAlignment, kTabIndex };

// The choices are separated by nul characters, and the nul that ends the literal itself closes the
// list. The last number, 2, is the highest choice, so it has to grow with the list.
PROPINFO alignment{"Alignment", DT_ENUM | PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData, offsetof(LabelData, alignment),
                   0, 0, "0 - Left Justify\0" "1 - Right Justify\0" "2 - Center\0", 2};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,       PPROPINFO_STD_BACKCOLOR,
                          PPROPINFO_STD_FORECOLOR, PPROPINFO_STD_LEFT,       PPROPINFO_STD_TOP,
                          PPROPINFO_STD_WIDTH,    PPROPINFO_STD_HEIGHT,      PPROPINFO_STD_VISIBLE,
                          PPROPINFO_STD_ENABLED,  PPROPINFO_STD_CAPTION,     PPROPINFO_STD_FONTNAME,
                          PPROPINFO_STD_FONTBOLD, PPROPINFO_STD_FONTITALIC,  PPROPINFO_STD_FONTSTRIKE,
                          PPROPINFO_STD_FONTUNDER, PPROPINFO_STD_FONTSIZE,   PPROPINFO_STD_TAG,
                          PPROPINFO_STD_BORDERSTYLEOFF, PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER,
                          &alignment,             PPROPINFO_STD_TABINDEX,   nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,    PEVENTINFO_STD_DBLCLICK,  PEVENTINFO_STD_CHANGE,
                       PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER,  PEVENTINFO_STD_MOUSEDOWN,
                       PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP,  nullptr};

void paint(HCTL hctl, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = CreateSolidBrush(detail::resolveColor(hctl->numbers[STDPROP_BACKCOLOR]));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    if (hctl->numbers[STDPROP_BORDERSTYLEOFF]) {
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &rc, frame);
        DeleteObject(frame);
        InflateRect(&rc, -1, -1);
    }
    // SaveDC and RestoreDC bracket the text settings, so the control's font is out of the DC
    // before EndPaint and the font stays the control's to delete. Without a font the DC's default
    // one is used.
    int saved = SaveDC(dc);
    if (hctl->font) SelectObject(dc, hctl->font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, hctl->numbers[STDPROP_ENABLED] ? detail::resolveColor(hctl->numbers[STDPROP_FORECOLOR])
                                                    : GetSysColor(COLOR_GRAYTEXT));
    // The text comes from the window, not from a field, so a new Caption must have reached the
    // window before the repaint.
    std::string text = windowText(hwnd);
    BYTE align = dataOf<LabelData>(hctl).alignment;
    // A value other than 1 or 2 draws to the left. Long text wraps at the inner edge of the
    // border, as rc has been shrunk by then. DT_NOPREFIX is not set, so an ampersand underlines
    // the character after it.
    UINT format = DT_WORDBREAK | (align == 1 ? DT_RIGHT : align == 2 ? DT_CENTER : DT_LEFT);
    DrawText(dc, text.c_str(), int(text.size()), &rc, format);
    RestoreDC(dc, saved);
    EndPaint(hwnd, &ps);
}

LRESULT labelProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_SETPROPERTY:
        if (wParam == kCaption) {
            // The default procedure runs first so that the repaint and the Change handler both
            // find the new text. Change is raised even when the text is the same as before, or
            // when there is no window yet. It comes last because the handler is program code, and
            // nothing after it uses hctl.
            VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
            if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
            fire(hctl, "Change");
            return 0;
        }
        // Both values are looked up afresh in paint, so a repaint is enough to show them.
        if (wParam == kAlignment || wParam == kBorderStyle) {
            if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        break;
    case WM_PAINT: paint(hctl, hwnd); return 0;
    // paint covers the whole client area, so there is nothing to erase.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONUP: {
        LRESULT r = standardProc(hctl, hwnd, msg, wParam, lParam);
        fire(hctl, "Click");
        return r;
    }
    // Windows sends this in place of a second button-down because the model asks for CS_DBLCLKS;
    // standardProc does not see it.
    case WM_LBUTTONDBLCLK: fire(hctl, "DblClick"); return 0;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

MODEL model = {
    .pctlproc = labelProc,
    .fsClassStyle = CS_DBLCLKS,
    .cbCtlExtra = sizeof(LabelData),
    .npszDefCtlName = "Label",
    .npszClassName = "ThunderLabel",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kCaption,
    .nValueProp = kCaption,
};

} // namespace

LPMODEL labelModel() { return &model; }

} // namespace host::forms
