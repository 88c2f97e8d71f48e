// Line3D: a two-coloured separator line, horizontal when wider than high.
#include <cstddef>

#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

using namespace cstd::flags;

// Property numbers in the order of Line3DProperties. Line3DCtlProc sets defaults by them and
// compares them with wParam, so a new property needs the same place in both lists.
enum Line3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    kForeColor,
    kEnabled,
    kMousePointer,
    kHwnd,
    kBackColor,
    kTopLineWidth,
    kBottomLineWidth,
    kPropertyCount
};

// The model has no instance data of its own, so fields of the common block are at their offsets.
PROPINFO TopLineWidthInfo{"TopLineWidth", DT_LONG | S | G | N | F,
                          USHORT(offsetof(tagCSTD, EXTBWIDTH))};
// Thickness of the second bar, kept in INTBWIDTH; onPaint adds it to the first width.
PROPINFO BottomLineWidthInfo{"BottomLineWidth",
                             DT_LONG | S | G | N | F,
                             USHORT(offsetof(tagCSTD, INTBWIDTH))};

PPROPINFO Line3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                PPROPINFO_STD_INDEX,
                                CSTD_PLACEMENT_PROPERTIES,
                                PPROPINFO_STD_FORECOLOR,
                                PPROPINFO_STD_ENABLED,
                                PPROPINFO_STD_MOUSEPOINTER,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                PPROPINFO_STD_BACKCOLOR,
                                &TopLineWidthInfo,
                                &BottomLineWidthInfo,
                                nullptr};
// Compares lengths only, the extra one being the nullptr; the order has to be kept by hand.
static_assert(sizeof Line3DProperties / sizeof Line3DProperties[0] == kPropertyCount + 1);

enum Line3DEvent : USHORT {
    kClickEvent,
    kDragDropEvent,
    kDragOverEvent,
    CSTD_MOUSE_EVENT_POSITIONS,
    kEventCount
};

PEVENTINFO Line3DEvents[] = {PEVENTINFO_STD_CLICK, PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER,
                             CSTD_MOUSE_EVENTS, nullptr};
static_assert(sizeof Line3DEvents / sizeof Line3DEvents[0] == kEventCount + 1);

LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    RECT client;
    GetClientRect(hwnd, &client);
    // This comes before GetTextColor because it loads the control's colours into the DC: the text
    // colour paints the first bar, the returned brush the second.
    const HBRUSH bottomBrush = GetControlBrush(hwnd, dc, 0);
    const HBRUSH topBrush = CreateSolidBrush(GetTextColor(dc));
    const tagCSTD* cs = VBDerefCSTD(hctl);
    const SHORT top = SHORT(cs->EXTBWIDTH);
    // The far edge of the second bar, not its width. With widths 1 and 2 the bars cover 0 to 1 and
    // 1 to 3, as FillRect leaves out the right and bottom edges.
    const SHORT bottom = SHORT(top + cs->INTBWIDTH);
    const SHORT r = client.right;
    const SHORT b = client.bottom;
    // A square control gets vertical bars, since only r > b makes them horizontal.
    if (r > b) {
        const RECT first{0, 0, r, top};
        const RECT second{0, top, r, bottom};
        FillRect(dc, &first, topBrush);
        FillRect(dc, &second, bottomBrush);
    } else {
        const RECT first{0, 0, top, b};
        const RECT second{top, 0, bottom, b};
        FillRect(dc, &first, topBrush);
        FillRect(dc, &second, bottomBrush);
    }
    // Only the brush created here is deleted; bottomBrush belongs to whoever answered
    // GetControlBrush.
    DeleteObject(topBrush);
    return 0;
}

} // namespace

extern "C" {

LRESULT Line3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        // The standard handling goes first, so the defaults are set on a control it has already
        // processed.
        const LRESULT result = VBZYRStd(hctl, hwnd, msg, wParam, lParam);
        cstd::setDefaults(hctl, {{kTopLineWidth, 1},
                                 {kBottomLineWidth, 1},
                                 {kForeColor, RGB(255, 255, 255)},
                                 {kBackColor, RGB(128, 128, 128)}});
        // Windows paints a transparent window after the siblings beneath it, so they can show
        // around the bars. The OR keeps the other style bits.
        SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
        // Every Line3D window: the background shows through.
        SetClassWord(hwnd, GCW_HBRBACKGROUND, GetStockObject(HOLLOW_BRUSH).value());
        return result;
    }
    case WM_ERASEBKGND:
        // The class background is the hollow brush: erasing paints nothing.
        return 1;
    case VBM_SETPROPERTY:
        // Nothing is stored here: a new width only asks for a repaint, in which onPaint reads both
        // fields again. Other properties go on to VBZYRStd.
        if (wParam == kTopLineWidth || wParam == kBottomLineWidth) {
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        break;
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: break;
    }
    return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
}

// Toolbox tiles 800 to 803 are registered in library.cpp.
MODEL Line3DModel = {
    .pctlproc = Line3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .idBmpPalette = 800,
    .npszDefCtlName = "Line3D",
    .npszClassName = "Line3D1",
    .npproplist = Line3DProperties,
    .npeventlist = Line3DEvents,
    .nDefProp = kForeColor,
    .nValueProp = kNoValueProperty,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Line3DCtlProc, LINE3DCTLPROC);
