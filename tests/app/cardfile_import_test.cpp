// Merging Windows Cardfile files: cards written by the Cardfile test writer, and the real card
// file beside the project when it is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/cardfile_import.h"
#include "app/core/database_file.h"
#include "platform/clock.h"
#include "platform/module.h"
#include "tests/support/card_listing.h"
#include "tests/support/cardfile_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using cardfixture::Card;
using cardfixture::Version;
using cardfixture::writeCardFile;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// A starting database with one record in category 4. The tests tell by it whether an import kept
// what was already there, and imported cards begin at record 2. DirtyFlag is left as a new
// Database has it, which the refusal test expects to be false.
tlv::Database oneRecordDatabase() {
    tlv::Database db;
    tlv::ContactRecord r;
    r.LastName = "Lee";
    r.Category = 4;
    db.records.push_back(r);
    return db;
}

class CardfileImport : public ::testing::Test {
protected:
    void SetUp() override { platform::programInstance(); }
    TempDir m_dir;
};

TEST_F(CardfileImport, IndexLineToOrganizationTextToNoteThenTheCheck) {
    std::string path = m_dir.file("PEOPLE.CRD");
    // Each card tests one path. The first is valid, the second has an index line starting with a
    // digit, the third carries 37 bytes of bitmap data that must be stepped over to reach its
    // text, and the fourth has neither index line nor text.
    writeFileBytes(path, writeCardFile(Version::Cardfile30,
                                       {
                                           {"Acme Tools", "12 Mill Road\r\nLeeds", "", false},
                                           {"3M Company", "St. Paul", "", false},
                                           {"Painted", "After the bitmap", std::string(37, '\x7E'), false},
                                           {"", "", "", false},
                                       })
                             .bytes);
    tlv::Database db = oneRecordDatabase();
    // The beep count is kept outside the test, so it is cleared before the import for the count at
    // the end to cover this import alone.
    platform::resetBeepCount();
    int calls = 0;
    // Comparing with ++calls requires the progress values to arrive as 1, 2, 3, 4, with none
    // skipped or repeated. The empty card is reported too, so four calls go with three added
    // records.
    auto result = tlv::importCardfile(db, path, [&](int done) { EXPECT_EQ(done, ++calls); });
    EXPECT_EQ(result.status, tlv::CardfileStatus::Imported);
    EXPECT_EQ(result.message, tlv::emptyCardsMessage(1)) << "the empty card is left out";
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(db.DirtyFlag);
    // An ASSERT, because the lines below read records up to number 4. Record numbers start at 1.
    ASSERT_EQ(db.recordCount(), 4);
    EXPECT_EQ(db.record(1).LastName, "Lee");
    EXPECT_EQ(db.record(1).Category, 4) << "the records already there keep their category";

    tlv::ContactRecord acme;
    acme.Organization = "Acme Tools";
    acme.Note = "12 Mill Road\r\nLeeds";
    acme.Category = 1;
    EXPECT_EQ(db.record(2), acme) << "every other member empty, Category 0 made 1 by the check";

    // An index line starting with a digit fails the validity rule.
    EXPECT_EQ(db.record(3).FirstName, "Invalid");
    EXPECT_EQ(db.record(3).LastName, "Invalid");
    EXPECT_EQ(db.record(3).Organization, "Invalid");
    EXPECT_EQ(db.record(3).Category, 1);
    EXPECT_EQ(db.record(3).Note, "Imported Organization: 3M Company\r\nSt. Paul")
        << "the index line is kept before the card text";
    EXPECT_EQ(db.record(4).Organization, "Painted");
    EXPECT_EQ(db.record(4).Note, "After the bitmap");
    EXPECT_EQ(platform::beepCount(), 1u) << "one beep per invalid record";
}

TEST_F(CardfileImport, RefusalsLeaveTheDatabaseAlone) {
    std::string v31 = m_dir.file("NEW.CRD");
    writeFileBytes(v31, writeCardFile(Version::Cardfile31, {{"Plain", "Text", "", false}}).bytes);
    std::string notCards = m_dir.file("NOTES.TXT");
    writeFileBytes(notCards, "Just some text, not a card file.");
    std::string noCards = m_dir.file("EMPTY.CRD");
    writeFileBytes(noCards, writeCardFile(Version::Cardfile30, {}).bytes);
    std::string missing = m_dir.file("MISSING.CRD");

    // Two refusals carry no message and are told apart by their status alone. The other two name
    // the path in the message, so their expected texts are built from the temporary path.
    struct Case {
        std::string path;
        tlv::CardfileStatus status;
        std::optional<std::string> message;
    } cases[] = {
        {v31, tlv::CardfileStatus::Version31, std::nullopt},
        {notCards, tlv::CardfileStatus::NotCardFile,
         "The file " + notCards + " is not a Window's Card File."},
        {noCards, tlv::CardfileStatus::NoCards, std::nullopt},
        {missing, tlv::CardfileStatus::CannotOpen,
         "Cannot find the file " + missing + ".  Make sure no other application is using this file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Every case starts from its own database and a copy of it, so a refused file that changed
        // something cannot affect the next case.
        tlv::Database db = oneRecordDatabase();
        tlv::Database before = db;
        auto result = tlv::importCardfile(db, c.path);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.added, 0);
        EXPECT_EQ(db.records, before.records);
        EXPECT_FALSE(db.DirtyFlag);
    }
}

