// Zized3D: a bevelled panel with a caption; it can hold other controls.
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

// Positions in Zized3DProperties. The creation defaults address properties by these numbers, so a
// mismatch with the table would set the wrong property.
enum Zized3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    kForeColor,
    kCaption,
    kFont3D,
    CSTD_FONT_POSITIONS,
    kAlignVer,
    kAlignHor,
    kHwnd,
    kEnabled,
    kHFont,
    kInteriorBevelWidth,
    kInteriorBevelEffect,
    kExteriorBevelEffect,
    kExteriorBevelWidth,
    kOutline,
    kBevelInterval,
    kIgnoreZized,
    kNoBkErase,
    kLeftMargin,
    kRightMargin,
    kTopMargin,
    kBottomMargin,
    CSTD_LINK_POSITIONS,
    kPropertyCount
};

PPROPINFO Zized3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                 PPROPINFO_STD_INDEX,
                                 CSTD_PLACEMENT_PROPERTIES,
                                 PPROPINFO_STD_FORECOLOR,
                                 PPROPINFO_STD_CAPTION,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                 CSTD_FONT_PROPERTIES,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNVER),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNHOR),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                 PPROPINFO_STD_ENABLED,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_INTBWIDTH),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_INTBEFFECT),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_EXTBEFFECT),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_EXTBWIDTH),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_OUTLINE),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_BEVELINTERVAL),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_IGNOREZIZED),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_LEFTMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_RIGHTMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_TOPMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_BOTTOMMARGIN),
                                 CSTD_LINK_PROPERTIES,
                                 nullptr};
// Catches a missing or extra entry, not two that are swapped; the one added is for the closing
// null.
static_assert(sizeof Zized3DProperties / sizeof Zized3DProperties[0] == kPropertyCount + 1);

// The order must match Zized3DEvents entry by entry.
enum Zized3DEvent : USHORT {
    kClickEvent,
    kDblClickEvent,
    kDragDropEvent,
    kDragOverEvent,
    CSTD_MOUSE_EVENT_POSITIONS,
    CSTD_LINK_EVENT_POSITIONS,
    kEventCount
};

PEVENTINFO Zized3DEvents[] = {PEVENTINFO_STD_CLICK,
                              PEVENTINFO_STD_DBLCLICK,
                              PEVENTINFO_STD_DRAGDROP,
                              PEVENTINFO_STD_DRAGOVER,
                              CSTD_MOUSE_EVENTS,
                              CSTD_LINK_EVENTS,
                              nullptr};
static_assert(sizeof Zized3DEvents / sizeof Zized3DEvents[0] == kEventCount + 1);

LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    // The scopes in this function end in reverse order, so the off-screen drawing and the caption
    // are finished with before the paint DC is given up.
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    const tagCSTD* cs = VBDerefCSTD(hctl);
    cstd::CaptionLock caption(cs);
    RECT client;
    GetClientRect(hwnd, &client);

    // Drawn off screen and copied in one transfer, so that the layers never flicker.
    cstd::OffscreenPaint offscreen(dc, client);
    const HDC memory = offscreen.dc();
    // Called for its effect on the window DC, which receives the control's colours; the brush
    // itself is not needed here.
    GetControlBrush(hwnd, dc, 0);
    // The brush call can run other code, so the control data is looked up again before its fields
    // are used.
    cs = VBDerefCSTD(hctl);
    // The memory DC has colours of its own, so the text colour has to be carried over from the
    // window DC.
    SetTextColor(memory, GetTextColor(dc));
    offscreen.selectFont(cs->HFONT);

    _Zized3D frame;
    // Translates the control's bevel settings into the frame description, which both the drawing
    // and the caption margin below are based on.
    CSTD_GETFRAME3DSTRUCT(hwnd, const_cast<tagCSTD*>(cs), &frame);
    GLDrawZized3D(memory, frame);

    RECT text = frame.frc;
    // Normally the caption is kept inside the bevels. With IGNOREFRAME set it may use the whole
    // frame rectangle, and just the four margins apply.
    if (!cs->IGNOREFRAME) {
        const int margin = GLZized3DMargin(frame);
        InflateRect(&text, -margin, -margin);
    }
    // The margins come on top of the bevel inset. With a frame of 0 to 200 across, a bevel margin
    // of 8 and LeftMargin 4, the text runs from 12 to 192 if RightMargin is 0. Nothing checks that
    // room is left, so large margins can turn the rectangle inside out.
    text.left += cs->LEFTMARGIN;
    text.top += cs->TOPMARGIN;
    text.bottom -= cs->BOTTOMMARGIN;
    text.right -= cs->RIGHTMARGIN;
    // Drawn after the frame, because both go into the same bitmap and the later one lies on top.
    GLDrawFormattedText3D(
        memory, text, caption.text(), GetTextColor(memory), cstd::font3DStyle(cs),
        WORD(cstd::verticalFormat(cs) | cstd::horizontalFormat(cs) | DT_EXPANDTABS | DT_WORDBREAK));
    return 0;
}

} // namespace

extern "C" {

LRESULT Zized3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // Each pair is a property position and its starting value. A new panel has an outline and
        // both bevels one wide, five apart, and keeps its caption inside them.
        return cstd::createWithDefaults(hctl, hwnd, wParam, lParam,
                                        {{kExteriorBevelWidth, 1},
                                         {kInteriorBevelWidth, 1},
                                         {kExteriorBevelEffect, 1},
                                         {kInteriorBevelEffect, 0},
                                         {kBevelInterval, 5},
                                         {kIgnoreZized, 0},
                                         {kOutline, 1},
                                         {kNoBkErase, -1},
                                         {kDDE, -1}});
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
    }
}

// The panel may hold child controls. WS_CLIPCHILDREN keeps them out of its painting, so the
// transfer of the finished bitmap does not draw over them.
MODEL Zized3DModel = {
    .fl = MODEL_fChildrenOk,
    .pctlproc = Zized3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = WS_CLIPCHILDREN,
    .idBmpPalette = 100,
    .npszDefCtlName = "Zized3D",
    .npszClassName = "Zized3D1",
    .npproplist = Zized3DProperties,
    .npeventlist = Zized3DEvents,
    .nDefProp = kCaption,
    .nDefEvent = 2,
    .nValueProp = kCaption,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Zized3DCtlProc, ZIZED3DCTLPROC);
