/*
 * Paints a classic window border and caption bar with plain GDI fills, from the outside in: outer
 * line, border, inner line, caption, its boxes, then the title text. The work narrows one
 * rectangle as it goes, since each box takes its width off the title's space and the text is
 * centred in what remains. Nothing is painted inside the client area, so a picture already there
 * survives.
 */
#include "platform/display/test_frame.h"

#include <algorithm>

#include "platform/user.h"

namespace display {

namespace {

void fill(HDC dc, int left, int top, int right, int bottom, int colorIndex) {
    RECT r{SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
    FillRect(dc, &r, GetSysColorBrush(colorIndex));
}

// A caption box (the system menu's or a sizing one): a button face with a black line on the
// side that faces the title.
void drawCaptionButton(HDC dc, const RECT& box, bool raised) {
    // The highlight stops one pixel short at the top right and bottom left, so the shadow owns
    // both corners.
    fill(dc, box.left, box.top, box.right, box.bottom, COLOR_BTNFACE);
    if (!raised) return;
    fill(dc, box.left, box.top, box.right - 1, box.top + 1, COLOR_BTNHIGHLIGHT);
    fill(dc, box.left, box.top, box.left + 1, box.bottom - 1, COLOR_BTNHIGHLIGHT);
    fill(dc, box.left, box.bottom - 1, box.right, box.bottom, COLOR_BTNSHADOW);
    fill(dc, box.right - 1, box.top, box.right, box.bottom, COLOR_BTNSHADOW);
}

// The triangle of a minimise (pointing down) or maximise (pointing up) box.
void drawArrow(HDC dc, const RECT& box, bool up) {
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // Rows widen from 1 to 7 pixels (2 * row + 1). Either way the triangle covers cy - 2 to cy +
    // 1; only the end that holds the tip changes.
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 1 - row;
        fill(dc, cx - row, y, cx + row + 1, y + 1, COLOR_BTNTEXT);
    }
}

} // namespace

void drawFrame(HDC dc, const RECT& window, const gdi::Rect& insets, const FrameLook& look) {
    const int left = window.left, top = window.top, right = window.right, bottom = window.bottom;
    const int border = std::max(0, insets.left - 2); // between the outer and the inner line
    const int borderColor = look.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    FrameRect(dc, &window, frame);
    fill(dc, left + 1, top + 1, right - 1, top + 1 + border, borderColor);
    fill(dc, left + 1, bottom - 1 - border, right - 1, bottom - 1, borderColor);
    fill(dc, left + 1, top + 1, left + 1 + border, bottom - 1, borderColor);
    fill(dc, right - 1 - border, top + 1, right - 1, bottom - 1, borderColor);
    RECT inner{SHORT(left + 1 + border), SHORT(top + 1 + border), SHORT(right - 1 - border),
               SHORT(bottom - 1 - border)};
    FrameRect(dc, &inner, frame);

    // The caption bar, with a black line under it.
    RECT caption{SHORT(inner.left + 1), SHORT(inner.top + 1), SHORT(inner.right - 1),
                 SHORT(top + insets.top - 1)};
    // With a top inset of 24 the caption is rows 4 to 22 and its line row 23, just above the
    // client area. A top inset no larger than the border leaves no caption, and only the border is
    // drawn.
    if (caption.bottom <= caption.top) return;
    fill(dc, caption.left, caption.bottom, caption.right, caption.bottom + 1, COLOR_WINDOWFRAME);
    fill(dc, caption.left, caption.top, caption.right, caption.bottom,
         look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const int boxSize = caption.bottom - caption.top;
    RECT title = caption;
    if (look.style & WS_SYSMENU) {
        RECT box{caption.left, caption.top, SHORT(caption.left + boxSize), caption.bottom};
        drawCaptionButton(dc, box, false);
        fill(dc, box.right, box.top, box.right + 1, box.bottom, COLOR_WINDOWFRAME);
        // The system menu's bar: white with a shadow.
        const int cy = (box.top + box.bottom) / 2;
        fill(dc, box.left + 3, cy - 1, box.right - 2, cy + 2, COLOR_BTNSHADOW);
        // Drawn over the shadow, one pixel shorter and one lower row less, so the shadow shows at
        // the right and bottom.
        fill(dc, box.left + 3, cy - 1, box.right - 3, cy + 1, COLOR_BTNHIGHLIGHT);
        title.left = SHORT(box.right + 1);
    }
    for (DWORD flag : {WS_MAXIMIZEBOX, WS_MINIMIZEBOX}) {
        if (!(look.style & flag)) continue;
        RECT box{SHORT(title.right - boxSize), caption.top, title.right, caption.bottom};
        drawCaptionButton(dc, box, true);
        drawArrow(dc, box, flag == WS_MAXIMIZEBOX);
        fill(dc, box.left - 1, box.top, box.left, box.bottom, COLOR_WINDOWFRAME);
        title.right = SHORT(box.left - 1);
    }
    HFONT old = SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor =
        SetTextColor(dc, GetSysColor(look.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(dc, look.title.c_str(), int(look.title.size()), &title,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The caller's DC gets its colour, mode and font back.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
}

} // namespace display
