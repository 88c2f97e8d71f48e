// The notepad: its text kept in "notepad.txt" across runs (100 KB too), written when it closes
// or stops being the active window, its place kept in the global settings, its buttons, and text
// dragged between it, the record fields and the toolbar's notepad button.
#include "tests/app/forms/contact_book_fixture.h"

#include <filesystem>
#include <set>

#include "app/core/notepad.h"
#include "platform/keys.h"

using namespace booktest;
using testsupport::readFileBytes;

namespace fs = std::filesystem;

class NotepadTest : public ContactBookTest {
protected:
    void startBook() {
        tlv::ContactRecord ann = person("Ann", "Lee", "Acme");
        ann.City = "Paris";
        start(writeDatabase("BOOK.TDB", {ann}));
        ASSERT_TRUE(started());
    }
    host::Form& notepad() { return host::form("NotepadForm"); }
    HCTL box() { return notepad().control("BText"); }
    std::string notes() { return std::get<std::string>(host::getProperty(box(), "Text")); }
    std::string file() { return home.file(tlv::kNotepadFile); }
    void click(HCTL control) {
        HWND hwnd = VBGetControlHwnd(control);
        RECT rc;
        GetClientRect(hwnd, &rc);
        testdisplay::clickWindow(hwnd, rc.right / 2, rc.bottom / 2);
    }
    // The right button down on one control and up on another, CONTROL held at the start when told.
    void drag(HCTL from, HCTL to, bool move = false) {
        POINT a = testdisplay::clientToScreen(VBGetControlHwnd(from), 6, 6);
        POINT b = testdisplay::clientToScreen(VBGetControlHwnd(to), 6, 6);
        if (move) testdisplay::keyDown(VK_CONTROL);
        testdisplay::mouseDown(a.x, a.y, testdisplay::Button::Right);
        if (move) testdisplay::keyUp(VK_CONTROL);
        testdisplay::moveTo((a.x + b.x) / 2, (a.y + b.y) / 2);
        testdisplay::moveTo(b.x, b.y);
        testdisplay::mouseUp(b.x, b.y, testdisplay::Button::Right);
    }
};

TEST_F(NotepadTest, TheTextSurvivesARestartAndAHundredKilobytes) {
    startBook();
    choose("mnuNotepad");
    ASSERT_TRUE(notepad().visible());
    EXPECT_EQ(testdisplay::nativeTitle(notepad().hwnd()), "Tolvera Notepad");
    EXPECT_EQ(notes(), "");
    click(box());
    testdisplay::typeText("Call Bob\nabout the fair");
    click(notepad().control("CloseButton"));
    EXPECT_FALSE(notepad().visible());
    EXPECT_EQ(readFileBytes(file()), "Call Bob\r\nabout the fair");

    start(home.file("BOOK.TDB"));
    choose("Button3D14");
    EXPECT_EQ(notes(), "Call Bob\r\nabout the fair");

    // 100 KB of notes, past the 64 KB a text box takes from the keyboard, come back whole.
    std::string big;
    for (int line = 0; big.size() < 100 * 1024; ++line)
        big += "Line " + std::to_string(line) + " of the notes kept for the fair\r\n";
    m_book.reset();
    testsupport::writeFileBytes(file(), big);
    start(home.file("BOOK.TDB"));
    choose("mnuNotepad");
    EXPECT_EQ(notes().size(), big.size());
    testdisplay::userCloseWindow(notepad().hwnd());
    EXPECT_FALSE(notepad().visible());
    EXPECT_EQ(readFileBytes(file()), big);

    // No file: an empty notepad.
    m_book.reset();
    fs::remove(file());
    start(home.file("BOOK.TDB"));
    choose("mnuNotepad");
    EXPECT_EQ(notes(), "");
    EXPECT_TRUE(shown.empty());
}

