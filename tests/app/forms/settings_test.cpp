// The settings windows as the user meets them: Global Settings (its defaults and the WIN.INI
// name, the user information that cannot be edited, OK needing a name, the autosave following
// "AutoSave Every"), DataBase Specific Setup (a short ".fns" replaced, captions and index
// choices edited in the list) and Modem Setup (the presets, Ok and Cancel, a damaged file).
#include "tests/app/forms/contact_book_fixture.h"

#include <filesystem>
#include <set>

#include "app/core/dial_sequence.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "zized/clb.h"

using namespace booktest;
using testsupport::readFileBytes;

namespace fs = std::filesystem;

namespace {

std::string winIni(const testsupport::TempDir& windows) {
    return (windows.path() / "WIN.INI").string();
}

HWND listWindow(host::Form& form, const char* list) {
    return VBGetControlHwnd(form.control(list));
}

// The user double-clicks row `row` of a choice list (scrolled into view first).
void doubleClickRow(host::Form& form, const char* list, int row) {
    HWND hwnd = listWindow(form, list);
    SendMessage(hwnd, LB_SETTOPINDEX, WPARAM(row), 0);
    RECT rc{};
    SendMessage(hwnd, LB_GETITEMRECT, WPARAM(row), LPARAM(&rc));
    testdisplay::doubleClickWindow(hwnd, rc.left + 20, (rc.top + rc.bottom) / 2);
}

// The user picks row `row` with the keyboard and presses the space bar, which edits it.
void editRowWithSpace(host::Form& form, const char* list, int row) {
    host::setProperty(form.control(list), "ListIndex", std::int32_t(row));
    host::setFocusTo(form.control(list));
    testdisplay::pressKey(VK_SPACE);
}

void clickOn(host::Form& form, const char* button) {
    HWND hwnd = VBGetControlHwnd(form.control(button));
    RECT rc;
    GetClientRect(hwnd, &rc);
    testdisplay::clickWindow(hwnd, rc.right / 2, rc.bottom / 2);
}

// The choice list editor's drop-down: a click on choice `choice`.
void pickChoice(HWND dropDown, int choice) {
    HWND list = GetDlgItem(dropDown, 300);
    RECT rc{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(choice), LPARAM(&rc));
    testdisplay::clickWindow(list, rc.left + 10, (rc.top + rc.bottom) / 2);
}

// The text editor laid over a row: its text replaced by typing, then Enter.
void retype(HWND editor, const std::string& text) {
    SetFocus(GetDlgItem(editor, 300));
    testdisplay::pressKey(VK_HOME);
    testdisplay::pressKey(VK_END, testdisplay::Shift);
    testdisplay::typeText(text + "\n");
}

} // namespace

class SettingsTest : public ContactBookTest {
protected:
    host::Form& window(const char* name) { return host::form(name); }
    std::optional<tlv::ChoiceList> fileList(const std::string& name) {
        return tlv::readChoiceListFile(home.file(name));
    }
    // Each platform dialog (the list's editors) is handled once, in the order given.
    void onDialogs(std::vector<std::function<void(HWND)>> steps) {
        auto remaining = std::make_shared<std::deque<std::function<void(HWND)>>>(steps.begin(), steps.end());
        auto handled = std::make_shared<std::set<WORD>>();
        driveDialogs([this, remaining, handled](HWND dialog) {
            if (handled->count(dialog.value())) return;
            handled->insert(dialog.value());
            if (remaining->empty()) {
                ADD_FAILURE() << "an unexpected dialog";
                SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            auto step = remaining->front();
            remaining->pop_front();
            step(dialog);
        });
    }
};

TEST_F(SettingsTest, WithoutTheFileTheDefaultsComeWithTheWinIniName) {
    start();
    ASSERT_TRUE(started());
    const tlv::ChoiceRows& g = session().globalSettings;
    ASSERT_EQ(g.size(), tlv::kGlobalSettingsItems);
    EXPECT_EQ(g.text(tlv::global::FullName), "Ann Lee");
    EXPECT_EQ(g.text(tlv::global::CompanyName), "Lee & Partners");
    EXPECT_EQ(g.selectedChoice(tlv::global::ModemPort), "None");
    EXPECT_EQ(g.fileName(tlv::global::CalculatorIcon), "CALC.EXE");
    EXPECT_FALSE(fs::exists(home.file(tlv::kGlobalSettingsFile))) << "the defaults are not written at start";
    // They are the list of the Global Settings window, which is loaded hidden.
    EXPECT_EQ(numberOf(window("GlobalForm").control("GSet"), "ListCount"), long(tlv::kGlobalSettingsItems));
    EXPECT_FALSE(window("GlobalForm").visible());

    // The name comes from WIN.INI at every start, whatever the file holds.
    WritePrivateProfileString("Tolvera", "Name", "Bo Ek", winIni(windows).c_str());
    writeGlobalSettings([](tlv::ChoiceList& g) { g.setText(tlv::global::FullName, "Someone Else"); });
    start();
    EXPECT_EQ(session().globalSettings.text(tlv::global::FullName), "Bo Ek");

    // A damaged file gives the defaults too.
    m_book.reset();
    testsupport::writeFileBytes(home.file(tlv::kGlobalSettingsFile), std::string("\x25\x00garbage", 9));
    start();
    EXPECT_EQ(session().globalSettings.size(), tlv::kGlobalSettingsItems);
    EXPECT_EQ(session().globalSettings.fileName(tlv::global::FileManagerIcon), "WINFILE.EXE");
}

TEST_F(SettingsTest, TheUserInformationIsNotEditedAndOkWritesTheFile) {
    start();
    int tones = 0;
    std::string editedName;
    driveForm("GlobalForm", [&](host::Form& f) {
        EXPECT_EQ(testdisplay::nativeTitle(f.hwnd()), "Global Settings");
        tones = testdisplay::toneCount();
        editRowWithSpace(f, "GSet", int(tlv::global::FullName));
        tones = testdisplay::toneCount() - tones;
        editedName = session().globalSettings.text(tlv::global::FullName);
        // "Save Layout" (a yes/no) flips at once; OK keeps it.
        doubleClickRow(f, "GSet", int(tlv::global::SaveLayout));
        clickOn(f, "OK");
    });
    choose("mnuGlobalSettings");
    EXPECT_EQ(tones, 1);
    EXPECT_EQ(editedName, "Ann Lee");
    EXPECT_FALSE(window("GlobalForm").visible());
    std::optional<tlv::ChoiceList> saved = fileList(tlv::kGlobalSettingsFile);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), tlv::kGlobalSettingsItems);
    EXPECT_EQ(saved->boolean(tlv::global::SaveLayout), 0);
    EXPECT_EQ(saved->text(tlv::global::FullName), "Ann Lee");
    EXPECT_TRUE(shown.empty());
}

