// In-place editing driven by injected input: the text editor, the selection drop-down, the
// common dialogs, and the types that have no editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/commdlg.h"
#include "platform/display/virtual_time.h"
#include "tests/rededu/rededu_fixture.h"
#include "tests/rededu/rededu_list.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace dialogtest;
using rededutest::blockString;
using rededutest::ItemList;
using rededutest::recordOf;

// Callers keep the string alive until CI_CreateItem returns, as the cast passes just its address.
LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

// Steps that fail when a dialog opens where none should.
const std::vector<Step> kNoDialog{};

// Each test calls edit with a script of steps. The item editor then runs its modal loop, and the
// steps act as the user while the dialog is idle. The handle that comes back tells the outcome: a
// new item when the edit was accepted, the item given when it was cancelled or not possible.
class EditingTest : public rededutest::RededuTest {
protected:
    void SetUp() override {
        // The test display has to be in place before the list window is made, since input is
        // injected through it.
        testdisplay::install();
        RededuTest::SetUp();
        // The caption column is 100 wide, which is why the value area m_rc starts at x 100.
        m_list = std::make_unique<ItemList>(100, 100, 300, 200, tagCLB{100, 0, 0});
        m_dc = GetDC(m_list->list);
        m_font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Liberation Sans");
        m_oldFont = SelectObject(m_dc, m_font);
        // The font must already be selected, because the height of the value area is measured with
        // it: a text 15 high gives a bottom of 20 + 15 + 2 = 37.
        m_rc = RECT{100, 20, 280, SHORT(20 + HIWORD(GetTextExtent(m_dc, "A", 1)) + 2)};
    }
    void TearDown() override {
        // The hook goes first, so that no leftover step runs while the windows are taken down.
        platform::dialogs::setIdleHook(nullptr);
        // The font is selected out before it is deleted, and the DC is released while its window
        // still exists.
        SelectObject(m_dc, m_oldFont);
        ReleaseDC(m_list->list, m_dc);
        DeleteObject(m_font);
        m_list.reset();
        destroyAllWindows();
        RededuTest::TearDown();
    }
    // Edits the item with the steps as the user; counts the dialogs that went idle.
    HGLOBAL edit(HGLOBAL hItem, std::vector<Step> steps) {
        // Starts from zero on each call, so a test can check the count after every edit. It counts
        // steps that ran, so two steps in one dialog give 2.
        m_idleDialogs = 0;
        std::vector<Step> counted;
        // The lambda copies the step, as the wrapped version is run later, inside the modal loop.
        for (Step& s : steps)
            counted.push_back([this, s](HWND d) {
                ++m_idleDialogs;
                s(d);
            });
        // Returns what CI_EditItem returns. With no steps given, a dialog that opens makes the
        // test fail.
        return runModal(counted, [&] { return CI_EditItem(m_list->list, m_dc, m_rc, hItem); });
    }
    // The dialog of the editor and its one control.
    static HWND editor(HWND dialog) { return GetDlgItem(dialog, IDC_EDITOR); }
    // Moves the virtual clock on without handling anything: the modal loop sees the timers due.
    static void letTimeGo(DWORD ms) { display::advanceVirtualClock(ms); }
    // The pointer moves to a screen point and the left button goes down and up there.
    static void clickAt(POINT p) {
        backend().injectMouseMove(p.x, p.y);
        backend().injectMouseButton(display::MouseButton::Left, display::Press::Down, p.x, p.y);
        backend().injectMouseButton(display::MouseButton::Left, display::Press::Up, p.x, p.y);
    }
    // Injected input and GetWindowRect use screen coordinates, while m_rc is in client coordinates
    // of the list.
    POINT listPoint(int x, int y) const { return testdisplay::clientToScreen(m_list->list, x, y); }

    std::unique_ptr<ItemList> m_list;
    HDC m_dc;
    HFONT m_font, m_oldFont;
    RECT m_rc;
    int m_idleDialogs = 0;
};

// ---- text ---------------------------------------------------------------------------------

