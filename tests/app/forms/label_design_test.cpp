// The Label Design window on the test display: objects placed from the menus, saved and loaded
// through the file window, damaged label files, dragging with the grid and the undo of moves,
// CONTROL-click selection and the information line, the grid drawn or not, the setup list.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/core/choice_list_file.h"
#include "app/core/labels.h"
#include "app/core/template_file.h"
#include "app/forms/field_composer.h"
#include "app/forms/label_design.h"
#include "app/forms/list_rows.h"
#include "app/forms/system_calls.h"
#include "platform/keys.h"
#include "platform/user.h"

using namespace booktest;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

class LabelDesignTest : public ContactBookTest {
protected:
    // The setup list written as "LDS.CFG" before the start; `change` edits the defaults.
    void writeSetup(const std::function<void(tlv::ChoiceList&)>& change) {
        tlv::ChoiceList list(tlv::labelSetupDefaults());
        change(list);
        ASSERT_TRUE(tlv::writeChoiceListFile(home.file(tlv::kLabelSetupFile), list));
    }
    void open() {
        start(writeDatabase("BOOK.TDB", {person("Ann", "Lee")}));
        ASSERT_TRUE(started());
        choose("mnuLabelDesign");
        ASSERT_TRUE(designer().form().visible());
    }
    tlv20::LabelDesignWindow& designer() { return m_book->labelDesignWindow(); }
    HCTL at(const char* name, int index = -1) { return designer().control(name, index); }
    void click(const char* name, int index = -1) {
        host::raiseEvent(at(name, index), "Click");
        testdisplay::pumpUntilIdle();
    }
    HCTL object(std::size_t i) { return designer().objectControl(i); }
    LONG number(HCTL c, const char* property) { return std::get<std::int32_t>(host::getProperty(c, property)); }
    // Drags object i with the mouse by (dx, dy) pixels, taking it 3 pixels inside its corner.
    void dragObject(std::size_t i, int dx, int dy) {
        testdisplay::dragWindow(VBGetControlHwnd(object(i)), {3, 3}, {SHORT(3 + dx), SHORT(3 + dy)});
        testdisplay::pumpUntilIdle();
    }
};

TEST_F(LabelDesignTest, AFieldPlacedAlignedAndSavedLoadsBackAsItWas) {
    open();
    click("n", 1); // FirstName
    ASSERT_EQ(designer().design().objects.size(), 1u);
    EXPECT_EQ(std::get<std::string>(host::getProperty(object(0), "Caption")), "FirstName");
    EXPECT_EQ(number(object(0), "Left"), 0);
    click("Button3D4"); // right align
    const LONG labelWidth = LONG(3.5 * 1440);
    EXPECT_EQ(number(object(0), "Left") + number(object(0), "Width"), labelWidth);
    EXPECT_TRUE(designer().changed());

    answer({chooseFile("ADDR")});
    click("Button3D6");
    const std::string path = home.file("ADDR.VOF");
    EXPECT_EQ(shown, Shown{"chooser: Label Design File"});
    EXPECT_EQ(std::get<std::string>(designer().form().get("Caption")), "Label Design - " + path);
    EXPECT_FALSE(designer().changed());
    tlv::LabelLoad saved = tlv::loadLabelFile(path);
    ASSERT_FALSE(saved.message);
    ASSERT_EQ(saved.label.objects.size(), 1u);
    EXPECT_EQ(saved.label.objects[0].Text, "FirstName");
    EXPECT_EQ(saved.label.objects[0].Kind, tlv::kFieldObject);
    EXPECT_EQ(saved.label.objects[0].Alignment, tlv::kAlignRight);
    EXPECT_EQ(saved.label.width, 3.5);

    click("Button3D12"); // New: nothing changed, no question
    EXPECT_TRUE(designer().design().objects.empty());
    EXPECT_EQ(std::get<std::string>(designer().form().get("Caption")), "Label Design");
    shown.clear();
    answer({chooseFile("addr.txt")}); // the pattern's extension replaces the one typed
    click("Button3D10");
    EXPECT_EQ(shown, Shown{"chooser: Label File"});
    ASSERT_EQ(designer().design().objects.size(), 1u);
    EXPECT_EQ(number(object(0), "Left") + number(object(0), "Width"), labelWidth);

    // An edit, then New: the question; No throws the edit away.
    click("n", 12);
    shown.clear();
    answer({no()});
    click("Button3D12");
    EXPECT_EQ(shown, Shown{"question: Would you like to save the current Label Design?"});
    EXPECT_TRUE(designer().design().objects.empty());
    EXPECT_EQ(tlv::loadLabelFile(path).label.objects.size(), 1u);
}

