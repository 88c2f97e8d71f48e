// The CLB_ item functions through ZIZED.VBX as the host loaded it: items made, read and changed
// through the program's 32-bit arguments, and folders opened and closed in an owner-drawn list
// whose owner destroys a deleted row's item unless its Stick is set (as the choice list does).
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/listbox.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "rededu/rededu.h"
#include "tests/support/temp_dir.h"
#include "tests/zized/zized_fixture.h"
#include "zized/clb.h"

using platform::testing::memoryCensus;

namespace {

// Items whose row was deleted: the owner destroyed them (Stick 0) or left them (Stick set).
std::vector<WORD> destroyedByList;

// Stands in for the program's window that owns the list: it hands measuring and drawing to the CI_
// functions and decides itself what happens to the item of a deleted row.
LRESULT listOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // MEASUREITEMSTRUCT carries a control id but no window handle, so the list is looked up by
        // its id; the draw message brings the handle along.
        return CI_WM_MEASUREITEM(GetDlgItem(hwnd, int(mis->CtlID)), message, wParam, lParam);
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return CI_WM_DRAWITEM(dis->hwndItem, message, wParam, lParam);
    }
    case WM_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        HGLOBAL h(LOWORD(dis->itemData));
        // A nonzero Stick keeps the item alive and unrecorded. The check must come before
        // CI_DestroyItem, after which the handle is no longer valid.
        if (CI_GetStick(h)) return 0;
        destroyedByList.push_back(h.value());
        CI_DestroyItem(h);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The 32-bit form in which a program holds a handle, with junk in the high 16 bits where told.
LONG held(WORD h, WORD high = 0) {
    // held(1, 0x7777) gives 0x77770001, from which the item functions must use just the low half,
    // 1.
    return LONG(DWORD(h) | (DWORD(high) << 16));
}

std::string taken(HLSTR s) {
    // Uses up the string: it is destroyed here and the handle must not be used again. The explicit
    // length keeps the text whole even with a NUL inside, and a null pointer is replaced by an
    // empty literal.
    std::string text(VBDerefHlstr(s) ? VBDerefHlstr(s) : "", VBGetHlstrLen(s));
    VBDestroyHlstr(s);
    return text;
}

// Returns a snapshot and leaves the lock count as it was. Later changes to the item don't show in
// it, so tests call this again after a change, while the handles in the copy still name the item's
// own blocks.
tagRededuItem recordOf(WORD h) {
    tagRededuItem copy;
    std::memcpy(&copy, CI_Lock(HGLOBAL(h)), sizeof copy);
    CI_Unlock(HGLOBAL(h));
    return copy;
}

} // namespace

// Runs each test between two memory censuses, so an item, string block or lock left behind fails
// the test that caused it. Tests that need rows call makeList first; the others work on bare items
// and destroy them themselves.
class ClbTest : public ZizedFixture {
protected:
    void SetUp() override {
        ZizedFixture::SetUp();
        // The record is global and outlives a test, so it has to start empty.
        destroyedByList.clear();
        // Taken after the base fixture is set up, so that what the fixture allocates belongs to
        // the baseline; TearDown compares before the base is taken down for the same reason.
        before = memoryCensus();
    }
    void TearDown() override {
        if (owner) {
            // The windows go before CL_Destroy, so the settings still exist while the rows are
            // being deleted. The owner is null in tests that made no list.
            DestroyWindow(owner); // the rows go and their items with them
            RemoveProp(list, "HCLB");
            CL_Destroy(clb);
        }
        EXPECT_EQ(memoryCensus(), before) << "a block leaked or a lock is held";
        ZizedFixture::TearDown();
    }