TEST_F(EditingTest, TextEditorLiesOverTheValueAreaAndEnterAcceptsAClone) {
    HGLOBAL h = CI_CreateItem("Name", CIT_TEXT, text("Smith"), 0);
    // A tag that is not the default shows that the clone takes over more than the text.
    CI_SetTag(h, 77);
    HGLOBAL result = edit(h, {[&](HWND d) {
                                  POINT origin = listPoint(m_rc.left + 1, m_rc.top + 1);
                                  RECT w;
                                  GetWindowRect(d, &w);
                                  EXPECT_EQ(w.left, origin.x);
                                  // The editor starts 1 pixel right of the value area but level
                                  // with its top: in list coordinates at 101, 20, with a width of
                                  // 180 - 1 = 179 and the full height.
                                  EXPECT_EQ(w.top, origin.y - 1);
                                  EXPECT_EQ(w.right - w.left, m_rc.right - m_rc.left - 1);
                                  EXPECT_EQ(w.bottom - w.top, m_rc.bottom - m_rc.top);
                                  EXPECT_EQ(itemText(d, IDC_EDITOR), "Smith");
                                  EXPECT_EQ(GetFocus(), editor(d));
                                  // The editor takes the font selected in the DC passed to
                                  // CI_EditItem, so the text looks the same as in the list.
                                  EXPECT_EQ(HFONT(WORD(SendMessage(editor(d), WM_GETFONT, 0, 0))), m_font);
                                  // The text starts out selected. End drops the selection and
                                  // moves behind "Smith"; without it "son" would replace the name.
                                  key(VK_END);
                                  type("son");
                                  key(VK_RETURN);
                              }});
    // An assertion and not an expectation: if both handles were the same, the test would go on to
    // destroy one item twice.
    ASSERT_NE(result, h);
    EXPECT_EQ(blockString(recordOf(result).itemData.Text.hg), "Smithson") << "Enter is not typed into the text";
    // The unary plus passes a copy of the value, so EXPECT_EQ does not bind a reference to the
    // field of the record.
    EXPECT_EQ(+recordOf(result).Tag, 77);
    EXPECT_STREQ(recordOf(result).Caption, "Name");
    EXPECT_EQ(blockString(recordOf(h).itemData.Text.hg), "Smith") << "the item given is unchanged";
    CI_DestroyItem(result);

    // Accepting without any change still makes a new item.
    HGLOBAL same = edit(h, {[](HWND) { key(VK_RETURN); }});
    ASSERT_NE(same, h);
    EXPECT_EQ(blockString(recordOf(same).itemData.Text.hg), "Smith");
    CI_DestroyItem(same);
    CI_DestroyItem(h);
}

TEST_F(EditingTest, TextEditorCancelsOnEscapeAndOnACloseRequest) {
    HGLOBAL h = CI_CreateItem("Name", CIT_TEXT, text("Smith"), 0);
    const Step cancels[] = {
        [](HWND) {
            type("xyz");
            key(VK_ESCAPE);
        },
        [](HWND d) {
            type("xyz");
            // Posted and not sent, so the request reaches the dialog through its modal loop after
            // this step has returned.
            PostMessage(d, WM_CLOSE, 0, 0);
        },
        [](HWND d) { PostMessage(d, WM_COMMAND, 27, 0); },
    };
    // One item serves all three ways out, as a cancelled edit leaves it as it was. A count of 1
    // means the dialog closed without opening another.
    for (const Step& step : cancels) {
        EXPECT_EQ(edit(h, {step}), h);
        EXPECT_EQ(m_idleDialogs, 1);
    }
    EXPECT_EQ(blockString(recordOf(h).itemData.Text.hg), "Smith");
    CI_DestroyItem(h);
}

