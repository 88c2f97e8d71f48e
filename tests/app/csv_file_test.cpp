/*
 * Follows CSV text into the database and out again. A reader splits the text into rows, the header
 * is matched to record fields, the matches become a column template, and the import fills one
 * record per row by that template while counting what it had to change. The mapping can be saved
 * and read as a template file, and an export is checked by sending it back through the same steps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/csv_file.h"
#include "app/core/template_file.h"
#include "tests/support/temp_dir.h"

namespace {

using tlv::Field;
using testsupport::TempDir;

// Collects all rows of a text. The same row vector is handed to every nextRow call, so it is
// copied into the result before the next call changes it.
std::vector<std::vector<std::string>> rowsOf(std::string_view text) {
    tlv::CsvReader reader(text);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    while (reader.nextRow(row))
        rows.push_back(row);
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReader, ReadsRfc4180) {
    // Beyond plain rows, the cases fix these rules: a doubled quote inside quotes is one quote, a
    // line end inside quotes belongs to the value, blank lines give no row, and a byte order mark
    // is dropped. Input with faulty quoting is still read: an open quote runs to the end of the
    // text, and characters after a closing quote join the value, so "quoted"tail gives quotedtail.
    // A lone carriage return also ends a row.
    struct Case {
        const char* text;
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"a,,\n", {{"a", "", ""}}},
        {"\"x, y\",\"say \"\"hi\"\"\"\r\n", {{"x, y", "say \"hi\""}}},
        {"\"two\r\nlines\",z", {{"two\r\nlines", "z"}}},
        {"\xEF\xBB\xBF" "Name\r\n\r\n\r\nAnn\r\n", {{"Name"}, {"Ann"}}},
        {"\"never closed,\r\nrest", {{"never closed,\r\nrest"}}},
        {"\"quoted\"tail,x\r", {{"quotedtail", "x"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(c.text), c.rows) << c.text;
}

std::vector<std::optional<Field>> guess(const std::vector<std::string>& header) {
    return tlv::guessColumnFields(header);
}

TEST(CsvHeader, GuessesTheFieldsOfCommonExports) {
    using F = Field;
    // Stands for a column that is not imported. In the headers below no field is given to two
    // columns: where home and work addresses are both present, the work address is taken and the
    // home columns get none.
    const std::optional<Field> none;
    // Outlook: "Title" is the courtesy title when "Job Title" is there; the business address wins.
    EXPECT_EQ(guess({"Title", "First Name", "Last Name", "Company", "Job Title", "Home Street", "Business Street",
                     "Business City", "Business State", "Business Postal Code", "Business Country/Region",
                     "Home City", "Business Phone", "Mobile Phone", "Business Fax", "E-mail Address", "Notes"}),
              (std::vector<std::optional<Field>>{none, F::FirstName, F::LastName, F::Organization, F::Title, none,
                                                 F::Address, F::City, F::State, F::ZipCode, F::Country, none,
                                                 F::Phone, F::SecondPhone, F::Fax, F::AddInfo, F::Note}));
    // Thunderbird.
    EXPECT_EQ(guess({"First Name", "Last Name", "Display Name", "Primary Email", "Work Phone", "Home Phone",
                     "Fax Number", "Home Address", "Home City", "Work Address", "Work City", "Work State",
                     "Work ZipCode", "Work Country", "Job Title", "Organization", "Notes"}),
              (std::vector<std::optional<Field>>{F::FirstName, F::LastName, none, F::AddInfo, F::Phone,
                                                 F::SecondPhone, F::Fax, none, none, F::Address, F::City, F::State,
                                                 F::ZipCode, F::Country, F::Title, F::Organization, F::Note}));
    // A plain list, with only a full name.
    EXPECT_EQ(guess({"Name", "Street", "City", "Zip", "Phone", "Email"}),
              (std::vector<std::optional<Field>>{F::LastName, F::Address, F::City, F::ZipCode, F::Phone,
                                                 F::AddInfo}));
    // Tolvera's own export reads back column for column.
    std::vector<std::string> own;
    // The header is built from kCsvFields itself, so a field added to the export is also checked
    // here for being recognised by the import.
    for (Field f : tlv::kCsvFields)
        own.push_back(tlv::fieldName(f));
    auto ownGuess = guess(own);
    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(ownGuess[i], tlv::kCsvFields[i]) << own[i];
}

TEST(CsvImport, RealExportsMappedByTheirHeaders) {
    const std::string dir = testsupport::realDataDir();
    if (dir.empty())
        GTEST_SKIP() << "the real sample files are not beside the project";
    {
        std::string text = testsupport::readFileBytes(dir + "/csv/roundcube_gmail.csv");
        // These are the steps of every import: take the header row, guess a field for each column,
        // and turn the guesses into template rows.
        auto rows = tlv::columnTemplate(guess(tlv::csvHeader(text)));
        tlv::Database db;
        auto result = tlv::importCsv(db, rows, text);
        EXPECT_FALSE(result.import.message);
        EXPECT_EQ(result.raggedRows, 0);
        ASSERT_EQ(db.recordCount(), 1);
        const tlv::ContactRecord& r = db.record(1);
        EXPECT_EQ(r.FirstName, "Firstname");
        EXPECT_EQ(r.LastName, "Lastname");
        EXPECT_EQ(r.Organization, "company");
        EXPECT_EQ(r.Title, "jobtitle");
        EXPECT_EQ(r.Address, "home_street");
        EXPECT_EQ(r.City, "home_city");
        EXPECT_EQ(r.State, "home_state");
        EXPECT_EQ(r.ZipCode, "home_zip");
        EXPECT_EQ(r.Country, "home_country");
        EXPECT_EQ(r.Phone, "pager"); // "Phone 1 - Value": the type sits in a column of its own
        EXPECT_EQ(r.SecondPhone, "mainphone");
        EXPECT_EQ(r.AddInfo, "home@aaa.pl");
        EXPECT_EQ(r.Note, "note\"note"); // a doubled quote inside quotes
    }
    {
        std::string text = testsupport::readFileBytes(dir + "/csv/roundcube_outlook.csv");
        auto columns = guess(tlv::csvHeader(text));
        // Only one of the three columns is recognised, so the record gets no name or organization
        // from the file.
        EXPECT_EQ(columns, (std::vector<std::optional<Field>>{Field::AddInfo, std::nullopt, std::nullopt}));
        tlv::Database db;
        tlv::importCsv(db, tlv::columnTemplate(columns), text);
        ASSERT_EQ(db.recordCount(), 1);
        EXPECT_EQ(db.record(1).AddInfo, "test1@domain.tld");
        EXPECT_EQ(db.record(1).Organization, "Invalid"); // no name: the invalid-record check marks it
    }
}

TEST(CsvImport, OneRowIsOneRecordWhateverItsLengthOrEncoding) {
    // The fourth column has no field. It still counts towards the width of a row, but its values
    // reach no record.
    auto rows = tlv::columnTemplate({Field::FirstName, Field::LastName, Field::City, std::nullopt});
    tlv::Database db;
    // Columns are matched by their place in the template, so the header texts here need not be
    // field names. The first line is skipped as the header, which leaves five data rows.
    auto result = tlv::importCsv(db, rows,
                                 "First,Last,City,Other\r\n"
                                 "Ann,Lee\r\n"                           // short
                                 "Bob,M\xC3\xBCller,K\xC3\xB6ln,x,extra\r\n" // long, UTF-8
                                 "Eve,J\xF6rg,\"Two\nlines\",\r\n"       // Windows ANSI, a line end in a city
                                 "Zo\xC4\x99,Smith,Oslo,\r\n"            // a letter with no ANSI form
                                 "Tom,Ray," + std::string(50, 'C') + ",\r\n");
    EXPECT_EQ(result.import.added, 5);
    ASSERT_EQ(db.recordCount(), 5);
    EXPECT_EQ(db.record(1).LastName, "Lee");
    EXPECT_EQ(db.record(1).City, "");
    EXPECT_EQ(db.record(2).LastName, "M\xFCller");
    EXPECT_EQ(db.record(2).City, "K\xF6ln");
    EXPECT_EQ(db.record(3).FirstName, "Eve");
    EXPECT_EQ(db.record(3).LastName, "J\xF6rg");
    // A line end inside the city becomes a blank. It is not one of the changes that the report
    // counts.
    EXPECT_EQ(db.record(3).City, "Two lines");
    EXPECT_EQ(db.record(4).FirstName, "Zo?");
    // The 50 letters are cut to the 40 that the city field holds, which is the one text counted as
    // cut.
    EXPECT_EQ(db.record(5).City, std::string(40, 'C'));
    // The header has four columns. Ann's row has two fields and Bob's has five, and both are still
    // imported.
    EXPECT_EQ(result.raggedRows, 2);
    // The byte F6 in "J\xF6rg" is not valid UTF-8, so that value is taken as Windows ANSI and kept
    // as it is. Bob's values are valid UTF-8 and are converted without being counted.
    EXPECT_EQ(result.ansiValues, 1);
    EXPECT_EQ(result.charactersLost, 1);
    EXPECT_EQ(result.textsCut, 1);
    EXPECT_EQ(result.report(),
              "Rows with another number of fields than the header (missing ones left empty, extra ones skipped): 2\n"
              "Values that were not UTF-8, read as Windows ANSI: 1\n"
              "Characters with no Windows ANSI form, written as \"?\": 1\n"
              "Texts longer than their field, cut: 1\n");
}

TEST(CsvImport, TheMappingIsAFieldComposerTemplateFile) {
    TempDir dir;
    // The column without a field sits in the middle, so the test fails if the file drops it and
    // moves Note to the second column.
    std::vector<std::optional<Field>> columns{Field::LastName, std::nullopt, Field::Note};
    auto rows = tlv::columnTemplate(columns);
    ASSERT_TRUE(tlv::writeTemplateFile(dir.file("CSVMAP.ELF"), rows));
    auto read = tlv::readTemplateFile(dir.file("CSVMAP.ELF"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, rows);
    EXPECT_EQ(tlv::templateColumns(*read), columns);
    // The same template drives the comma-delimited import of the original program.
    tlv::Database db;
    // This import has no header row: the only line of the file becomes a record. The quotes keep
    // the comma inside the note from starting a fourth column.
    testsupport::writeFileBytes(dir.file("plain.txt"), "Lee,skipped,\"a note, with a comma\"\r\n");
    tlv::importDelimitedFile(db, *read, dir.file("plain.txt"));
    ASSERT_EQ(db.recordCount(), 1);
    EXPECT_EQ(db.record(1).LastName, "Lee");
    EXPECT_EQ(db.record(1).Note, "a note, with a comma");
    EXPECT_FALSE(tlv::readTemplateFile(dir.file("NONE.ELF")));
}

TEST(CsvExport, WritesAHeaderAndReadsBackTheSame) {
    TempDir dir;
    tlv::Database db;
    tlv::ContactRecord r;
    // The values each need care in a CSV file: a letter outside ASCII, a quote, a comma, a line
    // end and a leading blank.
    r.FirstName = "Ren\xE9";
    r.LastName = "O\"Neil";
    r.Organization = "Acme, Inc.";
    // Unlike the line end in a city, the one in an address must survive the way out and back.
    r.Address = "1 Main St\r\nSuite 2";
    r.Note = " leading blank kept by quotes";
    r.Phone = "555";
    r.Category = 1;
    r.Mark = "1";
    tlv::ContactRecord unmarked = r;
    // A blank Mark counts as not marked, so only the first of the two records is exported.
    unmarked.Mark = " ";
    db.records = {r, unmarked};
    int written = 0;
    // The result is an optional error message, so false means that the file was written.
    ASSERT_FALSE(tlv::exportCsv(db, dir.file("out.csv"), &written));
    EXPECT_EQ(written, 1);
    std::string text = testsupport::readFileBytes(dir.file("out.csv"));
    // Only the header and the start of the first record are compared as text. The rest is checked
    // by reading the file back.
    EXPECT_TRUE(text.starts_with("FirstName,LastName,Title,Organization,Address,City,State,ZipCode,Country,Phone,"
                                 "SecondPhone,Fax,AddInfo,Note\r\nRen\xC3\xA9,\"O\"\"Neil\",,\"Acme, Inc.\","))
        << text;
    tlv::Database back;
    tlv::importCsv(back, tlv::columnTemplate(guess(tlv::csvHeader(text))), text);
    ASSERT_EQ(back.recordCount(), 1);
    // Neither Mark nor Category has a column in the file. Mark therefore comes back empty, while
    // Category still matches because an imported record ends up in category 1.
    tlv::ContactRecord expected = r;
    expected.Mark.clear();
    expected.Note = "leading blank kept by quotes"; // the import trims as the record fields are trimmed
    EXPECT_EQ(back.record(1), expected);
}

} // namespace
