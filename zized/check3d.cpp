// Check3D: a check box drawn entirely by BEVKIT: one of four pictures (checked or not, pressed or
// not) at the left or right and a wrapped, aligned caption. It tracks the mouse itself and
// toggles its Value when a press inside is released inside.
#include <cstddef>

#include "bevkit/bevkit.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "zized/button_events.h"
#include "zized/zized.h"

namespace {

using namespace cstd::flags;

// Positions in Check3D's property list.
enum Check3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    kForeColor,
    CSTD_FONT_POSITIONS,
    kCaption,
    kEnabled,
    kMousePointer,
    kFont3D,
    kHwnd,
    kLeftMargin,
    kRightMargin,
    kTopMargin,
    kBottomMargin,
    kAlignHor,
    kAlignVer,
    kNoBkErase,
    // The positions from here to kUpPic2 must stay together: VBM_SETPROPERTY repaints for that
    // whole range, and VBM_CHECKPROPERTY accepts the four pictures by the range kDnPic1 to
    // kUpPic2. A property inserted between them would get the same treatment.
    kValue,
    kWrapWords,
    kPictureAlignment,
    kDnPic1,
    kDnPic2,
    kUpPic1,
    kUpPic2,
    kHFont,
    CSTD_LINK_POSITIONS,
    kPropertyCount
};

// Like the properties that follow, Value borrows a field of the shared control record: here
// PASSWORD is the checked state, not text entry. Code that uses the record must go by these
// offsets rather than by the field names.
PROPINFO ValueInfo{"Value", DT_BOOL | S | G | N | F, offsetof(tagCSTD, PASSWORD)};
PROPINFO WrapWordsInfo{"WrapWords", DT_BOOL | S | G | N | F, offsetof(tagCSTD, IGNOREFRAME)};
// The numbering matters to onPaint, which takes 0 to 2 as left and 3 to 5 as right, and the
// remainder by 3 as middle, top or bottom.
PROPINFO PictureAlignmentInfo{"PictureAlignment", DT_ENUM | S | G | N | F, offsetof(tagCSTD, ALIGNMENT), 0, 0,
                              "0 - Left Middle\0"
                              "1 - Left Top\0"
                              "2 - Left Bottom\0"
                              "3 - Right Middle\0"
                              "4 - Right Top\0"
                              "5 - Right Bottom\0",
                              5};
// The four picture handles are kept in the bevel fields, which this control does not use for
// bevels. releasePictures and onPaint rely on the same mapping and have to change with it.
PROPINFO DnPic1Info{"DnPic1", DT_PICTURE | S | G | N | F | C, offsetof(tagCSTD, INTBWIDTH)};
PROPINFO DnPic2Info{"DnPic2", DT_PICTURE | S | G | N | F | C, offsetof(tagCSTD, EXTBWIDTH)};
PROPINFO UpPic1Info{"UpPic1", DT_PICTURE | S | G | N | F | C, offsetof(tagCSTD, INTBEFFECT)};
PROPINFO UpPic2Info{"UpPic2", DT_PICTURE | S | G | N | F | C, offsetof(tagCSTD, EXTBEFFECT)};

PPROPINFO Check3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                 PPROPINFO_STD_INDEX,
                                 CSTD_PLACEMENT_PROPERTIES,
                                 PPROPINFO_STD_FORECOLOR,
                                 CSTD_FONT_PROPERTIES,
                                 PPROPINFO_STD_CAPTION,
                                 PPROPINFO_STD_ENABLED,
                                 PPROPINFO_STD_MOUSEPOINTER,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_FONT3D),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_LEFTMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_RIGHTMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_TOPMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_BOTTOMMARGIN),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNHOR),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNVER),
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                 &ValueInfo,
                                 &WrapWordsInfo,
                                 &PictureAlignmentInfo,
                                 &DnPic1Info,
                                 &DnPic2Info,
                                 &UpPic1Info,
                                 &UpPic2Info,
                                 PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                 CSTD_LINK_PROPERTIES,
                                 nullptr};
// Guards against an entry added to only one of the two lists; it cannot detect a different order.
static_assert(sizeof Check3DProperties / sizeof Check3DProperties[0] == kPropertyCount + 1);

