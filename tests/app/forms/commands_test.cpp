// The main window's other commands: the clipboard keys, Copy Link, the quick form print menu,
// the programs of the toolbar, the entries of windows still to come, the command channel, the
// start-up database, the progress window, older files and the window layout kept on exit.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/core/choice_list_file.h"
#include "app/core/database_file.h"
#include "app/core/labels.h"
#include "platform/keys.h"

using namespace booktest;

// The book these tests share holds Ann as record 1 and Bob as record 2. City is clicked last, so a
// test that clicks another field proves that the command follows the newer click.
class CommandsTest : public ContactBookTest {
protected:
    void startOnBook() {
        start(writeDatabase("BOOK.TDB", {person("Ann", "Lee", "Acme"), person("Bob", "Smith")}));
        ASSERT_TRUE(started());
        clickField("City");
    }
};

TEST_F(CommandsTest, TheClipboardCommandsWorkOnTheFocusedField) {
    startOnBook();
    clickField("Organization");
    // SelStart counts from 0, so start 0 and length 2 select "Ac" of "Acme".
    host::setProperty(control("Organization"), "SelStart", std::int32_t(0));
    host::setProperty(control("Organization"), "SelLength", std::int32_t(2));
    choose("mnuCopy");
    EXPECT_EQ(host::Clipboard::GetText(), "Ac");
    clickField("Title");
    choose("mnuEdit"); // opening the menu enables Paste for the text on the clipboard
    EXPECT_TRUE(enabled(control("mnuPaste")));
    choose("mnuPaste");
    EXPECT_EQ(text("Title"), "Ac");
    // This selects the "A" of the pasted "Ac", so Cut leaves "c".
    host::setProperty(control("Title"), "SelStart", std::int32_t(0));
    host::setProperty(control("Title"), "SelLength", std::int32_t(1));
    choose("mnuCut");
    EXPECT_EQ(text("Title"), "c");
    // Cut has just put text on the clipboard. It is emptied here, and the Edit menu is opened
    // again because Paste gets its state at that moment.
    host::Clipboard::Clear();
    choose("mnuEdit");
    EXPECT_FALSE(enabled(control("mnuPaste")));
}

TEST_F(CommandsTest, CopyLinkPutsTheLastFieldsLinkOnTheClipboard) {
    startOnBook();
    clickField("Country");
    // The key goes through the keyboard instead of choose(), so the shortcut is tested along with
    // the command.
    testdisplay::pressKey('I', testdisplay::Control);
    EXPECT_EQ(host::Clipboard::GetText(host::Clipboard::vbCFLink), "Tolvera|Info!Country");
}

TEST_F(CommandsTest, EntriesOfWindowsStillToComeSaySo) {
    startOnBook();
    testdisplay::clickWindow(VBGetControlHwnd(control("MemberShip")), 40, 8);
    // Ann's record has all three fields filled, and the last message is about none of them being
    // filled, so each one must be emptied before the button is pressed.
    clearField("FirstName");
    clearField("LastName");
    clearField("Organization");
    choose("Button3D18");
    // Comparing the whole list also checks the order of the messages and that no other modal
    // window was answered on the way.
    EXPECT_EQ(
        shown,
        (Shown{
               "message: You have not defined any categories for this DataBase file.  See DataBase Category Setup "
               "under the Options Menu.",
               "message: You must fill at least one of the fields FirstName, LastName or Organization before "
               "you do anything else for they are used to Index records."}));
}

TEST_F(CommandsTest, QuickFormPrintListsTheFormDesignsOfTheProgramDirectory) {
    startOnBook();
    choose("Button3D11");
    EXPECT_EQ(shown, Shown{"message: There aren't any saved Form Design Files."});

    tlv::FormDesign form;
    form.description = "Address labels";
    // saveFormFile gives a value that tests false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(tlv::saveFormFile(form, home.file("LABELS.FFO")));
    // The first message is dropped so that the check below covers only the second press.
    shown.clear();
    choose("Button3D11");
    ASSERT_TRUE(shown.empty()) << shown.front();
    // The popup menu is open; Escape closes it. Its entries stay as they were filled.
    testdisplay::pressKey(VK_ESCAPE);
    // Element 0 of the QPF array carries the description, a tab and the file name. Element 1
    // staying hidden shows that one design gives one entry.
    EXPECT_EQ(caption("QPF", 0), "Address labels\tLABELS.FFO");
    EXPECT_NE(numberOf(control("QPF", 0), "Visible"), 0);
    EXPECT_EQ(numberOf(control("QPF", 1), "Visible"), 0);
}

TEST_F(CommandsTest, AProgramThatCannotBeStartedIsNamed) {
    writeGlobalSettings([](tlv::ChoiceList& g) { g.setFileName(tlv::global::CalculatorIcon, "NOCALC.EXE"); });
    startOnBook();
    choose("Button3D16");
    EXPECT_EQ(shown, Shown{"message: Unable to execute NOCALC.EXE.  Check Global Settings."});
}

