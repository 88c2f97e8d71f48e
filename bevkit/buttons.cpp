// The face of a push button: 3D border, optional picture in a recessed dip, caption, focus
// frame and the dithered look of a disabled button.
#include "bevkit/bevkit_internal.h"
#include "platform/module.h"

namespace {

// Paints a button from back to front into the caller's DC: border, dip and picture, caption, focus
// frame. The disabled look comes last, because ditherDisabled reads the finished pixels back and
// recolours those that are not face-coloured. The rectangle r starts as the button's and takes up
// the pressed shift, so picture and caption follow it while the border stays on rc.
constexpr COLORREF kFaceColour = RGB(192, 192, 192);
constexpr COLORREF kDitherColour = RGB(128, 128, 128);

// Turns everything inside `area` that is not face-coloured into a checkerboard of gray and face
// colour, with three block transfers on a monochrome bitmap of the area.
void ditherDisabled(HDC hdc, const RECT& area) {
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HDC memory = CreateCompatibleDC(HDC());
    HBRUSH pattern = CreatePatternBrush(bevkit::shared().MaskBT);
    HBITMAP previousBitmap = SelectObject(memory, mask);
    HBRUSH previousBrush = SelectObject(memory, pattern);

    PatBlt(memory, 0, 0, width, height, PATCOPY);
    // Colour to monochrome: face-coloured pixels give 1 bits, all others 0.
    COLORREF previousBk = SetBkColor(hdc, kFaceColour);
    // SRCPAINT ORs the pixels into the pattern, so a 0 remains only where the pattern has 0 and
    // the pixel is not face-coloured. A black pixel thus ends as (128, 128, 128) on a pattern 0
    // and as (192, 192, 192) on a pattern 1.
    BitBlt(memory, 0, 0, width, height, hdc, area.left, area.top, SRCPAINT);
    // Monochrome to colour: 1 bits become the background colour, 0 bits the text colour.
    SetTextColor(hdc, kDitherColour);
    BitBlt(hdc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
    // The text colour stays gray here; GLDrawButton3D puts its own saved one back at the end.
    SetBkColor(hdc, previousBk);

    SelectObject(memory, previousBrush);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);
    DeleteObject(mask);
    DeleteObject(pattern);
}

} // namespace

using namespace bevkit;

extern "C" SHORT GLDrawButton3D(HDC hdc, RECT rc, LPCSTR text, COLORREF rgb, SHORT TextFlags,
                                SHORT ButtonState, SHORT ButtonFlags, HBITMAP hBitmap, SHORT DipHorMargin,
                                SHORT DipVerMargin, SHORT tops, SHORT EXTBWIDTH, SHORT INTBWIDTH,
                                SHORT INTBEFFECT) {
    text = text ? text : "";
    COLORREF previousText = SetTextColor(hdc, rgb);
    bool pressed = ButtonState & 0x01;

    _Zized3D outer{};
    outer.frc = rc;
    outer.Outline = (ButtonFlags & kButtonDefault) ? 2 : 1;
    outer.BevelWidth = EXTBWIDTH;
    // Any nonzero state sinks the border, while bit 0x01 alone shifts the contents.
    outer.BevelOuter = ButtonState == 0 ? kBevelRaised : kBevelInset;
    GLDrawZized3D(hdc, outer);

    RECT r = rc;
    if (pressed) {
        // The right and bottom edges stay, so centred content moves by half: 40 wide in 0 to 100
        // starts at 30, pressed at (98 - 40) / 2 + 2 = 31.
        r.left = SHORT(r.left + 2);
        r.top = SHORT(r.top + 2);
    }

    if (hBitmap) {
        SIZE picture = bitmapSize(hBitmap);
        int pictureLeft = (r.right - r.left - picture.cx) / 2 + r.left;
        int pictureTop = r.top + tops;
        int pictureBottom = pictureTop + picture.cy;
        r.top = SHORT(pictureBottom);
        if (DipHorMargin > 0 && DipVerMargin > 0) {
            _Zized3D dip{};
            dip.frc = {SHORT(r.left + DipHorMargin), SHORT(pictureTop - DipVerMargin),
                       SHORT(r.right - DipHorMargin + (pressed ? 1 : 0)),
                       SHORT(pictureBottom + DipVerMargin + (pressed ? 1 : 0))};
            dip.BevelWidth = INTBWIDTH;
            dip.BevelOuter = INTBEFFECT;
            GLDrawZized3D(hdc, dip);
        }
        GLDrawBitmap(hdc, SHORT(pictureLeft), SHORT(pictureTop), hBitmap, SRCCOPY);
    }

    int textHeight = GLText3DHeight(hdc, text, TextFlags);
    int textWidth = GLText3DWidth(hdc, text, TextFlags);
    RECT caption{};
    if (!hBitmap) {
        caption.top = SHORT((r.bottom - r.top - textHeight) / 2 + r.top);
        caption.bottom = SHORT(caption.top + textHeight);
    } else {
        // Under a picture the caption hangs from the bottom edge: with a bottom of 60 and a border
        // of 2 it ends at 55, pressed at 56.
        caption.bottom = SHORT(r.bottom - EXTBWIDTH - (pressed ? 2 : 3));
        caption.top = SHORT(caption.bottom - textHeight);
    }
    caption.left = SHORT((r.right - r.left - textWidth) / 2 + r.left);
    caption.right = SHORT(caption.left + textWidth);
    GLDrawText3D(hdc, caption.left, caption.top, text, rgb, TextFlags);

    if (ButtonFlags & kButtonFocus) {
        RECT focus = caption;
        // Without a picture the frame hugs the caption; with one it follows the button's edge at a
        // fixed inset, moved by 1 when pressed.
        if (!hBitmap) {
            InflateRect(&focus, 2, 2);
        } else {
            int inset = EXTBWIDTH + 3;
            focus = rc;
            if (pressed)
                focus = {SHORT(rc.left + inset + 1), SHORT(rc.top + inset + 1), SHORT(rc.right - inset + 1),
                         SHORT(rc.bottom - inset + 1)};
            else
                InflateRect(&focus, -inset, -inset);
        }
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DrawFocusRect(hdc, &focus);
    }

    if (ButtonFlags & kButtonDisabled) {
        RECT inside = rc;
        // The border's own margin is taken off, so the dither leaves the 3D edge as drawn.
        int frame = GLZized3DMargin(outer);
        InflateRect(&inside, -frame, -frame);
        ditherDisabled(hdc, inside);
    }

    SetTextColor(hdc, previousText);
    return 0;
}

TOLVERA_EXPORT_ALIAS(GLDrawButton3D, GLDRAWBUTTON3D);
