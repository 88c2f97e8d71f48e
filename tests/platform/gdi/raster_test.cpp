// The ternary raster operations, colour conversions and block transfers.
#include <cstdlib>
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

using namespace gditest;

namespace {

// Operands for pixel x: P = bit 2, S = bit 1, D = bit 0 of (x & 7); black is 0, white is 1.
bool bitOf(int combo, int bit) {
    return (combo >> bit) & 1;
}

// All rows are alike: columns 0-3 are black and 4-7 white, which is the P operand for x & 7. The
// caller owns the returned bitmap.
HBITMAP patternBitmap(UINT bitsPerPixel) {
    HBITMAP bitmap = CreateBitmap(8, 8, 1, bitsPerPixel, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(bitmap));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(dc, x, y, bitOf(x, 2) ? kWhite : kBlack);
    // The bitmap leaves the temporary DC before that DC goes away, so the caller can make a brush
    // from it and later delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// Runs every table over every operand combination on surfaces of the given depth; `width`
// pixels per row so that both the vector loop and the scalar tail are exercised.
void checkAllTables(UINT bitsPerPixel, int width) {
    // Destination, source and pattern share one depth, so no colour conversion can disturb the
    // operands.
    MemoryDC dest(width, 1, bitsPerPixel), source(width, 1, bitsPerPixel);
    HBITMAP patBits = patternBitmap(bitsPerPixel);
    HBRUSH brush = CreatePatternBrush(patBits);
    HBRUSH oldBrush = SelectObject(dest.dc, brush);
    // The source is set up once because the transfers only read it; the destination is overwritten
    // by each of them and is rebuilt inside the loop.
    for (int x = 0; x < width; ++x)
        SetPixel(source.dc, x, 0, bitOf(x & 7, 1) ? kWhite : kBlack);
    for (int table = 0; table < 256; ++table) {
        for (int x = 0; x < width; ++x)
            SetPixel(dest.dc, x, 0, bitOf(x & 7, 0) ? kWhite : kBlack);
        // The table is the third byte of the raster code, so it is shifted up by 16; the low word
        // stays zero, and the operation must be worked out from the table alone.
        ASSERT_TRUE(BitBlt(dest.dc, 0, 0, width, 1, source.dc, 0, 0, DWORD(table) << 16));
        for (int x = 0; x < width; ++x) {
            // The operand combination of a pixel is also its bit number in the table. Table 0xCC
            // has bits 2, 3, 6 and 7 set, just the combinations where S is 1, so it must copy the
            // source.
            COLORREF want = ((table >> (x & 7)) & 1) ? kWhite : kBlack;
            ASSERT_EQ(dest.at(x, 0), want) << "table 0x" << std::hex << table << " pixel " << std::dec << x;
        }
    }
    // The brush has to leave the DC before it can be deleted.
    SelectObject(dest.dc, oldBrush);
    DeleteObject(brush);
    DeleteObject(patBits);
}

} // namespace

TEST(RasterOps, EveryTableOnMonochrome) {
    // Eight pixels hold each of the eight operand combinations once.
    checkAllTables(1, 8);
}
TEST(RasterOps, EveryTableOnColourWithVectorAndTail) {
    // 27 pixels are three full runs of the eight combinations and three pixels more, so the row
    // does not end on a multiple of eight.
    checkAllTables(32, 27);
}

// Checks the constants themselves, without drawing: the truth table in bits 16-23 of each code
// must agree with a plain boolean function for all eight combinations.
TEST(RasterOps, NamedCodesAreTheirFunctions) {
    struct Case {
        DWORD rop;
        bool (*fn)(bool p, bool s, bool d);
    };
    const Case cases[] = {
        {SRCCOPY, [](bool, bool s, bool) { return s; }},
        {PATCOPY, [](bool p, bool, bool) { return p; }},
        {DSTINVERT, [](bool, bool, bool d) { return !d; }},
        {SRCAND, [](bool, bool s, bool d) { return s && d; }},
        {SRCPAINT, [](bool, bool s, bool d) { return s || d; }},
        {SRCINVERT, [](bool, bool s, bool d) { return s != d; }},
        {MERGEPAINT, [](bool, bool s, bool d) { return !s || d; }},
        {PATINVERT, [](bool p, bool, bool d) { return p != d; }},
        {NOTSRCCOPY, [](bool, bool s, bool) { return !s; }},
        {SRCERASE, [](bool, bool s, bool d) { return s && !d; }},
        {MERGECOPY, [](bool p, bool s, bool) { return p && s; }},
        {BLACKNESS, [](bool, bool, bool) { return false; }},
        {WHITENESS, [](bool, bool, bool) { return true; }},
        {0x00B8074A, [](bool p, bool s, bool d) { return s ? d : p; }},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bool((c.rop >> (16 + i)) & 1), c.fn(bitOf(i, 2), bitOf(i, 1), bitOf(i, 0)))
                << std::hex << c.rop << " combo " << i;
}

// The black and white tests can't show that channels are combined bit by bit, so this one uses
// mixed values.
TEST(RasterOps, ColourOperandsCombineBitwise) {
    MemoryDC dest(4, 1), source(4, 1);
    source.fill(RGB(0x0F, 0xF0, 0x33));
    dest.fill(RGB(0x55, 0x55, 0xFF));
    BitBlt(dest.dc, 0, 0, 4, 1, source.dc, 0, 0, SRCINVERT);
    // Per channel: 0x0F ^ 0x55 = 0x5A, 0xF0 ^ 0x55 = 0xA5 and 0x33 ^ 0xFF = 0xCC.
    EXPECT_EQ(dest.at(3, 0), RGB(0x5A, 0xA5, 0xCC));
    // DSTINVERT has no source operand, so a null source DC is accepted. It inverts the result of
    // the transfer above: 0x5A becomes 0xA5.
    BitBlt(dest.dc, 0, 0, 4, 1, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(dest.at(0, 0), RGB(0xA5, 0x5A, 0x33));
}

// A pixel equal to the source DC's background colour becomes white and the others black. The match
// is exact, not by brightness: white itself turns black here, and so does a gray that is off by
// one in blue.
TEST(Conversion, ColourToMonochromeUsesTheSourceBackground) {
    MemoryDC colour(3, 1), mono(3, 1, 1);
    SetPixel(colour.dc, 0, 0, kGray);
    SetPixel(colour.dc, 1, 0, kWhite);
    SetPixel(colour.dc, 2, 0, RGB(192, 192, 193));
    SetBkColor(colour.dc, kGray);
    SetBkColor(mono.dc, kWhite); // the destination's background does not matter
    BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.at(0, 0), kWhite);
    EXPECT_EQ(mono.at(1, 0), kBlack);
    EXPECT_EQ(mono.at(2, 0), kBlack);
}

// A 0 bit takes the destination's text colour and a 1 bit its background colour, so black arrives
// as red and white as blue.
TEST(Conversion, MonochromeToColourUsesTheDestinationColours) {
    MemoryDC mono(2, 1, 1), colour(2, 1);
    SetPixel(mono.dc, 0, 0, kBlack);
    SetPixel(mono.dc, 1, 0, kWhite);
    SetTextColor(colour.dc, kRed);
    SetBkColor(colour.dc, kBlue);
    SetTextColor(mono.dc, kGray); // the source's colours do not matter
    BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.at(0, 0), kRed);
    EXPECT_EQ(colour.at(1, 0), kBlue);
}

