/*
 * Pins down the file format of items from both sides: items are written and the bytes compared,
 * and hand-built bytes are read and the resulting items inspected. A record is 292 bytes as they
 * lie in memory, followed, for types that own blocks, by a 32-bit length and the content of each
 * block. The fixture's write and read share one scratch file, each replacing its content, and
 * check afterwards that no lock is held. The first tests cover sound files; the later ones feed
 * cut, false or unterminated data, which must give an empty item or a completed block. Tests
 * destroy the items they get, and several count the live blocks first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/rededu/rededu_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;
using rededutest::blockBytes;
using rededutest::blockString;
using rededutest::recordOf;

LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

std::string bytesOf(const void* data, std::size_t size) {
    return std::string(static_cast<const char*>(data), size);
}

std::string le32(DWORD value) {
    // Copies the value as the machine holds it, so the expected bytes are little-endian only on a
    // little-endian host.
    return bytesOf(&value, sizeof value);
}

std::string blockEntry(const std::string& content) {
    return le32(DWORD(content.size())) + content;
}

// Record offsets of the block handles of a type.
std::vector<std::size_t> handleOffsets(SHORT type) {
    // The data of a type starts at offset 2, right after itemType. A selection keeps Selected
    // there, so its handle comes at 4; a file name has two handles side by side.
    switch (type) {
    case CIT_TEXT:
    case CIT_FONT: return {2};
    case CIT_FILENAME: return {2, 4};
    case CIT_SELECTION: return {4};
    default: return {};
    }
}

tagRededuItem recordOfType(SHORT type, const char* caption) {
    // Zeroed first, so that fields a test doesn't set are known zeros and whole records can be
    // compared byte by byte.
    tagRededuItem r{};
    r.itemType = type;
    std::strcpy(r.Caption, caption);
    return r;
}

class ItemFileTest : public rededutest::RededuTest {
protected:
    // Runs after the test body and compares with the count taken at construction, so a file handle
    // left open by any test shows up here.
    ~ItemFileTest() override { EXPECT_EQ(platform::testing::openFileCount(), m_openFiles); }

    // Writes the items one after the other into a new file; returns the file's bytes.
    std::string write(std::initializer_list<HGLOBAL> items, std::vector<DWORD>* sizes = nullptr) {
        HFILE file = _lcreat(m_path.c_str(), 0);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which Google Test
        // allows only in void functions.
        EXPECT_NE(file, HFILE_ERROR);
        for (HGLOBAL h : items) {
            DWORD size = CI_WriteItem(h, file);
            if (sizes) sizes->push_back(size);
        }
        // Closed before the bytes are read back, so that the file is complete by then.
        _lclose(file);
        expectNoLocks();
        return testsupport::readFileBytes(m_path);
    }

    // Reads `count` items from the start of a file holding `bytes`.
    std::vector<HGLOBAL> read(const std::string& bytes, int count) {
        testsupport::writeFileBytes(m_path, bytes);
        HFILE file = _lopen(m_path.c_str(), READ);
        EXPECT_NE(file, HFILE_ERROR);
        std::vector<HGLOBAL> items;
        // The count may exceed the records in the file. Reads past the end still return an item,
        // which the caller must destroy like the others.
        for (int i = 0; i < count; ++i) items.push_back(CI_ReadItem(file));
        _lclose(file);
        expectNoLocks();
        return items;
    }

    HGLOBAL readOne(const std::string& bytes) { return read(bytes, 1).front(); }

    void destroy(const std::vector<HGLOBAL>& items) {
        for (HGLOBAL h : items) CI_DestroyItem(h);
    }

    // A read item that must be empty: type 0, nothing but zeros, no block.
    void expectEmpty(HGLOBAL h, const std::string& why) {
        tagRededuItem zero{};
        // Compares the whole record, so a leftover caption, flag or block handle fails as well as
        // a wrong type.
        tagRededuItem r = recordOf(h);
        EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0) << why;
    }

    testsupport::TempDir m_dir;
    // Built from m_dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string m_path = m_dir.file("ITEMS.CFG");
    std::size_t m_openFiles = platform::testing::openFileCount();
};

TEST_F(ItemFileTest, ColorWritesItsRecordAsItLiesInMemory) {
    HGLOBAL h = CI_CreateItem("Background", CIT_COLOR, RGB(1, 2, 3), 1);
    CI_SetTag(h, 0x01020304);
    std::vector<DWORD> sizes;
    std::string file = write({h}, &sizes);
    EXPECT_EQ(sizes, std::vector<DWORD>{292});
    tagRededuItem r = recordOf(h);
    EXPECT_EQ(file, bytesOf(&r, sizeof r));
    EXPECT_EQ(file.substr(0, 2), "\x02\x00"s);
    // The colour takes four bytes, red first, and the last creation argument follows as a 16-bit
    // 1.
    EXPECT_EQ(file.substr(2, 6), "\x01\x02\x03\x00\x01\x00"s);
    EXPECT_EQ(file.substr(14, 11), "Background\0"s);
    EXPECT_EQ(file.substr(274, 4), "\x04\x03\x02\x01"s);
    CI_DestroyItem(h);
}

TEST_F(ItemFileTest, TextRecordCarriesItsBlockWithZeroPadding) {
    HGLOBAL h = CI_CreateItem("Name", CIT_TEXT, text("abc"), 0);
    std::vector<DWORD> sizes;
    std::string file = write({h}, &sizes);
    // The block may be larger than the string, so the expected sizes come from the block itself.
    // If \"abc\" lay in a 16-byte block, the file would be 292 + 4 + 16 = 312 bytes.
    DWORD length = GlobalSize(HGLOBAL(recordOf(h).itemData.Text.hg));
    ASSERT_GE(length, 4u);
    EXPECT_EQ(sizes, std::vector<DWORD>{292 + 4 + length});
    ASSERT_EQ(file.size(), 292 + 4 + length);
    EXPECT_EQ(file.substr(292, 4), le32(length));
    // The writer puts out the whole block, and the bytes behind the text must be zeros rather than
    // whatever the memory held before.
    EXPECT_EQ(file.substr(296), "abc"s + std::string(length - 3, '\0'));
    CI_DestroyItem(h);
}

TEST_F(ItemFileTest, FileNameWritesTheFileNameThenTheMask) {
    HGLOBAL h = CI_CreateItem("Database", CIT_FILENAME, text("C:\\TLV\\HOME.TDB"), text(""));
    std::string file = write({h});
    tagRededuItem r = recordOf(h);
    DWORD nameLength = GlobalSize(HGLOBAL(r.itemData.FileName.hgFN));
    DWORD maskLength = GlobalSize(HGLOBAL(r.itemData.FileName.hgMS));
    ASSERT_GE(maskLength, 1u);
    // Both blocks carry their own length: the first content starts at 296, the second length at
    // 296 + nameLength, the second content four bytes later. An empty mask still has a block of at
    // least one byte.
    ASSERT_EQ(file.size(), 292 + 4 + nameLength + 4 + maskLength);
    EXPECT_EQ(file.substr(296, 16), "C:\\TLV\\HOME.TDB\0"s);
    EXPECT_EQ(file.substr(296 + nameLength, 4), le32(maskLength));
    EXPECT_EQ(file.substr(300 + nameLength), std::string(maskLength, '\0'));
    CI_DestroyItem(h);
}

TEST_F(ItemFileTest, SelectionBlockHoldsTheDelimitedStrings) {
    HGLOBAL h = CI_CreateItem("Colour", CIT_SELECTION, text("Red\0Green\0\0"), 1);
    std::string file = write({h});
    EXPECT_EQ(file.substr(2, 2), "\x01\x00"s) << "Selected";
    DWORD length = GlobalSize(HGLOBAL(recordOf(h).itemData.Selection.Options));
    ASSERT_EQ(file.size(), 296 + length);
    // The list is 3 + 1 + 5 + 1 + 1 = 11 bytes with its closing NUL; the rest of the block is
    // padding.
    EXPECT_EQ(file.substr(296), "Red\0Green\0\0"s + std::string(length - 11, '\0'));
    CI_DestroyItem(h);
}

TEST_F(ItemFileTest, FontBlockHoldsTheLogFont) {
    LOGFONT font;
    font.lfHeight = -11;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    HGLOBAL h = CI_CreateItem("Font", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1);
    std::string file = write({h});
    DWORD length = GlobalSize(HGLOBAL(recordOf(h).itemData.Font.hgLogFont));
    ASSERT_GE(length, 50u);
    ASSERT_EQ(file.size(), 296 + length);
    // The LOGFONT fills exactly 50 bytes, so any padding of the block starts at 296 + 50.
    EXPECT_EQ(file.substr(296, 50), bytesOf(&font, sizeof font));
    EXPECT_EQ(file.substr(296 + 50), std::string(length - 50, '\0'));
    CI_DestroyItem(h);
}

TEST_F(ItemFileTest, ValueTypesWithoutBlocksWriteTheFixedPartOnly) {
    HGLOBAL boolean = CI_CreateItem("b", CIT_BOOLEAN, -1, 0);
    HGLOBAL real = CI_CreateItem("f", CIT_FLOAT, 3, 0);
    // Too large for the 16-bit field: 70000 - 65536 = 4464, or 0x1170, which the file holds as 70
    // 11.
    HGLOBAL integer = CI_CreateItem("i", CIT_INTEGER, 70000, 0);
    // Emptying turns the text item into type 0 without a block, so it too writes only 292 bytes.
    HGLOBAL emptied = CI_Empty(CI_CreateItem("e", CIT_TEXT, text("gone"), 0));
    std::vector<DWORD> sizes;
    std::string file = write({boolean, real, integer, emptied}, &sizes);
    EXPECT_EQ(sizes, (std::vector<DWORD>{292, 292, 292, 292}));
    ASSERT_EQ(file.size(), 4u * 292);
    EXPECT_EQ(file.substr(2, 2), "\xFF\xFF"s);
    EXPECT_EQ(file.substr(292 + 2, 4), "\x00\x00\x40\x40"s) << "3.0 as an IEEE single";
    EXPECT_EQ(file.substr(584 + 2, 2), "\x70\x11"s) << "4464";
    EXPECT_EQ(file.substr(876, 2), "\x00\x00"s);
    for (HGLOBAL h : {boolean, real, integer, emptied}) CI_DestroyItem(h);
}

TEST_F(ItemFileTest, FolderRoundTripsWithStableBitmapNumbers) {
    HGLOBAL h = CI_CreateItem("Letters", CIT_LABEL, RGB(0, 0, 255), 0);
    LPREDEDUITEM item = CI_Lock(h);
    item->Flags = CIF_FOLDER;
    item->Level = 1;
    item->itemData.Label.bc = RGB(9, 9, 9);
    CI_Unlock(h);
    std::string file = write({h});
    ASSERT_EQ(file.size(), 292u);
    // Bitmap handles can differ from run to run, so the file holds fixed numbers instead: 1000 is
    // 0x03E8 and 1001 is 0x03E9, low byte first.
    EXPECT_EQ(file.substr(10, 4), "\xE8\x03\xE9\x03"s) << "1000 and 1001, whatever this run's handles are";
    EXPECT_EQ(file.substr(278, 2), "\x7E\x00"s);

    HGLOBAL back = readOne(file);
    tagRededuItem a = recordOf(h);
    tagRededuItem b = recordOf(back);
    // Full equality holds because the reader turns 1000 and 1001 back into the same handles the
    // item had in this run.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(b.itemData.Label.hbOpen, hbOpenFolder.value());
    CI_DestroyItem(h);
    CI_DestroyItem(back);
}

TEST_F(ItemFileTest, ItemsReadBackEqualAndThenEmpty) {
    LOGFONT font;
    std::strcpy(font.lfFaceName, "Arial");
    std::vector<HGLOBAL> items = {
        CI_CreateItem("Text", CIT_TEXT, text("Hello"), 0),
        CI_CreateItem("Color", CIT_COLOR, RGB(10, 20, 30), 1),
        CI_CreateItem("File", CIT_FILENAME, text("a.tdb"), text("*.tdb")),
        CI_CreateItem("Bool", CIT_BOOLEAN, 1, 0),
        CI_CreateItem("Font", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1),
        CI_CreateItem("Sel", CIT_SELECTION, text("x\0y\0z\0\0"), 2),
        CI_CreateItem("Float", CIT_FLOAT, -4, 0),
        CI_CreateItem("Int", CIT_INTEGER, 12, 0),
        CI_CreateItem("Label", CIT_LABEL, RGB(1, 1, 1), 0),
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        HGLOBAL h = items[i];
        CI_SetTag(h, LONG(i * 1000 + 1));
        // Over the first eight items the three bit tests run through every combination of the
        // flags; item 5, for one, is hidden and stuck but not read-only.
        CI_SetHidden(h, SHORT(i & 1));
        CI_SetReadOnly(h, SHORT(i & 2));
        CI_SetStick(h, SHORT(i & 4));
        // The links are made-up numbers, not items. They travel through the file as plain record
        // fields.
        CI_SetNextLink(h, HGLOBAL(WORD(i + 100)));
        CI_SetPrevLink(h, HGLOBAL(WORD(i + 200)));
        LPREDEDUITEM r = CI_Lock(h);
        r->Level = SHORT(i);
        r->Flags |= CIF_HIGHLIGHTED;
        CI_Unlock(h);
    }
    std::string file = write({items[0], items[1], items[2], items[3], items[4], items[5], items[6], items[7], items[8]});
    // Asks for ten items from a file of nine, so the last read starts exactly at the end.
    std::vector<HGLOBAL> back = read(file, 10);

    for (std::size_t i = 0; i < items.size(); ++i) {
        tagRededuItem a = recordOf(items[i]);
        tagRededuItem b = recordOf(back[i]);
        SCOPED_TRACE(a.Caption);
        for (std::size_t offset : handleOffsets(a.itemType)) { // the handles differ, the contents not
            WORD ha, hb;
            std::memcpy(&ha, reinterpret_cast<BYTE*>(&a) + offset, 2);
            std::memcpy(&hb, reinterpret_cast<BYTE*>(&b) + offset, 2);
            // Original and copy are both alive, so equal handles would mean that the two items
            // share a block.
            EXPECT_NE(ha, hb);
            EXPECT_EQ(blockBytes(ha), blockBytes(hb));
            // With the contents compared, the original's handle is put into the copy of the
            // record, so the memcmp below can cover all the other bytes.
            std::memcpy(reinterpret_cast<BYTE*>(&b) + offset, &ha, 2);
        }
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
    expectEmpty(back[9], "reading past the last record");
    // Text, font and selection own one block each and the file name two, which makes five. Nine
    // items and five blocks, twice, plus the empty item give 29.
    EXPECT_EQ(newBlocks(), 2 * (9 + 5) + 1) << "nine items with five blocks each way, one empty item";
    destroy(items);
    destroy(back);
}

TEST_F(ItemFileTest, PaddedBlocksReadBackWithTheirText) {
    tagRededuItem r = recordOfType(CIT_TEXT, "Padded");
    // A length of 40 covers \"hi\" and 38 zeros. The reader must keep the full size and not shrink
    // the block to the string.
    std::string file = bytesOf(&r, sizeof r) + blockEntry("hi"s + std::string(38, '\0'));
    r = recordOfType(CIT_TEXT, "Exact");
    file += bytesOf(&r, sizeof r) + blockEntry("ok\0"s);
    std::vector<HGLOBAL> items = read(file, 2);
    tagRededuItem padded = recordOf(items[0]);
    EXPECT_EQ(padded.itemType, CIT_TEXT);
    EXPECT_EQ(blockString(padded.itemData.Text.hg), "hi");
    EXPECT_GE(GlobalSize(HGLOBAL(padded.itemData.Text.hg)), 40u);
    EXPECT_EQ(blockString(recordOf(items[1]).itemData.Text.hg), "ok");
    destroy(items);
}

TEST_F(ItemFileTest, TypeCodesOutsideTheRangeKeepTheirCodeAndHaveNoBlocks) {
    std::string file;
    for (SHORT type : {SHORT(12), SHORT(-3), SHORT(0)}) {
        tagRededuItem r = recordOfType(type, "odd");
        // Sits where a text item has its handle. Reading a block for these types would swallow the
        // next record, and freeing the value would touch a handle the item doesn't own.
        r.itemData.Text.hg = 0x5555; // not a block here: left as it is
        file += bytesOf(&r, sizeof r);
    }
    tagRededuItem t = recordOfType(CIT_TEXT, "after");
    file += bytesOf(&t, sizeof t) + blockEntry("still read\0"s);
    std::vector<HGLOBAL> items = read(file, 4);
    EXPECT_EQ(CI_ItemType(items[0]), 12);
    EXPECT_EQ(CI_ItemType(items[1]), -3);
    EXPECT_EQ(CI_ItemType(items[2]), 0);
    EXPECT_EQ(recordOf(items[0]).itemData.Text.hg, 0x5555);
    EXPECT_EQ(blockString(recordOf(items[3]).itemData.Text.hg), "still read");
    // Four items and the one block of the text record behind the odd types.
    EXPECT_EQ(newBlocks(), 4 + 1);
    destroy(items);
}

// ---- files from anywhere ----------------------------------------------------------------------

TEST_F(ItemFileTest, RecordCutShortAnywhereIsAnEmptyItem) {
    HGLOBAL h = CI_CreateItem("File", CIT_FILENAME, text("name.txt"), text("*.txt"));
    std::string whole = write({h});
    CI_DestroyItem(h);
    // Runs from an empty file to one byte short of the whole, so cuts fall in the record, in both
    // lengths and in both blocks.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<HGLOBAL> items = read(whole.substr(0, cut), 2);
        expectEmpty(items[0], "cut at " + std::to_string(cut));
        expectEmpty(items[1], "after the cut at " + std::to_string(cut));
        // Only the two empty items may remain. A cut after the file name block, for instance,
        // comes when that block has already been read, and it must be freed again.
        EXPECT_EQ(newBlocks(), 2) << "cut at " << cut << ": blocks read before the cut are freed";
        destroy(items);
    }
}

TEST_F(ItemFileTest, FalseLengthBeyondTheFileAllocatesNothing) {
    tagRededuItem r = recordOfType(CIT_TEXT, "huge");
    const std::string rest = std::string(2048, 'x') + bytesOf(&r, sizeof r) + blockEntry("after\0"s);
    // The first two lengths are negative as signed 32-bit numbers, the third is the largest
    // positive one, and the last is a single byte more than the file has left: rest is 2048 + 292
    // + 4 + 6 = 2350 bytes, so 2351.
    for (DWORD length : {DWORD(0xC0000000), DWORD(0xFFFFFFFF), DWORD(0x7FFFFFFF), DWORD(rest.size() + 1)}) {
        // The bytes after the length hold a record of their own, which a false length must not reach.
        std::string file = bytesOf(&r, sizeof r) + le32(length) + rest;
        std::vector<HGLOBAL> items = read(file, 2);
        expectEmpty(items[0], "length " + std::to_string(length));
        expectEmpty(items[1], "nothing after a false length is taken for a record");
        EXPECT_EQ(newBlocks(), 2);
        destroy(items);
    }
}

TEST_F(ItemFileTest, StringsWithoutTerminatorGetOne) {
    tagRededuItem r = recordOfType(CIT_TEXT, "t");
    // The stored length is 4 with no NUL in the content, so the block needs a fifth byte for the
    // terminator.
    std::string file = bytesOf(&r, sizeof r) + blockEntry("abcd");
    r = recordOfType(CIT_FILENAME, "f");
    // The first block has length 0 and still counts as present: the mask behind it must be read
    // from its own place. 32 characters without a NUL need at least 33 bytes.
    file += bytesOf(&r, sizeof r) + blockEntry("") + blockEntry(std::string(32, 'm'));
    std::vector<HGLOBAL> items = read(file, 2);

    WORD textBlock = recordOf(items[0]).itemData.Text.hg;
    std::string bytes = blockBytes(textBlock);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 5), "abcd\0"s);

    tagRededuItem f = recordOf(items[1]);
    EXPECT_EQ(blockBytes(f.itemData.FileName.hgFN).substr(0, 1), "\0"s) << "an empty block holds one NUL";
    std::string mask = blockBytes(f.itemData.FileName.hgMS);
    ASSERT_GT(mask.size(), 32u);
    EXPECT_EQ(mask.substr(0, 33), std::string(32, 'm') + "\0"s);
    destroy(items);
}

TEST_F(ItemFileTest, ChoiceListsWithoutClosingNulGetOne) {
    struct Case {
        std::string content;
        SHORT count;
    };
    // The cases lack one or both of the closing NULs. \"a\\0b\" must become a, b and the end of
    // the list, so 2. Even an empty list counts 1, its single choice being the empty string.
    for (const Case& c : {Case{"a\0b"s, 2}, Case{"abc"s, 1}, Case{""s, 1}, Case{"\0"s, 1}, Case{"x\0"s, 1},
                          Case{std::string(16, 'q'), 1}}) {
        tagRededuItem r = recordOfType(CIT_SELECTION, "s");
        std::vector<HGLOBAL> items = read(bytesOf(&r, sizeof r) + blockEntry(c.content), 1);
        WORD options = recordOf(items[0]).itemData.Selection.Options;
        std::string bytes = blockBytes(options);
        ASSERT_GE(bytes.size(), 2u);
        ASSERT_NE(bytes.find("\0\0"s), std::string::npos) << "the list ends inside its block";
        EXPECT_LE(std::size_t(DT_Strlen(bytes.data())), bytes.size());
        EXPECT_EQ(DT_StrCount(bytes.data()), c.count);
        destroy(items);
    }
}

TEST_F(ItemFileTest, ShortOrUnterminatedFontIsCompleted) {
    tagRededuItem r = recordOfType(CIT_FONT, "font");
    LOGFONT font;
    font.lfWeight = 700;
    // Fills all 32 bytes of the face name, leaving no room for a NUL.
    std::memset(font.lfFaceName, 'F', sizeof font.lfFaceName);
    std::string file = bytesOf(&r, sizeof r) + blockEntry(bytesOf(&font, 10)); // cut inside the LOGFONT
    file += bytesOf(&r, sizeof r) + blockEntry(bytesOf(&font, sizeof font));
    std::vector<HGLOBAL> items = read(file, 2);

    std::string shortFont = blockBytes(recordOf(items[0]).itemData.Font.hgLogFont);
    ASSERT_GE(shortFont.size(), sizeof(LOGFONT));
    EXPECT_EQ(shortFont.substr(0, 10), bytesOf(&font, 10));
    // The 10 bytes from the file stay, and the other 40 of the 50-byte LOGFONT are zeros, which
    // also ends the face name.
    EXPECT_EQ(shortFont.substr(10, 40), std::string(40, '\0'));

    std::string fullFont = blockBytes(recordOf(items[1]).itemData.Font.hgLogFont);
    ASSERT_GE(fullFont.size(), sizeof(LOGFONT));
    LOGFONT got;
    std::memcpy(&got, fullFont.data(), sizeof got);
    EXPECT_EQ(got.lfWeight, 700);
    // The last F gives way to the NUL, leaving 31 characters; the weight before it is untouched.
    EXPECT_EQ(strnlen(got.lfFaceName, sizeof got.lfFaceName), sizeof got.lfFaceName - 1);
    destroy(items);
}

TEST_F(ItemFileTest, UnterminatedCaptionIsCutTo255Characters) {
    tagRededuItem r = recordOfType(CIT_INTEGER, "");
    std::memset(r.Caption, 'c', sizeof r.Caption);
    // A nonzero value in another field shows that the terminator goes into the caption's own last
    // byte and changes nothing outside it.
    r.ReadOnly = 0x4141;
    HGLOBAL h = readOne(bytesOf(&r, sizeof r));
    EXPECT_EQ(std::string(recordOf(h).Caption), std::string(255, 'c'));
    EXPECT_EQ(recordOf(h).ReadOnly, 0x4141);
    CI_DestroyItem(h);
}

TEST_F(ItemFileTest, LabelBitmapNumbersMapToThisRunsBitmaps) {
    HBITMAP check = CreateBitmap(8, 7, 1, 32, nullptr);
    ASSERT_TRUE(check);
    ASSERT_TRUE(CI_RegisterFileBitmap(1212, check));
    const WORD open = hbOpenFolder.value();
    const WORD close = hbCloseFolder.value();
    struct Case {
        WORD fileOpen, fileClose, open, close;
    };
    // Zero stays zero, and known numbers map the same in either slot. An unknown number becomes
    // the folder bitmap of the slot it stands in: 0x1234 as open gives the open folder, 0x0042 as
    // close the closed one. 1213 was not registered, so it counts as unknown.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1000, 1001, open, close}, Case{1001, 1000, close, open},
                          Case{0x1234, 0x0042, open, close}, Case{1212, 1001, check.value(), close},
                          Case{1213, 0, open, 0}}) {
        tagRededuItem r = recordOfType(CIT_LABEL, "mark");
        r.itemData.Label.hbOpen = c.fileOpen;
        r.itemData.Label.hbClose = c.fileClose;
        HGLOBAL h = readOne(bytesOf(&r, sizeof r));
        tagRededuItem got = recordOf(h);
        EXPECT_EQ(got.itemData.Label.hbOpen, c.open) << c.fileOpen;
        EXPECT_EQ(got.itemData.Label.hbClose, c.close) << c.fileClose;
        CI_DestroyItem(h);
    }

    // A marked item writes the check mark's number and reads it back.
    HGLOBAL marked = CI_SetBitmaps(CI_CreateItem("m", CIT_LABEL, 0, 0), CISB_OPEN, check);
    std::string file = write({marked});
    // 1212 is 0x04BC, written as BC 04. The close slot keeps the folder's 1001.
    EXPECT_EQ(file.substr(10, 4), "\xBC\x04\xE9\x03"s);
    HGLOBAL back = readOne(file);
    EXPECT_EQ(recordOf(back).itemData.Label.hbOpen, check.value());
    CI_DestroyItem(back);

    // Once withdrawn, the number is a stranger's and means the folder.
    ASSERT_TRUE(CI_RegisterFileBitmap(1212, HBITMAP()));
    back = readOne(file);
    EXPECT_EQ(recordOf(back).itemData.Label.hbOpen, open);
    CI_DestroyItem(back);
    CI_DestroyItem(marked);
    // Deleted last, after the number is withdrawn and the item that showed the bitmap is gone.
    DeleteObject(check);
}

TEST_F(ItemFileTest, OtherTypesKeepTheBytesWhereALabelHasItsBitmaps) {
    tagRededuItem r = recordOfType(CIT_INTEGER, "i");
    // The same number in a label would become the open folder's handle. In an integer item these
    // bytes aren't a bitmap, so the mapping must depend on the type.
    r.itemData.Label.hbOpen = 0x1234;
    HGLOBAL h = readOne(bytesOf(&r, sizeof r));
    EXPECT_EQ(recordOf(h).itemData.Label.hbOpen, 0x1234);
    CI_DestroyItem(h);
}

} // namespace