TEST_F(CommandsTest, TheCommandChannelRunsTheMainWindowsOperations) {
    startOnBook();
    // Assigning the Caption is what runs the operation; no event is raised here.
    setText(control("Comm"), "Caption", "NextRecord");
    EXPECT_EQ(text("FirstName"), "Bob");
    // Bob is shown at this point. The record number is set directly, and LoadCREC then brings Ann,
    // record 1, into the fields.
    session().CurrentRecord() = 1;
    setText(control("Comm"), "Caption", "LoadCREC");
    EXPECT_EQ(text("FirstName"), "Ann");
    setText(control("Comm"), "Caption", "NewRecord");
    EXPECT_EQ(session().RecordCount(), 3);
}

TEST_F(CommandsTest, TheAutoloadFileOpensAtStartUpAndTheCommandLineWins) {
    std::string a = writeDatabase("A.TDB", {person("Ann", "Lee")});
    std::string b = writeDatabase("B.TDB", {person("Bob", "Smith")});
    writeGlobalSettings([&](tlv::ChoiceList& g) { g.setFileName(tlv::global::AutoloadFile, a); });
    start();
    EXPECT_EQ(text("FirstName"), "Ann");
    // The settings file still names A.TDB, so seeing Bob proves that the command line takes
    // precedence.
    start(b);
    EXPECT_EQ(text("FirstName"), "Bob");
    // The autoload setting is still in place too, so a command line that is refused does not fall
    // back to A.TDB.
    start(home.file("notes.txt")); // not "*.TDB": nothing is opened
    EXPECT_FALSE(session().databaseLoaded);
    EXPECT_TRUE(shown.empty());
}

TEST_F(CommandsTest, ProgressShowsFromAHundredRecordsEveryTwelfth) {
    std::vector<tlv::ContactRecord> many;
    for (int i = 0; i < 150; ++i)
        many.push_back(person("P" + std::to_string(i), "Ng"));
    start(writeDatabase("MANY.TDB", many));
    ASSERT_TRUE(started());
    host::Form* mp = host::findForm("MP");
    ASSERT_TRUE(mp->loaded());
    // With 150 records the last multiple of 12 is 144, since the next would be 156. The form stays
    // loaded after it is hidden, so its last caption can still be read.
    EXPECT_EQ(std::get<std::string>(host::getProperty(mp->control("Num"), "Caption")), "144");
    EXPECT_FALSE(mp->visible());
    EXPECT_EQ(caption("TOTALREC"), "Records 150/150");
}

TEST_F(CommandsTest, AnOlderFileIsConvertedOnlyWhenTheUserAgrees) {
    tlv::ContactRecord old = person("Ann", "Lee");
    // person() gives version "2.1"; the older number is what brings up the question.
    old.Version = "1.5";
    std::string file = writeDatabase("OLD.TDB", {old});
    // The answer must be queued before start(), because the question comes up while the program is
    // starting.
    answer({no()});
    start(file);
    EXPECT_EQ(shown, Shown{"question: The file " + file +
                           " was created using an older version of Tolvera.  Convert to "
                           "Tolvera V2.0 file format?"});
    EXPECT_FALSE(session().databaseLoaded);
    answer({yes()});
    main().openDatabase(file);
    EXPECT_TRUE(session().databaseLoaded);
    EXPECT_TRUE(session().DirtyFlag()) << "the next save writes the current format";
}

TEST_F(CommandsTest, TheWindowPlacesAreKeptOnExitWithSaveLayout) {
    startOnBook();
    // move() takes left before top, then width and height. The six numbers all differ, so two
    // values saved in each other's place would fail the checks below.
    main().form().move(1500, 900);
    index().form().move(6000, 4500, 3000, 2400);
    choose("mnuExit");
    // The file is read back from disk, so the checks do not depend on what the running program
    // still holds in memory.
    std::optional<tlv::ChoiceList> saved = tlv::readChoiceListFile(home.file(tlv::kGlobalSettingsFile));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text(tlv::global::MainTop), "900");
    EXPECT_EQ(saved->text(tlv::global::MainLeft), "1500");
    EXPECT_EQ(saved->text(tlv::global::IndexLeft), "6000");
    EXPECT_EQ(saved->text(tlv::global::IndexTop), "4500");
    EXPECT_EQ(saved->text(tlv::global::IndexWidth), "3000");
    EXPECT_EQ(saved->text(tlv::global::IndexHeight), "2400");

    // The next start puts them there.
    start(home.file("BOOK.TDB"));
    // start() has replaced the book, so main() and index() now give the new windows, not the ones
    // moved above.
    EXPECT_EQ(std::get<std::int32_t>(main().form().get("Left")), 1500);
    EXPECT_EQ(std::get<std::int32_t>(index().form().get("Top")), 4500);
}
