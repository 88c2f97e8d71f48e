// RededuList3D through the host and the test display: the model, rows set through List and
// InsertList, deletion and Stick, sorting, FindTag, the edit flow with its events, folders, and
// list files (including damaged ones).
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "rededu/rededu.h"
#include "tests/support/temp_dir.h"
#include "tests/zized/zized_fixture.h"
#include "zized/clb.h"

namespace {

using host::getProperty;
using host::setProperty;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// Compared character by character, including the two spaces after the first full stop.
constexpr LPCSTR kFileError = "RededuListBox file cannot be opened.  Check filename and path.";

// One event as the handlers saw it. The handle is kept as a plain number because the item may
// already be destroyed when a test looks at it.
struct Raised {
    std::string event;
    int row;
    LONG handle;
};

// Gives each test an empty list whose item events are written to raised in the order they arrive.
class RededuList3DTest : public ZizedFixture {
protected:
    void SetUp() override {
        ZizedFixture::SetUp();
        list = make("RededuList3D", 300, 200);
        for (const char* event : {"ItemSelChanged", "ItemChanged", "ItemDestroying"})
            host::bindEvent(kScope, host::controlName(list), -1, event, [this](host::EventArgs& a) {
                raised.push_back({std::string(a.event()), a.integer(0), a.longValue(1)});
            });
        // These two events carry a third argument, Cancel. The handler sets it to 1 when the
        // event's name equals cancelIn, which is how a test refuses an edit.
        for (const char* event : {"ItemChanging", "ItemEditing"})
            host::bindEvent(kScope, host::controlName(list), -1, event, [this](host::EventArgs& a) {
                raised.push_back({std::string(a.event()), a.integer(0), a.longValue(1)});
                if (a.event() == cancelIn) a.integer(2) = 1;
            });
    }
    HWND window() const { return hwndOf(list); }
    int count() const { return number(list, "ListCount"); }
    LONG row(int i) const { return std::get<std::int32_t>(getProperty(list, "List", i)); }
    // Item handles travel through the host as Long values, so the handle is widened here and cut
    // back to a WORD wherever it is used again.
    void put(const char* property, int i, HGLOBAL item) { setProperty(list, property, i, LONG(item.value())); }
    // Writing List at the index equal to ListCount adds a row; a lower index would replace one in
    // an unsorted list.
    void append(HGLOBAL item) { put("List", count(), item); }
    // CI_Lock gives null for a destroyed item, and "<gone>" makes that visible in a failed
    // comparison. The text is copied before the item is unlocked.
    static std::string caption(LONG item) {
        tagRededuItem* p = CI_Lock(HGLOBAL(WORD(item)));
        std::string text = p ? p->Caption : "<gone>";
        if (p) CI_Unlock(HGLOBAL(WORD(item)));
        return text;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < count(); ++i)
            out.push_back(caption(row(i)));
        return out;
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const Raised& r : raised)
            out.push_back(r.event);
        return out;
    }
    // The new item belongs to the test until a list accepts it. From then on it goes with its row,
    // unless Stick is set.
    static HGLOBAL text(LPCSTR caption, LPCSTR value = "v") {
        return CI_CreateItem(caption, CIT_TEXT, LPARAM(value), 0);
    }
    static HGLOBAL boolean(LPCSTR caption, int value) { return CI_CreateItem(caption, CIT_BOOLEAN, value, 0); }

    HCTL list = nullptr;
    std::vector<Raised> raised;
    // Name of the event that the handler in SetUp refuses.
    std::string cancelIn;
};

// Checks the registered record and then what a new control starts with.
TEST_F(RededuList3DTest, ModelIsRegisteredAsTheChoiceList) {
    LPMODEL model = host::findModel("RededuList3D");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->flWndStyle, 0x00A00025u);
    EXPECT_EQ(model->fsClassStyle, 3u);
    EXPECT_EQ(model->fl, 0x23u);
    EXPECT_EQ(model->idBmpPalette, 600);
    EXPECT_STREQ(model->npszParentClassName, "ListBox");
    // nDefEvent is a position in npeventlist, so the default event is checked by name through the
    // list.
    EXPECT_STREQ(model->npeventlist[model->nDefEvent]->npszName, "ItemSelChanged");
    // The profile gives the argument order that the fixture's handlers rely on: row at 0, handle
    // at 1, Cancel at 2.
    EXPECT_STREQ(model->npeventlist[11]->npszParmProf, "CIndex As Integer, NewItemHandle as Long, Cancel as Integer");
    EXPECT_EQ(host::findControl(kScope, "RededuList3D1"), list);

    // Creation defaults: bold off, LeftMargin 100 and the settings made from it.
    EXPECT_EQ(number(list, "FontBold"), 0);
    EXPECT_EQ(number(list, "LeftMargin"), 100);
    // The list keeps the handle of its settings block in the window property HCLB, which is how
    // the test gets at the values the control passes on.
    HGLOBAL hclb(GetProp(window(), "HCLB").value());
    ASSERT_TRUE(hclb);
    LPCLB settings = CL_Lock(hclb);
    EXPECT_EQ(settings->LeftBar, 100);
    EXPECT_EQ(settings->Indention, 15);
    EXPECT_EQ(settings->Flags, 7);
    CL_Unlock(hclb);
    setProperty(list, "LeftMargin", 60);
    // A new LeftMargin is written into the existing block. The handle has to stay the same, since
    // others may hold it.
    EXPECT_EQ(HGLOBAL(GetProp(window(), "HCLB").value()), hclb);
    settings = CL_Lock(hclb);
    EXPECT_EQ(settings->LeftBar, 60);
    CL_Unlock(hclb);
    EXPECT_EQ(number(list, "ListIndex"), -1);
}