// The dithered disabled look: OR the screen into a checkerboard, then copy back in two grays.
TEST(Conversion, DisabledLookRoundTrip) {
    MemoryDC screen(4, 2);
    screen.fill(kGray);
    SetPixel(screen.dc, 0, 0, kBlack);
    SetPixel(screen.dc, 1, 0, kBlack);
    MemoryDC mono(4, 2, 1);
    HBITMAP checker = CreateBitmap(8, 8, 1, 1, nullptr);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, HGDIOBJ(checker));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                SetPixel(dc, x, y, ((x + y) & 1) ? kWhite : kBlack);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    HBRUSH brush = CreatePatternBrush(checker);
    HBRUSH old = SelectObject(mono.dc, brush);
    PatBlt(mono.dc, 0, 0, 4, 2, PATCOPY);
    // Must be set before the screen is read into the monochrome surface: gray pixels then turn
    // into 1 and the black caption into 0.
    SetBkColor(screen.dc, kGray);
    // OR keeps the face at 1 whatever the checker holds, while under the caption the checker shows
    // through.
    BitBlt(mono.dc, 0, 0, 4, 2, screen.dc, 0, 0, SRCPAINT);
    // Needed before the copy back, where 0 bits become this dark gray and 1 bits the gray
    // background set earlier.
    SetTextColor(screen.dc, RGB(128, 128, 128));
    BitBlt(screen.dc, 0, 0, 4, 2, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(screen.at(0, 0), RGB(128, 128, 128)); // black caption, checker 0
    EXPECT_EQ(screen.at(1, 0), kGray);              // black caption, checker 1
    EXPECT_EQ(screen.at(2, 1), RGB(192, 192, 192)); // face stays face
    // The checker is 0 here, as 3 + 1 is even, so only the OR with the face makes it light gray.
    EXPECT_EQ(screen.at(3, 1), kGray);
    SelectObject(mono.dc, old);
    DeleteObject(brush);
    DeleteObject(checker);
}

