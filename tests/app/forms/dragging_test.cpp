// Dragging text between the record fields with the right mouse button, and the Tutorial window
// following the mouse.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/forms/tutorial_form.h"
#include "platform/keys.h"

using namespace booktest;

// Drags text between the fields of a one-record book with simulated mouse input, then reads the
// result from the windows and from the stored record. The modifier held at the press and the one
// held at the release are passed separately, because each changes the drag in its own way. Every
// test starts with the focus in the empty Title field. The last test leaves dragging aside and
// moves the mouse over controls to see which tutorial text appears.
class DraggingTest : public ContactBookTest {
protected:
    void SetUp() override {
        ContactBookTest::SetUp();
        tlv::ContactRecord ann = person("Ann", "Lee", "Acme");
        ann.City = "Paris";
        ann.Country = "France";
        start(writeDatabase("BOOK.TDB", {ann}));
        // A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body, so no test
        // goes on without a started program.
        ASSERT_TRUE(started());
        clickField("Title");
    }
    // Takes a point 6 pixels inside the field's client area and converts it to screen coordinates,
    // which the mouse calls in drag() expect.
    POINT at(const std::string& field) {
        return testdisplay::clientToScreen(VBGetControlHwnd(control(field)), 6, 6);
    }
    // The right button down in one field, up in the other, with modifiers at each end.
    void drag(const std::string& from, const std::string& to, unsigned atStart = 0, unsigned atDrop = 0) {
        POINT a = at(from), b = at(to);
        holdModifiers(atStart, true);
        // The starting modifiers are let go right after the press, so at the drop only those in
        // atDrop are down.
        testdisplay::mouseDown(a.x, a.y, testdisplay::Button::Right);
        holdModifiers(atStart, false);
        testdisplay::moveTo((a.x + b.x) / 2, (a.y + b.y) / 2);
        testdisplay::moveTo(b.x, b.y);
        holdModifiers(atDrop, true);
        testdisplay::mouseUp(b.x, b.y, testdisplay::Button::Right);
        holdModifiers(atDrop, false);
    }
    static void holdModifiers(unsigned modifiers, bool down) {
        // Tests each modifier bit against its virtual key; with 0, the default in drag(), no key
        // is touched.
        for (auto [bit, key] : {std::pair{unsigned(testdisplay::Control), VK_CONTROL},
                                std::pair{unsigned(testdisplay::Shift), VK_SHIFT}})
            if (modifiers & bit) down ? testdisplay::keyDown(key) : testdisplay::keyUp(key);
    }
    void select(const std::string& field, int start, int length) {
        host::setProperty(control(field), "SelStart", std::int32_t(start));
        host::setProperty(control(field), "SelLength", std::int32_t(length));
    }
};

TEST_F(DraggingTest, TheWholeTextIsAppendedToTheTarget) {
    drag("City", "Country");
    EXPECT_EQ(text("Country"), "FranceParis");
    EXPECT_EQ(text("City"), "Paris");
    EXPECT_EQ(session().db.record(1).Country, "FranceParis") << "kept at once";
    EXPECT_TRUE(session().DirtyFlag());
}

// "ari" from "Paris" takes the place of "Fr" in "France", which gives "ariance".
TEST_F(DraggingTest, TheSelectionOfTheSourceReplacesTheSelectionOfTheTarget) {
    select("Country", 0, 2);
    select("City", 1, 3);
    drag("City", "Country");
    EXPECT_EQ(text("Country"), "ariance");
}

TEST_F(DraggingTest, ControlAtTheStartMovesAndShiftAtTheDropReplacesTheWholeTarget) {
    drag("City", "Country", testdisplay::Control);
    EXPECT_EQ(text("City"), "");
    EXPECT_EQ(text("Country"), "FranceParis");
    // The move empties the source in the stored record too, not just in its window.
    EXPECT_EQ(session().db.record(1).City, "");

    // Without Control the source keeps its text, while Shift makes "Acme" replace all of
    // "FranceParis", though nothing was selected.
    drag("Organization", "Country", 0, testdisplay::Shift);
    EXPECT_EQ(text("Country"), "Acme");
    EXPECT_EQ(text("Organization"), "Acme");
}

TEST_F(DraggingTest, AnEmptyFieldStartsNoDrag) {
    drag("Title", "Country");
    EXPECT_EQ(text("Country"), "France");
}

TEST_F(DraggingTest, TheTutorialFollowsTheMouseOverButtonsAndFields) {
    tlv20::TutorialForm& tutorial = m_book->tutorialWindow();
    choose("Button3D2");
    host::Form& tform = *host::findForm("TForm");
    EXPECT_TRUE(tform.visible());
    // Reads the caption anew at each call, so every check sees the text left by the latest mouse
    // move.
    auto tt = [&] { return std::get<std::string>(host::getProperty(tform.control("TT"), "Caption")); };
    testdisplay::moveToWindow(VBGetControlHwnd(control("Button3D6")), 5, 5);
    EXPECT_EQ(tutorial.shownTitle(), "Save Button");
    EXPECT_EQ(tt(), "Saves the current file.  In order to save the current file under a different name, hold "
                    "the control key "
                    "down and click this button.");
    testdisplay::moveToWindow(VBGetControlHwnd(control("TOTALREC")), 5, 5);
    EXPECT_EQ(tutorial.shownTitle(), "Total Records Button");
    testdisplay::moveToWindow(VBGetControlHwnd(control("Note")), 5, 5);
    EXPECT_EQ(tutorial.shownTitle(), "Fields");
    EXPECT_EQ(tt(), "You can drag and drop text between fields using the right mouse button.  See the User's "
                    "Guide for more "
                    "information on Inter-Field Text Dragging.");
    // The same title again changes nothing, even from another field.
    testdisplay::moveToWindow(VBGetControlHwnd(control("City")), 5, 5);
    EXPECT_NE(tt().find("User's Guide"), std::string::npos);
}