TEST_F(RededuList3DTest, DesignModeShowsOneSampleLabelRow) {
    EXPECT_EQ(count(), 0); // run mode: empty
    // The mode is switched before the second control is made, because the sample row appears at
    // creation. The list from SetUp was made in run mode and stays empty.
    host::setMode(MODE_DESIGN);
    HCTL designed = make("RededuList3D", 200, 100, 10, 220);
    ASSERT_EQ(number(designed, "ListCount"), 1);
    const LONG sample = std::get<std::int32_t>(getProperty(designed, "List", 0));
    EXPECT_EQ(caption(sample), "RededuListBox");
    EXPECT_EQ(CI_ItemType(HGLOBAL(WORD(sample))), CIT_LABEL);
    // The colour is copied out between lock and unlock, so that the item is unlocked before the
    // check.
    const COLORREF fc = CI_Lock(HGLOBAL(WORD(sample)))->itemData.Label.fc;
    CI_Unlock(HGLOBAL(WORD(sample)));
    EXPECT_EQ(fc, COLORREF(0x00FFFFFF));
}

// Destroying the window frees the settings block and the ordinary item, with one ItemDestroying.
// The item with Stick stays alive, raises nothing and has to be destroyed by the test.
TEST_F(RededuList3DTest, WindowDestructionReleasesTheSettingsAndTheRows) {
    // The handle is read now because the window property is gone together with the window.
    HGLOBAL hclb(GetProp(window(), "HCLB").value());
    append(text("a"));
    HGLOBAL kept = text("kept");
    CI_SetStick(kept, 1);
    append(kept);
    host::destroyControl(list);
    made.clear();
    EXPECT_EQ(CL_Lock(hclb), nullptr);
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemDestroying"}));
    ASSERT_NE(CI_Lock(kept), nullptr);
    CI_Unlock(kept);
    CI_DestroyItem(kept);
}

// The valid indexes of a list with n rows are 0 to n for writing, where n appends, and 0 to n - 1
// for reading, Remove and EditItem. Anything else fails with 381 and changes nothing.
TEST_F(RededuList3DTest, ListAtTheCountAppendsAndBeyondItFailsWith381) {
    HGLOBAL a = text("a"), b = text("b");
    put("List", 0, a);
    put("List", 1, b);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(row(1), LONG(b.value()));
    // In an unsorted list ReturnV is still 0 although b went to row 1; the row is reported there
    // for sorted lists.
    EXPECT_EQ(number(list, "ReturnV"), 0);

    HGLOBAL c = text("c");
    // With two rows, 3 is one past the append position. The refused item c is not taken over, so
    // the same handle can be used again further down.
    for (int bad : {3, -1})
        EXPECT_EQ(zizedErrorOf([&] { put("List", bad, c); }).number, 381) << bad;
    EXPECT_EQ(zizedErrorOf([&] { put("InsertList", 3, c); }).number, 381);
    EXPECT_EQ(zizedErrorOf([&] { row(2); }).number, 381);
    EXPECT_EQ(zizedErrorOf([&] { row(-1); }).number, 381);
    EXPECT_EQ(zizedErrorOf([&] { setProperty(list, "Remove", 2); }).number, 381);
    EXPECT_EQ(zizedErrorOf([&] { setProperty(list, "EditItem", 2); }).number, 381);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(raised.empty());

    // List at index 0 would replace "a" and destroy it. InsertList moves the rows down, and so no
    // ItemDestroying is raised.
    put("InsertList", 0, c); // inserts even where a row is
    EXPECT_EQ(captions(), std::vector<std::string>({"c", "a", "b"}));
    EXPECT_TRUE(raised.empty());
}

// Pins the order of a replacement: the event comes first, while the old item can still be read and
// the row count is unchanged, and the item is destroyed afterwards.
TEST_F(RededuList3DTest, ReplacingARowDestroysTheOldItemFirst) {
    HGLOBAL a = text("a"), b = text("b"), n = text("new");
    append(a);
    append(b);
    // Shared with the procedure, which also runs for the rows the fixture's end destroys, after
    // this body's locals are gone.
    auto replacing = std::make_shared<bool>(true);
    host::bindEvent(kScope, host::controlName(list), -1, "ItemDestroying", [replacing, this](host::EventArgs& e) {
        raised.push_back({"ItemDestroying", e.integer(0), e.longValue(1)});
        if (!*replacing) return;
        EXPECT_EQ(count(), 2); // the row is still there while the event runs
        EXPECT_EQ(caption(e.longValue(1)), "a");
    });
    put("List", 0, n);
    *replacing = false;
    // A single entry also shows that this binding took the place of the one made in SetUp; with
    // both active there would be two.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].row, 0);
    EXPECT_EQ(raised[0].handle, LONG(a.value()));
    EXPECT_EQ(CI_Lock(a), nullptr); // destroyed
    EXPECT_EQ(captions(), std::vector<std::string>({"new", "b"}));
}

// In a sorted list the caption decides the row, and ReturnV tells the program where the item went.
// The steps are m at 0, x at 1, b at 0 and n at 2, giving b, m, n, x.
TEST_F(RededuList3DTest, SortedListPlacesByCaptionAndReportsTheRow) {
    setProperty(list, "Sorted", -1);
    EXPECT_TRUE(DWORD(GetWindowLong(window(), GWL_STYLE)) & LBS_SORT);
    append(text("m"));
    EXPECT_EQ(number(list, "ReturnV"), 0);
    // Index 0 names an existing row here, but a sorted list adds the item instead of replacing
    // "m".
    put("List", 0, text("x"));
    EXPECT_EQ(number(list, "ReturnV"), 1);
    put("List", 0, text("b"));
    EXPECT_EQ(number(list, "ReturnV"), 0);
    put("InsertList", 3, text("n")); // sorted: the index only has to be in range
    EXPECT_EQ(number(list, "ReturnV"), 2);
    EXPECT_EQ(captions(), std::vector<std::string>({"b", "m", "n", "x"}));
    EXPECT_TRUE(raised.empty()); // no row was replaced
    EXPECT_EQ(zizedErrorOf([&] { setProperty(list, "ReturnV", 3); }).number, ERR_PROPREADONLY);
}

// The tags 5, 7, 7 lie in rows 0 to 2. Searching for 7 gives 1, the first match, and searching for
// 9 gives 3, the row count, as the sign for not found.
TEST_F(RededuList3DTest, FindTagGivesTheFirstRowOrTheCount) {
    for (LONG tag : {5, 7, 7}) {
        HGLOBAL item = text("t");
        CI_SetTag(item, tag);
        append(item);
    }
    setProperty(list, "FindTag", 7);
    EXPECT_EQ(number(list, "ReturnV"), 1);
    setProperty(list, "FindTag", 9);
    EXPECT_EQ(number(list, "ReturnV"), 3);
    setProperty(list, "RemoveAll", 1);
    // In an empty list the answer 0 means not found, since the count is 0. A program therefore has
    // to compare ReturnV with ListCount.
    setProperty(list, "FindTag", 0);
    EXPECT_EQ(number(list, "ReturnV"), 0);
}

