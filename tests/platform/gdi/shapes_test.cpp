// Fills, frames, focus rectangles, brushes, lines and shapes.
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

using namespace gditest;

namespace {

// Stores the pixels row by row, so pixel (x, y) is at index y * w + x.
std::vector<COLORREF> snapshot(const MemoryDC& m, int w, int h) {
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(m.at(x, y));
    return out;
}

// A monochrome 8x8 pattern with one white pixel at (0, 0).
HBITMAP onePixelPattern() {
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(bitmap));
    SetPixel(dc, 0, 0, kWhite);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

} // namespace

TEST(Fill, FillRectExcludesRightAndBottom) {
    MemoryDC m(8, 8);
    m.fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{2, 3, 5, 7};
    // An XOR with the white surface would give a colour other than red, so the checks below would
    // notice if the mode were applied.
    SetROP2(m.dc, R2_XORPEN); // ignored by FillRect
    FillRect(m.dc, &r, red);
    EXPECT_EQ(m.at(2, 3), kRed);
    EXPECT_EQ(m.at(4, 6), kRed);
    EXPECT_EQ(m.at(5, 6), kWhite);
    EXPECT_EQ(m.at(4, 7), kWhite);
    EXPECT_EQ(m.at(1, 3), kWhite);
    RECT inverted{5, 5, 2, 2};
    FillRect(m.dc, &inverted, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(m.at(3, 3), kRed); // an inverted rectangle is empty
    DeleteObject(red);
}

// The frame lies inside the rectangle: with exclusive edges at 6 and 5, its right column is x = 5
// and its bottom row y = 4. The pixels just within and just beyond it must stay white.
TEST(Fill, ZizedRectFramesOnePixelWide) {
    MemoryDC m(8, 8);
    m.fill(kWhite);
    RECT r{1, 1, 6, 5};
    ZizedRect(m.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    for (int x = 1; x < 6; ++x) {
        EXPECT_EQ(m.at(x, 1), kBlack);
        EXPECT_EQ(m.at(x, 4), kBlack);
    }
    for (int y = 1; y < 5; ++y) {
        EXPECT_EQ(m.at(1, y), kBlack);
        EXPECT_EQ(m.at(5, y), kBlack);
    }
    EXPECT_EQ(m.at(2, 2), kWhite);
    EXPECT_EQ(m.at(4, 3), kWhite);
    EXPECT_EQ(m.at(6, 1), kWhite);
    EXPECT_EQ(m.at(1, 5), kWhite);
}

TEST(Fill, DrawFocusRectIsDottedAndTwiceRestores) {
    MemoryDC m(12, 10);
    // Gives each pixel a colour of its own, so an inversion in the wrong place can't pass
    // unnoticed; the largest channel value is 11 * 20 = 220, within a byte.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            SetPixel(m.dc, x, y, RGB(x * 20, y * 20, 77));
    const auto before = snapshot(m, 12, 10);
    RECT r{1, 2, 10, 9};
    DrawFocusRect(m.dc, &r);
    // XOR with 0xFFFFFF flips the three colour channels and leaves the top byte of the COLORREF at
    // zero.
    EXPECT_EQ(m.at(1, 2), before[2 * 12 + 1] ^ 0xFFFFFF); // corner inverted
    EXPECT_EQ(m.at(2, 2), before[2 * 12 + 2]);            // the next one not
    EXPECT_EQ(m.at(3, 2), before[2 * 12 + 3] ^ 0xFFFFFF);
    EXPECT_EQ(m.at(1, 3), before[3 * 12 + 1]);
    EXPECT_EQ(m.at(1, 4), before[4 * 12 + 1] ^ 0xFFFFFF);
    EXPECT_EQ(m.at(5, 5), before[5 * 12 + 5]); // interior untouched
    DrawFocusRect(m.dc, &r);
    // Inverting the same dots a second time brings back the old colours, so the whole surface is
    // compared.
    EXPECT_EQ(snapshot(m, 12, 10), before);
}

TEST(Fill, InvertRect) {
    MemoryDC m(4, 4);
    m.fill(RGB(0x12, 0x34, 0x56));
    RECT r{0, 0, 2, 2};
    InvertRect(m.dc, &r);
    // Each channel becomes 255 minus itself: 0x12 turns into 0xED.
    EXPECT_EQ(m.at(1, 1), RGB(0xED, 0xCB, 0xA9));
    EXPECT_EQ(m.at(2, 2), RGB(0x12, 0x34, 0x56));
}

TEST(Brush, PatternAlignsToTheBrushOriginInDeviceUnits) {
    MemoryDC m(20, 20);
    HBITMAP bits = onePixelPattern();
    HBRUSH brush = CreatePatternBrush(bits);
    // A monochrome pattern has no colours of its own: these two DC colours are applied when the
    // brush is used, and can change between fills with the same brush.
    SetTextColor(m.dc, kRed); // 0 bits
    SetBkColor(m.dc, kBlue);  // 1 bits
    RECT all{0, 0, 20, 20};
    FillRect(m.dc, &all, brush);
    EXPECT_EQ(m.at(0, 0), kBlue);
    // The pattern repeats every eight pixels, so its single 1 bit falls wherever x and y are both
    // multiples of eight.
    EXPECT_EQ(m.at(8, 16), kBlue);
    EXPECT_EQ(m.at(1, 0), kRed);
    // The logical origin does not move the pattern; the brush origin does.
    SetViewportOrg(m.dc, 3, 3);
    RECT logical{0, 0, 10, 10}; // device (3,3)-(13,13)
    // Another text colour tells this fill apart from the first one.
    SetTextColor(m.dc, kGray);
    FillRect(m.dc, &logical, brush);
    // Puts the origin back so that at() reads device positions again.
    SetViewportOrg(m.dc, 0, 0);
    EXPECT_EQ(m.at(8, 8), kBlue);
    // Had the pattern moved with the viewport, its 1 bits would be at (3,3) and (11,11); both must
    // be gray.
    EXPECT_EQ(m.at(11, 11), kGray);
    EXPECT_EQ(m.at(3, 3), kGray);
    SetTextColor(m.dc, kRed);
    // Moves the pattern's corner to (3,2), so the next 1 bit on the diagonal is at (11,10).
    SetBrushOrg(m.dc, 3, 2);
    FillRect(m.dc, &all, brush);
    EXPECT_EQ(m.at(3, 2), kBlue);
    EXPECT_EQ(m.at(11, 10), kBlue);
    EXPECT_EQ(m.at(0, 0), kRed);
    DeleteObject(brush);
    DeleteObject(bits);
}

TEST(Brush, HatchHonoursTheBackgroundMode) {
    MemoryDC m(8, 8);
    m.fill(kWhite);
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
    SetBkColor(m.dc, kBlue);
    RECT r{0, 0, 8, 8};
    // Row 0 lies on a hatch line and row 1 in a gap. In the default opaque mode the gap is painted
    // with the background colour.
    FillRect(m.dc, &r, hatch);
    EXPECT_EQ(m.at(3, 0), kRed);
    EXPECT_EQ(m.at(3, 1), kBlue);
    m.fill(kWhite);
    // In transparent mode the gaps leave the surface alone, so the white from the fill above shows
    // through.
    SetBkMode(m.dc, TRANSPARENT);
    FillRect(m.dc, &r, hatch);
    EXPECT_EQ(m.at(3, 0), kRed);
    EXPECT_EQ(m.at(3, 1), kWhite);
    // An unknown hatch style gives a null handle, so there is nothing to delete.
    EXPECT_FALSE(CreateHatchBrush(17, kRed));
    DeleteObject(hatch);
}

// Solid brushes are not dithered on one bit per pixel: 192 is nearer to white and 100 nearer to
// black.
TEST(Brush, SolidColoursOnMonochromeGoToTheNearerOfBlackAndWhite) {
    MemoryDC m(2, 1, 1);
    HBRUSH light = CreateSolidBrush(kGray), dark = CreateSolidBrush(RGB(100, 100, 100));
    RECT a{0, 0, 1, 1}, b{1, 0, 2, 1};
    FillRect(m.dc, &a, light);
    FillRect(m.dc, &b, dark);
    EXPECT_EQ(m.at(0, 0), kWhite);
    EXPECT_EQ(m.at(1, 0), kBlack);
    DeleteObject(light);
    DeleteObject(dark);
}

TEST(Lines, LineToLeavesOutItsLastPixel) {
    MemoryDC m(10, 10);
    m.fill(kWhite);
    MoveTo(m.dc, 1, 1);
    EXPECT_TRUE(LineTo(m.dc, 5, 1));
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(m.at(x, 1), kBlack) << x;
    EXPECT_EQ(m.at(5, 1), kWhite);
    // The position moves to the end point although that pixel was not drawn, so the next line
    // starts on it and joined lines leave no gap.
    EXPECT_EQ(GetCurrentPosition(m.dc), MAKELONG(5, 1));
    LineTo(m.dc, 5, 6); // vertical from the new position
    EXPECT_EQ(m.at(5, 1), kBlack);
    EXPECT_EQ(m.at(5, 5), kBlack);
    EXPECT_EQ(m.at(5, 6), kWhite);
    MoveTo(m.dc, 0, 9);
    // Covers (0,9), (1,8) and (2,7), and stops short of (3,6).
    LineTo(m.dc, 3, 6); // diagonal
    EXPECT_EQ(m.at(0, 9), kBlack);
    EXPECT_EQ(m.at(2, 7), kBlack);
    EXPECT_EQ(m.at(3, 6), kWhite);
}

TEST(Lines, MixModes) {
    MemoryDC m(8, 1);
    m.fill(RGB(0x10, 0x20, 0x30));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x00, 0x0F));
    HPEN old = SelectObject(m.dc, pen);
    struct Case {
        int mode;
        COLORREF want;
    };
    const COLORREF d = RGB(0x10, 0x20, 0x30), p = RGB(0xFF, 0x00, 0x0F);
    // The expected values are the modes written out on whole COLORREFs. For R2_XORPEN the red
    // channel is 0xFF ^ 0x10 = 0xEF. The mask removes the top byte that ~ would otherwise set.
    for (const Case& c :
         {Case{R2_COPYPEN, p}, Case{R2_NOT, ~d & 0xFFFFFF}, Case{R2_XORPEN, p ^ d},
          Case{R2_NOTXORPEN, ~(p ^ d) & 0xFFFFFF}, Case{R2_MASKPEN, p & d}, Case{R2_MERGEPEN, p | d},
          Case{R2_NOP, d}, Case{R2_BLACK, 0}, Case{R2_WHITE, 0xFFFFFF}, Case{R2_NOTCOPYPEN, ~p & 0xFFFFFF}}) {
        // Each mode needs the original colour under it. The fill goes through FillRect, which
        // ignores the mode left by the previous case.
        m.fill(d);
        SetROP2(m.dc, c.mode);
        MoveTo(m.dc, 0, 0);
        // Ending at 8, one past the surface, makes the line cover all of pixels 0-7.
        LineTo(m.dc, 8, 0);
        EXPECT_EQ(m.at(3, 0), c.want) << "mode " << c.mode;
    }
    // XOR twice restores.
    m.fill(d);
    SetROP2(m.dc, R2_XORPEN);
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 8, 0);
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 8, 0);
    EXPECT_EQ(m.at(7, 0), d);
    SelectObject(m.dc, old);
    DeleteObject(pen);
}

