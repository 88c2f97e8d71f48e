// The contact book as a user meets it, under a real X server and a window manager (openbox),
// driven with xdotool only: the mouse at the controls' places, the keys typed; nothing inside the
// programs is reached. Tolvera is installed with SETUP.EXE from a distribution made the way
// `make dist` makes it, then started with the command of its desktop entry. A database is made,
// five contacts typed into it and given their categories; the Search window and typing into the
// index find them; a record is copied to the desktop's clipboard and read with xclip; records are
// marked, a label and a form designed, and the labels printed into a PDF file whose text is read
// back; the marked records are written to a text file, a Cardfile file and a comma-delimited file
// merged in; the program is left and started again, and its window and quick access entry are
// still there. Every step saves a picture of the screen (e2e-NN-step.png in the working
// directory) and checks the window it expects by its title, and by its pixels where that shows
// what happened. What a step wrote is read back from the files.
//
// Without Xvfb, xdotool, xclip, openbox or pdftotext the test is skipped with the reason, except
// in CI (CI=true), where that fails. Every process started here is bounded in time and ended at
// the end, whatever happened.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/database_file.h"
#include "app/core/labels.h"
#include "tests/e2e/desktop_session.h"
#include "tests/support/cardfile_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_modem.h"
#include "tests/support/pdf_words.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace {

using namespace e2e;
using testsupport::readFileBytes;

struct Contact {
    std::string first, last, organization, city, country, phone;
    int category; // 1 Family, 2 Work
};

const std::vector<Contact> kContacts = {
    {"Ada", "Lovelace", "Analytical Engines", "London", "United Kingdom", "+44 20 7946 0001", 1},
    {"Grace", "Hopper", "US Navy", "Arlington", "USA", "+1 703 555 0102", 2},
    {"Alan", "Turing", "Bletchley Park", "Bletchley", "United Kingdom", "+44 1908 555 013", 2},
    {"Hedy", "Lamarr", "", "Vienna", "Austria", "+43 1 555 0104", 1},
    {"Edsger", "Dijkstra", "Eindhoven University", "Nuenen", "Netherlands", "+31 40 555 0105", 2},
};

