// The Field Composer on the test display: the template built with its buttons and popup menus,
// the sample following every edit, its files through the program's file window, the command
// channel, the copies to the clipboard, and the template kept when the program ends.
#include "tests/app/forms/contact_book_fixture.h"

#include <filesystem>

#include "app/core/template_file.h"
#include "app/forms/field_composer.h"
#include "app/forms/file_chooser.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/user.h"
#include "zized/clb.h"

using namespace booktest;
using tlv::TemplateItem;
using tlv::TemplateKind;

namespace {

TemplateItem character(int selection) {
    TemplateItem item = tlv::makeFormattingItem(TemplateKind::Character);
    item.selection = selection;
    return item;
}

// The template every record of these tests is copied with: first name, a space, last name, Enter.
std::vector<TemplateItem> nameLines() {
    return {tlv::makeFieldItem("FirstName"), character(1), tlv::makeFieldItem("LastName"), character(0)};
}

void clickCentreOf(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    testdisplay::clickWindow(hwnd, rc.right / 2, rc.bottom / 2);
}

// The text editor of a list value, as the user answers it: a text typed and Enter.
Answer typeValue(std::string text) {
    return actOnDialog([text](HWND) { testdisplay::typeText(text + "\n"); });
}

} // namespace

class FieldComposerTest : public ContactBookTest {
protected:
    void startOnBook(const std::vector<TemplateItem>& standard = nameLines()) {
        if (!standard.empty()) ASSERT_TRUE(tlv::writeTemplateFile(home.file("default.elf"), standard));
        tlv::ContactRecord ann = person("Agn\xE8s", "Lee", "Acme");
        start(writeDatabase("BOOK.TDB", {ann, person("Bob", "Smith")}));
        ASSERT_TRUE(started());
        clickField("City");
    }
    tlv20::FieldComposer& composer() { return m_book->fieldComposer(); }
    HCTL part(const std::string& name, int index = -1) { return composer().control(name, index); }
    std::string sample() { return std::get<std::string>(host::getProperty(part("Sample"), "Caption")); }
    std::string title() { return std::get<std::string>(composer().form().get("Caption")); }
    std::vector<std::string> rowCaptions() {
        std::vector<std::string> captions;
        HCTL list = part("CList");
        for (int i = 0; i < numberOf(list, "ListCount"); ++i) {
            HLSTR caption = CLB_GetCaption(std::get<std::int32_t>(host::getProperty(list, "List", i)));
            captions.push_back(host::hlstrText(caption));
            VBDestroyHlstr(caption);
        }
        return captions;
    }
    int selectedRow() { return numberOf(part("CList"), "ListIndex"); }
    void clickRow(int row) {
        HWND list = VBGetControlHwnd(part("CList"));
        RECT rc;
        SendMessage(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rc));
        testdisplay::clickWindow(list, rc.left + 20, (rc.top + rc.bottom) / 2);
    }
    void press(const std::string& button) {
        clickCentreOf(VBGetControlHwnd(part(button)));
        testdisplay::pumpUntilIdle();
    }
    // A menu entry of the two popup menus, chosen as the mouse chooses it.
    void insertFrom(const std::string& entries, int entry) {
        host::raiseEvent(part(entries, entry), "Click");
        testdisplay::pumpUntilIdle();
    }
    void saveWithControl() {
        testdisplay::keyDown(VK_CONTROL);
        press("Button3D19");
        testdisplay::keyUp(VK_CONTROL);
    }
};

TEST_F(FieldComposerTest, CopyRecordAndTheMarkedRecordsGoThroughTheTemplateLoadedHidden) {
    startOnBook();
    EXPECT_FALSE(composer().form().loaded()) << "loaded the first time it is needed";
    testdisplay::pressKey('R', testdisplay::Control);
    EXPECT_EQ(host::Clipboard::GetText(), "Agn\xE8s Lee\r\n") << "Windows ANSI, as the record holds it";
    EXPECT_TRUE(composer().form().loaded());
    EXPECT_FALSE(composer().form().visible());
    EXPECT_EQ(title(), "Field Composer - " + home.file("default.elf"));

    // The marked records one after the other, in the order of the database.
    choose("mnuNext");
    testdisplay::pressKey('S', testdisplay::Control);
    choose("mnuPrevious");
    testdisplay::pressKey('S', testdisplay::Control);
    choose("mnuMarkedCopy");
    EXPECT_EQ(host::Clipboard::GetText(), "Agn\xE8s Lee\r\nBob Smith\r\n");
    EXPECT_FALSE(host::findForm("MP")->visible());
    EXPECT_TRUE(enabled(control("Organization"))) << "the windows take input again";
    EXPECT_TRUE(shown.empty()) << shown.front();

    // Nothing marked: the clipboard is emptied.
    choose("mnuUnmarkAll");
    choose("mnuMarkedCopy");
    EXPECT_FALSE(host::Clipboard::GetFormat(host::Clipboard::vbCFText));
}

