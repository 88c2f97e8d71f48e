// A memory DC on a colour bitmap for the text tests, with the helpers that find where text inked.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/gdi.h"

namespace texttest {

// Bounds of the pixels that differ from the background, right and bottom exclusive.
struct Ink {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The width alone is enough, because ink() returns an all-zero box when it finds nothing.
    bool empty() const { return right <= left; }
    friend bool operator==(const Ink&, const Ink&) = default;
};

// Owns the DC, its bitmap and the font last made by useFont(). Tests draw through dc() and then
// ask which pixels differ from the background.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : m_width(width), m_height(height), m_background(background) {
        m_dc = CreateCompatibleDC(HDC());
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        // Fills the bitmap with the background colour, the reference that inked() compares
        // against.
        clear();
    }
    ~Canvas() {
        // Objects are taken out of the DC before they are deleted, since GDI does not delete a
        // bitmap that is still selected.
        SelectObject(m_dc, m_oldBitmap);
        if (m_font) {
            SelectObject(m_dc, m_oldFont);
            DeleteObject(m_font);
        }
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void clear() {
        // RECT holds 16-bit coordinates here, so the canvas size has to fit in a SHORT.
        RECT all{0, 0, SHORT(m_width), SHORT(m_height)};
        HBRUSH brush = CreateSolidBrush(m_background);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }

    // Selects a new font made from the arguments (the canvas deletes it).
    void useFont(const char* face, int height, int weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0,
                 BYTE strikeOut = 0, BYTE quality = DEFAULT_QUALITY, BYTE pitchAndFamily = 0) {
        HFONT font = CreateFont(height, 0, 0, 0, weight, italic, underline, strikeOut, ANSI_CHARSET, 0, 0,
                                quality, pitchAndFamily, face);
        // The new font is selected before the earlier one is deleted, so a font is never deleted
        // while the DC uses it.
        HFONT previous = SelectObject(m_dc, font);
        if (m_font) {
            DeleteObject(m_font);
        } else {
            m_oldFont = previous;
        }
        m_font = font;
    }

    COLORREF pixel(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Any difference counts, so the partly blended edge pixels of smoothed text are ink too. The
    // position must be on the canvas: outside it GetPixel gives CLR_INVALID, which would also pass
    // as ink.
    bool inked(int x, int y) const { return pixel(x, y) != m_background; }

    // Searches the given part of the canvas; a negative right or bottom stands for the canvas
    // edge.
    Ink ink(int left = 0, int top = 0, int right = -1, int bottom = -1) const {
        if (right < 0) right = m_width;
        if (bottom < 0) bottom = m_height;
        // Starts inside out, so the first inked pixel sets all four sides. With a lone pixel at
        // (3,4) the box ends as 3, 4, 4, 5.
        Ink box{right, bottom, left, top};
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (inked(x, y)) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        // Without ink the box is still inside out; returning Ink{} makes all empty results compare
        // equal.
        if (box.right <= box.left) return Ink{};
        return box;
    }

    int inkedCount() const {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += inked(x, y);
        return n;
    }

    TEXTMETRIC metrics() const {
        TEXTMETRIC tm;
        GetTextMetrics(m_dc, &tm);
        return tm;
    }
    SIZE extent(const char* text) const {
        SIZE size;
        // The length excludes the terminating null, so the measured size is that of the visible
        // characters.
        GetTextExtentPoint(m_dc, text, int(std::strlen(text)), &size);
        return size;
    }

private:
    int m_width;
    int m_height;
    COLORREF m_background;
    HDC m_dc;
    HBITMAP m_bitmap;
    HBITMAP m_oldBitmap;
    HFONT m_font;
    HFONT m_oldFont;
};

} // namespace texttest
