// The combo box: its drop-down list as a popup window, by mouse and by keys, and the edit field
// of a CBS_DROPDOWN.
#include "tests/platform/controls/lists_menus_fixture.h"

using namespace liststest;

namespace {

class ComboBoxTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        m_parent = makeParent();
    }
    // The height of 120 includes the dropped list, not just the field. Without CBS_SORT the
    // entries keep this order: Red 0, Green 1, Blue 2, Cyan 3. The id 9 travels in the menu
    // argument, as for any child window.
    HWND makeCombo(DWORD type) {
        HWND combo = CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | type, 20, 20, 160, 120, m_parent,
                                  HMENU(WORD(9)), HINSTANCE(), nullptr);
        for (const char* s : {"Red", "Green", "Blue", "Cyan"})
            SendMessage(combo, CB_ADDSTRING, 0, LPARAM(s));
        testdisplay::pumpUntilIdle();
        return combo;
    }
    // FindWindow looks through top-level windows, so this finds the list only because it is a
    // popup and not a child. It goes by class alone, which is enough while a test has one combo
    // box.
    static HWND dropList() { return FindWindow("ListBox", nullptr); }
    HWND m_parent;
};

} // namespace

TEST_F(ComboBoxTest, DropDownListByMouse) {
    HWND combo = makeCombo(CBS_DROPDOWNLIST);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "the combo box keeps only its field's height";
    HWND list = dropList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_POPUP) << "the list is a popup window";

    testdisplay::clickWindow(combo, r.right - r.left - 5, 5); // the button
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(testdisplay::nativeVisible(list));
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, r.bottom);
    EXPECT_EQ(lr.left, r.left);
    int h = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    // The 1 steps over the list's border, 2 * h over rows 0 and 1, and h / 2 reaches the middle of
    // row 2. With h = 16 that is 41 pixels below the top.
    testdisplay::click(lr.left + 10, lr.top + 1 + 2 * h + h / 2); // the third row, "Blue"
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    char text[16];
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Blue");
    std::vector<UINT> codes = codesFrom(combo);
    // The click first brings the focus and then drops the list; the selection change is told
    // before the list closes.
    EXPECT_EQ(codes, (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
    for (const Command& c : owner().commands)
        EXPECT_EQ(c.id, 9u);

    // A click outside the dropped list closes it and keeps the selection.
    testdisplay::clickWindow(combo, r.right - r.left - 5, 5);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The rectangle from the first drop still holds, since the combo box has not moved.
    testdisplay::click(lr.right + 50, lr.bottom + 50);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, DropDownListByKeys) {
    HWND combo = makeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    // Nothing is selected at first, so Down goes to entry 0.
    testdisplay::pressKey(VK_DOWN); // without dropping: the next entry
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    testdisplay::pressKey(VK_F4);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Two steps from entry 0 reach entry 2, and Enter closes the list with that choice.
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_RETURN);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // A letter jumps to an entry that begins with it, here Cyan, even while the list is closed.
    testdisplay::typeText("c");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    // Minus one starts the search at the top. CB_SELECTSTRING matches a prefix, so "gr" selects
    // Green, while the exact search below needs the whole text; both ignore case.
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, WPARAM(-1), LPARAM("gr")), 1);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("cyan")), 3);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 1, 0), 5);
    // The last index is 3, so 9 is refused with CB_ERR.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    // Deleting returns how many entries remain: 4 - 1 = 3.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 3);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, DropDownWithEditField) {
    HWND combo = makeCombo(CBS_DROPDOWN | CBS_SORT);
    // CBS_SORT turns the order into Blue, Cyan, Green, Red, so index 0 is no longer the first
    // string added.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    char text[16];
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Blue") << "sorted";
    SetFocus(combo);
    // The range 0 to 0xFFFF selects the whole text, so typing replaces "Blue"; otherwise the old
    // text would still be there beside "Pu".
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    testdisplay::typeText("Pu");
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Pu");
    std::vector<UINT> codes = codesFrom(combo);
    // Other notifications arrive as well, so the test looks for this one and does not compare the
    // whole list.
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
    testdisplay::pressKey(VK_DOWN, testdisplay::Alt);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    testdisplay::pressKey(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}
