/*
 * Checks accent folding at three levels: the folding function itself, searches over a small set of
 * records, and the order of a sorted index. In search and index the same data is tried with
 * folding off and on, so the tests also pin down that the default behaviour stays unfolded. The
 * last test follows the index option through its file on disk.
 */
#include <gtest/gtest.h>

#include "app/core/accent_fold.h"
#include "app/core/database_options.h"
#include "app/core/index.h"
#include "platform/strings.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(AccentFold, FoldsAccentsCaseAndLigatures) {
    EXPECT_EQ(tlv::foldAccents("M\xFCller"), "muller");
    // Field bytes are Windows-1252. The literal is split because a hex escape swallows every hex
    // digit after it, so the E would otherwise become part of the escape.
    EXPECT_EQ(tlv::foldAccents("STRA\xDF" "E"), "strasse");
    EXPECT_EQ(tlv::foldAccents("\xC6sir \x8C" "uvre \xC7" "a va"), "aesir oeuvre ca va");
    EXPECT_EQ(tlv::foldAccents("Z\xFCrich 8001, \x8A" "koda"), "zurich 8001, skoda");
    // The folded search text has seven letters, but the match is reported in characters of the
    // unfolded field: positions 5 to 10, six in all.
    tlv::FoldedMatch match = tlv::findFolded("Hauptstra\xDF" "e 1", tlv::foldAccents("STRASSE"));
    EXPECT_EQ(match.start, 5u);
    EXPECT_EQ(match.length, 6u); // "straße": the sharp s is one character of the field
}

tlv::Database people() {
    tlv::Database db;
    for (const char* last : {"Lee", "M\xFCller", "Smith"}) {
        tlv::ContactRecord r;
        r.LastName = last;
        r.Address = "Hauptstra\xDF" "e 1";
        r.Category = 1;
        db.records.push_back(r);
    }
    // Index 2 is record 3, Smith, which becomes the only record that a search for the street must
    // miss.
    db.records[2].Address = "Elm Street";
    return db;
}

TEST(AccentFold, SearchFindsMullerOnlyWithTheOptionOn) {
    tlv::Database db = people();
    std::vector<int> order{1, 2, 3};
    tlv::SearchTexts texts;
    texts.rebuild(db);
    // Both overloads, with and without the prepared texts, must miss when no match mode is passed.
    EXPECT_FALSE(tlv::findInIndex(db, order, 0, "muller", 0, tlv::Direction::Forward));
    EXPECT_FALSE(tlv::findInIndex(db, texts, order, 0, "muller", 0, tlv::Direction::Forward));
    for (int searchIn : {0, 2}) { // All Fields, Last Name
        // The blanks around the search text must not count: the hit below starts at 0 and is six
        // characters long.
        auto hit = tlv::findInIndex(db, texts, order, 0, " muller ", searchIn, tlv::Direction::Forward, {},
                                    tlv::MatchMode::IgnoreAccents);
        ASSERT_TRUE(hit) << searchIn;
        EXPECT_EQ(hit->record, 2);
        EXPECT_EQ(hit->field, tlv::Field::LastName);
        EXPECT_EQ(hit->start, 0u);
        EXPECT_EQ(hit->length, 6u);
    }
    // Position 1 in the order is record 2, whose own address matches too, so a hit on record 1
    // shows that the search does not return its starting record first.
    auto street = tlv::findInIndex(db, order, 1, "STRASSE", 5, tlv::Direction::Backward, {},
                                   tlv::MatchMode::IgnoreAccents);
    ASSERT_TRUE(street);
    EXPECT_EQ(street->record, 1); // backwards from record 2, the street of record 1
    EXPECT_EQ(street->field, tlv::Field::Address);
    EXPECT_EQ(street->length, 6u);

    EXPECT_FALSE(tlv::recordMatches(db.record(2), "muller", 2));
    EXPECT_TRUE(tlv::recordMatches(db.record(2), "muller", 2, tlv::MatchMode::IgnoreAccents));
    EXPECT_TRUE(tlv::recordMatches(db.record(2), "m\xFCll", 2)); // the original upper-case match
    EXPECT_FALSE(tlv::recordMatches(db.record(3), "strasse", 0, tlv::MatchMode::IgnoreAccents));
}

TEST(AccentFold, TheFoldedIndexOrderIsADatabaseOptionOffByDefault) {
    tlv::Database db;
    for (const char* last : {"Afra", "\xC6sir", "Adam", "aesir"}) {
        tlv::ContactRecord r;
        r.LastName = last;
        r.Category = 1;
        db.records.push_back(r);
    }
    const tlv::IndexChoices choices{2, 0, 0, 0};
    auto captions = [&](tlv::SortFolding folding) {
        std::vector<std::string> out;
        for (const auto& entry : tlv::buildIndex(db, choices, tlv::IndexMode::SortedList, {}, folding))
            out.push_back(entry.caption);
        return out;
    };
    std::vector<std::string> original = {"Afra", "\xC6sir", "Adam", "aesir"};
    // Sorting with lstrcmp ties the expected order to the platform's own comparison, whatever that
    // gives for the accented name.
    std::stable_sort(original.begin(), original.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(captions(tlv::SortFolding::Off), original);
    // Both spellings of aesir fold to the same text, yet the plain one comes first although its
    // record is later, so ties are not left in record order.
    EXPECT_EQ(captions(tlv::SortFolding::IgnoreAccents),
              (std::vector<std::string>{"Adam", "aesir", "\xC6sir", "Afra"}));

    testsupport::TempDir dir;
    const std::string database = dir.file("FRIENDS.TDB");
    // No options file has been written yet, so this reads the default.
    EXPECT_EQ(tlv::loadDatabaseOptions(database).indexOrder, tlv::SortFolding::Off);
    // The save returns a value that tests false on success.
    ASSERT_FALSE(tlv::saveDatabaseOptions(database, {tlv::SortFolding::IgnoreAccents}));
    // The options sit beside the database under the same base name, with a CR LF line ending.
    EXPECT_EQ(testsupport::readFileBytes(dir.file("FRIENDS.tlo")), "FoldIndexOrder=1\r\n");
    EXPECT_EQ(tlv::loadDatabaseOptions(database).indexOrder, tlv::SortFolding::IgnoreAccents);
}

} // namespace