// Values other than 1 are accepted without an error and do nothing. With 1, each ordinary row
// raises its own ItemDestroying.
TEST_F(RededuList3DTest, RemoveAllTakesOnlyOne) {
    append(text("a"));
    append(text("b"));
    for (int v : {2, 0, -1})
        setProperty(list, "RemoveAll", v);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(raised.empty());
    setProperty(list, "RemoveAll", 1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemDestroying", "ItemDestroying"}));
}

// Taking out a row whose item has Stick raises no event and leaves the item to its owner, here the
// test, which destroys it at the end. The other row shows the usual path.
TEST_F(RededuList3DTest, StickRowGoesWithoutItemDestroyingAndItsItemSurvives) {
    HGLOBAL kept = text("kept");
    CI_SetStick(kept, 1);
    append(text("other"));
    append(kept);
    setProperty(list, "Remove", 1);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(caption(LONG(kept.value())), "kept");
    setProperty(list, "Remove", 0);
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemDestroying"}));
    CI_DestroyItem(kept);
}

TEST_F(RededuList3DTest, ListIndexSelectsAndRaisesItemSelChanged) {
    HGLOBAL a = text("a");
    append(a);
    setProperty(list, "ListIndex", 0);
    EXPECT_EQ(number(list, "ListIndex"), 0);
    // An index past the last row clears the selection. The event is raised all the same, with the
    // requested row 5 and a handle of 0, so a handler has to expect a handle without an item.
    setProperty(list, "ListIndex", 5);
    EXPECT_EQ(number(list, "ListIndex"), -1);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].handle, LONG(a.value()));
    EXPECT_EQ(raised[1].row, 5);
    EXPECT_EQ(raised[1].handle, 0);

    raised.clear();
    RECT rc{};
    SendMessage(window(), LB_GETITEMRECT, 0, LPARAM(&rc));
    // Clicks 150 pixels into the row at half its height. The row is asked from the list box, so
    // the test does not depend on the font's height.
    testdisplay::clickWindow(window(), rc.left + 150, (rc.top + rc.bottom) / 2);
    paint();
    ASSERT_EQ(raised.size(), 1u); // the click selects row 0 again
    EXPECT_EQ(raised[0].event, "ItemSelChanged");
    EXPECT_EQ(raised[0].row, 0);
}

// Four rows: an open folder, two children at level 1 and an ordinary row at level 0. The last one
// marks where the folder's contents end.
class RededuList3DFolderTest : public RededuList3DTest {
protected:
    void SetUp() override {
        RededuList3DTest::SetUp();
        folderItem = CI_CreateItem("Folder", CIT_LABEL, 0, 0);
        // CIF_FOLDER includes the CIF_OPEN bit, so the folder starts open and its children are
        // visible.
        CI_Lock(folderItem)->Flags = CIF_FOLDER;
        CI_Unlock(folderItem);
        append(folderItem);
        for (const char* c : {"one", "two"}) {
            HGLOBAL child = text(c);
            CI_Lock(child)->Level = 1;
            CI_Unlock(child);
            append(child);
        }
        append(text("after"));
        paint();
    }
    SHORT flagsOf(LONG item) const {
        SHORT f = CI_Lock(HGLOBAL(WORD(item)))->Flags;
        CI_Unlock(HGLOBAL(WORD(item)));
        return f;
    }
    // A hidden row keeps its place in the list and has a height of 0, so the height tells whether
    // the user can see it.
    int heightOf(int i) const {
        RECT rc{};
        SendMessage(window(), LB_GETITEMRECT, WPARAM(i), LPARAM(&rc));
        return rc.bottom - rc.top;
    }
    // What the list box tells its owner on a double-click on row i.
    void doubleClickRow(int i) {
        SendMessage(window(), LB_SETCURSEL, WPARAM(i), 0);
        const UINT id = UINT(GetDlgCtrlID(window()));
        SendMessage(container, WM_COMMAND, WPARAM(id), MAKELPARAM(window().value(), WORD(LBN_DBLCLK)));
        paint();
    }
    HGLOBAL folderItem;
};

// Closes the folder by the notification and opens it again by the space bar. The children are
// hidden, not removed, so the count stays 4 and row numbers remain valid.
TEST_F(RededuList3DFolderTest, DoubleClickOnAFolderTogglesItAndRaisesOnlyItemEditing) {
    ASSERT_GT(heightOf(1), 0);
    doubleClickRow(0);
    std::vector<std::string> names;
    // Selecting the row may add ItemSelChanged, which does not matter here and is left out.
    for (const Raised& r : raised)
        if (r.event != "ItemSelChanged") names.push_back(r.event);
    EXPECT_EQ(names, std::vector<std::string>({"ItemEditing"}));
    EXPECT_FALSE(flagsOf(row(0)) & CIF_OPEN);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(CI_GetHidden(HGLOBAL(WORD(row(1)))), 1);
    EXPECT_EQ(heightOf(1), 0);
    EXPECT_EQ(CI_GetHidden(HGLOBAL(WORD(row(3)))), 0);
    EXPECT_EQ(captions(), std::vector<std::string>({"Folder", "one", "two", "after"}));

    raised.clear();
    SetFocus(window());
    testdisplay::pressKey(VK_SPACE); // the space bar edits as a double-click does
    paint();
    EXPECT_TRUE(flagsOf(row(0)) & CIF_OPEN);
    EXPECT_EQ(CI_GetHidden(HGLOBAL(WORD(row(2)))), 0);
    EXPECT_GT(heightOf(2), 0);
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemEditing"}));
}

// ItemEditing comes before the folder is toggled, so Cancel leaves it open.
TEST_F(RededuList3DFolderTest, RefusedItemEditingLeavesTheFolder) {
    cancelIn = "ItemEditing";
    setProperty(list, "EditItem", 0);
    EXPECT_TRUE(flagsOf(row(0)) & CIF_OPEN);
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemEditing"}));
}

