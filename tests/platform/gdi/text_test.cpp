// Text output and measurement: extents, colours and modes, alignment, clipping, decorations,
// monochrome rendering and the glyph cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/gdi/glyph_cache.h"
#include "platform/profile.h"
#include "tests/platform/gdi/text_canvas.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

using texttest::Canvas;
using texttest::Ink;

// The expected width comes from GetCharWidth, so this ties the two measuring calls together: any
// kerning or rounding over the whole string would break the equality. The positive height asks for
// a cell height and the negative ones for a character height, so both ways of sizing a font are
// covered.
TEST(Text, ExtentIsTheSumOfTheAdvances) {
    Canvas canvas(10, 10);
    const char* samples[] = {"Hello, World!", "Wide MMMM and narrow iiii",
                             "\xC4\xE9\xF1\xFC \x80 \x93quoted\x94"};
    for (const char* face : {"MS Sans Serif", "Times New Roman", "Courier New"}) {
        for (int height : {-11, 13, -24}) {
            canvas.useFont(face, height);
            for (const char* text : samples) {
                int widths[256];
                ASSERT_TRUE(GetCharWidth(canvas.dc(), 0, 255, widths));
                int sum = 0;
                // Bytes from 0x80 up are negative where char is signed; the cast keeps the index
                // within 0 to 255.
                for (const char* p = text; *p; ++p)
                    sum += widths[(unsigned char)*p];
                const int length = int(std::strlen(text));
                DWORD extent = GetTextExtent(canvas.dc(), text, length);
                EXPECT_EQ(LOWORD(extent), sum) << face << " " << height << " " << text;
                EXPECT_EQ(HIWORD(extent), canvas.metrics().tmHeight);

                // SetTextCharacterExtra returns the previous value, hence 0 here and 3 when it is
                // reset. The extra is added after the last character too: the 13 characters of
                // "Hello, World!" gain 39 pixels. Without the reset, the next sample would start
                // with the extra still set.
                EXPECT_EQ(SetTextCharacterExtra(canvas.dc(), 3), 0);
                EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), text, length)), sum + 3 * length);
                EXPECT_EQ(SetTextCharacterExtra(canvas.dc(), 0), 3);
            }
        }
    }
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "", 0)), 0);
}

TEST(Text, OpaqueFillsTheCellTransparentLeavesIt) {
    Canvas canvas(80, 30, RGB(255, 0, 0));
    canvas.useFont("Arial", 16);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetBkMode(canvas.dc(), TRANSPARENT);
    // Blanks have no strokes, so any pixel that changes must come from filling the background of
    // the cell.
    TextOut(canvas.dc(), 5, 5, "   ", 3);
    EXPECT_EQ(canvas.inkedCount(), 0);

    SetBkMode(canvas.dc(), OPAQUE);
    TextOut(canvas.dc(), 5, 5, "   ", 3);
    const int width = canvas.extent("   ").cx;
    // The right and bottom edges of an Ink box are exclusive. A font height of 16 is the whole
    // cell, so the box covers rows 5 to 20, and the pixel at (4 + width, 20) checked below is its
    // last corner.
    EXPECT_EQ(canvas.ink(), (Ink{5, 5, 5 + width, 5 + 16}));
    EXPECT_EQ(canvas.pixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(4 + width, 20), RGB(0, 0, 255));

    // ETO_OPAQUE fills its rectangle even in transparent mode.
    canvas.clear();
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box{10, 2, 70, 28};
    // With an empty string only the rectangle can be drawn. The text position (12, 4) must not
    // affect it.
    ExtTextOut(canvas.dc(), 12, 4, ETO_OPAQUE, &box, "", 0, nullptr);
    EXPECT_EQ(canvas.ink(), (Ink{10, 2, 70, 28}));
}

