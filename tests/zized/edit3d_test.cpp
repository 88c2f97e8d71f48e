// Edit3D through the host: selection properties, SelText, MaxLength, the styles made at window
// creation and re-creation at run time.
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/user_controls.h"
#include "tests/zized/controls3d_fixture.h"

namespace {

using host::getProperty;
using host::setProperty;

// Sets the edit control's properties through the host and compares them with what the edit window
// itself reports. Each test starts with one fresh field in the container made by the base fixture.
// Typing and clicks are simulated, and handlers bound to the field's name record the events they
// cause. Several properties correspond to styles fixed at window creation, so tests also check
// that text and limit survive a new window.
class Edit3DTest : public ZizedTest {
protected:
    void SetUp() override {
        // The base must run first: make needs its container and the loaded module.
        ZizedTest::SetUp();
        edit = make("Edit3D", 120, 24);
    }
    // Asked for on each call and not kept, because setting Alignment destroys the old window.
    HWND window() const { return VBGetControlHwnd(edit); }
    std::string text() const { return std::get<std::string>(getProperty(edit, "Text")); }
    std::int32_t number(const char* name) const { return std::get<std::int32_t>(getProperty(edit, name)); }
    // EM_GETSEL packs the start into the low word and the end into the high word. The end is
    // exclusive, so (1, 4) covers three characters.
    std::pair<int, int> selection() const {
        DWORD sel = DWORD(SendMessage(window(), EM_GETSEL, 0, 0));
        return {LOWORD(sel), HIWORD(sel)};
    }
    DWORD style() const { return DWORD(GetWindowLong(window(), GWL_STYLE)); }
    HCTL edit = nullptr;
};

TEST_F(Edit3DTest, ModelListsTextAtItsPositionAndIsTheDefaultProperty) {
    // Positions follow the order of the model's list; an entry inserted earlier would shift them.
    EXPECT_EQ(host::propertyPosition(edit, "Text"), 24);
    EXPECT_EQ(host::propertyPosition(edit, "SelText"), 32);
    EXPECT_EQ(host::propertyPosition(edit, "_NOCAPPRO"), 47);
    setProperty(edit, "Text", std::string("hello"));
    EXPECT_EQ(std::get<std::string>(host::getValue(edit)), "hello");
}

TEST_F(Edit3DTest, FiveCharacterSelection) {
    setProperty(edit, "Text", std::string("abcde"));
    // Start and end travel together in the last argument. In "abcde", 1 to 4 gives SelStart 1,
    // SelLength 4 - 1 = 3 and the text "bcd".
    SendMessage(window(), EM_SETSEL, 0, MAKELPARAM(1, 4));
    EXPECT_EQ(number("SelStart"), 1);
    EXPECT_EQ(number("SelLength"), 3);
    EXPECT_EQ(std::get<std::string>(getProperty(edit, "SelText")), "bcd");

    setProperty(edit, "SelStart", 0); // keeps the length
    EXPECT_EQ(selection(), std::make_pair(0, 3));
    setProperty(edit, "SelLength", 1);
    EXPECT_EQ(selection(), std::make_pair(0, 1));
    EXPECT_EQ(std::get<std::string>(getProperty(edit, "SelText")), "a");
}

TEST_F(Edit3DTest, EmptyFieldSelectionIsEmpty) {
    EXPECT_EQ(number("SelStart"), 0);
    EXPECT_EQ(number("SelLength"), 0);
    EXPECT_EQ(std::get<std::string>(getProperty(edit, "SelText")), "");
}

TEST_F(Edit3DTest, SelTextReplacesTheSelectionOrInsertsAtTheCaret) {
    setProperty(edit, "Text", std::string("abcde"));
    SendMessage(window(), EM_SETSEL, 0, MAKELPARAM(0, 1));
    setProperty(edit, "SelText", std::string("X"));
    EXPECT_EQ(text(), "Xbcde");

    // Equal start and end make a bare caret, here between c and d, so nothing is replaced and Y is
    // inserted.
    SendMessage(window(), EM_SETSEL, 0, MAKELPARAM(3, 3));
    setProperty(edit, "SelText", std::string("Y"));
    EXPECT_EQ(text(), "XbcYde");
}

TEST_F(Edit3DTest, MaxLengthRefusesTypingBeyondIt) {
    int changes = 0;
    host::bindEvent(kScope, host::controlName(edit), -1, "Change", [&](host::EventArgs&) { ++changes; });
    setProperty(edit, "MaxLength", 5);
    SetFocus(window());
    testdisplay::typeText("abcdefgh");
    EXPECT_EQ(text(), "abcde");
    // Of the eight keys the last three are refused, and a refused key raises no Change.
    EXPECT_EQ(changes, 5);
}

TEST_F(Edit3DTest, SingleLineHasTheNonclientFrameAndMultiLineHasNone) {
    EXPECT_EQ(number("NonclientZized"), 2);
    setProperty(edit, "ExteriorBevelWidth", 2); // the frame has no width of its own
    RECT client, outer;
    GetClientRect(window(), &client);
    GetWindowRect(window(), &outer);
    EXPECT_LT(client.right, outer.right - outer.left);

    setProperty(edit, "Multiline", -1);
    EXPECT_EQ(number("NonclientZized"), 0);
    // An edit window takes ES_MULTILINE only at creation, so the style is read from whatever
    // window the control has now.
    EXPECT_TRUE(style() & ES_MULTILINE);
    GetClientRect(window(), &client);
    GetWindowRect(window(), &outer);
    // With no frame outside the client area, client and window have the same size, although the
    // bevel width is still 2.
    EXPECT_EQ(client.right, outer.right - outer.left);
    EXPECT_EQ(client.bottom, outer.bottom - outer.top);
}

TEST_F(Edit3DTest, StylesFollowTheProperties) {
    struct Case {
        const char* property;
        std::int32_t value;
        DWORD bits;
    };
    // Alignment counts differently from Windows: 1 means right, where ES_RIGHT is 2, and 2 means
    // centred, where ES_CENTER is 1. The values cannot be copied into the style.
    for (const Case& c : {Case{"Alignment", 1, ES_RIGHT}, Case{"Alignment", 2, ES_CENTER},
                          Case{"ScrollBars", 2, WS_VSCROLL}, Case{"HideSelection", 0, ES_NOHIDESEL}}) {
        SCOPED_TRACE(c.property);
        setProperty(edit, c.property, c.value);
        // Properties from earlier cases stay set on the same field, so only the bits of the
        // current case are compared.
        EXPECT_EQ(style() & c.bits, c.bits);
    }
}

TEST_F(Edit3DTest, AlignmentAtRunTimeRecreatesTheWindowAndKeepsTheText) {
    setProperty(edit, "Text", std::string("kept"));
    setProperty(edit, "MaxLength", 6);
    HWND before = window();
    setProperty(edit, "Alignment", 1);
    EXPECT_NE(window(), before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_TRUE(style() & ES_RIGHT);
    EXPECT_EQ(text(), "kept");
    // The limit holds in the new window too.
    SetFocus(window());
    // Puts the caret behind "kept". With four of six characters used, x and y fit and z is
    // refused.
    SendMessage(window(), EM_SETSEL, 0, MAKELPARAM(4, 4));
    testdisplay::typeText("xyz");
    EXPECT_EQ(text(), "keptxy");
}

TEST_F(Edit3DTest, EmptyPasswordCharLeavesTheCurrentOne) {
    setProperty(edit, "PasswordChar", std::string("#"));
    EXPECT_EQ(SendMessage(window(), EM_GETPASSWORDCHAR, 0, 0), '#');
    setProperty(edit, "PasswordChar", std::string(""));
    EXPECT_EQ(SendMessage(window(), EM_GETPASSWORDCHAR, 0, 0), '#');
}

TEST_F(Edit3DTest, ChangeAndUpdateAreRaisedFromTheEditNotifications) {
    std::string order;
    host::bindEvent(kScope, host::controlName(edit), -1, "Change", [&](host::EventArgs&) { order += 'C'; });
    host::bindEvent(kScope, host::controlName(edit), -1, "Update", [&](host::EventArgs&) { order += 'U'; });
    setProperty(edit, "Text", std::string("x"));
    // Windows sends EN_UPDATE before the changed text is shown and EN_CHANGE afterwards, hence U
    // before C.
    EXPECT_EQ(order, "UC");
}

// The host raises the standard focus and mouse events that the model lists (the control itself
// raises none); a click into an unfocused field gives the focus first, as the edit window takes it
// while the button goes down.
TEST_F(Edit3DTest, HostRaisesTheFocusAndMouseEventsOfTheField) {
    HCTL other = make("Edit3D", 120, 24);
    // Moved to 40 pixels from the top, clear of the first field, which covers rows 10 to 33.
    // Otherwise clicks could land on the wrong one.
    host::setProperty(other, "Top", std::int32_t(40 * 15));
    std::vector<std::string> seen;
    for (const char* event : {"GotFocus", "LostFocus"})
        host::bindEvent(kScope, host::controlName(edit), -1, event, [&](host::EventArgs& a) { seen.emplace_back(a.event()); });
    for (const char* event : {"MouseDown", "MouseUp"})
        host::bindEvent(kScope, host::controlName(edit), -1, event, [&](host::EventArgs& a) {
            // Argument 0 is the button, 2 and 3 are x and y at 15 units to the pixel: a click at
            // (10, 6) is reported as 150,90.
            seen.push_back(std::string(a.event()) + " " + std::to_string(a.integer(0)) + " " +
                           std::to_string(int(a.single(2))) + "," + std::to_string(int(a.single(3))));
        });
    testdisplay::clickWindow(window(), 10, 6);
    testdisplay::rightClickWindow(window(), 20, 7);
    // Takes the focus away from the first field. Its own mouse events are not recorded, because
    // the handlers are bound to the other name.
    testdisplay::clickWindow(VBGetControlHwnd(other), 5, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"GotFocus", "MouseDown 1 150,90", "MouseUp 1 150,90", "MouseDown 2 300,105",
                                              "MouseUp 2 300,105", "LostFocus"}));
}

TEST_F(Edit3DTest, InitialiseRequestAtDesignTimeSetsHideSelection) {
    host::setMode(MODE_DESIGN);
    host::ControlSpec spec;
    spec.model = "Edit3D";
    spec.parent = container;
    spec.scope = kScope;
    spec.reason = host::CreateReason::NewAtDesignTime;
    HCTL drawn = host::createControl(spec);
    made.push_back(drawn);
    EXPECT_EQ(std::get<std::int32_t>(getProperty(drawn, "HideSelection")) != 0, true);
    // The field from SetUp was made in run mode and serves as the contrast.
    EXPECT_EQ(number("HideSelection"), 0);
    host::setMode(MODE_RUN);
}

} // namespace
