// Zized3D: a bevelled panel with a caption; it can hold other controls.
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

enum Zized3DProperty : USHORT {
    kCtlName,
    kIndex,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kVisible,
    kParent,
    kDragMode,
    kDragIcon,
    kTag,
    kForeColor,
    kCaption,
    kFont3D,
    kFontName,
    kFontSize,
    kFontUnderline,
    kFontStrikethru,
    kFontBold,
    kFontItalic,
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
    kLinkItem,
    kLinkMode,
    kLinkTimeout,
    kLinkTopic,
    kDDE,
    kPropertyCount
};

PPROPINFO Zized3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                 PPROPINFO_STD_INDEX,
                                 PPROPINFO_STD_LEFT,
                                 PPROPINFO_STD_TOP,
                                 PPROPINFO_STD_WIDTH,
                                 PPROPINFO_STD_HEIGHT,
                                 PPROPINFO_STD_VISIBLE,
                                 PPROPINFO_STD_PARENT,
                                 PPROPINFO_STD_DRAGMODE,
                                 PPROPINFO_STD_DRAGICON,
                                 PPROPINFO_STD_TAG,
                                 PPROPINFO_STD_FORECOLOR,
                                 PPROPINFO_STD_CAPTION,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                 PPROPINFO_STD_FONTNAME,
                                 PPROPINFO_STD_FONTSIZE,
                                 PPROPINFO_STD_FONTUNDER,
                                 PPROPINFO_STD_FONTSTRIKE,
                                 PPROPINFO_STD_FONTBOLD,
                                 PPROPINFO_STD_FONTITALIC,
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
                                 PPROPINFO_STD_LINKITEM,
                                 PPROPINFO_STD_LINKMODE,
                                 PPROPINFO_STD_LINKTIMEOUT,
                                 PPROPINFO_STD_LINKTOPIC,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_DDE),
                                 nullptr};
static_assert(sizeof Zized3DProperties / sizeof Zized3DProperties[0] == kPropertyCount + 1);

PEVENTINFO Zized3DEvents[] = {PEVENTINFO_STD_CLICK,      PEVENTINFO_STD_DBLCLICK,  PEVENTINFO_STD_DRAGDROP,
                              PEVENTINFO_STD_DRAGOVER,   PEVENTINFO_STD_MOUSEDOWN, PEVENTINFO_STD_MOUSEMOVE,
                              PEVENTINFO_STD_MOUSEUP,    PEVENTINFO_STD_LINKCLOSE, PEVENTINFO_STD_LINKERROR,
                              PEVENTINFO_STD_LINKNOTIFY, PEVENTINFO_STD_LINKOPEN,  nullptr};

LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    const tagCSTD* cs = VBDerefCSTD(hctl);
    cstd::CaptionLock caption(cs);
    RECT client;
    GetClientRect(hwnd, &client);

    // Drawn off screen and copied in one transfer, so that the layers never flicker.
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    GetControlBrush(hwnd, dc, 0);
    cs = VBDerefCSTD(hctl);
    SetTextColor(memory, GetTextColor(dc));
    const HGDIOBJ oldFont = cs->HFONT ? SelectObject(memory, cs->HFONT) : HGDIOBJ();

    _Zized3D frame;
    CSTD_GETFRAME3DSTRUCT(hwnd, const_cast<tagCSTD*>(cs), &frame);
    GLDrawZized3D(memory, frame);

    RECT text = frame.frc;
    if (!cs->IGNOREFRAME) {
        const int margin = GLZized3DMargin(frame);
        InflateRect(&text, -margin, -margin);
    }
    text.left += cs->LEFTMARGIN;
    text.top += cs->TOPMARGIN;
    text.bottom -= cs->BOTTOMMARGIN;
    text.right -= cs->RIGHTMARGIN;
    GLDrawFormattedText3D(
        memory, text, caption.text(), GetTextColor(memory), cstd::font3DStyle(cs),
        WORD(cstd::verticalFormat(cs) | cstd::horizontalFormat(cs) | DT_EXPANDTABS | DT_WORDBREAK));

    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    if (oldFont) SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return 0;
}

} // namespace

extern "C" {

LRESULT Zized3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        const LRESULT result = VBZYRStd(hctl, hwnd, msg, wParam, lParam);
        cstd::setDefault(hctl, kExteriorBevelWidth, 1);
        cstd::setDefault(hctl, kInteriorBevelWidth, 1);
        cstd::setDefault(hctl, kExteriorBevelEffect, 1);
        cstd::setDefault(hctl, kInteriorBevelEffect, 0);
        cstd::setDefault(hctl, kBevelInterval, 5);
        cstd::setDefault(hctl, kIgnoreZized, 0);
        cstd::setDefault(hctl, kOutline, 1);
        cstd::setDefault(hctl, kNoBkErase, -1);
        cstd::setDefault(hctl, kDDE, -1);
        return result;
    }
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
    }
}

MODEL Zized3DModel = {
    .usVersion = VB_MODEL_VERSION,
    .fl = MODEL_fChildrenOk,
    .pctlproc = Zized3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = WS_CLIPCHILDREN,
    .cbCtlExtra = 0,
    .idBmpPalette = 100,
    .npszDefCtlName = "Zized3D",
    .npszClassName = "Zized3D1",
    .npszParentClassName = nullptr,
    .npproplist = Zized3DProperties,
    .npeventlist = Zized3DEvents,
    .nDefProp = kCaption,
    .nDefEvent = 2,
    .nValueProp = kCaption,
    .usCtlVersion = 0,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Zized3DCtlProc, ZIZED3DCTLPROC);
