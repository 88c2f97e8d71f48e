// The index window: the folder display and the sorted list, its toolbar, the keys typed into the
// list (incremental search, page keys, marks), its caption and its screenshots.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/core/settings.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/user.h"
#include "zized/clb.h"

using namespace booktest;

// Drives the index window of a started program and checks it through three views: the rows the
// list shows, the fields of the main window for the current record, and the session's own data.
// Each test first puts a database and, where needed, its settings on disk, then starts on them and
// focuses the list, because the keys pressed afterwards go to whatever holds the focus. Toolbar
// buttons are worked by raising their Click event, so the focus is set again before more keys are
// sent. Rows count from 0, while the entries passed to selectEntry are record numbers from 1.
class IndexWindowTest : public ContactBookTest {
protected:
    // Starts on BOOK.TDB; `settings` changes its ".fns" defaults (folder display on).
    void startOn(const std::vector<tlv::ContactRecord>& records,
                 const std::function<void(tlv::ChoiceList&)>& settings = {}) {
        std::string book = writeDatabase("BOOK.TDB", records);
        // An empty function leaves the fixture's settings as they are. Otherwise they are written
        // before the start, so that the program opens the database with them.
        if (settings) writeDatabaseSettings(book, settings);
        start(book);
        // A failed ASSERT returns from this helper only; the calling test goes on without the list
        // being focused.
        ASSERT_TRUE(started());
        focusIndex();
    }
    void focusIndex() {
        index().focus();
        testdisplay::pumpUntilIdle();
    }
    HCTL list() { return index().form().control("Index"); }
    HWND listWindow() { return VBGetControlHwnd(list()); }
    std::string indexCaption() { return std::get<std::string>(index().form().get("Caption")); }
    // The captions of the rows the list shows (hidden rows left out).
    std::vector<std::string> visibleRows() {
        std::vector<std::string> rows;
        const int count = numberOf(list(), "ListCount");
        for (int i = 0; i < count; ++i) {
            // The "List" property gives a handle to the row's item, not its text, and the CLB_
            // calls take that handle.
            LONG item = std::get<std::int32_t>(host::getProperty(list(), "List", i));
            // ListCount includes hidden rows, so i is a list row and not a position among the
            // visible ones.
            if (CLB_GetHidden(item)) continue;
            HLSTR caption = CLB_GetCaption(item);
            rows.push_back(host::hlstrText(caption));
            // The caption string belongs to the caller. It is destroyed only after its text has
            // gone into rows, and skipped rows never fetch one.
            VBDestroyHlstr(caption);
        }
        return rows;
    }
    int selectedRow() { return numberOf(list(), "ListIndex"); }
    // The pixels of the left part of list row `row`, where an entry's mark box is.
    std::vector<COLORREF> markArea(int row) {
        RECT rc{};
        // The rectangle comes back in the list's client coordinates. Scrolling or resizing between
        // two calls would make their results incomparable, as pixels are compared by position.
        SendMessage(listWindow(), LB_GETITEMRECT, WPARAM(row), LPARAM(&rc));
        std::vector<COLORREF> pixels;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.left + 40; ++x) pixels.push_back(testdisplay::windowPixel(listWindow(), x, y));
        return pixels;
    }
    void sortedList(tlv::ChoiceList& fns) { fns.setBoolean(tlv::fns::FolderMode, 0); }
};

namespace {

tlv::ContactRecord withZip(tlv::ContactRecord r, const std::string& zip) {
    r.ZipCode = zip;
    return r;
}

} // namespace

