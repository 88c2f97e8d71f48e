// The edit control driven through the test display: typing, selection by keys and mouse, the
// notifications and their order, the limit, the clipboard keys and the line messages.
#include "tests/platform/controls/standard_controls_fixture.h"

#include "platform/clipboard.h"
#include "platform/memory.h"

using namespace stdctltest;

namespace {

// Both makers give the new field the focus, let the message queue run dry and only then empty the
// parent's record, so a test counts just the notifications its own input causes.
class EditTest : public ControlsTest {
protected:
    HWND single(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
        HWND e = child("Edit", text, WS_BORDER | style, 10, 10, 200, 24, 7);
        SetFocus(e);
        testdisplay::pumpUntilIdle();
        parent().heard.clear();
        return e;
    }
    // With no style given the field lacks ES_AUTOHSCROLL and so wraps its lines; a test that needs
    // scrolling passes WS_VSCROLL.
    HWND multi(DWORD style = 0) {
        HWND e = child("Edit", "", WS_BORDER | ES_MULTILINE | style, 10, 40, 200, 100, 8);
        SetFocus(e);
        testdisplay::pumpUntilIdle();
        parent().heard.clear();
        return e;
    }
    // Returns the marker "<not open>" when the clipboard can't be opened and an empty string when
    // it holds no CF_TEXT, so a failed comparison tells the two apart. Once opened, the clipboard
    // is closed again on each path.
    static std::string clipboardText() {
        std::string out;
        if (!OpenClipboard(HWND())) return "<not open>";
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            HGLOBAL block{h.value()};
            if (auto* p = static_cast<const char*>(GlobalLock(block))) {
                // The copy must come before the unlock and CloseClipboard, because the pointer is
                // good only while the block is locked. The block belongs to the clipboard, so it
                // is not freed here.
                out = p;
                GlobalUnlock(block);
            }
        }
        CloseClipboard();
        return out;
    }
};

TEST_F(EditTest, TypingSendsUpdateThenChangeAndTheSelectionPacksStartLowEndHigh) {
    HWND e = single();
    testdisplay::typeText("Hello");
    EXPECT_EQ(textOf(e), "Hello");
    std::vector<UINT> codes = codesFrom(e);
    ASSERT_EQ(codes.size(), 10u);
    // Five characters give ten codes in pairs: even places hold EN_UPDATE, odd places EN_CHANGE.
    for (std::size_t i = 0; i < codes.size(); i += 2) {
        EXPECT_EQ(codes[i], EN_UPDATE);
        EXPECT_EQ(codes[i + 1], EN_CHANGE);
    }
    EXPECT_EQ(parent().heard[0].wParam, 7u); // the id in wParam
    // The range travels in lParam alone, start in the low word and end in the high word; EM_GETSEL
    // answers in the same packing.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 4));
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), LRESULT(MAKELONG(1, 4)));
    // Characters 1 to 4 of "Hello" are "ell"; putting "a" in their place leaves "Hao" with the
    // caret behind the new letter, at 2.
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("a"));
    EXPECT_EQ(textOf(e), "Hao");
    EXPECT_EQ(selection(e), std::make_pair(2, 2));
    // An end of 0xFFFF lies beyond the text and is cut back to its length, here 3.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    EXPECT_EQ(selection(e), std::make_pair(0, 3));
}

