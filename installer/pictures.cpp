/*
 * Draws the setup program's pictures with GDI and wraps each bitmap as a picture for a control.
 * Each public function gives drawnPicture a size and a lambda that paints; drawnPicture manages
 * the device contexts, and fill, text and drawCards work on the one they are handed. Brushes and
 * fonts are deleted right after use, while the bitmap lives on in the returned picture.
 */
#include "installer/pictures.h"

#include "platform/gdi.h"
#include "platform/user.h"

namespace installer {

namespace {

// A bitmap drawn by `paint` into a memory context of that size.
template <class Paint> HPIC drawnPicture(int width, int height, Paint paint) {
    HDC screen = GetDC(HWND());
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    // The bitmap has to leave the context before it is used elsewhere, since it can be selected
    // into only one at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    // Not deleted here, because the picture refers to it from now on.
    pic.picData.bmp.hbitmap = bitmap;
    return VBAllocPic(&pic);
}

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // FillRect leaves out the right and bottom edges, so a rectangle from y to y + 1 is one row.
    const RECT r{SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void text(HDC dc, const char* s, RECT r, int height, int weight, COLORREF colour, LPCSTR face = "Arial") {
    HFONT font = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            PROOF_QUALITY, VARIABLE_PITCH, face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // DT_VCENTER works only together with DT_SINGLELINE.
    DrawText(dc, s, -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    // A font must not be deleted while it is still selected.
    SelectObject(dc, old);
    DeleteObject(font);
}

// A small card file: the product's sign.
void drawCards(HDC dc, int x, int y, int size) {
    const int w = size * 3 / 4, h = size / 2;
    // Drawn from back to front, each card lower and further left. For size 96 a card is 72 by 48
    // and the offsets are (24, 0), (12, 12) and (0, 24).
    for (int k = 2; k >= 0; --k) {
        const int left = x + k * size / 8, top = y + (2 - k) * size / 8;
        // The black rectangle shows as a one-pixel border around the lighter one drawn over it.
        fill(dc, left, top, left + w, top + h, RGB(0, 0, 0));
        fill(dc, left + 1, top + 1, left + w - 1, top + h - 1, k == 0 ? RGB(255, 255, 192) : RGB(255, 255, 255));
        fill(dc, left + 1, top + 1, left + w - 1, top + h / 4, RGB(0, 0, 160));
    }
}

} // namespace

HPIC splashPicture(int width, int height) {
    return drawnPicture(width, height, [&](HDC dc) {
        // Blue grows from 64 at the top to at most 223, so it fits a BYTE; at half height it is
        // 144.
        for (int y = 0; y < height; ++y) fill(dc, 0, y, width, y + 1, RGB(0, 0, BYTE(64 + 160 * y / std::max(1, height))));
        drawCards(dc, width / 2 - 48, height / 8, 96);
        text(dc, "Tolvera", {0, SHORT(height / 2 - 4), SHORT(width), SHORT(height / 2 + 52)}, 44, FW_BOLD, RGB(255, 255, 255));
        text(dc, "Contact Manager  -  Setup", {0, SHORT(height / 2 + 52), SHORT(width), SHORT(height / 2 + 80)}, 18,
             FW_NORMAL, RGB(255, 255, 0));
        text(dc, "ZYR Software", {0, SHORT(height - 30), SHORT(width), SHORT(height - 8)}, 14, FW_NORMAL,
             RGB(192, 192, 192));
    });
}

HPIC productPicture() {
    return drawnPicture(48, 48, [](HDC dc) {
        fill(dc, 0, 0, 48, 48, RGB(192, 192, 192));
        drawCards(dc, 2, 8, 48);
    });
}

HPIC helpButtonPicture() {
    return drawnPicture(24, 22, [](HDC dc) {
        fill(dc, 0, 0, 24, 22, RGB(0, 0, 0));
        // Each fill covers most of the one before. What stays visible is a white edge at the top
        // and left and a dark one at the bottom and right, which makes the button look raised.
        fill(dc, 1, 1, 23, 21, RGB(255, 255, 255));
        fill(dc, 2, 2, 23, 21, RGB(128, 128, 128));
        fill(dc, 2, 2, 22, 20, RGB(192, 192, 192));
        text(dc, "?", {2, 2, 22, 20}, 16, FW_BOLD, RGB(0, 0, 128));
    });
}

} // namespace installer
