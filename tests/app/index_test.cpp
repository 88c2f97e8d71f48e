/*
 * Checks how index captions are built and sorted, how text is searched through an index, and how
 * marked records are deleted. Records are numbered from 1, while positions in the index count from
 * 0; an order list maps one to the other. The search runs either on the records themselves or on
 * texts prepared from them, and both ways must agree. The prepared texts have to be refreshed
 * after an edit, a deletion or an addition, and the tests also pin what happens when they are not.
 */
#include <gtest/gtest.h>

#include "app/core/index.h"
#include "platform/clock.h"

namespace {

using tlv::ContactRecord;
using tlv::IndexMode;

// Category 1 shares a bit with the working views 1, 3 and 511 used below; a test that wants a
// record left out of view 1 sets category 2 instead.
ContactRecord rec(const std::string& first, const std::string& last, const std::string& org) {
    ContactRecord r;
    r.FirstName = first;
    r.LastName = last;
    r.Organization = org;
    r.Category = 1;
    return r;
}

TEST(IndexString, ChoicesAndFallBacks) {
    ContactRecord annLee = rec("Ann", "Lee", "Acme");
    annLee.City = "Oslo";
    platform::resetBeepCount();
    // Each number picks a field and 0 leaves its slot out, so {0, 4, 0, 2} gives the city and then
    // the last name.
    EXPECT_EQ(tlv::indexString(annLee, {1, 2, 3, 0}, IndexMode::SortedList), "Ann Lee Acme");
    EXPECT_EQ(tlv::indexString(annLee, {0, 4, 0, 2}, IndexMode::SortedList), "Oslo Lee");
    EXPECT_EQ(platform::beepCount(), 0u);
    // The one chosen field is empty, so the caption falls back to the name, last name first, and a
    // beep tells of it.
    EXPECT_EQ(tlv::indexString(rec("Ann", "Lee", ""), {3, 0, 0, 0}, IndexMode::SortedList), "Lee Ann");
    EXPECT_EQ(platform::beepCount(), 1u);
    ContactRecord digits = rec("Ann", "Lee", "Acme");
    digits.ZipCode = "3000";
    EXPECT_EQ(tlv::indexString(digits, {6, 0, 0, 0}, IndexMode::SortedList), "3000");
    // A folder needs a caption that starts with a letter. "3000" does not, so this mode falls back
    // to the organization and the name, though the sorted list above accepts the same choice.
    EXPECT_EQ(tlv::indexString(digits, {6, 0, 0, 0}, IndexMode::Folders), "Acme Lee Ann");
    EXPECT_EQ(tlv::folderLetter("acme"), 'A');
    EXPECT_EQ(tlv::folderLetter("3M"), 0);
}

TEST(IndexBuild, SortedByCaptionInTheWorkingView) {
    tlv::Database db;
    db.records = {rec("", "Zed", ""), rec("", "adams", ""), rec("", "Brown", ""), rec("", "Adams", "")};
    db.records[2].Category = 2;
    db.workingView = 1;
    auto entries = tlv::buildIndex(db, {2, 0, 0, 0}, IndexMode::SortedList);
    // Brown has category 2 and drops out of view 1, which leaves three of the four records.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].record, 2); // lower case before upper case
    EXPECT_EQ(entries[1].record, 4);
    EXPECT_EQ(entries[2].record, 1);
    db.workingView = 511;
    auto folders = tlv::buildIndex(db, {2, 0, 0, 0}, IndexMode::Folders);
    // View 511 takes Brown in again. The folders run A, A, B, Z, as both spellings of Adams share
    // a letter.
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[0].folder, 'A');
    EXPECT_EQ(folders[2].folder, 'B');
    EXPECT_EQ(folders[3].folder, 'Z');
}

// Four records and an index in record order. "sm" occurs in two of them, in Smith (record 2) and
// in Osmo (record 3), so the direction of a search decides which one is hit.
struct SearchFixture : ::testing::Test {
    tlv::Database db;
    std::vector<int> order;
    void SetUp() override {
        db.records = {rec("Ann", "Lee", "Acme"), rec("Bob", "Smith", ""), rec("Cy", "Ng", "Osmo"),
                      rec("Di", "Roe", "")};
        db.records[3].Note = "unique words";
        order = {1, 2, 3, 4};
    }
    // Searches the records and, through texts made from them, finds the same.
    std::optional<tlv::SearchHit> find(std::size_t current, std::string_view text, int searchIn,
                                       tlv::Direction direction) {
        auto direct = tlv::findInIndex(db, order, current, text, searchIn, direction);
        tlv::SearchTexts texts;
        texts.rebuild(db);
        auto cached = tlv::findInIndex(db, texts, order, current, text, searchIn, direction);
        // Comparing descriptions instead of hits makes a mismatch readable and covers the case
        // where just one of the two finds something.
        EXPECT_EQ(describe(cached), describe(direct)) << text;
        return direct;
    }
    // Puts position, record, field, start and length into one line; the hit on "sm" in Osmo ends
    // in "1+2".
    static std::string describe(const std::optional<tlv::SearchHit>& hit) {
        if (!hit)
            return "none";
        return std::to_string(hit->position) + " " + std::to_string(hit->record) + " " +
               tlv::fieldName(hit->field) + " " + std::to_string(hit->start) + "+" +
               std::to_string(hit->length);
    }
};