TEST_F(EditTest, KeyboardSelectionAndEditing) {
    HWND e = single(ES_AUTOHSCROLL, "alpha beta gamma");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0));
    // The words start at 0, 6 and 11, so Ctrl+Right goes from 0 to 6, and with Shift held the next
    // one extends the selection to 11.
    testdisplay::pressKey(VK_RIGHT, testdisplay::Control);
    EXPECT_EQ(selection(e), std::make_pair(6, 6));
    testdisplay::pressKey(VK_RIGHT, testdisplay::Control | testdisplay::Shift);
    EXPECT_EQ(selection(e), std::make_pair(6, 11));
    // Only the moving end steps back, from 11 to 10; the anchor stays at 6 through the following
    // Shift+End as well.
    testdisplay::pressKey(VK_LEFT, testdisplay::Shift);
    EXPECT_EQ(selection(e), std::make_pair(6, 10));
    testdisplay::pressKey(VK_END, testdisplay::Shift);
    EXPECT_EQ(selection(e), std::make_pair(6, 16));
    // With a selection Delete removes just that, 6 to 16; after Home there is none, and the same
    // key takes the one character ahead of the caret.
    testdisplay::pressKey(VK_DELETE);
    EXPECT_EQ(textOf(e), "alpha ");
    testdisplay::pressKey(VK_HOME);
    testdisplay::pressKey(VK_DELETE);
    EXPECT_EQ(textOf(e), "lpha ");
    testdisplay::pressKey(VK_END);
    testdisplay::pressKey(VK_BACK);
    EXPECT_EQ(textOf(e), "lpha");
    // Only the blank taken by Backspace comes back, not the "a" deleted before it. The modified
    // flag stays set after the undo.
    testdisplay::pressKey('Z', testdisplay::Control); // undo the run of edits' last step
    EXPECT_EQ(textOf(e), "lpha ");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, TextBeyondTheLimitIsRefusedWithABeepAndMaxText) {
    HWND e = single();
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    // The beep counter keeps running, so the test compares it with a starting value. Of seven
    // characters five fit; "f" and "g" each cost one beep and one EN_MAXTEXT and send no
    // EN_CHANGE.
    std::size_t beeps = platform::beepCount();
    testdisplay::typeText("abcdefg");
    EXPECT_EQ(textOf(e), "abcde");
    EXPECT_EQ(platform::beepCount() - beeps, 2u);
    EXPECT_EQ(countCode(e, EN_MAXTEXT), 2);
    EXPECT_EQ(countCode(e, EN_CHANGE), 5);
    // A single-line field without ES_AUTOHSCROLL takes only what fits its width.
    HWND narrow = child("Edit", "", WS_BORDER, 10, 200, 30, 24, 9);
    SetFocus(narrow);
    testdisplay::typeText("WWWWWWWWWW");
    // How many letters fit depends on the font, so the test asks only for some but not all ten.
    EXPECT_LT(textOf(narrow).size(), 10u);
    EXPECT_GT(textOf(narrow).size(), 0u);
    // The limit is the user's: the program may set a longer text.
    SetWindowText(e, "0123456789");
    EXPECT_EQ(textOf(e), "0123456789");
    // A multi-line field without vertical scrolling takes only the lines it shows.
    HWND fixed = child("Edit", "", WS_BORDER | ES_MULTILINE, 220, 10, 100, 40, 14);
    SetFocus(fixed);
    testdisplay::typeText("a\nb\nc\nd\ne\nf");
    // Six lines are typed into a box 40 pixels high; the exact number accepted depends on the line
    // height, hence the bounds.
    EXPECT_LT(SendMessage(fixed, EM_GETLINECOUNT, 0, 0), 6);
    EXPECT_GE(SendMessage(fixed, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, ClipboardKeysCutCopyPasteAndTheirNotifications) {
    HWND e = single(ES_AUTOHSCROLL, "one two");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 3));
    testdisplay::pressKey(VK_INSERT, testdisplay::Control);
    EXPECT_EQ(clipboardText(), "one");
    EXPECT_TRUE(codesFrom(e).empty()); // copying changes nothing
    // End drops the selection, so the paste appends to the text instead of replacing "one".
    testdisplay::pressKey(VK_END);
    testdisplay::pressKey(VK_INSERT, testdisplay::Shift);
    EXPECT_EQ(textOf(e), "one twoone");
    EXPECT_EQ(codesFrom(e), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    // Characters 3 to 7 of "one twoone" are " two", blank included, which leaves "oneone".
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(3, 7));
    testdisplay::pressKey(VK_DELETE, testdisplay::Shift);
    EXPECT_EQ(textOf(e), "oneone");
    EXPECT_EQ(clipboardText(), " two");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 3));
    testdisplay::pressKey('X', testdisplay::Control);
    EXPECT_EQ(textOf(e), "one");
    EXPECT_EQ(clipboardText(), "one");
    // The cut left the caret at 0 with nothing selected, so each paste adds another "one" to the
    // text.
    testdisplay::pressKey('V', testdisplay::Control);
    testdisplay::pressKey('V', testdisplay::Control);
    EXPECT_EQ(textOf(e), "oneoneone");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 1));
    testdisplay::pressKey('C', testdisplay::Control);
    EXPECT_EQ(clipboardText(), "o");
    // A read-only field copies but refuses to change.
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    // Two refusals follow, the paste and the typed letter, and each beeps once.
    std::size_t beeps = platform::beepCount();
    testdisplay::pressKey('V', testdisplay::Control);
    testdisplay::typeText("q");
    EXPECT_EQ(textOf(e), "oneoneone");
    EXPECT_EQ(platform::beepCount() - beeps, 2u);
}