// A file cut in its index: the cards it holds are merged, the ones it lost are not made up.
TEST_F(CardfileImport, AFileCutShortGivesTheCardsItHolds) {
    cardfixture::CardFileImage image = writeCardFile(
        Version::Cardfile30, {{"Acme", "One", "", false}, {"Beta", "Two", "", false}, {"Core", "Three", "", false}});
    std::string path = m_dir.file("CUT.CRD");
    // The cut keeps the first index entry whole and only 10 bytes of the second. The header still
    // announces three cards, but only one entry can be read.
    writeFileBytes(path, image.bytes.substr(0, image.entryEnd[0] + 10));
    tlv::Database db = oneRecordDatabase();
    auto result = tlv::importCardfile(db, path);
    EXPECT_EQ(result.status, tlv::CardfileStatus::Imported);
    EXPECT_EQ(result.added, 1);
    // Cards lost with the index are counted by the same message as empty cards: three announced,
    // one added, two reported.
    EXPECT_EQ(result.message, tlv::emptyCardsMessage(2));
    ASSERT_EQ(db.recordCount(), 2);
    EXPECT_EQ(db.record(2).Organization, "Acme");
    EXPECT_EQ(db.record(2).Note, "") << "its text lay past the cut";

    // Now only the header is left, announcing three cards with no index entry behind it. The
    // status is NoCards, as for a file written with no cards, but here there is a message, and it
    // counts the three lost cards.
    writeFileBytes(path, image.bytes.substr(0, image.headerEnd));
    // The copy is taken after the first import, so it holds both Lee and Acme, and neither may be
    // touched.
    tlv::Database before = db;
    auto none = tlv::importCardfile(db, path);
    EXPECT_EQ(none.status, tlv::CardfileStatus::NoCards);
    EXPECT_EQ(none.message, tlv::emptyCardsMessage(3));
    EXPECT_EQ(db.records, before.records);
}

TEST_F(CardfileImport, MoreCardsThanTheIndexHoldsAreRefused) {
    std::string path = m_dir.file("MANY.CRD");
    writeFileBytes(path, writeCardFile(Version::Cardfile30, std::vector<Card>(3, {"Card", "", "", false})).bytes);
    tlv::Database db;
    // There is room for two more records and the file has three cards. The import is refused as a
    // whole: the count stays at kMaxRecords - 2 instead of filling up with the first two cards.
    db.records.resize(std::size_t(tlv::kMaxRecords - 2), tlv::newDatabaseRecord(1));
    auto result = tlv::importCardfile(db, path);
    EXPECT_EQ(result.status, tlv::CardfileStatus::Failed);
    ASSERT_TRUE(result.message);
    // Only the limit itself is looked for in the message, so the wording around it may change.
    EXPECT_NE(result.message->find(std::to_string(tlv::kMaxRecords)), std::string::npos);
    EXPECT_EQ(db.recordCount(), tlv::kMaxRecords - 2);
}

TEST_F(CardfileImport, RealDosCardFile) {
    const std::string dir = testsupport::realDataDir();
    const std::string path = dir + "/crd/DOS.CRD";
    // The test for an empty directory name comes first, since path would otherwise point at /crd
    // in the root of the drive.
    if (dir.empty() || !std::filesystem::exists(path))
        GTEST_SKIP() << "the real card files are not here";
    std::vector<testsupport::ListedCard> listed = testsupport::readCardListing(testsupport::readFileBytes(dir + "/crd/DOS.TXT"));
    ASSERT_FALSE(listed.empty());

    tlv::Database db = oneRecordDatabase();
    auto result = tlv::importCardfile(db, path);
    ASSERT_EQ(result.status, tlv::CardfileStatus::Imported);
    // This holds only while no listed card is empty, because the import leaves empty cards out of
    // the count.
    ASSERT_EQ(result.added, int(listed.size()));
    ASSERT_EQ(db.recordCount(), 1 + int(listed.size()));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        // Record 1 is Lee, so card i of the listing, counted from 0, is record i + 2.
        const tlv::ContactRecord& r = db.record(int(i) + 2);
        // The program's own validity rule picks the branch. The loop therefore checks how valid
        // and invalid titles end up in the record, not the rule itself.
        if (tlv::isValidIndexFields("", "", listed[i].title)) {
            EXPECT_EQ(r.Organization, listed[i].title);
            EXPECT_EQ(r.FirstName, "");
            EXPECT_EQ(r.Note, listed[i].text);
        } else {
            EXPECT_EQ(r.Organization, "Invalid");
            EXPECT_EQ(r.FirstName, "Invalid");
            EXPECT_EQ(r.Note, "Imported Organization: " + listed[i].title + "\r\n" + listed[i].text);
        }
        EXPECT_EQ(r.Category, 1);
    }
}

} // namespace
