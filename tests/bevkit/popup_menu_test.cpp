// The 3D popup menu on the test display: layout in MenuFont, highlight and choice with the
// injected mouse, cascading submenus, the check mark and the commands the owner receives.
#include <vector>

#include "bevkit/bevkitmen/menu3d.h"
#include "platform/menus.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

namespace {

// Drives GLTrackPopupMenu3D with real menus and injected mouse input, then checks window
// rectangles, single pixels of the popup and the WM_COMMAND ids that reach the owner. The fixture
// enables the library, creates the owner window whose procedure stores those ids in a global list,
// and measures one letter so that the tests can compute row positions instead of fixing them to
// one font. Tests build a menu, open it with track, press, move or release at client coordinates,
// and drain the message queue before they expect a command.
std::vector<WPARAM> g_commands;

// Keeps the wParam of WM_COMMAND in arrival order, so a test can compare the whole list and notice
// a missing, extra or doubled command.
LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        g_commands.push_back(wParam);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        startModules();
        // Must come before the measurement at the end of SetUp, because MenuFont exists only while
        // the library is enabled.
        GLEnable();
        // The list is global and outlives the fixture, so commands of the previous test would
        // still be in it.
        g_commands.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = platform::programInstance();
        wc.lpszClassName = "PopupMenuTestOwner";
        RegisterClass(&wc);
        // The owner stands well away from the area around (100, 100) where the tests open their
        // popups, so it does not get in the way of the injected mouse.
        m_owner = CreateWindow("PopupMenuTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 500, 200,
                               100, HWND(), HMENU(), platform::programInstance(), nullptr);
        // The height of "A" in MenuFont, as the layout measures it.
        Canvas probe(4, 4);
        HFONT previous = SelectObject(probe.dc(), bevkit::shared().MenuFont);
        m_letter = GLText3DHeight(probe.dc(), "A", 0);
        SelectObject(probe.dc(), previous);
    }
    void TearDown() override {
        // DestroyMenu also destroys attached submenus, which is why tests put only the top menu
        // into m_menus; listing a submenu too would destroy it twice.
        for (HMENU menu : m_menus)
            DestroyMenu(menu);
        // The window goes before its class, since a class cannot be unregistered while a window of
        // it exists.
        if (IsWindow(m_owner)) DestroyWindow(m_owner);
        UnregisterClass("PopupMenuTestOwner", platform::programInstance());
        GLDisable();
    }

    HMENU menu() {
        HMENU m = CreatePopupMenu();
        m_menus.push_back(m);
        return m;
    }

    // Opens m with the owner as the receiver of its commands. Pending messages, such as the first
    // paint, are handled before the popup is returned, so the caller can read pixels at once.
    // items stays null unless a test supplies its own looks.
    HWND track(HMENU m, int x = 100, int y = 100, _MENUITEM3D* items = nullptr) {
        _MENU3D ms{};
        ms.hwndParent = m_owner;
        ms.x = SHORT(x);
        ms.y = SHORT(y);
        ms.hmenu = m;
        ms.mi = items;
        HWND popup = GLTrackPopupMenu3D(&ms);
        testdisplay::pumpUntilIdle();
        return popup;
    }

    // A client rectangle starts at 0, 0, so its right and bottom are the size.
    static SIZE clientSize(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        return {r.right, r.bottom};
    }
    static POINT screen(HWND hwnd, int x, int y) { return testdisplay::clientToScreen(hwnd, x, y); }
    // x and y are client coordinates, converted to the screen on every call, so the same numbers
    // work for a popup and a submenu wherever they stand.
    static void press(HWND hwnd, int x, int y) {
        POINT p = screen(hwnd, x, y);
        testdisplay::mouseDown(p.x, p.y);
    }
    static void release(HWND hwnd, int x, int y) {
        POINT p = screen(hwnd, x, y);
        testdisplay::mouseUp(p.x, p.y);
    }
    static void moveTo(HWND hwnd, int x, int y) {
        POINT p = screen(hwnd, x, y);
        testdisplay::moveTo(p.x, p.y);
    }

    HWND m_owner;
    std::vector<HMENU> m_menus;
    int m_letter = 0;
};

} // namespace

