/*
 * Draws items into off-screen bitmaps and checks the pixels, either one by one or against a second
 * bitmap painted with plain GDI calls. The fixture makes a window whose "HCLB" property leads the
 * drawing code to the column settings. A test that draws a whole row first writes those settings,
 * then passes the window; tests of the value alone need just a DC and a rectangle. Each test
 * destroys the items it creates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/user.h"
#include "tests/rededu/rededu_fixture.h"

namespace {

using rededutest::recordOf;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrid = RGB(192, 192, 192);

LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

// A white 32-bit bitmap in a memory DC.
class Canvas {
public:
    Canvas(int width, int height) {
        // The bitmap has undefined contents until it is filled, so the white fill is what lets
        // allWhite and the comparisons tell drawn pixels from untouched ones.
        m_dc = CreateCompatibleDC(HDC());
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, SHORT(width), SHORT(height)};
        FillRect(m_dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // GDI does not delete a bitmap properly while it is selected in a DC, so the previous one
        // goes back in first.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }
    // True when both canvases hold the same pixels in the rectangle.
    bool sameAs(const Canvas& other, RECT r) const {
        // Right and bottom are exclusive: a rectangle from 0 to 130 ends at x 129 and leaves out a
        // grid line at x 130.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (at(x, y) != other.at(x, y)) return false;
        return true;
    }
    bool allWhite(RECT r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (at(x, y) != kWhite) return false;
        return true;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap, m_previous;
};

// The window needs no behaviour of its own; it serves as the holder of the "HCLB" property.
LRESULT listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window with list settings under "HCLB", as the choice list has.
class DrawingTest : public rededutest::RededuTest {
protected:
    void SetUp() override {
        RededuTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = listProc;
        wc.lpszClassName = "RededuDrawingTest";
        RegisterClass(&wc);
        // This call is the check that the class is usable, as the result of RegisterClass is not
        // looked at.
        m_hwnd = CreateWindow("RededuDrawingTest", "", 0, 0, 0, 300, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_hwnd);
        m_clb = CL_New();
        SetProp(m_hwnd, "HCLB", HANDLE(m_clb.value()));
    }
    void TearDown() override {
        // The property goes first, while the window still exists, and the settings block last, so
        // the window at no time names a block that has been freed.
        RemoveProp(m_hwnd, "HCLB");
        DestroyWindow(m_hwnd);
        CL_Destroy(m_clb);
        RededuTest::TearDown();
    }
    void settings(SHORT leftBar, SHORT indention, SHORT flags) {
        // The lock is given back before any drawing, because expectNoLocks would otherwise report
        // this one.
        LPCLB clb = CL_Lock(m_clb);
        *clb = {leftBar, indention, flags};
        CL_Unlock(m_clb);
    }
    // GetTextExtent packs the height into the high word. The tests add 2 to it for the height of a
    // caption box, so a text 16 high gives 18.
    static SHORT heightOfA(HDC dc) { return SHORT(HIWORD(GetTextExtent(dc, "A", 1))); }

    HWND m_hwnd;
    HGLOBAL m_clb;
};

// Transparent mode keeps the background under the letters, which matters on the highlighted row.
// The text colour is put back, but the background mode stays transparent.
void drawTextTransparent(HDC dc, int x, int y, const char* s, COLORREF color) {
    SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, color);
    TextOut(dc, x, y, s, int(std::strlen(s)));
    SetTextColor(dc, old);
}

TEST_F(DrawingTest, IndentedRowGeometry) {
    // A caption column of 100 and 15 pixels per level. At level 2 the row starts at x 30, so the
    // caption text is at 31, the vertical line at 30 + 100 = 130 and the value text at 132.
    settings(100, 15, 7);
    HGLOBAL h = CI_CreateItem("Caption", CIT_TEXT, text("Value"), 0);
    CI_Lock(h)->Level = 2;
    CI_Unlock(h);
    Canvas row(300, 30);
    const SHORT ch = SHORT(heightOfA(row.dc()) + 2);
    // The row rectangle indented by 15 x 2, the caption column width in the bottom member.
    EXPECT_EQ(CI_DrawCaptionBox(m_hwnd, row.dc(), RECT{30, 0, 300, 100}, h), ch);
    // Runs right after the drawing, so a lock on the item or the settings that was not given back
    // shows up here.
    expectNoLocks();

    Canvas expected(300, 30);
    drawTextTransparent(expected.dc(), 31, 1, "Caption", GetTextColor(expected.dc()));
    int valueHeight = HIWORD(GetTextExtent(expected.dc(), "Value", 5));
    // The value is centred in the box while the caption stays at y 1. With one font for both, (18
    // - 16) / 2 gives 1 as well.
    drawTextTransparent(expected.dc(), 132, (ch - valueHeight) / 2, "Value", GetTextColor(expected.dc()));
    // The expected canvas has no grid lines, so the two comparisons leave out column 130 and end
    // above row ch.
    EXPECT_TRUE(row.sameAs(expected, RECT{0, 0, 130, SHORT(ch)})) << "caption at x 31";
    EXPECT_TRUE(row.sameAs(expected, RECT{131, 0, 300, SHORT(ch)})) << "value text at x 132";
    // The vertical line includes row ch, where it meets the horizontal one, and stops there.
    for (int y = 0; y <= ch; ++y) EXPECT_EQ(row.at(130, y), kGrid) << "vertical line at x 130, y " << y;
    EXPECT_EQ(row.at(130, ch + 1), kWhite);
    // The horizontal line ignores the indention: x 0 and 29 lie left of the row rectangle, which
    // starts at 30.
    for (int x : {0, 29, 30, 299}) EXPECT_EQ(row.at(x, ch), kGrid) << "horizontal line from x 0, x " << x;
    EXPECT_TRUE(row.allWhite(RECT{0, SHORT(ch + 1), 300, 30}));
    CI_DestroyItem(h);
}

TEST_F(DrawingTest, HiddenItemMeasuresZeroAndDrawsNothing) {
    settings(80, 0, 0);
    // CI_SetHidden hands back the item's handle, so the calls can be nested.
    HGLOBAL h = CI_SetHidden(CI_CreateItem("Hidden", CIT_BOOLEAN, 1, 0), 1);
    Canvas row(200, 20);
    EXPECT_EQ(CI_GetCaptionBoxHeight(row.dc(), h), 0);
    EXPECT_EQ(CI_DrawCaptionBox(m_hwnd, row.dc(), RECT{0, 0, 200, 80}, h), 0);
    EXPECT_TRUE(row.allWhite(RECT{0, 0, 200, 20}));
    CI_SetHidden(h, 0);
    // One more than the height CI_DrawCaptionBox returns for a visible row, because the grid line
    // below the box counts too: a text 16 high gives a box of 18 and a total of 19.
    EXPECT_EQ(CI_GetCaptionBoxHeight(row.dc(), h), heightOfA(row.dc()) + 3);
    CI_DestroyItem(h);
}

TEST_F(DrawingTest, HighlightedRowDrawsItsTextsInTheHighlightTextColour) {
    settings(60, 0, 0);
    HGLOBAL h = CI_CreateItem("Name", CIT_BOOLEAN, -1, 0);
    CI_Lock(h)->Flags = CIF_HIGHLIGHTED;
    CI_Unlock(h);
    Canvas row(200, 20);
    RECT all{0, 0, 200, 20};
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    // The test paints the highlight itself. The comparison then shows that the drawing picks the
    // text colour from the flag and leaves the background as it was.
    FillRect(row.dc(), &all, highlight);
    CI_DrawCaptionBox(m_hwnd, row.dc(), RECT{0, 0, 200, 60}, h);

    Canvas expected(200, 20);
    FillRect(expected.dc(), &all, highlight);
    // Both canvases are filled with this brush, so it can go only after the second fill.
    DeleteObject(highlight);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const SHORT ch = SHORT(heightOfA(row.dc()) + 2);
    drawTextTransparent(expected.dc(), 1, 1, "Name", highlightText);
    drawTextTransparent(expected.dc(), 62, (ch - HIWORD(GetTextExtent(expected.dc(), "Yes", 3))) / 2, "Yes",
                        highlightText);
    EXPECT_TRUE(row.sameAs(expected, RECT{0, 0, 60, SHORT(ch)}));
    EXPECT_TRUE(row.sameAs(expected, RECT{61, 0, 200, SHORT(ch)})) << "value -1 shows Yes";
    CI_DestroyItem(h);
}

TEST_F(DrawingTest, FontDescriptions) {
    struct Case {
        SHORT weight;
        BYTE italic, underline, strikeOut;
        const char* shown;
    };
    // Weight 700 gives "Bold" and 600 does not. Each word brings its own space, so every
    // description ends in one, and the expected text must include it.
    for (const Case& c : {Case{700, 1, 0, 0, "Arial Bold Italic "}, Case{600, 0, 0, 0, "Arial "},
                          Case{700, 0, 1, 1, "Arial Bold Underline StrikeOut "}, Case{400, 1, 0, 1, "Arial Italic StrikeOut "}}) {
        LOGFONT font;
        std::strcpy(font.lfFaceName, "Arial");
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        font.lfUnderline = c.underline;
        font.lfStrikeOut = c.strikeOut;
        HGLOBAL h = CI_CreateItem("Font", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1);
        Canvas value(300, 20);
        CI_DrawItem(value.dc(), RECT{0, 0, 300, 20}, h);
        Canvas expected(300, 20);
        int height = HIWORD(GetTextExtent(expected.dc(), c.shown, int(std::strlen(c.shown))));
        // The description appears in the font of the DC, not in the font it describes.
        drawTextTransparent(expected.dc(), 2, (20 - height) / 2, c.shown, GetTextColor(expected.dc()));
        EXPECT_TRUE(value.sameAs(expected, RECT{0, 0, 300, 20})) << c.shown;
        CI_DestroyItem(h);
    }
}

TEST_F(DrawingTest, ColourSwatchIsFramedInBlack) {
    HGLOBAL h = CI_CreateItem("Colour", CIT_COLOR, RGB(255, 0, 0), 0);
    // The frame lies 3 pixels in from each side: in a 40 x 16 area it runs from x 3 to 36 and from
    // y 3 to 12, with the colour filling 4 to 35 and 4 to 11.
    Canvas value(40, 16);
    CI_DrawItem(value.dc(), RECT{0, 0, 40, 16}, h);
    EXPECT_EQ(value.at(2, 2), kWhite);
    EXPECT_EQ(value.at(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(value.at(36, 12), RGB(0, 0, 0));
    EXPECT_EQ(value.at(37, 13), kWhite);
    EXPECT_EQ(value.at(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(value.at(35, 11), RGB(255, 0, 0));
    CI_DestroyItem(h);
}

TEST_F(DrawingTest, SeparatorIsAThreePixelBar) {
    HGLOBAL h = CI_CreateItem("", CIT_LABEL, RGB(0, 0, 128), 0);
    // Three rows centred in 15 start at (15 - 3) / 2 = 6 and end at 8. The bar keeps 2 pixels free
    // at both ends, so it covers x 2 to 97.
    Canvas value(100, 15);
    CI_DrawItem(value.dc(), RECT{0, 0, 100, 15}, h);
    for (int y = 0; y < 15; ++y) {
        bool inBar = y >= 6 && y < 9;
        EXPECT_EQ(value.at(50, y), inBar ? RGB(0, 0, 128) : kWhite) << "y " << y;
    }
    EXPECT_EQ(value.at(1, 7), kWhite);
    EXPECT_EQ(value.at(2, 7), RGB(0, 0, 128));
    EXPECT_EQ(value.at(97, 7), RGB(0, 0, 128));
    EXPECT_EQ(value.at(98, 7), kWhite);
    CI_DestroyItem(h);
}

TEST_F(DrawingTest, FolderShowsItsBitmapAndCaptionInItsColour) {
    HGLOBAL h = CI_CreateItem("Letters", CIT_LABEL, RGB(128, 0, 0), 0);
    // CIF_FOLDER includes the CIF_OPEN bit, as the mask used for the closed folder below shows, so
    // this folder is open.
    CI_Lock(h)->Flags = CIF_FOLDER;
    CI_Unlock(h);
    Canvas value(200, 17);
    CI_DrawItem(value.dc(), RECT{0, 0, 200, 17}, h);

    Canvas expected(200, 17);
    HDC memory = CreateCompatibleDC(expected.dc());
    HBITMAP previous = SelectObject(memory, hbOpenFolder);
    // The 13 pixel bitmap is centred in the 17 pixel height: (17 - 13) / 2 = 2.
    BitBlt(expected.dc(), 1, 2, 13, 13, memory, 0, 0, SRCCOPY);
    // The shared bitmap is taken out again before the DC goes, because a bitmap can be selected
    // into just one DC at a time.
    SelectObject(memory, previous);
    DeleteDC(memory);
    // The bitmap at x 1, the left edge moved past it by its width + 2, the caption 1 further in.
    drawTextTransparent(expected.dc(), 13 + 2 + 1, 1, "Letters", RGB(128, 0, 0));
    EXPECT_TRUE(value.sameAs(expected, RECT{0, 0, 200, 17}));

    CI_Lock(h)->Flags = CIF_FOLDER & ~CIF_OPEN; // closed: the other bitmap
    CI_Unlock(h);
    Canvas closed(200, 17);
    CI_DrawItem(closed.dc(), RECT{0, 0, 200, 17}, h);
    // The rectangle covers exactly the 13 x 13 bitmap, so a difference must come from the picture
    // and not from the caption.
    EXPECT_FALSE(closed.sameAs(value, RECT{1, 2, 14, 15}));
    CI_DestroyItem(h);
}

TEST_F(DrawingTest, NumbersShowNoValue) {
    // Both number types are accepted as items, but their value area stays untouched even for a
    // value of 5.
    for (SHORT type : {CIT_INTEGER, CIT_FLOAT}) {
        HGLOBAL h = CI_CreateItem("n", type, 5, 0);
        Canvas value(100, 15);
        CI_DrawItem(value.dc(), RECT{0, 0, 100, 15}, h);
        EXPECT_TRUE(value.allWhite(RECT{0, 0, 100, 15}));
        CI_DestroyItem(h);
    }
}

} // namespace
