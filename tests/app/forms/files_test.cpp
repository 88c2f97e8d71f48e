// The File menu of the main window on real files: open, edit, save and reopen; Save As; the close
// question; the autosave on the virtual clock; the quick access entries; and files that cannot
// be read, are no database, are read-only, do not fit on the disk or have gone.
#include "tests/app/forms/contact_book_fixture.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/core/database_file.h"
#include "platform/keys.h"

using namespace booktest;
using testsupport::readFileBytes;

namespace fs = std::filesystem;

// Runs the main window on small databases written into the test's home directory, then checks the
// bytes on disk, the session's state and the dialogs it raised. Each test opens its file through
// startOn, and most change the current record through edit before they save, close or open
// something else. The replies to dialogs are queued with answer before the command that raises
// them. What was raised collects in shown until a test clears it, so an exact comparison also
// proves that nothing else was asked.
class FilesTest : public ContactBookTest {
protected:
    // The caller's settings run after the backup is switched off, so a test can override that
    // default, and the settings are written before the window starts. The function returns void
    // because ASSERT_TRUE needs that.
    void startOn(const std::string& file, const std::function<void(tlv::ChoiceList&)>& settings = {}) {
        writeGlobalSettings([&](tlv::ChoiceList& g) {
            g.setBoolean(tlv::global::AutomaticBackup, 0);
            if (settings) settings(g);
        });
        start(file);
        ASSERT_TRUE(started());
        clickField("City");
    }
    std::string book() {
        // Ann comes first, so unpackRecord on the start of the file's bytes gives her record, and
        // she is the one the tests edit.
        return writeDatabase("BOOK.TDB", {person("Ann", "Lee", "Acme"), person("Bob", "Smith")});
    }
    // Clears the field first so that the typed text replaces the old value instead of joining it,
    // then clicks City so that the typed field is left before the test goes on.
    void edit(const std::string& field, const std::string& typed) {
        clearField(field);
        testdisplay::typeText(typed);
        clickField("City");
    }
};

TEST_F(FilesTest, OpenEditSaveAndReopenGiveTheSameBytes) {
    std::string file = book();
    startOn(file);
    edit("Title", "Dr");
    testdisplay::pressKey(VK_F2);
    EXPECT_FALSE(session().DirtyFlag());
    tlv::ContactRecord ann = person("Ann", "Lee", "Acme");
    ann.Title = "Dr";
    // The expected file is built from the records themselves, so the comparison covers the whole
    // file and not just the changed Title.
    std::string expected = databaseBytes({ann, person("Bob", "Smith")});
    EXPECT_EQ(readFileBytes(file), expected);
    // The backup holds the content from before the save, with Ann's Title still empty, even though
    // startOn switched AutomaticBackup off.
    EXPECT_EQ(readFileBytes(home.file("BOOK.BAK")),
              databaseBytes({person("Ann", "Lee", "Acme"), person("Bob", "Smith")}));
    EXPECT_TRUE(fs::exists(home.file("BOOK.fns")));

    // Reopened through the quick access entry the open put first.
    choose("mnuClose");
    EXPECT_EQ(caption("TOTALREC"), "Records 0/0");
    EXPECT_FALSE(enabled(control("FirstName")));
    EXPECT_EQ(testdisplay::nativeTitle(main().form().hwnd()), "Tolvera Book");
    EXPECT_EQ(caption("FileMAL", 1), "&1. " + tlv::upperCase(file));
    choose("FileMAL", 1);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(text("Title"), "Dr");
    choose("mnuSave");
    EXPECT_EQ(readFileBytes(file), expected) << "reading and writing again changes nothing";
}

