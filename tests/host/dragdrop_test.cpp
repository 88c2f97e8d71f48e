// Drag and drop between text boxes through the test display: automatic and manual dragging,
// DragOver with its states, DragDrop on a control and on the form, Drag end and cancel.
#include "tests/host/forms_fixture.h"

namespace {

// The tests drive three text boxes on one form with a simulated mouse and check which of them saw
// which drag event. The record method binds handlers that append what they see to a shared list,
// and last looks up the newest entry of a kind; a drop on a text box also copies the source's text
// into it. First starts a drag by itself through DragMode 1, while the others need a call to
// host::drag. ScaleMode 3 makes the form report pixels, whereas the text boxes report twips.
const char* const kDragForm = R"(
Begin Form DragForm
   Caption   = "Drag"
   Left      = 1500
   Top       = 1500
   Width     = 7500
   Height    = 4500
   ScaleMode = 3
   Begin TextBox First
      Left     = 300
      Top      = 300
      Width    = 2400
      Height   = 375
      Text     = "from here"
      DragMode = 1
   End
   Begin TextBox Second
      Left   = 4200
      Top    = 300
      Width  = 2400
      Height = 375
      Text   = "to"
   End
   Begin TextBox Third
      Left   = 300
      Top    = 1500
      Width  = 2400
      Height = 375
      Text   = "manual"
   End
End
)";

// One event as a handler saw it. The state stays -1 for events that carry none, and the source is
// empty for MouseDown.
struct Seen {
    std::string event;
    std::string target;
    std::string source;
    float x = 0, y = 0;
    int state = -1;
};

class DragDropTest : public FormsTest {
protected:
    // Call this once the form is defined and before the mouse is used, or the events go
    // unrecorded. The handlers hold the target name by value because they outlive the loop.
    void record(host::Form& f) {
        for (const char* name : {"First", "Second", "Third"}) {
            std::string target = name;
            f.on(name, "DragOver", [this, target](host::EventArgs& a) {
                seen.push_back({"DragOver", target, host::controlName(a.control(0)), a.single(1), a.single(2), a.integer(3)});
            });
            f.on(name, "DragDrop", [this, target](host::EventArgs& a) {
                seen.push_back({"DragDrop", target, host::controlName(a.control(0)), a.single(1), a.single(2)});
                // The event is raised on the target, so its own form leads back to the target by
                // name; argument 0 is the control being dragged.
                HCTL me = host::formOf(a.source())->control(target);
                host::setProperty(me, "Text", text(a.control(0)));
            });
            f.on(name, "MouseDown", [this, target](host::EventArgs&) { seen.push_back({"MouseDown", target, ""}); });
        }
        f.on("Form", "DragDrop", [this](host::EventArgs& a) {
            seen.push_back({"DragDrop", "Form", host::controlName(a.control(0)), a.single(1), a.single(2)});
        });
    }
    // Searches from the newest entry back and gives null when there is none. The pointer leads
    // into the list, so it holds only until the next event is recorded or the list is cleared.
    const Seen* last(const std::string& event) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->event == event) return &*it;
        return nullptr;
    }
    std::vector<Seen> seen;
};

