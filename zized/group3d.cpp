// Group3D: a group box whose caption is cut into an etched, ridged or plain frame.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

namespace {

enum Group3DProperty : USHORT {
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
    kFontName,
    kFontSize,
    kFontUnderline,
    kFontStrikethru,
    kFontBold,
    kFontItalic,
    kCaption,
    kEnabled,
    kMousePointer,
    kFont3D,
    kZized,
    kAlignHor,
    kHFont,
    kNoBkErase,
    kHwnd,
    kLinkItem,
    kLinkMode,
    kLinkTimeout,
    kLinkTopic,
    kDDE,
    kPropertyCount
};

PPROPINFO Group3DProperties[] = {PPROPINFO_STD_CTLNAME,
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
                                 PPROPINFO_STD_FONTNAME,
                                 PPROPINFO_STD_FONTSIZE,
                                 PPROPINFO_STD_FONTUNDER,
                                 PPROPINFO_STD_FONTSTRIKE,
                                 PPROPINFO_STD_FONTBOLD,
                                 PPROPINFO_STD_FONTITALIC,
                                 PPROPINFO_STD_CAPTION,
                                 PPROPINFO_STD_ENABLED,
                                 PPROPINFO_STD_MOUSEPOINTER,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ZIZED),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNHOR),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                 PPROPINFO_STD_LINKITEM,
                                 PPROPINFO_STD_LINKMODE,
                                 PPROPINFO_STD_LINKTIMEOUT,
                                 PPROPINFO_STD_LINKTOPIC,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_DDE),
                                 nullptr};
static_assert(sizeof Group3DProperties / sizeof Group3DProperties[0] == kPropertyCount + 1);

PEVENTINFO Group3DEvents[] = {PEVENTINFO_STD_DRAGDROP,
                              PEVENTINFO_STD_DRAGOVER,
                              PEVENTINFO_STD_LINKCLOSE,
                              PEVENTINFO_STD_LINKERROR,
                              PEVENTINFO_STD_LINKNOTIFY,
                              PEVENTINFO_STD_LINKOPEN,
                              nullptr};

LRESULT onPaint(HCTL hctl, HWND hwnd, WPARAM wParam) {
    cstd::PaintScope paint(hwnd, wParam);
    const HDC dc = paint.dc();
    const tagCSTD* cs = VBDerefCSTD(hctl);
    cstd::CaptionLock caption(cs);
    GetControlBrush(hwnd, dc, 0);
    cs = VBDerefCSTD(hctl);
    RECT client;
    GetClientRect(hwnd, &client);

    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const HGDIOBJ oldFont = cs->HFONT ? SelectObject(memory, cs->HFONT) : HGDIOBJ();
    GLDrawGroup3D(memory, client, caption.text(), GetTextColor(dc), cstd::font3DStyle(cs),
                  CSTD_HALIGN_CONS[std::min<BYTE>(cs->HALIGN, 2)],
                  CSTD_ZIZED_CONS[std::min<BYTE>(cs->ZIZED, 3)]);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    if (oldFont) SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return 0;
}

} // namespace

extern "C" {

LRESULT Group3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        const LRESULT result = VBZYRStd(hctl, hwnd, msg, wParam, lParam);
        cstd::setDefault(hctl, kZized, 1);
        cstd::setDefault(hctl, kNoBkErase, -1);
        cstd::setDefault(hctl, kDDE, -1);
        return result;
    }
    case WM_ERASEBKGND: return 1; // the paint covers the whole window
    case WM_PAINT: return onPaint(hctl, hwnd, wParam);
    default: return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
    }
}

MODEL Group3DModel = {
    .usVersion = VB_MODEL_VERSION,
    .fl = MODEL_fChildrenOk,
    .pctlproc = Group3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = WS_CLIPCHILDREN,
    .cbCtlExtra = 0,
    .idBmpPalette = 300,
    .npszDefCtlName = "Group3D",
    .npszClassName = "Group3D1",
    .npszParentClassName = nullptr,
    .npproplist = Group3DProperties,
    .npeventlist = Group3DEvents,
    .nDefProp = kCaption,
    .nDefEvent = 0,
    .nValueProp = kCaption,
    .usCtlVersion = 18,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(Group3DCtlProc, GROUP3DCTLPROC);
