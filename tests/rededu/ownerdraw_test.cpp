// The measure-item and draw-item handlers, in an owner-drawn list box and called directly.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/rededu/rededu_fixture.h"
#include "tests/rededu/rededu_list.h"

namespace {

using rededutest::ItemList;
using rededutest::kListId;
using rededutest::recordOf;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The colour expected of the row's grid lines, which must stay the same when the row is
// highlighted.
constexpr COLORREF kGrid = RGB(192, 192, 192);

LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

class OwnerDrawTest : public rededutest::RededuTest {
protected:
    void SetUp() override {
        // Comes before the base SetUp takes its census, so blocks the display allocates belong to
        // the starting state and are not reported as leaks.
        testdisplay::install();
        RededuTest::SetUp();
    }
    // Works out the expected row height apart from the handler: the text height in the list's
    // font, from the high word of GetTextExtent, plus 3. A list with no font set answers 0, and
    // the DC's default font is measured.
    static SHORT rowHeightOf(HWND list) {
        HDC dc = GetDC(list);
        HFONT font(WORD(SendMessage(list, WM_GETFONT, 0, 0)));
        HFONT old = font ? SelectObject(dc, font) : HFONT();
        SHORT h = SHORT(HIWORD(GetTextExtent(dc, "A", 1)) + 3);
        if (old) SelectObject(dc, old);
        ReleaseDC(list, dc);
        return h;
    }
    // Counts the pixels of a colour in a rectangle of the list.
    static int count(const ItemList& l, RECT r, COLORREF color) {
        // The right and bottom edges are not counted, as usual for a RECT, so an empty rectangle
        // gives 0.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (l.pixel(x, y) == color) ++n;
        return n;
    }
};

TEST_F(OwnerDrawTest, RowsMeasureByTheFontAndHiddenRowsMeasureZero) {
    ItemList l(50, 50, 240, 120, tagCLB{80, 10, CLF_INDENT});
    l.add(CI_CreateItem("One", CIT_INTEGER, 1, 0));
    // A list with variable row heights asks for a height when the row is added, so the item must
    // be hidden before that. CI_SetHidden returns the item, which lets the calls nest.
    l.add(CI_SetHidden(CI_CreateItem("Hidden", CIT_INTEGER, 2, 0), 1));
    l.add(CI_CreateItem("Three", CIT_INTEGER, 3, 0));
    const SHORT h = rowHeightOf(l.list);
    EXPECT_EQ(SendMessage(l.list, LB_GETITEMHEIGHT, 0, 0), h);
    EXPECT_EQ(SendMessage(l.list, LB_GETITEMHEIGHT, 1, 0), 0);
    EXPECT_EQ(l.rowRect(2).top, h) << "the hidden row takes no room";

    // The width: the client width, plus the indentation of the item's level when indenting.
    HGLOBAL deep = CI_CreateItem("Deep", CIT_INTEGER, 0, 0);
    CI_Lock(deep)->Level = 3;
    CI_Unlock(deep);
    RECT client;
    GetClientRect(l.list, &client);
    MEASUREITEMSTRUCT mis;
    mis.itemData = deep.value();
    EXPECT_EQ(CI_WM_MEASUREITEM(l.list, WM_MEASUREITEM, kListId, LPARAM(&mis)), 0);
    // Level 3 at 10 pixels a level adds 30 to the client width.
    EXPECT_EQ(mis.itemWidth, UINT(client.right + 30));
    EXPECT_EQ(mis.itemHeight, UINT(h));
    // An empty list's request changes nothing.
    MEASUREITEMSTRUCT none;
    none.itemID = UINT(-1);
    // 99 is a marker that must still be there after the call; an itemID of -1 says there is no row
    // to measure.
    none.itemHeight = 99;
    CI_WM_MEASUREITEM(l.list, WM_MEASUREITEM, kListId, LPARAM(&none));
    EXPECT_EQ(none.itemHeight, 99u);
    EXPECT_EQ(none.itemWidth, 0u);
    // deep was never added to the list, so the list's destructor does not destroy it.
    CI_DestroyItem(deep);
    expectNoLocks();
}

TEST_F(OwnerDrawTest, SelectedOrdinaryRowIsHighlightedAndSelectedFolderIsNot) {
    ItemList l(50, 50, 240, 120, tagCLB{80, 0, 0});
    const COLORREF folderColor = RGB(128, 0, 0);
    HGLOBAL row = CI_CreateItem("Name", CIT_TEXT, text("Smith"), 0);
    HGLOBAL folder = CI_CreateItem("Letters", CIT_LABEL, LPARAM(folderColor), 0);
    // A plain assignment, so the flags the label fill had set are replaced and CIF_FOLDER alone
    // remains.
    CI_Lock(folder)->Flags = CIF_FOLDER;
    CI_Unlock(folder);
    l.add(row);
    l.add(folder);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    ASSERT_NE(highlight, kWhite);
    RECT r0 = l.rowRect(0), r1 = l.rowRect(1);
    // The vertical line is at x = 80, so the caption is counted up to 78 and the value from 81.
    // The last pixel row is left out because the grid line runs there.
    RECT caption0{1, r0.top, 79, SHORT(r0.bottom - 1)};
    RECT value0{81, r0.top, SHORT(r0.right - 1), SHORT(r0.bottom - 1)};

    // select() also pumps messages until idle, so the row has been repainted before its pixels are
    // read.
    l.select(0);
    EXPECT_EQ(l.pixel(78, r0.top + 1), highlight) << "the row's background";
    EXPECT_EQ(l.pixel(r0.right - 2, r0.top), highlight);
    EXPECT_GT(count(l, caption0, highlightText), 0) << "the caption in the highlight-text colour";
    EXPECT_GT(count(l, value0, highlightText), 0) << "the value in the highlight-text colour";
    // Without this, a caption drawn partly in black would still pass the count above.
    EXPECT_EQ(count(l, caption0, RGB(0, 0, 0)), 0);
    EXPECT_EQ(l.pixel(80, r0.top), kGrid) << "the grid lines stay grey";
    EXPECT_TRUE(recordOf(row).Flags & CIF_HIGHLIGHTED);
    EXPECT_EQ(count(l, r1, highlight), 0) << "the folder row is not selected";

    l.select(1);
    // The highlighted state is kept in the item's record between draws, so it has to be taken back
    // when the row is drawn unselected.
    EXPECT_FALSE(recordOf(row).Flags & CIF_HIGHLIGHTED) << "cleared at the row's next draw";
    EXPECT_EQ(count(l, r0, highlight), 0);
    EXPECT_FALSE(recordOf(folder).Flags & CIF_HIGHLIGHTED);
    EXPECT_EQ(count(l, r1, highlight), 0) << "a folder is never painted highlighted";
    EXPECT_EQ(l.pixel(r1.right - 2, r1.top + 1), kWhite);
    RECT folderCaption{16, r1.top, 120, SHORT(r1.bottom - 1)};
    EXPECT_GT(count(l, folderCaption, folderColor), 0) << "its caption in its own colour";
    expectNoLocks();
}

TEST_F(OwnerDrawTest, DrawItemIndentsByLevelAndLeavesTheDcAsItWas) {
    HGLOBAL h = CI_CreateItem("Caption", CIT_TEXT, text("Value"), 0);
    CI_Lock(h)->Level = 2;
    CI_Unlock(h);
    ItemList l(50, 50, 300, 60, tagCLB{100, 15, 7});
    // A fresh memory DC holds a bitmap of one pixel, so a 300 by 20 one is selected to give the
    // handler room to draw.
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateBitmap(300, 20, 1, 32, nullptr);
    HBITMAP oldBitmap = SelectObject(dc, bitmap);
    // The font, text colour and background mode are noted so that the handler can be shown to put
    // them back.
    const HFONT fontBefore(GetCurrentObject(dc, OBJ_FONT));
    const COLORREF textBefore = GetTextColor(dc);
    const int modeBefore = GetBkMode(dc);
    DRAWITEMSTRUCT dis;
    dis.itemState = ODS_SELECTED | ODS_FOCUS;
    dis.hwndItem = l.list;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, 300, 20};
    dis.itemData = h.value();
    EXPECT_EQ(CI_WM_DRAWITEM(l.list, WM_DRAWITEM, kListId, LPARAM(&dis)), 0);
    // The grid line lies at text height + 2, the last pixel row of a row measured at text height +
    // 3: a text height of 13 gives a row of 16 and a line at y = 15.
    const SHORT ch = SHORT(HIWORD(GetTextExtent(dc, "A", 1)) + 2);
    // Level 2 at 15 pixels a level moves the row's content by 30, and the caption column is 100
    // wide.
    EXPECT_EQ(GetPixel(dc, 130, 1), kGrid) << "the vertical line at 30 + 100";
    EXPECT_EQ(GetPixel(dc, 0, ch), kGrid) << "the grid line from the unindented edge";
    EXPECT_EQ(GetPixel(dc, 129, 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(HFONT(GetCurrentObject(dc, OBJ_FONT)), fontBefore);
    EXPECT_EQ(GetTextColor(dc), textBefore);
    EXPECT_EQ(GetBkMode(dc), modeBefore);

    // An empty list asks only for its focus: nothing is drawn.
    HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 300, 20};
    // Clears the row drawn above, so any pixel that is not white must come from the next call.
    FillRect(dc, &all, white);
    dis.itemID = UINT(-1);
    // There is no item behind this request, so the handler has to go by itemID before it uses
    // itemData.
    dis.itemData = 0;
    CI_WM_DRAWITEM(l.list, WM_DRAWITEM, kListId, LPARAM(&dis));
    for (int x = 0; x < 300; x += 7) EXPECT_EQ(GetPixel(dc, x, 5), kWhite);
    // The bitmap is taken out of the DC first, because it cannot be deleted while selected.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    CI_DestroyItem(h);
    expectNoLocks();
}

} // namespace
