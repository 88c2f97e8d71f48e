// The dialog keyboard of a form, driven through the test display: Tab and Shift+Tab in TabIndex
// order across a frame, TabStop, the arrows in a group of option buttons, access keys of labels,
// buttons, check boxes and option buttons (and the menu bar's first), Enter on a focused button.
#include "platform/keys.h"
#include "tests/host/forms_fixture.h"

namespace {

// Sends keys to one form and checks which control has the focus, which values change and which
// clicks are recorded. The fixture defines and shows the form anew for each test, with its event
// procedures bound beforehand. The description holds the special cases: Clear stands early but has
// TabIndex 20, Skipped has TabStop off, and the letter F belongs to both the File menu and
// Favourite.
const char* const kKeysForm = R"(
Begin Form KeysForm
   Caption = "Keys"
   Left    = 1500
   Top     = 1200
   Width   = 7000
   Height  = 5000
   Begin Label NameLabel
      Caption = "&Name:"
      Left = 120
      Top = 120
      Width = 900
      Height = 255
   End
   Begin TextBox NameText
      Left = 1080
      Top = 120
      Width = 2000
      Height = 330
   End
   Begin CommandButton Clear
      Caption = "C&lear"
      TabIndex = 20
      Left = 3300
      Top = 120
      Width = 1200
      Height = 400
   End
   Begin CheckBox Favourite
      Caption = "&Favourite"
      Left = 120
      Top = 600
      Width = 1800
      Height = 300
   End
   Begin Frame Kind
      Caption = "Kind"
      Left = 120
      Top = 1000
      Width = 3400
      Height = 800
      Begin OptionButton KindOf
         Index = 0
         Caption = "&Person"
         Left = 150
         Top = 300
         Width = 1400
         Height = 300
      End
      Begin OptionButton KindOf
         Index = 1
         Caption = "&Company"
         Left = 1700
         Top = 300
         Width = 1500
         Height = 300
      End
   End
   Begin TextBox Skipped
      TabStop = False
      Left = 120
      Top = 2000
      Width = 2000
      Height = 330
   End
   Begin CommandButton OK
      Caption = "OK"
      Default = True
      Left = 3300
      Top = 2000
      Width = 1200
      Height = 400
   End
   Begin Menu mnuFile
      Caption = "&File"
      Begin Menu mnuOpen
         Caption = "&Open..."
      End
   End
End
)";

// Shows the form and records what its procedures see. The procedures capture this object, which
// works because FormsTest::TearDown unbinds them before the object is destroyed. The form pointer
// refers to the host's form and owns nothing.
class FormKeyboardTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        form = &define(kKeysForm);
        // The lambda copies just the pointer; the names are string literals, so it stays valid for
        // as long as the procedure is bound.
        for (const char* name : {"Clear", "OK"})
            form->on(name, "Click", [this, name](host::EventArgs&) { clicks.push_back(name); });
        // One procedure serves the whole array, and the index tells the elements apart: a click on
        // element 1 is recorded as "KindOf1".
        form->on("KindOf", "Click",
                 [this](host::EventArgs& e) { clicks.push_back("KindOf" + std::to_string(e.index())); });
        form->on("NameText", "KeyDown", [this](host::EventArgs&) { ++nameKeyDowns; });
        form->show();
        // Waiting messages are handled first, so the tests start with the focus settled.
        testdisplay::pumpUntilIdle();
    }
    // The index -1 means a control that is not part of an array.
    HCTL control(const char* name, int index = -1) const { return form->control(name, index); }
    bool focused(const char* name, int index = -1) const {
        return GetFocus() == VBGetControlHwnd(control(name, index));
    }
    static void shiftTab() { testdisplay::pressKey(VK_TAB, testdisplay::Shift); }
    host::Form* form = nullptr;
    std::vector<std::string> clicks;
    int nameKeyDowns = 0;
};

} // namespace

TEST_F(FormKeyboardTest, TabGoesRoundTheTabStopsInTabIndexOrderAndShiftTabBack) {
    EXPECT_TRUE(focused("NameText")) << "a shown form gives the focus to its first tab stop";
    testdisplay::typeText("ann");
    testdisplay::pressKey(VK_TAB);
    EXPECT_EQ(text(control("NameText")), "ann") << "typed text stays where it was typed";
    // Three letters make three KeyDowns; a Tab passed on to the field would make it four.
    EXPECT_EQ(nameKeyDowns, 3) << "Tab is no KeyDown of the field";
    // KindOf 1 is missing because the group is one stop, and with nothing chosen that stop is its
    // first element.
    const std::vector<std::pair<const char*, int>> order{
        {"Favourite", -1}, {"KindOf", 0}, {"OK", -1}, {"Clear", -1}};
    // NameText was already left by the Tab above, so each turn checks first and then moves on. The
    // fourth Tab leaves Clear and comes round to NameText.
    for (auto [name, index] : order) {
        EXPECT_TRUE(focused(name, index)) << name << " (Skipped is no tab stop, Clear's TabIndex is last)";
        testdisplay::pressKey(VK_TAB);
    }
    EXPECT_TRUE(focused("NameText")) << "round to the first again";
    testdisplay::typeText("x");
    EXPECT_EQ(text(control("NameText")), "annx") << "the field has the focus, and no Tab character";
    // Going back, the key comes before the check, because the focus starts on NameText: the first
    // Shift+Tab must reach Clear, the last entry of the list.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        shiftTab();
        EXPECT_TRUE(focused(it->first, it->second)) << "back to " << it->first;
    }
    shiftTab();
    EXPECT_TRUE(focused("NameText"));
}