    // An owner-drawn list of variable row heights on the container, with list settings.
    void makeList() {
        WNDCLASS wc;
        wc.lpfnWndProc = listOwnerProc;
        wc.lpszClassName = "ClbListOwner";
        RegisterClass(&wc); // fails harmlessly once registered
        owner = CreateWindow("ClbListOwner", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, container, HMENU(),
                             HINSTANCE(), nullptr);
        // Without LBS_HASSTRINGS an owner-drawn list stores the 32-bit item value instead of text.
        // The id 10 is what the owner uses to find the list when measuring.
        list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                               LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT,
                            10, 10, 300, 250, owner, HMENU(WORD(10)), HINSTANCE(), nullptr);
        clb = CL_New();
        *CL_Lock(clb) = tagCLB{100, 15, 7};
        CL_Unlock(clb);
        // The settings are attached before the first row exists, because adding a row to a list of
        // variable heights makes it ask for a measurement at once.
        SetProp(list, "HCLB", HANDLE(clb.value()));
    }
    // Appends a row; returns its item.
    WORD add(WORD h, SHORT level = 0) {
        // The level is set before the row is added. From then on the item belongs to the list and
        // goes with its row, so tests don't destroy it.
        CLB_SetLevel(h, level);
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(DWORD(h)));
        return h;
    }
    WORD row(int i) const {
        DWORD data = 0;
        // On this list LB_GETTEXT copies the 32-bit item value into the buffer, not text. If there
        // is no such row, data stays 0 and so does the result.
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&data));
        return LOWORD(data);
    }
    int height(int i) const { return int(SendMessage(list, LB_GETITEMHEIGHT, WPARAM(i), 0)); }
    int count() const { return int(SendMessage(list, LB_GETCOUNT, 0, 0)); }
    std::vector<LONG> hiddenOfRows() const {
        std::vector<LONG> hidden;
        for (int i = 0; i < count(); ++i) hidden.push_back(CLB_GetHidden(row(i)));
        return hidden;
    }

    platform::testing::MemoryCensus before;
    HWND owner, list;
    HGLOBAL clb;
};

TEST_F(ClbTest, ExportedUnderUpperCaseNames) {
    HMODULE module = GetModuleHandle("ZIZED.VBX");
    ASSERT_TRUE(module);
    // CLB_FOLDER and CLB_Folder are both looked up, so both spellings have to lead to a function.
    for (const char* name : {"CLB_CREATECOLOR", "CLB_CREATEREDEDU", "CLB_GETREDEDUSTRINGS", "CLB_SETUNMARK",
                             "CLB_LISTHARDREFRESH", "CLB_FOLDER", "CLB_CreateFolder", "CLB_Folder"})
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
}

TEST_F(ClbTest, SelectionItemOfThreeStrings) {
    // The strings are separated by NULs and the list ends with an empty string: the written final
    // NUL plus the literal's own terminator make the two NULs at the end.
    static const char choices[] = "Red\0Green\0Blue\0";
    WORD h = CLB_CreateRededu("Colour", choices, held(1, 0x7777));
    ASSERT_NE(h, 0);
    LONG item = held(h, 0xABCD); // the high half is ignored
    EXPECT_EQ(CLB_GetItemType(item), CIT_SELECTION);
    EXPECT_EQ(CLB_GetRededuCount(item), 3);
    EXPECT_EQ(CLB_GetRededu(item), 1);
    EXPECT_EQ(taken(CLB_GetRededuStrings(item, 0)), "Red");
    EXPECT_EQ(taken(CLB_GetRededuStrings(item, 1)), "Green");
    EXPECT_EQ(taken(CLB_GetRededuStrings(item, 2)), "Blue");
    // The index counts from 0, so 3 is the first one past the end; it gives an empty string, as
    // does a negative index.
    EXPECT_EQ(taken(CLB_GetRededuStrings(item, 3)), "");
    EXPECT_EQ(taken(CLB_GetRededuStrings(item, -1)), "");
    EXPECT_EQ(taken(CLB_GetCaption(item)), "Colour");
    CLB_SetRededu(item, held(2, 0x5555));
    EXPECT_EQ(CLB_GetRededu(item), 2);
    CLB_Destroy(item);
}

