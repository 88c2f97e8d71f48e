// Form events (Activate, Deactivate, Resize), option buttons grouped by their container, the
// TextBox's MaxLength and PasswordChar, and Screen.MousePointer 11 over a form.
#include "platform/keys.h"
#include "platform/user_controls.h"
#include "tests/host/forms_fixture.h"

namespace {

// Shows forms built from text descriptions on the test display and checks how windows, option
// buttons, text boxes and the mouse pointer answer. A test defines a form, shows it, then acts
// either as the user through testdisplay or as the program through host properties. Results are
// read back from properties, window messages, pixels or a list that the event procedures fill.
// Descriptions and form properties use units of which 15 make a pixel, while testdisplay calls
// take pixels.
const char* const kFirst = R"(
Begin Form FirstForm
   Caption = "First"
   Left    = 1500
   Top     = 1500
   Width   = 6000
   Height  = 4500
   Begin TextBox Pin
      Left         = 120
      Top          = 120
      Width        = 2400
      Height       = 375
      MaxLength    = 4
      PasswordChar = "*"
   End
   Begin OptionButton Top
      Index   = 0
      Caption = "A"
      Left    = 120
      Top     = 700
   End
   Begin OptionButton Top
      Index   = 1
      Caption = "B"
      Left    = 1500
      Top     = 700
   End
   Begin Frame Box
      Left   = 120
      Top    = 1300
      Width  = 4000
      Height = 1500
      Begin OptionButton Inner
         Index   = 0
         Caption = "C"
         Left    = 120
         Top     = 300
      End
      Begin OptionButton Inner
         Index   = 1
         Caption = "D"
         Left    = 1500
         Top     = 300
      End
   End
End
)";

// Placed clear of the first form, so that a click there is not covered: the first form starts at
// 1500, and even when widened to 7500 it ends at 9000, where this one begins.
const char* const kSecond = R"(
Begin Form SecondForm
   Caption = "Second"
   Left    = 9000
   Top     = 1500
   Width   = 3000
   Height  = 3000
End
)";

TEST_F(FormsTest, ActivateDeactivateAndResizeFollowTheWindows) {
    host::Form& first = define(kFirst);
    host::Form& second = define(kSecond);
    std::vector<std::string> events;
    for (host::Form* f : {&first, &second})
        for (const char* e : {"Activate", "Deactivate", "Resize"}) {
            // Captured by value below, because this string ends with each turn of the loop while
            // the procedure runs much later.
            std::string what = f->name() + "." + e;
            f->on("Form", e, [&events, what](host::EventArgs&) { events.push_back(what); });
        }
    first.show();
    // Only the presence of Activate is checked, so other events of the first showing may be in the
    // list as well.
    EXPECT_NE(std::find(events.begin(), events.end(), "FirstForm.Activate"), events.end());
    events.clear();
    second.show();
    // The whole list is compared, so the order counts: the form losing the activation hears of it
    // before the one gaining it.
    EXPECT_EQ(events, (std::vector<std::string>{"FirstForm.Deactivate", "SecondForm.Activate"}));
    // Messages still waiting are handled before the list is emptied; otherwise they could add
    // entries to the next comparison.
    testdisplay::pumpUntilIdle();
    events.clear();
    // The user clicks back into the first form.
    testdisplay::clickWindow(first.hwnd(), 300, 250);
    EXPECT_EQ(events, (std::vector<std::string>{"SecondForm.Deactivate", "FirstForm.Activate"}));

    events.clear();
    first.set("Width", std::int32_t(7500));
    EXPECT_EQ(events, std::vector<std::string>{"FirstForm.Resize"});
    events.clear();
    POINT origin = testdisplay::clientToScreen(second.hwnd(), 0, 0);
    // The casts are needed because adding to a SHORT gives an int, which braces refuse to narrow.
    // The 300 pixels of width come back as a ScaleWidth of 300 * 15 = 4500.
    ASSERT_TRUE(testdisplay::userMoveWindow(second.hwnd(), RECT{origin.x, origin.y, SHORT(origin.x + 300), SHORT(origin.y + 250)}));
    EXPECT_NE(std::find(events.begin(), events.end(), "SecondForm.Resize"), events.end());
    EXPECT_EQ(std::get<std::int32_t>(second.get("ScaleWidth")), 300 * 15);
}