TEST_F(FormKeyboardTest, ArrowsChooseInTheGroupAndTabLandsOnTheChosenOne) {
    // Giving the focus by program records no click: after the arrow key the list holds "KindOf1"
    // alone.
    host::setFocusTo(control("KindOf", 0));
    testdisplay::pressKey(VK_RIGHT);
    EXPECT_TRUE(focused("KindOf", 1));
    EXPECT_EQ(number(control("KindOf", 1), "Value"), -1);
    EXPECT_EQ(number(control("KindOf", 0), "Value"), 0);
    EXPECT_EQ(clicks, std::vector<std::string>{"KindOf1"});
    // With two elements, Right from the second wraps to the first, and Left from the first wraps
    // to the second.
    testdisplay::pressKey(VK_RIGHT);
    EXPECT_TRUE(focused("KindOf", 0)) << "the arrows go round the group";
    testdisplay::pressKey(VK_LEFT);
    EXPECT_TRUE(focused("KindOf", 1));
    // From the frame the next stop is OK, since Skipped lies between them but has TabStop off.
    testdisplay::pressKey(VK_TAB);
    EXPECT_TRUE(focused("OK")) << "one tab stop for the group";
    shiftTab();
    EXPECT_TRUE(focused("KindOf", 1)) << "Tab lands on the chosen option";
    host::setFocusTo(control("NameText"));
    testdisplay::pressKey(VK_LEFT);
    EXPECT_TRUE(focused("NameText")) << "a text box keeps its arrows";
}

TEST_F(FormKeyboardTest, AccessKeysClickFocusAndNameTheNextControl) {
    // Starts away from NameText, so the label's key has to move the focus there.
    host::setFocusTo(control("OK"));
    testdisplay::pressKey('N', testdisplay::Alt);
    EXPECT_TRUE(focused("NameText")) << "a label's access key moves to the control after it";
    testdisplay::pressKey('L', testdisplay::Alt);
    EXPECT_EQ(clicks, std::vector<std::string>{"Clear"}) << "a button's access key presses it";
    // C means Company here: the marked letter of "C&lear" is the l, used just above.
    testdisplay::pressKey('C', testdisplay::Alt);
    EXPECT_TRUE(focused("KindOf", 1));
    EXPECT_EQ(number(control("KindOf", 1), "Value"), -1) << "an option's access key chooses it";

    // Where the focus takes no letters a letter alone is an access key; the menu bar has its own
    // first (Alt+F is File, not Favourite).
    host::setFocusTo(control("OK"));
    // The box goes from 0 to 1. A checked box reads 1, whereas a chosen option button reads -1.
    testdisplay::pressKey('F');
    EXPECT_EQ(number(control("Favourite"), "Value"), 1) << "a check box's access key toggles it";
    EXPECT_TRUE(focused("Favourite"));
    testdisplay::pressKey('F', testdisplay::Alt);
    EXPECT_TRUE(FindWindow("TolveraMenuPopup", nullptr)) << "the File menu opened";
    // Still 1: had Alt+F reached the check box as well, it would have been toggled back to 0.
    EXPECT_EQ(number(control("Favourite"), "Value"), 1);
    // The menu has to be left before the typing below, as an open menu takes the keys for itself.
    testdisplay::pressKey(VK_ESCAPE);
    testdisplay::pressKey(VK_ESCAPE);
    host::setFocusTo(control("NameText"));
    // The letter l is Clear's access key, so this shows that a bare letter is no access key while
    // a text box has the focus.
    testdisplay::typeText("l");
    EXPECT_EQ(text(control("NameText")), "l") << "a text box takes its letters";
}

TEST_F(FormKeyboardTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    // Clear is not the default button, so its click shows that the focused button goes before OK,
    // whose Default is True.
    host::setFocusTo(control("Clear"));
    testdisplay::pressKey(VK_RETURN);
    host::setFocusTo(control("NameText"));
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Clear", "OK"}));
}