TEST_F(EditingTest, TextEditorAcceptsOnAClickOutside) {
    HGLOBAL h = CI_CreateItem("Name", CIT_TEXT, text("Smith"), 0);
    HGLOBAL result = edit(h, {[&](HWND d) {
                                  type("X");
                                  // The pointer comes over the edit box, then the user clicks elsewhere.
                                  RECT r;
                                  GetClientRect(editor(d), &r);
                                  POINT inside = testdisplay::clientToScreen(editor(d), r.right / 2, r.bottom / 2);
                                  // The move ends this step so that the modal loop handles it
                                  // before the next step clicks. That click at 20, 150 is left of
                                  // the value area and well below it.
                                  backend().injectMouseMove(inside.x, inside.y);
                              },
                              [&](HWND) { clickAt(listPoint(20, 150)); }});
    ASSERT_NE(result, h);
    EXPECT_EQ(blockString(recordOf(result).itemData.Text.hg), "X") << "the text starts selected";
    // The editor has to hold the mouse to learn of a click outside its window, so it must release
    // it on closing.
    EXPECT_FALSE(GetCapture()) << "the capture is given back";
    CI_DestroyItem(result);
    CI_DestroyItem(h);
}

// ---- selection ----------------------------------------------------------------------------

std::string choices(int n) {
    // Each choice gets its own NUL and the return adds the one that closes the list: choices(2) is
    // "Choice 1", NUL, "Choice 2", NUL, NUL.
    std::string list;
    for (int i = 1; i <= n; ++i) list += "Choice " + std::to_string(i) + '\0';
    return list + '\0';
}

TEST_F(EditingTest, DropDownOfThirtyChoicesShowsTwentyRowsScrollsAndAClickChooses) {
    // The script first measures the drop-down, then presses the scroll bar, releases it, notes the
    // new top row and at last clicks a string. The steps are separate because the modal loop must
    // handle the input of one before the next looks at the result.
    const std::string list = choices(30);
    HGLOBAL h = CI_CreateItem("Pick", CIT_SELECTION, text(list.data()), 2);
    HWND box;
    int topAfterScroll = -1;
    POINT pressed;
    HGLOBAL result = edit(h, {[&](HWND d) {
                                  // Kept outside the lambda, since the later steps go on using the
                                  // same list box.
                                  box = editor(d);
                                  EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 30);
                                  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 2);
                                  int rows = 0;
                                  // Adds up the real row heights, so the check does not depend on
                                  // the font.
                                  for (int i = 0; i < 20; ++i) {
                                      RECT r;
                                      SendMessage(box, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
                                      rows += r.bottom - r.top;
                                  }
                                  RECT client, w;
                                  GetClientRect(box, &client);
                                  EXPECT_EQ(client.bottom, rows) << "as high as its first 20 rows";
                                  GetWindowRect(d, &w);
                                  const int border = GetSystemMetrics(SM_CXBORDER);
                                  EXPECT_EQ(w.bottom - w.top, rows + 2 * border);
                                  // The width comes from the value area less 3, plus a border on
                                  // both sides: 180 - 3 = 177, or 179 with a border of 1.
                                  EXPECT_EQ(w.right - w.left, m_rc.right - 3 - m_rc.left + 2 * border);
                                  POINT origin = listPoint(m_rc.left + 1, m_rc.top);
                                  // The drop-down is moved 5 pixels right and down from the point
                                  // 101, 20 of the list, which puts it at 106, 25.
                                  EXPECT_EQ(w.left, origin.x + 5);
                                  EXPECT_EQ(w.top, origin.y + 5);
                                  EXPECT_EQ(HFONT(WORD(SendMessage(box, WM_GETFONT, 0, 0))), m_font);
                                  // Makes the timer due, so the modal loop handles it before the
                                  // next step looks for the capture.
                                  letTimeGo(150);
                              },
                              [&](HWND d) {
                                  EXPECT_EQ(GetCapture(), d) << "the drop-down holds the mouse";
                                  // A press low on the scroll bar pages down and keeps the editor open.
                                  RECT w;
                                  GetWindowRect(box, &w);
                                  // A point 4 pixels in from the right edge is on the scroll bar.
                                  // It is stored because the release in the next step must happen
                                  // at the same place.
                                  pressed = POINT{SHORT(w.right - 4), SHORT(w.bottom - 30)};
                                  backend().injectMouseMove(pressed.x, pressed.y);
                                  backend().injectMouseButton(display::MouseButton::Left, display::Press::Down, pressed.x,
                                                              pressed.y);
                              },
                              [&](HWND) {
                                  backend().injectMouseButton(display::MouseButton::Left, display::Press::Up, pressed.x,
                                                              pressed.y);
                              },
                              [&](HWND) {
                                  topAfterScroll = int(SendMessage(box, LB_GETTOPINDEX, 0, 0));
                                  // Using the scroll bar takes the capture away from the
                                  // drop-down, and another timer round is needed before it is
                                  // back.
                                  letTimeGo(150);
                              },
                              [&](HWND d) {
                                  EXPECT_EQ(GetCapture(), d) << "taken back after the scroll bar";
                                  RECT r;
                                  // The second visible row is clicked. If the top row is 10, the
                                  // choice must be 11; code that ignored the scrolling would give
                                  // 1.
                                  SendMessage(box, LB_GETITEMRECT, WPARAM(topAfterScroll + 1), reinterpret_cast<LPARAM>(&r));
                                  clickAt(testdisplay::clientToScreen(box, 20, (r.top + r.bottom) / 2));
                              }});
    EXPECT_GT(topAfterScroll, 0) << "the list scrolled";
    ASSERT_NE(result, h);
    EXPECT_EQ(recordOf(result).itemData.Selection.Selected, topAfterScroll + 1);
    // The two items need separate blocks, or destroying one would take the strings from the other.
    EXPECT_NE(recordOf(result).itemData.Selection.Options, recordOf(h).itemData.Selection.Options);
    // blockString stops at the first NUL, so it sees just the first choice. The whole list is
    // compared as bytes below.
    EXPECT_EQ(blockString(recordOf(result).itemData.Selection.Options).size(), std::strlen("Choice 1"));
    // The comparison is cut to the length of the list, because a global block can be larger than
    // the size asked for.
    EXPECT_EQ(rededutest::blockBytes(recordOf(result).itemData.Selection.Options).substr(0, list.size()), list)
        << "its own copy of the strings";
    EXPECT_EQ(recordOf(h).itemData.Selection.Selected, 2);
    EXPECT_FALSE(GetCapture());
    CI_DestroyItem(result);
    CI_DestroyItem(h);
}

