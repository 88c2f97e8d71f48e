// Button3D: a push button whose face BEVKIT draws. The window is an owner-drawn platform button,
// so pressing, the keyboard and the click come from the platform; the host reflects the click
// notification and the draw request to this procedure.
#include <cstddef>

#include "bevkit/bevkit.h"
#include "platform/module.h"
#include "platform/user_controls.h"
#include "zized/button_events.h"
#include "zized/zized.h"

namespace {

using namespace cstd::flags;

// Positions in Button3D's property list.
enum Button3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    kForeColor,
    CSTD_FONT_POSITIONS,
    kCaption,
    kEnabled,
    kTabStop,
    kTabIndex,
    kMousePointer,
    kFont3D,
    kExteriorBevelWidth,
    kInteriorBevelWidth,
    kInteriorBevelEffect,
    kPicture,
    kTopMargin,
    kMarginHorizontal,
    kMarginVetical,
    kHwnd,
    kShowFocusRectangle,
    kNoBkErase,
    CSTD_LINK_POSITIONS,
    kPropertyCount
};

constexpr ERR kMetafileRefused = 1000;
// Compared with the high word of VBN_COMMAND's lParam, where the button's notification code
// arrives; 0 is the platform's click.
constexpr WORD kClickedNotification = 0;

// The value lives in the PASSWORD field of the shared control record, which this control has no
// other use for; onDrawItem reads it from there.
PROPINFO ShowFocusRectangleInfo{"ShowFocusRectangle", DT_BOOL | S | G | N | F,
                                offsetof(tagCSTD, PASSWORD)};

PPROPINFO Button3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                  PPROPINFO_STD_INDEX,
                                  CSTD_PLACEMENT_PROPERTIES,
                                  PPROPINFO_STD_FORECOLOR,
                                  CSTD_FONT_PROPERTIES,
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
                                  CSTD_LINK_PROPERTIES,
                                  nullptr};
// The extra one is the closing nullptr. Only the lengths are compared, so two swapped entries
// still compile: the order of the enum and of this list must be kept equal by hand, or a position
// will name the wrong property.
static_assert(sizeof Button3DProperties / sizeof Button3DProperties[0] == kPropertyCount + 1);

// Runs on WM_NCCREATE, before the standard handler sees that message. Entries are addressed by
// position in the property list, and -1 is the host's True.
void setDefaults(HCTL hctl) {
    cstd::setDefaults(hctl, {{kExteriorBevelWidth, 2},
                             {kInteriorBevelWidth, 1},
                             {kInteriorBevelEffect, 0},
                             {kTopMargin, 9},
                             {kMarginHorizontal, 0},
                             {kMarginVetical, 0},
                             {kShowFocusRectangle, -1},
                             {kNoBkErase, -1},
                             {kDDE, -1}});
}

// The picture's kind and handles; PICTYPE_NONE without one.
PIC pictureOf(HPIC hpic) {
    PIC pic;
    // A handle the host cannot resolve is treated like no picture, so the button still gets its
    // face and caption.
    if (!hpic || VBGetPic(hpic, &pic) != 0) pic.picType = PICTYPE_NONE;
    return pic;
}