namespace {

// Whether text drawn in the font shows antialiased edges (pixels between the text colour and the
// background); every pixel is one or the other when it does not.
bool drawsSmooth(const char* face, BYTE quality = DEFAULT_QUALITY) {
    Canvas canvas(60, 30);
    canvas.useFont(face, -16, FW_NORMAL, 0, 0, 0, quality);
    // The text colour lies well away from the white background, so a blended edge pixel matches
    // neither of them and is counted as partial.
    SetTextColor(canvas.dc(), RGB(0, 128, 0));
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOut(canvas.dc(), 2, 2, "Rowo", 4);
    int full = 0, partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF p = canvas.pixel(x, y);
            full += p == RGB(0, 128, 0);
            partial += p != RGB(0, 128, 0) && p != RGB(255, 255, 255);
        }
    // This guards the result: if nothing were drawn, partial would be 0 and the face would pass
    // for crisp.
    EXPECT_GT(full, 10) << face;
    return partial > 0;
}

// WIN.INI in a Windows directory of the test's own, for as long as the object lives.
class WinIni {
public:
    // The members are built before this body runs, so the variable already names the directory
    // when WIN.INI is written into it.
    explicit WinIni(const std::string& text) { testsupport::writeFileBytes(m_dir.file("WIN.INI"), text); }

private:
    testsupport::TempDir m_dir;
    // This must stay declared after m_dir: its initialiser reads the directory's path, and since
    // members are destroyed in reverse order, the override ends before the directory object does.
    testsupport::ScopedEnv m_windir{"TOLVERA_WINDIR", m_dir.path().string()};
};

} // namespace

TEST(Text, TextColourAndAntialiasing) {
    // An empty WIN.INI holds no FontSmoothing entry, so the result does not depend on the settings
    // of the machine running the test.
    WinIni defaults("");
    EXPECT_TRUE(drawsSmooth("Arial")) << "antialiased by default";
    EXPECT_FALSE(drawsSmooth("Arial", NONANTIALIASED_QUALITY));
}

// The faces that were bitmap fonts draw crisp, TrueType faces smooth, unless WIN.INI's [Desktop]
// FontSmoothing says 0 (nothing smooth) or 2 (everything smooth); the font's own quality wins.
TEST(Text, BitmapFacesAreCrispUnlessWinIniAsksForSmoothText) {
    struct Case {
        const char* winIni;
        bool bitmapFacesSmooth;
        bool trueTypeSmooth;
    };
    // A missing entry and the value 1 give the same result. The row for 2 is written in lower
    // case, so it also shows that section and key names match without regard to case.
    for (const Case& c : {Case{"", false, true}, Case{"[Desktop]\r\nFontSmoothing=1\r\n", false, true},
                          Case{"[desktop]\r\nfontsmoothing=2\r\n", true, true},
                          Case{"[Desktop]\r\nFontSmoothing=0\r\n", false, false}}) {
        SCOPED_TRACE(c.winIni);
        // The object must live through all the drawing in this pass; the next row then gets a
        // fresh directory and file.
        WinIni ini(c.winIni);
        for (const char* face : {"MS Sans Serif", "Helv", "System", "Courier"})
            EXPECT_EQ(drawsSmooth(face), c.bitmapFacesSmooth) << face;
        for (const char* face : {"Arial", "Times New Roman", "Courier New"})
            EXPECT_EQ(drawsSmooth(face), c.trueTypeSmooth) << face;
        // These two hold in each row: an antialiased font stays smooth even with FontSmoothing=0,
        // and a non-antialiased one stays crisp even with FontSmoothing=2.
        EXPECT_TRUE(drawsSmooth("MS Sans Serif", ANTIALIASED_QUALITY));
        EXPECT_FALSE(drawsSmooth("Arial", NONANTIALIASED_QUALITY));
    }
}

