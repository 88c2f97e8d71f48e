// Buttons through the test display: clicks and the space bar, auto check boxes and radio
// groups, the state messages and the owner-draw protocol.
#include "tests/platform/controls/standard_controls_fixture.h"

using namespace stdctltest;

namespace {

class ButtonTest : public ControlsTest {
protected:
    // Siblings in creation order, first created first, as a dialog lays out its controls.
    HWND inOrder(HWND hwnd) {
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return hwnd;
    }
};

TEST_F(ButtonTest, ClickAndSpaceSendClickedWithTheHandleLowAndTheCodeHigh) {
    HWND b = child("Button", "&OK", BS_PUSHBUTTON, 10, 10, 80, 26, 21);
    testdisplay::clickWindow(b, 40, 13);
    ASSERT_EQ(parent().heard.size(), 1u);
    const Heard& h = parent().heard[0];
    EXPECT_EQ(h.message, WM_COMMAND);
    EXPECT_EQ(h.wParam, 21u);
    EXPECT_EQ(LOWORD(DWORD(h.lParam)), b.value());
    EXPECT_EQ(HIWORD(DWORD(h.lParam)), BN_CLICKED);
    EXPECT_EQ(GetFocus(), b);

    // The space bar clicks on its release; the button shows pushed while it is held.
    testdisplay::keyDown(VK_SPACE);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, LRESULT(BST_PUSHED));
    EXPECT_EQ(countCode(b, BN_CLICKED), 1);
    testdisplay::keyUp(VK_SPACE);
    EXPECT_EQ(countCode(b, BN_CLICKED), 2);
    testdisplay::pressKey(VK_RETURN); // Enter belongs to a dialog's default button
    EXPECT_EQ(countCode(b, BN_CLICKED), 2);

    // Released outside: no click.
    testdisplay::dragWindow(b, POINT{40, 13}, POINT{200, 100});
    EXPECT_EQ(countCode(b, BN_CLICKED), 2);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, AGroupBoxLetsClicksThroughToTheControlsItFrames) {
    // Made first, the group box stands above the check box inside it, as in a dialog template.
    child("Button", "Options", BS_GROUPBOX, 5, 5, 150, 60, 10);
    HWND check = child("Button", "Inside", BS_AUTOCHECKBOX, 15, 25, 100, 20, 11);
    testdisplay::clickWindow(check, 5, 10);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
}

