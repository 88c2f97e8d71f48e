// The list box: the item store on its own, then real list box windows driven through the test
// display (owner-drawn rows of variable height with hidden rows, sorting through the owner,
// multiple and extended selection by keys and mouse).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <sys/stat.h>

#include "platform/user/controls/listbox_model.h"
#include "platform/user_controls.h"
#include "tests/platform/controls/lists_menus_fixture.h"

using namespace liststest;
using user::controls::ListBoxItem;
using user::controls::ListBoxModel;
using user::controls::SelectionMode;

namespace {

// Appends one row for each height, so row i gets the i-th number; the index -1 means at the end.
// The view height is set once all the rows are in, and a height of 0 makes a hidden row.
ListBoxModel modelWithHeights(std::initializer_list<int> heights, int viewHeight) {
    ListBoxModel m;
    for (int h : heights) {
        ListBoxItem it;
        it.height = h;
        m.insert(-1, it);
    }
    m.setViewHeight(viewHeight);
    return m;
}

} // namespace

TEST(ListBoxModel, HiddenRowsTakeNoRoomAndAreSkipped) {
    //                               0   1  2   3  4   5   6
    ListBoxModel m = modelWithHeights({10, 0, 20, 0, 0, 10, 30}, 35);
    // The row tops are running sums of the heights: 0, 10, 10, 30, 30, 30, 40, with the end at 70.
    // A hidden row shares its top with the next visible one, which is why rowY(5) is 30.
    EXPECT_EQ(m.rowY(2), 10);
    EXPECT_EQ(m.rowY(5), 30);
    EXPECT_EQ(m.rowAt(9), 0);
    EXPECT_EQ(m.rowAt(10), 2); // row 1 has no band
    EXPECT_EQ(m.rowAt(30), 5);
    // The heights add up to 70, so 70 is the first y below the last row.
    EXPECT_EQ(m.rowAt(70), -1);
    EXPECT_EQ(m.step(0, 1), 2);
    EXPECT_EQ(m.step(2, 1), 5);
    EXPECT_EQ(m.step(5, -1), 2);
    EXPECT_EQ(m.step(6, 1), 6); // nowhere further to go
    // A cut-off row counts as shown here: row 5 spans 30 to 40 and the view ends at 35. pageDown
    // below counts whole rows, so it stops at row 2.
    EXPECT_EQ(m.lastShown(), 5);
    EXPECT_EQ(m.pageDown(0), 2); // rows 0..2 fill 30 of 35
    EXPECT_EQ(m.maxTop(), 6);    // 30 + 10 would not fit
    // Row 6 spans 40 to 70, outside the view of 35, so the top has to move and the call returns
    // true. With row 6 on top, positions are measured from its old top: row 2 goes from 10 to 10 -
    // 40 = -30.
    EXPECT_TRUE(m.ensureShown(6));
    EXPECT_EQ(m.top(), 6);
    EXPECT_EQ(m.rowY(2), -30);

    // Both visible rows fit in 100 pixels, so there is nothing to scroll. The greatest top is then
    // the first visible row, 2, and not the hidden row 0.
    ListBoxModel hiddenFirst = modelWithHeights({0, 0, 10, 10}, 100);
    EXPECT_EQ(hiddenFirst.first(), 2);
    EXPECT_EQ(hiddenFirst.maxTop(), 2);
}

TEST(ListBoxModel, SortedInsertionIsStableAndLogarithmic) {
    ListBoxModel m;
    int compares = 0;
    // The new item comes as an object and the other one as a row number, which is looked up in the
    // model while the insertion is still running. A negative result puts the new item before that
    // row.
    auto compare = [&](const ListBoxItem& n, int e) {
        ++compares;
        DWORD other = m.item(e).data;
        return n.data / 10 < other / 10 ? -1 : (n.data / 10 > other / 10 ? 1 : 0);
    };
    std::mt19937 random(7);
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        ListBoxItem it;
        // The sort key is data / 10, so the last digit does not count in a comparison: 4210 and
        // 4217 are equal, both with key 421.
        it.data = DWORD(random() % 5000) * 10 + DWORD(i % 10); // equal keys keep insertion order
        m.insertSorted(it, compare);
    }
    for (int i = 1; i < n; ++i)
        ASSERT_LE(m.item(i - 1).data / 10, m.item(i).data / 10);
    // For 2000 rows log2 is just under 11, so the limit is 12 comparisons a row, 24,000 in all. A
    // linear scan would need far more than that.
    EXPECT_LE(compares, n * int(std::ceil(std::log2(n)) + 1));
}