TEST_F(FilesTest, SaveAsNeedsTheExtensionAndOpensTheNewFile) {
    startOn(book());
    // The refused name leaves no file behind, and the message is the only thing shown after the
    // dialog.
    answer({chooseFile(home.file("copy.txt"))});
    choose("mnuSaveAs");
    EXPECT_EQ(shown, (Shown{"dialog: Save As...", "message: File name must end with .TDB"}));
    EXPECT_FALSE(fs::exists(home.file("copy.txt")));

    shown.clear();
    answer({chooseFile(home.file("COPY.TDB"))});
    choose("mnuSaveAs");
    EXPECT_EQ(shown, Shown{"dialog: Save As..."});
    EXPECT_EQ(readFileBytes(home.file("COPY.TDB")), readFileBytes(home.file("BOOK.TDB")));
    EXPECT_TRUE(fs::exists(home.file("COPY.fns")));
    EXPECT_EQ(testdisplay::nativeTitle(main().form().hwnd()), "Tolvera Book - COPY.TDB");

    // A name without extension gets the dialog's ".TDB"; CONTROL held on the Save button is
    // Save As too.
    shown.clear();
    answer({chooseFile(home.file("SECOND"))});
    // CONTROL has to be down while the Click is raised, and is released at once so that later
    // steps run without it.
    testdisplay::keyDown(VK_CONTROL);
    host::raiseEvent(control("Button3D6"), "Click");
    testdisplay::keyUp(VK_CONTROL);
    EXPECT_EQ(shown, Shown{"dialog: Save As..."});
    EXPECT_EQ(session().db.fileName, home.file("SECOND.TDB"));
    EXPECT_TRUE(fs::exists(home.file("SECOND.TDB")));

    // An existing file is replaced only after the question; a cancelled dialog does nothing.
    shown.clear();
    // Two replies for one command: the first picks the existing file, the second declines to
    // overwrite it. The session then stays on SECOND.TDB.
    answer({chooseFile(home.file("BOOK.TDB")), no()});
    choose("mnuSaveAs");
    answer({cancel()});
    choose("mnuSaveAs");
    EXPECT_EQ(shown, (Shown{"dialog: Save As...",
                            "question: The file " + home.file("BOOK.TDB") + " exists.  Overwrite it?",
                            "dialog: Save As..."}));
    EXPECT_EQ(session().db.fileName, home.file("SECOND.TDB"));
}

TEST_F(FilesTest, ClosingAsksOnlyWithTheSettingAndOnlyAfterAChange) {
    std::string file = book();
    startOn(file);
    // No reply is queued here, since an unchanged database must close without a question.
    choose("mnuClose");
    EXPECT_TRUE(shown.empty()) << "nothing changed";

    choose("FileMAL", 1);
    clickField("City");
    edit("Title", "Dr");
    // No discards the change: the file keeps the bytes that book wrote, without "Dr".
    answer({no()});
    choose("mnuClose");
    EXPECT_EQ(shown, Shown{"question: Would you like to save the file \"" + file + "\"?"});
    EXPECT_EQ(readFileBytes(file), databaseBytes({person("Ann", "Lee", "Acme"), person("Bob", "Smith")}));
}

TEST_F(FilesTest, WithoutTheSaveQuestionClosingSaves) {
    std::string file = book();
    startOn(file, [](tlv::ChoiceList& g) { g.setBoolean(tlv::global::ConfirmSaving, 0); });
    edit("Title", "Dr");
    choose("mnuExit");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(main().form().loaded());
    EXPECT_EQ(tlv::unpackRecord(readFileBytes(file).data()).Title, "Dr");
    EXPECT_TRUE(fs::exists(home.file(tlv::kGlobalSettingsFile)));
}

TEST_F(FilesTest, AutosaveAfterItsTicksBeepsTwiceOverAnInvalidRecord) {
    std::string file = book();
    startOn(file,
            [](tlv::ChoiceList& g) { g.setSelection(tlv::global::AutoSaveEvery, 1); }); // "Minute": 10 ticks
    edit("Title", "Dr");
    // Nine ticks of 6000 ms make 54000 ms, one tick short of the minute, so the change is still
    // unsaved. The next 6000 ms reach 60000 and the save happens.
    testdisplay::advanceClock(9 * 6000);
    EXPECT_TRUE(session().DirtyFlag());
    testdisplay::advanceClock(6000);
    EXPECT_FALSE(session().DirtyFlag());
    EXPECT_EQ(tlv::unpackRecord(readFileBytes(file).data()).Title, "Dr");

    edit("Title", "Prof");
    // Ann has a first name, a last name and an organization, and all three must go before the
    // record counts as invalid.
    clearField("FirstName");
    clearField("LastName");
    clearField("Organization");
    // Tones are counted from here, so earlier ones do not matter. The refused autosave adds two,
    // shows no message and leaves the change pending.
    int tones = testdisplay::toneCount();
    testdisplay::advanceClock(10 * 6000);
    EXPECT_EQ(testdisplay::toneCount(), tones + 2);
    EXPECT_TRUE(session().DirtyFlag());
    EXPECT_TRUE(shown.empty());
}

