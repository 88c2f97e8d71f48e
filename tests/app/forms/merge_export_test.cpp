// The merges of "&Merge DataBase with" and the file outputs of "&All Marked Records" through
// the main window, on files made here: what each asks, what it adds or writes, what the index
// shows after, and the files it refuses with the open database left as it was.
#include "tests/app/forms/contact_book_fixture.h"

#include <filesystem>

#include "app/core/cardfile_import.h"
#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/template_file.h"
#include "app/core/vcard.h"
#include "app/forms/field_composer.h"
#include "app/forms/list_rows.h"
#include "platform/keys.h"
#include "tests/support/card_listing.h"
#include "tests/support/cardfile_writer.h"

using namespace booktest;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;
using tlv::TemplateItem;

namespace {

std::vector<TemplateItem> fields(std::initializer_list<const char*> names) {
    std::vector<TemplateItem> rows;
    for (const char* name : names) {
        if (std::string_view(name) == "Space") {
            rows.push_back(tlv::makeFormattingItem(tlv::TemplateKind::Character));
            rows.back().selection = 1;
        } else {
            rows.push_back(tlv::makeFieldItem(name));
        }
    }
    return rows;
}

} // namespace

class MergeExportTest : public ContactBookTest {
protected:
    void startOnBook(const std::vector<TemplateItem>& standard = fields({"LastName"})) {
        ASSERT_TRUE(tlv::writeTemplateFile(home.file("default.elf"), standard));
        book = writeDatabase("BOOK.TDB", {person("Ann", "Lee", "Acme"), person("Bob", "Smith")});
        start(book);
        ASSERT_TRUE(started());
        clickField("City");
    }
    void useTemplate(const std::vector<TemplateItem>& rows) {
        ASSERT_TRUE(tlv::writeTemplateFile(home.file("T.ELF"), rows));
        m_book->fieldComposer().load();
        m_book->fieldComposer().loadTemplate(home.file("T.ELF"));
    }
    std::string lastNames() {
        std::string names;
        for (const tlv::ContactRecord& r : session().db.records)
            names += r.LastName + ";";
        return names;
    }
    std::string mpCount() {
        return std::get<std::string>(host::getProperty(host::form("MP").control("Num"), "Caption"));
    }
    std::string book;
};

TEST_F(MergeExportTest, MergingTheOpenFileDoublesItAndBadFilesChangeNothing) {
    startOnBook();
    answer({chooseFile(book)});
    choose("mnuMergeTolvera");
    EXPECT_EQ(shown, Shown{"dialog: Merge Tolvera File..."});
    EXPECT_EQ(lastNames(), "Lee;Smith;Lee;Smith;");
    EXPECT_EQ(indexCaptions().size(), 4u);
    EXPECT_EQ(caption("TOTALREC"), "Records 4/4");
    EXPECT_EQ(mpCount(), "2");
    EXPECT_FALSE(host::form("MP").visible());
    EXPECT_TRUE(session().DirtyFlag());
    EXPECT_EQ(text("LastName"), "Lee") << "the current record stays selected";

    // A file of an older version, a file that is no database, a cancelled dialog.
    tlv::ContactRecord old = person("Cy", "Ng");
    old.Version = "1.5";
    std::string older = writeDatabase("OLD.TDB", {old});
    writeFileBytes(home.file("NOTES.TDB"), std::string(5000, 'x'));
    shown.clear();
    answer({chooseFile(older), ok(), chooseFile(home.file("NOTES.TDB")), ok(), cancel()});
    for (int k = 0; k < 3; ++k)
        choose("mnuMergeTolvera");
    auto refused = [](const std::string& file) {
        return "message: The file " + file +
               " was created using a version of Tolvera previous to V2.0.  Open this file using this version "
               "of "
               "Tolvera and save it again.  While saving, Tolvera will convert the file format.";
    };
    EXPECT_EQ(shown, (Shown{"dialog: Merge Tolvera File...", refused(older), "dialog: Merge Tolvera File...",
                            refused(home.file("NOTES.TDB")), "dialog: Merge Tolvera File..."}));
    EXPECT_EQ(lastNames(), "Lee;Smith;Lee;Smith;");

    // A file with a piece of a record at its end: the whole records are merged.
    testsupport::writeFileBytes(home.file("CUT.TDB"), databaseBytes({person("Cy", "Ng")}) + std::string(1000, 'x'));
    answer({chooseFile(home.file("CUT.TDB"))});
    choose("mnuMergeTolvera");
    EXPECT_EQ(lastNames(), "Lee;Smith;Lee;Smith;Ng;");

    // Without an open database there is nothing to merge into.
    choose("mnuClose");
    EXPECT_FALSE(enabled(control("mnuMerge")));
}