// A list filled in its own order (an index from a sorted source) pays one comparison a row.
TEST(ListBoxModel, SortedInsertionInOrderComparesOnceARow) {
    ListBoxModel m;
    int compares = 0;
    auto compare = [&](const ListBoxItem& n, int e) {
        ++compares;
        DWORD other = m.item(e).data;
        return n.data < other ? -1 : (n.data > other ? 1 : 0);
    };
    // Each key is at least as great as the one before it, the repeated 2 included, so a comparison
    // with the last row settles its place.
    for (DWORD key : {1u, 2u, 2u, 3u, 5u, 8u}) m.insertSorted(ListBoxItem{"", key, 10, false}, compare);
    // Six rows cost five comparisons because the first one meets an empty list.
    EXPECT_EQ(compares, 5);
    // 4 is less than the last key, 8, so comparing with the last row is not enough; the search
    // puts it between 3 and 5.
    m.insertSorted(ListBoxItem{"", 4, 10, false}, compare); // out of order: searched
    std::vector<DWORD> keys;
    for (int i = 0; i < m.count(); ++i) keys.push_back(m.item(i).data);
    EXPECT_EQ(keys, (std::vector<DWORD>{1, 2, 2, 3, 4, 5, 8}));
}

TEST(ListBoxModel, SelectionIndexesFollowInsertAndErase) {
    ListBoxModel m(SelectionMode::Extended);
    for (int i = 0; i < 5; ++i)
        m.insert(-1, ListBoxItem{"", DWORD(i), 10, false});
    // Rows 1 to 3 are selected, with the anchor and the caret at the two ends. Inserting at row 0
    // must move all of them by one, to 2..4, 2 and 4, or they would point at other items.
    m.setRange(1, 3, true);
    m.setAnchor(1);
    m.setCaret(3);
    m.insert(0, ListBoxItem{"", 99, 10, false});
    EXPECT_EQ(m.selectedItems(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m.anchor(), 2);
    EXPECT_EQ(m.caret(), 4);
    // Row 3 is the middle one of the selected rows 2, 3 and 4. Its selection goes with it, and the
    // old row 4 moves up to 3 still selected, which leaves {2, 3}.
    m.erase(3);
    EXPECT_EQ(m.selectedCount(), 2);
    EXPECT_EQ(m.selectedItems(), (std::vector<int>{2, 3}));
}

// ---- windows ---------------------------------------------------------------------------------

namespace {

// What the owner was asked to do for its lists. ids and states grow together, one entry in each
// for a WM_DRAWITEM, so equal positions belong to the same draw.
struct DrawLog {
    std::vector<UINT> ids;
    std::vector<UINT> states;
    int compares = 0;
    std::vector<DWORD> deleted;
};
// Global because the handler is a plain function with no object to write to. It outlives a test,
// so SetUp empties it.
DrawLog g_draw;

// Item data d measures d % 100 pixels high (0: a hidden row) and sorts by d / 100.
LRESULT ownerDrawHandler(HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // 318 gives 18 pixels, and 200 gives 0, a hidden row.
        mis->itemHeight = mis->itemData % 100;
        handled = true;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        g_draw.ids.push_back(dis->itemID);
        g_draw.states.push_back(dis->itemState);
        // Item -1 stands for the focus of an empty list. It is logged like the others, but there
        // is no row to fill.
        if (dis->itemID != UINT(-1)) {
            // The fill colour carries the selection state to the screen, blue for selected and
            // green for not, so a test can read it back from one pixel.
            HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
        }
        handled = true;
        return TRUE;
    }
    case WM_COMPAREITEM: {
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        ++g_draw.compares;
        // Equal items give the answer 0, which looks the same as no answer. The flag makes
        // ownerProc return it instead of passing the message on to DefWindowProc.
        handled = true;
        DWORD a = cis->itemData1 / 100, b = cis->itemData2 / 100;
        return a < b ? -1 : a > b ? 1 : 0;
    }
    case WM_DELETEITEM:
        // The data is logged and not the row number, since rows move up as others are deleted
        // while the data still tells which item went.
        g_draw.deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData);
        handled = true;
        return TRUE;
    // handled stays false here, so ownerProc lets DefWindowProc answer.
    default: return 0;
    }
}

