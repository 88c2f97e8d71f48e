// The ".CAT" category names file. The expected bytes are built here from the list's table, record
// by record (a 292-byte item record, then each owned block as a 4-byte length and its bytes); the
// handle values, which mean nothing in a file, are left out of the comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/core/category_file.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "rededu/rededu.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// One row of the expected list. The name is written for text rows only; the folder row has no
// block to hold it.
struct Row {
    bool folder;
    std::string caption;
    std::string name;
};

// The folder is row 0 and category k is row k, so the ten rows carry names[0] to names[8] in
// order.
std::vector<Row> table(const tlv::CategoryNames& names = {}) {
    std::vector<Row> rows = {{true, "Category Names", ""}};
    for (int k = 1; k <= 9; ++k)
        rows.push_back({false, "Category " + std::to_string(k), names[std::size_t(k - 1)]});
    return rows;
}

// Writes the low byte first, as the file does. It overwrites bytes in place, so the string must
// already be long enough.
void put16(std::string& bytes, std::size_t at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}
// Each byte goes through uint8_t before it is widened. A plain char may be signed, and a byte of
// 0x80 or more would then set all the higher bits of the result.
std::uint32_t get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[at + std::size_t(i)])) << (8 * i);
    return value;
}

// Builds one record from zeros and sets only the members that differ from zero. The caption is
// copied without its terminator, which the zero fill supplies. A text row is followed by its
// block, a folder row is not.
std::string recordOf(const Row& row) {
    std::string r(292, '\0');
    std::memcpy(&r[14], row.caption.data(), row.caption.size());
    if (row.folder) {
        put16(r, 0, 9);          // a label
        put32(r, 6, 0x0000FF);   // red; the background black
        put16(r, 10, 1000);      // the folder bitmaps by their file numbers
        put16(r, 12, 1001);
        put16(r, 278, 0x7E);     // a folder: open, bitmap shown, never highlighted
        return r;                // level 0, no blocks
    }
    put16(r, 0, 1); // a text
    put16(r, 282, 1);
    // The terminator belongs to the content, so an empty name still has one byte and takes one
    // whole granule. The size is rounded up to the next multiple of kBlockGranularity.
    std::string content = row.name + '\0';
    std::size_t size = (content.size() + platform::kBlockGranularity - 1) / platform::kBlockGranularity *
                       platform::kBlockGranularity;
    std::string block(4, '\0');
    // The length stored in front of the block is the rounded size, not the length of the name, and
    // the bytes after the terminator are zero.
    put32(block, 0, std::uint32_t(size));
    block += content;
    block.resize(4 + size, '\0');
    return r + block;
}

std::string expectedFile(const std::vector<Row>& rows) {
    std::string file(2, '\0');
    put16(file, 0, int(rows.size()));
    for (const Row& row : rows)
        file += recordOf(row);
    return file;
}

// Clears the text block handles (the only handles these records carry).
std::string withoutHandles(std::string file) {
    // The walk starts after the two-byte count. Records do not lie at fixed distances, because
    // each text record is followed by a block of its own length, so that length must be read to
    // find the next record.
    std::size_t at = 2;
    while (at + 292 <= file.size()) {
        bool text = file[at] == 1 && file[at + 1] == 0;
        if (text)
            put16(file, at + 2, 0);
        at += 292;
        // The size is checked before the length is read, so a file that ends right after a record
        // does not cause a read past the end.
        if (text && at + 4 <= file.size())
            at += 4 + get32(file, at);
    }
    return file;
}

class CategoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::programInstance(); // starts REDEDU, whose folder bitmaps the folder carries
        // Taken after the start above, so that memory REDEDU keeps for itself is part of the
        // starting state and does not look like a leak.
        m_before = platform::testing::memoryCensus();
    }
    // The locals of a test body are destroyed before TearDown runs, so lists and rows held there
    // have already given back their items when the two counts are compared.
    void TearDown() override {
        EXPECT_EQ(platform::testing::memoryCensus(), m_before) << "a block leaked or a lock is held";
    }

    TempDir m_dir;
    platform::testing::MemoryCensus m_before;
};

