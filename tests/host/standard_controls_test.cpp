// The standard controls through their properties, methods and events.
#include <filesystem>
#include <fstream>

#include "platform/gdi.h"
#include "platform/user_controls.h"
#include "tests/host/forms_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test defines this form anew, so items and values do not carry over from one to the next.
// The tests lean on the properties set here: Sorted decides the item indexes, MultiSelect lets
// several items be selected, Style = 2 limits Pick to its own items, Max and LargeChange set the
// scroll steps, and ScaleMode = 3 makes the picture's coordinates pixels.
const char* const kControls = R"(
Begin Form Controls
   Width = 9000
   Height = 6000
   Begin ListBox Names
      Left = 120
      Top = 120
      Width = 2000
      Height = 1500
      Sorted = True
   End
   Begin ListBox Many
      Left = 2200
      Top = 120
      Width = 2000
      Height = 1500
      MultiSelect = 2
   End
   Begin ComboBox Pick
      Style = 2
      Left = 4300
      Top = 120
      Width = 2000
      Height = 1500
   End
   Begin HScrollBar SRS
      Left = 120
      Top = 1800
      Width = 3000
      Height = 255
      Max = 10
      LargeChange = 5
   End
   Begin Timer SaveTimer
      Interval = 6000
   End
   Begin CheckBox Check
      Left = 120
      Top = 2200
   End
   Begin FileListBox QFList
      Left = 4300
      Top = 1800
      Width = 2000
      Height = 1500
      Visible = False
      Pattern = "*.FFO"
   End
   Begin PictureBox Pic
      Left = 120
      Top = 2700
      Width = 1500
      Height = 1500
      ScaleMode = 3
      BackColor = &H00FFFFFF&
   End
End
)";

} // namespace

