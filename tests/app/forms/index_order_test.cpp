// The index order ignoring accents, a database option beside its ".fns": the switch in the
// DataBase Specific Setup window stored in the ".tlo" and read back at the next start, the index
// in that order in both displays (folders: "Ä" under "A"), new entries placed in it and the typed
// search walking it; off, the list keeps its own order and no file changes.
#include "tests/app/forms/contact_book_fixture.h"

#include <algorithm>
#include <filesystem>

#include "app/core/database_options.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user.h"

using namespace booktest;
using testsupport::readFileBytes;

namespace {

// Cities, the index made of the city alone (a name may not start with "\xC4"), so that each
// caption is the name itself. In the folded order: adam, aesir,
// afra, arzte, bo, mueller, muller, muller (Müller after Muller, the program's order deciding),
// strasbourg, strasse, strassen.
const std::vector<std::string> kNames = {"Strassen", "M\xFCller", "Bo",   "\xC4rzte",   "Muller",    "Adam",
                                         "Afra",     "\xC6sir",   "Mueller", "Stra\xDF" "e", "Strasbourg"};
const std::vector<std::string> kFolded = {"Adam",    "\xC6sir", "Afra",      "\xC4rzte",    "Bo",      "Mueller",
                                          "Muller",  "M\xFCller", "Strasbourg", "Stra\xDF" "e", "Strassen"};

std::vector<tlv::ContactRecord> people() {
    std::vector<tlv::ContactRecord> records;
    for (const std::string& name : kNames) {
        records.push_back(person("Al", "Ng"));
        records.back().City = name;
    }
    return records;
}

// The list's own order: lstrcmp's, equal captions in record order.
std::vector<std::string> programOrder(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

} // namespace

class IndexOrderTest : public ContactBookTest {
protected:
    void startOn(bool folders) {
        book = writeDatabase("BOOK.TDB", people());
        writeDatabaseSettings(book, [folders](tlv::ChoiceList& fns) {
            fns.setBoolean(tlv::fns::FolderMode, folders ? 1 : 0);
            fns.setSelection(tlv::fns::FirstIndex, 4); // City
            for (std::size_t i = 1; i < 4; ++i) fns.setSelection(tlv::fns::FirstIndex + i, 0);
        });
        start(book);
        ASSERT_TRUE(started());
    }
    // Opens the DataBase Specific Setup window, reads its check box, clicks it when `toggle`, OK;
    // with a `screenshot` name, the window is saved before OK.
    bool setUpDatabase(bool toggle, const char* screenshot = nullptr) {
        bool checked = false;
        driveForm("FNSForm", [&](host::Form& f) {
            checked = numberOf(f.control("FoldIndex"), "Value") == 1;
            if (toggle) clickControl(f.control("FoldIndex"));
            if (screenshot) {
                testdisplay::pumpUntilIdle();
                EXPECT_TRUE(testdisplay::saveWindowPng(f.hwnd(), testsupport::screenshotPath(screenshot).c_str(),
                                                       testdisplay::Area::Window));
            }
            clickControl(f.control("OK"));
        });
        choose("mnuDatabaseSetup");
        return checked;
    }
    // What the ".fns" holds, row by row (its item handles left out, which change as it is written).
    std::vector<std::string> settingsRows() {
        std::vector<std::string> rows;
        if (std::optional<tlv::ChoiceList> list = tlv::readChoiceListFile(settingsFile()))
            for (std::size_t i = 0; i < list->size(); ++i)
                rows.push_back(std::to_string(list->itemType(i)) + ":" + list->text(i) + ":" + list->fileName(i) + ":" +
                               std::to_string(list->boolean(i)) + ":" + list->selectedChoice(i));
        return rows;
    }
    std::string optionsFile() { return tlv::databaseOptionsName(book); }
    std::string settingsFile() { return tlv::companionName(book, "fns"); }
    std::string book;
};

TEST_F(IndexOrderTest, TheSwitchIsStoredInItsOwnFileAndKeptAtTheNextStart) {
    startOn(false);
    ASSERT_NE(programOrder(kNames), kFolded) << "the names must tell the two orders apart";

    // Off at first: the list's own order; OK with the box untouched writes no option file.
    EXPECT_EQ(indexCaptions(), programOrder(kNames));
    EXPECT_FALSE(setUpDatabase(false));
    EXPECT_FALSE(std::filesystem::exists(optionsFile()));
    const std::vector<std::string> fns = settingsRows();
    ASSERT_EQ(fns.size(), tlv::kDatabaseSettingsItems);

    // On: the folded order, the option in the ".tlo", the ".fns" as it was.
    EXPECT_FALSE(setUpDatabase(true, "database-setup-fold-index.png"));
    EXPECT_EQ(indexCaptions(), kFolded);
    EXPECT_EQ(readFileBytes(optionsFile()), "FoldIndexOrder=1\r\n");
    EXPECT_EQ(settingsRows(), fns);

    // The next start reads it back: the box checked, the folded order.
    start(book);
    EXPECT_EQ(indexCaptions(), kFolded);
    EXPECT_TRUE(setUpDatabase(true));
    EXPECT_EQ(readFileBytes(optionsFile()), "FoldIndexOrder=0\r\n");
    EXPECT_EQ(indexCaptions(), programOrder(kNames));
    EXPECT_EQ(settingsRows(), fns);
}

TEST_F(IndexOrderTest, FoldersFileAccentedLettersUnderTheirBaseLetter) {
    startOn(true);
    std::vector<std::string> rows = indexRows();
    auto folder = [&](const std::string& letter) {
        auto at = std::find(rows.begin(), rows.end(), letter);
        std::vector<std::string> entries;
        if (at == rows.end()) return entries;
        for (++at; at != rows.end() && at->size() > 1; ++at) entries.push_back(*at);
        return entries;
    };
    // Without the option a caption starting with "\xC4" or "\xC6" has no letter: the entry is
    // captioned Organization, LastName, FirstName instead.
    EXPECT_EQ(folder("A"), (std::vector<std::string>{"Adam", "Afra"}));
    EXPECT_EQ(folder("N"), (std::vector<std::string>{"Ng Al", "Ng Al"}));

    setUpDatabase(true);
    rows = indexRows();
    EXPECT_EQ(folder("A"), (std::vector<std::string>{"Adam", "\xC6sir", "Afra", "\xC4rzte"}));
    EXPECT_EQ(folder("N"), std::vector<std::string>{});
    EXPECT_EQ(folder("M"), (std::vector<std::string>{"Mueller", "Muller", "M\xFCller"}));
    EXPECT_EQ(folder("S"), (std::vector<std::string>{"Strasbourg", "Stra\xDF" "e", "Strassen"}));
    EXPECT_EQ(rows.back(), "Z") << "nothing left unfiled";
    EXPECT_EQ(indexCaptions(), kFolded);
}

TEST_F(IndexOrderTest, NewEntriesAndTheTypedSearchFollowTheFoldedOrder) {
    for (bool folders : {false, true}) {
        SCOPED_TRACE(folders ? "folders" : "sorted list");
        std::filesystem::remove(tlv::databaseOptionsName(home.file("BOOK.TDB")));
        startOn(folders);
        setUpDatabase(true);
        // A new record files where the folded order puts it: "arz" before "arzte".
        clickField("City");
        testdisplay::pressKey(VK_F7);
        typeInto("FirstName", "Al");
        typeInto("City", "Arz");
        clickField("FirstName");
        std::vector<std::string> expected = kFolded;
        expected.insert(expected.begin() + 3, "Arz");
        EXPECT_EQ(indexCaptions(), expected);

        // The typed search walks the list as it stands.
        index().selectEntry(1 + int(std::find(kNames.begin(), kNames.end(), "Adam") - kNames.begin()));
        index().focus();
        testdisplay::pumpUntilIdle();
        testdisplay::typeText("stra");
        for (const char* name : {"Strasbourg", "Stra\xDF" "e", "Strassen", "Strasbourg"}) {
            testdisplay::pressKey(VK_RETURN);
            EXPECT_EQ(text("City"), name);
        }
    }
}