TEST_F(EditingTest, DropDownChoosesByKeyboardAndByAClickOnTheChosenString) {
    const std::string list = choices(5);
    HGLOBAL h = CI_CreateItem("Pick", CIT_SELECTION, text(list.data()), 1);
    // The arrow key alone chooses and closes the drop-down, with no Enter: the selection goes from
    // 1 to 2.
    HGLOBAL down = edit(h, {[](HWND) { key(VK_DOWN); }});
    ASSERT_NE(down, h);
    EXPECT_EQ(recordOf(down).itemData.Selection.Selected, 2);
    CI_DestroyItem(down);

    // A click on the string already chosen leaves the selection at 1 but still counts as accepted,
    // so it makes a new item. The first step lets the drop-down take the mouse before the click.
    HGLOBAL same = edit(h, {[](HWND) { letTimeGo(150); }, [&](HWND d) {
        RECT r;
        SendMessage(editor(d), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        clickAt(testdisplay::clientToScreen(editor(d), 10, (r.top + r.bottom) / 2));
    }});
    ASSERT_NE(same, h);
    EXPECT_EQ(recordOf(same).itemData.Selection.Selected, 1);
    CI_DestroyItem(same);
    CI_DestroyItem(h);
}

TEST_F(EditingTest, DropDownCancelsOnAClickOutside) {
    const std::string list = choices(5);
    HGLOBAL h = CI_CreateItem("Pick", CIT_SELECTION, text(list.data()), 1);
    // The click at 20, 180 misses the drop-down. Here that cancels, whereas the text editor
    // accepts on a click outside.
    HGLOBAL result = edit(h, {[](HWND) { letTimeGo(150); }, [&](HWND) { clickAt(listPoint(20, 180)); }});
    EXPECT_EQ(result, h);
    // Both steps ran in the one drop-down, and no further dialog followed.
    EXPECT_EQ(m_idleDialogs, 2);
    EXPECT_FALSE(GetCapture());
    CI_DestroyItem(h);
}

// ---- types without a dialog -----------------------------------------------------------------

TEST_F(EditingTest, BooleanFlipsAtOnce) {
    // Any value other than 0 counts as set and becomes 0, -1 included; 0 becomes 1. No dialog may
    // open on the way.
    for (auto [before, after] : {std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
        HGLOBAL h = CI_CreateItem("Flag", CIT_BOOLEAN, before, 0);
        HGLOBAL result = edit(h, kNoDialog);
        ASSERT_NE(result, h);
        EXPECT_EQ(recordOf(result).itemData.Boolean.value, after) << before;
        EXPECT_EQ(recordOf(h).itemData.Boolean.value, before);
        CI_DestroyItem(result);
        CI_DestroyItem(h);
    }
}

TEST_F(EditingTest, ReadOnlyAndValueTypesWithoutEditorReturnTheirOwnHandle) {
    const std::string list = choices(3);
    // The first four types can be edited and are held back by the read-only mark alone. The last
    // four have no editor even without it.
    HGLOBAL items[] = {
        CI_SetReadOnly(CI_CreateItem("c", CIT_COLOR, RGB(1, 2, 3), 0), 1),
        CI_SetReadOnly(CI_CreateItem("t", CIT_TEXT, text("x"), 0), 1),
        CI_SetReadOnly(CI_CreateItem("b", CIT_BOOLEAN, 1, 0), 1),
        CI_SetReadOnly(CI_CreateItem("s", CIT_SELECTION, text(list.data()), 0), 1),
        CI_CreateItem("i", CIT_INTEGER, 5, 0),
        CI_CreateItem("f", CIT_FLOAT, 5, 0),
        CI_CreateItem("l", CIT_LABEL, 0, 0),
        CI_New("empty"),
    };
    // Counted after the items are made, so any later rise comes from an edit. It also catches a
    // clone that was made and then left behind while the old handle was returned.
    const long blocks = newBlocks();
    for (HGLOBAL h : items) {
        EXPECT_EQ(edit(h, kNoDialog), h) << recordOf(h).Caption;
        EXPECT_EQ(newBlocks(), blocks) << "no item made";
    }
    for (HGLOBAL h : items) CI_DestroyItem(h);
}

// ---- the common dialogs -----------------------------------------------------------------------

TEST_F(EditingTest, ColourAcceptedGivesASolidColour) {
    // Accepting the colour unchanged still turns Solid from 0 to 1, in the new item only.
    HGLOBAL h = CI_CreateItem("Colour", CIT_COLOR, RGB(10, 20, 30), 0);
    HGLOBAL result = edit(h, {[](HWND) { key(VK_RETURN); }});
    EXPECT_EQ(m_idleDialogs, 1) << "the colour dialog";
    ASSERT_NE(result, h);
    EXPECT_EQ(recordOf(result).itemData.Color.Solid, 1);
    EXPECT_EQ(+recordOf(result).itemData.Color.rgb, RGB(10, 20, 30));
    EXPECT_EQ(recordOf(h).itemData.Color.Solid, 0);
    CI_DestroyItem(result);
    // The first edit left h untouched, so it can be used again for the cancelled one.
    EXPECT_EQ(edit(h, {[](HWND) { key(VK_ESCAPE); }}), h) << "Cancel";
    CI_DestroyItem(h);
}

TEST_F(EditingTest, FontAcceptedGivesTheChosenLogfont) {
    LOGFONT font;
    std::strcpy(font.lfFaceName, "Liberation Serif");
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    HGLOBAL h = CI_CreateItem("Font", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1);
    HGLOBAL result = edit(h, {[](HWND) { key(VK_RETURN); }});
    EXPECT_EQ(m_idleDialogs, 1) << "the font dialog";
    ASSERT_NE(result, h);
    LOGFONT chosen;
    // The bytes are copied into a real LOGFONT, because the buffer they come from need not be
    // aligned for one.
    std::memcpy(&chosen, rededutest::blockBytes(recordOf(result).itemData.Font.hgLogFont).data(), sizeof chosen);
    // Enter was pressed without choosing anything, so the face and weight show that the dialog
    // opened with the item's own font.
    EXPECT_STREQ(chosen.lfFaceName, "Liberation Serif");
    EXPECT_EQ(chosen.lfWeight, FW_BOLD);
    CI_DestroyItem(result);
    EXPECT_EQ(edit(h, {[](HWND) { key(VK_ESCAPE); }}), h) << "Cancel";
    CI_DestroyItem(h);
}

// Adds a directory with two files, of which the mask "*.txt" matches one.
class FileNameEditingTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        testsupport::writeFileBytes(m_dir.file("notes.txt"), "n");
        testsupport::writeFileBytes(m_dir.file("other.dat"), "d");
    }
    HGLOBAL fileItem(SHORT isOpen) {
        std::string path = m_dir.file("notes.txt");
        HGLOBAL h = CI_CreateItem("Notes File", CIT_FILENAME, text(path.c_str()), text("*.txt"));
        // IsOpen decides which dialog the edit shows: 1 for open, 0 for save. It is written
        // straight into the locked record.
        CI_Lock(h)->itemData.FileName.IsOpen = isOpen;
        CI_Unlock(h);
        return h;
    }
    // Destroyed after TearDown has run, so the files outlast the dialogs that list them.
    testsupport::TempDir m_dir;
};

