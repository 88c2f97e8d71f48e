// Reading the sample book's source: what a contact turns into, and the faults the generator
// refuses rather than writing a record the database would change or drop.
#include <gtest/gtest.h>

#include "tools/samplegen/sample_book.h"

namespace {

using samplegen::readSampleBook;

// One input mixes what the reader has to put up with: a comment line, CR LF beside plain LF, an
// empty line, indented fields and spaces around a value. UTF-8 goes in and single ANSI bytes come
// out, so C3 A9 becomes E9.
TEST(SampleSourceTest, AContactBecomesAWindowsAnsiRecord) {
    samplegen::ReadResult read = readSampleBook("# a comment\r\n"
                                                "Category 1: Family\n"
                                                "Category 3: Caf\xC3\xA9s\n"
                                                "\n"
                                                "Contact\n"
                                                "  FirstName:  Fran\xC3\xA7oise  \n"
                                                "  Address: 1, rue Pa\xC3\xAF"
                                                "enne\n"
                                                "  Address: B\xC3\xA2timent C\n"
                                                "  Note: first\n"
                                                "  Note:\n"
                                                "  Note: third\n"
                                                "  Categories: Family, Caf\xC3\xA9s\n"
                                                "  Marked: yes\n"
                                                "Contact\n"
                                                "  Organization: Zo\xC3\xAB & Co\n"
                                                "  Categories: Family\n");
    ASSERT_EQ(read.errors, std::vector<std::string>{});
    // Categories are numbered from 1 in the source and from 0 in the array, so number 3 lands at
    // index 2. Number 2 is never named and stays empty.
    EXPECT_EQ(read.book.categories[0], "Family");
    EXPECT_EQ(read.book.categories[1], "");
    EXPECT_EQ(read.book.categories[2], "Caf\xE9s");
    ASSERT_EQ(read.book.contacts.size(), 2u);
    const tlv::ContactRecord& first = read.book.contacts[0];
    EXPECT_EQ(first.FirstName, "Fran\xE7oise");
    EXPECT_EQ(first.Address, "1, rue Pa\xEF"
                             "enne\r\nB\xE2timent C");
    // A field given again adds a line after CR LF. The Note without a value still counts as a
    // line, which is why two breaks stand between "first" and "third".
    EXPECT_EQ(first.Note, "first\r\n\r\nthird");
    // Category N sets bit N - 1: Family is 1 and category 3 is 4, so both together give 5.
    EXPECT_EQ(first.Category, 1 | 4);
    EXPECT_EQ(first.Mark, "1");
    EXPECT_EQ(read.book.contacts[1].Organization, "Zo\xEB & Co");
    // A contact without a Marked line gets a space in Mark, not an empty string.
    EXPECT_EQ(read.book.contacts[1].Mark, " ");
}

TEST(SampleSourceTest, FaultsAreReportedWithTheirLine) {
    const std::string header = "Category 1: Family\n";
    // Lengths are those of the joined text: the two Address lines make 70 + 2 for CR LF + 61 =
    // 133, one more than fits. Each case holds a single fault, as the loop accepts exactly one
    // error.
    const struct {
        std::string contact;
        std::string error;
    } cases[] = {
        {"Contact\nFirstName: Ann\nNickname: Annie\nCategories: Family\n", "line 4: no field \"Nickname\""},
        {"Contact\nFirstName: Ann\nVersion: 2.0\nCategories: Family\n", "line 4: no field \"Version\""},
        {"Contact\nLastName: Nowak\nFirstName: \xC5\x81ucja\nCategories: Family\n",
         "line 4: a character that Windows ANSI"},
        {"Contact\nFirstName: Ann\nTitle: Managing Director Europe\nCategories: Family\n",
         "line 2: Title has 24 characters; its field holds 20"},
        {"Contact\nFirstName: Ann\nAddress: " + std::string(70, 'x') + "\nAddress: " + std::string(61, 'y') +
             "\nCategories: Family\n",
         "line 2: Address has 133 characters; its field holds 132"},
        {"Contact\nFirstName: \xC3\x89mile\nCategories: Family\n", "line 2: not a valid record"},
        {"Contact\nOrganization: 3M\nCategories: Family\n", "line 2: not a valid record"},
        {"Contact\nFirstName: Ann\n", "line 2: the contact is in no category"},
        {"Contact\nFirstName: Ann\nCategories: Family, Pets\n", "line 4: no category \"Pets\""},
        {"Contact\nFirstName: Ann\nLastName: Lee\nLastName: Li\nCategories: Family\n",
         "line 5: LastName is given twice"},
        {"Contact\nFirstName: Ann\nMarked: maybe\nCategories: Family\n",
         "line 4: Marked is \"yes\" or \"no\""},
        {"Category 1: Kin\nContact\nFirstName: Ann\nCategories: Family\n",
         "line 2: Category 1 is named twice"},
        {"Category 10: Pets\nContact\nFirstName: Ann\nCategories: Family\n",
         "line 2: expected \"Category N: Name\""},
        {"Contact\nOrganization: Acme\nFirstName Ann\nCategories: Family\n",
         "line 4: expected \"Name: value\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contact);
        samplegen::ReadResult read = readSampleBook(header + c.contact);
        // Fatal, because the next line reads errors[0]. It also shows that one fault does not set
        // off further messages.
        ASSERT_EQ(read.errors.size(), 1u) << (read.errors.empty() ? "" : read.errors.back());
        // rfind from position 0 can match only at the start, so the expected text may be just the
        // beginning of the message, as in the Windows ANSI case.
        EXPECT_EQ(read.errors[0].rfind(c.error, 0), 0u) << read.errors[0];
    }
    // Without the contact the header alone is refused too, so a source that names only categories
    // never passes as an empty book.
    EXPECT_EQ(readSampleBook(header).errors, std::vector<std::string>{"line 1: no contact"});
}

} // namespace