// A tag other than 0 turns the toggling off: the row then takes the path of an ordinary item, and
// ItemEditing is still raised.
TEST_F(RededuList3DFolderTest, FolderWithATagIsEditedAsAnItem) {
    CI_SetTag(folderItem, 3);
    setProperty(list, "EditItem", 0);
    EXPECT_TRUE(flagsOf(row(0)) & CIF_OPEN); // a Label has no editor: nothing changes
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemEditing"}));
}

// Setting Hidden on the item does not reach the list box, which keeps its own row heights.
// ListHardRefresh makes it take the height again, with the same item and without events.
TEST_F(RededuList3DFolderTest, ListHardRefreshKeepsTheItem) {
    HGLOBAL child(WORD(row(1)));
    CI_SetHidden(child, 1);
    setProperty(list, "ListHardRefresh", 1);
    setProperty(list, "ListHardRefresh", 99); // no such row: nothing
    EXPECT_EQ(row(1), LONG(child.value()));
    EXPECT_EQ(heightOf(1), 0);
    // Stick has to be 0 after the refresh, otherwise the item would outlive its row.
    EXPECT_EQ(CI_GetStick(child), 0);
    EXPECT_TRUE(raised.empty());
}

// A Boolean is flipped without a dialog, so EditItem runs the whole edit at once. The proposed
// value comes in a separate new item, and a refusal destroys that item and leaves the row's item
// as it was.
TEST_F(RededuList3DTest, CancelInItemChangingKeepsTheOldValue) {
    HGLOBAL flag = boolean("Flag", 0);
    append(flag);
    cancelIn = "ItemChanging";
    setProperty(list, "EditItem", 0);
    EXPECT_EQ(CI_Lock(flag)->itemData.Boolean.value, 0);
    CI_Unlock(flag);
    std::vector<std::string> names;
    LONG offered = 0;
    for (const Raised& r : raised) {
        if (r.event == "ItemSelChanged") continue;
        names.push_back(r.event);
        if (r.event == "ItemChanging") offered = r.handle;
    }
    EXPECT_EQ(names, std::vector<std::string>({"ItemEditing", "ItemChanging"}));
    // ItemChanging passes the handle of the proposed item, not that of the row.
    EXPECT_NE(offered, LONG(flag.value()));
    EXPECT_EQ(CI_Lock(HGLOBAL(WORD(offered))), nullptr); // the refused item is gone
}

// After an accepted edit the new value is moved into the row's existing item, so handles the
// program has kept stay valid. The second event alone carries the temporary item's handle, which
// is dead afterwards.
TEST_F(RededuList3DTest, ItemChangedReportsTheHandleItemEditingDid) {
    append(text("first"));
    HGLOBAL flag = boolean("Flag", 0);
    append(flag);
    paint();
    SetFocus(window());
    setProperty(list, "ListIndex", 1);
    // Selecting the row raised ItemSelChanged; it is cleared so that the indexes below count from
    // ItemEditing.
    raised.clear();
    testdisplay::pressKey(VK_SPACE);
    paint();
    ASSERT_EQ(eventNames(), std::vector<std::string>({"ItemEditing", "ItemChanging", "ItemChanged"}));
    EXPECT_EQ(raised[0].handle, LONG(flag.value()));
    EXPECT_EQ(raised[2].handle, LONG(flag.value()));
    EXPECT_EQ(raised[2].row, 1);
    EXPECT_EQ(row(1), LONG(flag.value()));
    EXPECT_EQ(CI_Lock(flag)->itemData.Boolean.value, 1);
    CI_Unlock(flag);
    EXPECT_EQ(CI_Lock(HGLOBAL(WORD(raised[1].handle))), nullptr); // the new item went into the row's
}

// The space bar needs a selected row. Both an empty list and a filled one without a selection must
// raise nothing.
TEST_F(RededuList3DTest, SpaceBarOnAnEmptyListDoesNothing) {
    SetFocus(window());
    testdisplay::pressKey(VK_SPACE);
    paint();
    EXPECT_TRUE(raised.empty());
    append(boolean("b", 0));
    setProperty(list, "ListIndex", -1); // no selection
    raised.clear();
    testdisplay::pressKey(VK_SPACE);
    paint();
    EXPECT_TRUE(raised.empty());
}

// ---- list files ----------------------------------------------------------------------------

TEST_F(RededuList3DTest, ListRefreshRepaintsTheRow) {
    // The list does not notice a change made directly in an item. The picture must stay the same
    // until ListRefresh names the right row, and differ afterwards.
    HGLOBAL flag = boolean("Flag", 0);
    append(flag);
    paint();
    const zizedtest::Pixels before = zizedtest::shownPixels(window());
    CI_Lock(flag)->itemData.Boolean.value = 1; // the program changed the item behind the list
    CI_Unlock(flag);
    setProperty(list, "ListRefresh", 1); // no such row: nothing
    paint();
    EXPECT_EQ(zizedtest::firstDifference(zizedtest::shownPixels(window()), before), "");
    setProperty(list, "ListRefresh", 0);
    paint();
    EXPECT_NE(zizedtest::firstDifference(zizedtest::shownPixels(window()), before), "") << "the row shows its new value";
}

class RededuList3DFileTest : public RededuList3DTest {
protected:
    std::string path(const char* name) const { return dir.file(name); }
    TempDir dir;
};

// What an item holds, free of handles. Loading allocates new blocks, so two equal items have
// different handles and must be compared by contents.
struct Snapshot {
    SHORT type, flags, level, hidden, readOnly;
    LONG tag;
    std::string caption;
    std::vector<BYTE> data;   // the value fields that are not block handles
    std::vector<std::string> blocks;
};

// Takes the full allocated size, padding included, because a Selection block has nulls between its
// options and cannot be read as one string. A block that cannot be locked gives an empty string.
std::string blockBytes(WORD handle) {
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    auto* p = static_cast<const char*>(GlobalLock(block));
    std::string bytes = p ? std::string(p, size) : "";
    if (p) GlobalUnlock(block);
    return bytes;
}

