// Menus: the objects and their functions, the menu bar driven by keys and mouse through the
// test display, popup menus with a cascade, and accelerators.
#include "platform/menus.h"
#include "tests/platform/controls/lists_menus_fixture.h"

using namespace liststest;

namespace {

enum : UINT { kOpen = 101, kExit = 102, kPaste = 201, kCopy = 202, kDeep = 301, kFindNext = 401 };

bool g_clipboardHasText = false;

class MenusTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        g_clipboardHasText = false;
        m_file = CreatePopupMenu();
        AppendMenu(m_file, MF_STRING, kOpen, "&Open...\tCtrl+O");
        AppendMenu(m_file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m_file, MF_STRING, kExit, "E&xit");
        m_edit = CreatePopupMenu();
        AppendMenu(m_edit, MF_STRING | MF_GRAYED, kPaste, "&Paste Text\tCtrl+V");
        AppendMenu(m_edit, MF_STRING, kCopy, "&Copy Text\tCtrl+C");
        m_more = CreatePopupMenu();
        AppendMenu(m_more, MF_STRING, kDeep, "&Deep");
        AppendMenu(m_edit, MF_POPUP, m_more.value(), "&More");
        m_bar = CreateMenu();
        AppendMenu(m_bar, MF_POPUP, m_file.value(), "&File");
        AppendMenu(m_bar, MF_POPUP, m_edit.value(), "&Edit");
        AppendMenu(m_bar, MF_STRING, kFindNext, "F&ind");
        owner().handler = [this](HWND, UINT message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
            if (message == WM_INITMENUPOPUP && HMENU(WORD(wParam)) == m_edit)
                EnableMenuItem(m_edit, kPaste, g_clipboardHasText ? MF_ENABLED : MF_GRAYED);
            if (message == WM_INITMENUPOPUP) m_initPopups.push_back(HMENU(WORD(wParam)));
            return 0;
        };
        m_parent = makeParent(m_bar);
    }
    std::vector<UINT> menuCommands() const {
        std::vector<UINT> ids;
        for (const Command& c : owner().commands)
            ids.push_back(c.id);
        return ids;
    }
    static HWND openPopupWindow() { return FindWindow("TolveraMenuPopup", nullptr); }
    static int itemHeight() {
        HDC dc = GetDC(HWND());
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        ReleaseDC(HWND(), dc);
        return tm.tmHeight + 2;
    }
    POINT barPoint(int x) const {
        POINT p{SHORT(x), 0};
        ClientToScreen(m_parent, &p);
        p.y = SHORT(p.y - 1 - GetSystemMetrics(SM_CYMENU) / 2);
        return p;
    }
    HMENU m_bar, m_file, m_edit, m_more;
    HWND m_parent;
    std::vector<HMENU> m_initPopups;
};

} // namespace