TEST_F(PopupMenuTest, LayoutOfItemsAndSeparator) {
    HMENU m = menu();
    AppendMenu(m, MF_STRING, 11, "A");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, 12, "B");
    HWND popup = track(m, 100, 120);
    ASSERT_TRUE(popup);
    // Items are "A" + 2 high, the separator "A" high, from 3 down (3, 18, 31 and 48 for 13).
    int second = 3 + m_letter + 2;
    int third = second + m_letter;
    SIZE size = clientSize(popup);
    EXPECT_EQ(size.cy, third + m_letter + 2 + 2);
    Canvas probe(4, 4);
    HFONT previous = SelectObject(probe.dc(), bevkit::shared().MenuFont);
    // The 28 is 14 pixels left of the text plus 14 right of it, and the wider of the two items
    // decides.
    EXPECT_EQ(size.cx, std::max(GLText3DWidth(probe.dc(), "A", 0), GLText3DWidth(probe.dc(), "B", 0)) + 28);
    SelectObject(probe.dc(), previous);
    RECT window;
    GetWindowRect(popup, &window);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 120);
    // The raised panel, and the separator: white over dark gray from x 14, maxw - 28 long.
    EXPECT_EQ(testdisplay::windowPixel(popup, 0, 0), kBlack);
    EXPECT_EQ(testdisplay::windowPixel(popup, 1, 1), kWhite);
    // With a letter height of 13 the separator starts at 18, so line is 18 + 6 - 1 = 23 and the
    // dark gray row is 24.
    int line = second + m_letter / 2 - 1;
    EXPECT_EQ(testdisplay::windowPixel(popup, 14, line), kWhite);
    EXPECT_EQ(testdisplay::windowPixel(popup, 14, line + 1), kDarkGray);
    // The last white column. Together with the first at 14 and the plain face just outside both
    // ends, this pins the length of the line exactly.
    EXPECT_EQ(testdisplay::windowPixel(popup, size.cx - 15, line), kWhite);
    EXPECT_EQ(testdisplay::windowPixel(popup, size.cx - 14, line), kLightGray);
    EXPECT_EQ(testdisplay::windowPixel(popup, 13, line), kLightGray);
}

TEST_F(PopupMenuTest, EmptyMenuIsZeroWideAndFiveHigh) {
    HWND popup = track(menu());
    ASSERT_TRUE(popup);
    // Without items only the 3 pixels above the first row and the 2 below the last remain, and the
    // 28 pixels of side space are not added either.
    EXPECT_EQ(clientSize(popup), (SIZE{0, 5}));
}

TEST_F(PopupMenuTest, CheckMarkAtFiveAndTextAtFourteen) {
    HMENU m = menu();
    AppendMenu(m, MF_STRING | MF_CHECKED, 21, "Checked");
    HWND popup = track(m);
    ASSERT_TRUE(popup);
    // Row 1 of the check mark, "LLLLLLKK", at (5, 3 + 3).
    EXPECT_EQ(testdisplay::windowPixel(popup, 10, 6), kLightGray);
    // The six L columns cover x 5 to 10, so the two K columns fall on 11 and 12.
    EXPECT_EQ(testdisplay::windowPixel(popup, 11, 6), kBlack);
    EXPECT_EQ(testdisplay::windowPixel(popup, 12, 6), kBlack);
    // Row 4 of the mark, "KKLKKLLL", lies at y 6 + 3 = 9 and is black from its first column.
    EXPECT_EQ(testdisplay::windowPixel(popup, 5, 9), kBlack);
    // Text: its ink starts at x 14 or just after, black.
    HBITMAP shot = testdisplay::captureWindow(popup);
    ASSERT_TRUE(shot);
    Canvas canvas(clientSize(popup).cx, clientSize(popup).cy);
    GLDrawBitmap(canvas.dc(), 0, 0, shot, SRCCOPY);
    DeleteObject(shot);
    // The search begins at x 13, just past the mark's last column, and stops 3 pixels before the
    // right edge, so neither the mark nor the edge of the panel counts as ink.
    RECT ink = canvas.boundsOfOtherThan(kLightGray, {13, 3, SHORT(canvas.width() - 3), SHORT(3 + m_letter)});
    // The range leaves room for the empty margin a glyph may have on its left.
    EXPECT_GE(ink.left, 14);
    EXPECT_LE(ink.left, 16);
}

TEST_F(PopupMenuTest, ClickChoosesTheItemAndClosesThePopup) {
    HMENU m = menu();
    AppendMenu(m, MF_STRING, 31, "First");
    AppendMenu(m, MF_STRING | MF_GRAYED, 32, "Grayed");
    HWND popup = track(m);
    ASSERT_TRUE(popup);
    int second = 3 + m_letter + 2;
    press(popup, 20, second + 3);
    // Highlighted: a sunken bevel from x 2.
    EXPECT_EQ(testdisplay::windowPixel(popup, 2, second - 1), kDarkGray);
    // The bevel runs from one row above the item's start to second + m_letter, rows 17 to 31 for a
    // letter height of 13.
    EXPECT_EQ(testdisplay::windowPixel(popup, clientSize(popup).cx - 3, second + m_letter), kWhite);
    release(popup, 20, second + 3);
    testdisplay::pumpUntilIdle();
    // A grayed item is chosen like any other.
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{32}));
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(PopupMenuTest, ReleasingOnTheSeparatorChoosesNothing) {
    HMENU m = menu();
    AppendMenu(m, MF_STRING, 41, "A");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, 42, "B");
    HWND popup = track(m);
    int separator = 3 + m_letter + 2;
    // The button goes down on the first item, which highlights it, and comes up in the middle of
    // the separator, at y 18 + 6 = 24 for a letter height of 13.
    testdisplay::drag(screen(popup, 20, 5), screen(popup, 20, separator + m_letter / 2), 3);
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(g_commands.empty());
    ASSERT_TRUE(IsWindow(popup));
    // The first item stays highlighted.
    EXPECT_EQ(testdisplay::windowPixel(popup, 2, 2), kDarkGray);
}