TEST_F(LabelDesignTest, DamagedLabelFilesGiveTheirMessageAndLeaveAnEmptyDesign) {
    open();
    tlv::LabelDesign good;
    good.width = 2;
    good.height = 1;
    tlv::LabelObject field;
    field.Text = "LastName";
    field.FontName = "Arial";
    good.objects.push_back(field);
    const std::string text = *tlv::formatLabelFile(good);
    tlv::LabelObject foreign = field;
    foreign.FontName = "No Such Face At All";
    tlv::LabelDesign withForeignFont = good;
    withForeignFont.objects = {foreign};

    struct Case {
        const char* name;
        std::string bytes;
        std::string message; // after the file's path
        std::size_t objects;
    };
    const Case cases[] = {
        {"OLD.VOF", "\"2.1\"\r\n" + text.substr(text.find('\n') + 1), " is not in a valid format.", 0},
        {"CUT.VOF", text.substr(0, text.find("\r\n", text.find("\r\n") + 2)), " is not in the correct format.", 0},
        {"HUGE.VOF", "\"2.2\"\r\n2,1,30000\r\n0\r\n0\r\n0\r\n", " was loaded but not sucessfully.", 0},
        {"FONT.VOF", *tlv::formatLabelFile(withForeignFont), " was loaded but not sucessfully.", 1},
    };
    for (const Case& c : cases) {
        testsupport::writeFileBytes(home.file(c.name), c.bytes);
        shown.clear();
        designer().load(home.file(c.name));
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_NE(shown[0].find(home.file(c.name) + c.message), std::string::npos) << shown[0];
        EXPECT_EQ(designer().design().objects.size(), c.objects) << c.name;
    }
    // The foreign face shows as Arial and stays the object's font.
    EXPECT_EQ(std::get<std::string>(host::getProperty(object(0), "FontName")), "Arial");
    EXPECT_EQ(designer().design().objects[0].FontName, "No Such Face At All");
    shown.clear();
    designer().load(home.file("MISSING.VOF"));
    EXPECT_EQ(shown, Shown{"message: Unable to open the file " + home.file("MISSING.VOF")});
    EXPECT_TRUE(designer().design().objects.empty());
}

TEST_F(LabelDesignTest, DraggingSnapsToTheGridAndAMoveOffTheLabelIsUndone) {
    open();
    click("n", 2);
    dragObject(0, 30, 17); // 450 x 255 twips: the nearest grid point of 120 twips is (480, 240)
    EXPECT_EQ(designer().design().objects[0].left, 480);
    EXPECT_EQ(designer().design().objects[0].top, 240);
    EXPECT_EQ(number(object(0), "Left"), 480);

    shown.clear();
    dragObject(0, -100, 0); // onto the work area beside the label
    EXPECT_EQ(shown, Shown{"message: " + std::string(tlv::kOutsideLabelMessage)});
    EXPECT_EQ(designer().design().objects[0].left, 480);

    dragObject(0, 16, 0);
    EXPECT_EQ(designer().design().objects[0].left, 720);
    click("Button3D16"); // undo the last move
    EXPECT_EQ(designer().design().objects[0].left, 480);
    EXPECT_EQ(number(object(0), "Left"), 480);
}

TEST_F(LabelDesignTest, WithoutAlignToGridAnObjectStaysWhereItIsDropped) {
    writeSetup([](tlv::ChoiceList& list) { list.setBoolean(3, 0); });
    open();
    click("n", 2);
    dragObject(0, 30, 17);
    EXPECT_EQ(designer().design().objects[0].left, 450);
    EXPECT_EQ(designer().design().objects[0].top, 255);
}

TEST_F(LabelDesignTest, TheGridIsDrawnOnlyWithShowGrid) {
    for (int showGrid : {0, 1}) {
        writeSetup([&](tlv::ChoiceList& list) { list.setBoolean(4, showGrid); });
        open();
        HWND area = VBGetControlHwnd(at("LabelArea"));
        host::refreshControl(at("LabelArea"));
        testdisplay::pumpUntilIdle();
        // Grid points every 120 twips (8 pixels); the label is white between them.
        EXPECT_EQ(testdisplay::windowPixel(area, 16, 24), showGrid ? kBlue : kWhite) << showGrid;
        EXPECT_EQ(testdisplay::windowPixel(area, 12, 24), kWhite);
    }
}

TEST_F(LabelDesignTest, ControlClickSelectsSeveralAndTheInformationLineNamesTheFont) {
    open();
    click("n", 1);
    click("n", 2); // takes the font of the selected FirstName, and is selected alone
    EXPECT_EQ(designer().selection(), (std::vector<std::size_t>{1}));
    dragObject(1, 0, 40);
    testdisplay::clickWindow(VBGetControlHwnd(object(0)), 3, 3);
    EXPECT_EQ(designer().selection(), (std::vector<std::size_t>{0}));
    testdisplay::keyDown(VK_CONTROL);
    testdisplay::clickWindow(VBGetControlHwnd(object(1)), 3, 3);
    testdisplay::keyUp(VK_CONTROL);
    EXPECT_EQ(designer().selection(), (std::vector<std::size_t>{0, 1}));
    const std::string shownFace = tlv20::system::shownFontFamily({"Arial", 10, false, false});
    std::string expected = "Arial 10Pt";
    if (shownFace != "Arial") expected += " (screen simulation by " + shownFace + ")";
    EXPECT_EQ(std::get<std::string>(host::getProperty(at("Info"), "Caption")), expected);
    click("Button3D11"); // erase both
    EXPECT_TRUE(designer().design().objects.empty());
}