TEST_F(CategoryFileTest, AMissingFileGivesTheDefaultsWrittenByteForByte) {
    const std::string database = m_dir.file("FRIENDS.TDB");
    const std::string path = tlv::categoryFileName(database);
    EXPECT_EQ(path, m_dir.file("FRIENDS.CAT"));
    tlv::LoadedList loaded = tlv::loadCategoryList(path);
    EXPECT_TRUE(loaded.rebuilt);
    EXPECT_TRUE(loaded.rewritten);
    ASSERT_EQ(loaded.list.size(), tlv::kCategoryListItems);
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(table()));
    EXPECT_EQ(tlv::definedCategoryCount(tlv::categoryNamesOf(loaded.list)), 0);

    // Read back as it is: nothing rebuilt, nothing written.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type{});
    tlv::LoadedList again = tlv::loadCategoryList(path);
    EXPECT_FALSE(again.rebuilt);
    EXPECT_FALSE(again.rewritten);
    // The time was set to the clock's epoch before the second load, so any write by that load
    // would have replaced it with the current time.
    EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type{});
}

TEST_F(CategoryFileTest, ChangedNamesRoundTripAndReachTheViews) {
    const std::string database = m_dir.file("FRIENDS.TDB");
    const std::string path = tlv::categoryFileName(database);
    {
        tlv::ChoiceList list = tlv::defaultCategoryList();
        tlv::setCategoryName(list, 1, "Family");
        // The bytes 0x93 and 0x94 lie outside ASCII. They must pass through the file and into the
        // view name unchanged.
        tlv::setCategoryName(list, 3, "Work \x93Inc\x94");
        // The list has rows for categories 1 to 9 only. Number 10 must change nothing, which the
        // comparison of the whole file below confirms.
        tlv::setCategoryName(list, 10, "ignored");
        ASSERT_TRUE(tlv::saveCategoryList(path, list));
    }
    tlv::CategoryNames names{};
    names[0] = "Family";
    names[2] = "Work \x93Inc\x94";
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(table(names)));

    tlv::LoadedList loaded = tlv::loadCategoryList(path);
    EXPECT_FALSE(loaded.rebuilt);
    EXPECT_EQ(tlv::categoryNamesOf(loaded.list), names);
    const std::string copy = m_dir.file("COPY.CAT"); // levels, flags and colours kept by reading
    ASSERT_TRUE(tlv::saveCategoryList(copy, loaded.list));
    EXPECT_EQ(withoutHandles(readFileBytes(copy)), expectedFile(table(names)));

    // This takes the path of the database, not of the names file, and finds the .CAT file beside
    // it.
    tlv::CategoryNames read = tlv::loadCategoryNames(database);
    EXPECT_EQ(read, names);
    // Category 3 is the last one named, so the count is 3 although category 2 has no name.
    EXPECT_EQ(tlv::definedCategoryCount(read), 3);
    EXPECT_EQ(tlv::viewName(4, read).value_or(""), "Work \x93Inc\x94");
    EXPECT_EQ(tlv::viewName(5, read).value_or(""), "1,3");
    std::vector<tlv::CategoryEntry> entries = tlv::categoryDialogEntries(1, read);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].caption, "Category 2");
}