Snapshot snapshotOf(LONG handle) {
    HGLOBAL h{WORD(handle)};
    // Copied as a whole so that the item is unlocked before its blocks are read. The handles in
    // the copy stay good as long as the item exists.
    tagRededuItem item = *CI_Lock(h);
    CI_Unlock(h);
    Snapshot s{item.itemType, item.Flags, item.Level, item.Hidden, item.ReadOnly, item.Tag, item.Caption, {}, {}};
    const BYTE* d = item.itemData.bytes;
    // A type whose value contains block handles needs its own case: the handles are followed and
    // only the remaining bytes are kept. For a file name these are bytes 4 and 5, behind two
    // 2-byte handles. Other types are compared by their 12 raw bytes.
    switch (item.itemType) {
    case CIT_TEXT: s.blocks = {blockBytes(item.itemData.Text.hg)}; break;
    case CIT_FILENAME:
        s.blocks = {blockBytes(item.itemData.FileName.hgFN), blockBytes(item.itemData.FileName.hgMS)};
        s.data.assign(d + 4, d + 6);
        break;
    case CIT_FONT: s.blocks = {blockBytes(item.itemData.Font.hgLogFont)}; break;
    case CIT_SELECTION:
        s.blocks = {blockBytes(item.itemData.Selection.Options)};
        s.data.assign(d, d + 2);
        break;
    default: s.data.assign(d, d + 12); break;
    }
    return s;
}

// Names each field of Snapshot. A field added there has to be added here and in snapshotOf, or a
// difference in it goes unnoticed.
bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.type == b.type && a.flags == b.flags && a.level == b.level && a.hidden == b.hidden &&
           a.readOnly == b.readOnly && a.tag == b.tag && a.caption == b.caption && a.data == b.data &&
           a.blocks == b.blocks;
}

// Saves ten rows, empties the list, loads them back and compares each with the snapshot taken
// before saving. The old items are destroyed by RemoveAll, so nothing can match by accident.
TEST_F(RededuList3DFileTest, SaveRemoveAllLoadRestoresEveryItemType) {
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "Arial");
    std::vector<HGLOBAL> items = {
        CI_CreateItem("Name", CIT_TEXT, LPARAM("Jane Doe"), 0),
        CI_CreateItem("Colour", CIT_COLOR, RGB(10, 20, 30), 1),
        CI_CreateItem("File", CIT_FILENAME, LPARAM("C:\\TLV\\A.TDB"), LPARAM("*.TDB")),
        CI_CreateItem("Save Layout", CIT_BOOLEAN, 1, 0),
        CI_CreateItem("Font", CIT_FONT, LPARAM(&lf), 1),
        CI_CreateItem("Port", CIT_SELECTION, LPARAM("COM1\0COM2\0COM3\0"), 2),
        CI_CreateItem("Ratio", CIT_FLOAT, 3, 0),
        CI_CreateItem("Count", CIT_INTEGER, -42, 0),
        CI_CreateItem("Heading", CIT_LABEL, RGB(0, 0, 128), 0),
        CI_New("empty"),
    };
    std::vector<Snapshot> before;
    // Varies the common fields so that mixed-up rows are noticed: tags run from 1000 to 1009 and
    // levels go 0, 1, 2, 0 and so on. Row 3 is read-only and row 7 hidden.
    for (std::size_t k = 0; k < items.size(); ++k) {
        CI_SetTag(items[k], LONG(1000 + k));
        tagRededuItem* p = CI_Lock(items[k]);
        p->Level = SHORT(k % 3);
        p->Flags = SHORT(p->Flags | CIF_NOHLINE);
        CI_Unlock(items[k]);
        if (k == 3) CI_SetReadOnly(items[k], 1);
        if (k == 7) CI_SetHidden(items[k], 1);
        append(items[k]);
        before.push_back(snapshotOf(LONG(items[k].value())));
    }
    setProperty(list, "SaveList", path("sheet.gfg"));
    std::string bytes = readFileBytes(path("sheet.gfg"));
    ASSERT_GE(bytes.size(), 2u);
    // The file starts with the row count as two bytes, low byte first: 10 rows give 0x0A 0x00. The
    // shift binds tighter than the |, so no brackets are needed.
    EXPECT_EQ(BYTE(bytes[0]) | BYTE(bytes[1]) << 8, int(items.size()));

    setProperty(list, "RemoveAll", 1);
    ASSERT_EQ(count(), 0);
    setProperty(list, "LoadList", path("sheet.gfg"));
    ASSERT_EQ(count(), int(items.size()));
    for (std::size_t k = 0; k < items.size(); ++k)
        EXPECT_TRUE(snapshotOf(row(int(k))) == before[k]) << "row " << k << " " << before[k].caption;

    // Loading appends to what is there.
    setProperty(list, "LoadList", path("sheet.gfg"));
    EXPECT_EQ(count(), int(2 * items.size()));
}