TEST_F(SettingsTest, OkWantsANameAndEscapeStillCloses) {
    WritePrivateProfileString("Tolvera", "Name", nullptr, winIni(windows).c_str());
    start();
    bool stayed = false;
    driveForm("GlobalForm", [&](host::Form& f) {
        clickOn(f, "OK");
        stayed = f.visible();
        // The name cannot be typed here (it is the installation's): Esc closes the window
        // without writing the file.
        testdisplay::pressKey(VK_ESCAPE);
    });
    choose("mnuGlobalSettings");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, Shown{"message: Please enter your name in the \"Full Name\" field."});
    EXPECT_FALSE(window("GlobalForm").visible());
    EXPECT_FALSE(fs::exists(home.file(tlv::kGlobalSettingsFile)));
}

TEST_F(SettingsTest, TheAutosaveFollowsAutoSaveEvery) {
    const std::string book =
        writeDatabase("BOOK.TDB", {person("Ann", "Lee", "Acme"), person("Bob", "Smith")});
    writeGlobalSettings([](tlv::ChoiceList& g) {
        g.setSelection(tlv::global::AutoSaveEvery, 5); // "Half an hour"
        g.setBoolean(tlv::global::AutomaticBackup, 0);
    });
    start(book);
    EXPECT_EQ(numberOf(control("SaveTimer"), "Interval"), 6000);
    EXPECT_NE(numberOf(control("SaveTimer"), "Enabled"), 0);
    typeInto("Title", "Dr");
    clickField("City");
    testdisplay::advanceClock(299 * 6000);
    EXPECT_TRUE(session().DirtyFlag());
    testdisplay::advanceClock(6000);
    EXPECT_FALSE(session().DirtyFlag()) << "saved at the 300th tick";

    // "Minute" chosen in the window: the timer follows after OK.
    onDialogs({[](HWND dropDown) { pickChoice(dropDown, 1); }});
    driveForm("GlobalForm", [&](host::Form& f) {
        editRowWithSpace(f, "GSet", int(tlv::global::AutoSaveEvery));
        clickOn(f, "OK");
    });
    choose("mnuGlobalSettings");
    EXPECT_EQ(session().globalSettings.selectedChoice(tlv::global::AutoSaveEvery), "Minute");
    typeInto("Title", "Prof");
    clickField("City");
    testdisplay::advanceClock(10 * 6000);
    EXPECT_FALSE(session().DirtyFlag());
    EXPECT_EQ(tlv::unpackRecord(readFileBytes(book).data()).Title, "ProfDr"); // typed at the start

    // "Disabled": the timer stops.
    session().globalSettings.setSelection(tlv::global::AutoSaveEvery, 0);
    main().globalSettingsApplied();
    EXPECT_EQ(numberOf(control("SaveTimer"), "Enabled"), 0);
}