TEST_F(MergeExportTest, CommaDelimitedFilesAreReadByTheTemplate) {
    startOnBook(fields({"LastName", "Address", "City"}));
    writeFileBytes(home.file("in.txt"), "Ng,\"1 Main St, Apt 2\",Oslo\r\nOk,\"Box \"\"4\"\"\",Rome\r\n");
    answer({ok(), chooseFile(home.file("in.txt"))});
    choose("mnuMergeDelimited");
    EXPECT_EQ(shown, (Shown{"message: " + std::string(tlv::kDelimitedImportNotice),
                            "dialog: Merge Comma Delimted File..."}));
    ASSERT_EQ(session().RecordCount(), 4);
    EXPECT_EQ(session().db.record(3).Address, "1 Main St, Apt 2");
    EXPECT_EQ(session().db.record(4).Address, "Box \"4\"");
    EXPECT_EQ(session().db.record(4).City, "Rome");
    EXPECT_EQ(indexCaptions().size(), 4u);
    EXPECT_EQ(mpCount(), "2");
    EXPECT_EQ(host::Screen::MousePointer(), 0) << "the hourglass goes again";

    // The Character row of [FirstName, Space, LastName] reads nothing; a short last record is
    // checked like any other and keeps its text in Note.
    useTemplate(fields({"FirstName", "Space", "LastName"}));
    writeFileBytes(home.file("names.txt"), "Cy,Ng,Di,Ru,7 Up");
    shown.clear();
    answer({ok(), chooseFile(home.file("names.txt"))});
    choose("mnuMergeDelimited");
    ASSERT_EQ(session().RecordCount(), 7);
    EXPECT_EQ(session().db.record(6).FirstName, "Di");
    EXPECT_EQ(session().db.record(6).LastName, "Ru");
    EXPECT_EQ(session().db.record(7).FirstName, "Invalid");
    EXPECT_EQ(session().db.record(7).Note, "Imported FirstName: 7 Up\r\n");

    // A file that is not there, and a template that reads no value: the database stays.
    shown.clear();
    useTemplate(fields({"Space"}));
    answer({ok(), chooseFile(home.file("gone.txt")), ok(), ok(), chooseFile(home.file("names.txt"))});
    choose("mnuMergeDelimited");
    choose("mnuMergeDelimited");
    ASSERT_EQ(shown.size(), 6u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[2], "message: Cannot open the file \"" + home.file("gone.txt") + "\" for input.");
    EXPECT_EQ(shown[5], "message: " + std::string(tlv::kTemplateWithoutFieldsMessage));
    EXPECT_EQ(session().RecordCount(), 7);
}

