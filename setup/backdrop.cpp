/*
 * Paints the screen from the bottom right corner inwards, each pass laying one vertical and one
 * horizontal strip.
 */
#include "setup/backdrop.h"

#include "platform/gdi.h"
#include "platform/user.h"

namespace setup {

void drawBackdrop(HDC dc, int screenWidth, int screenHeight) {
    const int cx = screenWidth / 200;
    const int cy = screenHeight / 200;
    int right = screenWidth + 1;
    int bottom = screenHeight + 1;
    for (int i = 0; i < kBandCount; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, BYTE(250 - i)));
        // Strips are two steps wide and overlap by half: at a width of 1000, cx is 5 and the first
        // spans 991 to 1001.
        const RECT vertical{SHORT(right - 2 * cx), 0, SHORT(right), SHORT(bottom)};
        const RECT horizontal{0, SHORT(bottom - 2 * cy), SHORT(right), SHORT(bottom)};
        FillRect(dc, &vertical, brush);
        FillRect(dc, &horizontal, brush);
        DeleteObject(brush);
        right -= cx;
        bottom -= cy;
    }
}

} // namespace setup