TEST_F(MenusTest, ObjectsByPositionAndByCommand) {
    EXPECT_EQ(GetMenu(m_parent), m_bar);
    EXPECT_EQ(GetMenuItemCount(m_bar), 3);
    EXPECT_EQ(GetSubMenu(m_bar, 1), m_edit);
    EXPECT_EQ(GetMenuItemID(m_bar, 1), UINT(-1));
    EXPECT_EQ(GetMenuItemID(m_bar, 2), UINT(kFindNext));
    char text[64];
    EXPECT_EQ(GetMenuString(m_bar, kPaste, text, sizeof text, MF_BYCOMMAND), 18);
    EXPECT_STREQ(text, "&Paste Text\tCtrl+V");
    EXPECT_EQ(GetMenuState(m_edit, 0, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(m_bar, 1, MF_BYPOSITION) >> 8, 3u) << "a popup gives its item count";
    EXPECT_EQ(CheckMenuItem(m_bar, kCopy, MF_BYCOMMAND | MF_CHECKED), 0);
    EXPECT_EQ(GetMenuState(m_edit, kCopy, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(m_bar, 999, MF_GRAYED), -1);
    InsertMenu(m_file, 0, MF_BYPOSITION | MF_STRING, 100, "&New");
    EXPECT_EQ(GetMenuItemID(m_file, 0), 100u);
    ModifyMenu(m_file, 100, MF_BYCOMMAND | MF_STRING, 103, "Ne&w one");
    EXPECT_EQ(GetMenuItemID(m_file, 0), 103u);
    EXPECT_TRUE(DeleteMenu(m_file, 103, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m_file), 3);
    EXPECT_TRUE(RemoveMenu(m_edit, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(m_more)) << "RemoveMenu leaves the popup alive";
    DestroyMenu(m_more);
    HMENU system = GetSystemMenu(m_parent, FALSE);
    EXPECT_EQ(GetSystemMenu(m_parent, FALSE), system);
    EXPECT_EQ(GetMenuItemID(system, GetMenuItemCount(system) - 1), UINT(SC_CLOSE));
}

TEST_F(MenusTest, BarTakesRoomAboveTheClientAndIsDrawn) {
    RECT window, client;
    GetWindowRect(m_parent, &window);
    POINT origin{0, 0};
    ClientToScreen(m_parent, &origin);
    GetClientRect(m_parent, &client);
    RECT adjusted{0, 0, client.right, client.bottom};
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_EQ(adjusted.bottom - adjusted.top, window.bottom - window.top);
    // The bar's face, and the frame-coloured line between bar and client.
    POINT bar = barPoint(0);
    ScreenToClient(m_parent, &bar);
    RECT w;
    GetWindowRect(m_parent, &w);
    int lineY = origin.y - 1 - w.top, faceY = origin.y - 3 - w.top;
    EXPECT_EQ(testdisplay::windowPixel(m_parent, origin.x - w.left + client.right - 5, faceY,
                                       testdisplay::Area::Window),
              GetSysColor(COLOR_MENU));
    EXPECT_EQ(testdisplay::windowPixel(m_parent, origin.x - w.left + 3, lineY, testdisplay::Area::Window),
              GetSysColor(COLOR_WINDOWFRAME));
    SetMenu(m_parent, HMENU());
    POINT after{0, 0};
    ClientToScreen(m_parent, &after);
    EXPECT_EQ(after.y, origin.y - GetSystemMetrics(SM_CYMENU) - 1);
    SetMenu(m_parent, m_bar);
}

// The ALT of an ALT+F4 goes down in the window that closes and comes up in the window activated
// then: that one's menu bar stays as it was, while an ALT pressed alone there does open it.
TEST_F(MenusTest, AnAltLetGoAfterItsWindowClosedOpensNoMenu) {
    HWND other = CreateWindow("ListsTestOwner", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 50, 200, 150,
                              HWND(), HMENU(), HINSTANCE(), nullptr);
    testdisplay::pumpUntilIdle();
    SetActiveWindow(other);
    testdisplay::pumpUntilIdle();
    testdisplay::keyDown(VK_MENU);
    testdisplay::pumpUntilIdle();
    DestroyWindow(other);
    SetActiveWindow(m_parent);
    testdisplay::pumpUntilIdle();
    owner().messages.clear();
    testdisplay::keyUp(VK_MENU);
    testdisplay::pumpUntilIdle();
    auto menusEntered = [] { return std::count(owner().messages.begin(), owner().messages.end(), UINT(WM_INITMENU)); };
    EXPECT_EQ(menusEntered(), 0);
    testdisplay::pressKey(VK_MENU);
    EXPECT_EQ(menusEntered(), 1);
    testdisplay::pressKey(VK_ESCAPE);
}

TEST_F(MenusTest, KeyboardNavigationAndInitMenuPopupEnablesAnEntry) {
    testdisplay::pressKey(VK_MENU); // ALT alone: the bar, first item highlighted
    EXPECT_FALSE(openPopupWindow());
    EXPECT_NE(std::find(owner().messages.begin(), owner().messages.end(), WM_INITMENU),
              owner().messages.end());
    testdisplay::pressKey(VK_RIGHT);
    testdisplay::pressKey(VK_DOWN); // opens Edit with its first entry highlighted
    HWND popup = openPopupWindow();
    ASSERT_TRUE(popup);
    ASSERT_FALSE(m_initPopups.empty());
    EXPECT_EQ(m_initPopups.back(), m_edit);
    testdisplay::pressKey(VK_RETURN); // "Paste Text" is grayed: nothing happens
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(menuCommands().empty());
    EXPECT_TRUE(IsWindow(popup));
    testdisplay::pressKey(VK_ESCAPE);
    testdisplay::pressKey(VK_ESCAPE);
    EXPECT_FALSE(openPopupWindow());

    g_clipboardHasText = true; // the owner now enables the entry when the menu opens
    testdisplay::pressKey('E', testdisplay::Alt);
    ASSERT_TRUE(openPopupWindow());
    EXPECT_EQ(GetMenuState(m_edit, kPaste, MF_BYCOMMAND) & MF_GRAYED, 0u);
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kPaste}));
    EXPECT_FALSE(openPopupWindow());
    EXPECT_EQ(owner().commands.back().code, 0u);

    // Letters open the cascade and choose in it; UP wraps past the separator.
    testdisplay::pressKey('E', testdisplay::Alt);
    testdisplay::typeText("m");
    EXPECT_EQ(m_initPopups.back(), m_more);
    testdisplay::typeText("d");
    EXPECT_EQ(menuCommands().back(), UINT(kDeep));
    testdisplay::pressKey(VK_F10);
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_UP);
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(menuCommands().back(), UINT(kExit));
}