TEST_F(EditTest, MouseClickDragShiftClickAndDoubleClick) {
    HWND e = single(ES_AUTOHSCROLL, "hello world");
    HDC dc = GetDC(e);
    // The text is measured in the system font so that the pixel offsets below match the drawn
    // characters; the low word of GetTextExtent is the width.
    SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
    int helloWidth = LOWORD(GetTextExtent(dc, "hello", 5));
    ReleaseDC(e, dc);
    RECT f;
    SendMessage(e, EM_GETRECT, 0, LPARAM(&f));
    const int y = (f.top + f.bottom) / 2;
    // One pixel past the end of "hello" is still in the near half of the blank, so the caret lands
    // at 5, not 6.
    testdisplay::clickWindow(e, f.left + helloWidth + 1, y);
    EXPECT_EQ(selection(e), std::make_pair(5, 5));
    testdisplay::dragWindow(e, POINT{SHORT(f.left + 1), SHORT(y)},
                            POINT{SHORT(f.left + helloWidth + 1), SHORT(y)});
    EXPECT_EQ(selection(e), std::make_pair(0, 5));
    // This plain click drops the dragged selection and sets the anchor at 0, from which the click
    // with Shift held extends to 5.
    testdisplay::clickWindow(e, f.left + 1, y);
    testdisplay::pressKey(VK_SHIFT);
    testdisplay::keyDown(VK_SHIFT);
    testdisplay::clickWindow(e, f.left + helloWidth + 1, y);
    testdisplay::keyUp(VK_SHIFT);
    EXPECT_EQ(selection(e), std::make_pair(0, 5));
    // Moving the clock on keeps the last click from counting as part of the double click.
    testdisplay::advanceClock(2000);
    // The point lies right of the text, so the last word is taken: "world", 6 to 11.
    testdisplay::doubleClickWindow(e, f.right - 4, y);
    EXPECT_EQ(selection(e), std::make_pair(6, 11));
}

TEST_F(EditTest, DragPastTheEndScrollsOnTheClock) {
    std::string longText(200, 'x');
    HWND e = single(ES_AUTOHSCROLL, longText.c_str());
    RECT f;
    SendMessage(e, EM_GETRECT, 0, LPARAM(&f));
    const int y = (f.top + f.bottom) / 2;
    POINT start = testdisplay::clientToScreen(e, f.left + 1, y);
    POINT outside = testdisplay::clientToScreen(e, f.right + 20, y);
    // The button stays down until both readings are taken, and the mouse doesn't move between
    // them, so any growth of the selection comes from the clock alone.
    testdisplay::mouseDown(start.x, start.y);
    testdisplay::moveTo(outside.x, outside.y);
    int first = selection(e).second;
    testdisplay::advanceClock(1000);
    int later = selection(e).second;
    testdisplay::mouseUp(outside.x, outside.y);
    EXPECT_GT(later, first);
    EXPECT_EQ(selection(e).first, 0);
}

TEST_F(EditTest, MultiLineLinesAndReturn) {
    HWND e = multi(WS_VSCROLL);
    testdisplay::typeText("first\nsecond line\nthird");
    EXPECT_EQ(textOf(e), "first\r\nsecond line\r\nthird");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(-1), 0), 20); // the caret's line
    // EM_LINELENGTH takes a character position, not a line number: 8 lies within "second line".
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 8, 0), 11);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 21, 0), 2);
    char buffer[32] = {};
    // EM_GETLINE reads the buffer's size from its first word, 30 here with the high byte zero from
    // the initializer. The copied line needn't end in a null, so the string is built from the
    // returned count.
    buffer[0] = 30;
    LRESULT n = SendMessage(e, EM_GETLINE, 1, LPARAM(buffer));
    EXPECT_EQ(std::string(buffer, std::size_t(n)), "second line");
    testdisplay::pressKey(VK_UP);
    testdisplay::pressKey(VK_HOME);
    EXPECT_EQ(selection(e), std::make_pair(7, 7));
    testdisplay::pressKey(VK_BACK); // joins the lines
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
    for (int i = 0; i < 12; ++i)
        testdisplay::typeText("\nmore");
    EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0); // followed the caret
    EXPECT_EQ(GetScrollPos(e, SB_VERT), SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(WORD(SHORT(-100)), 0));
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(e, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    // Only the WM_VSCROLL step counts: neither following the caret nor EM_LINESCROLL has sent
    // EN_VSCROLL.
    EXPECT_EQ(countCode(e, EN_VSCROLL), 1);
}