TEST_F(ButtonTest, AutoCheckBoxesAndThreeStates) {
    HWND check = child("Button", "Check", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
    HWND three = child("Button", "Three", BS_AUTO3STATE, 10, 40, 100, 20, 2);
    HWND manual = child("Button", "Manual", BS_CHECKBOX, 10, 70, 100, 20, 3);
    testdisplay::clickWindow(check, 5, 10);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    testdisplay::clickWindow(check, 5, 10);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
    std::vector<LRESULT> cycle;
    for (int i = 0; i < 3; ++i) {
        testdisplay::clickWindow(three, 5, 10);
        cycle.push_back(SendMessage(three, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(cycle, (std::vector<LRESULT>{1, 2, 0}));
    testdisplay::clickWindow(manual, 5, 10);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 0); // the program checks it itself
    EXPECT_EQ(countCode(manual, BN_CLICKED), 1);
    SendMessage(manual, BM_SETCHECK, 2, 0); // indeterminate only for three-state boxes
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 1);
    // The box and its cross: a pixel on the diagonal of a checked box is black, white when not.
    testdisplay::pumpUntilIdle();
    const int boxTop = (20 - 13) / 2;
    EXPECT_EQ(testdisplay::windowPixel(manual, 4, boxTop + 4), RGB(0, 0, 0));
    EXPECT_EQ(testdisplay::windowPixel(manual, 0, boxTop), RGB(0, 0, 0));
    SendMessage(manual, BM_SETCHECK, 0, 0);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(testdisplay::windowPixel(manual, 4, boxTop + 4), RGB(255, 255, 255));
}

TEST_F(ButtonTest, AutoRadioButtonClearsTheOthersOfItsGroupOnly) {
    HWND a = inOrder(child("Button", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1));
    HWND b = inOrder(child("Button", "B", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2));
    HWND c = inOrder(child("Button", "C", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 3));
    HWND other = inOrder(child("Button", "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 80, 20, 4));
    SendMessage(other, BM_SETCHECK, 1, 0);
    testdisplay::clickWindow(a, 5, 10);
    testdisplay::clickWindow(c, 5, 10);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    testdisplay::clickWindow(b, 5, 10);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 0);
}

TEST_F(ButtonTest, OwnerDrawActionsAndStates) {
    HWND b = child("Button", "", BS_OWNERDRAW, 10, 10, 60, 30, 5);
    ASSERT_FALSE(parent().heard.empty());
    EXPECT_EQ(parent().heard.back().message, WM_DRAWITEM);
    EXPECT_EQ(parent().heard.back().ctlType, ODT_BUTTON);
    EXPECT_EQ(parent().heard.back().itemAction, ODA_DRAWENTIRE);
    parent().heard.clear();
    POINT p = testdisplay::clientToScreen(b, 30, 15);
    testdisplay::mouseDown(p.x, p.y);
    std::vector<std::pair<UINT, UINT>> seen;
    for (const Heard& h : parent().heard)
        if (h.message == WM_DRAWITEM) seen.push_back({h.itemAction, h.itemState});
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, UINT>>{{ODA_FOCUS, ODS_FOCUS},
                                                        {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
    parent().heard.clear();
    testdisplay::mouseUp(p.x, p.y);
    ASSERT_GE(parent().heard.size(), 2u);
    EXPECT_EQ(parent().heard[0].itemAction, ODA_SELECT);
    EXPECT_EQ(parent().heard[0].itemState, ODS_FOCUS);
    EXPECT_EQ(countCode(b, BN_CLICKED), 1);
    parent().heard.clear();
    SetFocus(m_parent);
    EnableWindow(b, FALSE);
    InvalidateRect(b, nullptr, FALSE);
    testdisplay::pumpUntilIdle();
    ASSERT_FALSE(parent().heard.empty());
    EXPECT_EQ(parent().heard.back().itemState, ODS_DISABLED);

    // The default look the dialog keyboard gives a focused button leaves it owner-drawn.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(DWORD(GetWindowLong(b, GWL_STYLE)) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    parent().heard.clear();
    InvalidateRect(b, nullptr, FALSE);
    testdisplay::pumpUntilIdle();
    ASSERT_FALSE(parent().heard.empty());
    EXPECT_EQ(parent().heard.back().message, WM_DRAWITEM);
}

TEST_F(ButtonTest, PushButtonLooksRaisedAndPressedAndDefaultHasTheDoubleOutline) {
    HWND b = child("Button", "", BS_PUSHBUTTON, 10, 10, 60, 30, 1);
    HWND d = child("Button", "", BS_DEFPUSHBUTTON, 10, 50, 60, 30, 2);
    EXPECT_EQ(testdisplay::windowPixel(b, 0, 15), RGB(0, 0, 0));             // outline
    EXPECT_EQ(testdisplay::windowPixel(b, 1, 15), RGB(255, 255, 255));       // highlight
    EXPECT_EQ(testdisplay::windowPixel(b, 58, 15), RGB(128, 128, 128));      // shadow
    EXPECT_EQ(testdisplay::windowPixel(b, 30, 15), RGB(192, 192, 192));      // face
    EXPECT_EQ(testdisplay::windowPixel(b, 0, 0), GetSysColor(COLOR_WINDOW)); // the cut corner
    EXPECT_EQ(testdisplay::windowPixel(d, 1, 15), RGB(0, 0, 0));
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(testdisplay::windowPixel(b, 1, 15), RGB(128, 128, 128));
    EXPECT_EQ(testdisplay::windowPixel(b, 58, 15), RGB(192, 192, 192));
}

} // namespace
