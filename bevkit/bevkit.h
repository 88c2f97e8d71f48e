// BEVKIT.DLL: the 3D drawing library of the system.
//
// Shared drawing objects (brushes, fonts, bitmaps) live from the first GLEnable to the last
// GLDisable; every drawing function below uses them, so a client enables before it draws.
// Coordinates are device units of the DC passed in; right and bottom edges are exclusive.
// Rectangles and _Zized3D are passed by value. No drawing function leaves a changed pen, brush,
// font, colour or background mode behind, except where noted.
//
// Every function is exported under its name and under its upper-case export name
// (GLDrawZized3D also as GLDRAWFRAME3D, GLZized3DMargin also as GLFRAME3DMARGIN).
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// A layered 3D frame, painted from the outside in: Outline black rings, the outer bevel, the
// BorderWidth light-gray rings, the inner bevel.
struct _Zized3D {
    RECT frc;
    SHORT BorderWidth = 0;
    SHORT BevelWidth = 0;
    SHORT BevelInner = 0; // bevel style | kBevelInnerOwnWidth | kBevelInnerNoFill
    SHORT BevelOuter = 0;
    SHORT Outline = 0;
    SHORT InnerBevelWidth = 0;
};
static_assert(sizeof(_Zized3D) == 20);

namespace bevkit {

// Bevel styles: 0 none; bit 0x01 inset (tested first); else bit 0x04 raised; any other value flat.
constexpr SHORT kBevelNone = 0;
constexpr SHORT kBevelInset = 0x01;
constexpr SHORT kBevelRaised = 0x04;
constexpr SHORT kBevelLine = 0x10; // drawn flat
// Option bits of BevelInner.
constexpr SHORT kBevelInnerOwnWidth = 0x20; // the inner bevel is InnerBevelWidth wide
constexpr SHORT kBevelInnerNoFill = 0x40;   // the interior is not filled

// 3D text styles.
constexpr SHORT kTextPlain = 0;
constexpr SHORT kTextInset = 1;
constexpr SHORT kTextInsetHeavy = 2;
constexpr SHORT kTextRaised = 4;
constexpr SHORT kTextRaisedHeavy = 8;
constexpr SHORT kTextFocusFrame = 0x80; // GLDrawFormattedText3D only

// GLDrawButton3D ButtonFlags.
constexpr SHORT kButtonFocus = 0x01;
constexpr SHORT kButtonDefault = 0x02;
constexpr SHORT kButtonDisabled = 0x04;

// GLDrawGroup3D.
constexpr SHORT kGroupCaptionLeft = 0;
constexpr SHORT kGroupCaptionRight = 1;
constexpr SHORT kGroupCaptionCentred = 2;
constexpr SHORT kGroupEtched = 1;
constexpr SHORT kGroupRidge = 4;
constexpr SHORT kGroupBlackLine = 0x10;

// GLDrawBitmapRectangle placements.
constexpr SHORT kPlaceTop = 0x04;
constexpr SHORT kPlaceBottom = 0x08;

// Resource numbers of the library's bitmaps.
constexpr WORD kCheckMarkBitmap = 400;
constexpr WORD kSubmenuBitmap = 401;
constexpr WORD kMaskBitmap = 1000;

// The shared objects of this process while the library is enabled (null otherwise).
struct SharedObjects {
    HBRUSH BlackBrush;
    HBRUSH GrayBrush;
    HBRUSH LightGrayBrush;
    HBRUSH WhiteBrush;
    HBRUSH DarkGrayBrush;
    HFONT MenuFont;
    HFONT MonthFont;
    HFONT SecondFont;
    HFONT DayFont;
    HFONT EnumDayFont;
    HBITMAP CheckMarkBT;
    HBITMAP SubmenuBT;
    HBITMAP MaskBT;
};
const SharedObjects& shared();
// Enables not yet matched by a disable, in this process.
SHORT usingCount();
// The library's module instance.
HINSTANCE instance();

} // namespace bevkit

