// Group3D: a group box whose caption is cut into an etched, ridged or plain frame.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

// Property numbers of the model. A name is the index of its entry in Group3DProperties, so both
// lists must keep the same order; the creation defaults and the model's default property go by
// these numbers.
enum Group3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    kForeColor,
    CSTD_FONT_POSITIONS,
    kCaption,
    kEnabled,
    kMousePointer,
    kFont3D,
    kZized,
    kAlignHor,
    kHFont,
    kNoBkErase,
    kHwnd,
    CSTD_LINK_POSITIONS,
    kPropertyCount
};

PPROPINFO Group3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                 PPROPINFO_STD_INDEX,
                                 CSTD_PLACEMENT_PROPERTIES,
                                 PPROPINFO_STD_FORECOLOR,
                                 CSTD_FONT_PROPERTIES,
                                 PPROPINFO_STD_CAPTION,
                                 PPROPINFO_STD_ENABLED,
                                 PPROPINFO_STD_MOUSEPOINTER,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ZIZED),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNHOR),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                 CSTD_LINK_PROPERTIES,
                                 nullptr};
// One more than the count, for the closing nullptr. Only the length is checked: two swapped
// entries still compile, and a default would then land on another property.
static_assert(sizeof Group3DProperties / sizeof Group3DProperties[0] == kPropertyCount + 1);

enum Group3DEvent : USHORT { kDragDropEvent, kDragOverEvent, CSTD_LINK_EVENT_POSITIONS, kEventCount };

PEVENTINFO Group3DEvents[] = {PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER, CSTD_LINK_EVENTS, nullptr};
static_assert(sizeof Group3DEvents / sizeof Group3DEvents[0] == kEventCount + 1);

// The scoped objects end in reverse order, so offscreen goes before the caption lock and before
// the paint scope whose DC it was built on.
LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    const tagCSTD* cs = VBDerefCSTD(hctl);
    cstd::CaptionLock caption(cs);
    // Called for the colours it puts into the DC, not for the brush. It can run host code, during
    // which a dereferenced control block may move, so cs is fetched again afterwards.
    GetControlBrush(hwnd, dc, 0);
    cs = VBDerefCSTD(hctl);
    RECT client;
    GetClientRect(hwnd, &client);

    cstd::OffscreenPaint offscreen(dc, client);
    offscreen.selectFont(cs->HFONT);
    // The table indexes are capped: a HALIGN of 7 reads entry 2. The text colour is taken from the
    // window's DC, where GetControlBrush set it.
    GLDrawGroup3D(offscreen.dc(), client, caption.text(), GetTextColor(dc), cstd::font3DStyle(cs),
                  CSTD_HALIGN_CONS[std::min<BYTE>(cs->HALIGN, 2)],
                  CSTD_ZIZED_CONS[std::min<BYTE>(cs->ZIZED, 3)]);
    return 0;
}

} // namespace

extern "C" {

LRESULT Group3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        return cstd::createWithDefaults(hctl, hwnd, wParam, lParam, {{kZized, 1}, {kNoBkErase, -1}, {kDDE, -1}});
    case WM_ERASEBKGND: return 1; // the paint covers the whole window
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
    }
}

// WS_CLIPCHILDREN keeps the full-window paint off the controls placed inside the box. Toolbox
// tiles 300 to 303 are registered in library.cpp.
MODEL Group3DModel = {
    .fl = MODEL_fChildrenOk,
    .pctlproc = Group3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = WS_CLIPCHILDREN,
    .idBmpPalette = 300,
    .npszDefCtlName = "Group3D",
    .npszClassName = "Group3D1",
    .npproplist = Group3DProperties,
    .npeventlist = Group3DEvents,
    .nDefProp = kCaption,
    .nValueProp = kCaption,
    .usCtlVersion = 18,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Group3DCtlProc, GROUP3DCTLPROC);