TEST_F(FormsTest, ListBoxItemsSelectionAndItemData) {
    host::Form& f = define(kControls);
    f.show();
    HCTL names = f.control("Names");
    int clicks = 0;
    f.on("Names", "Click", [&](host::EventArgs&) { ++clicks; });
    // Sorting ignores case, so the order becomes adams, Jones, Smith. A plain byte comparison
    // would put the capitals first and "adams" last.
    for (const char* n : {"Smith", "adams", "Jones"}) host::addItem(names, n);
    EXPECT_EQ(number(names, "ListCount"), 3);
    EXPECT_EQ(std::get<std::string>(host::getProperty(names, "List", 0)), "adams");
    EXPECT_EQ(std::get<std::string>(host::getProperty(names, "List", 3)), ""); // past the end
    host::setProperty(names, "ItemData", 2, std::int32_t(77));
    // Selecting from code raises Click just as the mouse would, and before the assignment returns.
    // A handler that sets ListIndex itself has to expect being called again.
    host::setProperty(names, "ListIndex", std::int32_t(2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(text(names), "Smith");
    EXPECT_EQ(std::get<std::int32_t>(host::getProperty(names, "ItemData", 2)), 77);
    // A bad index is answered differently by each member: List reads as an empty string, ItemData
    // raises 381, ListIndex raises 380 and removeItem raises 5.
    EXPECT_EQ(raisedBy([&] { host::getProperty(names, "ItemData", 9); }).number, 381);
    EXPECT_EQ(raisedBy([&] { host::setProperty(names, "ListIndex", std::int32_t(5)); }).number, 380);
    host::removeItem(names, 0);
    EXPECT_EQ(number(names, "ListCount"), 2);
    EXPECT_EQ(raisedBy([&] { host::removeItem(names, 5); }).number, 5);
    host::clearList(names);
    EXPECT_EQ(number(names, "ListCount"), 0);
    // -1 means that no item is selected.
    EXPECT_EQ(number(names, "ListIndex"), -1);

    HCTL many = f.control("Many");
    for (const char* n : {"a", "b", "c"}) host::addItem(many, n);
    // True is -1 here, with all bits set. When reading it back, test for nonzero and do not
    // compare with 1.
    host::setProperty(many, "Selected", 0, std::int32_t(-1));
    host::setProperty(many, "Selected", 2, std::int32_t(-1));
    EXPECT_EQ(number(many, "SelCount"), 2);
    EXPECT_EQ(std::get<std::int32_t>(host::getProperty(many, "Selected", 1)), 0);
    EXPECT_NE(std::get<std::int32_t>(host::getProperty(many, "Selected", 2)), 0);
}

TEST_F(FormsTest, DropDownListTakesOnlyItsOwnTexts) {
    host::Form& f = define(kControls);
    f.show();
    HCTL pick = f.control("Pick");
    host::addItem(pick, "COM1");
    host::addItem(pick, "COM2");
    // Assigning Text selects the item with that text, here index 1. A text that is not in the list
    // raises 383 and is not added.
    host::setProperty(pick, "Text", std::string("COM2"));
    EXPECT_EQ(number(pick, "ListIndex"), 1);
    EXPECT_EQ(raisedBy([&] { host::setProperty(pick, "Text", std::string("COM9")); }).number, 383);
    // Style can be set in the form's definition but not on the existing control.
    EXPECT_EQ(raisedBy([&] { host::setProperty(pick, "Style", std::int32_t(1)); }).number, 380);
}

TEST_F(FormsTest, ScrollBarValueChangesAndScrolls) {
    host::Form& f = define(kControls);
    f.show();
    HCTL srs = f.control("SRS");
    std::vector<int> changes;
    // The handler reads Value from the event's source, which shows that the new value is already
    // in place when Change is raised.
    f.on("SRS", "Change", [&](host::EventArgs& e) { changes.push_back(number(e.source(), "Value")); });
    host::setProperty(srs, "Value", std::int32_t(4));
    HWND bar = VBGetControlHwnd(srs);
    // A scroll bar control reports to its parent, so the messages go to the form, with the bar's
    // handle in lParam to tell which bar moved. From 4, a page adds LargeChange and gives 9, a
    // line adds 1 and gives 10, and the last line stays at Max without raising Change.
    SendMessage(f.hwnd(), WM_HSCROLL, SB_PAGEDOWN, MAKELPARAM(0, bar.value()));
    SendMessage(f.hwnd(), WM_HSCROLL, SB_LINEDOWN, MAKELPARAM(0, bar.value()));
    SendMessage(f.hwnd(), WM_HSCROLL, SB_LINEDOWN, MAKELPARAM(0, bar.value())); // at Max: no change
    EXPECT_EQ(changes, (std::vector<int>{4, 9, 10}));
    // The window's own scroll position has to follow the property, or the thumb would show a stale
    // place.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    EXPECT_EQ(raisedBy([&] { host::setProperty(srs, "Value", std::int32_t(11)); }).number, 380);
}

TEST_F(FormsTest, TimerFiresAtItsIntervalWhileEnabled) {
    host::Form& f = define(kControls);
    int ticks = 0;
    f.on("SaveTimer", "Timer", [&](host::EventArgs&) { ++ticks; });
    f.show();
    // The test display's clock is moved by hand, so nothing waits for real time. 12100 ms hold two
    // intervals of 6000, with 100 to spare.
    testdisplay::advanceClock(12100);
    EXPECT_EQ(ticks, 2);
    host::setProperty(f.control("SaveTimer"), "Enabled", std::int32_t(0));
    // Another 12000 ms would be enough for two more ticks, so an unchanged count shows that the
    // timer has stopped.
    testdisplay::advanceClock(12000);
    EXPECT_EQ(ticks, 2);
}

TEST_F(FormsTest, CheckBoxClickCyclesAndOptionButtonsExcludeEachOther) {
    host::Form& f = define(kControls);
    f.show();
    HCTL check = f.control("Check");
    int clicks = 0;
    f.on("Check", "Click", [&](host::EventArgs&) { ++clicks; });
    click(check);
    EXPECT_EQ(number(check, "Value"), 1);
    click(check);
    EXPECT_EQ(number(check, "Value"), 0);
    // Clicking only switched between 0 and 1; the third state, 2, is set from code here. The
    // assignment raises Click as well, which makes three with the two real clicks.
    host::setProperty(check, "Value", std::int32_t(2));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(raisedBy([&] { host::setProperty(check, "Value", std::int32_t(3)); }).number, 380);
}

TEST_F(FormsTest, FileListBoxMatchesPatternsWithoutRegardToCase) {
    testsupport::TempDir dir;
    for (const char* n : {"b.ffo", "A.FFO", "c.txt"}) std::ofstream(dir.file(n)) << "x";
    host::Form& f = define(kControls);
    // Loading is enough, since the list is filled and read without the form being shown.
    f.load();
    HCTL list = f.control("QFList");
    // Setting Path fills the list at once, using the pattern "*.FFO" from the form. "b.ffo"
    // matches in spite of its case, and "c.txt" is left out.
    host::setProperty(list, "Path", dir.path().string());
    EXPECT_EQ(number(list, "ListCount"), 2);
    EXPECT_EQ(std::get<std::string>(host::getProperty(list, "List", 0)), "A.FFO");
    EXPECT_EQ(std::get<std::string>(host::getProperty(list, "List", 1)), "b.ffo");
    // A semicolon separates patterns, and a file is listed when one of them matches. Changing
    // Pattern reads the directory again, so now all three files appear.
    host::setProperty(list, "Pattern", std::string("*.TXT;*.ffo"));
    EXPECT_EQ(number(list, "ListCount"), 3);
    host::setProperty(list, "FileName", std::string("c.txt"));
    EXPECT_EQ(text(list, "FileName"), "c.txt");
    EXPECT_EQ(raisedBy([&] { host::setProperty(list, "Path", dir.file("missing")); }).number, 76);
}

TEST_F(FormsTest, PictureBoxKeepsWhatIsDrawnOnIt) {
    host::Form& f = define(kControls);
    f.show();
    HCTL pic = f.control("Pic");
    host::picturePSet(pic, 5, 6, RGB(255, 0, 0));
    // The end point belongs to the line, so pixel (20, 10) is blue too; GDI's own LineTo would
    // leave it out. The current position moves to that end.
    host::pictureLine(pic, 10, 10, 20, 10, RGB(0, 0, 255));
    // Waiting paint messages run first, so the checks below see what is left after a repaint, both
    // in the picture and in the window's pixels.
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(host::picturePoint(pic, 5, 6), RGB(255, 0, 0));
    EXPECT_EQ(host::picturePoint(pic, 20, 10), RGB(0, 0, 255));
    EXPECT_EQ(number(pic, "CurrentX"), 20);
    HWND hwnd = VBGetControlHwnd(pic);
    EXPECT_EQ(testdisplay::windowPixel(hwnd, 5, 6), RGB(255, 0, 0));
    host::pictureCls(pic);
    // Clearing fills with BackColor, which is white in this form.
    EXPECT_EQ(host::picturePoint(pic, 5, 6), RGB(255, 255, 255));
}