TEST_F(FieldComposerTest, RowsGoWhereTheSelectionSaysAndTheSampleFollowsEveryEdit) {
    startOnBook({});
    choose("mnuFieldComposer");
    ASSERT_TRUE(composer().form().visible());
    EXPECT_EQ(title(), "Field Composer");
    ASSERT_EQ(rowCaptions(), std::vector<std::string>{"Format"})
        << "the hidden row of a window without a file";
    press("Button3D20"); // New
    EXPECT_TRUE(rowCaptions().empty());

    insertFrom("RF", 2); // FirstName
    answer({pickChoice(1)});
    insertFrom("ff", 2); // Character: its drop-down opens at once; "Space"
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(sample(), "FirstName ");
    clickRow(0);
    insertFrom("RF", 3); // LastName, with the first row selected: at the end
    EXPECT_EQ(rowCaptions(), (std::vector<std::string>{"FirstName", "Character", "LastName"}));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(sample(), "FirstName LastName");

    // A formatting row after a middle row, its value typed.
    clickRow(1);
    answer({typeValue("and")});
    insertFrom("ff", 5); // Text
    EXPECT_EQ(rowCaptions(), (std::vector<std::string>{"FirstName", "Character", "Text", "LastName"}));
    EXPECT_EQ(sample(), "FirstName andLastName");
    // Editing a value in the list: the sample follows.
    answer({typeValue("& ")});
    testdisplay::pressKey(VK_SPACE);
    EXPECT_EQ(sample(), "FirstName & LastName");

    press("Button3D3"); // Move Up
    EXPECT_EQ(rowCaptions(), (std::vector<std::string>{"FirstName", "Text", "Character", "LastName"}));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(sample(), "FirstName&  LastName");
    clickRow(3);
    press("Button3D4");  // Move Down of the last row: nothing
    press("Button3D11"); // Erase: the row before is selected
    EXPECT_EQ(rowCaptions(), (std::vector<std::string>{"FirstName", "Text", "Character"}));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(sample(), "FirstName&  ");
    EXPECT_TRUE(composer().changed());

    // Closing the window hides it; the template stays for the compositions.
    testdisplay::userCloseWindow(composer().form().hwnd());
    EXPECT_TRUE(composer().form().loaded());
    EXPECT_FALSE(composer().form().visible());
    clickField("City");
    testdisplay::pressKey('R', testdisplay::Control);
    EXPECT_EQ(host::Clipboard::GetText(), "Agn\xE8s&  ");
}

TEST_F(FieldComposerTest, WhileOnePopupMenuIsOpenTheOtherIsDisabled) {
    startOnBook();
    choose("mnuFieldComposer");
    press("Button3D7");
    EXPECT_FALSE(enabled(part("FA")));
    press("SpecialF"); // the click outside closes the open menu first
    testdisplay::pressKey(VK_ESCAPE);
    EXPECT_TRUE(enabled(part("FA")));
    EXPECT_TRUE(enabled(part("FR")));
    press("SpecialF");
    EXPECT_FALSE(enabled(part("FR")));
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_RETURN); // "Blank Field"
    EXPECT_TRUE(enabled(part("FR")));
    EXPECT_EQ(rowCaptions().back(), "Blank Field");
}

TEST_F(FieldComposerTest, SavingAsksForANameOnlyWithControlAndCancelKeepsTheOldOne) {
    startOnBook();
    choose("mnuFieldComposer");
    const std::string standard = home.file("default.elf");

    answer({cancel()});
    saveWithControl();
    EXPECT_EQ(shown, Shown{"chooser: Save Composer File"});
    EXPECT_EQ(composer().fileName(), standard);
    EXPECT_EQ(title(), "Field Composer - " + standard);

    shown.clear();
    answer({chooseFile("Names.txt")});
    saveWithControl();
    const std::string mine = home.file("Names.ELF");
    EXPECT_EQ(shown, Shown{"chooser: Save Composer File"});
    EXPECT_EQ(composer().fileName(), mine) << "the name box's extension gives way to the pattern's";
    EXPECT_EQ(title(), "Field Composer - " + mine);
    EXPECT_EQ(tlv::readTemplateFile(mine), nameLines());

    // An existing file is replaced only after the question; a named template saves at once.
    shown.clear();
    answer({chooseFile("default"), no()});
    saveWithControl();
    EXPECT_EQ(shown, (Shown{"chooser: Save Composer File", "question: The file " + home.file("default.ELF") +
                                                            " exits do you want overwrite it"}));
    EXPECT_EQ(composer().fileName(), mine);
    shown.clear();
    clickRow(3);
    press("Button3D11");
    press("Button3D19");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(tlv::readTemplateFile(mine)->size(), 3u);
    EXPECT_FALSE(composer().changed());
}

