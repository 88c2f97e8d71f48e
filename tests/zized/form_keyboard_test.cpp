// ZIZED's controls on a form take the form's dialog keyboard as the standard controls do: Tab
// goes through Button3D, Check3D and Edit3D; a Text3D's access key moves to the control after it;
// Button3D's access key and Enter press it, Check3D's access key toggles its Value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program.h"
#include "platform/keys.h"
#include "platform/testdisplay.h"

namespace {

// Builds a form from this text and drives it with simulated keys, checking after each step which
// control has the focus, what the check box and field hold, and how often the button was clicked.
// The order of the controls matters: the label stands directly before its field, and Tab visits
// Phone, Agree and Go in turn. One test runs the whole sequence, so each key press starts from the
// focus and values left by the one before.
const char* const kForm = R"(
Begin Form Zized3DKeys
   Caption = "3D keys"
   Width   = 6000
   Height  = 3600
   Begin Text3D PhoneLabel
      Caption = "&Phone:"
      Left = 120
      Top = 120
      Width = 900
      Height = 300
   End
   Begin Edit3D Phone
      Left = 1080
      Top = 120
      Width = 2000
      Height = 330
   End
   Begin Check3D Agree
      Caption = "&Agree"
      Left = 120
      Top = 600
      Width = 1800
      Height = 300
   End
   Begin Button3D Go
      Caption = "&Go"
      Left = 120
      Top = 1100
      Width = 1200
      Height = 400
   End
End
)";

class Zized3DKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("ZIZED.VBX");
        // Comes after loading the module, because the form text names control models that the
        // module supplies.
        form = &host::defineForm(kForm);
        form->on("Go", "Click", [this](host::EventArgs&) { ++goClicks; });
        form->show();
        testdisplay::pumpUntilIdle();
    }
    void TearDown() override {
        // The Click handler captures this, so it must be gone before the fixture is.
        host::unbindEvents("Zized3DKeys");
        // Forms go before the module whose code runs their controls, and the pump between lets
        // pending messages finish first.
        host::unloadAllForms();
        testdisplay::pumpUntilIdle();
        host::unloadControlModule("ZIZED.VBX");
    }
    bool focused(const char* name) const { return GetFocus() == VBGetControlHwnd(form->control(name)); }
    int agreed() const { return std::get<std::int32_t>(host::getProperty(form->control("Agree"), "Value")); }
    host::Form* form = nullptr;
    int goClicks = 0;
};

} // namespace

TEST_F(Zized3DKeyboardTest, TabAndAccessKeysReachTheThreeDControls) {
    EXPECT_TRUE(focused("Phone")) << "the first control that takes the focus";
    testdisplay::typeText("555");
    testdisplay::pressKey(VK_TAB);
    EXPECT_TRUE(focused("Agree"));
    testdisplay::pressKey(VK_TAB);
    EXPECT_TRUE(focused("Go"));
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(goClicks, 1) << "Enter presses the focused 3D button";
    // Tab wraps from the last control to the first that takes the focus, passing over the label.
    testdisplay::pressKey(VK_TAB);
    EXPECT_TRUE(focused("Phone"));
    EXPECT_EQ(std::get<std::string>(host::getProperty(form->control("Phone"), "Text")), "555");

    testdisplay::pressKey('A', testdisplay::Alt);
    EXPECT_TRUE(focused("Agree"));
    EXPECT_NE(agreed(), 0) << "the 3D check box's access key toggles it";
    // Agree already has the focus here, so the key only toggles the value back.
    testdisplay::pressKey('A', testdisplay::Alt);
    EXPECT_EQ(agreed(), 0);
    testdisplay::pressKey('G', testdisplay::Alt);
    EXPECT_EQ(goClicks, 2) << "the 3D button's access key presses it";
    testdisplay::pressKey('P', testdisplay::Alt);
    EXPECT_TRUE(focused("Phone")) << "the 3D label's access key moves to the field after it";
}