// Each pixel holds its own coordinates as its colour, so a pixel read after it was overwritten
// shows up as a wrong position.
TEST(BitBlt, ScrollingWithinOneSurfaceActsLikeMemmove) {
    MemoryDC dc(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixel(dc.dc, x, y, RGB(x, y, 0));
    BitBlt(dc.dc, 1, 2, 5, 4, dc.dc, 0, 0, SRCCOPY); // down and right
    EXPECT_EQ(dc.at(1, 2), RGB(0, 0, 0));
    // The target (5,5) is one right of and two below its source (4,3).
    EXPECT_EQ(dc.at(5, 5), RGB(4, 3, 0));
    BitBlt(dc.dc, 0, 0, 5, 4, dc.dc, 1, 2, SRCCOPY); // back up and left
    EXPECT_EQ(dc.at(4, 3), RGB(4, 3, 0));
    // A generic operation over an overlapping area reads the source before writing.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixel(dc.dc, x, y, RGB(x, y, 0));
    BitBlt(dc.dc, 0, 1, 6, 5, dc.dc, 0, 0, SRCINVERT);
    // (2,1) is combined with (2,0) above it: red 2 ^ 2 = 0 and green 1 ^ 0 = 1. Reading rows
    // already written would spoil the rows further down.
    EXPECT_EQ(dc.at(2, 1), RGB(0, 1, 0));
    EXPECT_EQ(dc.at(2, 3), RGB(0, 3 ^ 2, 0));
    EXPECT_EQ(dc.at(2, 5), RGB(0, 5 ^ 4, 0));
}

TEST(BitBlt, HorizontalScrollWithinOneRow) {
    // Short and longer distances in both directions: a copy to the right must not run over source
    // pixels it has yet to read, and neither must one to the left.
    for (int shift : {1, 9, -1, -9}) {
        MemoryDC dc(40, 1);
        for (int x = 0; x < 40; ++x)
            SetPixel(dc.dc, x, 0, RGB(x, 0, 0));
        // For shift -9 this gives from = 9 and to = 0, with 31 pixels moved, and pixel 0 must then
        // hold 9, which is x - shift.
        const int from = shift > 0 ? 0 : -shift, to = shift > 0 ? shift : 0;
        BitBlt(dc.dc, to, 0, 40 - std::abs(shift), 1, dc.dc, from, 0, SRCCOPY);
        for (int x = to; x < to + 40 - std::abs(shift); ++x)
            ASSERT_EQ(dc.at(x, 0), RGB(x - shift, 0, 0)) << "shift " << shift << " x " << x;
    }
}

// Each piece of the clip must read the source as it was before any piece was written.
TEST(BitBlt, OverlappingTransferThroughAComplexClip) {
    MemoryDC dc(1, 8);
    for (int y = 0; y < 8; ++y)
        SetPixel(dc.dc, 0, y, RGB(y, 0, 0));
    ExcludeClipRect(dc.dc, 0, 4, 1, 5); // two pieces: rows [0,4) and [5,8)
    BitBlt(dc.dc, 0, 2, 1, 6, dc.dc, 0, 0, SRCCOPY);
    // Lifts the clip so that the excluded row can be read back too.
    SelectClipRgn(dc.dc, nullptr);
    // Rows 0 and 1 lie above the target and row 4 is clipped out, so these keep their values; the
    // others hold y - 2. Row 5 is the telling one: it needs the old row 3, and would get 1 if the
    // upper piece had already been written.
    const int want[8] = {0, 1, 0, 1, 4, 3, 4, 5};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(dc.at(0, y) & 0xFF, COLORREF(want[y])) << y;
}

TEST(BitBlt, SourceOutsideItsBitmapIsNotDrawn) {
    MemoryDC dest(4, 1), source(2, 1);
    dest.fill(kBlue);
    source.fill(kRed);
    // Destination x reads source x - 1, so columns 0 and 3 ask for source columns -1 and 2, which
    // don't exist, and stay blue.
    BitBlt(dest.dc, 0, 0, 4, 1, source.dc, -1, 0, SRCCOPY);
    EXPECT_EQ(dest.at(0, 0), kBlue);
    EXPECT_EQ(dest.at(1, 0), kRed);
    EXPECT_EQ(dest.at(2, 0), kRed);
    EXPECT_EQ(dest.at(3, 0), kBlue);
}

TEST(StretchBlt, WholePixelScalingAndMirror) {
    MemoryDC source(2, 2), dest(4, 4);
    SetPixel(source.dc, 0, 0, kRed);
    SetPixel(source.dc, 1, 0, kBlue);
    SetPixel(source.dc, 0, 1, kWhite);
    SetPixel(source.dc, 1, 1, kBlack);
    StretchBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY);
    // At a scale of two each source pixel covers a 2x2 block, so (1,1) still belongs to source
    // (0,0) and (2,1) to source (1,0).
    EXPECT_EQ(dest.at(1, 1), kRed);
    EXPECT_EQ(dest.at(2, 1), kBlue);
    EXPECT_EQ(dest.at(1, 2), kWhite);
    EXPECT_EQ(dest.at(3, 3), kBlack);
    // Mirrored horizontally: a negative extent counts from the pixel at x back over |width| pixels.
    StretchBlt(dest.dc, 3, 0, -4, 4, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dest.at(0, 0), kBlue);
    EXPECT_EQ(dest.at(3, 0), kRed);
    // Shrinking picks one source pixel of each pair.
    MemoryDC small(1, 1);
    StretchBlt(small.dc, 0, 0, 1, 1, dest.dc, 0, 0, 4, 4, SRCCOPY);
    // Which of the source pixels is chosen is left open; the result only has to be a real colour.
    EXPECT_NE(small.at(0, 0), CLR_INVALID);
}

TEST(PatBlt, UsesTheSelectedBrushAndRejectsSourceCodes) {
    MemoryDC dc(4, 4);
    dc.fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    HBRUSH old = SelectObject(dc.dc, red);
    EXPECT_TRUE(PatBlt(dc.dc, 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(dc.at(1, 1), kRed);
    EXPECT_EQ(dc.at(3, 3), kWhite);
    EXPECT_TRUE(PatBlt(dc.dc, 3, 3, -2, -2, PATINVERT)); // negative extents cover (1,1)-(3,3)
    // The brush is red and so is the destination, and a colour XORed with itself is black.
    EXPECT_EQ(dc.at(1, 1), kBlack);
    EXPECT_EQ(dc.at(2, 2), kBlack);
    // PatBlt has no source DC, so a code that needs a source operand is refused.
    EXPECT_FALSE(PatBlt(dc.dc, 0, 0, 1, 1, SRCCOPY));
    SelectObject(dc.dc, old);
    DeleteObject(red);
}