TEST_F(FieldComposerTest, TheFileWindowRefusesDotsAndOpensWhatItsListShows) {
    startOnBook();
    testsupport::writeFileBytes(home.file("LETTER.ELF"), "Dear Ann,\r\n");
    choose("mnuFieldComposer");
    int tones = 0;
    std::string typed;
    answer({act([&](host::Form& file) {
        HCTL name = file.control("FName");
        testdisplay::clickWindow(VBGetControlHwnd(name), 4, 4);
        tones = testdisplay::toneCount();
        testdisplay::typeText("my.notes/x");
        typed = std::get<std::string>(host::getProperty(name, "Text"));
        tones = testdisplay::toneCount() - tones;
        // The list shows the templates of the program directory; a double click opens one.
        HWND files = VBGetControlHwnd(file.control("Files"));
        EXPECT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 2);
        RECT rc;
        SendMessage(files, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
        testdisplay::doubleClickWindow(files, rc.left + 4, (rc.top + rc.bottom) / 2);
    })});
    press("Button3D18");
    EXPECT_EQ(typed, "mynotesx");
    EXPECT_EQ(tones, 2);
    EXPECT_EQ(shown, (Shown{"form: Composer File",
                            "message: Field Composer: Unable to load the file " + home.file("LETTER.ELF")}));
    EXPECT_EQ(title(), "Field Composer") << "a file that is no template leaves an empty one";
    EXPECT_TRUE(rowCaptions().empty());
    EXPECT_EQ(composer().fileName(), "");

    struct Case {
        const char* name;
        const char* file;
    } cases[] = {{"Ann.txt", "Ann.ELF"}, {" Ann ", "Ann.ELF"}, {"Ann.ELF", "Ann.ELF"}, {"", ""},
                 {".ELF", ""},           {"a/b", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(tlv20::nameWithExtension(c.name, "*.ELF"), c.file) << c.name;
}

TEST_F(FieldComposerTest, TheCommandChannelLoadsCleansAndSaves) {
    startOnBook();
    ASSERT_TRUE(tlv::writeTemplateFile(home.file("LAST.ELF"), {tlv::makeFieldItem("LastName")}));
    composer().load();
    setText(part("CTL"), "Caption", "CLEAN");
    EXPECT_TRUE(rowCaptions().empty());
    EXPECT_EQ(title(), "Field Composer");
    setText(part("CTLP"), "Caption", home.file("LAST.ELF"));
    setText(part("CTL"), "Caption", "");
    setText(part("CTL"), "Caption", "LOAD");
    EXPECT_EQ(rowCaptions(), std::vector<std::string>{"LastName"});
    EXPECT_EQ(sample(), "LastName");
    EXPECT_EQ(selectedRow(), 0);
    insertFrom("RF", 1);
    setText(part("CTL"), "Caption", "SAVE");
    EXPECT_EQ(tlv::readTemplateFile(home.file("LAST.ELF"))->size(), 2u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FieldComposerTest, TheTemplateIsKeptWhenTheProgramEnds) {
    startOnBook({});
    choose("mnuFieldComposer");
    insertFrom("RF", 1);
    answer({chooseFile("kept")});
    choose("mnuExit");
    EXPECT_EQ(shown, Shown{"chooser: Save Composer File"});
    EXPECT_EQ(tlv::readTemplateFile(home.file("kept.ELF")),
              (std::vector<TemplateItem>{tlv::makeFieldItem("Organization")}));

    // An unnamed template nobody changed is not asked about.
    shown.clear();
    start(home.file("BOOK.TDB"));
    choose("mnuFieldComposer");
    choose("mnuExit");
    EXPECT_TRUE(shown.empty());
}

// The template the build ships: an address block.
TEST_F(FieldComposerTest, TheShippedTemplateIsAnAddressBlock) {
    std::filesystem::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/default.elf", home.file("default.elf"));
    startOnBook({});
    typeInto("City", "Lyon");
    typeInto("ZipCode", "69004");
    testdisplay::pressKey('R', testdisplay::Control);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(host::Clipboard::GetText(), "Agn\xE8s Lee\r\nAcme\r\n\r\nLyon,  69004\r\n\r\n");
}

// The window as it looks with a template of each kind of row, on the test display (the pictures
// in docs/ are taken under a real X server, with the window manager's frame).
TEST_F(FieldComposerTest, TheWindow) {
    TemplateItem effect = tlv::makeFormattingItem(TemplateKind::Effect);
    TemplateItem complete = tlv::makeFormattingItem(TemplateKind::Complete);
    complete.text = "12";
    TemplateItem text = tlv::makeFormattingItem(TemplateKind::Text);
    text.text = "Tel. ";
    startOnBook({tlv::makeFieldItem("FirstName"), character(1), tlv::makeFieldItem("LastName"), effect,
                 character(0), tlv::makeFieldItem("Organization"), character(0), tlv::makeFieldItem("City"),
                 complete, text, tlv::makeFieldItem("Phone"),
                 tlv::makeFormattingItem(TemplateKind::BlankField)});
    choose("mnuFieldComposer");
    EXPECT_EQ(sample(), "FirstName LASTNAME\r\nOrganization\r\nCity        Tel. Phone");
    composer().form().zorder(0);
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(testdisplay::saveWindowPng(composer().form().hwnd(),
                                           "field-composer.png",
                                           testdisplay::Area::Window));
}
