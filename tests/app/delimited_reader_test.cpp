/*
 * Checks how delimited text is split into values and how an import template deals those values out
 * to database records. The reader yields one flat series in which commas and line ends both
 * separate; the number of value-reading template rows decides where a record ends. Finished
 * records then pass a check of their index texts, FirstName, LastName and Organization, before
 * they are appended to the database. The import tests build their templates with rowsOf() and look
 * at the added count, the optional message and the records.
 */
#include <gtest/gtest.h>

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/import_support.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace {

using tlv::TemplateItem;

// Asks atEnd() before each read, so it is atEnd() that has to recognise trailing blanks, empty
// lines and a final \x1A as the end; otherwise an extra empty value would appear.
std::vector<std::string> valuesOf(std::string_view text) {
    tlv::DelimitedReader reader(text);
    std::vector<std::string> values;
    while (!reader.atEnd())
        values.push_back(reader.readValue());
    return values;
}

// An empty value counts between separators but not at the end of the text: "a,\r\nb" gives three
// values, "a,\r\n" only one. Quotes matter only at the start of a value, a doubled quote inside
// them stands for one, and text after the closing quote is dropped.
TEST(DelimitedReader, Values) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V values;
    } cases[] = {
        {"Lee,\"1 Main St, Apt 2\",Oslo\r\n", V{"Lee", "1 Main St, Apt 2", "Oslo"}},
        {"  a,   b  ,c", V{"a", "b", "c"}},
        {"a,,b", V{"a", "", "b"}},
        {"a\r\nb\nc\rd", V{"a", "b", "c", "d"}},
        {"say \"hi\" now,x", V{"say \"hi\" now", "x"}},
        {"\"q\" tail,x", V{"q", "x"}},
        {"\"two\r\nlines\",x", V{"two\r\nlines", "x"}},
        {"\"note\"\"note\",x", V{"note\"note", "x"}},
        {"\"\"\"\",\"\",x", V{"\"", "", "x"}},
        // A quote that never closes is a character, and the values after it are read as ever.
        {"\"open", V{"\"open"}},
        {"a,\"b,c\r\nd\"\"", V{"a", "\"b", "c", "d\"\""}},
        {"a,\r\n", V{"a"}},
        {"a,\r\nb", V{"a", "", "b"}},
        {"a\r\n\r\n  \x1A", V{"a"}},
        {"", V{}},
        {"\xE9t\xE9,b", V{"\xE9t\xE9", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valuesOf(c.text), c.values) << c.text;
}

// Two names are special: "Space" makes a Character row, which reads no value, and "Blank Field"
// makes a row that reads a value and drops it. Other names become field rows.
std::vector<TemplateItem> rowsOf(std::initializer_list<const char*> fields) {
    std::vector<TemplateItem> rows;
    for (const char* name : fields) {
        // Converted to std::string so that the text is compared and not the pointers.
        if (std::string(name) == "Space") {
            rows.push_back(tlv::makeFormattingItem(tlv::TemplateKind::Character));
            rows.back().selection = 1;
        } else if (std::string(name) == "Blank Field") {
            rows.push_back(tlv::makeFormattingItem(tlv::TemplateKind::BlankField));
        } else {
            rows.push_back(tlv::makeFieldItem(name));
        }
    }
    return rows;
}

// Six values over three rows make two records. They are appended after the one already there, so
// they are numbers 2 and 3, and they get category 1 without a row for it.
TEST(DelimitedImport, QuotedCommaStaysInTheAddress) {
    tlv::Database db;
    db.records.push_back(tlv::newDatabaseRecord(1));
    auto result = tlv::importDelimited(db, rowsOf({"LastName", "Address", "City"}),
                                       "Lee,\"1 Main St, Apt 2\",Oslo\r\nNg,\"Box 4\",Rome\r\n");
    EXPECT_EQ(result.added, 2);
    EXPECT_FALSE(result.message);
    ASSERT_EQ(db.recordCount(), 3);
    EXPECT_EQ(db.record(2).LastName, "Lee");
    EXPECT_EQ(db.record(2).Address, "1 Main St, Apt 2");
    EXPECT_EQ(db.record(2).City, "Oslo");
    EXPECT_EQ(db.record(2).Category, 1);
    EXPECT_EQ(db.record(3).City, "Rome");
    EXPECT_TRUE(db.DirtyFlag);
}

// Three rows read only two values per record, so four values on one line fill two records. If the
// Space row took a value, "Lee" would be lost and "Bob" would become a last name.
TEST(DelimitedImport, CharacterRowsReadNothingAndBlankFieldsDrop) {
    tlv::Database db;
    auto result = tlv::importDelimited(db, rowsOf({"FirstName", "Space", "LastName"}),
                                       "Ann,Lee,Bob,Ng");
    EXPECT_EQ(result.added, 2);
    ASSERT_EQ(db.recordCount(), 2);
    EXPECT_EQ(db.record(2).FirstName, "Bob");
    EXPECT_EQ(db.record(2).LastName, "Ng");

    tlv::Database skip;
    tlv::importDelimited(skip, rowsOf({"Blank Field", "organization"}), "x,Acme,y,Beta");
    ASSERT_EQ(skip.recordCount(), 2);
    EXPECT_EQ(skip.record(1).Organization, "Acme"); // the caption is compared upper-cased
    EXPECT_EQ(skip.record(2).Organization, "Beta");
}

// Three values for two rows leave the second record with a city alone. It is kept, not discarded,
// but with no index text its three index fields become "Invalid", with one beep.
TEST(DelimitedImport, ShortLastRecordGoesThroughTheCheck) {
    tlv::Database db;
    platform::resetBeepCount();
    auto result = tlv::importDelimited(db, rowsOf({"City", "LastName"}), "Oslo,Lee,Rome");
    EXPECT_EQ(result.added, 2);
    ASSERT_EQ(db.recordCount(), 2);
    EXPECT_EQ(db.record(2).City, "Rome");
    EXPECT_EQ(db.record(2).LastName, "Invalid");
    EXPECT_EQ(db.record(2).FirstName, "Invalid");
    EXPECT_EQ(db.record(2).Organization, "Invalid");
    EXPECT_EQ(db.record(2).Note, "") << "no index text was there to keep";
    EXPECT_EQ(platform::beepCount(), 1u);
}

// One bad index text, here one that starts with a digit, marks all three fields "Invalid". The
// nonempty originals, good ones such as "Lee" included, go in front of the imported note, one line
// each, so nothing is lost.
TEST(DelimitedImport, InvalidIndexTextsMoveToTheNote) {
    tlv::Database db;
    tlv::importDelimited(db, rowsOf({"FirstName", "LastName", "Organization", "Note"}),
                         "7 Up,Lee,,call back\r\nAnn,,3M,\r\n");
    ASSERT_EQ(db.recordCount(), 2);
    EXPECT_EQ(db.record(1).FirstName, "Invalid");
    EXPECT_EQ(db.record(1).Note, "Imported FirstName: 7 Up\r\nImported LastName: Lee\r\ncall back");
    EXPECT_EQ(db.record(2).Organization, "Invalid");
    EXPECT_EQ(db.record(2).Note, "Imported FirstName: Ann\r\nImported Organization: 3M\r\n");
}

TEST(DelimitedImport, NulBytesGoAndValuesFitTheirField) {
    tlv::Database db;
    // The length 5 is given because a plain C string would end at the NUL. The 500 characters for
    // City are cut to the width of the field.
    std::string text = std::string("A\0nn,", 5) + std::string(500, 'x') + "\r\n";
    tlv::importDelimited(db, rowsOf({"FirstName", "City"}), text);
    ASSERT_EQ(db.recordCount(), 1);
    EXPECT_EQ(db.record(1).FirstName, "Ann");
    EXPECT_EQ(db.record(1).City, std::string(tlv::fieldWidth(tlv::Field::City), 'x'));
}

// Starts one short of the limit, so "Lee" fits and "Ng" stops the import. The record already added
// stays, and the message states that count of 1.
TEST(DelimitedImport, AFullDatabaseStopsTheImportAndSaysSo) {
    tlv::Database db;
    db.records.resize(std::size_t(tlv::kMaxRecords - 1), tlv::newDatabaseRecord(1));
    auto result = tlv::importDelimited(db, rowsOf({"LastName"}), "Lee\r\nNg\r\nOk\r\n");
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(db.recordCount(), tlv::kMaxRecords);
    EXPECT_EQ(db.records.back().LastName, "Lee");
    EXPECT_EQ(result.message, tlv::databaseFullMessage(1));
    EXPECT_NE(result.message->find(std::to_string(tlv::kMaxRecords)), std::string::npos);
}

// A Space row reads nothing, so this template could never use up the text; it is refused before
// the database or its DirtyFlag is touched.
TEST(DelimitedImport, TemplateWithoutFieldsIsRefused) {
    tlv::Database db;
    auto result = tlv::importDelimited(db, rowsOf({"Space"}), "a,b");
    EXPECT_EQ(result.added, 0);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(*result.message, "The Field Composer template has no field and no Blank Field row, so no value of "
                               "the file can be read.  Add a row for every value of a record to the template and "
                               "import again.");
    EXPECT_EQ(db.recordCount(), 0);
    EXPECT_FALSE(db.DirtyFlag);
}

// The missing file adds no record, so "Ng" is number 2 after the second import into the same
// database.
TEST(DelimitedImport, FromAFile) {
    testsupport::TempDir dir;
    tlv::Database db;
    auto missing = tlv::importDelimitedFile(db, rowsOf({"LastName"}), dir.file("none.txt"));
    EXPECT_EQ(missing.message.value_or(""), "Cannot open the file \"" + dir.file("none.txt") + "\" for input.");
    testsupport::writeFileBytes(dir.file("in.txt"), "Lee\r\nNg\r\n");
    auto result = tlv::importDelimitedFile(db, rowsOf({"LastName"}), dir.file("in.txt"));
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(db.record(2).LastName, "Ng");
}

} // namespace