TEST_F(FormsTest, OptionButtonsExcludeEachOtherWithinTheirContainerOnly) {
    host::Form& f = define(kFirst);
    f.show();
    // Two groups: a and b lie directly on the form, c and d inside the frame Box.
    HCTL a = f.control("Top", 0), b = f.control("Top", 1), c = f.control("Inner", 0), d = f.control("Inner", 1);
    // Reads all four values afresh at each call, in the order a, b, c, d; -1 is chosen and 0 is
    // not.
    auto values = [&] {
        return std::vector<int>{number(a, "Value"), number(b, "Value"), number(c, "Value"), number(d, "Value")};
    };
    click(a);
    click(c);
    // Both a and c stay chosen, since a click in the frame leaves the form's own group alone.
    EXPECT_EQ(values(), (std::vector<int>{-1, 0, -1, 0}));
    click(d);
    EXPECT_EQ(values(), (std::vector<int>{-1, 0, 0, -1}));
    // Choosing by program clears the neighbour just as a click does: a falls to 0, and the frame's
    // pair keeps its state.
    host::setProperty(b, "Value", std::int32_t(-1));
    EXPECT_EQ(values(), (std::vector<int>{0, -1, 0, -1}));
}

TEST_F(FormsTest, MaxLengthLimitsTypingAndPasswordCharHidesTheText) {
    host::Form& f = define(kFirst);
    f.show();
    HCTL pin = f.control("Pin");
    // Typed characters go to the control with the focus, so this has to come before typeText.
    host::setFocusTo(pin);
    testdisplay::typeText("123456");
    EXPECT_EQ(text(pin), "1234");
    HWND hwnd = VBGetControlHwnd(pin);
    EXPECT_EQ(SendMessage(hwnd, EM_GETPASSWORDCHAR, 0, 0), '*');
    // No character shows: the field shows only the password character's colour and the
    // background, the same as for any other four characters.
    host::setProperty(pin, "Text", std::string("8888"));
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Filled row by row, so pixel (x, y) is entry y * rc.right + x. The second pass must walk in
    // the same order, because k simply counts along.
    std::vector<COLORREF> eights;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x) eights.push_back(testdisplay::windowPixel(hwnd, x, y));
    host::setProperty(pin, "Text", std::string("1111"));
    int differing = 0, k = 0;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            if (testdisplay::windowPixel(hwnd, x, y) != eights[std::size_t(k++)]) ++differing;
    // With an empty client area neither loop would run and the count of 0 would prove nothing.
    ASSERT_GT(rc.right, 0);
    EXPECT_EQ(differing, 0);
    // Taking the password character away shows the text; MaxLength keeps its bounds.
    host::setProperty(pin, "PasswordChar", std::string(""));
    EXPECT_EQ(SendMessage(hwnd, EM_GETPASSWORDCHAR, 0, 0), 0);
    host::setProperty(pin, "MaxLength", std::int32_t(0));
    // Puts the caret behind the four characters, so the typing is appended. With MaxLength 0 there
    // is no limit of four any more, and "1111" grows to "111156".
    host::setProperty(pin, "SelStart", std::int32_t(4));
    testdisplay::typeText("56");
    EXPECT_EQ(text(pin), "111156");
    EXPECT_EQ(raisedBy([&] { host::setProperty(pin, "MaxLength", std::int32_t(-1)); }).number, 380);
}

TEST_F(FormsTest, AMultiLineTextBoxKeepsItsLines) {
    host::Form& f = define(R"(
Begin Form NotesForm
   Begin TextBox Notes
      MultiLine  = True
      ScrollBars = 2
      Width      = 3000
      Height     = 1200
   End
End
)");
    f.show();
    HCTL notes = f.control("Notes");
    // Two line breaks make three lines. The words are short because the edit control would count a
    // wrapped line as one more.
    host::setProperty(notes, "Text", std::string("one\r\ntwo\r\nthree"));
    EXPECT_EQ(text(notes), "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(VBGetControlHwnd(notes), EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(FormsTest, ScreenMousePointerHourglassShowsOverEveryControl) {
    host::Form& f = define(kFirst);
    f.show();
    // A point ten pixels inside the text box, kept so that the last check reads the pointer at the
    // same place as the first.
    POINT over = testdisplay::clientToScreen(VBGetControlHwnd(f.control("Pin")), 10, 10);
    testdisplay::moveTo(over.x, over.y);
    const int arrowOrBeam = testdisplay::cursorShape();
    EXPECT_NE(arrowOrBeam, 2);
    host::Screen::setMousePointer(11);
    EXPECT_EQ(host::Screen::MousePointer(), 11);
    // The shape is read after a mouse move each time, here one of two pixels within the same
    // control.
    testdisplay::moveTo(over.x + 2, over.y);
    EXPECT_EQ(testdisplay::cursorShape(), 2); // the hourglass
    POINT onForm = testdisplay::clientToScreen(f.hwnd(), 350, 250);
    testdisplay::moveTo(onForm.x, onForm.y);
    EXPECT_EQ(testdisplay::cursorShape(), 2);
    // The pointer is set through Screen and not on a form, and TearDown makes no call for it, so
    // the test puts it back to 0 itself.
    host::Screen::setMousePointer(0);
    testdisplay::moveTo(over.x, over.y);
    EXPECT_EQ(testdisplay::cursorShape(), arrowOrBeam);
    EXPECT_EQ(raisedBy([] { host::Screen::setMousePointer(13); }).number, 380);
}

} // namespace
