// A memory DC with a bitmap of its own, for pixel tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi.h"

namespace gditest {

// Owns a memory DC together with the bitmap selected into it; a test draws through dc and reads
// pixels back with at().
class MemoryDC {
public:
    MemoryDC(int width, int height, UINT bitsPerPixel = 32) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, bitsPerPixel, nullptr);
        previous = SelectObject(dc, HGDIOBJ(bitmap));
    }
    ~MemoryDC() {
        // GDI does not delete a bitmap while it is selected into a DC, so the previous object goes
        // back in first.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    // The default area runs to the largest 16-bit coordinate and relies on clipping at the
    // bitmap's edges.
    void fill(COLORREF color, RECT area = {0, 0, 32767, 32767}) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGray = RGB(192, 192, 192);

} // namespace gditest