// Crisp bold text at dialog sizes keeps the weight of a bold face: its stems are not snapped to
// the single pixel of the regular face.
TEST(Text, CrispBoldTextIsHeavierThanRegular) {
    // Only the weight differs between the two calls. Without antialiasing no faint edge pixels add
    // to the count, so it measures the thickness of the strokes.
    auto inkOf = [](int weight) {
        Canvas canvas(120, 20);
        canvas.useFont("MS Sans Serif", -11, weight, 0, 0, 0, NONANTIALIASED_QUALITY);
        SetBkMode(canvas.dc(), TRANSPARENT);
        TextOut(canvas.dc(), 2, 2, "Name: Password", 14);
        return canvas.inkedCount();
    };
    const int regular = inkOf(FW_NORMAL), bold = inkOf(FW_BOLD);
    // This is bold > 1.3 * regular in whole numbers: if regular inks 200 pixels, bold needs at
    // least 261.
    EXPECT_GT(bold * 10, regular * 13) << "regular " << regular << ", bold " << bold;
}

TEST(Text, MonochromeSurfacesGetWholePixels) {
    HDC dc = CreateCompatibleDC(HDC());
    // One plane with one bit per pixel makes the bitmap monochrome. No initial bits are given, so
    // the white fill below provides the known background for the count.
    HBITMAP bitmap = CreateBitmap(60, 24, 1, 1, nullptr);
    HBITMAP old = SelectObject(dc, bitmap);
    RECT all{0, 0, 60, 24};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HFONT font = CreateFont(-16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    TextOut(dc, 2, 2, "Mono", 4);
    int black = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF p = GetPixel(dc, x, y);
            // ASSERT ends the test at the first wrong pixel instead of reporting up to 1440 of
            // them.
            ASSERT_TRUE(p == RGB(0, 0, 0) || p == RGB(255, 255, 255));
            black += p == RGB(0, 0, 0);
        }
    EXPECT_GT(black, 20) << "dark text colours draw black on a monochrome bitmap";
    // The old font and bitmap go back first, because GDI objects must not be deleted while they
    // are selected into a device context.
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    DeleteObject(bitmap);
}

TEST(Text, AlignmentPlacesTheCell) {
    Canvas canvas(200, 80);
    canvas.useFont("Arial", 20);
    const TEXTMETRIC tm = canvas.metrics();
    const int width = canvas.extent("HHH").cx;
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 0)); // the cell shows as a black box
    struct Case {
        UINT align;
        Ink box;
    };
    // Each box follows from the reference point (100, 40). When centring, the half width is
    // rounded down: a width of 43 gives a left edge of 79 and a right edge of 122. With
    // TA_BASELINE the ascent lies above y = 40 and the descent below it.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, {100, 40, 100 + width, 40 + tm.tmHeight}},
        {TA_RIGHT | TA_TOP, {100 - width, 40, 100, 40 + tm.tmHeight}},
        {TA_CENTER | TA_TOP, {100 - width / 2, 40, 100 - width / 2 + width, 40 + tm.tmHeight}},
        {TA_LEFT | TA_BOTTOM, {100, 40 - tm.tmHeight, 100 + width, 40}},
        {TA_LEFT | TA_BASELINE, {100, 40 - tm.tmAscent, 100 + width, 40 + tm.tmDescent}},
    };
    for (const Case& c : cases) {
        canvas.clear();
        SetTextAlign(canvas.dc(), c.align);
        TextOut(canvas.dc(), 100, 40, "HHH", 3);
        EXPECT_EQ(canvas.ink(), c.box) << c.align;
    }

    // The baseline: an H stands on the row above y.
    canvas.clear();
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    TextOut(canvas.dc(), 20, 50, "H", 1);
    // The bottom edge is exclusive, so 50 means that the last inked row is 49. An H suits this
    // because it has no descender.
    EXPECT_EQ(canvas.ink().bottom, 50);

    // TA_UPDATECP draws at the current position and moves it past the text.
    SetTextAlign(canvas.dc(), TA_UPDATECP);
    MoveTo(canvas.dc(), 10, 5);
    // The coordinates 0, 0 are ignored here; the text starts at the position set by MoveTo.
    TextOut(canvas.dc(), 0, 0, "HHH", 3);
    // The position comes back packed, with x in the low word and y in the high word. Only x moves,
    // by the width of the text.
    EXPECT_EQ(LOWORD(GetCurrentPosition(canvas.dc())), 10 + width);
    EXPECT_EQ(HIWORD(GetCurrentPosition(canvas.dc())), 5);
    SetTextAlign(canvas.dc(), TA_LEFT | TA_TOP);
}