TEST_F(DragDropTest, AnAutomaticDragFromOneTextBoxDropsOnAnother) {
    host::Form& f = define(kDragForm);
    record(f);
    f.show();
    HCTL first = f.control("First"), second = f.control("Second");
    POINT from{20, 10};
    POINT to = testdisplay::clientToScreen(VBGetControlHwnd(second), 30, 12);
    POINT toInFirst = to;
    // Both ends of the drag are given relative to First's window, so the target point is converted
    // back and lies outside First. The boxes are 3900 twips apart, 260 pixels at 15 twips each, so
    // 30 in Second becomes about 290 in First.
    ScreenToClient(VBGetControlHwnd(first), &toInFirst);

    testdisplay::dragWindow(VBGetControlHwnd(first), from, toInFirst, 6);

    const Seen* dropped = last("DragDrop");
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->target, "Second");
    EXPECT_EQ(dropped->source, "First");
    EXPECT_FLOAT_EQ(dropped->x, 30 * 15.0f); // twips of the target
    EXPECT_FLOAT_EQ(dropped->y, 12 * 15.0f);
    EXPECT_EQ(text(second), "from here");
    EXPECT_FALSE(host::draggedControl());
    // The source saw no mouse events of its own; the targets saw enter, over and leave.
    for (const Seen& s : seen) EXPECT_NE(s.event, "MouseDown");
    bool enteredSecond = false, leftFirst = false;
    for (const Seen& s : seen) {
        if (s.event != "DragOver") continue;
        EXPECT_EQ(s.source, "First");
        if (s.target == "Second" && s.state == host::vbEnter) enteredSecond = true;
        if (s.target == "First" && s.state == host::vbLeave) leftFirst = true;
    }
    EXPECT_TRUE(enteredSecond);
    EXPECT_TRUE(leftFirst);
}

TEST_F(DragDropTest, AManualDragStartsInMouseDownAndEndsOnTheFormOrByTheMethod) {
    host::Form& f = define(kDragForm);
    record(f);
    HCTL third = nullptr;
    f.on("Third", "MouseDown", [&](host::EventArgs& a) {
        // Only the right button begins the drag here; a left press is just recorded.
        if (a.integer(0) == 2) host::drag(a.source()); // the right button
    });
    f.show();
    third = f.control("Third");

    // Dropped on the form itself: the form's DragDrop in its scale (pixels here).
    POINT from = testdisplay::clientToScreen(VBGetControlHwnd(third), 10, 10);
    // This point lies on the bare form: at 15 twips a pixel, Third covers x from 20 to 180 and
    // Second starts at 280, far above y 200.
    POINT to = testdisplay::clientToScreen(f.hwnd(), 250, 200);
    testdisplay::mouseDown(from.x, from.y, testdisplay::Button::Right);
    // The drag is already under way after the press, before any movement, because the handler
    // started it.
    EXPECT_EQ(host::draggedControl(), third);
    testdisplay::moveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
    EXPECT_EQ(testdisplay::cursorShape(), 10); // the drag cursor
    testdisplay::moveTo(to.x, to.y);
    testdisplay::mouseUp(to.x, to.y, testdisplay::Button::Right);
    const Seen* dropped = last("DragDrop");
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->target, "Form");
    EXPECT_EQ(dropped->source, "Third");
    // The form's scale is pixels, so the client point comes back unconverted.
    EXPECT_FLOAT_EQ(dropped->x, 250);
    EXPECT_FLOAT_EQ(dropped->y, 200);

    // Drag 2 drops where the pointer is; Drag 0 drops nothing.
    POINT over = testdisplay::clientToScreen(VBGetControlHwnd(f.control("Second")), 5, 5);
    // The pointer must be over Second before the drag begins, since ending it drops at the
    // pointer's place without any mouse event.
    testdisplay::moveTo(over.x, over.y);
    // Clearing keeps the earlier drop on the form from being found as this one.
    seen.clear();
    host::drag(third, host::vbBeginDrag);
    host::drag(third, host::vbEndDrag);
    ASSERT_TRUE(last("DragDrop"));
    EXPECT_EQ(last("DragDrop")->target, "Second");
    EXPECT_EQ(text(f.control("Second")), "manual");

    seen.clear();
    host::drag(third, host::vbBeginDrag);
    host::drag(third, host::vbCancel);
    EXPECT_FALSE(host::draggedControl());
    // The click shows that nothing is left pending after the cancel: its button release must not
    // turn into a drop.
    testdisplay::click(over.x, over.y);
    EXPECT_FALSE(last("DragDrop"));
    // Dragging by the method leaves the control's DragMode at manual.
    EXPECT_EQ(number(third, "DragMode"), 0);
    EXPECT_EQ(raisedBy([&] { host::drag(third, 3); }).number, 5);
}

} // namespace
