/*
 * Checks the dictionary order behind lstrcmp and lstrcmpi. Each byte has a primary, a secondary
 * and a tertiary weight, and the tests look at the order from both ends: pairs and a sorted list
 * show the results of whole comparisons, while the later tests read the weights directly. Letters
 * decide first, then accents, then case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/kernel/collation.h"
#include "platform/strings.h"

namespace {

// Each row: a, b and the expected lstrcmp and lstrcmpi results.
struct Row {
    // The strings hold Windows-1252 bytes, with accented letters written as hex escapes.
    const char* a;
    const char* b;
    int cmp;
    // Zero where the strings differ only in case; an accent still counts.
    int cmpi;
};

// The results are exactly -1, 0 or 1. "Smith John" comes before "Smithers" because the sixth
// characters are a blank and an "e". Digits compare as characters, not as numbers, so "10" comes
// before "9".
const Row kRows[] = {
    {"a", "A", -1, 0},
    {"A", "b", -1, -1},
    {"a", "b", -1, -1},
    {"B", "a", 1, 1},
    {"apple", "Apple", -1, 0},
    {"Apple", "apples", -1, -1},
    {"apple", "apple", 0, 0},
    {"", "a", -1, -1},
    {"", "", 0, 0},
    {"Zebra", "apple", 1, 1},
    // Blanks, then punctuation, then digits, then letters.
    {" ", "!", -1, -1},
    {"!", "0", -1, -1},
    {"9", "a", -1, -1},
    {"9", "A", -1, -1},
    {"Smith John", "Smithers", -1, -1},
    {"O'Brien", "OBrien", -1, -1},
    {"10", "9", -1, -1},
    // Accented letters beside their base letter, after the plain one.
    {"e", "\xE9", -1, -1},   // e < é
    {"\xE9", "f", -1, -1},   // é < f
    {"\xC9", "f", -1, -1},   // É < f
    {"\xE9", "\xC9", -1, 0}, // é < É
    {"E", "\xE9", -1, -1},   // the accent outweighs the case
    {"Muller", "M\xFCller", -1, -1},
    {"M\xFCller", "Mullerr", -1, -1}, // letters first: the accent only decides a tie
    {"\xE7", "d", -1, -1},            // ç < d
    {"\xD1", "o", -1, -1},            // Ñ < o
    {"s", "\x9A", -1, -1},            // s < š
    {"\x9A", "\x8A", -1, 0},          // š < Š
    {"\x9A", "t", -1, -1},
    {"\xFF", "\x9F", -1, 0}, // ÿ < Ÿ
    {"y", "\xFF", -1, -1},
    {"\xFF", "z", -1, -1},
    {"z", "\xFE", -1, -1}, // thorn after z
    {"\xE6", "b", -1, -1}, // æ with the a's
    {"a", "\xE0", -1, -1},
    // Typographic marks sort with their plain forms.
    {"O'Brien",
     "O\x92"
     "Brien",
     -1, -1},
    {"O\x92"
     "Brien",
     "OBrien", -1, -1},
};

TEST(Collation, TableOfPairs) {
    for (const Row& row : kRows) {
        EXPECT_EQ(lstrcmp(row.a, row.b), row.cmp) << '"' << row.a << "\" vs \"" << row.b << '"';
        // Swapping the arguments must flip the sign, so each row also checks the opposite
        // direction.
        EXPECT_EQ(lstrcmp(row.b, row.a), -row.cmp) << '"' << row.b << "\" vs \"" << row.a << '"';
        EXPECT_EQ(lstrcmpi(row.a, row.b), row.cmpi) << '"' << row.a << "\" vs \"" << row.b << '"';
        EXPECT_EQ(lstrcmpi(row.b, row.a), -row.cmpi) << '"' << row.b << "\" vs \"" << row.a << '"';
    }
}

TEST(Collation, SortsANameListInDictionaryOrder) {
    std::vector<std::string> names = {"zoe",
                                      "Zo\xEB",
                                      "adam",
                                      "Adam",
                                      "\xC1"
                                      "dam",
                                      "adams",
                                      "Bob",
                                      "bob",
                                      "1st",
                                      "#1",
                                      " lead",
                                      "Ben"};
    // std::sort does not keep equal elements in order, but no two of these names compare equal, so
    // only one result is possible.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    // The four "adam" forms show the levels at work: lower case comes before upper case, the
    // accented form follows both plain ones, and "adams" comes last because its extra letter
    // outweighs accent and case.
    const std::vector<std::string> expected = {" lead",
                                               "#1",
                                               "1st",
                                               "adam",
                                               "Adam",
                                               "\xC1"
                                               "dam",
                                               "adams",
                                               "Ben",
                                               "bob",
                                               "Bob",
                                               "zoe",
                                               "Zo\xEB"};
    EXPECT_EQ(names, expected);
}

TEST(Collation, OnlyEqualStringsCompareEqual) {
    // No two bytes share all three weights, so the order is total on bytes.
    EXPECT_EQ(platform::collation::weightsOf(0).primary, 0);
    std::set<std::tuple<int, int, int>> seen;
    // Zero is left out because it ends a string; its primary weight of 0 was checked above.
    for (int byte = 1; byte < 256; ++byte) {
        auto w = platform::collation::weightsOf(static_cast<unsigned char>(byte));
        // A nonzero primary weight keeps these bytes above the end of a string.
        EXPECT_NE(w.primary, 0) << byte;
        // insert reports false when the three weights are already in the set, so a failure names
        // the second byte of a clashing pair.
        EXPECT_TRUE(seen.insert({w.primary, w.secondary, w.tertiary}).second) << "byte " << byte;
    }
}

TEST(Collation, ClassesComeInOrder) {
    // Taking an int lets the callers pass characters, hex values and c + 1 alike; the cast then
    // picks the byte.
    auto primary = [](int byte) {
        return platform::collation::weightsOf(static_cast<unsigned char>(byte)).primary;
    };
    const int blanks[] = {' ', '\t'};
    const int punctuation[] = {'!', '.', '/', '@', '[', '~', 0x80, 0xA7, 0xBF, 0xD7, 0xF7};
    for (int b : blanks) {
        // Control characters sort below the blanks.
        EXPECT_GT(primary(b), primary(0x01));
        // Each blank is compared with each mark, but nothing is asked about the order within
        // either group.
        for (int p : punctuation)
            EXPECT_LT(primary(b), primary(p)) << b << " " << p;
    }
    for (int p : punctuation)
        EXPECT_LT(primary(p), primary('0')) << p;
    EXPECT_LT(primary('9'), primary('a'));
    // The loop ends at "y", whose partner is "z". Strictly rising primary weights mean that no two
    // letters of the alphabet tie at the first level.
    for (char c = 'a'; c < 'z'; ++c)
        EXPECT_LT(primary(c), primary(c + 1));
}

TEST(Collation, NullIsEmpty) {
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    // Null takes the place of an empty string on either side, so it sorts before any text.
    EXPECT_EQ(lstrcmp(nullptr, "a"), -1);
    EXPECT_EQ(lstrcmpi("a", nullptr), 1);
}

} // namespace
