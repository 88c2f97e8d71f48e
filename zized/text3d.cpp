// Text3D: a label whose caption is drawn plain, inset or raised.
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

// Positions in Text3DProperties, which must keep the same order. WM_NCCREATE and the model also
// name properties by these numbers.
enum Text3DProperty : USHORT {
    kCtlName,
    kIndex,
    kBackColor,
    CSTD_PLACEMENT_POSITIONS,
    kBorderStyle,
    kForeColor,
    kCaption,
    CSTD_FONT_POSITIONS,
    kEnabled,
    kAlignVer,
    kAlignHor,
    kHwnd,
    kFont3D,
    kHFont,
    kNoBkErase,
    CSTD_LINK_POSITIONS,
    kPropertyCount
};

PPROPINFO Text3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                PPROPINFO_STD_INDEX,
                                PPROPINFO_STD_BACKCOLOR,
                                CSTD_PLACEMENT_PROPERTIES,
                                PPROPINFO_STD_BORDERSTYLEOFF,
                                PPROPINFO_STD_FORECOLOR,
                                PPROPINFO_STD_CAPTION,
                                CSTD_FONT_PROPERTIES,
                                PPROPINFO_STD_ENABLED,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNVER),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNHOR),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                CSTD_LINK_PROPERTIES,
                                nullptr};
// Compares lengths, with one more for the closing null; a wrong order is not noticed.
static_assert(sizeof Text3DProperties / sizeof Text3DProperties[0] == kPropertyCount + 1);

// The order must match Text3DEvents entry by entry.
enum Text3DEvent : USHORT {
    kClickEvent,
    kDblClickEvent,
    kDragDropEvent,
    kDragOverEvent,
    CSTD_MOUSE_EVENT_POSITIONS,
    CSTD_LINK_EVENT_POSITIONS,
    kEventCount
};

PEVENTINFO Text3DEvents[] = {PEVENTINFO_STD_CLICK,
                             PEVENTINFO_STD_DBLCLICK,
                             PEVENTINFO_STD_DRAGDROP,
                             PEVENTINFO_STD_DRAGOVER,
                             CSTD_MOUSE_EVENTS,
                             CSTD_LINK_EVENTS,
                             nullptr};
static_assert(sizeof Text3DEvents / sizeof Text3DEvents[0] == kEventCount + 1);

// Fills the whole client area before drawing the text, so the result does not depend on a
// background erase.
LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    const tagCSTD* cs = VBDerefCSTD(hctl);
    // Keeps the caption text available until the function ends. It is declared after the paint
    // scope and therefore let go before it.
    cstd::CaptionLock caption(cs);
    // Besides returning the background brush, this call lets the control's colours be set in the
    // DC. It must come before GetTextColor below, which would otherwise read the DC's default.
    const HBRUSH brush = GetControlBrush(hwnd, dc, 0);
    // Fetched again because the brush call can run other code, after which the earlier pointer may
    // be stale.
    cs = VBDerefCSTD(hctl);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
    // With no font handle the DC keeps its own font, and the empty oldFont then skips the restore.
    const HGDIOBJ oldFont = cs->HFONT ? SelectObject(dc, cs->HFONT) : HGDIOBJ();
    GLDrawFormattedText3D(dc, rc, caption.text(), GetTextColor(dc), cstd::font3DStyle(cs),
                          WORD(cstd::verticalFormat(cs) | cstd::horizontalFormat(cs) | DT_WORDBREAK));
    if (oldFont) SelectObject(dc, oldFont);
    return 0;
}

} // namespace

extern "C" {

LRESULT Text3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The defaults are given as pairs of property position and value; -1 is Basic's True.
    case WM_NCCREATE: return cstd::createWithDefaults(hctl, hwnd, wParam, lParam, {{kNoBkErase, -1}, {kDDE, -1}});
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
    }
}

// The caption is both the default property and the control's value.
MODEL Text3DModel = {
    .fl = MODEL_fInitMsg,
    .pctlproc = Text3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .idBmpPalette = 200,
    .npszDefCtlName = "Text3D",
    .npszClassName = "Text3D1",
    .npproplist = Text3DProperties,
    .npeventlist = Text3DEvents,
    .nDefProp = kCaption,
    .nValueProp = kCaption,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Text3DCtlProc, TEXT3DCTLPROC);