class ListBoxWindowTest : public ListsTest {
protected:
    // The order matters. The base SetUp replaces owner() and would wipe a handler set before it,
    // and the handler must be in place before any list is made, because an owner-drawn list asks
    // its parent for row heights.
    void SetUp() override {
        ListsTest::SetUp();
        g_draw = DrawLog();
        owner().handler = ownerDrawHandler;
        m_parent = makeParent();
    }
    // Makes a list with the control id 7, which the tests look for in the WM_COMMANDs. height is
    // the outer height: WS_BORDER takes one pixel from the top and one from the bottom. The
    // messages are pumped before returning, so the first painting is already in g_draw.
    HWND makeList(DWORD style, int height = 100) {
        HWND list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, height, m_parent,
                                 HMENU(WORD(7)), HINSTANCE(), nullptr);
        testdisplay::pumpUntilIdle();
        return list;
    }
    // The rectangle is in client coordinates and moves with scrolling. A refused row fails the
    // test and returns an empty rectangle.
    static RECT itemRect(HWND list, int i) {
        RECT r{};
        EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&r)), 1);
        return r;
    }
    HWND m_parent;
};

} // namespace

TEST_F(ListBoxWindowTest, VariableOwnerDrawnRowsWithHiddenOnes) {
    HWND list = makeList(LBS_OWNERDRAWVARIABLE | LBS_NOTIFY);
    ASSERT_TRUE(list);
    SetFocus(list);
    testdisplay::pumpUntilIdle();
    // An empty list with the focus still draws its focus: item -1.
    ASSERT_FALSE(g_draw.ids.empty());
    EXPECT_EQ(g_draw.ids.back(), UINT(-1));
    EXPECT_TRUE(g_draw.states.back() & ODS_FOCUS);

    // The heights come out as 20, 0, 18, 0 and 12, so the tops are 0, 20, 20, 38 and 38. An
    // owner-drawn list without strings takes lParam itself as the item data, not as a pointer.
    for (DWORD d : {120u, 200u, 318u, 400u, 512u})
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(d));
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 1, 0), 0);
    EXPECT_EQ(itemRect(list, 0).top, 0);
    EXPECT_EQ(itemRect(list, 0).bottom, 20);
    EXPECT_EQ(itemRect(list, 1).top, 20);
    EXPECT_EQ(itemRect(list, 1).bottom, 20); // hidden: no room
    EXPECT_EQ(itemRect(list, 2).top, 20);
    EXPECT_EQ(itemRect(list, 4).top, 38);
    EXPECT_EQ(itemRect(list, 4).right, 150);
    RECT none{};
    EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 9, LPARAM(&none)), LB_ERR);

    // Without strings the text is the item data.
    DWORD data = 0;
    // The length returned is the size of the DWORD copied out, 4 bytes, and not a count of
    // characters.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, LPARAM(&data)), 4);
    EXPECT_EQ(data, 318u);

    // Cleared so that the count of draws of row 1 below starts here.
    g_draw.ids.clear();
    testdisplay::clickWindow(list, 20, 25); // row 2
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // The log runs from the making of the list: the first code comes from SetFocus above, the
    // second from the click.
    EXPECT_EQ(codesFrom(list), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
    EXPECT_EQ(std::count(g_draw.ids.begin(), g_draw.ids.end(), 1u), 0) << "a hidden row is never drawn";
    EXPECT_EQ(testdisplay::windowPixel(list, 20, 25), RGB(0, 0, 255));
    EXPECT_EQ(testdisplay::windowPixel(list, 20, 5), RGB(0, 255, 0));

    testdisplay::pressKey(VK_UP);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "UP passes over the hidden row 1";
    // Three presses from row 0: the first goes to 2, the second to 4, and the third has nowhere
    // further to go.
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "row 3 is hidden as well";
    testdisplay::pressKey(VK_HOME);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);

    // Showing a hidden row moves the rows after it down.
    SendMessage(list, LB_SETITEMHEIGHT, 1, 15);
    // Row 1 now takes 15 pixels below the 20 of row 0, so row 2 starts at 35.
    EXPECT_EQ(itemRect(list, 2).top, 35);

    SendMessage(list, LB_DELETESTRING, 4, 0);
    EXPECT_EQ(g_draw.deleted, (std::vector<DWORD>{512u}));
    DestroyWindow(list);
    // One item was deleted by message and the other four go with the window.
    EXPECT_EQ(g_draw.deleted.size(), 5u) << "destroying the list deletes every item";
}