TEST_F(FileNameEditingTest, OpenItemShowsTheOpenDialogAgainOnTheSecondEdit) {
    HGLOBAL h = fileItem(1);
    HGLOBAL first = edit(h, {[&](HWND d) {
                                 char title[64] = {};
                                 GetWindowText(d, title, sizeof title);
                                 EXPECT_STREQ(title, "Notes File") << "the caption is the title";
                                 // The directory holds two files, so a count of 1 proves that the
                                 // mask was applied.
                                 EXPECT_EQ(SendDlgItemMessage(d, 1120, LB_GETCOUNT, 0, 0), 1) << "the mask lists notes.txt only";
                                 EXPECT_TRUE(IsWindow(GetDlgItem(d, 1038))) << "the Help button";
                                 EXPECT_FALSE(IsWindow(GetDlgItem(d, 1040))) << "no read-only box";
                                 key(VK_RETURN);
                             }});
    ASSERT_NE(first, h);
    EXPECT_EQ(recordOf(first).itemData.FileName.IsOpen, 1);
    EXPECT_EQ(blockString(recordOf(first).itemData.FileName.hgFN), m_dir.file("notes.txt"));
    EXPECT_EQ(blockString(recordOf(first).itemData.FileName.hgMS), "*.txt");

    // The open dialog again: a name that is not there is refused (the save dialog would take it).
    HGLOBAL second = edit(first, {[](HWND d) {
                                      SetDlgItemText(d, 1152, "missing.txt");
                                      key(VK_RETURN);
                                  },
                                  [](HWND box) {
                                      // This step gets the message box instead of the file dialog.
                                      // Enter closes it, and the last step finds the open dialog
                                      // back and cancels it.
                                      EXPECT_NE(GetWindowTextLength(box), 0) << "the file-not-found message";
                                      key(VK_RETURN);
                                  },
                                  [](HWND) { key(VK_ESCAPE); }});
    EXPECT_EQ(second, first) << "cancelled after the file-not-found message";
    // One step each for the dialog, the message and the dialog again.
    EXPECT_EQ(m_idleDialogs, 3);
    CI_DestroyItem(first);
    CI_DestroyItem(h);
}

TEST_F(FileNameEditingTest, SaveItemTakesANewName) {
    HGLOBAL h = fileItem(0);
    HGLOBAL result = edit(h, {[](HWND d) {
        // The bare name is completed with the directory of the item's old file, as the full path
        // checked below shows. The file does not exist, which the save dialog allows.
        SetDlgItemText(d, 1152, "fresh.txt");
        key(VK_RETURN);
    }});
    ASSERT_NE(result, h);
    EXPECT_EQ(recordOf(result).itemData.FileName.IsOpen, 0);
    EXPECT_EQ(blockString(recordOf(result).itemData.FileName.hgFN), m_dir.file("fresh.txt"));
    // The mask is carried over although only the name was changed.
    EXPECT_EQ(blockString(recordOf(result).itemData.FileName.hgMS), "*.txt");
    CI_DestroyItem(result);
    CI_DestroyItem(h);
}

} // namespace
