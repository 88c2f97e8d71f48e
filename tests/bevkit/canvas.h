// A memory DC on a 32-bit bitmap for pixel tests of the drawing library, and a fixture that
// keeps the library enabled while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bevkit/bevkit.h"
#include "platform/gdi.h"
#include "platform/module.h"

namespace bevkittest {

// A colour no drawing routine uses, so that untouched pixels show.
constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGray = RGB(100, 100, 100);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kLightGray = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = kBackground) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(HDC());
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        fill({0, 0, SHORT(width), SHORT(height)}, background);
    }
    ~Canvas() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }

    void fill(RECT area, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &area, brush);
        DeleteObject(brush);
    }

    // The area as rows of letters: K black, D dark gray, G gray, L light gray, W white,
    // R red, '.' background, '?' anything else.
    std::vector<std::string> picture(RECT area) const {
        std::vector<std::string> rows;
        for (int y = area.top; y < area.bottom; ++y) {
            std::string row;
            for (int x = area.left; x < area.right; ++x)
                row += letter(at(x, y));
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> picture() const { return picture({0, 0, SHORT(m_width), SHORT(m_height)}); }

    // The smallest rectangle holding every pixel in `area` whose colour differs from `colour`.
    RECT boundsOfOtherThan(COLORREF colour, RECT area) const {
        RECT box{SHORT(area.right), SHORT(area.bottom), area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (at(x, y) != colour) {
                    box.left = std::min<SHORT>(box.left, SHORT(x));
                    box.top = std::min<SHORT>(box.top, SHORT(y));
                    box.right = std::max<SHORT>(box.right, SHORT(x + 1));
                    box.bottom = std::max<SHORT>(box.bottom, SHORT(y + 1));
                }
        return box;
    }

    bool samePixels(const Canvas& other) const {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (at(x, y) != other.at(x, y)) return false;
        return true;
    }

    static char letter(COLORREF c) {
        switch (c) {
        case kBlack: return 'K';
        case kDarkGray: return 'D';
        case kGray: return 'G';
        case kLightGray: return 'L';
        case kWhite: return 'W';
        case kRed: return 'R';
        case kBackground: return '.';
        default: return '?';
        }
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HBITMAP m_previous;
};

// A solid bitmap of one colour, for pictures in buttons and rectangles.
inline HBITMAP solidBitmap(int width, int height, COLORREF colour) {
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, SHORT(width), SHORT(height)};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// Runs the entries of the modules the test links (the library's among them), as a program's
// start does.
inline void startModules() {
    platform::programInstance();
}

// The library enabled for the test's duration.
class EnabledLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        startModules();
        GLEnable();
    }
    void TearDown() override { GLDisable(); }
};

inline _Zized3D frame(RECT frc, SHORT outline, SHORT bevelWidth, SHORT bevelOuter, SHORT borderWidth,
                      SHORT bevelInner, SHORT innerBevelWidth = 0) {
    _Zized3D f{};
    f.frc = frc;
    f.Outline = outline;
    f.BevelWidth = bevelWidth;
    f.BevelOuter = bevelOuter;
    f.BorderWidth = borderWidth;
    f.BevelInner = bevelInner;
    f.InnerBevelWidth = innerBevelWidth;
    return f;
}

using Rows = std::vector<std::string>;

} // namespace bevkittest