TEST_F(ListBoxWindowTest, SortedOwnerDrawnListAsksTheOwnerToCompare) {
    HWND list = makeList(LBS_OWNERDRAWFIXED | LBS_SORT);
    std::vector<DWORD> keys;
    std::mt19937 random(3);
    const int n = 500;
    for (int i = 0; i < n; ++i)
        keys.push_back(DWORD(random() % 1000) * 100 + 16);
    for (DWORD k : keys)
        ASSERT_GE(SendMessage(list, LB_ADDSTRING, 0, LPARAM(k)), 0);
    std::stable_sort(keys.begin(), keys.end(), [](DWORD a, DWORD b) { return a / 100 < b / 100; });
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(DWORD(SendMessage(list, LB_GETITEMDATA, WPARAM(i), 0)), keys[std::size_t(i)]);
    // For 500 rows log2 rounds up to 9, so the limit is 10 comparisons a row, 5000 in all. It is
    // checked before the insertions below can add to the count.
    EXPECT_LE(g_draw.compares, n * (int(std::ceil(std::log2(n))) + 1));
    // LB_INSERTSTRING puts the item where it is told, sorted or not.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, LPARAM(99999916)), 0);
    // The list now holds 501 rows, so 505 lies past the end and is refused rather than turned into
    // an append.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, WPARAM(n + 5), LPARAM(16)), LB_ERR);
}

TEST_F(ListBoxWindowTest, SortedStringsFindAndLetters) {
    HWND list = makeList(LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER);
    // Sorted without regard to case, the rows are Apple, apricot, banana, beet, Cherry, pear,
    // numbered 0 to 5. The row numbers below rest on this order.
    for (const char* s : {"pear", "Apple", "banana", "apricot", "Cherry", "beet"})
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
    char text[32];
    SendMessage(list, LB_GETTEXT, 0, LPARAM(text));
    EXPECT_STREQ(text, "Apple");
    SendMessage(list, LB_GETTEXT, 5, LPARAM(text));
    EXPECT_STREQ(text, "pear");
    // The search starts after the row given, so -1 starts at the top and finds banana at 2, and
    // starting from 2 finds beet at 3.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, WPARAM(-1), LPARAM("B")), 2);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 2, LPARAM("B")), 3);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("CHERRY")), 4);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, WPARAM(-1), LPARAM("z")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, WPARAM(-1), LPARAM("ap")), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);

    SetFocus(list);
    // Row 0 is selected at this point. Each letter looks on from the selected row: banana at 2,
    // beet at 3, then round to banana again.
    testdisplay::typeText("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    testdisplay::typeText("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    testdisplay::typeText("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "letters wrap round";
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 6);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 9, 0), LB_ERR);

    // The selected row shows in the highlight colour.
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, 2, LPARAM(&r));
    // The pixel is near the right edge, clear of the short text, so it shows the background of the
    // row.
    EXPECT_EQ(testdisplay::windowPixel(list, r.right - 2, r.top + 3), GetSysColor(COLOR_HIGHLIGHT));
}