TEST_F(MergeExportTest, CardFilesTellWhatTheyDoAndRefuseVersionThreeOne) {
    using cardfixture::Version;
    startOnBook();
    writeFileBytes(
        home.file("CARDS.CRD"),
        cardfixture::writeCardFile(Version::Cardfile30, {{"Acme Tools", "12 Mill Road\r\nLeeds", "", false},
                                                         {"3M Company", "St. Paul", "", false}})
            .bytes);
    writeFileBytes(home.file("NEW.CRD"),
                   cardfixture::writeCardFile(Version::Cardfile31, {{"Plain", "Text", "", false}}).bytes);
    writeFileBytes(home.file("NOTES.CRD"), "Just some text, not a card file.");

    answer({ok(), chooseFile(home.file("CARDS.CRD"))});
    choose("mnuMergeCardFile");
    EXPECT_EQ(shown, (Shown{"window: CRDNOTICE", "dialog: Merge Window's Card File..."}));
    ASSERT_EQ(session().RecordCount(), 4);
    EXPECT_EQ(session().db.record(3).Organization, "Acme Tools");
    EXPECT_EQ(session().db.record(3).Note, "12 Mill Road\r\nLeeds");
    EXPECT_EQ(session().db.record(4).Organization, "Invalid");
    EXPECT_EQ(session().db.record(4).FirstName, "Invalid");
    EXPECT_EQ(session().db.record(4).Note, "Imported Organization: 3M Company\r\nSt. Paul");
    EXPECT_EQ(indexCaptions().size(), 4u);
    EXPECT_EQ(caption("TOTALREC"), "Records 4/4");

    shown.clear();
    answer({ok(), chooseFile(home.file("NEW.CRD")), ok(), ok(), chooseFile(home.file("NOTES.CRD")), ok(),
            ok(), cancel()});
    for (int k = 0; k < 3; ++k)
        choose("mnuMergeCardFile");
    EXPECT_EQ(shown, (Shown{"window: CRDNOTICE", "dialog: Merge Window's Card File...", "window: CRDFF",
                            "window: CRDNOTICE", "dialog: Merge Window's Card File...",
                            "message: The file " + home.file("NOTES.CRD") + " is not a Window's Card File.",
                            "window: CRDNOTICE", "dialog: Merge Window's Card File..."}));
    EXPECT_EQ(session().RecordCount(), 4);
    EXPECT_EQ(std::get<std::string>(host::getProperty(host::form("CRDFF").control("Notice", 0), "Caption")),
              tlv::kCardfile31Notice);
}