TEST_F(IndexWindowTest, FoldersHoldTheirEntriesClosedAndHideWhileEmpty) {
    // Index by ZipCode, then LastName: "30301 Lee" does not start with a letter, so it is filed by
    // Organization, LastName, FirstName under "A".
    startOn({withZip(person("Ann", "Lee", "Acme"), "30301"), withZip(person("Bob", "Smith"), "SW1"),
             withZip(person("Cy", "Sand"), "SE2")},
            [](tlv::ChoiceList& fns) {
                // Choice 6 is ZipCode, 2 is LastName, and 0 adds no field, which is why "SW1
                // Smith" ends without a first name.
                fns.setSelection(tlv::fns::FirstIndex, 6);
                fns.setSelection(tlv::fns::FirstIndex + 1, 2);
                fns.setSelection(tlv::fns::FirstIndex + 2, 0);
            });
    EXPECT_EQ(index().mode(), tlv::IndexMode::Folders);
    // One folder row for each letter plus the three entries: empty folders stay in the list and
    // are merely hidden.
    EXPECT_EQ(indexRows().size(), 26u + 3u);
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Acme Lee Ann", "SE2 Sand", "SW1 Smith"}));
    // The open selected the first entry: its folder opened; the others stay closed.
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"A", "Acme Lee Ann", "S"}));
    EXPECT_FALSE(enabled(control("SRS"))) << "folders have no place on the record scroll bar";

    // Down walks the records, opening the next folder; Up comes back.
    testdisplay::pressKey(VK_DOWN);
    // The step goes over the "S" folder row straight to its first entry. "SE2" sorts before "SW1",
    // so that is Cy, although Bob was written earlier.
    EXPECT_EQ(text("FirstName"), "Cy");
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"A", "Acme Lee Ann", "S", "SE2 Sand", "SW1 Smith"}));
    testdisplay::pressKey(VK_UP);
    EXPECT_EQ(text("FirstName"), "Ann");

    // "Close All Folders" leaves the current one open; "Open All Folders" opens the rest.
    host::raiseEvent(index().form().control("Button3D2"), "Click");
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"A", "Acme Lee Ann", "S"}));
    host::raiseEvent(index().form().control("Button3D1"), "Click");
    // Two folders and three entries; opening all folders does not bring out the 24 empty ones.
    EXPECT_EQ(visibleRows().size(), 5u);

    // Deleting the only "A" entry hides its folder; a new record files under "N" and shows it.
    index().selectEntry(1);
    testdisplay::pumpUntilIdle();
    // The answer is queued before the command, since the deletion asks its question while choose
    // is still running.
    answer({yes()});
    choose("mnuDeleteRecord");
    // "S" is still open from the button above, so its entries stay visible once "A" is gone.
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"S", "SE2 Sand", "SW1 Smith"}));
    choose("mnuNewRecord");
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"N", "NewRecord3", "S", "SE2 Sand", "SW1 Smith"}));
}

TEST_F(IndexWindowTest, TheFolderDisplayIsGivenUpFrom150Records) {
    // Tests both sides of the limit: 149 records keep the folders, 150 turn to the sorted list.
    // Each round rewrites BOOK.TDB and starts again.
    for (int count : {149, 150}) {
        std::vector<tlv::ContactRecord> records;
        for (int i = 0; i < count; ++i) records.push_back(person("P" + std::to_string(i), "Ng"));
        startOn(records);
        EXPECT_EQ(index().mode(), count < 150 ? tlv::IndexMode::Folders : tlv::IndexMode::SortedList) << count;
        // The setting itself is switched off too, not just the display.
        EXPECT_EQ(session().databaseSettings.boolean(tlv::fns::FolderMode), count < 150 ? 1 : 0) << count;
        EXPECT_EQ(indexCaptions().size(), std::size_t(count));
    }
}