// With redraw off a fill leaves the scroll bar and the screen alone; the redraw brings both up to
// date. Each sorted insertion, with redraw off or on, returns the row its string went to, also
// across the row store's blocks.
TEST_F(ListBoxWindowTest, RedrawOffDefersScrollBarAndPaintAndSortedIndexesHold) {
    HWND list = makeList(LBS_SORT | WS_VSCROLL | WS_BORDER);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    std::mt19937 random(3);
    char text[32];
    for (int i = 0; i < 3000; ++i) {
        std::snprintf(text, sizeof text, "row %05u", unsigned(random() % 100000));
        LRESULT at = SendMessage(list, LB_ADDSTRING, 0, LPARAM(text));
        char back[32] = {};
        // Read back at once, because a later insertion may push this string to another row.
        SendMessage(list, LB_GETTEXT, WPARAM(at), LPARAM(back));
        ASSERT_STREQ(back, text) << i;
        if (i == 1500) SendMessage(list, WM_SETREDRAW, TRUE, 0); // the second half with redraw on
    }
    int low = -1, high = -1;
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    GetScrollRange(list, SB_VERT, &low, &high);
    // 100 pixels less the border leave 98, so even rows of one pixel could not show more than 98
    // at a time. 3000 rows less a page therefore stay above 2900.
    EXPECT_GT(high, 2900) << "the redraw sets the scroll range";
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const char* s : {"b", "a", "c"}) SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
    GetScrollRange(list, SB_VERT, &low, &high);
    // The list holds three rows by now, but the bar still has the range of the 3000.
    EXPECT_GT(high, 2900) << "with redraw off the scroll bar waits";
    testdisplay::pumpUntilIdle();
    // The rows themselves do not wait for the redraw: the new content is there and sorted.
    SendMessage(list, LB_GETTEXT, 0, LPARAM(text));
    EXPECT_STREQ(text, "a");
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    testdisplay::pumpUntilIdle();
    GetScrollRange(list, SB_VERT, &low, &high);
    EXPECT_EQ(high, 0) << "three rows need no scrolling";
    // The rows are painted: some text pixel of the first row is dark.
    RECT r = itemRect(list, 0);
    bool ink = false;
    // Looks for one pixel of the exact text colour in the first 20 columns; both loops stop at the
    // first one found.
    for (int x = r.left; x < r.left + 20 && !ink; ++x)
        for (int y = r.top; y < r.bottom && !ink; ++y)
            ink = testdisplay::windowPixel(list, x, y) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_TRUE(ink);
}

TEST_F(ListBoxWindowTest, ExtendedSelectionByMouseAndKeys) {
    HWND list = makeList(LBS_EXTENDEDSEL | LBS_NOTIFY, 160);
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g"})
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
    int h = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(h, 0);
    // The middle of row i, as long as the list has not scrolled: with rows of 16 pixels, row 2
    // gives 40.
    auto rowY = [&](int i) { return i * h + h / 2; };
    auto selected = [&] {
        int items[16];
        int n = int(SendMessage(list, LB_GETSELITEMS, 16, LPARAM(items)));
        // LB_GETSELITEMS returns a negative number on failure. The max turns that into an empty
        // result, where items + n would point before the array.
        return std::vector<int>(items, items + std::max(n, 0));
    };
    testdisplay::clickWindow(list, 20, rowY(1));
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    // Extends from the row clicked before, the anchor 1, to 4. The control click after it takes
    // out row 2 alone and leaves the caret there.
    clickWith(list, 20, rowY(4), VK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));
    clickWith(list, 20, rowY(2), VK_CONTROL);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 2);

    // A drag selects from where it started to where it is.
    testdisplay::dragWindow(list, {20, SHORT(rowY(5))}, {20, SHORT(rowY(6))});
    EXPECT_EQ(selected(), (std::vector<int>{5, 6}));

    // Keys: DOWN selects the next row alone, SHIFT+DOWN extends from the anchor.
    testdisplay::pressKey(VK_UP);
    EXPECT_EQ(selected(), (std::vector<int>{5}));
    testdisplay::keyDown(VK_SHIFT);
    // With SHIFT held the anchor stays at 5 while the caret goes to 4 and then 3, so the selection
    // grows to 3..5.
    testdisplay::pressKey(VK_UP);
    testdisplay::pressKey(VK_UP);
    testdisplay::keyUp(VK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR) << "LB_SETCURSEL is for single selection";
    // Adds rows 0 to 1, first and last packed in lParam, and leaves the other selected rows alone.
    SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1));
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 3, 4, 5}));
    // The row -1 stands for all rows, so this clears the whole selection.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    for (const Command& c : owner().commands)
        EXPECT_EQ(c.id, 7u);
}