// An X server delivers xdotool's Alt+E with ALT released before the letter: the menu it opened
// stays open, and the next letter chooses in it.
TEST_F(MenusTest, AltReleasedBeforeItsLetterLeavesTheMenuOpen) {
    testdisplay::keyDown(VK_MENU);
    testdisplay::keyDown('E');
    testdisplay::keyUp(VK_MENU);
    testdisplay::keyUp('E');
    ASSERT_TRUE(openPopupWindow());
    EXPECT_EQ(m_initPopups.back(), m_edit);
    testdisplay::typeText("c");
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kCopy}));
}

TEST_F(MenusTest, MouseOnTheBarAndInThePopup) {
    testdisplay::click(barPoint(10).x, barPoint(10).y); // "File"
    HWND popup = openPopupWindow();
    ASSERT_TRUE(popup);
    RECT r;
    GetWindowRect(popup, &r);
    int h = itemHeight();
    testdisplay::click(r.left + 20, r.top + 1 + h + 8 + h / 2); // "Exit", past the separator
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kExit}));
    EXPECT_FALSE(openPopupWindow());
    // A click outside closes the menu without a choice.
    testdisplay::click(barPoint(10).x, barPoint(10).y);
    ASSERT_TRUE(openPopupWindow());
    testdisplay::click(r.right + 100, r.bottom + 50);
    EXPECT_FALSE(openPopupWindow());
    EXPECT_EQ(menuCommands().size(), 1u);
}

TEST_F(MenusTest, TrackPopupMenuReportsTheChoice) {
    ASSERT_TRUE(TrackPopupMenu(m_file, TPM_LEFTALIGN, 300, 320, 0, m_parent, nullptr));
    HWND popup = openPopupWindow();
    ASSERT_TRUE(popup);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 320);
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kOpen}));
    EXPECT_EQ(owner().messages.back(), UINT(WM_COMMAND));
}