TEST_F(IndexWindowTest, TheToggleButtonSwitchesTheDisplayAndKeepsTheRecord) {
    startOn({person("Al", "Ng"), person("Bo", "Ng"), person("Cy", "Ng")});
    index().selectEntry(3);
    testdisplay::pumpUntilIdle();
    host::raiseEvent(index().form().control("Button3D19"), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(index().mode(), tlv::IndexMode::SortedList);
    EXPECT_EQ(indexRows(), (std::vector<std::string>{"Al Ng", "Bo Ng", "Cy Ng"}));
    // Record 3 is on row 2, because rows count from 0 and the sorted list has no folder rows.
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(text("FirstName"), "Cy");
    EXPECT_TRUE(enabled(control("SRS")));
    EXPECT_FALSE(enabled(index().form().control("Button3D1"))) << "folder buttons are for folders only";
    host::raiseEvent(index().form().control("Button3D19"), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(index().mode(), tlv::IndexMode::Folders);
    // Coming back, only the folder of the current record is open; "A" and "B" show closed.
    EXPECT_EQ(visibleRows(), (std::vector<std::string>{"A", "B", "C", "Cy Ng"}));
}

TEST_F(IndexWindowTest, PageKeysMoveFiveEntriesInTheSortedListAndBeepInFolders) {
    std::vector<tlv::ContactRecord> records;
    // Twelve entries, "Ax" to "Lx", on rows 0 to 11.
    for (char c = 'A'; c <= 'L'; ++c) records.push_back(person(std::string(1, c) + "x", "Ng"));
    startOn(records, [this](tlv::ChoiceList& fns) { sortedList(fns); });
    ASSERT_EQ(selectedRow(), 0);
    testdisplay::pressKey(VK_NEXT);
    EXPECT_EQ(selectedRow(), 5);
    EXPECT_EQ(text("FirstName"), "Fx");
    testdisplay::pressKey(VK_NEXT);
    testdisplay::pressKey(VK_NEXT);
    // From row 5 the two presses go to 10 and then to 11, the last row, instead of 15. Page Up
    // then goes five back from there, to 6.
    EXPECT_EQ(selectedRow(), 11) << "clamped to the list";
    testdisplay::pressKey(VK_PRIOR);
    EXPECT_EQ(selectedRow(), 6);

    host::raiseEvent(index().form().control("Button3D19"), "Click");
    focusIndex();
    // Read after the switch, since folder rows change the numbering.
    const int row = selectedRow();
    const int tones = testdisplay::toneCount();
    testdisplay::pressKey(VK_NEXT);
    testdisplay::pressKey(VK_PRIOR);
    EXPECT_EQ(testdisplay::toneCount(), tones + 2);
    EXPECT_EQ(selectedRow(), row);
}

TEST_F(IndexWindowTest, TypedTextSearchesAllFieldsWithEnter) {
    tlv::ContactRecord bo = person("Bo", "Ng", "Osmond");
    startOn({person("Al", "Ng"), bo, person("Cy", "Smith"), person("Di", "Ng")},
            [this](tlv::ChoiceList& fns) { sortedList(fns); });
    ASSERT_EQ(text("FirstName"), "Al");
    EXPECT_EQ(indexCaption(), "Index [All]");
    testdisplay::typeText("S");
    testdisplay::typeText("m");
    // The caption shows the typed text in lower case, and the search ignores case: "sm" finds both
    // "Osmond" and "Smith".
    EXPECT_EQ(indexCaption(), "Index [All] - (sm)");
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(text("FirstName"), "Bo") << "Osmond holds SM";
    // The match is selected in the field where it was found: in "Osmond" it starts at offset 1 and
    // is 2 characters long.
    EXPECT_EQ(numberOf(control("Organization"), "SelStart"), 1);
    EXPECT_EQ(numberOf(control("Organization"), "SelLength"), 2);
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(text("FirstName"), "Cy");
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(text("FirstName"), "Bo") << "round past the end";
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "Index") << "the typing goes on in the index";

    testdisplay::pressKey(VK_BACK);
    EXPECT_EQ(indexCaption(), "Index [All] - (s)");
    testdisplay::pressKey(VK_ESCAPE);
    EXPECT_EQ(indexCaption(), "Index [All]");
    // Nothing found: a beep, no message.
    testdisplay::typeText("zz9");
    // Counted after the typing, so that only the tone of the Enter key makes the difference. The
    // failed search keeps both the record and the typed text.
    const int tones = testdisplay::toneCount();
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(text("FirstName"), "Bo");
    EXPECT_EQ(indexCaption(), "Index [All] - (zz9)");
}

TEST_F(IndexWindowTest, ControlKeysMarkAndUnmarkWithTheCheckMark) {
    startOn({person("Al", "Ng"), person("Bo", "Ng")}, [this](tlv::ChoiceList& fns) { sortedList(fns); });
    testdisplay::pressKey(VK_DOWN);
    // Taken after Down has selected the row; otherwise the selection highlight alone could make
    // the pixels differ.
    const std::vector<COLORREF> unmarked = markArea(1);
    testdisplay::pressKey('S', testdisplay::Control);
    EXPECT_EQ(session().db.record(2).Mark, "1");
    EXPECT_NE(markArea(1), unmarked) << "the check mark shows";
    testdisplay::pressKey('S', testdisplay::Control);
    // An unmarked record holds a single space, not an empty string.
    EXPECT_EQ(session().db.record(2).Mark, " ");
    EXPECT_EQ(markArea(1), unmarked);
    // Marked once more so that Ctrl+E has a mark to remove.
    testdisplay::pressKey('S', testdisplay::Control);
    testdisplay::pressKey('E', testdisplay::Control);
    EXPECT_EQ(session().db.record(2).Mark, " ");
    EXPECT_EQ(markArea(1), unmarked) << "unmarking all clears the boxes";
    // Ctrl+Z gives the focus to the main window.
    testdisplay::pressKey('Z', testdisplay::Control);
    EXPECT_EQ(host::Screen::ActiveForm(), &main().form());
}

TEST_F(IndexWindowTest, ThePlaceOfTheWindowComesFromTheGlobalSettings) {
    writeGlobalSettings([](tlv::ChoiceList& g) {
        g.setText(tlv::global::IndexLeft, "1500");
        g.setText(tlv::global::IndexTop, "900");
        g.setText(tlv::global::IndexWidth, "4500");
        g.setText(tlv::global::IndexHeight, "3600");
    });
    startOn({person("Al", "Ng")});
    host::Form& f = index().form();
    EXPECT_EQ(std::get<std::int32_t>(f.get("Left")), 1500);
    EXPECT_EQ(std::get<std::int32_t>(f.get("Top")), 900);
    EXPECT_EQ(std::get<std::int32_t>(f.get("Width")), 4500);
    // The list fills what the toolbar leaves.
    HCTL panel = f.control("Panel");
    // The list begins where the panel ends and reaches ScaleWidth, the inner width of the form,
    // which leaves out the borders that Width includes.
    EXPECT_EQ(numberOf(list(), "Left"), numberOf(panel, "Width"));
    EXPECT_EQ(numberOf(list(), "Left") + numberOf(list(), "Width"), std::get<std::int32_t>(f.get("ScaleWidth")));
}

// The index window on the sample database in both displays, for docs/ (TOLVERA_UPDATE_DOCS=1).
TEST_F(IndexWindowTest, ScreenshotsOfBothDisplays) {
    // The program works on copies in the test's home directory, so the sample files stay
    // unchanged.
    for (const char* name : {"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT"})
        std::filesystem::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/" + name, home.file(name));
    start(home.file("SAMPLE.TDB"));
    ASSERT_TRUE(started());
    focusIndex();
    // The sample's settings decide the first display. Two passes with a toggle after each save
    // both pictures whichever comes first, and end in the display they began with.
    const bool folders = index().mode() == tlv::IndexMode::Folders;
    for (int pass = 0; pass < 2; ++pass) {
        // Brings the window to the front, so that no other window covers it in the picture.
        index().form().zorder(0);
        testdisplay::pumpUntilIdle();
        const bool nowFolders = index().mode() == tlv::IndexMode::Folders;
        EXPECT_TRUE(testdisplay::saveWindowPng(
            index().form().hwnd(),
            testsupport::screenshotPath(nowFolders ? "index-folders.png" : "index-sorted.png").c_str(),
            testdisplay::Area::Window));
        host::raiseEvent(index().form().control("Button3D19"), "Click");
        testdisplay::pumpUntilIdle();
    }
    EXPECT_EQ(index().mode() == tlv::IndexMode::Folders, folders);
}

// The toolbar panel is the window's handle: a drag on it (between its buttons) moves the window
// with the pointer, and a press on a button does not.
TEST_F(IndexWindowTest, DraggingTheToolbarPanelMovesTheWindow) {
    startOn({person("Al", "Ng")});
    HWND window = index().form().hwnd();
    HWND panel = VBGetControlHwnd(index().form().control("Panel"));
    RECT before{}, panelRect{};
    GetWindowRect(window, &before);
    GetClientRect(panel, &panelRect);
    // Below the last button.
    const POINT from = testdisplay::clientToScreen(panel, panelRect.right / 2, panelRect.bottom - 4);
    testdisplay::dragTracked(from, POINT{SHORT(from.x - 70), SHORT(from.y + 40)});
    RECT after{};
    GetWindowRect(window, &after);
    // The window must move by exactly the pointer's distance, 70 pixels left and 40 down, wherever
    // on the panel the drag began.
    EXPECT_EQ(after.left - before.left, -70);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_EQ(GetCapture(), HWND()) << "the move ends with the button";

    const POINT onButton = testdisplay::clientToScreen(VBGetControlHwnd(index().form().control("Button3D7")), 4, 4);
    testdisplay::dragTracked(onButton, POINT{SHORT(onButton.x + 50), SHORT(onButton.y)});
    RECT unmoved{};
    GetWindowRect(window, &unmoved);
    // Compared with the place after the first drag, as the window has already moved once.
    EXPECT_EQ(unmoved.left, after.left);
}