TEST_F(ListBoxWindowTest, MultipleSelectionTogglesWithClickAndSpace) {
    HWND list = makeList(LBS_MULTIPLESEL | LBS_NOTIFY);
    for (const char* s : {"a", "b", "c", "d"})
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
    int h = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    testdisplay::clickWindow(list, 20, h / 2);
    testdisplay::clickWindow(list, 20, 2 * h + h / 2);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
    // The second click on row 0 takes it out again, leaving row 2 selected and the caret on row 0.
    // DOWN then moves the caret to row 1, which is the row SPACE selects.
    testdisplay::clickWindow(list, 20, h / 2);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 0, 0), 0);
    testdisplay::pressKey(VK_DOWN); // the caret moves, the selection stays
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 1);
    testdisplay::pressKey(VK_SPACE);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
}

TEST_F(ListBoxWindowTest, DoubleClickNotifiesWithClassicPacking) {
    HWND list = makeList(LBS_NOTIFY);
    SendMessage(list, LB_ADDSTRING, 0, LPARAM("one"));
    SendMessage(list, LB_ADDSTRING, 0, LPARAM("two"));
    testdisplay::doubleClickWindow(list, 20, 3);
    ASSERT_FALSE(owner().commands.empty());
    // A reference into the log, so it must not be used once another command arrives and the vector
    // may grow. The checks below come before the next message is sent.
    const Command& last = owner().commands.back();
    EXPECT_EQ(last.code, LBN_DBLCLK);
    EXPECT_EQ(last.id, 7u);
    EXPECT_EQ(last.control, list);
    // Redraw off: changes are not painted until it comes back on.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    testdisplay::pumpUntilIdle();
    // The text row that was here is gone, so the background colour shows that the redraw painted
    // the emptied list.
    EXPECT_EQ(testdisplay::windowPixel(list, 20, 3), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListBoxWindowTest, DirectoryListingByPatternWithDirectories) {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lbdir-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::string dir = pattern;
    for (const char* name : {"/b.TDB", "/a.tdb", "/notes.txt"})
        fclose(fopen((dir + name).c_str(), "w"));
    mkdir((dir + "/sub").c_str(), 0700);
    HWND list = makeList(LBS_SORT);
    std::string search = dir + "/*.TDB";
    EXPECT_GE(SendMessage(list, LB_DIR, DDL_DIRECTORY, LPARAM(search.c_str())), 0);
    std::vector<std::string> names;
    char text[64];
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        names.push_back(text);
    }
    // The pattern matches without regard to case, so a.tdb is in and notes.txt is not.
    // DDL_DIRECTORY adds the directories in brackets, whatever the pattern says, and they sort
    // before the files.
    EXPECT_EQ(names, (std::vector<std::string>{"[..]", "[sub]", "a.tdb", "b.TDB"}));
    std::filesystem::remove_all(dir);
}

