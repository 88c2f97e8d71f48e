// Button3D: a push button whose face BEVKIT draws. The window is an owner-drawn platform button,
// so pressing, the keyboard and the click come from the platform; the host reflects the click
// notification and the draw request to this procedure.
#include <cstddef>

#include "bevkit/bevkit.h"
#include "platform/module.h"
#include "platform/user_controls.h"
#include "zized/zized.h"

namespace {

// Positions in Button3D's property list.
enum Button3DProperty : USHORT {
    kCaption = 18,
    kFont3D = 23,
    kExteriorBevelWidth = 24,
    kInteriorBevelWidth = 25,
    kInteriorBevelEffect = 26,
    kPicture = 27,
    kTopMargin = 28,
    kMarginHorizontal = 29,
    kMarginVetical = 30,
    kShowFocusRectangle = 32,
    kNoBkErase = 33,
    kDDE = 38,
};

constexpr USHORT kClickEvent = 0;
constexpr ERR kMetafileRefused = 1000;
constexpr WORD kClickedNotification = 0;

PROPINFO ShowFocusRectangleInfo{"ShowFocusRectangle", DT_BOOL | PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData,
                                offsetof(tagCSTD, PASSWORD)};

PPROPINFO Button3DProperties[] = {
    PPROPINFO_STD_CTLNAME,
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
    PPROPINFO_STD_TABSTOP,
    PPROPINFO_STD_TABINDEX,
    PPROPINFO_STD_MOUSEPOINTER,
    PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_EXTBWIDTH),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_INTBWIDTH),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_INTBEFFECT),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_PICTURE),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_TOPMARGIN),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_HORMARGIN),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_VERMARGIN),
    PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
    &ShowFocusRectangleInfo,
    PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
    PPROPINFO_STD_LINKITEM,
    PPROPINFO_STD_LINKMODE,
    PPROPINFO_STD_LINKTIMEOUT,
    PPROPINFO_STD_LINKTOPIC,
    PPROPINFO_CSTD_CODE(IPROP_CSTD_DDE),
    nullptr,
};
static_assert(sizeof Button3DProperties / sizeof Button3DProperties[0] == 40);

PEVENTINFO Button3DEvents[] = {
    PEVENTINFO_STD_CLICK,     PEVENTINFO_STD_DRAGDROP,  PEVENTINFO_STD_DRAGOVER,  PEVENTINFO_STD_MOUSEDOWN,
    PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP,   PEVENTINFO_STD_GOTFOCUS,  PEVENTINFO_STD_LOSTFOCUS,
    PEVENTINFO_STD_KEYDOWN,   PEVENTINFO_STD_KEYPRESS,  PEVENTINFO_STD_KEYUP,     PEVENTINFO_STD_LINKCLOSE,
    PEVENTINFO_STD_LINKERROR, PEVENTINFO_STD_LINKNOTIFY, PEVENTINFO_STD_LINKOPEN, nullptr,
};

void setDefaults(HCTL hctl) {
    VBSetControlProperty(hctl, kExteriorBevelWidth, 2);
    VBSetControlProperty(hctl, kInteriorBevelWidth, 1);
    VBSetControlProperty(hctl, kInteriorBevelEffect, 0);
    VBSetControlProperty(hctl, kTopMargin, 9);
    VBSetControlProperty(hctl, kMarginHorizontal, 0);
    VBSetControlProperty(hctl, kMarginVetical, 0);
    VBSetControlProperty(hctl, kShowFocusRectangle, TRUE);
    if (VBSetControlProperty(hctl, kNoBkErase, TRUE)) VBDerefCSTD(hctl)->NOBKERASE = TRUE;
    VBSetControlProperty(hctl, kDDE, TRUE);
}

// The picture's kind and handles; PICTYPE_NONE without one.
PIC pictureOf(HPIC hpic) {
    PIC pic;
    if (!hpic || VBGetPic(hpic, &pic) != 0) pic.picType = PICTYPE_NONE;
    return pic;
}

