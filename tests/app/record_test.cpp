/*
 * Checks contact records from single values up to whole-database edits: trimming, validity, the
 * fixed-width packed form, and adding, deleting, undeleting and marking. Record numbers start at 1
 * and are positions, so a delete can give another record a new number. Deleted records pass
 * through an undelete buffer that holds ten and gives back the newest first. Small builder
 * functions supply records whose organization names show where each one ended up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/core/record.h"
#include "platform/module.h"
#include "zized/record_helpers.h"

namespace {

using namespace std::string_literals;
using tlv::ContactRecord;
using tlv::Database;

ContactRecord named(const std::string& first, const std::string& last, const std::string& org) {
    ContactRecord r;
    r.FirstName = first;
    r.LastName = last;
    r.Organization = org;
    r.Category = 1;
    return r;
}

Database databaseOf(int count) {
    Database db;
    for (int i = 1; i <= count; ++i)
        db.records.push_back(named("", "", "Org" + std::to_string(i)));
    return db;
}

// Only blanks and trailing NULs are trimmed; tabs and a NUL between letters stay. Text that starts
// with a NUL once its leading blanks are gone comes out empty, as the "xyz" case shows. The s
// suffix matters, since a plain literal would end at its first NUL.
TEST(CleanStr, TrimsBlanksAndTrailingNuls) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"   abc  ", "abc"}, {"abc", "abc"},       {"   ", ""},         {"", ""},
        {"abc\0\0\0"s, "abc"}, {"  \0xyz"s, ""},   {"a  b", "a  b"},   {"\tab\t", "\tab\t"},
        {"a\0b "s, "a\0b"s}, {"x", "x"},
    };
    platform::programInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(tlv::cleanStr(c.in), c.out) << c.in;
        // The same rule as ZIZED's CleanStr on host strings.
        HLSTR in = VBCreateHlstr(c.in.data(), USHORT(c.in.size()));
        HLSTR out = CleanStr(in);
        // The length is passed explicitly because a cleaned value can still hold a NUL.
        EXPECT_EQ(std::string(VBDerefHlstr(out), VBGetHlstrLen(out)), c.out) << c.in;
        VBDestroyHlstr(out);
        VBDestroyHlstr(in);
    }
}

// At least one of the three fields must be filled, and each filled one must start with an
// unaccented letter. One bad field spoils the record: "Lee" is fine alone but not beside "3M". A
// leading blank isn't trimmed first.
TEST(Validity, IndexFieldsDecide) {
    struct Case {
        const char *first, *last, *org;
        bool valid;
    } cases[] = {
        {"", "", "", false},        {"Ann", "", "", true},       {"", "lee", "", true},
        {"", "", "Acme", true},     {"", "Lee", "3M", false},    {"", "", "3M", false},
        {" Ann", "", "", false},    {"\xE9tienne", "", "", false}, {"Ann", "Lee", "Acme", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlv::isValidRecord(named(c.first, c.last, c.org)), c.valid)
            << c.first << "|" << c.last << "|" << c.org;
}

// Characters are dropped until a letter leads, so "33M" loses both digits and "3" loses
// everything; digits after the first letter stay.
TEST(Validity, FirstCharacterFilter) {
    EXPECT_EQ(tlv::filterFirstCharacter("3M"), "M");
    EXPECT_EQ(tlv::filterFirstCharacter("33M"), "M");
    EXPECT_EQ(tlv::filterFirstCharacter("3"), "");
    EXPECT_EQ(tlv::filterFirstCharacter("m3"), "m3");
    EXPECT_EQ(tlv::filterFirstCharacter(" Acme"), "Acme");
}

// Fields sit at fixed offsets, padded with blanks when short and cut when long. Unpacking strips
// the padding, so only the cut fields differ after the round trip.
TEST(DatabaseRecordPacking, OffsetsWidthsAndPadding) {
    ContactRecord r;
    r.FirstName = "Ann";
    r.LastName = "Lee";
    r.Address = "1 Main St\r\nApt 2";
    r.Note = std::string(3100, 'n');
    r.Version = "2.1";
    r.Mark = "1";
    r.Title = "Director of Everything Else"; // 27 > 20
    r.Organization = "Acme \xC9tudes";         // Windows ANSI byte kept
    r.Category = 0x0105;
    tlv::DatabaseRecord bytes = tlv::packRecord(r);
    std::string all(bytes.begin(), bytes.end());
    EXPECT_EQ(all.substr(0, 40), "Ann" + std::string(37, ' '));
    EXPECT_EQ(all.substr(40, 3), "Lee");
    EXPECT_EQ(all.substr(80, 16), "1 Main St\r\nApt 2");
    EXPECT_EQ(all.substr(212, 40), std::string(40, ' '));
    EXPECT_EQ(all.substr(492, 3010), std::string(3010, 'n'));
    // The category takes two bytes, low byte first: 0x0105 is stored as 05 01.
    EXPECT_EQ(std::uint8_t(all[3502]), 0x05);
    EXPECT_EQ(std::uint8_t(all[3503]), 0x01);
    // Two slots meet here: the three characters of the version, "2.1", then the mark, "1".
    EXPECT_EQ(all.substr(3504, 4), "2.11");
    EXPECT_EQ(all.substr(3588, 20), "Director of Everythi");
    EXPECT_EQ(all.substr(3608, 80), "Acme \xC9tudes" + std::string(69, ' '));

    ContactRecord back = tlv::unpackRecord(bytes.data());
    ContactRecord expected = r;
    expected.Note.resize(3010);
    expected.Title.resize(20);
    EXPECT_EQ(back, expected);
}

TEST(DatabaseRecordPacking, EveryFieldLandsInItsSlot) {
    ContactRecord r;
    // Each slot is filled to its full width with a letter derived from its field, so swapped or
    // overlapping slots show up as wrong letters.
    for (const tlv::FieldSlot& slot : tlv::databaseRecordLayout())
        tlv::fieldOf(r, slot.field) = std::string(slot.width, char('a' + int(slot.field)));
    r.Organization = std::string(80, 'z');
    tlv::DatabaseRecord bytes = tlv::packRecord(r);
    for (const tlv::FieldSlot& slot : tlv::databaseRecordLayout())
        EXPECT_EQ(std::string(bytes.data() + slot.offset, slot.width), tlv::fieldOf(r, slot.field));
    EXPECT_EQ(std::string(bytes.data() + 3608, 80), r.Organization);
    EXPECT_EQ(tlv::unpackRecord(bytes.data()), r);
}

TEST(Records, NewRecordTakesTheWorkingView) {
    Database db = databaseOf(11);
    db.workingView = 6;
    int n = tlv::newRecord(db);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(db.record(12).Organization, "NewRecord12");
    // A new record copies the working view as its category.
    EXPECT_EQ(db.record(12).Category, 6);
    EXPECT_TRUE(db.DirtyFlag);
}

TEST(Records, DeletingMovesTheLastRecordIn) {
    Database db = databaseOf(9);
    tlv::UndeleteBuffer buffer;
    EXPECT_EQ(tlv::deleteRecord(db, buffer, 5), tlv::DeleteResult::Deleted);
    ASSERT_EQ(db.recordCount(), 8);
    // The last record fills the gap instead of the rest shifting down, so Org9 changes number
    // while Org8 keeps its own.
    EXPECT_EQ(db.record(5).Organization, "Org9");
    EXPECT_EQ(db.record(8).Organization, "Org8");
    EXPECT_EQ(buffer.records().back().Organization, "Org5");

    Database one = databaseOf(1);
    // The only record can't be deleted, so a delete never empties the database.
    EXPECT_EQ(tlv::deleteRecord(one, buffer, 1), tlv::DeleteResult::RefusedLastRecord);
    EXPECT_EQ(one.recordCount(), 1);
}

TEST(Records, ElevenDeletesBringBackTheLastTen) {
    Database db = databaseOf(12);
    tlv::UndeleteBuffer buffer;
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(tlv::deleteRecord(db, buffer, 1), tlv::DeleteResult::Deleted);
    // The eleventh delete pushed out the oldest entry, Org1. Only Org2 is left in the database,
    // and ten restores bring the count to 11.
    EXPECT_EQ(buffer.size(), 10u);
    std::vector<std::string> restored;
    for (int i = 0; i < 10; ++i) {
        auto result = tlv::undeleteRecord(db, buffer);
        ASSERT_TRUE(result);
        // A restored record goes to the end and doesn't return to its old number.
        EXPECT_EQ(result->number, db.recordCount());
        EXPECT_TRUE(result->visible);
        restored.push_back(db.record(result->number).Organization);
    }
    EXPECT_FALSE(tlv::undeleteRecord(db, buffer)); // the eleventh is not offered
    EXPECT_EQ(db.recordCount(), 11);
    // Deleting record 1 each time took 1, then the moved-in last ones: 1,12,11,...,3.
    std::vector<std::string> expected{"Org3", "Org4", "Org5", "Org6", "Org7",
                                      "Org8", "Org9", "Org10", "Org11", "Org12"};
    EXPECT_EQ(restored, expected);
}

TEST(Records, UndeleteMarksAnInvalidRecordAndReportsTheView) {
    Database db = databaseOf(2);
    db.workingView = 2;
    tlv::UndeleteBuffer buffer;
    ContactRecord bad = named("", "", "3M");
    bad.Category = 1;
    // Pushing straight into the buffer puts an invalid record there without a delete. Undelete
    // still restores it, but overwrites the first name to flag it.
    buffer.push(bad);
    auto result = tlv::undeleteRecord(db, buffer);
    ASSERT_TRUE(result);
    EXPECT_EQ(db.record(3).FirstName, "Invalid");
    EXPECT_EQ(db.record(3).Organization, "3M");
    // Category 1 is outside working view 2, so the record is back but not shown.
    EXPECT_FALSE(result->visible);
}

// Blank and empty both count as unmarked, but switching a mark off writes a blank.
TEST(Records, MarksToggleFromBlankAndFromEmpty) {
    ContactRecord r;
    r.Mark = " ";
    tlv::toggleMark(r);
    EXPECT_EQ(r.Mark, "1");
    tlv::toggleMark(r);
    EXPECT_EQ(r.Mark, " ");
    r.Mark = ""; // as read from a file
    tlv::toggleMark(r);
    EXPECT_EQ(r.Mark, "1");
    Database db = databaseOf(3);
    db.record(2).Mark = "1";
    tlv::unmarkAll(db);
    for (const ContactRecord& rec : db.records)
        EXPECT_FALSE(tlv::isMarked(rec));
}

} // namespace