TEST_F(SearchFixture, FindNextWrapsAndSelectsTheText) {
    auto hit = find(1, "sm", 0, tlv::Direction::Forward); // from Bob
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->record, 3);
    EXPECT_EQ(hit->field, tlv::Field::Organization);
    // Counted from 0 within the field: in "Osmo" the match starts at the second letter.
    EXPECT_EQ(hit->start, 1u);
    EXPECT_EQ(hit->length, 2u);
    // Spaces around the text and its case do not matter.
    hit = find(2, " SM ", 0, tlv::Direction::Forward); // from Cy
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->record, 2); // wrapped past Di and Ann to Bob
    EXPECT_EQ(hit->position, 1u);
    EXPECT_EQ(hit->field, tlv::Field::LastName);
    EXPECT_EQ(hit->start, 0u);
    // Going back from position 1 passes Ann, wraps to Di at the end and then reaches Cy.
    hit = find(1, "sm", 0, tlv::Direction::Backward); // from Bob backwards
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->record, 3);
}

TEST_F(SearchFixture, TextOnlyInTheCurrentRecordIsNotFound) {
    // Position 3 is Di, whose note holds the text, and the current record is left out of the
    // search. From Ann, below, the same text is found.
    EXPECT_FALSE(find(3, "unique", 0, tlv::Direction::Forward));
    EXPECT_FALSE(find(3, "unique", 14, tlv::Direction::Backward));
    auto hit = find(0, "unique", 14, tlv::Direction::Forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->field, tlv::Field::Note);
    // Choice 1 searches the first name alone, so the note does not count.
    EXPECT_FALSE(find(0, "unique", 1, tlv::Direction::Forward));
    // With no current entry every record is tested.
    EXPECT_TRUE(find(order.size(), "ann", 1, tlv::Direction::Forward));
    EXPECT_TRUE(find(order.size(), "ROE", 2, tlv::Direction::Backward));
}

TEST_F(SearchFixture, TextsKeptInStepThroughRefresh) {
    tlv::SearchTexts texts;
    texts.rebuild(db);
    ASSERT_EQ(texts.size(), 4u);
    // The prepared text is in upper case, with the fields joined by a space.
    EXPECT_EQ(texts.text(2).upper.substr(0, 9), "BOB SMITH");

    // An edit stored through refresh is found; without it the stale text is not trusted.
    db.records[1].City = "Oslo";
    // The city was changed without a refresh, but the last name in the text still matches the
    // record, so the hit stands.
    auto stale = tlv::findInIndex(db, texts, order, 0, "smith", 2, tlv::Direction::Forward);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->record, 2);
    // Now the text still says Smith while the record says Smyth.
    db.records[1].LastName = "Smyth";
    EXPECT_FALSE(tlv::findInIndex(db, texts, order, 0, "smith", 2, tlv::Direction::Forward))
        << "a hit in a stale text is checked against the record";
    texts.refresh(db, 2);
    EXPECT_EQ(tlv::findInIndex(db, texts, order, 0, "oslo", 0, tlv::Direction::Forward)->field,
              tlv::Field::City);

    // Deleting record 1 moves the last record in: refreshing the place drops the last text.
    tlv::UndeleteBuffer buffer;
    ASSERT_EQ(tlv::deleteRecord(db, buffer, 1), tlv::DeleteResult::Deleted);
    // One refresh of place 1 does two things: it takes in the text of the record moved there and
    // drops the text left over at the end.
    texts.refresh(db, 1);
    ASSERT_EQ(texts.size(), 3u);
    // Record 4 no longer exists, so the order must lose it before the next search.
    order = {1, 2, 3};
    auto moved = tlv::findInIndex(db, texts, order, 2, "unique", 14, tlv::Direction::Forward);
    ASSERT_TRUE(moved);
    // The search starts after position 2, wraps to position 0 and finds the unique note, now in
    // record 1.
    EXPECT_EQ(moved->record, 1);
    // A new record's text comes with refresh; texts that do not cover every record are not used.
    int added = tlv::newRecord(db);
    db.record(added).Note = "fresh";
    order.push_back(added);
    // There are three texts for four records here, so the hit has to come from the records
    // themselves.
    EXPECT_TRUE(tlv::findInIndex(db, texts, order, 0, "fresh", 0, tlv::Direction::Forward));
    texts.refresh(db, added);
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(tlv::findInIndex(db, texts, order, 0, "fresh", 0, tlv::Direction::Forward)->record, added);
}