TEST_F(MergeExportTest, TheRealDosCardFileGivesItsSevenCards) {
    const std::string dir = testsupport::realDataDir();
    const std::string file = dir + "/crd/DOS.CRD";
    if (dir.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "the real card files are not here";
    startOnBook();
    answer({ok(), chooseFile(file)});
    choose("mnuMergeCardFile");
    ASSERT_EQ(session().RecordCount(), 2 + 7);
    auto listed = testsupport::readCardListing(testsupport::readFileBytes(dir + "/crd/DOS.TXT"));
    ASSERT_EQ(listed.size(), 7u);
    // The last card's title is Chinese: "Invalid", its title kept before its text.
    EXPECT_EQ(session().db.record(9).Organization, "Invalid");
    EXPECT_EQ(session().db.record(9).Note,
              "Imported Organization: " + listed[6].title + "\r\n" + listed[6].text);
    EXPECT_EQ(session().db.record(3).Organization, listed[0].title);
    EXPECT_EQ(indexCaptions().size(), 9u);
}

TEST_F(MergeExportTest, TheMarkedRecordsOfTheViewAreAppendedOrWritten) {
    startOnBook();
    testdisplay::pressKey('S', testdisplay::Control); // Ann marked
    const std::string out = home.file("OUT.TDB");

    answer({chooseFile(out), yes()});
    choose("mnuMarkedAppend");
    EXPECT_EQ(shown, (Shown{"dialog: Append To...", "question: The DataBase file " + out +
                                                        " does not exist, would you like to create it?"}));
    ASSERT_EQ(readFileBytes(out).size(), tlv::kDatabaseRecordSize);
    EXPECT_EQ(tlv::unpackRecord(readFileBytes(out).data()).LastName, "Lee");
    answer({chooseFile(out)});
    choose("mnuMarkedAppend");
    EXPECT_EQ(readFileBytes(out).size(), 2 * tlv::kDatabaseRecordSize);
    EXPECT_EQ(lastNames(), "Lee;Smith;") << "the open database is not changed";

    shown.clear();
    answer({chooseFile(home.file("out.txt"))});
    choose("mnuMarkedAppend");
    EXPECT_EQ(shown, (Shown{"dialog: Append To...", "message: File name must end with .TDB"}));

    // Written twice through the template: the second set after the first, in Windows ANSI.
    clearField("LastName");
    testdisplay::typeText("L\xC3\xA9vy");
    const std::string text = home.file("names.txt");
    answer({chooseFile(text), chooseFile(text)});
    choose("mnuMarkedExport");
    choose("mnuMarkedExport");
    EXPECT_EQ(readFileBytes(text), "L\xE9vy\r\nL\xE9vy\r\n");

    // Nothing marked: the append writes nothing and makes no file; the export makes an empty one.
    choose("mnuUnmarkAll");
    answer({chooseFile(home.file("NONE.TDB")), yes(), chooseFile(home.file("none.txt"))});
    choose("mnuMarkedAppend");
    choose("mnuMarkedExport");
    EXPECT_FALSE(std::filesystem::exists(home.file("NONE.TDB")));
    EXPECT_EQ(readFileBytes(home.file("none.txt")), "");
}

// vCard both ways: the cards come in as records (with what could not be kept told after), the
// marked records go out as vCard 3.0, a file that is there replaced only when the user says so.
TEST_F(MergeExportTest, VCardsAreMergedAndTheMarkedRecordsWrittenAsCards) {
    startOnBook();
    const std::string cards = home.file("cards.vcf");
    const std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Cy;;;\r\nFN:Cy Ng\r\nORG:Ng & Co\r\n"
                             "TEL;TYPE=WORK:+44 113 496 0000\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dee M\xC3\xBCller\r\nX-SHOE-SIZE:42\r\n"
                             "BDAY:19800101\r\nEND:VCARD\r\n";
    writeFileBytes(cards, text);
    tlv::Database copy;
    std::string report = tlv::importVCardText(copy, {}, text).report.text();
    ASSERT_FALSE(report.empty()) << "the birthday has no field";
    report.pop_back(); // the message window's lines end in CR LF, the last in nothing
    for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 2))
        report.insert(at, "\r");

    answer({chooseFile(cards)});
    choose("mnuMergeVCard");
    EXPECT_EQ(shown, (Shown{"dialog: Merge vCard File...", "message: " + report}));
    EXPECT_EQ(lastNames(), "Lee;Smith;Ng;M\xFCller;");
    EXPECT_EQ(session().db.record(3).Phone, "+44 113 496 0000");
    EXPECT_EQ(indexCaptions().size(), 4u);
    EXPECT_EQ(caption("TOTALREC"), "Records 4/4");
    EXPECT_TRUE(session().DirtyFlag());

    // A file that holds no card adds nothing; a cancelled dialog does nothing.
    writeFileBytes(home.file("none.vcf"), "Just some text.\r\n");
    shown.clear();
    answer({chooseFile(home.file("none.vcf")), ok(), cancel()});
    choose("mnuMergeVCard");
    choose("mnuMergeVCard");
    EXPECT_EQ(shown, (Shown{"dialog: Merge vCard File...", "message: Lines outside any card, skipped: 1",
                            "dialog: Merge vCard File..."}));
    EXPECT_EQ(lastNames(), "Lee;Smith;Ng;M\xFCller;");

    // Ann marked: one card, in UTF-8.
    testdisplay::pressKey('S', testdisplay::Control);
    const std::string out = home.file("out.vcf");
    answer({chooseFile(out)});
    choose("mnuMarkedVCard");
    const std::string written = readFileBytes(out);
    EXPECT_EQ(written.find("BEGIN:VCARD\r\nVERSION:3.0\r\n"), 0u);
    EXPECT_NE(written.find("\r\nN:Lee;Ann;;;\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("BEGIN:VCARD", 1), std::string::npos) << "only the marked record";

    // Written again: the file is replaced only after the question.
    writeFileBytes(out, "kept");
    shown.clear();
    answer({chooseFile(out), no(), chooseFile(out), yes()});
    choose("mnuMarkedVCard");
    EXPECT_EQ(readFileBytes(out), "kept");
    choose("mnuMarkedVCard");
    EXPECT_EQ(readFileBytes(out), written);
    EXPECT_EQ(shown, (Shown{"dialog: Export to vCard File", "question: " + tlv::fileExistsQuestion(out),
                            "dialog: Export to vCard File", "question: " + tlv::fileExistsQuestion(out)}));
}

// A CSV file with a header row: the columns shown with the fields their names suggest, one
// changed by the user, the mapping kept as a template, then one record per row.
TEST_F(MergeExportTest, CsvColumnsAreMappedInTheirWindowThenImported) {
    startOnBook();
    const std::string csv = home.file("contacts.csv");
    writeFileBytes(csv, "First Name,Last Name,Company,Shoe Size\r\n"
                        "Cy,Ng,\"Ng, Sons & Co\",42\r\n"
                        "Dee,M\xC3\xBC" "ller,,40\r\n");
    std::vector<std::string> captions;
    std::vector<int> guessed;
    auto mapAndImport = [&](bool saveFirst) {
        return act([&, saveFirst](host::Form& map) {
            HCTL list = map.control("Columns");
            captions.clear();
            guessed.clear();
            for (const TemplateItem& row : tlv::templateRows(tlv20::ListRows(list))) {
                captions.push_back(row.caption);
                guessed.push_back(row.selection);
            }
            // "Shoe Size" into Title, through its drop-down (the next answer).
            host::setProperty(list, "ListIndex", std::int32_t(3));
            testdisplay::pressKey(VK_SPACE);
            if (saveFirst) clickControl(map.control("SaveMapping"));
            clickControl(map.control("Import"));
        });
    };
    answer({chooseFile(csv), mapAndImport(true), pickChoice(4), chooseFile("SHOES")});
    choose("mnuMergeCsv");
    EXPECT_EQ(shown, (Shown{"dialog: Merge CSV File...", "form: CSV Columns", "dialog: ",
                            "chooser: Save Composer File"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"First Name", "Last Name", "Company", "Shoe Size"}));
    EXPECT_EQ(guessed, (std::vector<int>{2, 3, 1, 0})) << "FirstName, LastName, Organization, Blank Field";
    EXPECT_EQ(lastNames(), "Lee;Smith;Ng;M\xFCller;");
    EXPECT_EQ(session().db.record(3).Organization, "Ng, Sons & Co");
    EXPECT_EQ(session().db.record(3).Title, "42");
    EXPECT_EQ(indexCaptions().size(), 4u);
    EXPECT_EQ(tlv::readTemplateFile(home.file("SHOES.ELF")),
              (std::vector<TemplateItem>{tlv::makeFieldItem("FirstName"), tlv::makeFieldItem("LastName"),
                                         tlv::makeFieldItem("Organization"), tlv::makeFieldItem("Title")}));

    // Cancelled in the window: nothing added. A file without a header: said so.
    answer({chooseFile(csv), act([](host::Form& map) { clickControl(map.control("Abandon")); })});
    choose("mnuMergeCsv");
    writeFileBytes(home.file("empty.csv"), "");
    shown.clear();
    answer({chooseFile(home.file("empty.csv"))});
    choose("mnuMergeCsv");
    EXPECT_EQ(shown, (Shown{"dialog: Merge CSV File...",
                            "message: The file " + home.file("empty.csv") + " has no header row naming its columns."}));
    EXPECT_EQ(lastNames(), "Lee;Smith;Ng;M\xFCller;");
}