TEST_F(SettingsTest, AShortSettingsFileOfADatabaseIsReplacedByTheDefaults) {
    const std::string book = writeDatabase("BOOK.TDB", {person("Ann", "Lee", "Acme")});
    tlv::ChoiceList shortList(tlv::databaseSettingsDefaults());
    tlv::ChoiceList first22;
    for (std::size_t i = 0; i < 22; ++i)
        first22.append(HGLOBAL(CLB_Duplicate(shortList.item(i).value())));
    first22.setText(tlv::fns::FirstFieldName + 5, "Town");
    ASSERT_TRUE(tlv::writeChoiceListFile(tlv::companionName(book, "fns"), first22));
    start(book);
    ASSERT_EQ(session().databaseSettings.size(), tlv::kDatabaseSettingsItems);
    EXPECT_EQ(session().databaseSettings.text(tlv::fns::FirstFieldName + 5), "City");
    std::optional<tlv::ChoiceList> rewritten = tlv::readChoiceListFile(tlv::companionName(book, "fns"));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->size(), tlv::kDatabaseSettingsItems);
    EXPECT_EQ(rewritten->text(tlv::fns::CategoryView), "511");
    EXPECT_EQ(caption("FL", 5), "City");
}

TEST_F(SettingsTest, CaptionsAndIndexChosenInTheDatabaseSetupShowOnTheMainWindow) {
    tlv::ContactRecord ann = person("Ann", "Lee", "Acme");
    ann.City = "Oslo";
    tlv::ContactRecord bob = person("Bob", "Smith");
    bob.City = "Bergen";
    const std::string book = writeDatabase("BOOK.TDB", {ann, bob});
    start(book);
    ASSERT_EQ(indexCaptions(), (std::vector<std::string>{"Ann Lee Acme", "Bob Smith"}));
    const int cityName = int(tlv::fns::FirstFieldName) + 5;
    onDialogs({[](HWND editor) { retype(editor, "Town"); }, [](HWND dropDown) { pickChoice(dropDown, 4); }});
    driveForm("FNSForm", [&](host::Form& f) {
        EXPECT_EQ(testdisplay::nativeTitle(f.hwnd()), "DataBase Specific Setup");
        doubleClickRow(f, "FNS", cityName);
        editRowWithSpace(f, "FNS", int(tlv::fns::FirstIndex)); // "First Index": City
        clickOn(f, "OK");
    });
    choose("mnuDatabaseSetup");
    EXPECT_EQ(caption("FL", 5), "Town");
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Bergen Smith", "Oslo Lee Acme"}));
    EXPECT_EQ(text("FirstName"), "Ann") << "the current record stays";
    std::optional<tlv::ChoiceList> saved = tlv::readChoiceListFile(tlv::companionName(book, "fns"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text(std::size_t(cityName)), "Town");
    EXPECT_EQ(saved->selectedChoice(tlv::fns::FirstIndex), "City");

    // The next start of the book shows them as they were left.
    start(book);
    EXPECT_EQ(caption("FL", 5), "Town");
}

TEST_F(SettingsTest, ModemSetupPresetsOkAndCancel) {
    // A damaged "MODEM.CFG" is replaced by the defaults at start-up.
    testsupport::writeFileBytes(home.file(tlv::kModemSetupFile), std::string("\x08\x00\x01", 3));
    start();
    std::optional<tlv::ChoiceList> file = fileList(tlv::kModemSetupFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(2), "^MATV1=0^M");
    HCTL con = window("ModemForm").control("Con");

    choose("mnuModem");
    host::Form& modem = window("ModemForm");
    ASSERT_TRUE(modem.visible());
    EXPECT_EQ(testdisplay::nativeTitle(modem.hwnd()), "Modem Setup");
    tlv20::FormListRows rows("ModemForm", "Con");
    onDialogs({[](HWND dropDown) { pickChoice(dropDown, 4); }, // "US Robotics"
               [](HWND editor) { retype(editor, "ATZ^M"); }});
    editRowWithSpace(modem, "Con", 0);
    EXPECT_EQ(rows.text(2), "^M~ATX4E0V1^M");
    EXPECT_EQ(rows.text(5), "ATH^M");
    doubleClickRow(modem, "Con", 2);
    EXPECT_EQ(rows.text(2), "ATZ^M");
    EXPECT_EQ(rows.selectedChoice(0), "Current Settings");
    clickOn(modem, "OKButton");
    EXPECT_FALSE(modem.visible());
    file = fileList(tlv::kModemSetupFile);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(2), "ATZ^M");

    // Cancel puts back what the file holds.
    choose("mnuModem");
    onDialogs({[](HWND editor) { retype(editor, "ATX^M"); }});
    doubleClickRow(modem, "Con", 2);
    EXPECT_EQ(rows.text(2), "ATX^M");
    testdisplay::pressKey(VK_ESCAPE);
    EXPECT_FALSE(modem.visible());
    EXPECT_EQ(rows.text(2), "ATZ^M");
    EXPECT_EQ(numberOf(con, "ListCount"), 8);
}