TEST_F(CategoryFileTest, ADamagedFileFallsBackToTheDefaultsWrittenBack) {
    // Returns the normal table with one change applied, so that a list built from it differs from
    // a good one in that point alone.
    auto rowsWith = [](const std::function<void(std::vector<tlv::SettingRow>&)>& change) {
        std::vector<tlv::SettingRow> rows = tlv::categoryListTable();
        change(rows);
        return rows;
    };
    const std::string path = m_dir.file("FRIENDS.CAT");
    std::string whole;
    {
        tlv::ChoiceList named = tlv::defaultCategoryList();
        // A name is set so that the bytes cut or altered below come from a file that differs from
        // the defaults. If the load kept any of it, "Clients" would show up in the result.
        tlv::setCategoryName(named, 2, "Clients");
        ASSERT_TRUE(tlv::saveCategoryList(path, named));
        whole = readFileBytes(path);
    }
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"nine items", [&] { tlv::writeChoiceListFile(path, tlv::ChoiceList(rowsWith([](auto& r) { r.pop_back(); }))); }},
        {"eleven items",
         [&] { tlv::writeChoiceListFile(path, tlv::ChoiceList(rowsWith([](auto& r) { r.push_back(r[1]); }))); }},
        {"a boolean for a name",
         [&] {
             tlv::writeChoiceListFile(path, tlv::ChoiceList(rowsWith([](auto& r) { r[4].type = tlv::SettingType::Boolean; })));
         }},
        {"a text for the folder",
         [&] {
             tlv::writeChoiceListFile(path, tlv::ChoiceList(rowsWith([](auto& r) { r[0].type = tlv::SettingType::Text; })));
         }},
        {"cut inside its records", [&] { writeFileBytes(path, whole.substr(0, whole.size() - 300)); }},
        {"a count larger than its records", [&] {
             // Byte 0 is the low byte of the count. It now announces 11 records while ten follow.
             std::string bytes = whole;
             bytes[0] = 11;
             writeFileBytes(path, bytes);
         }},
        {"empty", [&] { writeFileBytes(path, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage must be written anew for each case, because the load before it has put a good
        // default file at the same path.
        c.write();
        tlv::LoadedList loaded = tlv::loadCategoryList(path);
        EXPECT_TRUE(loaded.rebuilt);
        EXPECT_TRUE(loaded.rewritten);
        EXPECT_EQ(tlv::categoryNamesOf(loaded.list), tlv::CategoryNames{});
        // The file on disk is compared as well as the loaded list, so the damaged bytes must be
        // gone after the load.
        EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(table()));
    }
}

} // namespace

// The rows a window shows, as a form gives them to app/core: here a plain vector of items that
// owns them, as a RededuList3D owns its rows.
class WindowRows final : public tlv::ChoiceRows {
public:
    // The rows own their items. An item not destroyed here would show in the memory census taken
    // in TearDown.
    ~WindowRows() override {
        for (HGLOBAL item : m_items)
            CI_DestroyItem(item);
    }
    std::size_t size() const override { return m_items.size(); }
    HGLOBAL item(std::size_t i) const override { return m_items.at(i); }
    void append(HGLOBAL item) override { m_items.push_back(item); }
    // Takes over the new item and destroys the old one first. The new handle must therefore not be
    // the one already in the row, or the row would keep a destroyed item.
    void replace(std::size_t i, HGLOBAL item) override {
        CI_DestroyItem(m_items.at(i));
        m_items[i] = item;
        ++replaced;
    }
    // Counts the replacements, so a test can see that a name was changed through a new item.
    int replaced = 0;

private:
    std::vector<HGLOBAL> m_items;
};

TEST_F(CategoryFileTest, TheNamesAreEditedAndSavedInAWindowsRows) {
    const std::string path = m_dir.file("FRIENDS.CAT");
    // Declared outside the block below so that the rows outlive the loaded list they take their
    // items from.
    WindowRows rows;
    {
        tlv::LoadedList loaded = tlv::loadCategoryList(path);
        loaded.list.moveTo(rows);
        // The list must be empty after the move. Otherwise both the list and the rows would
        // destroy the same items.
        EXPECT_EQ(loaded.list.size(), 0u);
    } // the loaded list goes: the rows keep the items
    ASSERT_EQ(rows.size(), tlv::kCategoryListItems);
    tlv::setCategoryName(rows, 2, "Clients");
    EXPECT_EQ(rows.replaced, 1); // a changed text is a new item in its row
    ASSERT_TRUE(tlv::saveCategoryList(path, rows));

    tlv::CategoryNames names{};
    names[1] = "Clients";
    EXPECT_EQ(tlv::categoryNamesOf(rows), names);
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(table(names)));
}