// Starts from 5000 bytes. One row needs 2 bytes of count, a 292-byte record and its small text
// block, so a size between 294 and 400 shows that no old bytes remain.
TEST_F(RededuList3DFileTest, SaveTruncatesAnExistingFile) {
    writeFileBytes(path("old.gfg"), std::string(5000, 'x'));
    append(text("a", "b"));
    setProperty(list, "SaveList", path("old.gfg"));
    const std::string bytes = readFileBytes(path("old.gfg"));
    ASSERT_GT(bytes.size(), 2u + 292u);
    EXPECT_LT(bytes.size(), 400u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
}

// The missing directory makes both reading and writing fail. The error reaches the program with
// number and text, and the rows in the list are kept.
TEST_F(RededuList3DFileTest, FilesThatCannotBeOpenedFailWith20001) {
    append(text("a"));
    for (const char* property : {"LoadList", "SaveList"}) {
        host::HostError e = zizedErrorOf([&] { setProperty(list, property, path("no/such/dir/x.gfg")); });
        EXPECT_EQ(e.number, 20001) << property;
        EXPECT_EQ(e.text, kFileError) << property;
    }
    EXPECT_EQ(count(), 1);
}

// A list file of the rows given, with the count given.
std::string listFile(SHORT claimed, const std::vector<std::string>& records) {
    std::string bytes(2, '\0');
    std::memcpy(bytes.data(), &claimed, 2);
    for (const std::string& r : records)
        bytes += r;
    return bytes;
}

// One record: a Text item with its block.
std::string textRecord(const char* caption, const std::string& value) {
    tagRededuItem item{};
    item.itemType = CIT_TEXT;
    std::strcpy(item.Caption, caption);
    std::string bytes(reinterpret_cast<const char*>(&item), sizeof item);
    DWORD length = DWORD(value.size() + 1);
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes += value;
    bytes.push_back('\0');
    return bytes;
}

// Loading stops at the first record that is not complete, keeps the rows before it and reports no
// error, whatever the count says.
TEST_F(RededuList3DFileTest, DamagedFilesAddOnlyTheRowsReadWhole) {
    const std::string a = textRecord("a", "alpha"), b = textRecord("b", "beta");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    };
    // Record b is 292 + 4 + 5 = 301 bytes. Cut at 100 it ends inside the item; cut by 3 it ends
    // inside the text, with 2 of 5 bytes left. The long block claims 0x7FFFFFFF bytes with none
    // following.
    const Case cases[] = {
        {"count above the records", listFile(5, {a, b}), {"a", "b"}},
        {"huge count", listFile(32767, {a}), {"a"}},
        {"negative count", listFile(-1, {a}), {}},
        {"record cut short", listFile(2, {a, b.substr(0, 100)}), {"a"}},
        {"block cut short", listFile(2, {a, b.substr(0, b.size() - 3)}), {"a"}},
        {"block length beyond the file", listFile(1, {a.substr(0, 292) + std::string("\xff\xff\xff\x7f", 4)}), {}},
        {"only a count", listFile(3, {}), {}},
        {"one byte", std::string(1, '\x03'), {}},
        {"empty file", std::string(), {}},
    };
    for (const Case& c : cases) {
        setProperty(list, "RemoveAll", 1);
        writeFileBytes(path("bad.gfg"), c.bytes);
        EXPECT_EQ(zizedErrorOf([&] { setProperty(list, "LoadList", path("bad.gfg")); }).number, 0) << c.name;
        EXPECT_EQ(captions(), c.rows) << c.name;
    }
    // A row read whole keeps its value.
    setProperty(list, "RemoveAll", 1);
    writeFileBytes(path("bad.gfg"), listFile(9, {a}));
    setProperty(list, "LoadList", path("bad.gfg"));
    ASSERT_EQ(count(), 1);
    ASSERT_EQ(snapshotOf(row(0)).blocks.size(), 1u);
    // Compared as a C string because the block may be larger than the text and its padding does
    // not count.
    EXPECT_STREQ(snapshotOf(row(0)).blocks[0].c_str(), "alpha");
}

// An item type the list does not know is loaded as a bare record without a block. Painting and
// editing it must leave the row and its caption in place.
TEST_F(RededuList3DFileTest, ForeignTypesLoadAndPaintWithoutHarm) {
    tagRededuItem odd{};
    odd.itemType = 77;
    std::strcpy(odd.Caption, "odd");
    std::string record(reinterpret_cast<const char*>(&odd), sizeof odd);
    writeFileBytes(path("odd.gfg"), listFile(1, {record}));
    setProperty(list, "LoadList", path("odd.gfg"));
    ASSERT_EQ(count(), 1);
    InvalidateRect(window(), nullptr, TRUE);
    paint();
    setProperty(list, "EditItem", 0);
    EXPECT_EQ(caption(row(0)), "odd");
}

} // namespace

namespace {

// The list box holds at most 32,767 rows (its row numbers are 16-bit): a full list refuses
// List and InsertList with 381 and leaves the refused item to the program; LoadList stops.
TEST_F(RededuList3DTest, FullListRefusesFurtherRowsWith381) {
    constexpr int kMax = 32767;
    HGLOBAL filler = text("filler");
    CI_SetStick(filler, 1); // one item on every row, so that the rows cost little
    setProperty(list, "ListUpdate", 0);
    for (int i = 0; i < kMax; ++i)
        ASSERT_GE(SendMessage(window(), LB_ADDSTRING, 0, LPARAM(filler.value())), 0) << i;
    ASSERT_EQ(count(), kMax);
    EXPECT_EQ(row(kMax - 1), LONG(filler.value()));

    HGLOBAL extra = text("extra");
    // Tries the append position and then InsertList at both ends, since no index may get past the
    // limit. The item has to remain usable after each refusal.
    EXPECT_EQ(zizedErrorOf([&] { put("List", kMax, extra); }).number, 381);
    EXPECT_EQ(zizedErrorOf([&] { put("InsertList", 0, extra); }).number, 381);
    EXPECT_EQ(zizedErrorOf([&] { put("InsertList", kMax, extra); }).number, 381);
    EXPECT_EQ(count(), kMax);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(caption(LONG(extra.value())), "extra"); // still the program's

    // Replacing a row of a full list makes room first.
    put("List", 5, extra);
    EXPECT_EQ(row(5), LONG(extra.value()));
    EXPECT_EQ(count(), kMax);

    // A file loaded into a full list adds nothing and does not fail the load.
    TempDir dir;
    {
        // The file is written by a second control, because the first one is full and would save
        // 32,767 rows.
        HCTL other = make("RededuList3D", 100, 100, 10, 220);
        setProperty(other, "List", 0, LONG(text("one").value()));
        setProperty(other, "List", 1, LONG(text("two").value()));
        setProperty(other, "SaveList", dir.file("two.gfg"));
    }
    EXPECT_EQ(zizedErrorOf([&] { setProperty(list, "LoadList", dir.file("two.gfg")); }).number, 0);
    EXPECT_EQ(count(), kMax);
    setProperty(list, "ListUpdate", -1);
    // The highest row number, 32,766, must still survive selection and reading back.
    setProperty(list, "ListIndex", kMax - 1);
    paint();
    EXPECT_EQ(number(list, "ListIndex"), kMax - 1);

    host::destroyControl(list);
    // The list was made first in SetUp, so it is the first entry. The second control stays in made
    // for the fixture to destroy.
    made.erase(made.begin());
    ASSERT_NE(CI_Lock(filler), nullptr);
    CI_Unlock(filler);
    CI_DestroyItem(filler);
}

// A list close to the limit. Tag and caption both repeat the row number, so a lookup by tag or a
// spot check by caption shows at once whether rows have moved.
TEST_F(RededuList3DTest, ThirtyThousandRowsFillSaveAndLoad) {
    constexpr int kRows = 30000;
    setProperty(list, "ListUpdate", 0);
    for (int i = 0; i < kRows; ++i) {
        const std::string c = "row " + std::to_string(i);
        HGLOBAL item = text(c.c_str());
        CI_SetTag(item, i);
        put("List", i, item);
    }
    setProperty(list, "ListUpdate", -1);
    paint();
    ASSERT_EQ(count(), kRows);
    setProperty(list, "FindTag", kRows - 1);
    EXPECT_EQ(number(list, "ReturnV"), kRows - 1);
    setProperty(list, "ListIndex", kRows - 1);
    paint();
    EXPECT_EQ(caption(row(kRows - 1)), "row 29999");

    testsupport::TempDir dir;
    setProperty(list, "SaveList", dir.file("big.gfg"));
    setProperty(list, "RemoveAll", 1);
    setProperty(list, "LoadList", dir.file("big.gfg"));
    ASSERT_EQ(count(), kRows);
    EXPECT_EQ(caption(row(12345)), "row 12345");
}

} // namespace