// Row numbers are 16-bit in the messages: past 32,767 rows a list refuses more rather than
// holding rows nobody can reach and a count that wraps.
TEST_F(ListBoxWindowTest, RefusesRowsPastTheSixteenBitLimit) {
    HWND list = makeList(LBS_OWNERDRAWFIXED | LBS_NOTIFY);
    // Keeps the list from repainting while it is filled with tens of thousands of rows.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    constexpr int kMax = 32767;
    for (int i = 0; i < kMax; ++i)
        ASSERT_EQ(SendMessage(list, LB_ADDSTRING, 0, LPARAM(i)), i);
    // Leaves just the notifications of the three refusals below to be counted.
    owner().commands.clear();
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, LPARAM(99999)), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, LPARAM(99999)), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, WPARAM(-1), LPARAM(99999)), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), kMax);
    ASSERT_EQ(owner().commands.size(), 3u);
    // LBN_ERRSPACE is negative, -2, but the code travels in a 16-bit word and arrives as 65534,
    // hence the cast.
    EXPECT_EQ(owner().commands.back().code, WORD(LBN_ERRSPACE)); // the notification word
    // The refused rows went nowhere: the first and the last rows are the ones first added.
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, WPARAM(kMax - 1), 0), kMax - 1);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, WPARAM(kMax - 1), 0), kMax - 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), kMax - 1);
    // Room made is room to use.
    ASSERT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), kMax - 1);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 5, LPARAM(123456)), 5);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 5, 0), 123456);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, LPARAM(7)), LB_ERRSPACE);
}

// Without LBS_NOINTEGRALHEIGHT a list of fixed rows shows no cut-off row: it shrinks to whole rows
// when made, when sized, and when its font changes (fitted from the height it was given, not from
// the last fitted one). Lists of variable rows and those that ask otherwise keep their height.
TEST_F(ListBoxWindowTest, ShowsWholeRowsUnlessToldOtherwise) {
    auto clientHeight = [](HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        return int(r.bottom);
    };
    HWND fitted = makeList(LBS_SORT | WS_VSCROLL | WS_BORDER, 100);
    const int row = int(SendMessage(fitted, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(row, 0);
    // 98 is the 100 asked for less the border. If rows filled it exactly, a list that does no
    // fitting would pass as well.
    ASSERT_NE(98 % row, 0) << "the fixture must give a height that is not whole rows";
    // The integer division drops the part of a row: with rows of 16 pixels, 98 / 16 * 16 = 96.
    EXPECT_EQ(clientHeight(fitted), 98 / row * row);

    SetWindowPos(fitted, HWND(), 0, 0, 150, 70, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(clientHeight(fitted), 68 / row * row);

    LOGFONT lf{};
    // A negative height asks for the size of the characters, here twice the old row, so the rows
    // must grow and the fit must change.
    lf.lfHeight = -2 * row;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT big = CreateFontIndirect(&lf);
    SendMessage(fitted, WM_SETFONT, WPARAM(big.value()), TRUE);
    const int bigRow = int(SendMessage(fitted, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(clientHeight(fitted), 68 / bigRow * bigRow);
    SendMessage(fitted, WM_SETFONT, WPARAM(GetStockObject(SYSTEM_FONT).value()), TRUE);
    // With rows of 16 and then 36 pixels, the big font fits 68 to 36. Going back must give 64;
    // fitting from the 36 would give 32.
    EXPECT_EQ(clientHeight(fitted), 68 / row * row) << "fitted again from the height it was given";
    DestroyWindow(fitted);
    DeleteObject(big);

    EXPECT_EQ(clientHeight(makeList(LBS_NOINTEGRALHEIGHT | WS_BORDER, 100)), 98);
    EXPECT_EQ(clientHeight(makeList(LBS_OWNERDRAWVARIABLE | WS_BORDER, 100)), 98);
    // Less the border this leaves half a row, and rounding down to whole rows would leave a list
    // of height 0.
    EXPECT_EQ(clientHeight(makeList(WS_BORDER, row / 2 + 2)), row / 2) << "lower than one row: kept";
}
