// SSPanel: a 3D panel that frames its caption or a flood bar and holds other controls.
//
// The frame is BEVKIT's layered frame: the outer bevel, BorderWidth rings of the face colour,
// the inner bevel, each bevel BevelWidth pixels; an Outline adds a black ring outside. The
// interior is BackColor, with the Picture's bitmap centred in it and the caption over it as
// Alignment says, in Font3D's 3D style. With a
// FloodType the interior is a bar flooded to FloodPercent in FloodColor, showing the percentage
// (FloodShowPct) instead of the caption.
//
// AutoSize: 1 sizes the panel's width to its caption, 2 its height, 3 sizes the first control
// it holds to its interior.
#include <algorithm>
#include <cstddef>
#include <string>

#include "bevkit/bevkit.h"
#include "vbx/three/flood.h"
#include "vbx/three/three.h"

namespace three {

namespace {

// 1440 twips to the inch at 96 pixels to the inch. Position and size properties are set in twips,
// so 100 pixels become 1500.
constexpr int kTwipsPerPixel = 15;

// Per-control data, sized through cbCtlExtra and reached by the host through the offsets in the
// PROPINFO entries. A field's width has to agree with the data type of its property.
struct PanelData {
    HFONT font;
    BYTE alignment;
    BYTE bevelInner;
    BYTE bevelOuter;
    BYTE font3D;
    // Shares its numbering with FloodDirection, because paint casts it straight to that type.
    BYTE floodType;
    BYTE autoSize;
    SHORT bevelWidth;
    SHORT borderWidth;
    SHORT floodPercent;
    SHORT floodShowPct;
    SHORT outline;
    SHORT initialised;
    LONG floodColor;
    HPIC picture;
};

// Indexes into SSPanelProperties, in the same order. The property handler depends on two things
// here: the standard properties come before kAlignment, and the font properties run unbroken from
// kFontName to kFontSize.
enum Position : USHORT {
    kCtlName,
    kIndex,
    kBackColor,
    kForeColor,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kEnabled,
    kVisible,
    kMousePointer,
    kCaption,
    kFontName,
    kFontBold,
    kFontItalic,
    kFontStrike,
    kFontUnder,
    kFontSize,
    kTag,
    kDragMode,
    kDragIcon,
    kAlignment,
    kBevelInner,
    kBevelOuter,
    kBevelWidth,
    kBorderWidth,
    kFont3D,
    kFloodType,
    kFloodPercent,
    kFloodColor,
    kFloodShowPct,
    kAutoSize,
    kOutline,
    kPicture,
};

// The host writes the field first and sends VBM_SETPROPERTY afterwards, so the handler works with
// the new value already in PanelData.
constexpr FLONG kStored = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;

// The number is column * 3 + row, with columns left, right, center and rows top, middle, bottom.
// formatOf takes it apart again, so the order of the choices cannot change alone.
PROPINFO gAlignment{"Alignment",
                    DT_ENUM | kStored,
                    offsetof(PanelData, alignment),
                    0,
                    7,
                    "0 - Left Justify - TOP\0"
                    "1 - Left Justify - MIDDLE\0"
                    "2 - Left Justify - BOTTOM\0"
                    "3 - Right Justify - TOP\0"
                    "4 - Right Justify - MIDDLE\0"
                    "5 - Right Justify - BOTTOM\0"
                    "6 - Center - TOP\0"
                    "7 - Center - MIDDLE\0"
                    "8 - Center - BOTTOM\0",
                    8};
PROPINFO gBevelInner{"BevelInner",
                     DT_ENUM | kStored,
                     offsetof(PanelData, bevelInner),
                     0,
                     0,
                     "0 - None\0"
                     "1 - Inset\0"
                     "2 - Raised\0",
                     2};
PROPINFO gBevelOuter{"BevelOuter",
                     DT_ENUM | kStored,
                     offsetof(PanelData, bevelOuter),
                     0,
                     2,
                     "0 - None\0"
                     "1 - Inset\0"
                     "2 - Raised\0",
                     2};
// PF_fSetCheck makes the host send VBM_CHECKPROPERTY before it stores the value, which lets
// check() refuse it.
PROPINFO gBevelWidth{"BevelWidth", DT_SHORT | kStored | PF_fSetCheck, offsetof(PanelData, bevelWidth), 0, 1};
PROPINFO gBorderWidth{"BorderWidth", DT_SHORT | kStored | PF_fSetCheck, offsetof(PanelData, borderWidth), 0,
                      3};
PROPINFO gFont3D{"Font3D",
                 DT_ENUM | kStored,
                 offsetof(PanelData, font3D),
                 0,
                 0,
                 "0 - None\0"
                 "1 - Raised w/light shading\0"
                 "2 - Raised w/heavy shading\0"
                 "3 - Inset w/light shading\0"
                 "4 - Inset w/heavy shading\0",
                 4};
PROPINFO gFloodType{"FloodType",
                    DT_ENUM | kStored,
                    offsetof(PanelData, floodType),
                    0,
                    0,
                    "0 - None\0"
                    "1 - Left To Right\0"
                    "2 - Right To Left\0"
                    "3 - Top To Bottom\0"
                    "4 - Bottom To Top\0",
                    4};
// Has no default given, so it starts at 0; check() keeps it within 0 to 100.
PROPINFO gFloodPercent{"FloodPercent", DT_SHORT | kStored | PF_fSetCheck, offsetof(PanelData, floodPercent)};
PROPINFO gFloodColor{"FloodColor", DT_COLOR | kStored, offsetof(PanelData, floodColor), 0,
                     LONG(RGB(0, 0, 255))};
PROPINFO gFloodShowPct{"FloodShowPct", DT_BOOL | kStored, offsetof(PanelData, floodShowPct), 0, -1};
// The choices are the modes applyAutoSize tests for: 3 acts on the child, 1 on the width, and what
// remains on the height.
PROPINFO gAutoSize{"AutoSize",
                   DT_ENUM | kStored,
                   offsetof(PanelData, autoSize),
                   0,
                   0,
                   "0 - None\0"
                   "1 - AutoSize Panel Width To Caption\0"
                   "2 - AutoSize Panel Height To Caption\0"
                   "3 - AutoSize Child To Panel\0",
                   3};
PROPINFO gOutline{"Outline", DT_BOOL | kStored, offsetof(PanelData, outline)};
PROPINFO gPicture{"Picture", DT_PICTURE | kStored, offsetof(PanelData, picture)};

// The null entry ends the table; applyAutoSize walks a child's list of the same form until it
// meets that null.
PPROPINFO SSPanelProperties[] = {PPROPINFO_STD_CTLNAME,
                            PPROPINFO_STD_INDEX,
                            PPROPINFO_STD_BACKCOLOR,
                            PPROPINFO_STD_FORECOLOR,
                            PPROPINFO_STD_LEFT,
                            PPROPINFO_STD_TOP,
                            PPROPINFO_STD_WIDTH,
                            PPROPINFO_STD_HEIGHT,
                            PPROPINFO_STD_ENABLED,
                            PPROPINFO_STD_VISIBLE,
                            PPROPINFO_STD_MOUSEPOINTER,
                            PPROPINFO_STD_CAPTION,
                            PPROPINFO_STD_FONTNAME,
                            PPROPINFO_STD_FONTBOLD,
                            PPROPINFO_STD_FONTITALIC,
                            PPROPINFO_STD_FONTSTRIKE,
                            PPROPINFO_STD_FONTUNDER,
                            PPROPINFO_STD_FONTSIZE,
                            PPROPINFO_STD_TAG,
                            PPROPINFO_STD_DRAGMODE,
                            PPROPINFO_STD_DRAGICON,
                            &gAlignment,
                            &gBevelInner,
                            &gBevelOuter,
                            &gBevelWidth,
                            &gBorderWidth,
                            &gFont3D,
                            &gFloodType,
                            &gFloodPercent,
                            &gFloodColor,
                            &gFloodShowPct,
                            &gAutoSize,
                            &gOutline,
                            &gPicture,
                            nullptr};

PEVENTINFO SSPanelEvents[] = {PEVENTINFO_STD_CLICK, PEVENTINFO_STD_DBLCLICK, nullptr};
enum EventPosition : USHORT { kClickEvent, kDblClickEvent };

PanelData* dataOf(HCTL hctl) {
    return static_cast<PanelData*>(VBDerefControl(hctl));
}

// Turns the property's numbering into BEVKIT's codes; any other value counts as no bevel.
SHORT bevelCode(BYTE style) {
    switch (style) {
    case 1: return bevkit::kBevelInset;
    case 2: return bevkit::kBevelRaised;
    default: return bevkit::kBevelNone;
    }
}

// Both the drawing in paint and the margin in interiorOf start from this description, so the frame
// and the interior agree.
_Zized3D frameOf(const PanelData& d, const RECT& client) {
    _Zized3D f;
    f.frc = client;
    f.BorderWidth = d.borderWidth;
    f.BevelWidth = d.bevelWidth;
    // The interior is filled with BackColor afterwards; without an inner bevel the frame has none.
    f.BevelInner =
        d.bevelInner ? SHORT(bevelCode(d.bevelInner) | bevkit::kBevelInnerNoFill) : bevkit::kBevelNone;
    f.BevelOuter = bevelCode(d.bevelOuter);
    // A True property is stored as -1, while the frame is given 1.
    f.Outline = d.outline ? 1 : 0;
    return f;
}

// Takes the frame's margin off all four sides of the client area. The result may be empty but is
// never inverted.
RECT interiorOf(const PanelData& d, const RECT& client) {
    RECT r = client;
    const int margin = GLZized3DMargin(frameOf(d, client));
    InflateRect(&r, -margin, -margin);
    // With a client 10 wide and a margin of 8, left becomes 8 and right 2; right is then raised to
    // 8, for a width of 0.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// Splits Alignment into column and row. For 5, 5 / 3 = 1 gives right and 5 % 3 = 2 gives bottom;
// for 7, the results 2 and 1 give center and middle. Left and top need no flag.
UINT formatOf(BYTE alignment) {
    UINT format = DT_WORDBREAK;
    switch (alignment / 3) {
    case 1: format |= DT_RIGHT; break;
    case 2: format |= DT_CENTER; break;
    default: break;
    }
    switch (alignment % 3) {
    case 1: format |= DT_VCENTER; break;
    case 2: format |= DT_BOTTOM; break;
    default: break;
    }
    return format;
}

// The picture's bitmap centred in the interior, clipped to it.
void drawPicture(const PanelData& d, HDC dc, const RECT& inside) {
    PIC pic;
    // VBGetPic returns nonzero on failure. Pictures of a type other than bitmap are left undrawn.
    if (!d.picture || VBGetPic(d.picture, &pic) || pic.picType != PICTYPE_BITMAP || !pic.picData.bmp.hbitmap)
        return;
    BITMAP bm;
    if (!GetObject(pic.picData.bmp.hbitmap, sizeof bm, &bm)) return;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP old = SelectObject(memory, pic.picData.bmp.hbitmap);
    const int saved = SaveDC(dc);
    // A bitmap larger than the interior would otherwise paint over the bevels.
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    // With an interior from 4 to 104 and a bitmap 40 wide, x = (108 - 40) / 2 = 34, leaving 30
    // pixels on each side. A bitmap 140 wide gives x = -16 and loses 20 pixels at each side to the
    // clipping.
    const int x = (inside.left + inside.right - bm.bmWidth) / 2,
              y = (inside.top + inside.bottom - bm.bmHeight) / 2;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
    // The bitmap belongs to the picture, so it is taken out of the memory DC before that is
    // deleted, and is not deleted itself.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// Draws the frame first and then fills the interior over it. The closing RestoreDC undoes the font
// and text settings made on the way.
void paint(HCTL hctl, HWND hwnd, HDC dc) {
    PanelData& d = *dataOf(hctl);
    RECT client;
    GetClientRect(hwnd, &client);
    const int saved = SaveDC(dc);
    GLDrawZized3D(dc, frameOf(d, client));
    const RECT inside = interiorOf(d, client);
    if (d.font) SelectObject(dc, d.font);
    const COLORREF back = colorProperty(hctl, kBackColor);
    // A flood bar replaces the whole interior, so neither Picture nor Caption is drawn with it.
    if (d.floodType != 0) {
        // An empty string tells drawFlood to leave out the text.
        const std::string text = d.floodShowPct ? percentText(d.floodPercent) : std::string();
        // The mask drops the top byte of the stored LONG and keeps the three colour bytes.
        drawFlood(dc, inside, FloodDirection(d.floodType), d.floodPercent,
                  COLORREF(DWORD(d.floodColor) & 0xFFFFFF), back, text);
    } else {
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
        drawPicture(d, dc, inside);
        const std::string caption = captionOf(hwnd);
        if (!caption.empty()) {
            RECT textRect = inside;
            // Keeps the text a pixel away from the bevel; applyAutoSize allows 2 pixels on each
            // side, so a fitted caption still has room.
            InflateRect(&textRect, -1, -1);
            SetBkMode(dc, TRANSPARENT);
            GLDrawFormattedText3D(dc, textRect, caption.c_str(), colorProperty(hctl, kForeColor),
                                  textStyleOf(d.font3D), WORD(formatOf(d.alignment)));
        }
    }
    RestoreDC(dc, saved);
}

// AutoSize: the panel to its caption, or its first control to its interior.
void applyAutoSize(HCTL hctl, HWND hwnd) {
    PanelData& d = *dataOf(hctl);
    // The sizes it sets come back here as property changes.
    static bool sizing = false;
    // The flag is static and so shared by all panels. While one is being sized, a panel inside it
    // that receives a new Width or Height returns here without applying its own AutoSize.
    if (!hwnd || d.autoSize == 0 || sizing) return;
    // The destructor clears the flag on every way out, including the early returns below; left
    // set, it would turn AutoSize off for all panels.
    struct Guard {
        Guard() { sizing = true; }
        ~Guard() { sizing = false; }
    } guard;
    RECT client;
    GetClientRect(hwnd, &client);
    if (d.autoSize == 3) {
        // GW_CHILD gives the child at the top of the Z order, so that is the control that is
        // sized; others are left alone.
        HWND child = GetWindow(hwnd, GW_CHILD);
        HCTL inner = child ? VBGetHwndControl(child) : nullptr;
        if (!inner) return;
        const RECT r = interiorOf(d, client);
        // The child's own Left, Top, Width, Height, so that the host's record follows.
        const PPROPINFO* list = VBGetControlModel(inner)->npproplist;
        // VBSetControlProperty wants a position in the child's own table, which differs from model
        // to model, so the four properties are found by their standard codes.
        for (USHORT k = 0; list[k]; ++k) {
            const std::uintptr_t code = VBListCode(list[k]);
            LONG value;
            switch (code) {
            case STDPROP_LEFT: value = r.left; break;
            case STDPROP_TOP: value = r.top; break;
            case STDPROP_WIDTH: value = r.right - r.left; break;
            case STDPROP_HEIGHT: value = r.bottom - r.top; break;
            // Goes on to the next property, so the call below is never reached with value unset.
            default: continue;
            }
            VBSetControlProperty(inner, k, value * kTwipsPerPixel);
        }
        return;
    }
    const std::string caption = captionOf(hwnd);
    HDC dc = GetDC(hwnd);
    HFONT old;
    // Text must be measured in the panel's font; a fresh DC would measure it in the system font.
    if (d.font) old = SelectObject(dc, d.font);
    // Frame margin plus 2 pixels of space on each side.
    const int margin = GLZized3DMargin(frameOf(d, client)) + 2;
    if (d.autoSize == 1) {
        // A caption 60 wide with a frame margin of 4 gives margin 6 and w = 60 + 12 = 72, set as
        // 1080 twips.
        const int w = GLText3DWidth(dc, caption.c_str(), textStyleOf(d.font3D)) + 2 * margin;
        VBSetControlProperty(hctl, kWidth, LONG_PTR(w) * kTwipsPerPixel);
    } else {
        // The present width stays and the caption is wrapped to it: a client 100 wide with margin
        // 6 wraps at 88. The lower limit of 1 keeps the rectangle valid on a very narrow panel.
        // DT_CALCRECT measures without drawing and leaves the height in bottom.
        RECT measure{0, 0, SHORT(std::max(1, client.right - 2 * margin)), 0};
        DrawText(dc, caption.c_str(), int(caption.size()), &measure, DT_WORDBREAK | DT_CALCRECT);
        const int h = (measure.bottom - measure.top) + 2 * margin;
        VBSetControlProperty(hctl, kHeight, LONG_PTR(h) * kTwipsPerPixel);
    }
    // old is set only when a font was selected, hence the same test; the DC gets its own font back
    // before it is released.
    if (d.font) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

// Runs before the value is stored. A nonzero result makes the host reject it, so the field keeps
// its earlier value. Both limits of each range are allowed.
ERR check(USHORT position, LPARAM value) {
    switch (position) {
    case kBevelWidth:
    case kBorderWidth:
        if (value < 0 || value > 30) return ERR_INVALIDPROPVALUE;
        return 0;
    case kFloodPercent:
        if (value < 0 || value > 100) return ERR_INVALIDPROPVALUE;
        return 0;
    default: return 0;
    }
}

LRESULT SSPanelCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CREATED:
        if (!dataOf(hctl)->initialised) {
            dataOf(hctl)->initialised = 1;
            VBSetControlProperty(hctl, kBackColor, LONG_PTR(kFace));
        }
        return 0;
    case VBM_CHECKPROPERTY: return check(USHORT(wParam), lParam);
    case VBM_SETPROPERTY: {
        const USHORT position = USHORT(wParam);
        // Comes before applyAutoSize, so that a new Width, Height, font or Caption is in effect
        // when the panel is measured.
        LRESULT result = position < kAlignment ? VBDefControlProc(hctl, hwnd, msg, wParam, lParam) : 0;
        // These properties change the caption's extent, the frame's margin or the panel's size, so
        // the fit is worked out again. Width and Height are among them because mode 3 must resize
        // the child with the panel and mode 2 must wrap the caption anew. Colours, flood settings
        // and Picture need just a repaint.
        if (position == kCaption || position == kAutoSize ||
            (position >= kFontName && position <= kFontSize) || position == kBevelWidth ||
            position == kBorderWidth || position == kBevelInner || position == kBevelOuter ||
            position == kWidth || position == kHeight || position == kOutline || position == kFont3D)
            applyAutoSize(hctl, hwnd);
        if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_SETFONT:
        // Kept for painting and measuring; the control does not own the font and never deletes it.
        dataOf(hctl)->font = HFONT(WORD(wParam));
        if (LOWORD(DWORD(lParam)) && hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return LRESULT(dataOf(hctl)->font.value());
    case WM_SETTEXT: {
        LRESULT result = VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    // The frame and interior are painted in full by paint, so erasing first would only cause
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(hctl, hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        // The reference the host stored in the field is the control's to release.
        if (PanelData* d = dataOf(hctl); d && d->picture) {
            VBFreePic(d->picture);
            // Leaves no stale handle behind, so a later look at the field finds no picture to
            // release.
            d->picture = HPIC();
        }
        break;
    case WM_LBUTTONUP: VBFireEvent(hctl, kClickEvent, nullptr); return 0;
    case WM_LBUTTONDBLCLK: VBFireEvent(hctl, kDblClickEvent, nullptr); return 0;
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// WS_CLIPCHILDREN keeps the panel's painting off the controls it holds, which MODEL_fChildrenOk
// allows it to contain. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive.
MODEL SSPanelModel = {
    .fl = MODEL_fChildrenOk,
    .pctlproc = SSPanelCtlProc,
    .fsClassStyle = CS_DBLCLKS,
    .flWndStyle = WS_CLIPCHILDREN,
    .cbCtlExtra = sizeof(PanelData),
    .npszDefCtlName = "Panel3D",
    .npszClassName = "SSPanel",
    .npproplist = SSPanelProperties,
    .npeventlist = SSPanelEvents,
    .nDefProp = kCaption,
    .nDefEvent = kClickEvent,
    .usCtlVersion = 1,
};

} // namespace

LPMODEL panelModel() {
    return &SSPanelModel;
}

} // namespace three