TEST_F(SearchFixture, MatchesAcrossFieldsCaseAndAccents) {
    // The first "s" is followed by an "x", a near miss; the match starts at the second "s", at 2.
    db.records[0].Note = "sxsMSm";
    // The byte is a small u with umlaut in the Windows code page. The search below uses the
    // capital one, so case folding has to cover accented letters.
    db.records[1].City = "Z\xFCrich";
    auto across = find(3, "ann lee", 0, tlv::Direction::Forward);
    ASSERT_TRUE(across);
    EXPECT_EQ(across->record, 1);
    // The text runs over the space between first and last name. The hit names the field where it
    // starts, and its length ends with that field.
    EXPECT_EQ(across->field, tlv::Field::FirstName);
    EXPECT_EQ(across->start, 0u);
    EXPECT_EQ(across->length, 3u); // the part inside FirstName
    auto first = find(3, "sm", 14, tlv::Direction::Forward);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->start, 2u);
    db.records[0].Note = std::string(60, 'x') + "sXmSms" + std::string(40, 'y'); // a long field
    auto inLong = find(3, "sm", 14, tlv::Direction::Forward);
    ASSERT_TRUE(inLong);
    // After 60 fillers, "sXmSms" has a near miss at 60 and the real match at 63.
    EXPECT_EQ(inLong->start, 63u);
    auto accent = find(0, "Z\xDCR", 6, tlv::Direction::Forward);
    ASSERT_TRUE(accent);
    EXPECT_EQ(accent->record, 2);
    EXPECT_FALSE(find(0, "Lee Acme", 0, tlv::Direction::Forward)); // only in the current record
    EXPECT_TRUE(find(1, "Lee Acme", 0, tlv::Direction::Forward));
}

TEST(SearchIn, TextsOfEveryChoice) {
    ContactRecord r = rec("F", "L", "O");
    // Each field holds a different character, so the result spells out which fields are searched
    // and in what order.
    r.Title = "T"; r.Address = "A"; r.City = "C"; r.State = "S"; r.ZipCode = "Z"; r.Country = "K";
    r.Phone = "P"; r.Fax = "X"; r.SecondPhone = "2"; r.AddInfo = "I"; r.Note = "N";
    EXPECT_EQ(tlv::searchedText(r, 0), "F L O A C S Z K I P 2 X N T");
    std::string each;
    // The single choices are numbered in another order than the one in which choice 0 joins the
    // fields; title, for instance, is third here and last there.
    for (int i = 1; i <= 14; ++i)
        each += tlv::searchedText(r, i);
    EXPECT_EQ(each, "FLTOACSZKPX2IN");
    // The twelfth character above is the "2" of the second phone, which agrees with the name at
    // 12.
    EXPECT_STREQ(tlv::kSearchInNames[12], "SecondPhone");
}

TEST(DeleteAllMarked, MovesTheLastInAndExaminesAgain) {
    tlv::Database db;
    for (int i = 1; i <= 6; ++i)
        db.records.push_back(rec("", "", "R" + std::to_string(i)));
    db.records[1].Mark = "1";
    db.records[5].Mark = "1"; // moves into 2's place and must go too
    db.records[4].Mark = "1";
    db.records[4].Category = 2; // outside the view: stays
    db.workingView = 1;
    // Deleting R2 brings R6 into its place. R6 is marked too, so the place is examined again and
    // R6 goes, which brings in R5. R5 is marked but outside the view and stays, leaving R1, R5,
    // R3, R4.
    EXPECT_EQ(tlv::deleteAllMarked(db), 2);
    std::vector<std::string> left;
    for (const auto& r : db.records)
        left.push_back(r.Organization);
    EXPECT_EQ(left, (std::vector<std::string>{"R1", "R5", "R3", "R4"}));
    EXPECT_TRUE(db.DirtyFlag);

    for (auto& r : db.records) {
        r.Mark = "1";
        r.Category = 1;
    }
    // Now the view covers all four marked records.
    db.workingView = 3;
    EXPECT_EQ(tlv::deleteAllMarked(db), 4);
    // A database is not left empty: one new record takes the place of the deleted ones, and its
    // category is the working view.
    ASSERT_EQ(db.recordCount(), 1);
    EXPECT_EQ(db.record(1).Organization, "New DB");
    EXPECT_EQ(db.record(1).Category, 3);
}

} // namespace