extern "C" {

// ---- library state and primitives ----------------------------------------------------------

SHORT GLEnable();
SHORT GLDisable();

SHORT GLDrawZized3D(HDC hdc, _Zized3D F3D);
// The inset of the interior that GLDrawZized3D leaves free, on each side.
SHORT GLZized3DMargin(_Zized3D fr);
// A 1-pixel edge without fill: flags 0x01 raised (else sunken), 0x02 black ring outside it.
SHORT GLDrawRectangle3D(HDC hdc, RECT rc, WORD flags);
SHORT GLGrayRectangle(HDC hdc, RECT rc);
SHORT GLLightGrayRectangle(HDC hdc, RECT rc);
// Two strips of Width / 2 pixels; Direction 1 vertical, else horizontal; flags 1 inset, else raised.
SHORT GLDrawLine3D(HDC hdc, SHORT x, SHORT y, SHORT Width, SHORT Length, SHORT Direction, SHORT flags);
// A new bitmap compatible with hdc; the caller owns it.
HBITMAP GLCreateBitmap(HDC hdc, SHORT cx, SHORT cy);
// Copies the whole bitmap to (x, y) with raster operation op; the bitmap is not deleted.
SHORT GLDrawBitmap(HDC hdc, SHORT x, SHORT y, HBITMAP hbitmap, DWORD op);
// New fonts derived from the font selected in hdc; the caller owns them; hdc is unchanged.
HFONT GLBoldCurFont(HDC hdc);
HFONT GLItalizeCurFont(HDC hdc);
HFONT GLUnderlineCurFont(HDC hdc);

// ---- 3D text, buttons and groups -------------------------------------------------------------

SHORT GLText3DWidth(HDC hdc, LPCSTR text, SHORT flags);
SHORT GLText3DHeight(HDC hdc, LPCSTR text, SHORT flags);
SHORT GLDrawText3D(HDC hdc, SHORT x, SHORT y, LPCSTR text, COLORREF rgb, SHORT flags);
// flags: 3D style, optionally | 0x80 for a focus frame; FormattingFlags: DrawText's, where
// DT_VCENTER and DT_BOTTOM work for wrapped text too.
SHORT GLDrawFormattedText3D(HDC hdc, RECT fd, LPCSTR text, COLORREF rgb, SHORT flags, WORD FormattingFlags);
// Leaves the stock black pen selected when it drew a focus frame.
SHORT GLDrawButton3D(HDC hdc, RECT rc, LPCSTR text, COLORREF rgb, SHORT TextFlags, SHORT ButtonState,
                     SHORT ButtonFlags, HBITMAP hBitmap, SHORT DipHorMargin, SHORT DipVerMargin, SHORT tops,
                     SHORT EXTBWIDTH, SHORT INTBWIDTH, SHORT INTBEFFECT);
SHORT GLDrawGroup3D(HDC hdc, RECT rc, LPCSTR text, COLORREF rgb, SHORT TextFlags, SHORT PlacementFlags,
                    SHORT GroupFlags);
SHORT GLTwoRCB3DHeight(HDC hdc, LPCSTR text, SHORT TextFlags, HBITMAP hbL, HBITMAP hbR);
SHORT GLDrawTwoRCB3D(HDC hdc, RECT rc, SHORT LeftMargin, SHORT RightMargin, LPCSTR text, COLORREF rgb,
                     SHORT TextFlags, HBITMAP hbL, HBITMAP hbR, SHORT bLeftMargin, SHORT bRightMargin);
// Margins holds four insets of the text rectangle.
SHORT GLDrawBitmapRectangle(HDC hdc, RECT rc, HBITMAP hbmLeft, SHORT plLeftBitmap, HBITMAP hbmRight,
                            SHORT plRightBitmap, LPCSTR text, COLORREF rgb, SHORT TextFlags, RECT Margins,
                            WORD FormattingFlags);

} // extern "C"