TEST_F(MenusTest, AcceleratorsHonourModifiersAndDisabledEntries) {
    const ACCEL table[] = {{FVIRTKEY | FCONTROL, 'O', kOpen},
                           {FVIRTKEY | FCONTROL, 'V', kPaste},
                           {FVIRTKEY, VK_F3, kFindNext},
                           {FVIRTKEY | FSHIFT, VK_F3, kFindNext + 1}};
    HACCEL accel = CreateAcceleratorTable(table, 4);
    ASSERT_TRUE(accel);
    auto press = [&](int vk, int modifier) {
        if (modifier) testdisplay::keyDown(modifier);
        MSG msg;
        msg.hwnd = m_parent;
        msg.message = WM_KEYDOWN;
        msg.wParam = WPARAM(vk);
        msg.lParam = 1;
        int r = TranslateAccelerator(m_parent, accel, &msg);
        if (modifier) testdisplay::keyUp(modifier);
        return r;
    };
    EXPECT_EQ(press('O', VK_CONTROL), 1);
    EXPECT_EQ(press('O', 0), 0);
    EXPECT_EQ(press(VK_F3, 0), 1);
    EXPECT_EQ(press(VK_F3, VK_SHIFT), 1);
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kOpen, kFindNext, kFindNext + 1}));
    EXPECT_EQ(owner().commands.front().code, 1u) << "an accelerator's WM_COMMAND has HIWORD(lParam) 1";
    // Ctrl+V: the owner keeps "Paste Text" grayed, so the shortcut does nothing.
    EXPECT_EQ(press('V', VK_CONTROL), 1);
    EXPECT_EQ(menuCommands().size(), 3u);
    g_clipboardHasText = true;
    press('V', VK_CONTROL);
    EXPECT_EQ(menuCommands().back(), UINT(kPaste));
    EXPECT_TRUE(DestroyAcceleratorTable(accel));
}

TEST_F(MenusTest, AltSpaceOpensTheSystemMenu) {
    testdisplay::pressKey(VK_SPACE, testdisplay::Alt);
    ASSERT_TRUE(openPopupWindow());
    EXPECT_EQ(m_initPopups.back(), GetSystemMenu(m_parent, FALSE));
    testdisplay::typeText("c"); // "&Close": WM_SYSCOMMAND SC_CLOSE, and the window closes
    EXPECT_FALSE(IsWindow(m_parent));
    EXPECT_TRUE(menuCommands().empty());
}

namespace {

// The x of a vertical line of the menu text colour down the whole client of a popup, -1 for none.
int columnLineIn(HWND popup) {
    RECT client;
    GetClientRect(popup, &client);
    for (int x = 1; x < client.right - 1; ++x) {
        bool line = true;
        for (int y = 0; y < client.bottom && line; ++y)
            line = testdisplay::windowPixel(popup, x, y) == GetSysColor(COLOR_MENUTEXT);
        if (line) return x;
    }
    return -1;
}

} // namespace

TEST_F(MenusTest, PopupColumnsFromMenuBreaks) {
    enum : UINT { kA = 501, kB, kC, kD };
    struct Case {
        UINT breakFlag;
        bool line;
    };
    for (const Case c : {Case{MF_MENUBARBREAK, true}, Case{MF_MENUBREAK, false}}) {
        SCOPED_TRACE(c.line ? "MF_MENUBARBREAK" : "MF_MENUBREAK");
        owner().commands.clear();
        HMENU menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, kA, "&Alpha");
        AppendMenu(menu, MF_STRING, kB, "&Beta");
        AppendMenu(menu, MF_STRING | c.breakFlag, kC, "&Gamma");
        AppendMenu(menu, MF_STRING, kD, "&Delta");
        EXPECT_EQ(GetMenuState(menu, kC, MF_BYCOMMAND) & c.breakFlag, c.breakFlag);

        ASSERT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 300, 320, 0, m_parent, nullptr));
        testdisplay::pumpUntilIdle();
        HWND popup = openPopupWindow();
        ASSERT_TRUE(popup);
        RECT r, client;
        GetWindowRect(popup, &r);
        GetClientRect(popup, &client);
        const int h = itemHeight();
        EXPECT_EQ(client.bottom, 2 * h) << "two rows, not four";
        const int line = columnLineIn(popup);
        if (c.line) {
            EXPECT_GT(line, client.right / 4);
            EXPECT_LT(line, client.right * 3 / 4);
        } else {
            EXPECT_EQ(line, -1);
        }
        // The keys: RIGHT goes to the item beside the selection in the next column, LEFT back.
        testdisplay::pressKey(VK_DOWN); // Alpha
        testdisplay::pressKey(VK_DOWN); // Beta
        testdisplay::pressKey(VK_RIGHT); // Delta, beside Beta
        testdisplay::pressKey(VK_RETURN);
        EXPECT_EQ(menuCommands(), (std::vector<UINT>{kD}));
        EXPECT_FALSE(openPopupWindow());

        // The mouse: the top row of the right half is Gamma.
        ASSERT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 300, 320, 0, m_parent, nullptr));
        testdisplay::pumpUntilIdle();
        testdisplay::click(r.right - 10, r.top + 1 + h / 2);
        EXPECT_EQ(menuCommands(), (std::vector<UINT>{kD, kC}));
        DestroyMenu(menu);
    }
}

