/*
 * Makes items through the CI_ calls, copies their records out with recordOf and compares fields or
 * block contents; two tests near the end do the same for HG_Duplicate and the CL_ calls. Ownership
 * is checked by counting global blocks: an item's record is one block, and text, file name, choice
 * list and font values add blocks of their own. newBlocks() counts from the start of the test, so
 * a test destroys what it made before it ends, or the fixture's closing census differs. Records
 * are compared as copies, so no lock is held while the next call runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/rededu/rededu_fixture.h"

namespace {

using namespace std::string_literals;
using rededutest::blockBytes;
using rededutest::blockString;
using rededutest::recordOf;

class ItemTest : public rededutest::RededuTest {};

// The value arguments of CI_CreateItem and CI_Fill are plain LPARAMs that the type code gives a
// meaning; for strings and choice lists they carry an address.
LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

LOGFONT sampleFont() {
    LOGFONT font;
    // A negative lfHeight asks for a character height, a positive one for a cell height, so the
    // sign has to survive storage too.
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

TEST_F(ItemTest, NewItemIsEmptyAndZeroedWithItsCaption) {
    HGLOBAL h = CI_New("Name");
    ASSERT_TRUE(h);
    EXPECT_EQ(newBlocks(), 1);
    expectNoLocks();
    // Only the caption is written into the zeroed record, so the memcmp fails if CI_New leaves any
    // other byte set, including those after the caption's NUL.
    tagRededuItem expected{};
    std::strcpy(expected.Caption, "Name");
    tagRededuItem record = recordOf(h);
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
    CI_DestroyItem(h);
}

TEST_F(ItemTest, LongCaptionIsCutTo255Characters) {
    std::string caption(300, 'c');
    HGLOBAL h = CI_New(caption.c_str());
    // Building a std::string from Caption reads up to the first NUL, so equality with 255
    // characters also proves that the cut caption is terminated right after them.
    EXPECT_EQ(std::string(recordOf(h).Caption), caption.substr(0, 255));
    CI_DestroyItem(h);
}

TEST_F(ItemTest, ScalarValuesKeepTheirStoredWidth) {
    // Int keeps the low 16 bits as a signed number: 70000 - 65536 = 4464, while -2 fits and stays
    // -2.
    HGLOBAL integer = CI_CreateItem("i", CIT_INTEGER, 70000, 0);
    HGLOBAL negative = CI_CreateItem("n", CIT_INTEGER, -2, 0);
    // A float item is given a whole number and converts it, so 3 is stored as 3.0f. -123456 does
    // not fit 16 bits, which shows that the full LPARAM is converted.
    HGLOBAL real = CI_CreateItem("f", CIT_FLOAT, 3, 0);
    HGLOBAL realNegative = CI_CreateItem("g", CIT_FLOAT, -123456, 0);
    // Solid is taken from the low word of the second value: 0x00010000 gives 0 and 0x00010001
    // gives 1. The boolean below is cut the same way, so 0x00020000 is stored as 0.
    HGLOBAL color = CI_CreateItem("c", CIT_COLOR, RGB(1, 2, 3), 0x00010000);
    HGLOBAL solid = CI_CreateItem("s", CIT_COLOR, RGB(4, 5, 6), 0x00010001);
    HGLOBAL boolean = CI_CreateItem("b", CIT_BOOLEAN, 0x00020000, 0);
    EXPECT_EQ(newBlocks(), 7) << "scalar items own no blocks";
    expectNoLocks();

    EXPECT_EQ(recordOf(integer).itemData.Integer.Int, 4464);
    EXPECT_EQ(recordOf(negative).itemData.Integer.Int, -2);
    // EXPECT_EQ takes its arguments by reference; the unary plus hands it a computed value instead
    // of the record's field itself.
    EXPECT_EQ(+recordOf(real).itemData.Float.Float, 3.0f);
    EXPECT_EQ(+recordOf(realNegative).itemData.Float.Float, -123456.0f);
    EXPECT_EQ(+recordOf(color).itemData.Color.rgb, RGB(1, 2, 3));
    EXPECT_EQ(recordOf(color).itemData.Color.Solid, 0);
    EXPECT_EQ(recordOf(solid).itemData.Color.Solid, 1);
    EXPECT_EQ(recordOf(boolean).itemData.Boolean.value, 0);
    for (HGLOBAL h : {integer, negative, real, realNegative, color, solid, boolean}) CI_DestroyItem(h);
}

TEST_F(ItemTest, StringValuesGetBlocksOfTheirLengthPlusOne) {
    HGLOBAL t = CI_CreateItem("t", CIT_TEXT, text("hello"), 0);
    HGLOBAL f = CI_New("f");
    // IsOpen is written before the fill because the test is about what CI_Fill leaves alone: it
    // has to store the two string handles without clearing the rest of the file name value.
    CI_Lock(f)->itemData.FileName.IsOpen = 1;
    CI_Unlock(f);
    CI_Fill(f, CIT_FILENAME, text("C:\\DATA\\A.TDB"), text("*.TDB"));
    // The text item is a record and one string; the file name item is a record, a name and a mask.
    EXPECT_EQ(newBlocks(), 2 + 3);
    expectNoLocks();

    tagRededuItem tr = recordOf(t);
    EXPECT_EQ(tr.itemType, CIT_TEXT);
    // "hello" needs 5 + 1 = 6 bytes. The test asks for at least that, since GlobalSize may report
    // a rounded-up size.
    EXPECT_GE(GlobalSize(HGLOBAL(tr.itemData.Text.hg)), 6u);
    EXPECT_EQ(blockString(tr.itemData.Text.hg), "hello");

    tagRededuItem fr = recordOf(f);
    EXPECT_EQ(blockString(fr.itemData.FileName.hgFN), "C:\\DATA\\A.TDB");
    EXPECT_EQ(blockString(fr.itemData.FileName.hgMS), "*.TDB");
    EXPECT_EQ(fr.itemData.FileName.IsOpen, 1) << "filling keeps IsOpen";
    CI_DestroyItem(t);
    CI_DestroyItem(f);
}

TEST_F(ItemTest, SelectionCopiesTheWholeListAndTheLow16BitsOfTheIndex) {
    // The s suffix keeps the embedded NULs, giving 16 bytes: three terminated strings and the
    // empty one that ends the list. Built from a plain char pointer, the string would stop after
    // "Red".
    const std::string list = "Red\0Green\0Blue\0\0"s;
    // The index is the low word of 0x00070002, that is 2; the 7 in the high word must not reach
    // Selected.
    HGLOBAL h = CI_CreateItem("s", CIT_SELECTION, text(list.data()), 0x00070002);
    tagRededuItem r = recordOf(h);
    EXPECT_EQ(r.itemData.Selection.Selected, 2);
    // The block may be larger than the list, so only its first 16 bytes are compared, the closing
    // NUL among them.
    EXPECT_EQ(blockBytes(r.itemData.Selection.Options).substr(0, list.size()), list);
    CI_DestroyItem(h);
}

TEST_F(ItemTest, FontFromALogFontOrFromAFontHandle) {
    LOGFONT font = sampleFont();
    // The last argument tells what the third one is: 1 for the address of a LOGFONT, 0 for a font
    // handle.
    HGLOBAL fromStruct = CI_CreateItem("a", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1);
    HFONT hfont = CreateFontIndirect(&font);
    ASSERT_TRUE(hfont);
    HGLOBAL fromHandle = CI_CreateItem("b", CIT_FONT, hfont.value(), 0);
    // The font is deleted before the item is read, so the item must already hold the font's
    // description and not depend on the handle.
    DeleteObject(hfont);

    std::string fromStructBytes = blockBytes(recordOf(fromStruct).itemData.Font.hgLogFont);
    ASSERT_GE(fromStructBytes.size(), sizeof(LOGFONT));
    EXPECT_EQ(std::memcmp(fromStructBytes.data(), &font, sizeof font), 0);

    std::string fromHandleBytes = blockBytes(recordOf(fromHandle).itemData.Font.hgLogFont);
    ASSERT_GE(fromHandleBytes.size(), sizeof(LOGFONT));
    // Single fields are compared here, not the whole structure as above, because a font object
    // need not give back every byte of the LOGFONT it was made from.
    LOGFONT got;
    std::memcpy(&got, fromHandleBytes.data(), sizeof got);
    EXPECT_EQ(got.lfHeight, -13);
    EXPECT_EQ(got.lfWeight, 700);
    EXPECT_STREQ(got.lfFaceName, "Arial");
    CI_DestroyItem(fromStruct);
    CI_DestroyItem(fromHandle);
}

TEST_F(ItemTest, LabelTakesTheFolderBitmapsAndAddsItsFlags) {
    HGLOBAL h = CI_New("Heading");
    // Flags is set before the fill to show that CI_Fill adds the bits 0x62 to what is there
    // instead of replacing it.
    CI_Lock(h)->Flags = CIF_NOHLINE;
    CI_Unlock(h);
    CI_Fill(h, CIT_LABEL, RGB(0, 0, 128), 12345);
    tagRededuItem r = recordOf(h);
    EXPECT_EQ(r.Flags, CIF_NOHLINE | 0x62);
    // The second value, 12345, leaves no trace: bc is 0 whatever was passed.
    EXPECT_EQ(+r.itemData.Label.bc, 0u);
    EXPECT_EQ(+r.itemData.Label.fc, RGB(0, 0, 128));
    ASSERT_TRUE(hbOpenFolder);
    // The label stores the handle numbers of the library's own bitmaps, so labels share them and
    // no copy is made.
    EXPECT_EQ(r.itemData.Label.hbOpen, hbOpenFolder.value());
    EXPECT_EQ(r.itemData.Label.hbClose, hbCloseFolder.value());
    CI_DestroyItem(h);
}

TEST_F(ItemTest, UnknownTypeCodeGivesAnEmptyItemWithItsCaption) {
    for (SHORT type : {SHORT(0), SHORT(10), SHORT(-1), SHORT(0x7FFF)}) {
        HGLOBAL h = CI_CreateItem("kept", type, text("x"), 0);
        // A text item would have two blocks. One block shows that the string was not stored for an
        // unknown code, and the count holds on each pass because the item is destroyed at the end
        // of the loop.
        EXPECT_EQ(newBlocks(), 1) << "type " << type;
        EXPECT_EQ(CI_ItemType(h), CIT_EMPTY);
        EXPECT_STREQ(recordOf(h).Caption, "kept");
        CI_DestroyItem(h);
    }
}

TEST_F(ItemTest, AttributeSettersAndGetters) {
    HGLOBAL h = CI_CreateItem("a", CIT_BOOLEAN, 1, 0);
    // The setters return two kinds of result: CI_SetTag and CI_SetStick give the previous value,
    // while those for hidden, read-only and the links give back the item handle.
    EXPECT_EQ(CI_SetTag(h, 77), 0);
    EXPECT_EQ(CI_SetTag(h, -5), 77);
    EXPECT_EQ(CI_GetTag(h), -5);
    EXPECT_EQ(CI_SetStick(h, 1), 0);
    EXPECT_EQ(CI_SetStick(h, 0), 1);
    EXPECT_EQ(CI_GetStick(h), 0);
    // Hidden and ReadOnly keep the number they are given; -1 and 2 are not reduced to 1.
    EXPECT_EQ(CI_SetHidden(h, -1), h);
    EXPECT_EQ(CI_GetHidden(h), -1);
    EXPECT_EQ(CI_SetReadOnly(h, 2), h);
    EXPECT_EQ(CI_GetReadOnly(h), 2);
    EXPECT_EQ(CI_SetNextLink(h, HGLOBAL(0x1234)), h);
    EXPECT_EQ(CI_SetPrevLink(h, HGLOBAL(0x4321)), h);
    EXPECT_EQ(CI_GetNextLink(h), HGLOBAL(0x1234));
    EXPECT_EQ(CI_GetPrevLink(h), HGLOBAL(0x4321));
    tagRededuItem r = recordOf(h);
    // The next link lives in Reserved[0] and the previous one in Reserved[1]. They are stored as
    // bare numbers: 0x1234 and 0x4321 name no item made here.
    EXPECT_EQ(r.Reserved[0], 0x1234u);
    EXPECT_EQ(r.Reserved[1], 0x4321u);
    expectNoLocks();
    CI_DestroyItem(h);
}

TEST_F(ItemTest, SetBitmapsChangesOnlyTheNamedBitmap) {
    HGLOBAL h = CI_CreateItem("l", CIT_LABEL, 0, 0);
    tagRededuItem before = recordOf(h);
    // 3 and 0 select neither bitmap. The call still returns the item, so the return value does not
    // tell a caller that nothing was set.
    EXPECT_EQ(CI_SetBitmaps(h, 3, HBITMAP(WORD(0x0999))), h);
    EXPECT_EQ(CI_SetBitmaps(h, 0, HBITMAP(WORD(0x0999))), h);
    tagRededuItem after = recordOf(h);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    CI_SetBitmaps(h, CISB_OPEN, HBITMAP(WORD(0x0111)));
    CI_SetBitmaps(h, CISB_CLOSE, HBITMAP(WORD(0x0222)));
    // Both are read after both calls, so a second call that overwrote the first bitmap would show.
    EXPECT_EQ(recordOf(h).itemData.Label.hbOpen, 0x0111);
    EXPECT_EQ(recordOf(h).itemData.Label.hbClose, 0x0222);
    CI_DestroyItem(h);
}

TEST_F(ItemTest, EmptyFreesTheBlocksClearsTheAttributesAndLeavesTheValueBytes) {
    HGLOBAL color = CI_CreateItem("c", CIT_COLOR, RGB(10, 20, 30), 1);
    HGLOBAL selection = CI_CreateItem("s", CIT_SELECTION, text("a\0b\0\0"), 1);
    for (HGLOBAL h : {color, selection}) {
        CI_SetTag(h, 9);
        CI_SetStick(h, 1);
        CI_SetHidden(h, 1);
        CI_SetReadOnly(h, 1);
        CI_SetNextLink(h, HGLOBAL(5));
        CI_SetPrevLink(h, HGLOBAL(6));
        CI_Lock(h)->Level = 3;
        CI_Unlock(h);
    }
    // The colour item is one block and the selection two. CI_Empty frees only the choice strings
    // and keeps both records, so the handles stay usable.
    EXPECT_EQ(newBlocks(), 3);
    EXPECT_EQ(CI_Empty(color), color);
    EXPECT_EQ(CI_Empty(selection), selection);
    EXPECT_EQ(newBlocks(), 2) << "the choice strings are freed";
    expectNoLocks();

    tagRededuItem r = recordOf(color);
    EXPECT_EQ(r.itemType, CIT_EMPTY);
    // The old colour is still in itemData after emptying, so itemType has to be looked at before a
    // value is read.
    EXPECT_EQ(+r.itemData.Color.rgb, RGB(10, 20, 30));
    EXPECT_EQ(r.Caption[0], '\0');
    EXPECT_EQ(+r.Tag, 0);
    // The fields are joined with OR, so the result is 0 only when each of them is 0.
    EXPECT_EQ(r.Stick | r.Hidden | r.ReadOnly | r.Level | r.Flags, 0);
    EXPECT_EQ(r.Reserved[0] | r.Reserved[1], 0u);

    // An emptied item can be filled again.
    CI_Fill(selection, CIT_TEXT, text("again"), 0);
    EXPECT_EQ(blockString(recordOf(selection).itemData.Text.hg), "again");
    CI_DestroyItem(color);
    CI_DestroyItem(selection);
}

TEST_F(ItemTest, CopyFreesTheOldBlocksAndSharesNone) {
    HGLOBAL src = CI_CreateItem("source", CIT_FILENAME, text("A.TDB"), text("*.TDB"));
    CI_SetTag(src, 42);
    CI_SetNextLink(src, HGLOBAL(7));
    HGLOBAL des = CI_CreateItem("dest", CIT_TEXT, text("old text"), 0);
    // The handle is noted now because the copy overwrites the only record that holds it.
    WORD oldText = recordOf(des).itemData.Text.hg;
    EXPECT_EQ(newBlocks(), 3 + 2);

    EXPECT_EQ(CI_Copy(des, src), des);
    // 5 blocks before, less the old text, plus a new name and mask: 5 - 1 + 2 = 6. The
    // destination's record is reused.
    EXPECT_EQ(newBlocks(), 6) << "old text freed, two duplicates made";
    // GlobalSize gives 0 for a handle that names no block, so this also needs the freed handle not
    // to have been given to one of the duplicates.
    EXPECT_EQ(GlobalSize(HGLOBAL(oldText)), 0u) << "the destination's old block is gone";
    expectNoLocks();

    tagRededuItem s = recordOf(src);
    tagRededuItem d = recordOf(des);
    EXPECT_NE(d.itemData.FileName.hgFN, s.itemData.FileName.hgFN);
    EXPECT_NE(d.itemData.FileName.hgMS, s.itemData.FileName.hgMS);
    EXPECT_EQ(blockBytes(d.itemData.FileName.hgFN), blockBytes(s.itemData.FileName.hgFN));
    EXPECT_EQ(blockBytes(d.itemData.FileName.hgMS), blockBytes(s.itemData.FileName.hgMS));
    // Apart from the block handles the records are the same, links and tag included.
    d.itemData.FileName.hgFN = s.itemData.FileName.hgFN;
    d.itemData.FileName.hgMS = s.itemData.FileName.hgMS;
    EXPECT_EQ(std::memcmp(&d, &s, sizeof d), 0);

    // Freeing the source leaves the copy whole.
    CI_DestroyItem(src);
    EXPECT_EQ(blockString(recordOf(des).itemData.FileName.hgFN), "A.TDB");
    CI_DestroyItem(des);
}

// Copying frees the destination's blocks, which here are also the source's, so equal handles have
// to be caught before anything is freed. The memcmp covers the text handle, so even a fresh
// duplicate of the text would fail.
TEST_F(ItemTest, CopyOntoItselfChangesNothing) {
    HGLOBAL h = CI_CreateItem("t", CIT_TEXT, text("keep"), 0);
    tagRededuItem before = recordOf(h);
    EXPECT_EQ(CI_Copy(h, h), h);
    tagRededuItem after = recordOf(h);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(blockString(after.itemData.Text.hg), "keep");
    CI_DestroyItem(h);
}

TEST_F(ItemTest, DuplicateIsAnEqualItemWithItsOwnBlocks) {
    const LOGFONT font = sampleFont();
    HGLOBAL h = CI_CreateItem("f", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1);
    HGLOBAL copy = CI_DuplicateItem(h);
    ASSERT_NE(copy, h);
    // Two records and two font blocks.
    EXPECT_EQ(newBlocks(), 4);
    WORD a = recordOf(h).itemData.Font.hgLogFont;
    WORD b = recordOf(copy).itemData.Font.hgLogFont;
    EXPECT_NE(a, b);
    EXPECT_EQ(blockBytes(a), blockBytes(b));
    CI_DestroyItem(h);
    CI_DestroyItem(copy);
}

TEST_F(ItemTest, CloneKeepsEveryAttributeButTheValue) {
    HGLOBAL folder = CI_CreateItem("Folder", CIT_LABEL, RGB(0, 128, 0), 0);
    // The record is locked twice here, once for each field, and so needs the two unlocks below.
    CI_Lock(folder)->Flags = CIF_FOLDER | CIF_NOHLINE;
    CI_Lock(folder)->Level = 2;
    CI_Unlock(folder);
    CI_Unlock(folder);
    // The source gets an open bitmap of its own so that the clone can be told apart: it must show
    // the library's bitmap, not 0x0555.
    CI_SetBitmaps(folder, CISB_OPEN, HBITMAP(WORD(0x0555)));
    CI_SetTag(folder, 3);
    CI_SetStick(folder, 1);
    CI_SetHidden(folder, 1);
    CI_SetReadOnly(folder, 1);
    CI_SetNextLink(folder, HGLOBAL(8));
    CI_SetPrevLink(folder, HGLOBAL(9));
    tagRededuItem before = recordOf(folder);

    HGLOBAL clone = CI_Clone(folder, RGB(255, 0, 0), 0);
    ASSERT_NE(clone, folder);
    tagRededuItem c = recordOf(clone);
    EXPECT_EQ(c.itemType, CIT_LABEL);
    EXPECT_STREQ(c.Caption, "Folder");
    // The flags equal those assigned to the source, with no further bits left over from filling
    // the clone as a label.
    EXPECT_EQ(c.Flags, CIF_FOLDER | CIF_NOHLINE);
    EXPECT_EQ(c.Level, 2);
    EXPECT_EQ(+c.Tag, 3);
    EXPECT_EQ(c.Stick, 1);
    EXPECT_EQ(c.Hidden, 1);
    EXPECT_EQ(c.ReadOnly, 1);
    // The links are copied as they stand, so the clone names the same neighbours as its source.
    EXPECT_EQ(c.Reserved[0], 8u);
    EXPECT_EQ(c.Reserved[1], 9u);
    EXPECT_EQ(COLORREF(c.itemData.Label.fc), RGB(255, 0, 0));
    EXPECT_EQ(WORD(c.itemData.Label.hbOpen), hbOpenFolder.value()) << "bitmaps come from the fill";
    EXPECT_EQ(WORD(c.itemData.Label.hbClose), hbCloseFolder.value());
    tagRededuItem after = recordOf(folder);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the source is unchanged";

    HGLOBAL file = CI_New("File");
    CI_Lock(file)->itemData.FileName.IsOpen = 1;
    CI_Unlock(file);
    CI_Fill(file, CIT_FILENAME, text("a.txt"), text("*.txt"));
    HGLOBAL fileClone = CI_Clone(file, text("b.txt"), text("*.doc"));
    tagRededuItem fc = recordOf(fileClone);
    // IsOpen comes from the source although both strings are new.
    EXPECT_EQ(fc.itemData.FileName.IsOpen, 1);
    EXPECT_EQ(blockString(fc.itemData.FileName.hgFN), "b.txt");
    EXPECT_EQ(blockString(fc.itemData.FileName.hgMS), "*.doc");
    expectNoLocks();
    for (HGLOBAL h : {folder, clone, file, fileClone}) CI_DestroyItem(h);
}

TEST_F(ItemTest, DuplicateBlockCopiesTheWholeReportedSize) {
    HGLOBAL block = GlobalAlloc(GHND, 5);
    DWORD reported = GlobalSize(block);
    ASSERT_GT(reported, 5u) << "the platform rounds block sizes up";
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    // The block is filled to its reported size, past the 5 bytes asked for, so a duplicate of only
    // 5 bytes would differ. Values start at 1 because GHND memory is zeroed and a byte left
    // uncopied must not match.
    for (DWORD i = 0; i < reported; ++i) bytes[i] = BYTE(i + 1);
    GlobalUnlock(block);

    HGLOBAL copy = HG_Duplicate(block, GHND);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, block);
    EXPECT_EQ(GlobalSize(copy), reported);
    EXPECT_EQ(blockBytes(copy.value()), blockBytes(block.value()));
    expectNoLocks();
    GlobalFree(block);
    GlobalFree(copy);
}

TEST_F(ItemTest, ListSettingsAreAZeroFilledBlock) {
    HGLOBAL settings = CL_New();
    LPCLB clb = CL_Lock(settings);
    ASSERT_NE(clb, nullptr);
    EXPECT_EQ(clb->LeftBar | clb->Indention | clb->Flags, 0);
    clb->LeftBar = 100;
    CL_Unlock(settings);
    // The value is read under a second lock to show that it was kept in the block itself.
    EXPECT_EQ(CL_Lock(settings)->LeftBar, 100);
    CL_Unlock(settings);
    expectNoLocks();
    CL_Destroy(settings);
}

TEST_F(ItemTest, LocksNestAndBalance) {
    HGLOBAL h = CI_New("x");
    LPREDEDUITEM a = CI_Lock(h);
    LPREDEDUITEM b = CI_Lock(h);
    EXPECT_EQ(a, b);
    // GlobalFlags carries the lock count in the bits of GMEM_LOCKCOUNT.
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    CI_SetTag(h, 1); // an operation while the caller holds locks leaves them as they were
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    CI_Unlock(h);
    // CI_Unlock returns the item handle even when it releases the last lock, so its result says
    // nothing about locks still held.
    EXPECT_EQ(CI_Unlock(h), h);
    expectNoLocks();
    CI_DestroyItem(h);
}

} // namespace