TEST_F(FilesTest, QuickAccessEntriesRotateWithEachNewFile) {
    std::vector<std::string> files;
    for (const char* name : {"ONE.TDB", "TWO.TDB", "THREE.TDB", "FOUR.TDB", "FIVE.TDB"})
        files.push_back(writeDatabase(name, {person("Ann", name)}));
    startOn(files[0]);
    for (std::size_t k = 1; k < files.size(); ++k) {
        answer({chooseFile(files[k])});
        choose("mnuOpen");
    }
    auto entries = [&] {
        std::vector<std::string> c;
        for (int k = 1; k <= 4; ++k)
            c.push_back(caption("FileMAL", k));
        return c;
    };
    auto entry = [](int k, const std::string& f) {
        return "&" + std::to_string(k) + ". " + tlv::upperCase(f);
    };
    // Five files were opened but there are four entries, newest first: FIVE, FOUR, THREE, TWO.
    // ONE, the oldest, has dropped out.
    EXPECT_EQ(entries(), (std::vector<std::string>{entry(1, files[4]), entry(2, files[3]), entry(3, files[2]),
                                                   entry(4, files[1])}));
    // Opening one of them through its entry keeps the order; opening it otherwise too.
    choose("FileMAL", 3);
    EXPECT_EQ(text("LastName"), "THREE.TDB");
    answer({chooseFile(files[3])});
    choose("mnuOpen");
    EXPECT_EQ(entries()[0], entry(1, files[4]));
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(),
                            [](const std::string& s) { return s == "dialog: Open File..."; }));
}

// Each bad file gives its message and leaves the open database and the file as they were.
TEST_F(FilesTest, BadFilesLeaveTheOpenDatabaseAlone) {
    std::string file = book();
    startOn(file);
    // The unsaved Title shows whether a refused open disturbed the current record.
    edit("Title", "Dr");
    testsupport::writeFileBytes(home.file("LETTER.TDB"), "Dear Ann,\r\nsee you on Friday.\r\n");
    fs::create_directory(home.file("FOLDER.TDB"));
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {home.file("LETTER.TDB"), "The file " + home.file("LETTER.TDB") + " is not a Tolvera DataBase file."},
        {home.file("GONE.TDB"), "The file " + home.file("GONE.TDB") + " was not found."},
        {home.file("FOLDER.TDB"), "The file " + home.file("FOLDER.TDB") + " was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        shown.clear();
        // Called directly, without the file dialog. The message is all that is shown although
        // there are unsaved changes, so the bad file is refused before any question about saving
        // them.
        main().openDatabase(c.file);
        testdisplay::pumpUntilIdle();
        EXPECT_EQ(shown, Shown{"message: " + c.message});
        EXPECT_EQ(session().db.fileName, file);
        EXPECT_EQ(text("Title"), "Dr");
        EXPECT_TRUE(session().DirtyFlag());
    }
    EXPECT_EQ(readFileBytes(home.file("LETTER.TDB")), "Dear Ann,\r\nsee you on Friday.\r\n");
}