TEST(Lines, StylesAndWidths) {
    MemoryDC m(20, 10);
    m.fill(kWhite);
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    HPEN old = SelectObject(m.dc, dot);
    SetBkMode(m.dc, TRANSPARENT);
    MoveTo(m.dc, 0, 0);
    LineTo(m.dc, 12, 0);
    // The dots are three pixels on and three off; twelve pixels show two full periods. Transparent
    // mode keeps the gaps white.
    const COLORREF want[12] = {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite,
                               kBlack, kBlack, kBlack, kWhite, kWhite, kWhite};
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(m.at(x, 0), want[x]) << x;
    SetBkMode(m.dc, OPAQUE);
    SetBkColor(m.dc, kBlue);
    MoveTo(m.dc, 0, 1);
    LineTo(m.dc, 12, 1);
    // x = 4 is in the first gap, which covers pixels 3-5.
    EXPECT_EQ(m.at(4, 1), kBlue); // opaque gaps take the background colour

    HPEN wide = CreatePen(PS_SOLID, 3, kRed);
    SelectObject(m.dc, wide);
    SetROP2(m.dc, R2_XORPEN); // every pixel of the wide line is mixed once
    MoveTo(m.dc, 2, 5);
    LineTo(m.dc, 10, 5);
    for (int y = 4; y <= 6; ++y)
        EXPECT_EQ(m.at(5, y), kRed ^ kWhite) << y;
    EXPECT_EQ(m.at(5, 3), kWhite);
    EXPECT_EQ(m.at(5, 7), kWhite);
    // The null pen draws nothing. Selecting it also takes the wide pen out of the DC.
    SelectObject(m.dc, HPEN(GetStockObject(NULL_PEN)));
    MoveTo(m.dc, 0, 9);
    LineTo(m.dc, 10, 9);
    EXPECT_EQ(m.at(3, 9), kWhite);
    SelectObject(m.dc, old);
    DeleteObject(dot);
    DeleteObject(wide);
}

