/*
 * Moves records between a database and other files in a temporary folder: merging a file in,
 * appending outgoing records to another database, and exporting them as text lines. Outgoing
 * records are those marked "1" whose category lies in the working view. Results are checked on
 * both sides, in the memory of the source database and by reopening or rereading the file that was
 * written. Where a call returns an optional message, an empty one means success.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/database_file.h"
#include "app/core/exchange.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

tlv::ContactRecord person(const std::string& last, std::uint16_t category, const std::string& version) {
    tlv::ContactRecord r;
    r.LastName = last;
    r.Category = category;
    r.Version = version;
    return r;
}

// The packed records are joined in order with no header or separator, and the result opens as a
// database file.
std::string fileOf(const std::vector<tlv::ContactRecord>& records) {
    std::string bytes;
    for (const auto& r : records) {
        auto packed = tlv::packRecord(r);
        bytes.append(packed.begin(), packed.end());
    }
    return bytes;
}

TEST(Merge, OwnFileDoublesEveryRecordKeepingCategoryAndVersion) {
    TempDir dir;
    writeFileBytes(dir.file("OWN.TDB"), fileOf({person("Ann", 3, "2.1"), person("Bob", 0, "2.0")}));
    tlv::Database db;
    ASSERT_EQ(tlv::openDatabase(db, dir.file("OWN.TDB")).status, tlv::OpenStatus::Opened);
    ASSERT_EQ(db.recordCount(), 2);
    // The source is the very file the database was opened from, so the two records read from disk
    // are added after the two already in memory and become records 3 and 4.
    auto result = tlv::mergeDatabase(db, dir.file("OWN.TDB"));
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.added, 2);
    ASSERT_EQ(db.recordCount(), 4);
    EXPECT_EQ(db.record(3).LastName, "Ann");
    EXPECT_EQ(db.record(3).Category, 3);
    EXPECT_EQ(db.record(4).Version, "2.0"); // no upgrade on merge
    EXPECT_EQ(db.record(4).Category, 1);    // but the check fixes Category 0
    EXPECT_TRUE(db.DirtyFlag);
}

TEST(Merge, Refusals) {
    TempDir dir;
    tlv::Database db;
    db.records.push_back(tlv::newDatabaseRecord(1));
    // The trailing spaces test trimming: the expected message names the path without them.
    auto missing = tlv::mergeDatabase(db, dir.file("NO.TDB") + "  ");
    EXPECT_EQ(missing.message.value_or(""), "The file " + dir.file("NO.TDB") + " was not found.");
    writeFileBytes(dir.file("OLD.TDB"), fileOf({person("Ann", 1, "1.0")}));
    auto old = tlv::mergeDatabase(db, dir.file("OLD.TDB"));
    EXPECT_NE(old.message.value_or("").find("was created using a version of Tolvera previous to V2.0."),
              std::string::npos);
    // Both refusals must leave the target as it was, with its one record and no unsaved change.
    EXPECT_EQ(db.recordCount(), 1);
    EXPECT_FALSE(db.DirtyFlag);
}

struct OutgoingFixture : ::testing::Test {
    TempDir dir;
    tlv::Database db;
    void SetUp() override {
        db.records = {person("Ann", 1, "2.0"), person("Bob", 2, "2.0"), person("Cy", 1, "2.0"),
                      person("Di", 1, "2.0")};
        // With view 1, Ann and Di are outgoing. Cy is in the view but unmarked, and Bob is marked
        // but has category 2, which shares no bit with 1.
        db.records[0].Mark = "1";
        db.records[1].Mark = "1"; // outside the view
        db.records[3].Mark = "1";
        db.workingView = 1;
    }
};

TEST_F(OutgoingFixture, AppendCreatesAFileWithTheOutgoingRecordsOnly) {
    std::string path = dir.file("OUT.TDB");
    // Without a decision about a missing file the call only returns the question and creates
    // nothing. The caller asks the user and calls again with CreateMissing::Yes.
    auto ask = tlv::appendOutgoing(db, path);
    EXPECT_EQ(ask.status, tlv::AppendStatus::AskToCreate);
    EXPECT_EQ(ask.message, "The DataBase file " + path + " does not exist, would you like to create it?");
    EXPECT_FALSE(std::filesystem::exists(path));
    auto done = tlv::appendOutgoing(db, path, tlv::CreateMissing::Yes);
    EXPECT_EQ(done.status, tlv::AppendStatus::Written);
    EXPECT_EQ(done.written, 2);
    tlv::Database out;
    ASSERT_EQ(tlv::openDatabase(out, path).status, tlv::OpenStatus::Opened);
    ASSERT_EQ(out.recordCount(), 2);
    EXPECT_EQ(out.record(1).LastName, "Ann");
    EXPECT_EQ(out.record(2).LastName, "Di");
    // Appending raises the version of the records it writes in the source database too, while Bob,
    // who was not written, keeps 2.0. This does not count as a change to save.
    EXPECT_EQ(db.record(1).Version, "2.1");
    EXPECT_EQ(db.record(2).Version, "2.0");
    EXPECT_FALSE(db.DirtyFlag);

    auto again = tlv::appendOutgoing(db, path);
    EXPECT_EQ(again.status, tlv::AppendStatus::Written);
    // Each packed record takes 3688 bytes, so two appends of two records give four times that. The
    // second append needed no CreateMissing because the file existed by then.
    EXPECT_EQ(readFileBytes(path).size(), 4 * 3688u);
    EXPECT_EQ(tlv::appendOutgoing(db, dir.file("x.txt")).message, "File name must end with .TDB");
    // The extension check ignores case, so ".tdb" is accepted.
    EXPECT_EQ(tlv::appendOutgoing(db, dir.file("lower.tdb"), tlv::CreateMissing::Yes).written, 2);

    // Nothing marked in the view: nothing is written, and no file is made.
    db.workingView = 4;
    auto none = tlv::appendOutgoing(db, dir.file("NONE.TDB"), tlv::CreateMissing::Yes);
    EXPECT_EQ(none.status, tlv::AppendStatus::Written);
    EXPECT_EQ(none.written, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("NONE.TDB")));
}

TEST_F(OutgoingFixture, ExportAppendsComposedLines) {
    std::vector<tlv::TemplateItem> rows{tlv::makeFieldItem("LastName")};
    std::string path = dir.file("export.txt");
    EXPECT_FALSE(tlv::exportOutgoing(db, rows, path));
    // The second export adds to the file instead of replacing it, so each name appears twice
    // below.
    EXPECT_FALSE(tlv::exportOutgoing(db, rows, path));
    EXPECT_EQ(readFileBytes(path), "Ann\r\nDi\r\nAnn\r\nDi\r\n");
    for (auto& r : db.records)
        r.Mark = " ";
    std::string empty = dir.file("empty.txt");
    EXPECT_FALSE(tlv::exportOutgoing(db, rows, empty));
    // Unlike the append to a database, an export with nothing marked still creates its file, with
    // no content.
    EXPECT_TRUE(std::filesystem::exists(empty));
    EXPECT_EQ(readFileBytes(empty), "");
    EXPECT_EQ(tlv::exportOutgoing(db, rows, dir.file("no/such.txt")).value_or(""),
              "Cannot open the file \"" + dir.file("no/such.txt") + "\" for output.");
}

// An export a few times larger than what it gathers before writing: the old lines, then every
// record's line whole and in order, whatever line falls across a write.
TEST(Export, LargeExportFollowsTheOldLinesWhole) {
    TempDir dir;
    tlv::Database db;
    std::string expected = "old line\r\n";
    for (int i = 0; i < 9000; ++i) {
        // The run of 0 to 36 extra letters varies the line lengths, so line ends do not fall at
        // regular offsets. Every third record is unmarked, which leaves 6000 of 9000 to export.
        tlv::ContactRecord r = person("Name" + std::string(std::size_t(i % 37), 'x') + std::to_string(i), 1, "2.1");
        r.Mark = i % 3 == 0 ? " " : "1";
        if (r.Mark == "1")
            expected += r.LastName + "\r\n";
        db.records.push_back(r);
    }
    const std::string path = dir.file("big.txt");
    writeFileBytes(path, "old line\r\n");
    int counted = 0;
    EXPECT_FALSE(tlv::exportOutgoing(db, {tlv::makeFieldItem("LastName")}, path, [&](int n) { counted = n; }));
    // Guards the test itself: if the names were made shorter, the export could fit in fewer writes
    // and no longer test a line split between two of them.
    ASSERT_GT(expected.size(), 2u * 64 * 1024);
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(counted, 6000);
}

// A target that cannot be replaced (a folder) fails after the records were gone through, as
// when the write came at the end.
TEST(Export, TargetThatCannotBeWrittenIsReported) {
    TempDir dir;
    tlv::Database db;
    db.records = {person("Ann", 1, "2.1"), person("Di", 1, "2.1")};
    for (auto& r : db.records)
        r.Mark = "1";
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    int counted = 0;
    EXPECT_EQ(tlv::exportOutgoing(db, {tlv::makeFieldItem("LastName")}, folder, [&](int n) { counted = n; })
                  .value_or(""),
              "Unable to write into the file " + folder + ".");
    // The callback still reached both records, so the failure was reported after the counting and
    // not before it.
    EXPECT_EQ(counted, 2);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