// A file marked read-only is replaced only on the user's Yes; a No keeps the changes, and the
// exit that wanted the save asks again.
TEST_F(FilesTest, AReadOnlyFileIsReplacedOnlyWhenTheUserSaysSo) {
    std::string file = book();
    std::string before = readFileBytes(file);
    startOn(file);
    edit("Title", "Dr");
    ::chmod(file.c_str(), 0444);
    const std::string readOnly = "question: The file " + file + " is read-only.  Replace it anyway?";
    answer({no()});
    testdisplay::pressKey(VK_F2);
    EXPECT_EQ(shown, Shown{readOnly});
    EXPECT_TRUE(session().DirtyFlag());
    EXPECT_EQ(readFileBytes(file), before);

    shown.clear();
    // Yes to saving, then No to replacing the read-only file: the save does not happen, so the
    // exit is given up and the window stays loaded with "Dr" in place.
    answer({yes(), no()});
    choose("mnuExit");
    EXPECT_EQ(shown, (Shown{"question: Would you like to save the file \"" + file + "\"?", readOnly}));
    EXPECT_TRUE(main().form().loaded());
    EXPECT_EQ(text("Title"), "Dr");

    shown.clear();
    answer({yes()});
    choose("mnuSave");
    EXPECT_EQ(shown, Shown{readOnly});
    EXPECT_FALSE(session().DirtyFlag());
    EXPECT_EQ(tlv::unpackRecord(readFileBytes(file).data()).Title, "Dr");
    // The two refused attempts wrote nothing, so the backup made by this save still equals the
    // original bytes.
    EXPECT_EQ(readFileBytes(home.file("BOOK.BAK")), before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none)
        << "it stays read-only";
}

// A full disk: the file may grow no further than it is.
TEST_F(FilesTest, AFullDiskKeepsTheChangesAndClosingAsksAgain) {
    std::string file = book();
    std::string before = readFileBytes(file);
    startOn(file);
    edit("Note", std::string(200, 'n'));
    // The limit holds for the whole process, so the old value is kept and put back before the
    // checks run. Only the soft limit is lowered, because a process may raise that again up to its
    // hard limit without special rights.
    rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A write that would take a file past 4096 bytes now fails. SIGXFSZ has to be ignored for
    // this, since its default action would end the test process instead of letting the write
    // return an error.
    small.rlim_cur = 4096;
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    testdisplay::pressKey(VK_F2);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(shown, Shown{"message: Unable to save information into the file " + file + "."});
    EXPECT_TRUE(session().DirtyFlag());
    EXPECT_EQ(readFileBytes(file), before);

    shown.clear();
    // With the limit lifted, the same change can be saved: Yes writes the 200 characters of Note
    // and the window closes.
    answer({yes()});
    choose("mnuExit");
    EXPECT_EQ(shown, Shown{"question: Would you like to save the file \"" + file + "\"?"});
    EXPECT_FALSE(main().form().loaded());
    EXPECT_EQ(tlv::unpackRecord(readFileBytes(file).data()).Note, std::string(200, 'n'));
}

TEST_F(FilesTest, NewDatabaseAsksBeforeReplacingAFile) {
    startOn(book());
    std::string other = writeDatabase("OTHER.TDB", {person("Cy", "Ng")});
    // Picks an existing file and then declines to erase it, so its one record must survive byte
    // for byte.
    answer({chooseFile(other), no()});
    choose("mnuNew");
    EXPECT_EQ(shown, (Shown{"dialog: New File...",
                            "question: The file \"" + other +
                                "\" Already exists.  It will be erased.  Do you want to continue?"}));
    EXPECT_EQ(readFileBytes(other), databaseBytes({person("Cy", "Ng")}));

    shown.clear();
    // A name without extension becomes FRESH.TDB, and as no such file exists the dialog is not
    // followed by a question. Button3D5 leads to the same New File dialog as the menu entry.
    answer({chooseFile(home.file("FRESH"))});
    choose("Button3D5");
    EXPECT_EQ(shown, Shown{"dialog: New File..."});
    EXPECT_EQ(session().db.fileName, home.file("FRESH.TDB"));
    // A new database is not empty but starts with one record. This is an ASSERT because record(1)
    // below needs it; records count from 1.
    ASSERT_EQ(session().RecordCount(), 1);
    EXPECT_EQ(text("Organization"), "New DB");
    EXPECT_EQ(session().db.record(1).Category, 1) << "category 0 reads as 1";
}