// The picture fields are 32 bits wide; a picture handle is their low 16 bits.
HPIC pictureIn(LONG field) { return HPIC(WORD(field & 0xFFFF)); }

// A new host picture of one of the library's shared check-box bitmaps. The picture keeps the
// reference it was made with, so that the shared bitmap never goes with the last control.
void setPicture(HCTL hctl, USHORT position, HBITMAP shared) {
    if (!shared) return;
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = shared;
    HPIC hpic = VBAllocPic(&pic);
    if (hpic) VBSetControlProperty(hctl, position, LONG_PTR(hpic.value()));
}

void setDefaults(HCTL hctl) {
    // Vertical alignment 2 and horizontal 0 select DT_VCENTER and DT_LEFT from the tables in
    // onPaint. The side margins of 20 apply on both sides, so the picture can change sides without
    // new margins.
    cstd::setDefaults(hctl, {{kDDE, -1},
                             {kNoBkErase, -1},
                             {kWrapWords, -1},
                             {kLeftMargin, 20},
                             {kRightMargin, 20},
                             {kAlignVer, 2},
                             {kAlignHor, 0},
                             {kPictureAlignment, 0}});
    setPicture(hctl, kUpPic1, zized::bitmaps().hbCHECKUP);
    setPicture(hctl, kUpPic2, zized::bitmaps().hbCHECKUPc);
    setPicture(hctl, kDnPic1, zized::bitmaps().hbCHECKDOWN);
    setPicture(hctl, kDnPic2, zized::bitmaps().hbCHECKDOWNc);
    // TRANS serves as the pressed flag here, and a new control starts released.
    VBDerefCSTD(hctl)->TRANS = 0;
}

void releasePictures(tagCSTD* cstd) {
    for (LONG* field : {&cstd->INTBWIDTH, &cstd->EXTBWIDTH, &cstd->INTBEFFECT, &cstd->EXTBEFFECT}) {
        // Zeroing the field after the free leaves no stale handle behind, so a second call would
        // find nothing to free.
        if (HPIC hpic = pictureIn(*field)) VBFreePic(hpic);
        *field = 0;
    }
}

bool insideClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    // While the mouse is captured, positions can lie left of or above the window. The signed
    // conversion keeps them negative: 0xFFFB becomes -5 and not 65531. PtInRect leaves out the
    // right and bottom edges, so in a window 60 wide x = 60 is outside.
    POINT point{SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))};
    return PtInRect(&client, point) != FALSE;
}

void setPressed(HWND hwnd, tagCSTD* cstd, bool pressed) {
    // Mouse moves arrive in quick succession; only a change of state causes a repaint.
    if ((cstd->TRANS != 0) == pressed) return;
    cstd->TRANS = pressed ? 1 : 0;
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT onPaint(HCTL hctl, HWND hwnd, HDC supplied) {
    PAINTSTRUCT ps;
    // A context passed in with the message belongs to the sender, so BeginPaint and EndPaint are
    // used only when there is none.
    HDC dc = supplied ? supplied : BeginPaint(hwnd, &ps);
    tagCSTD* cstd = VBDerefCSTD(hctl);
    HFONT previousFont = cstd->HFONT ? SelectObject(dc, cstd->HFONT) : HFONT();
    RECT client;
    GetClientRect(hwnd, &client);
    LPCSTR caption = cstd->hgCAPTION ? static_cast<LPCSTR>(GlobalLock(cstd->hgCAPTION)) : nullptr;

    bool pressed = cstd->TRANS != 0;
    // Value picks the pair and the pressed flag the member: UpPic1 and UpPic2 when checked, DnPic1
    // and DnPic2 when not, with the second of each pair shown during a press.
    LONG shown = cstd->PASSWORD ? (pressed ? cstd->EXTBEFFECT : cstd->INTBEFFECT)
                                : (pressed ? cstd->EXTBWIDTH : cstd->INTBWIDTH);
    HBITMAP bitmap = GetPicBitmap(pictureIn(shown));

    SHORT styleBits = GetFocus() == hwnd ? bevkit::kTextFocusFrame : 0;
    static constexpr WORD kVertical[] = {0, DT_BOTTOM, DT_VCENTER};
    static constexpr WORD kHorizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // The remainder keeps the index inside the three-entry tables, so a stored 5 acts like 2.
    WORD formatting = WORD(kVertical[cstd->VALIGN % 3] | kHorizontal[cstd->HALIGN % 3]);
    if (cstd->IGNOREFRAME) formatting |= DT_WORDBREAK;

    SendMessage(GetParent(hwnd), WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(hwnd.value(), CTLCOLOR_MSGBOX));
    // Repaints are requested without erasing, so the background has to be laid down here before
    // the picture and caption.
    GLLightGrayRectangle(dc, client);

    static constexpr SHORT kPlacement[] = {0x10, bevkit::kPlaceTop, bevkit::kPlaceBottom};
    // For example 4, Right Top: it is not below 3, so the picture goes right, and 4 % 3 = 1
    // selects kPlaceTop.
    BYTE alignment = cstd->ALIGNMENT % 6;
    bool atLeft = alignment < 3;
    SHORT placement = kPlacement[alignment % 3];
    RECT margins{cstd->LEFTMARGIN, cstd->TOPMARGIN, cstd->RIGHTMARGIN, cstd->BOTTOMMARGIN};
    // The picture fills one of the two bitmap slots and the other stays empty.
    GLDrawBitmapRectangle(dc, client, atLeft ? bitmap : HBITMAP(), placement, atLeft ? HBITMAP() : bitmap, placement,
                          caption ? caption : "", GetTextColor(dc), SHORT(CSTD_FONT3D_CONS[cstd->FONT3D] | styleBits),
                          margins, formatting);

    if (caption) GlobalUnlock(cstd->hgCAPTION);
    // The font must leave the context before EndPaint gives the context up.
    if (previousFont) SelectObject(dc, previousFont);
    if (!supplied) EndPaint(hwnd, &ps);
    return 0;
}

} // namespace