TEST(Shapes, RectangleOutlineAndInterior) {
    MemoryDC m(12, 12);
    m.fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH old = SelectObject(m.dc, red);
    // The right and bottom edges are exclusive, so the outline drawn with the default black pen
    // ends at column and row 9.
    Rectangle(m.dc, 0, 0, 10, 10);
    EXPECT_EQ(m.at(0, 0), kBlack);
    EXPECT_EQ(m.at(9, 9), kBlack);
    EXPECT_EQ(m.at(9, 4), kBlack);
    EXPECT_EQ(m.at(1, 1), kRed);
    EXPECT_EQ(m.at(8, 8), kRed);
    EXPECT_EQ(m.at(10, 10), kWhite);
    // Null pen: the interior alone, one pixel short at the right and bottom.
    m.fill(kWhite);
    SelectObject(m.dc, HPEN(GetStockObject(NULL_PEN)));
    Rectangle(m.dc, 0, 0, 10, 10);
    EXPECT_EQ(m.at(0, 0), kRed);
    EXPECT_EQ(m.at(8, 8), kRed);
    EXPECT_EQ(m.at(9, 9), kWhite);
    // Null brush: the outline alone.
    m.fill(kWhite);
    SelectObject(m.dc, HPEN(GetStockObject(BLACK_PEN)));
    SelectObject(m.dc, HBRUSH(GetStockObject(NULL_BRUSH)));
    Rectangle(m.dc, 0, 0, 10, 10);
    EXPECT_EQ(m.at(0, 5), kBlack);
    EXPECT_EQ(m.at(5, 5), kWhite);
    // The red brush left the DC when NULL_BRUSH was selected; this puts the original brush back.
    SelectObject(m.dc, old);
    DeleteObject(red);
}