class UserStoryXvfb : public ::testing::Test, protected e2e::DesktopSession {
protected:
    void SetUp() override {
        const std::string reason = testsupport::missingPrograms(
            {"Xvfb", "xdotool", "xclip", "openbox", "xprop", "pdftotext"}, "the end-to-end test");
        if (!reason.empty()) {
            if (testsupport::inCi()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(m_server.start()) << "Xvfb did not start";
        ASSERT_TRUE(testsupport::startWindowManager(m_windowManager)) << "openbox did not come up";
        ASSERT_TRUE(openScreen());
        for (const char* d : {"win", "home", "data", "desktop"})
            fs::create_directories(m_dir.file(d));
        fs::permissions(m_dir.file("desktop"), fs::perms::owner_all, fs::perm_options::replace);
        setenv("TOLVERA_WINDIR", m_dir.file("win").c_str(), 1);
        setenv("HOME", m_dir.file("home").c_str(), 1);
        setenv("XDG_DATA_HOME", m_dir.file("data").c_str(), 1);
        setenv("TOLVERA_DESKTOP_DIR", m_dir.file("desktop").c_str(), 1);
        setenv("TOLVERA_SCALE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("TOLVERA_HOME");
    }
    void TearDown() override {
        closeScreen();
        m_started.clear();
        for (const std::string& program : {m_dir.file("win/ZYRSETUP.EXE"), destination() + "/tolvera.exe",
                                           destination() + "/TLV20.EXE"})
            for (pid_t pid : processesOf(program))
                kill(pid, SIGKILL);
    }

    std::string destination() const { return m_dir.file("home/Tolvera"); }
    std::string book() const { return m_dir.file("home/FRIENDS.TDB"); }
    std::string labelsPdf() const { return m_dir.file("home/labels.pdf"); }

    // The main window's fields, at their places in its form (left and top in twips).
    struct FieldPlace {
        int left, top;
    };
    static constexpr FieldPlace kFirstName{1410, 630}, kLastName{5820, 630}, kOrganization{5820, 1005},
        kCity{5820, 1380}, kPhone{1410, 2505}, kCountry{5820, 2505};
    void clickField(const std::string& main, FieldPlace field) {
        click(main, px(field.left) + 8, kMenuBar + px(field.top) + 10);
    }
    void typeInto(const std::string& main, FieldPlace field, const std::string& text) {
        if (text.empty()) return;
        clickField(main, field);
        keys("Home shift+End Delete");
        type(text);
    }
    // A field's text, as the user reads it out of the window: selected, copied with Ctrl+C and
    // taken from the desktop's clipboard.
    std::string fieldText(const std::string& main, FieldPlace field) {
        clearClipboard();
        activate(main);
        clickField(main, field);
        keys("Home shift+End ctrl+c");
        std::string text;
        waitFor([&] { return !(text = clipboardText()).empty(); }, 10s);
        keys("End");
        return text;
    }

    // Starts Tolvera with the command of its desktop entry; the main window once it is there.
    std::string startFromTheDesktopEntry(const std::string& picture) {
        const std::string entry = m_dir.file("data/applications/Tolvera/Tolvera.desktop");
        const std::vector<std::string> command = execWords(readFileBytes(entry));
        EXPECT_FALSE(command.empty()) << readFileBytes(entry);
        if (command.empty()) return {};
        m_started.emplace_back(std::make_unique<testsupport::ChildProcess>());
        EXPECT_TRUE(m_started.back()->start(command));
        // The loader ends once the contact book's window runs.
        EXPECT_EQ(m_started.back()->wait(60s), 0) << "the loader did not report the contact book running";
        return window("Tolvera Book", picture);
    }
    // File, Exit from the keyboard (F10 opens the menu bar), until the contact book has ended.
    void exitTheProgram(const std::string& main) {
        activate(main);
        keys("F10 f x");
        EXPECT_TRUE(waitFor([&] { return processesOf(destination() + "/TLV20.EXE").empty(); }))
            << "the contact book did not end";
    }

    void install();
    void designLabelAndForm(const std::string& main);
    void exportAndImport(const std::string& main);
    void dial(const std::string& main);

    testsupport::XServer m_server;
    testsupport::ChildProcess m_windowManager;
    testsupport::ChildProcess m_setup;
    std::vector<std::unique_ptr<testsupport::ChildProcess>> m_started;
    testsupport::TempDir m_dir;
    std::unique_ptr<testsupport::FakeModem> m_modem;
};

// SETUP.EXE from the distribution, through every window of the setup program, to the contact
// book it starts from the destination.
void UserStoryXvfb::install() {
    ASSERT_TRUE(m_setup.start({std::string(TOLVERA_TEST_DISTRIBUTION) + "/SETUP.EXE"}));
    const std::string name = nextWindow("ZYR Setup");
    ASSERT_FALSE(name.empty()) << "the name window did not come";
    click(name, px(2000), px(660));
    type("Lee, Ann");
    keys("Tab");
    type("Lee Consulting");
    keys("Return");
    ASSERT_FALSE(nextWindow("ZYR Setup").empty()) << "the question did not come";
    keys("Return");
    ASSERT_FALSE(nextWindow("ZYR Setup").empty()) << "the source window did not come";
    keys("Return");
    const std::string directory = nextWindow("ZYR Setup");
    ASSERT_FALSE(directory.empty()) << "the destination window did not come";
    click(directory, px(2000), px(990));
    keys("Home shift+End Delete");
    type(destination());
    keys("Return");
    const std::string start = nextWindow("ZYR Setup");
    ASSERT_FALSE(start.empty()) << "the installation window did not come";
    click(start, px(2650 + 900), px(2160 + 170)); // "Start Installation"
    ASSERT_FALSE(nextWindow("GroupSetup").empty()) << "the group window did not come";
    keys("Return");
    const std::string bye = nextWindow("ZYR Setup");
    ASSERT_FALSE(bye.empty()) << "the closing window did not come";
    screenshot("installed");
    click(bye, px(5225 + 690), px(3360 + 170)); // "Exit Setup"
    EXPECT_EQ(m_setup.wait(20s), 0) << "SETUP did not end";
}

// Label Design: the first and the last name placed from the New Field button's menu, the first
// name dragged away from the other, saved as NAME.VOF. Form Design: that label placed on the
// page from the New Label button's menu, a description typed, saved as NAMES.FFO.
void UserStoryXvfb::designLabelAndForm(const std::string& main) {
    const std::string label = clickFor(main, px(4050 + 180), kMenuBar + px(75 + 165), "Label Design");
    ASSERT_FALSE(label.empty()) << "no Label Design window";
    for (int entry : {2, 3}) // FirstName, LastName
        ASSERT_NO_FATAL_FAILURE(chooseFromPopup(label, px(1650 + 180), px(75 + 165), entry)); // New Field
    // The white label in the grey work area; both fields at its top left corner.
    const std::optional<std::pair<int, int>> corner = firstPixel(label, 150, 1050, 9300, 4800, 0xFFFFFF);
    ASSERT_TRUE(corner) << "no label in the work area";
    // The field placed first lies on top: dragged right and down, it uncovers the other.
    drag(label, corner->first + 20, corner->second + 8, 100, 24);
    guidePicture(label, "tolvera-label-design.png");
    clickControl(label, 810, 75, 360, 330); // Save
    ASSERT_FALSE(window("Label Design File").empty()) << "no save dialog";
    type("NAME");
    keys("Return");
    ASSERT_TRUE(waitFor([&] { return fs::exists(destination() + "/NAME.VOF"); })) << "the label was not saved";
    const tlv::LabelLoad designed = tlv::loadLabelFile(destination() + "/NAME.VOF");
    ASSERT_EQ(designed.label.objects.size(), 2u);
    EXPECT_EQ(designed.label.objects[0].Text, "FirstName");
    EXPECT_EQ(designed.label.objects[1].Text, "LastName");
    EXPECT_GT(designed.label.objects[0].left, designed.label.objects[1].left);
    activate(label);
    keys("alt+F4");
    ASSERT_TRUE(windowGone("Label Design - .*NAME.VOF"));

    const std::string form = clickFor(main, px(4410 + 180), kMenuBar + px(75 + 165), "Form Design");
    ASSERT_FALSE(form.empty()) << "no Form Design window";
    ASSERT_NO_FATAL_FAILURE(chooseFromPopup(form, px(1290 + 180), px(75 + 165), 1)); // New Label: NAME.VOF
    // The label comes selected at the page's top left corner, in the printer's unprintable
    // margin: dragged an inch right and down (the page is shown at 0.4, 1 inch = 38 pixels).
    const std::optional<std::pair<int, int>> placed = firstPixel(form, 150, 1050, 10095, 6180, kHighlight);
    ASSERT_TRUE(placed) << "no label placed on the page";
    drag(form, placed->first + 20, placed->second + 10, 38, 38);
    clickControl(form, 1185, 600, 9300, 315); // Description
    type("Name labels");
    guidePicture(form, "tolvera-form-design.png");
    clickControl(form, 810, 75, 360, 330); // Save
    ASSERT_FALSE(window("Form Design Save").empty()) << "no save dialog";
    type("NAMES");
    keys("Return");
    ASSERT_FALSE(window("Form Design - .*NAMES.FFO").empty()) << "the form was not saved";
    const tlv::FormLoad saved = tlv::loadFormFile(destination() + "/NAMES.FFO");
    EXPECT_EQ(saved.form.description, "Name labels");
    ASSERT_EQ(saved.form.labels.size(), 1u);
    EXPECT_EQ(saved.form.labels[0].fileName, "NAME.VOF");
    EXPECT_GT(saved.form.labels[0].left, 0);
    activate(form);
    keys("alt+F4");
    ASSERT_TRUE(windowGone("Form Design - .*NAMES.FFO"));
}

// The marked records written to a text file through the Field Composer's template (the address
// block "default.elf": the name, the organization, the address, city, state and zip code and
// the country, a line each); a Windows Cardfile file and a comma-delimited file (read in the
// template's order) merged in, each after the notice the program shows first.
void UserStoryXvfb::exportAndImport(const std::string& main) {
    const std::string exported = m_dir.file("home/marked.txt");
    activate(main);
    keys("alt+r a w"); // Record, All Marked Records, Write to Text File...
    const std::string exportDialog = window("Export to File", "export-to-file");
    ASSERT_FALSE(exportDialog.empty()) << "no Export to File dialog";
    activate(exportDialog);
    type(exported);
    keys("Return");
    ASSERT_TRUE(waitFor([&] { return fs::exists(exported); })) << "nothing was written";
    {
        const std::string text = readFileBytes(exported);
        EXPECT_NE(text.find("Ada Lovelace"), std::string::npos) << text;
        EXPECT_NE(text.find("Grace Hopper"), std::string::npos) << text;
        EXPECT_NE(text.find("US Navy"), std::string::npos) << text;
        EXPECT_EQ(text.find("Turing"), std::string::npos) << "an unmarked record was written: " << text;
    }

    const std::string cards = m_dir.file("home/OLD.CRD");
    testsupport::writeFileBytes(cards, cardfixture::writeCardFile(cardfixture::Version::Cardfile30,
                                                                  {{"Kepler Instruments", "Prague\r\nTel 555 0199", "", false},
                                                                   {"Noether Algebra", "Erlangen", "", false}})
                                           .bytes);
    activate(main);
    keys("alt+f m w"); // File, Merge DataBase with, Windows Card File...
    const std::string notice = window("Tolvera Book", "cardfile-notice");
    ASSERT_FALSE(notice.empty());
    clickControl(notice, 2587, 2340, 1125, 345); // OK
    const std::string cardDialog = window("Merge Window's Card File...");
    ASSERT_FALSE(cardDialog.empty()) << "no Cardfile dialog";
    activate(cardDialog);
    type(cards);
    keys("Return");
    ASSERT_TRUE(windowGone("Merge Window's Card File..."));

    const std::string delimited = m_dir.file("home/club.txt");
    testsupport::writeFileBytes(delimited, "\"Rosalind\",\"Franklin\",\"King's College\",\"Strand\",\"London\",\"\","
                                           "\"WC2R\",\"United Kingdom\"\r\n"
                                           "\"Carl\",\"Gauss\",\"\",\"\",\"Gottingen\",\"\",\"37073\",\"Germany\"\r\n");
    activate(main);
    keys("alt+f m c"); // File, Merge DataBase with, Comma Delimited File...
    ASSERT_FALSE(window("Tolvera Book", "delimited-notice").empty());
    keys("Return"); // OK to the notice on the template
    const std::string delimitedDialog = window("Merge Comma Delimted File...");
    ASSERT_FALSE(delimitedDialog.empty()) << "no comma-delimited dialog";
    activate(delimitedDialog);
    type(delimited);
    keys("Return");
    ASSERT_TRUE(windowGone("Merge Comma Delimted File..."));
    screenshot("imported");

    activate(main);
    fs::remove(m_dir.file("home/FRIENDS.BAK"));
    keys("F2");
    std::map<std::string, tlv::ContactRecord> byName;
    EXPECT_TRUE(waitFor([&] {
        tlv::Database db;
        byName.clear();
        if (tlv::openDatabase(db, book()).status != tlv::OpenStatus::Opened) return false;
        for (int k = 1; k <= db.recordCount(); ++k)
            byName[db.record(k).Organization + "|" + db.record(k).LastName] = db.record(k);
        return db.recordCount() == 9;
    })) << "the database does not hold the five records and the four merged: " << byName.size();
    const auto kepler = byName.find("Kepler Instruments|");
    ASSERT_NE(kepler, byName.end());
    EXPECT_EQ(kepler->second.Note, "Prague\r\nTel 555 0199");
    EXPECT_NE(byName.find("Noether Algebra|"), byName.end());
    const auto franklin = byName.find("King's College|Franklin");
    ASSERT_NE(franklin, byName.end());
    EXPECT_EQ(franklin->second.FirstName, "Rosalind");
    EXPECT_EQ(franklin->second.Address, "Strand");
    EXPECT_EQ(franklin->second.City, "London");
    EXPECT_EQ(franklin->second.ZipCode, "WC2R");
    EXPECT_EQ(franklin->second.Country, "United Kingdom");
    const auto gauss = byName.find("|Gauss");
    ASSERT_NE(gauss, byName.end());
    EXPECT_EQ(gauss->second.City, "Gottingen");
}

// Global Settings: the Modem Port set to COM1 (a double click on its value, the port chosen in
// the list that opens). Then the Phone Number field clicked and the Dial button: the Dial window
// shows the number, its Dial button dials it, and the modem is sent the number's digits.
void UserStoryXvfb::dial(const std::string& main) {
    activate(main);
    keys("alt+o g"); // Options, Global Settings...
    const std::string settings = window("Global Settings", "global-settings");
    ASSERT_FALSE(settings.empty()) << "no Global Settings window";
    // The Modem Port line: the seventh of the list after its folders (User Information, Confirm
    // When, Modem Configuration), 15 pixels a line.
    const int modemPort = px(840) + 8 + 15 * 7;
    click(settings, 230, modemPort, 2);
    waitForQuiet();
    click(settings, 200, modemPort + 17); // COM1, below None in the list
    guidePicture(settings, "tolvera-global-settings.png");
    clickControl(settings, 4125, 5400, 1125, 345); // OK
    ASSERT_TRUE(windowGone("Global Settings")) << "Global Settings did not close";

    activate(main);
    clickField(main, kPhone);
    click(main, px(5610 + 180), kMenuBar + px(75 + 165)); // Dial
    const std::string dialWindow = window("Dial", "dial");
    ASSERT_FALSE(dialWindow.empty()) << "no Dial window";
    guidePicture(dialWindow, "tolvera-dial.png");
    clickControl(dialWindow, 1410, 1350, 1125, 345); // Dial
    // The dial command, with the number as the window shows it (a Hayes modem passes over the
    // blanks, brackets and dashes): Smart Dial made +43 1 555 0104 eleven digits with a 1.
    const std::string transcript = m_dir.file("home/modem.txt");
    auto dialled = [&] {
        const std::string sent = readFileBytes(transcript);
        const std::size_t at = sent.find("ATDT");
        if (at == std::string::npos) return std::string();
        std::string digits;
        for (std::size_t i = at + 4; i < sent.size() && sent[i] != '\r' && sent[i] != '\n'; ++i)
            if (std::isdigit(static_cast<unsigned char>(sent[i]))) digits += sent[i];
        return digits;
    };
    EXPECT_TRUE(waitFor([&] { return dialled() == "14315550104"; }, 20s))
        << "the modem was sent: " << readFileBytes(transcript);
    screenshot("dialled");
    clickControl(dialWindow, 2625, 1350, 1125, 345); // Cancel: the modem hangs up
    ASSERT_TRUE(windowGone("Dial")) << "the Dial window stayed";
}

TEST_F(UserStoryXvfb, InstallTypeFindMarkPrintAndComeBack) {
    // ---- Installed with SETUP.EXE; the contact book it started is left through File, Exit.
    ASSERT_NO_FATAL_FAILURE(install());
    {
        const std::string first = window("Tolvera Book", "started-by-setup");
        ASSERT_FALSE(first.empty()) << "the contact book setup started shows no window";
        exitTheProgram(first);
    }
    // The printer is a PDF file, as WIN.INI names it.
    {
        std::string ini = readFileBytes(m_dir.file("win/WIN.INI"));
        ini += "\r\n[windows]\r\ndevice=PDF file,," + labelsPdf() + "\r\n";
        // The modem on COM1 is the fake Hayes modem, which keeps a transcript of what it is sent.
        m_modem = std::make_unique<testsupport::FakeModem>(
            FAKEMODEM, std::vector<std::string>{"--transcript", m_dir.file("home/modem.txt")});
        ASSERT_FALSE(m_modem->device().empty()) << "the fake modem did not start";
        ini += "\r\n[Ports]\r\nCOM1=" + m_modem->device() + "\r\n";
        testsupport::writeFileBytes(m_dir.file("win/WIN.INI"), ini);
    }

    // ---- Started with the desktop entry's command: no database open yet.
    const std::string main = startFromTheDesktopEntry("started-from-the-desktop-entry");
    ASSERT_FALSE(main.empty()) << "no main window after the desktop entry's command";

    // ---- A new database with the toolbar's New File button.
    activate(main);
    click(main, px(90 + 180), kMenuBar + px(75 + 165));
    const std::string newFile = window("New File...", "new-file");
    ASSERT_FALSE(newFile.empty()) << "no New File dialog";
    activate(newFile);
    type(book());
    keys("Return");
    ASSERT_FALSE(window("Tolvera Book - FRIENDS.TDB").empty()) << "the new database is not open";
    const std::string index = window("Index \\[All\\]", "new-database");
    ASSERT_FALSE(index.empty()) << "no index window";

    // ---- The categories named in DataBase Category Setup (Options menu): a double click on a
    // name's value edits it in place.
    activate(main);
    keys("alt+o a");
    const std::string setup = window("DataBase Category Setup");
    ASSERT_FALSE(setup.empty()) << "no category setup window";
    for (int k = 0; k < 2; ++k) {
        click(setup, 222, px(150) + 8 + 15 * (k + 1), 2);
        type(k == 0 ? "Family" : "Work");
        keys("Return");
    }
    guidePicture(setup, "tolvera-category-setup.png");
    clickControl(setup, 2400, 2970, 1125, 345); // Ok
    ASSERT_TRUE(windowGone("DataBase Category Setup"));

    // ---- Five contacts typed in: the blank record of the new database first, then F7 for each
    // new one; each gets its category by a click on the membership button.
    for (std::size_t i = 0; i < kContacts.size(); ++i) {
        SCOPED_TRACE(kContacts[i].first);
        const Contact& c = kContacts[i];
        activate(main);
        if (i > 0) keys("F7");
        typeInto(main, kFirstName, c.first);
        typeInto(main, kLastName, c.last);
        typeInto(main, kOrganization, c.organization);
        if (c.organization.empty()) {
            clickField(main, kOrganization);
            keys("Home shift+End Delete");
        }
        typeInto(main, kCity, c.city);
        typeInto(main, kCountry, c.country);
        typeInto(main, kPhone, c.phone);
        click(main, px(2460 + 600), kMenuBar + px(5310 + 165)); // MemberShip
        const std::string assignment = window("Record Assignment");
        ASSERT_FALSE(assignment.empty()) << "no category assignment";
        // One click on the category's line selects it alone.
        click(assignment, 60, px(150) + kListRow * (c.category - 1) + 7);
        if (i == 0) guidePicture(assignment, "tolvera-record-assignment.png");
        clickControl(assignment, 3060, 150, 1500, 345); // Ok
        ASSERT_TRUE(windowGone("Record Assignment"));
    }
    activate(main);
    keys("F2");
    ASSERT_TRUE(waitFor([&] { return fs::exists(m_dir.file("home/FRIENDS.BAK")); })) << "F2 did not save";
    screenshot("five-contacts");
    {
        tlv::Database db;
        ASSERT_TRUE(waitFor([&] {
            db = {};
            return tlv::openDatabase(db, book()).status == tlv::OpenStatus::Opened && db.recordCount() == 5;
        })) << "the saved database does not hold the five contacts";
        for (int k = 1; k <= 5; ++k) {
            const tlv::ContactRecord& r = db.record(k);
            const Contact& c = kContacts[std::size_t(k - 1)];
            EXPECT_EQ(r.FirstName, c.first);
            EXPECT_EQ(r.LastName, c.last);
            EXPECT_EQ(r.Organization, c.organization);
            EXPECT_EQ(r.City, c.city);
            EXPECT_EQ(r.Country, c.country);
            EXPECT_EQ(r.Phone, c.phone);
            EXPECT_EQ(r.Category, 1u << (c.category - 1)) << c.first;
        }
    }

    // ---- The Search window (toolbar): "arlington" in all fields, searched forward from
    // Dijkstra's record (the last typed), finds Hopper's.
    activate(main);
    click(main, px(2490 + 180), kMenuBar + px(75 + 165));
    const std::string search = window("Search");
    ASSERT_FALSE(search.empty()) << "no Search window";
    clickControl(search, 1140, 150, 2580, 315); // Search for
    type("arlington");
    guidePicture(search, "tolvera-search.png");
    clickControl(search, 3900, 150, 1125, 345); // Next
    screenshot("search-found");
    clickControl(search, 3900, 960, 1125, 345); // Cancel
    ASSERT_TRUE(windowGone("Search"));
    EXPECT_EQ(fieldText(main, kFirstName), "Grace");
    // Copy Record (Ctrl+R): the record on the desktop's clipboard, laid out by the template.
    clearClipboard();
    keys("ctrl+r");
    {
        std::string copied;
        waitFor([&] { return !(copied = clipboardText()).empty(); });
        EXPECT_NE(copied.find("Grace Hopper"), std::string::npos) << copied;
        EXPECT_NE(copied.find("US Navy"), std::string::npos) << copied;
        EXPECT_NE(copied.find("Arlington"), std::string::npos) << copied;
    }

    // ---- Typed into the index, with its folders opened: the text shows in its caption, and
    // Enter finds the next record that holds it.
    activate(index);
    clickControl(index, 90, 1905, 360, 330); // Open All Folders
    click(index, px(540) + 100, 60);
    type("vienna");
    ASSERT_FALSE(window("Index \\[All\\] - \\(vienna\\)").empty()) << "the index shows no typed text";
    keys("Return");
    waitForQuiet();
    screenshot("index-typed");
    guidePicture(index, "tolvera-index-typing.png");
    EXPECT_EQ(fieldText(main, kFirstName), "Hedy");
    EXPECT_EQ(fieldText(main, kCity), "Vienna");

    // ---- Record Marking (Ctrl+M): Ada and Grace, the first and the fourth line in the order of
    // the index; a click and a Control click.
    activate(main);
    keys("ctrl+m");
    const std::string marking = window("Record Marking");
    ASSERT_FALSE(marking.empty()) << "no Record Marking window";
    const int firstLine = px(150) + 7;
    click(marking, 60, firstLine);
    xdo({"keydown", "ctrl"});
    click(marking, 60, firstLine + 3 * kListRow);
    xdo({"keyup", "ctrl"});
    EXPECT_TRUE(waitFor([&] { return pixel(marking, 20, firstLine + 3 * kListRow) == kHighlight; }))
        << "the fourth line is not selected";
    EXPECT_NE(pixel(marking, 20, firstLine + 1 * kListRow), kHighlight) << "the second line is selected";
    guidePicture(marking, "tolvera-record-marking.png");
    clickControl(marking, 3900, 2400, 1500, 345); // OK
    ASSERT_TRUE(windowGone("Record Marking"));
    activate(main);
    fs::remove(m_dir.file("home/FRIENDS.BAK"));
    keys("F2");
    ASSERT_TRUE(waitFor([&] { return fs::exists(m_dir.file("home/FRIENDS.BAK")); })) << "F2 did not save";
    {
        // The backup comes a moment before the new file takes the database's name.
        std::set<std::string> marked;
        EXPECT_TRUE(waitFor([&] {
            tlv::Database db;
            marked.clear();
            if (tlv::openDatabase(db, book()).status != tlv::OpenStatus::Opened) return false;
            for (int k = 1; k <= db.recordCount(); ++k)
                if (db.record(k).Mark == "1") marked.insert(db.record(k).FirstName);
            return marked == std::set<std::string>{"Ada", "Grace"};
        }, 10s)) << "marked in the file: " << marked.size();
    }

    // ---- A label and a form designed and saved; Quick Form Print then prints the form, a label
    // per marked record (one label a page), into the PDF.
    ASSERT_NO_FATAL_FAILURE(designLabelAndForm(main));
    activate(main);
    ASSERT_NO_FATAL_FAILURE(chooseFromPopup(main, px(4770 + 180), kMenuBar + px(75 + 165), 1)); // the first form
    const std::string print = window("Print Form", "print-form");
    ASSERT_FALSE(print.empty()) << "no Print Form dialog";
    clickControl(print, 150 + 150, 90 + 240, 600, 255); // "Record per Label"
    guidePicture(print, "tolvera-print-form.png");
    clickControl(print, 3960, 150, 1215, 345); // Print Form
    ASSERT_TRUE(windowGone("Print Form"));
    ASSERT_TRUE(waitFor([&] { return fs::exists(labelsPdf()); }, 60s)) << "no PDF was printed";
    {
        std::vector<testsupport::PdfWord> words;
        waitFor([&] {
            words = testsupport::pdfWords(labelsPdf());
            return words.size() >= 4;
        });
        std::vector<std::set<std::string>> pages;
        for (const testsupport::PdfWord& w : words) {
            if (w.page > int(pages.size())) pages.resize(std::size_t(w.page));
            pages[std::size_t(w.page - 1)].insert(w.text);
        }
        EXPECT_EQ(pages, (std::vector<std::set<std::string>>{{"Ada", "Lovelace"}, {"Grace", "Hopper"}}));
    }

    // ---- The marked records exported; a Cardfile file and a comma-delimited file imported.
    ASSERT_NO_FATAL_FAILURE(exportAndImport(main));

    // ---- Hedy Lamarr's number dialled through the fake modem on COM1.
    ASSERT_NO_FATAL_FAILURE(dial(main));

    // ---- Left and started again: the window where the user put it, the database in the File
    // menu's quick access entries, and opened from there.
    activate(main);
    xdo({"windowmove", main, "180", "140"});
    std::optional<e2e::ScreenRect> before;
    ASSERT_TRUE(waitFor([&] {
        before = windowArea(main);
        return before && before->x > 150;
    })) << "the window did not move";
    exitTheProgram(main);
    const std::string again = startFromTheDesktopEntry("started-again");
    ASSERT_FALSE(again.empty());
    std::optional<e2e::ScreenRect> after = windowArea(again);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x, before->x);
    EXPECT_EQ(after->y, before->y);
    activate(again);
    keys("alt+f");
    waitForQuiet();
    screenshot("quick-access");
    keys("1");
    ASSERT_FALSE(window("Tolvera Book - FRIENDS.TDB", "reopened").empty())
        << "the quick access entry did not open the database";
    EXPECT_EQ(fieldText(again, kFirstName), "Ada");
    exitTheProgram(again);
}

} // namespace