LRESULT onDrawItem(HCTL hctl, HWND hwnd, const DRAWITEMSTRUCT& item) {
    char caption[256] = {};
    GetWindowText(hwnd, caption, sizeof caption);

    HDC dc = item.hDC;
    // The platform's owner-draw context carries no font: the button's own font is the one the
    // host gave it from the Font properties.
    HFONT font{WORD(SendMessage(hwnd, WM_GETFONT, 0, 0))};
    HFONT previousFont = font ? SelectObject(dc, font) : HFONT();
    SendMessage(GetParent(hwnd), WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(hwnd.value(), CTLCOLOR_MSGBOX));
    COLORREF textColour = GetTextColor(dc);

    tagCSTD* cstd = VBDerefCSTD(hctl);
    SHORT state = (item.itemState & ODS_SELECTED) ? 1 : 0;
    SHORT flags = ((item.itemState & ODS_FOCUS) && cstd->PASSWORD) ? bevkit::kButtonFocus : 0;
    if (item.itemState & ODS_DISABLED) flags |= bevkit::kButtonDisabled;
    SHORT textFlags = CSTD_FONT3D_CONS[cstd->FONT3D];
    SHORT outer = SHORT(cstd->EXTBWIDTH), inner = SHORT(cstd->INTBWIDTH);
    SHORT dipEffect = CSTD_EFFECT_CONS[cstd->INTBEFFECT];

    PIC pic = pictureOf(cstd->hPIC);
    switch (pic.picType) {
    case PICTYPE_BITMAP:
        GLDrawButton3D(dc, item.rcItem, caption, textColour, textFlags, state, flags, pic.picData.bmp.hbitmap,
                       SHORT(cstd->HORMARGIN), SHORT(cstd->VERMARGIN), cstd->TOPMARGIN, outer, inner, dipEffect);
        break;
    case PICTYPE_ICON: {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP previous = SelectObject(memory, bitmap);
        RECT all{0, 0, SHORT(cx), SHORT(cy)};
        FillRect(memory, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
        DrawIcon(memory, 0, 0, pic.picData.icon.hicon);
        SelectObject(memory, previous);
        DeleteDC(memory);
        GLDrawButton3D(dc, item.rcItem, caption, textColour, textFlags, state, flags, bitmap, SHORT(cstd->HORMARGIN),
                       SHORT(cstd->VERMARGIN), cstd->TOPMARGIN, outer, inner, dipEffect);
        DeleteObject(bitmap);
        break;
    }
    case PICTYPE_NONE:
        GLDrawButton3D(dc, item.rcItem, caption, textColour, textFlags, state, flags, HBITMAP(), 0, 0, 0, outer, inner,
                       dipEffect);
        break;
    default: break; // a metafile cannot be set
    }
    if (font) SelectObject(dc, previousFont);
    return 1;
}

} // namespace

extern "C" LRESULT Button3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: setDefaults(hctl); break;
    case VBN_COMMAND:
        if (HIWORD(DWORD(lParam)) == kClickedNotification) VBFireEvent(hctl, kClickEvent, nullptr);
        return 0;
    case VBN_DRAWITEM: return onDrawItem(hctl, hwnd, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case VBM_CHECKPROPERTY:
        if (wParam == kPicture) {
            if (pictureOf(HPIC(WORD(lParam))).picType == PICTYPE_METAFILE) return kMetafileRefused;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    case VBM_SETPROPERTY:
        if (wParam == kShowFocusRectangle) {
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    default: break;
    }
    return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
}
TOLVERA_EXPORT_ALIAS(Button3DCtlProc, BUTTON3DCTLPROC);

MODEL Button3DModel = [] {
    MODEL m;
    m.usVersion = VB_MODEL_VERSION;
    m.fl = MODEL_fFocusOk | MODEL_fInitMsg;
    m.pctlproc = Button3DCtlProc;
    m.fsClassStyle = CS_HREDRAW | CS_VREDRAW;
    m.flWndStyle = BS_OWNERDRAW;
    m.cbCtlExtra = 0;
    m.idBmpPalette = 400;
    m.npszDefCtlName = "Button3D";
    m.npszClassName = "Button3D1";
    m.npszParentClassName = "Button";
    m.npproplist = Button3DProperties;
    m.npeventlist = Button3DEvents;
    m.nDefProp = kCaption;
    m.nDefEvent = kClickEvent;
    m.nValueProp = kCaption;
    m.usCtlVersion = 0;
    return m;
}();