TEST_F(PopupMenuTest, SubmenuOpensAndItsChoiceClosesTheCascade) {
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 101, "Open");
    AppendMenu(sub, MF_STRING, 102, "Close");
    HMENU m = menu();
    AppendMenu(m, MF_STRING, 51, "New");
    // With MF_POPUP the id argument carries the submenu's handle, so this item has no command id
    // of its own.
    AppendMenu(m, MF_POPUP, UINT(sub.value()), "Recent");
    HWND popup = track(m, 100, 100);
    ASSERT_TRUE(popup);
    // The width places both the arrow and the submenu. Column 2 of the arrow's picture is gray in
    // every row, so the probe at + 2 does not depend on which row it hits.
    int maxw = clientSize(popup).cx;
    int second = 3 + m_letter + 2;
    // The arrow at maxw - 13.
    EXPECT_EQ(testdisplay::windowPixel(popup, maxw - 13 + 2, second + 2), kGray);

    press(popup, 20, second + 2);
    release(popup, 20, second + 2);
    // Releasing on the item with a submenu chooses nothing; the submenu is open beside it.
    EXPECT_TRUE(g_commands.empty());
    ASSERT_TRUE(IsWindow(popup));
    // The submenu overlaps its parent by 4 pixels, and the point lies 6 pixels inside its corner,
    // hence past the overlap. With maxw 80 and a letter height of 13 the parent ends before x 180,
    // the submenu starts at (176, 118) and the point is (182, 124).
    POINT subAt{SHORT(100 + maxw - 4 + 6), SHORT(100 + second + 6)};
    HWND submenu = WindowFromPoint(subAt);
    ASSERT_TRUE(submenu);
    ASSERT_NE(submenu, popup);
    RECT subRect;
    GetWindowRect(submenu, &subRect);
    EXPECT_EQ(subRect.left, 100 + maxw - 4);
    EXPECT_EQ(subRect.top, 100 + second);

    // The submenu uses the same row layout, so for a letter height of 13 its second item starts at
    // 18 and the click lands at 21.
    press(submenu, 20, 3 + m_letter + 2 + 3);
    release(submenu, 20, 3 + m_letter + 2 + 3);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{102}));
    EXPECT_FALSE(IsWindow(submenu));
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(PopupMenuTest, MovingBackToTheParentClosesTheSubmenu) {
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 201, "Inner");
    HMENU m = menu();
    AppendMenu(m, MF_STRING, 61, "Plain");
    AppendMenu(m, MF_POPUP, UINT(sub.value()), "More");
    HWND popup = track(m, 100, 100);
    int maxw = clientSize(popup).cx;
    int second = 3 + m_letter + 2;
    // The press alone must open the submenu, since WindowFromPoint looks for it before any
    // release.
    press(popup, 20, second + 2);
    HWND submenu = WindowFromPoint({SHORT(100 + maxw - 4 + 6), SHORT(100 + second + 6)});
    ASSERT_TRUE(submenu && submenu != popup);
    // With the button held, back onto the first item of the parent.
    moveTo(popup, 20, 5);
    testdisplay::pumpUntilIdle();
    // Only the submenu goes. The parent stays, moves its highlight to the first item and still
    // takes the later release as a choice.
    EXPECT_FALSE(IsWindow(submenu));
    EXPECT_TRUE(IsWindow(popup));
    EXPECT_EQ(testdisplay::windowPixel(popup, 2, 2), kDarkGray);
    release(popup, 20, 5);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{61}));
}

TEST_F(PopupMenuTest, PerItemColourAndStyle) {
    HMENU m = menu();
    AppendMenu(m, MF_STRING, 71, "Red");
    // One entry for the single item; its first field gives the text colour.
    _MENUITEM3D look[1] = {{kRed, 0, 0}};
    HWND popup = track(m, 100, 100, look);
    HBITMAP shot = testdisplay::captureWindow(popup);
    ASSERT_TRUE(shot);
    Canvas canvas(clientSize(popup).cx, clientSize(popup).cy);
    GLDrawBitmap(canvas.dc(), 0, 0, shot, SRCCOPY);
    DeleteObject(shot);
    // The small glyphs are smoothed: look for clearly red ink.
    bool red = false;
    for (int y = 3; y < 3 + m_letter; ++y)
        for (int x = 14; x < canvas.width() - 3; ++x) {
            COLORREF c = canvas.at(x, y);
            // Red must lead both green and blue by more than 80. Gray pixels have equal channels
            // and never pass, while a half-covered one such as 224, 96, 96 does.
            red = red || (GetRValue(c) > GetGValue(c) + 80 && GetRValue(c) > GetBValue(c) + 80);
        }
    EXPECT_TRUE(red);
}