namespace {

// A settings sheet of every item type on a form, edited as the user edits it.
class RededuList3DSheetTest : public RededuList3DTest {
protected:
    // Returns the handle it was given, so that it can be wrapped round a CI_CreateItem call in the
    // table of rows.
    static HGLOBAL atLevel(HGLOBAL h, SHORT level) {
        CI_Lock(h)->Level = level;
        CI_Unlock(h);
        return h;
    }
    static HGLOBAL folder(LPCSTR caption, bool open) {
        HGLOBAL h = CI_CreateItem(caption, CIT_LABEL, LPARAM(RGB(0, 0, 128)), 0);
        // A closed folder is CIF_FOLDER with the CIF_OPEN bit taken out.
        CI_Lock(h)->Flags = SHORT(open ? CIF_FOLDER : CIF_FOLDER & ~CIF_OPEN);
        CI_Unlock(h);
        return h;
    }
    static std::string textOf(LONG item) {
        HGLOBAL h{WORD(item)};
        WORD block = CI_Lock(h)->itemData.Text.hg;
        CI_Unlock(h);
        // Going through c_str cuts the block at its first null, which drops the padding.
        return blockBytes(block).c_str();
    }
    // Runs `edit` with `step` done in each editor dialog once it waits for input.
    template <class Edit> void withEditor(std::function<void(HWND)> step, Edit&& edit) {
        int steps = 0;
        platform::dialogs::setIdleHook([&](HWND dialog) {
            if (steps++ == 0) step(dialog);
            else EndDialog(dialog, 0);
        });
        edit();
        // The hook refers to locals of this function and has to be removed before they go.
        platform::dialogs::setIdleHook(nullptr);
        EXPECT_EQ(steps, 1);
    }
    static void typeInto(HWND control, const std::string& keys) {
        for (char c : keys)
            SendMessage(control, WM_CHAR, WPARAM(BYTE(c)), 0);
    }
};

// The editor lies over the value area, right of the caption column (LeftMargin) and indented by
// 15 pixels per level of the row.
TEST_F(RededuList3DSheetTest, TheEditorIsIndentedByTheRowsLevel) {
    setProperty(list, "LeftMargin", 90);
    append(text("Top", "a"));
    append(atLevel(text("Deep", "b"), 2));
    paint();
    std::vector<int> lefts;
    for (int r : {0, 1})
        withEditor([&](HWND dialog) {
            RECT w{};
            GetWindowRect(dialog, &w);
            lefts.push_back(w.left);
            // Ends the dialog with 0 at once, as just the position is of interest.
            EndDialog(dialog, 0);
        }, [&] { setProperty(list, "EditItem", r); });
    ASSERT_EQ(lefts.size(), 2u);
    // Window rectangles are in screen coordinates, so the list's client origin is subtracted. With
    // LeftMargin 90 the editor starts at 91, and at level 2 it lies 30 pixels further right.
    POINT origin{0, 0};
    ClientToScreen(window(), &origin);
    EXPECT_EQ(lefts[0] - origin.x, 90 + 1);
    EXPECT_EQ(lefts[1] - lefts[0], 2 * 15);
}

// Walks through a sheet by mouse, keyboard and dialogs, then counts the events and looks at the
// painted rows.
TEST_F(RededuList3DSheetTest, EveryItemTypeEditedOnAForm) {
    host::destroyControl(list);
    made.clear();
    list = make("RededuList3D", 340, 290, 40, 14, "Sheet");
    // Events are bound by control name, so the new control needs its own bindings. Only the two
    // events counted at the end are recorded.
    for (const char* event : {"ItemChanged", "ItemDestroying"})
        host::bindEvent(kScope, "Sheet", -1, event, [this](host::EventArgs& a) {
            raised.push_back({std::string(a.event()), a.integer(0), a.longValue(1)});
        });
    setProperty(list, "LeftMargin", 130);
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    // The steps below use positions in this table: 1 is Name, 2 Label Colour, 4 Save Layout, 8
    // Paper, 12 Modem and 13 Port. A row added in between shifts them.
    HGLOBAL rows[] = {
        folder("Contact", true),
        atLevel(CI_CreateItem("Name", CIT_TEXT, LPARAM("Smith"), 0), 1),
        atLevel(CI_CreateItem("Label Colour", CIT_COLOR, LPARAM(RGB(0, 128, 128)), 1), 1),
        atLevel(CI_CreateItem("Database", CIT_FILENAME, LPARAM("C:\\TOLVERA\\CONTACTS.TDB"), LPARAM("*.tdb")), 1),
        atLevel(CI_CreateItem("Save Layout", CIT_BOOLEAN, 0, 0), 1),
        CI_CreateItem("", CIT_LABEL, LPARAM(RGB(128, 128, 128)), 0),
        folder("Printing", true),
        atLevel(CI_CreateItem("Label Font", CIT_FONT, LPARAM(&lf), 1), 1),
        atLevel(CI_CreateItem("Paper", CIT_SELECTION, LPARAM("Letter\0A4\0Legal\0"), 0), 1),
        atLevel(CI_CreateItem("Margin", CIT_FLOAT, 2, 0), 1),
        atLevel(CI_CreateItem("Copies", CIT_INTEGER, 3, 0), 1),
        CI_CreateItem("Dialing", CIT_LABEL, LPARAM(RGB(128, 0, 0)), 0),
        folder("Modem", true),
        atLevel(CI_CreateItem("Port", CIT_TEXT, LPARAM("COM2"), 0), 1),
    };
    for (HGLOBAL h : rows)
        append(h);
    paint();
    SetFocus(window());

    // Mouse: a click selects "Save Layout"; the space bar flips it.
    RECT rc{};
    SendMessage(window(), LB_GETITEMRECT, 4, LPARAM(&rc));
    testdisplay::clickWindow(window(), 200, (rc.top + rc.bottom) / 2);
    paint();
    EXPECT_EQ(number(list, "ListIndex"), 4);
    testdisplay::pressKey(VK_SPACE);
    paint();
    EXPECT_EQ(CI_Lock(rows[4])->itemData.Boolean.value, 1);
    CI_Unlock(rows[4]);

    // Keyboard: the text editor takes typed characters and Enter.
    withEditor([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_EDITOR);
        // "Smith" has 5 characters, so a selection from 5 to 5 puts the caret at its end. The
        // typed "son" gives "Smithson", and the carriage return accepts it.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(5, 5));
        typeInto(edit, "son\r");
    }, [&] { setProperty(list, "EditItem", 1); });
    paint();
    EXPECT_EQ(textOf(row(1)), "Smithson");
    EXPECT_EQ(row(1), LONG(rows[1].value()));