TEST(Text, ClippingKeepsTextInside) {
    Canvas canvas(120, 40);
    canvas.useFont("Arial", -20, FW_BOLD);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOut(canvas.dc(), 2, 2, "WWWWWW", 6);
    const Ink whole = canvas.ink();
    // The text must reach well past column 50, or the clip below would have nothing to cut on the
    // right.
    ASSERT_GT(whole.right, 60);

    canvas.clear();
    IntersectClipRect(canvas.dc(), 20, 0, 50, 40);
    TextOut(canvas.dc(), 2, 2, "WWWWWW", 6);
    SelectClipRgn(canvas.dc(), HRGN()); // GetPixel reads only inside the clip
    EXPECT_EQ(canvas.ink(), (Ink{20, whole.top, 50, whole.bottom}));

    canvas.clear();
    RECT box{30, 0, 45, 12};
    // Unlike the clip region, this rectangle applies to the one call only. The checks are bounds
    // rather than an exact box because the strokes need not touch each side, and the empty() check
    // rules out passing with nothing drawn.
    ExtTextOut(canvas.dc(), 2, 2, ETO_CLIPPED, &box, "WWWWWW", 6, nullptr);
    Ink clipped = canvas.ink();
    EXPECT_GE(clipped.left, 30);
    EXPECT_LE(clipped.right, 45);
    EXPECT_LE(clipped.bottom, 12);
    EXPECT_FALSE(clipped.empty());

    // The window origin moves text with everything else.
    canvas.clear();
    // With the origin at 10, logical x = 12 lands on device column 2, where the first text was
    // drawn. The origin is put back before measuring, so the pixels are read unshifted.
    SetWindowOrg(canvas.dc(), 10, 0);
    TextOut(canvas.dc(), 12, 2, "WWWWWW", 6);
    SetWindowOrg(canvas.dc(), 0, 0);
    EXPECT_EQ(canvas.ink(), whole);
}

TEST(Text, ExplicitAdvancesPlaceEachCharacter) {
    Canvas canvas(200, 30);
    canvas.useFont("Arial", -16);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const int dx[] = {40, 40, 40};
    // Each advance is the distance to the next character's origin, which puts the origins at 10,
    // 50 and 90. The third advance has no character after it.
    ExtTextOut(canvas.dc(), 10, 4, 0, nullptr, "lll", 3, dx);
    // Three thin strokes, 40 pixels apart.
    const Ink first = canvas.ink(0, 0, 45, 30);
    // Each of the three windows holds one origin. The same glyph has the same side bearing in
    // each, so the left edges differ by exactly 40 and 80.
    EXPECT_EQ(canvas.ink(45, 0, 85, 30).left, first.left + 40);
    EXPECT_EQ(canvas.ink(85, 0, 125, 30).left, first.left + 80);
}

TEST(Text, UnderlineAndStrikeOutSpanTheText) {
    Canvas canvas(120, 40);
    // The blanks leave gaps between the letters, so no row of glyph strokes alone can span the
    // width. A full row must be the decoration.
    const char* text = "a b c";
    for (int decoration = 0; decoration < 2; ++decoration) {
        canvas.clear();
        canvas.useFont("Arial", 24, FW_NORMAL, 0, decoration == 0, decoration == 1);
        SetBkMode(canvas.dc(), TRANSPARENT);
        TextOut(canvas.dc(), 10, 5, text, 5);
        const int width = canvas.extent(text).cx;
        const TEXTMETRIC tm = canvas.metrics();
        // Some row is inked all the way across the extent, and nothing beyond it.
        int fullRow = -1;
        // The search runs from the top and stops at the first full row; fullRow stays -1 if there
        // is none, and the ASSERT below then ends the test.
        for (int y = 5; y < 5 + tm.tmHeight && fullRow < 0; ++y) {
            bool full = true;
            for (int x = 10; x < 10 + width && full; ++x)
                full = canvas.inked(x, y);
            if (full) fullRow = y;
        }
        ASSERT_GE(fullRow, 0) << decoration;
        EXPECT_FALSE(canvas.inked(9, fullRow));
        EXPECT_FALSE(canvas.inked(10 + width, fullRow));
        if (decoration == 0)
            EXPECT_GE(fullRow, 5 + tm.tmAscent) << "underline below the baseline";
        else
            EXPECT_LT(fullRow, 5 + tm.tmAscent) << "strike-out above the baseline";
    }
}