TEST_F(ClbTest, TextBlockIsReplacedWithItsOwnSize) {
    WORD h = CLB_CreateText("Name", "short");
    // The platform reports sizes rounded up to its granularity: the length plus the NUL, rounded.
    auto rounded = [](DWORD n) { return (n + platform::kBlockGranularity - 1) / platform::kBlockGranularity * platform::kBlockGranularity; };
    // The lengths probe the rounding. One less than the granularity fills a unit exactly with its
    // NUL, while the full granularity spills into another unit: with units of 32, say, 31
    // characters take 32 bytes and 32 take 64.
    for (std::size_t length : {std::size_t(10), std::size_t(platform::kBlockGranularity - 1), std::size_t(platform::kBlockGranularity)}) {
        std::string text(length, 'q');
        CLB_SetText(h, text.c_str());
        // The handle is read from the item anew in each round, because replacing the text may give
        // it a different block.
        HGLOBAL block(recordOf(h).itemData.Text.hg);
        EXPECT_EQ(GlobalSize(block), rounded(DWORD(length + 1))) << length;
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        // Starts at the terminating NUL and runs to the end of the block, so the padding must be
        // zero too.
        for (DWORD i = DWORD(length); i < GlobalSize(block); ++i) EXPECT_EQ(bytes[i], 0) << i;
        GlobalUnlock(block);
        EXPECT_EQ(taken(CLB_GetText(h)), text);
    }
    CLB_SetText(h, "0123456789");
    EXPECT_EQ(taken(CLB_GetText(h)), "0123456789");
    CLB_SetText(h, "");
    EXPECT_EQ(taken(CLB_GetText(h)), "");
    CLB_Destroy(h); // the census proves the replaced blocks were freed
}

TEST_F(ClbTest, FileNameItemOpensAndChangesItsBlocks) {
    WORD h = CLB_CreateOpenFileName("Database", "C:\\TLV\\A.TDB", "*.TDB");
    EXPECT_EQ(recordOf(h).itemData.FileName.IsOpen, 1);
    EXPECT_EQ(taken(CLB_GetFileName(h)), "C:\\TLV\\A.TDB");
    EXPECT_EQ(taken(CLB_GetMask(h)), "*.TDB");
    // Both blocks are changed before either is read back, so a mask written over the file name
    // would show.
    CLB_SetFileName(h, "B.TDB");
    CLB_SetMask(h, "*.*");
    EXPECT_EQ(taken(CLB_GetFileName(h)), "B.TDB");
    EXPECT_EQ(taken(CLB_GetMask(h)), "*.*");
    CLB_Destroy(h);
}

TEST_F(ClbTest, FieldsAndConventions) {
    WORD color = CLB_CreateColor("Back", LONG(0x00FF8040));
    EXPECT_EQ(CLB_GetColor(color), 0x00FF8040);
    EXPECT_EQ(recordOf(color).itemData.Color.Solid, 0);
    CLB_SetColor(color, LONG(0x01020304));
    EXPECT_EQ(CLB_GetColor(color), 0x01020304); // the whole 32 bits

    WORD flag = CLB_CreateBoolean("Save Layout", held(1, 0x1234));
    EXPECT_EQ(CLB_GetBoolean(flag), 1);
    CLB_SetBoolean(flag, LONG(0xFFFF)); // low 16 bits stored, read back sign-extended
    EXPECT_EQ(CLB_GetBoolean(flag), -1);

    // CLB_SetTag returns the tag it replaces: 0 on a new item, then 42.
    EXPECT_EQ(CLB_SetTag(flag, 42), 0);
    EXPECT_EQ(CLB_SetTag(flag, LONG(0x80000001)), 42);
    EXPECT_EQ(CLB_GetTag(flag), LONG(0x80000001));

    // Only the low 16 bits count and they are read back as signed: 0x0000FFFF becomes -1, and
    // below 0x0001FFFE becomes -2.
    CLB_SetHidden(flag, held(0xFFFF, 0x0000));
    EXPECT_EQ(CLB_GetHidden(flag), -1);
    CLB_SetReadOnly(flag, held(0xFFFE, 0x0001));
    EXPECT_EQ(CLB_GetReadOnly(flag), -2);
    CLB_SetFlags(flag, SHORT(0x8001));
    EXPECT_EQ(CLB_GetFlags(flag), SHORT(0x8001));
    CLB_SetLevel(flag, 3);
    EXPECT_EQ(CLB_GetLevel(flag), 3);

    std::string longCaption(300, 'x');
    CLB_SetCaption(flag, longCaption.c_str());
    // A caption is cut to 255 characters, and the rest is dropped without an error.
    EXPECT_EQ(taken(CLB_GetCaption(flag)), std::string(255, 'x'));

    WORD heading = CLB_CreateSeparator("General", RGB(0, 0, 255));
    EXPECT_EQ(CLB_GetItemType(heading), CIT_LABEL);
    EXPECT_EQ(CLB_GetFlags(heading), 0x62);
    EXPECT_EQ(COLORREF(recordOf(heading).itemData.Label.fc), RGB(0, 0, 255));
    WORD folder = CLB_CreateFolder("Dialer", RGB(255, 0, 0));
    EXPECT_EQ(CLB_GetFlags(folder), 0x7E);

    // The copy is an item of its own under a new handle, so it has to be destroyed separately from
    // the original.
    WORD copy = CLB_Duplicate(held(flag, 0xFFFF));
    ASSERT_NE(copy, 0);
    ASSERT_NE(copy, flag);
    EXPECT_EQ(CLB_GetTag(copy), LONG(0x80000001));
    for (WORD h : {color, flag, heading, folder, copy}) CLB_Destroy(h);
}