    // The drop-down chooses "A4".
    withEditor([](HWND dialog) {
        HWND choices = GetDlgItem(dialog, IDC_EDITOR);
        // Choosing a row by message sends no notification, so LBN_SELCHANGE is sent by hand to
        // make the dialog take the choice. Index 1 is "A4", after "Letter".
        SendMessage(choices, LB_SETCURSEL, 1, 0);
        SendMessage(dialog, WM_COMMAND, WPARAM(IDC_EDITOR), MAKELPARAM(choices.value(), WORD(LBN_SELCHANGE)));
    }, [&] { setProperty(list, "EditItem", 8); });
    paint();
    EXPECT_EQ(CI_Lock(rows[8])->itemData.Selection.Selected, 1);
    CI_Unlock(rows[8]);

    // The Modem folder closes from the keyboard.
    setProperty(list, "ListIndex", 12);
    EXPECT_EQ(GetFocus(), window()) << "the editors give the focus back";
    SetFocus(window());
    testdisplay::pressKey(VK_SPACE);
    paint();
    RECT port{};
    // Port is the one child of the Modem folder, so its height of 0 shows that the folder is
    // closed.
    SendMessage(window(), LB_GETITEMRECT, 13, LPARAM(&port));
    EXPECT_EQ(port.bottom - port.top, 0);
    setProperty(list, "ListIndex", 1);
    paint();

    std::vector<std::string> names = eventNames();
    // The three changes are Save Layout, Name and Paper. Closing the folder is not a change of
    // value, and no item was destroyed because the edits kept the row's items.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ItemChanged"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ItemDestroying"), 0);

    // Rows are painted: the caption column shows dark text on row 1, the value area too.
    const zizedtest::Pixels shot = zizedtest::shownPixels(window());
    SendMessage(window(), LB_GETITEMRECT, 2, LPARAM(&rc));
    // Looks for a pixel with red and green both below 80. Two pixels are left off at the top and
    // bottom of the row, so that the lines between rows do not count as text.
    auto darkIn = [&](int from, int to) {
        for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
            for (int x = from; x < to; ++x)
                if (GetRValue(shot.at(x, y)) < 80 && GetGValue(shot.at(x, y)) < 80) return true;
        return false;
    };
    // The range ends at 125, short of the LeftMargin of 130, so dark pixels of the value area
    // cannot satisfy it.
    EXPECT_TRUE(darkIn(20, 125)) << "caption";
    EXPECT_TRUE(testdisplay::saveWindowPng(container, testsupport::screenshotPath("rededulist3d.png").c_str(),
                                           testdisplay::Area::Window));
}

} // namespace

namespace {

// FIXME: the host registers the control's class with the model's class style alone, so the
// list's window class lacks the list box's CS_DBLCLKS and a real double-click arrives as two
// presses. Enable once the host adds the parent class's styles to a derived class.
TEST_F(RededuList3DTest, RealDoubleClickEditsTheRow) {
    append(boolean("b", 0));
    paint();
    RECT rc{};
    SendMessage(window(), LB_GETITEMRECT, 0, LPARAM(&rc));
    testdisplay::doubleClickWindow(window(), 200, (rc.top + rc.bottom) / 2);
    paint();
    EXPECT_EQ(eventNames(), std::vector<std::string>({"ItemSelChanged", "ItemEditing", "ItemChanging", "ItemChanged"}));
}

} // namespace

namespace {

// Stick is the program's say over an item it holds; in a file it means nothing. A row loaded
// from a file that says Stick goes with the row, as every loaded row does.
TEST_F(RededuList3DFileTest, LoadedRowsGoWithTheListWhateverTheFileSaysOfStick) {
    HGLOBAL kept = text("kept by the program");
    CI_SetStick(kept, 1);
    append(kept);
    setProperty(list, "SaveList", path("stick.gfg"));
    setProperty(list, "RemoveAll", 1);
    // RemoveAll left this item alive because of Stick. It is destroyed before the census, so the
    // baseline contains no item of this test.
    CI_DestroyItem(kept);
    const platform::testing::MemoryCensus before = platform::testing::memoryCensus();
    setProperty(list, "LoadList", path("stick.gfg"));
    ASSERT_EQ(count(), 1);
    // The loaded item must go here even though its record says Stick, because no program holds its
    // handle. An equal census proves that both the item and its text block were freed.
    setProperty(list, "RemoveAll", 1);
    EXPECT_EQ(platform::testing::memoryCensus(), before) << "a loaded row's item was left behind";
}

} // namespace