TEST(Text, SecondDrawRasterisesNothing) {
    Canvas canvas(300, 40);
    canvas.useFont("Times New Roman", -15, FW_BOLD, 1);
    const char* text = "Cached glyphs: 0123456789 \xE9\xE8";
    TextOut(canvas.dc(), 0, 0, text, int(std::strlen(text)));
    // The counter is a running total that earlier tests may have raised, so only its change since
    // this reading matters.
    const std::size_t afterFirst = platform::testing::glyphRasterizations();
    TextOut(canvas.dc(), 0, 20, text, int(std::strlen(text)));
    EXPECT_EQ(platform::testing::glyphRasterizations(), afterFirst);

    // Another font object with the same description shares the rendered glyphs.
    canvas.useFont("Times New Roman", -15, FW_BOLD, 1);
    TextOut(canvas.dc(), 0, 0, text, int(std::strlen(text)));
    EXPECT_EQ(platform::testing::glyphRasterizations(), afterFirst);

    // A new size renders anew.
    canvas.useFont("Times New Roman", -16, FW_BOLD, 1);
    TextOut(canvas.dc(), 0, 0, text, int(std::strlen(text)));
    // The draws in between added nothing, so the first reading still serves as the base for the
    // new size.
    EXPECT_GT(platform::testing::glyphRasterizations(), afterFirst);
}

TEST(Text, TabbedTextUsesTheStops) {
    Canvas canvas(300, 30);
    canvas.useFont("Arial", -13);
    const int ave = canvas.metrics().tmAveCharWidth;
    const int b = canvas.extent("b").cx;
    // Without stops, tabs go to multiples of eight average character widths. The "a" ends before
    // the first one, so "b" starts at 8 * ave.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc(), "a\tb", 3, 0, nullptr)), 8 * ave + b);
    const int every50[] = {50};
    // A single stop repeats as an interval: the two tabs reach 50 and 100. With two stops, as
    // below, the values are positions, so the second tab reaches 70.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc(), "a\tb\tb", 5, 1, every50)), 100 + b);
    const int stops[] = {30, 70};
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc(), "a\tb\tb", 5, 2, stops)), 70 + b);

    SetBkMode(canvas.dc(), TRANSPARENT);
    LONG drawn = TabbedTextOut(canvas.dc(), 100, 5, "\tl", 2, 1, every50, 20);
    // From the tab origin 20, x = 100 is at 80: the tab goes on to the stop at 100 (x = 120).
    EXPECT_EQ(LOWORD(DWORD(drawn)), 20 + canvas.extent("l").cx);
    const Ink ink = canvas.ink();
    EXPECT_GE(ink.left, 120);
    // The small margin allows for the blank space at the left of the glyph.
    EXPECT_LT(ink.left, 125);
}

TEST(Text, GrayStringDrawsInTheBrushColour) {
    Canvas canvas(100, 30);
    canvas.useFont("Arial", -16);
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    // With no output procedure, the LPARAM is the string itself. The zero count and zero sizes
    // leave its length and box to be measured.
    GrayString(canvas.dc(), gray, nullptr, LPARAM("Disabled"), 0, 4, 4, 0, 0);
    DeleteObject(gray);
    int grayPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            COLORREF p = canvas.pixel(x, y);
            grayPixels += p == RGB(128, 128, 128);
            // Blending gray with white keeps red and green equal, so a tinted pixel shows up as a
            // difference.
            EXPECT_EQ(GetRValue(p), GetGValue(p)) << "only grays between the text and the white";
        }
    EXPECT_GT(grayPixels, 20);
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0)) << "the DC's colours are left as they were";
}