LRESULT onDrawItem(HCTL hctl, HWND hwnd, const DRAWITEMSTRUCT& item) {
    // Room for 255 characters and the terminator; a longer caption is drawn cut short.
    char caption[256] = {};
    GetWindowText(hwnd, caption, sizeof caption);

    HDC dc = item.hDC;
    // The platform's owner-draw context carries no font: the button's own font is the one the
    // host gave it from the Font properties.
    HFONT font{WORD(SendMessage(hwnd, WM_GETFONT, 0, 0))};
    HFONT previousFont = font ? SelectObject(dc, font) : HFONT();
    // The parent may set colours in the context while it handles this message, so the text colour
    // can only be read back afterwards.
    SendMessage(GetParent(hwnd), WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(hwnd.value(), CTLCOLOR_MSGBOX));
    COLORREF textColour = GetTextColor(dc);

    tagCSTD* cstd = VBDerefCSTD(hctl);
    SHORT state = (item.itemState & ODS_SELECTED) ? 1 : 0;
    // The focus mark needs both the keyboard focus and ShowFocusRectangle. The disabled flag is
    // added on its own, so the two can be combined.
    SHORT flags = ((item.itemState & ODS_FOCUS) && cstd->PASSWORD) ? bevkit::kButtonFocus : 0;
    if (item.itemState & ODS_DISABLED) flags |= bevkit::kButtonDisabled;
    SHORT textFlags = CSTD_FONT3D_CONS[cstd->FONT3D];
    SHORT outer = SHORT(cstd->EXTBWIDTH), inner = SHORT(cstd->INTBWIDTH);
    SHORT dipEffect = CSTD_EFFECT_CONS[cstd->INTBEFFECT];

    PIC pic = pictureOf(cstd->hPIC);
    switch (pic.picType) {
    // This bitmap still belongs to the picture, so it is drawn directly and not deleted, unlike
    // the temporary one in the icon case.
    case PICTYPE_BITMAP:
        GLDrawButton3D(dc, item.rcItem, caption, textColour, textFlags, state, flags, pic.picData.bmp.hbitmap,
                       SHORT(cstd->HORMARGIN), SHORT(cstd->VERMARGIN), cstd->TOPMARGIN, outer, inner, dipEffect);
        break;
    case PICTYPE_ICON: {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        // GLDrawButton3D is given a bitmap, so an icon is first rendered into one of the system's
        // icon size. It is made compatible with the target context because a new memory context
        // holds a monochrome bitmap, and compatibility with that would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP previous = SelectObject(memory, bitmap);
        RECT all{0, 0, SHORT(cx), SHORT(cy)};
        // A new bitmap has undefined contents. Filling it first makes the transparent parts of the
        // icon come out light grey.
        FillRect(memory, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
        DrawIcon(memory, 0, 0, pic.picData.icon.hicon);
        // The bitmap has to leave the memory context before it is drawn and deleted: GDI allows a
        // bitmap in only one context at a time and does not delete one that is still selected.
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
    // The context belongs to the platform, so it gets its own font back, and the button's font is
    // not left selected in it.
    if (font) SelectObject(dc, previousFont);
    return 1;
}

} // namespace

extern "C" LRESULT Button3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: setDefaults(hctl); break;
    case VBN_COMMAND:
        // Other notification codes are swallowed too: they return 0 without an event and without
        // reaching the standard handler.
        if (HIWORD(DWORD(lParam)) == kClickedNotification) VBFireEvent(hctl, zized::kClickEvent, nullptr);
        return 0;
    case VBN_DRAWITEM: return onDrawItem(hctl, hwnd, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case VBM_CHECKPROPERTY:
        if (wParam == kPicture) {
            // The new picture's handle is the low word of lParam. It is tested before it is
            // stored, which is why onDrawItem has no metafile case to draw.
            if (pictureOf(HPIC(WORD(lParam))).picType == PICTYPE_METAFILE) return kMetafileRefused;
            // This only marks the window; the drawing comes with a later draw request. No erase is
            // asked for, since the face is redrawn as a whole.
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

// Subclassing the platform's Button with BS_OWNERDRAW is what makes the draw requests handled
// above arrive. The default property and event are positions in the two lists, so they follow the
// enums when entries move.
MODEL Button3DModel = {
    .fl = MODEL_fFocusOk | MODEL_fInitMsg,
    .pctlproc = Button3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = BS_OWNERDRAW,
    .idBmpPalette = 400,
    .npszDefCtlName = "Button3D",
    .npszClassName = "Button3D1",
    .npszParentClassName = "Button",
    .npproplist = Button3DProperties,
    .npeventlist = zized::ButtonEvents,
    .nDefProp = kCaption,
    .nDefEvent = zized::kClickEvent,
    .nValueProp = kCaption,
};