TEST(Shapes, EllipseAndRoundRect) {
    MemoryDC m(21, 11);
    m.fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH old = SelectObject(m.dc, red);
    // The odd width and height give a single centre pixel (10,5), so the extreme points of the
    // outline fall on exact pixels.
    Ellipse(m.dc, 0, 0, 21, 11);
    EXPECT_EQ(m.at(0, 0), kWhite); // corners stay outside
    EXPECT_EQ(m.at(20, 10), kWhite);
    EXPECT_EQ(m.at(0, 5), kBlack); // leftmost point of the middle row is outline
    EXPECT_EQ(m.at(20, 5), kBlack);
    EXPECT_EQ(m.at(10, 0), kBlack);
    EXPECT_EQ(m.at(10, 5), kRed); // centre is interior
    m.fill(kWhite);
    // The corners are cut by a 6x6 ellipse, so only the ends of each side are rounded; the middles
    // (10,0) and (0,5) lie on straight edges.
    RoundRect(m.dc, 0, 0, 21, 11, 6, 6);
    EXPECT_EQ(m.at(0, 0), kWhite);
    EXPECT_EQ(m.at(10, 0), kBlack);
    EXPECT_EQ(m.at(0, 5), kBlack);
    EXPECT_EQ(m.at(10, 5), kRed);
    SelectObject(m.dc, old);
    DeleteObject(red);
}

TEST(Shapes, PolygonFillsByAlternateRule) {
    MemoryDC m(10, 10);
    m.fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH old = SelectObject(m.dc, red);
    // Without an outline, the pixels checked come from the interior fill alone.
    SelectObject(m.dc, HPEN(GetStockObject(NULL_PEN)));
    const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    Polygon(m.dc, triangle, 3);
    // The slanted side runs along x + y = 8: (1,1) adds up to 2 and is inside, (7,7) to 14 and is
    // outside.
    EXPECT_EQ(m.at(1, 1), kRed);
    EXPECT_EQ(m.at(7, 7), kWhite);
    SelectObject(m.dc, old);
    SelectObject(m.dc, HPEN(GetStockObject(BLACK_PEN)));
    DeleteObject(red);
}

TEST(Pixels, SetPixelAndGetPixel) {
    MemoryDC m(3, 3);
    EXPECT_EQ(SetPixel(m.dc, 1, 1, kRed), kRed);
    EXPECT_EQ(m.at(1, 1), kRed);
    // Column 3 is just past the last one, so nothing is set, and CLR_INVALID marks the failure;
    // reading outside gives the same value.
    EXPECT_EQ(SetPixel(m.dc, 3, 0, kRed), CLR_INVALID);
    EXPECT_EQ(m.at(-1, 0), CLR_INVALID);
    MemoryDC mono(1, 1, 1);
    EXPECT_EQ(SetPixel(mono.dc, 0, 0, RGB(200, 200, 200)), kWhite); // the colour actually set
}