TEST_F(MenusTest, HelpItemStandsAtTheRightEndOfTheBar) {
    enum : UINT { kHelp = 601 };
    AppendMenu(m_bar, MF_STRING | MF_HELP, kHelp, "&Help");
    DrawMenuBar(m_parent);
    testdisplay::pumpUntilIdle();
    RECT client;
    GetClientRect(m_parent, &client);
    // Where Help would stand after "Find" without MF_HELP there is nothing now.
    testdisplay::click(barPoint(client.right / 2).x, barPoint(client.right / 2).y);
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(menuCommands().empty());
    EXPECT_FALSE(openPopupWindow());
    testdisplay::click(barPoint(client.right - 6).x, barPoint(client.right - 6).y);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kHelp}));
    // The keys still reach it in order: LEFT from "File" wraps around to it.
    testdisplay::pressKey(VK_MENU);
    testdisplay::pressKey(VK_LEFT);
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(menuCommands(), (std::vector<UINT>{kHelp, kHelp}));
}

namespace {

// The first and last columns of a popup row, from x on, that hold ink of the menu's text.
std::pair<int, int> inkColumns(HWND popup, int row, int rowHeight, int fromX) {
    RECT client;
    GetClientRect(popup, &client);
    int first = -1, last = -1;
    for (int x = fromX; x < client.right; ++x)
        for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
            if (testdisplay::windowPixel(popup, x, y) != GetSysColor(COLOR_MENU)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

// After a TAB the shortcut texts of a popup stand left-aligned in a column of their own; after
// "\a" one stands at the right edge.
TEST_F(MenusTest, ShortcutTextsAlignInAColumnOrAtTheRightAfterBell) {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 601, "&Open\tCtrl+O");
    AppendMenu(menu, MF_STRING, 602, "&Save As\tCtrl+Shift+S");
    AppendMenu(menu, MF_STRING, 603, "&Print\aCtrl+P");
    ASSERT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 300, 320, 0, m_parent, nullptr));
    testdisplay::pumpUntilIdle();
    HWND popup = openPopupWindow();
    ASSERT_TRUE(popup);
    HDC dc = GetDC(HWND());
    RECT label{0, 0, 0, 0};
    DrawText(dc, "Save As", -1, &label, DT_CALCRECT | DT_SINGLELINE);
    ReleaseDC(HWND(), dc);
    const int shortcutsFrom = 16 + label.right + 4; // past the check-mark room and the widest label
    const int h = itemHeight();
    auto [openLeft, openRight] = inkColumns(popup, 0, h, shortcutsFrom);
    auto [saveLeft, saveRight] = inkColumns(popup, 1, h, shortcutsFrom);
    auto [printLeft, printRight] = inkColumns(popup, 2, h, shortcutsFrom);
    ASSERT_GT(openLeft, 0);
    EXPECT_EQ(openLeft, saveLeft) << "TAB: one column, left-aligned";
    EXPECT_LT(openRight, saveRight);
    EXPECT_GT(printLeft, openLeft) << "\\a: at the right";
    EXPECT_NEAR(printRight, saveRight, 2);
    testdisplay::pressKey(VK_ESCAPE);
    DestroyMenu(menu);
}