TEST_F(ClbTest, ItemWrittenAndReadBack) {
    testsupport::TempDir dir;
    std::string path = dir.file("item.bin");
    WORD h = CLB_CreateText("Note", "hello");
    CLB_SetTag(h, 7);
    OFSTRUCT of;
    HFILE file = OpenFile(path.c_str(), &of, OF_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_GT(CLB_WriteItem(h, file), 292);
    // Closed before it is opened for reading, so that the item is completely written.
    _lclose(file);
    file = OpenFile(path.c_str(), &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    LONG read = CLB_ReadItem(file);
    _lclose(file);
    // The handle comes back in a LONG whose high half is zero. It names a second item beside h, so
    // both are destroyed below.
    EXPECT_EQ(DWORD(read) >> 16, 0u);
    EXPECT_EQ(taken(CLB_GetText(read)), "hello");
    EXPECT_EQ(CLB_GetTag(read), 7);
    CLB_Destroy(read);
    CLB_Destroy(h);
}

TEST_F(ClbTest, MarksShowAsTheOpenBitmapOfALabel) {
    const zized::Bitmaps& bitmaps = zized::bitmaps();
    ASSERT_TRUE(bitmaps.hbCHECKMARK);
    WORD h = CLB_CreateSeparator("Option", RGB(0, 0, 0));
    WORD closeBefore = recordOf(h).itemData.Label.hbClose;
    // Captures h by reference and draws afresh on white at each call, so successive pictures
    // differ just by what was changed on the item in between.
    auto drawnItem = [&] {
        return zizedtest::drawn(120, 20, RGB(255, 255, 255), [&](HDC dc) {
            CI_DrawItem(dc, RECT{0, 0, 120, 20}, HGLOBAL(h));
        });
    };
    zizedtest::Pixels plain = drawnItem();

    CLB_SetMark(h);
    tagRededuItem marked = recordOf(h);
    // The mark takes the place of the open bitmap alone, and the flags grow from 0x62 to 0x7A; the
    // closed bitmap must stay as it was.
    EXPECT_EQ(marked.itemData.Label.hbOpen, bitmaps.hbCHECKMARK.value());
    EXPECT_EQ(marked.itemData.Label.hbClose, closeBefore);
    EXPECT_EQ(marked.Flags, 0x62 | 0x18);
    zizedtest::Pixels withMark = drawnItem();
    EXPECT_NE(zizedtest::firstDifference(plain, withMark), "");
    // The mark sits at the row's left edge, centred in its height.
    auto shownAt = [](const zizedtest::Pixels& row, const zizedtest::Pixels& bitmap) {
        zizedtest::Pixels part{bitmap.width, bitmap.height, {}};
        // For a mark 7 pixels high in a row of 20 the top is (20 - 7) / 2 = 6, so rows 6 to 12
        // and, from x = 1, columns 1 to 8 are compared.
        int top = (row.height - bitmap.height) / 2;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) part.colors.push_back(row.at(1 + x, top + y));
        return zizedtest::firstDifference(part, bitmap);
    };
    zizedtest::Pixels checkMark = zizedtest::pixelsOf(bitmaps.hbCHECKMARK);
    zizedtest::Pixels checkBlank = zizedtest::pixelsOf(bitmaps.hbCHECKBLANK);
    EXPECT_EQ(checkMark.width, 8);
    EXPECT_EQ(checkMark.height, 7);
    EXPECT_EQ(shownAt(withMark, checkMark), "");

    CLB_SetUnmark(h);
    // Unmarking does not bring back the original label: a blank box replaces the check mark and
    // the flags remain 0x7A, so the picture differs from both the marked and the plain one.
    EXPECT_EQ(recordOf(h).itemData.Label.hbOpen, bitmaps.hbCHECKBLANK.value());
    EXPECT_EQ(recordOf(h).Flags, 0x62 | 0x18);
    zizedtest::Pixels withBlank = drawnItem();
    EXPECT_EQ(shownAt(withBlank, checkBlank), "");
    EXPECT_NE(zizedtest::firstDifference(withMark, withBlank), "");
    EXPECT_NE(zizedtest::firstDifference(plain, withBlank), "");
    CLB_Destroy(h);
}

TEST_F(ClbTest, HardRefreshKeepsTheItemAndItsStickAndMeasuresAgain) {
    makeList();
    add(CLB_CreateText("First", "a"));
    WORD h = add(CLB_CreateText("Second", "b"));
    add(CLB_CreateText("Third", "c"));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    int shown = height(1);
    EXPECT_GT(shown, 0);
    // With Stick 0 the owner destroys the item of a deleted row, so the refresh has to protect the
    // item itself and then put the old value back. With 5 it must not reset the value to 0.
    for (SHORT stick : {SHORT(0), SHORT(5)}) {
        CI_SetStick(HGLOBAL(h), stick);
        CLB_SetHidden(h, 1);
        EXPECT_EQ(CLB_ListHardRefresh(list, 1), 0);
        EXPECT_EQ(row(1), h);
        EXPECT_EQ(CI_GetStick(HGLOBAL(h)), stick);
        EXPECT_EQ(height(1), 0) << "measured anew as hidden";
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
        CLB_SetHidden(h, 0);
        CLB_ListHardRefresh(list, 1);
        EXPECT_EQ(height(1), shown);
    }
    // Back to 0, or the owner would leave this item behind when the list is destroyed and the
    // census would report it.
    CI_SetStick(HGLOBAL(h), 0);
    EXPECT_TRUE(destroyedByList.empty());
    // Row 3 is one past the last and -1 lies before the first; both calls return 0 and leave the
    // rows alone.
    EXPECT_EQ(CLB_ListHardRefresh(list, 3), 0);
    EXPECT_EQ(CLB_ListHardRefresh(list, -1), 0);
    EXPECT_EQ(count(), 3);
}

TEST_F(ClbTest, ClosingAndOpeningAFolderOfNestedRows) {
    makeList();
    // A folder contains the rows after it with a higher level, up to the next row at its own level
    // or lower. Top at level 0 therefore holds rows 1 to 6, and row 7 ends it.
    WORD top = add(CLB_CreateFolder("Top", 0), 0);            // 0
    add(CLB_CreateText("a", "1"), 1);                          // 1
    WORD inner = add(CLB_CreateFolder("Inner", 0), 1);        // 2
    add(CLB_CreateText("b", "2"), 2);                          // 3
    WORD tagged = add(CLB_CreateFolder("Tagged", 0), 1);      // 4
    CLB_SetTag(tagged, 9);
    add(CLB_CreateText("c", "3"), 2);                          // 5
    add(CLB_CreateText("d", "4"), 1);                          // 6
    WORD next = add(CLB_CreateFolder("Next", 0), 0);          // 7
    add(CLB_CreateText("e", "5"), 1);                          // 8

    // Mode 2 closes the folder and mode 1 opens it.
    CLB_Folder(list, 0, 2);
    EXPECT_EQ(CLB_GetFlags(top) & CIF_OPEN, 0);
    EXPECT_EQ(hiddenOfRows(), (std::vector<LONG>{0, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(CLB_GetFlags(inner) & CIF_OPEN, 0) << "a nested folder with Tag 0 closes";
    EXPECT_EQ(CLB_GetFlags(tagged) & CIF_OPEN, CIF_OPEN) << "a tagged nested folder keeps its mark";
    EXPECT_EQ(CLB_GetFlags(next) & CIF_OPEN, CIF_OPEN);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(height(i), 0) << "row " << i;
    EXPECT_GT(height(7), 0);

    CLB_Folder(list, 0, 1);
    EXPECT_EQ(CLB_GetFlags(top) & CIF_OPEN, CIF_OPEN);
    // Opening shows just the direct contents, rows 1, 2, 4 and 6 at level 1. Rows 3 and 5 at level
    // 2 stay hidden, row 5 even though its folder Tagged still carries the open mark.
    EXPECT_EQ(hiddenOfRows(), (std::vector<LONG>{0, 0, 0, 1, 0, 1, 0, 0, 0}));
    EXPECT_GT(height(2), 0);
    EXPECT_EQ(height(3), 0);
    EXPECT_EQ(count(), 9);
    EXPECT_TRUE(destroyedByList.empty()) << "no item goes with its re-inserted row";
    // The Stick values must be back at 0 as well, or the items would outlive their rows at the end
    // of the test.
    for (int i = 0; i < count(); ++i) EXPECT_EQ(CI_GetStick(HGLOBAL(row(i))), 0);
}

TEST_F(ClbTest, FolderWithoutContentsOnlyChangesItsOwnMark) {
    makeList();
    WORD a = add(CLB_CreateFolder("A", 0), 1);
    WORD b = add(CLB_CreateText("b", "x"), 1); // same level: not inside A
    WORD last = add(CLB_CreateFolder("Last", 0), 0);
    CLB_Folder(list, 0, 2);
    EXPECT_EQ(CLB_GetFlags(a) & CIF_OPEN, 0);
    EXPECT_EQ(CLB_GetHidden(b), 0);
    // Last is the final row, so the search for contents meets the end of the list at once.
    CLB_Folder(list, 2, 2);
    EXPECT_EQ(CLB_GetFlags(last) & CIF_OPEN, 0);
    CLB_Folder(list, 2, 1);
    EXPECT_EQ(CLB_GetFlags(last) & CIF_OPEN, CIF_OPEN);
    EXPECT_EQ(hiddenOfRows(), (std::vector<LONG>{0, 0, 0}));
    CLB_Folder(list, 3, 2); // no such row
    EXPECT_EQ(count(), 3);
}

TEST_F(ClbTest, ListOperationsOnAListOfStringsChangeNothing) {
    // A list with strings answers LB_GETTEXT with the text itself, 25 bytes for the first row,
    // where the item functions expect a 4-byte value. They have to recognise such a list and leave
    // it alone.
    HWND strings = CreateWindow("ListBox", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 100, 100, container, HMENU(),
                                HINSTANCE(), nullptr);
    SendMessage(strings, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a row whose text is long"));
    SendMessage(strings, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("another long row of text"));
    CLB_Folder(strings, 0, 2);
    EXPECT_EQ(CLB_ListHardRefresh(strings, 1), 0);
    EXPECT_EQ(SendMessage(strings, LB_GETCOUNT, 0, 0), 2);
    char text[64] = {};
    SendMessage(strings, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "another long row of text");
    // TearDown destroys just the list built by makeList, so this one is removed here.
    DestroyWindow(strings);
}
