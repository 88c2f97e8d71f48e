// Text3D: a label whose caption is drawn plain, inset or raised.
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

enum Text3DProperty : USHORT {
    kCtlName,
    kIndex,
    kBackColor,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kVisible,
    kParent,
    kDragMode,
    kDragIcon,
    kTag,
    kBorderStyle,
    kForeColor,
    kCaption,
    kFontName,
    kFontSize,
    kFontUnderline,
    kFontStrikethru,
    kFontBold,
    kFontItalic,
    kEnabled,
    kAlignVer,
    kAlignHor,
    kHwnd,
    kFont3D,
    kHFont,
    kNoBkErase,
    kLinkItem,
    kLinkMode,
    kLinkTimeout,
    kLinkTopic,
    kDDE,
    kPropertyCount
};

PPROPINFO Text3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                PPROPINFO_STD_INDEX,
                                PPROPINFO_STD_BACKCOLOR,
                                PPROPINFO_STD_LEFT,
                                PPROPINFO_STD_TOP,
                                PPROPINFO_STD_WIDTH,
                                PPROPINFO_STD_HEIGHT,
                                PPROPINFO_STD_VISIBLE,
                                PPROPINFO_STD_PARENT,
                                PPROPINFO_STD_DRAGMODE,
                                PPROPINFO_STD_DRAGICON,
                                PPROPINFO_STD_TAG,
                                PPROPINFO_STD_BORDERSTYLEOFF,
                                PPROPINFO_STD_FORECOLOR,
                                PPROPINFO_STD_CAPTION,
                                PPROPINFO_STD_FONTNAME,
                                PPROPINFO_STD_FONTSIZE,
                                PPROPINFO_STD_FONTUNDER,
                                PPROPINFO_STD_FONTSTRIKE,
                                PPROPINFO_STD_FONTBOLD,
                                PPROPINFO_STD_FONTITALIC,
                                PPROPINFO_STD_ENABLED,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNVER),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNHOR),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                PPROPINFO_STD_LINKITEM,
                                PPROPINFO_STD_LINKMODE,
                                PPROPINFO_STD_LINKTIMEOUT,
                                PPROPINFO_STD_LINKTOPIC,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_DDE),
                                nullptr};
static_assert(sizeof Text3DProperties / sizeof Text3DProperties[0] == kPropertyCount + 1);

PEVENTINFO Text3DEvents[] = {PEVENTINFO_STD_CLICK,      PEVENTINFO_STD_DBLCLICK,  PEVENTINFO_STD_DRAGDROP,
                             PEVENTINFO_STD_DRAGOVER,   PEVENTINFO_STD_MOUSEDOWN, PEVENTINFO_STD_MOUSEMOVE,
                             PEVENTINFO_STD_MOUSEUP,    PEVENTINFO_STD_LINKCLOSE, PEVENTINFO_STD_LINKERROR,
                             PEVENTINFO_STD_LINKNOTIFY, PEVENTINFO_STD_LINKOPEN,  nullptr};

LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    const tagCSTD* cs = VBDerefCSTD(hctl);
    cstd::CaptionLock caption(cs);
    const HBRUSH brush = GetControlBrush(hwnd, dc, 0);
    cs = VBDerefCSTD(hctl);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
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
    case WM_NCCREATE: {
        const LRESULT result = VBZYRStd(hctl, hwnd, msg, wParam, lParam);
        cstd::setDefault(hctl, kNoBkErase, -1);
        cstd::setDefault(hctl, kDDE, -1);
        return result;
    }
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
    }
}

MODEL Text3DModel = {
    .usVersion = VB_MODEL_VERSION,
    .fl = MODEL_fInitMsg,
    .pctlproc = Text3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = 0,
    .cbCtlExtra = 0,
    .idBmpPalette = 200,
    .npszDefCtlName = "Text3D",
    .npszClassName = "Text3D1",
    .npszParentClassName = nullptr,
    .npproplist = Text3DProperties,
    .npeventlist = Text3DEvents,
    .nDefProp = kCaption,
    .nDefEvent = 0,
    .nValueProp = kCaption,
    .usCtlVersion = 0,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Text3DCtlProc, TEXT3DCTLPROC);
