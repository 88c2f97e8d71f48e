// The shipped sample database, as the build wrote it: it opens through the contact book's core
// with every contact and nothing dropped, its texts in Windows ANSI, and its two companions read
// back with the category names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/core/category_file.h"
#include "app/core/database_file.h"
#include "app/core/settings.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The number of contacts the source holds, counted apart from the generator's reader.
int contactsInSource() {
    // getline cuts at LF only, so a source with CR LF line ends leaves the CR on the line; hence
    // the two spellings. Each match adds 1, and a source that cannot be opened counts as 0.
    std::ifstream in(TOLVERA_SAMPLE_SOURCE);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line == "Contact" || line == "Contact\r";
    return count;
}

// The first match wins. The pointer leads into db.records, so it holds only as long as that vector
// is neither changed nor destroyed; nullptr means that no record has both names exactly, byte for
// byte.
const tlv::ContactRecord* find(const tlv::Database& db, std::string_view firstName,
                               std::string_view lastName) {
    auto it = std::find_if(db.records.begin(), db.records.end(), [&](const tlv::ContactRecord& r) {
        return r.FirstName == firstName && r.LastName == lastName;
    });
    return it == db.records.end() ? nullptr : &*it;
}

class SampleDatabaseTest : public ::testing::Test {
protected:
    // A copy, so that nothing a test reads can change the build's files.
    void SetUp() override {
        // copy_file throws when a file is absent, which fails the test before anything is opened.
        for (const char* name : {"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT"})
            fs::copy_file(fs::path(TOLVERA_SAMPLE_DIR) / name, m_dir.path() / name);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // m_db being loaded.
        ASSERT_EQ(tlv::openDatabase(m_db, path()).status, tlv::OpenStatus::Opened);
    }
    std::string path() const { return m_dir.file("SAMPLE.TDB"); }

    testsupport::TempDir m_dir;
    tlv::Database m_db;
};

// The folder ships whole: the database, its two companions and the Field Composer's template.
TEST_F(SampleDatabaseTest, TheBuildWritesTheDatabaseItsCompanionsAndTheTemplateAlone) {
    // A directory is listed in no fixed order, so the names go into a set. Comparing whole sets
    // makes a surplus file fail as well as an absent one.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(TOLVERA_SAMPLE_DIR))
        names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT", "default.elf"}));
}

TEST_F(SampleDatabaseTest, EveryContactOpensAsAValidCurrentRecord) {
    // The file is opened a second time because SetUp looks at the status alone, and this test
    // needs the count of dropped records too.
    tlv::Database db;
    tlv::OpenResult opened = tlv::openDatabase(db, path());
    EXPECT_EQ(opened.droppedRecords, 0);
    // The lower bound guards the comparison after it: an unreadable source counts 0 contacts and
    // would otherwise agree with an empty database.
    ASSERT_GE(contactsInSource(), 40);
    EXPECT_EQ(db.recordCount(), contactsInSource());
    // The size must be an exact multiple, which leaves no room for a header or for bytes after the
    // last record.
    EXPECT_EQ(fs::file_size(path()), std::uintmax_t(db.recordCount()) * tlv::kDatabaseRecordSize);
    int marked = 0, organisationOnly = 0, inSeveral = 0;
    std::set<std::string> countries;
    for (const tlv::ContactRecord& record : db.records) {
        SCOPED_TRACE(record.LastName + record.Organization);
        EXPECT_TRUE(tlv::isValidRecord(record));
        EXPECT_EQ(record.Version, "2.1");
        // Category is a set of bits, one for each category. The six named ones give 1 + 2 + 4 + 8
        // + 16 + 32 = 63 at most, and 0 would be a contact in no category.
        EXPECT_TRUE(record.Category > 0 && record.Category < 64) << "categories 1 to 6 are the named ones";
        marked += tlv::isMarked(record);
        organisationOnly += record.FirstName.empty() && record.LastName.empty();
        // Taking away 1 and masking clears the lowest set bit, so something remains only when
        // there are two or more. For 3, 3 & 2 is 2 and counts; for 4, 4 & 3 is 0 and does not.
        inSeveral += (record.Category & (record.Category - 1)) != 0;
        countries.insert(record.Country);
    }
    EXPECT_GE(marked, 3);
    EXPECT_GE(organisationOnly, 3);
    EXPECT_GE(inSeveral, 3);
    EXPECT_GE(countries.size(), 10u);
}

TEST_F(SampleDatabaseTest, TextsAreWindowsAnsiWithLineBreaksKept) {
    const tlv::ContactRecord* uncle = find(m_db, "J\xFCrgen", "Vogelsang");
    ASSERT_TRUE(uncle);
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // "e" would join \xDF. The other split literals in this test have the same reason, while \xF0
    // before "u" needs no split.
    EXPECT_EQ(uncle->Address, "Schwarzwaldstra\xDF"
                              "e 118");
    const tlv::ContactRecord* sister = find(m_db, "H\xE9l\xE8ne", "Marchetti");
    ASSERT_TRUE(sister);
    EXPECT_EQ(sister->Address, "14, rue des Capucins\r\n3e \xE9tage, porte gauche");
    EXPECT_EQ(sister->Category, 1 | 2); // Family, Friends
    const tlv::ContactRecord* grandmother = find(m_db, "Margit", "S\xF8rensen");
    ASSERT_TRUE(grandmother);
    // Two CR LF pairs in a row show that an empty line inside a note survives.
    EXPECT_NE(grandmother->Note.find("10.\r\n\r\nRecipe for \xE6"
                                     "bleskiver"),
              std::string::npos);
    const tlv::ContactRecord* publisher = find(m_db,
                                               "Luc\xED"
                                               "a",
                                               "Fern\xE1ndez");
    ASSERT_TRUE(publisher);
    EXPECT_EQ(publisher->Organization, "Ediciones \xD1"
                                       "and\xFA");
    const tlv::ContactRecord* friendInIceland = find(m_db, "Sigr\xED\xF0ur", "J\xF3nsd\xF3ttir");
    ASSERT_TRUE(friendInIceland);
    EXPECT_EQ(friendInIceland->City, "Reykjav\xEDk");
}

TEST_F(SampleDatabaseTest, TheCompanionsReadBackAsTheyWereWritten) {
    tlv::LoadedList settings = tlv::loadDatabaseSettings(tlv::companionName(path(), "fns"));
    EXPECT_FALSE(settings.rebuilt);
    EXPECT_EQ(settings.list.size(), tlv::kDatabaseSettingsItems);
    // 511 is 0x1FF, the nine lowest bits set, as many as there are names in the list expected
    // below.
    EXPECT_EQ(tlv::categoryViewOf(settings.list), 511);
    EXPECT_EQ(tlv::indexModeOf(settings.list), tlv::IndexMode::Folders);

    // The names are read in two ways, from the loaded list and straight from the database path,
    // and both must give all nine, the three empty ones at the end included.
    tlv::LoadedList categories = tlv::loadCategoryList(tlv::categoryFileName(path()));
    EXPECT_FALSE(categories.rebuilt);
    tlv::CategoryNames expected = {"Family", "Friends", "Work", "Clients", "Suppliers", "Travel", "", "", ""};
    EXPECT_EQ(tlv::categoryNamesOf(categories.list), expected);
    EXPECT_EQ(tlv::loadCategoryNames(path()), expected);
}

} // namespace