extern "C" LRESULT Check3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: setDefaults(hctl); break;
    case WM_LBUTTONDOWN:
        // With the capture held, the release arrives even when the mouse has left the window;
        // otherwise the control could stay drawn as pressed.
        SetCapture(hwnd);
        setPressed(hwnd, VBDerefCSTD(hctl), true);
        return 0;
    case WM_MOUSEMOVE:
        if (!(wParam & MK_LBUTTON)) return 0;
        // Dragging out shows the box released and dragging back in shows it pressed again, so the
        // picture tells whether letting go now would toggle.
        setPressed(hwnd, VBDerefCSTD(hctl), insideClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        // Setting Value through the host, not in the field, sends it through VBM_SETPROPERTY like
        // a change made by the program. Any nonzero value counts as checked and turns to 0; 0
        // turns to 1.
        if (insideClient(hwnd, lParam)) VBSetControlProperty(hctl, kValue, VBDerefCSTD(hctl)->PASSWORD == 0 ? 1 : 0);
        ReleaseCapture();
        // The record is fetched again and tested because the property change above went through
        // the host.
        if (tagCSTD* cstd = VBDerefCSTD(hctl)) {
            cstd->TRANS = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case VBM_CHECKPROPERTY:
        if (wParam >= kDnPic1 && wParam <= kUpPic2) return 0;
        break;
    case VBM_SETPROPERTY:
        if (wParam >= kValue && wParam <= kUpPic2) {
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    // The pictures go first; the message then continues to the standard handler for the rest of
    // the teardown.
    case WM_NCDESTROY: releasePictures(VBDerefCSTD(hctl)); break;
    case WM_PAINT: return onPaint(hctl, hwnd, HDC(WORD(wParam)));
    default: break;
    }
    return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
}
TOLVERA_EXPORT_ALIAS(Check3DCtlProc, CHECK3DCTLPROC);

// No parent class is named, unlike Button3D, so pressing, toggling and painting all depend on the
// procedure above.
MODEL Check3DModel = {
    .fl = MODEL_fFocusOk | MODEL_fInitMsg,
    .pctlproc = Check3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = WS_CHILD | WS_TABSTOP,
    .idBmpPalette = 700,
    .npszDefCtlName = "Check3D",
    .npszClassName = "Check3D1",
    .npproplist = Check3DProperties,
    .npeventlist = zized::ButtonEvents,
    .nDefProp = kCaption,
    .nDefEvent = zized::kClickEvent,
    .nValueProp = kCaption,
};