TEST_F(NotepadTest, ItIsSavedWhenItStopsBeingTheActiveWindowAndKeepsItsPlace) {
    // Beside the main window, which the settings put at the top left of the screen.
    writeGlobalSettings([](tlv::ChoiceList& g) {
        g.setText(tlv::global::NotepadLeft, "9750");
        g.setText(tlv::global::NotepadTop, "30");
        g.setText(tlv::global::NotepadWidth, "3000");
        g.setText(tlv::global::NotepadHeight, "2250");
    });
    startBook();
    choose("mnuNotepad");
    EXPECT_EQ(std::get<std::int32_t>(notepad().get("Left")), 9750);
    EXPECT_EQ(std::get<std::int32_t>(notepad().get("Top")), 30);
    EXPECT_EQ(std::get<std::int32_t>(notepad().get("Width")), 3000);
    // The text box fills the window below the buttons, Close at the right.
    const long width = std::get<std::int32_t>(notepad().get("ScaleWidth"));
    EXPECT_EQ(numberOf(box(), "Width"), width);
    HCTL closeButton = notepad().control("CloseButton");
    EXPECT_GT(numberOf(closeButton, "Left") + numberOf(closeButton, "Width"), width - 200);

    click(box());
    testdisplay::typeText("Ring Ann");
    clickField("City"); // the main window becomes the active one
    EXPECT_EQ(readFileBytes(file()), "Ring Ann");

    notepad().move(9900, 4500, 4500, 2100);
    click(closeButton);
    const tlv::ChoiceRows& g = session().globalSettings;
    EXPECT_EQ(g.text(tlv::global::NotepadLeft), "9900");
    EXPECT_EQ(g.text(tlv::global::NotepadTop), "4500");
    EXPECT_EQ(g.text(tlv::global::NotepadWidth), "4500");
    EXPECT_EQ(g.text(tlv::global::NotepadHeight), "2100");
    choose("mnuExit");
    std::optional<tlv::ChoiceList> saved = tlv::readChoiceListFile(home.file(tlv::kGlobalSettingsFile));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text(tlv::global::NotepadLeft), "9900");
}

TEST_F(NotepadTest, TheButtonsWorkOnTheSelection) {
    startBook();
    choose("mnuNotepad");
    click(box());
    testdisplay::typeText("alpha beta");
    host::setProperty(box(), "SelStart", std::int32_t(0));
    host::setProperty(box(), "SelLength", std::int32_t(6));
    click(notepad().control("CopyButton"));
    EXPECT_EQ(host::Clipboard::GetText(), "alpha ");
    click(notepad().control("CutButton"));
    EXPECT_EQ(notes(), "beta");
    host::setProperty(box(), "SelStart", std::int32_t(4));
    click(notepad().control("PasteButton"));
    EXPECT_EQ(notes(), "betaalpha ");
}

TEST_F(NotepadTest, DraggedTextGoesBetweenTheFieldsTheNotepadAndItsButton) {
    startBook();
    // On the toolbar's notepad button while the notepad is hidden: it shows, the text appended.
    testsupport::writeFileBytes(file(), "Notes: ");
    drag(control("City"), control("Button3D14"));
    ASSERT_TRUE(notepad().visible());
    EXPECT_EQ(notes(), "Notes: Paris");
    notepad().move(9750, 30, 3000, 2250); // beside the main window

    // Onto the text box: in place of its selection, and the box takes the focus.
    host::setProperty(box(), "SelStart", std::int32_t(0));
    host::setProperty(box(), "SelLength", std::int32_t(5));
    drag(control("Organization"), box());
    EXPECT_EQ(notes(), "Acme: Paris");
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "BText");

    // From the notepad into a field, moved with CONTROL: it leaves the notepad.
    host::setProperty(box(), "SelStart", std::int32_t(0));
    host::setProperty(box(), "SelLength", std::int32_t(4));
    drag(box(), control("Title"), true);
    EXPECT_EQ(text("Title"), "Acme");
    EXPECT_EQ(session().db.record(1).Title, "Acme");
    EXPECT_EQ(notes(), ": Paris");
}

// The notepad button, clicked, has the focus for a moment and loses it to a field: it keeps its
// picture (the default look the keyboard gives a focused button left it drawn without one).
TEST_F(NotepadTest, TheNotepadButtonKeepsItsPictureAfterUse) {
    startBook();
    HWND button = VBGetControlHwnd(control("Button3D14"));
    auto colours = [&] {
        std::set<COLORREF> seen;
        for (int y = 4; y < 18; ++y)
            for (int x = 4; x < 18; ++x)
                seen.insert(testdisplay::windowPixel(button, x, y));
        return seen.size();
    };
    ASSERT_GT(colours(), 2u) << "the picture at the start";
    click(control("Button3D14"));
    EXPECT_TRUE(notepad().visible());
    clickField("City");
    InvalidateRect(button, nullptr, TRUE);
    testdisplay::pumpUntilIdle();
    EXPECT_GT(colours(), 2u);
}