TEST_F(LabelDesignTest, TheSetupListIsRebuiltWhenDamagedAndCancelReadsItAgain) {
    testsupport::writeFileBytes(home.file(tlv::kLabelSetupFile), std::string("\x02\x00", 2));
    open();
    std::optional<tlv::ChoiceList> written = tlv::readChoiceListFile(home.file(tlv::kLabelSetupFile));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), tlv::kLabelSetupRows);
    EXPECT_EQ(written->text(1), "120");
    // Show Grid changed in the window: "&Ok" writes it, "&Cancel" reads the file again.
    const char* button = "OkB";
    onModalForm = [&](host::Form& f) {
        if (f.name() != "LD") return false;
        tlv20::ListRows rows(f.control("LB"));
        rows.setBoolean(4, rows.boolean(4) ? 0 : 1);
        host::raiseEvent(f.control(button), "Click");
        return true;
    };
    click("Button3D14");
    EXPECT_EQ(tlv::readChoiceListFile(home.file(tlv::kLabelSetupFile))->boolean(4), 1);
    button = "CancelB";
    click("Button3D14");
    EXPECT_EQ(tlv::readChoiceListFile(home.file(tlv::kLabelSetupFile))->boolean(4), 1);
    EXPECT_EQ(tlv20::ListRows(host::form("LD").control("LB")).boolean(4), 1);
}

// "Create New..." and "Edit Current..." of the template button's menu work in the Field Composer,
// shown modally with its file buttons off; the template it held before is saved first.
TEST_F(LabelDesignTest, TemplatesAreMadeAndEditedInTheFieldComposer) {
    ASSERT_TRUE(tlv::writeTemplateFile(home.file("default.elf"), {tlv::makeFieldItem("City")}));
    open();
    tlv20::FieldComposer& composer = m_book->fieldComposer();
    choose("mnuFieldComposer");
    host::raiseEvent(composer.control("RF", 1), "Click"); // Organization, not saved yet
    bool fileButtonsOff = false;
    auto addField = [&](int entry) {
        return act([&, entry](host::Form& crForm) {
            fileButtonsOff = !enabled(crForm.control("Button3D20")) && !enabled(crForm.control("Button3D18")) &&
                             !enabled(crForm.control("Button3D19"));
            host::raiseEvent(crForm.control("RF", entry), "Click");
            SendMessage(crForm.hwnd(), WM_CLOSE, 0, 0); // the close box
        });
    };

    answer({addField(2), chooseFile("ADDRESS")}); // FirstName
    click("CNew");
    EXPECT_EQ(shown, (Shown{"form: Field Composer", "chooser: Save Composer File"}));
    EXPECT_TRUE(fileButtonsOff);
    EXPECT_EQ(tlv::readTemplateFile(home.file("default.elf")),
              (std::vector<tlv::TemplateItem>{tlv::makeFieldItem("City"), tlv::makeFieldItem("Organization")}));
    const std::string address = home.file("ADDRESS.ELF");
    EXPECT_EQ(tlv::readTemplateFile(address), std::vector<tlv::TemplateItem>{tlv::makeFieldItem("FirstName")});
    ASSERT_EQ(designer().design().objects.size(), 1u);
    EXPECT_EQ(designer().design().objects[0].Text, "ADDRESS.ELF");
    EXPECT_EQ(std::get<std::string>(host::getProperty(object(0), "Caption")), "FirstName");

    shown.clear();
    answer({addField(3)}); // LastName, after the first row that the load selected
    click("CEdit");
    EXPECT_EQ(shown, Shown{"form: Field Composer - " + address});
    EXPECT_EQ(tlv::readTemplateFile(address),
              (std::vector<tlv::TemplateItem>{tlv::makeFieldItem("FirstName"), tlv::makeFieldItem("LastName")}));
    EXPECT_EQ(std::get<std::string>(host::getProperty(object(0), "Caption")), "FirstNameLastName");
    EXPECT_TRUE(composer.form().visible()) << "the window the user had open comes back";
    EXPECT_TRUE(enabled(composer.control("Button3D19")));

    // Cancelling the name of a new template places nothing.
    shown.clear();
    answer({addField(1), cancel()});
    click("CNew");
    EXPECT_EQ(shown, (Shown{"form: Field Composer", "chooser: Save Composer File"}));
    EXPECT_EQ(designer().design().objects.size(), 1u);
}