TEST_F(EditTest, WordWrapWithoutHorizontalScrolling) {
    HWND e = multi();
    SetWindowText(e, "the quick brown fox jumps over the lazy dog and runs far away from here");
    EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
    HWND noWrap = child("Edit", "the quick brown fox jumps over the lazy dog and runs far away from here",
                        WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 10, 150, 200, 60, 10);
    // The same text at the same width stays on one line, because ES_AUTOHSCROLL turns wrapping
    // off.
    EXPECT_EQ(SendMessage(noWrap, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, PasswordAndCaseStyles) {
    HWND pw = single(ES_PASSWORD | ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
    testdisplay::typeText("secret");
    EXPECT_EQ(textOf(pw), "secret");
    // The field shows stars: its pixels equal those of a plain field holding "******".
    HWND stars = child("Edit", "******", WS_BORDER | ES_AUTOHSCROLL, 10, 10 + 40, 200, 24, 11);
    SetFocus(m_parent); // no caret in either
    // Puts the caret at the end of the six characters with nothing selected, so no highlight can
    // differ from the plain field.
    SendMessage(pw, EM_SETSEL, 0, MAKELPARAM(6, 6));
    testdisplay::pumpUntilIdle();
    int differ = 0;
    // 198 by 22 is the inside of a 200 by 24 field with a border one pixel wide.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 198; ++x)
            differ += testdisplay::windowPixel(pw, x, y) != testdisplay::windowPixel(stars, x, y);
    EXPECT_EQ(differ, 0);
    HWND upper = child("Edit", "", WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL, 10, 100, 100, 24, 12);
    SetFocus(upper);
    testdisplay::typeText("MiXed");
    EXPECT_EQ(textOf(upper), "MIXED");
    HWND lower = child("Edit", "", WS_BORDER | ES_LOWERCASE | ES_AUTOHSCROLL, 10, 130, 100, 24, 13);
    SetFocus(lower);
    testdisplay::typeText("MiXed");
    EXPECT_EQ(textOf(lower), "mixed");
}

TEST_F(EditTest, ParentBrushPaintsTheBackground) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    parent().handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        // WM_CTLCOLOR carries the kind of control in the high word of lParam; other messages leave
        // handled untouched and take their normal course.
        if (message == WM_CTLCOLOR && HIWORD(DWORD(lParam)) == CTLCOLOR_EDIT) {
            handled = true;
            return LRESULT(yellow.value());
        }
        return 0;
    };
    // The handler is in place before the field exists, so its first painting already asks for the
    // brush.
    HWND e = single();
    InvalidateRect(e, nullptr, TRUE);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(testdisplay::windowPixel(e, 150, 12), RGB(255, 255, 0));
    // Order matters: the field goes first, then the handler that hands out the brush, and the
    // brush last, so nothing can paint with a deleted one.
    DestroyWindow(e);
    parent().handler = nullptr;
    DeleteObject(yellow);
}

} // namespace

// The text of a field stands clear of its border, on both sides, one line or many: two pixels
// of the field's background inside the border before the first character cell.
TEST_F(EditTest, TextStandsClearOfTheBorder) {
    for (HWND e : {single(0, "Ill"), multi()}) {
        if (e != GetFocus()) SetWindowText(e, "Ill");
        testdisplay::pumpUntilIdle();
        RECT client, format;
        GetClientRect(e, &client);
        SendMessage(e, EM_GETRECT, 0, LPARAM(&format));
        EXPECT_EQ(format.left, 2);
        EXPECT_EQ(format.right, client.right - 2);
        // Stays -1 if no pixel differs from the window colour, so a field that draws nothing fails
        // the check too.
        int firstInk = -1;
        // Columns are searched from the left, so the first hit is the leftmost ink; the inner
        // break leaves one column and the condition on firstInk ends the search.
        for (int x = 0; x < client.right && firstInk < 0; ++x)
            for (int y = 0; y < client.bottom; ++y)
                if (testdisplay::windowPixel(e, x, y) != GetSysColor(COLOR_WINDOW)) {
                    firstInk = x;
                    break;
                }
        EXPECT_GE(firstInk, 2) << "two pixels clear of the border";
    }
}
