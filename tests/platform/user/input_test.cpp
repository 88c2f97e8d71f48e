// Input routing: hit testing, capture, disabled windows, focus and activation, keys and
// characters, and the double-click rules on the virtual clock.
#include "tests/platform/user/user_fixture.h"

using namespace usertest;

namespace {

// The tests place popups on a test display, inject mouse and key events there, and check which
// window ends up with the messages, the focus or the capture. The two window classes differ in
// CS_DBLCLKS, so the class name chosen for a window decides whether a second press can arrive as
// WM_LBUTTONDBLCLK.
class InputTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // A class brush may be a system colour index plus one; the one keeps index 0 apart from a
        // null brush.
        registerLogging("Input", 0, HBRUSH(WORD(COLOR_WINDOW + 1)));
        registerLogging("InputDbl", CS_DBLCLKS, HBRUSH(WORD(COLOR_WINDOW + 1)));
    }
    HWND popupAt(const char* cls, int x, int y, int w, int h) {
        return CreateWindow(cls, "", WS_POPUP | WS_VISIBLE, x, y, w, h, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    HWND childOf(HWND parent, const char* cls, int x, int y, int w, int h, int id = 1) {
        // For a WS_CHILD window the menu argument carries the child id, and x and y count from the
        // parent's client area.
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, HMENU(WORD(id)), HINSTANCE(), nullptr);
    }
    // Mouse messages pack x into the low word and y into the high word. Going through SHORT keeps
    // the sign, so 0xFFFF reads as -1 and not 65535, which matters when a captured mouse is left
    // of or above the window.
    static POINT at(const Logged* l) { return {SHORT(LOWORD(DWORD(l->lParam))), SHORT(HIWORD(DWORD(l->lParam)))}; }
};

TEST_F(InputTest, ClicksGoToTheWindowUnderThePointInClientCoordinates) {
    HWND top = popupAt("Input", 100, 100, 200, 200);
    HWND inner = childOf(top, "Input", 50, 50, 100, 100);
    pump();
    // On the screen inner covers 150 to 250 on both axes (100 + 50, 100 wide), so 160 hits it
    // while 110 hits only top. ChildWindowFromPoint wants top's client coordinates, where the same
    // point is 60, 60.
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), inner);
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{60, 60}), inner);

    clickAt(160, 170);
    const Logged* down = lastOf(inner, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    // Inner's client origin is at 150, 150 on the screen, so 160, 170 becomes 10, 20.
    EXPECT_EQ(at(down), (POINT{10, 20}));
    EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
    const Logged* up = lastOf(inner, WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    // The button flags give the state after the event: set in the press, already cleared in the
    // release.
    EXPECT_EQ(up->wParam & MK_LBUTTON, 0u);
    EXPECT_EQ(countOf(top, WM_LBUTTONDOWN), 0);
    EXPECT_GE(countOf(inner, WM_SETCURSOR), 1);

    clickAt(160, 170, display::MouseButton::Right);
    EXPECT_EQ(countOf(inner, WM_RBUTTONDOWN), 1);
    EXPECT_EQ(countOf(inner, WM_RBUTTONUP), 1);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessage) {
    HWND top = popupAt("Input", 100, 100, 200, 200);
    HWND inner = childOf(top, "Input", 50, 50, 100, 100);
    pump();
    // SetCapture returns the previous holder, which is null the first time.
    EXPECT_EQ(SetCapture(top), HWND());
    EXPECT_EQ(GetCapture(), top);
    clickAt(160, 160);
    EXPECT_EQ(countOf(inner, WM_LBUTTONDOWN), 0);
    const Logged* down = lastOf(top, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    // The point lies over inner, but capture skips the hit test and the coordinates are relative
    // to top: 160 - 100 = 60.
    EXPECT_EQ(at(down), (POINT{60, 60}));
    clickAt(600, 500); // outside every window
    down = lastOf(top, WM_LBUTTONDOWN);
    // Looked up again because the second click logged a newer press. 600 - 100 and 500 - 100 show
    // that points outside the client area are passed on unclamped.
    EXPECT_EQ(at(down), (POINT{500, 400}));

    SetCapture(inner);
    const Logged* changed = lastOf(top, WM_CAPTURECHANGED);
    ASSERT_NE(changed, nullptr);
    // The window losing the capture is told, and lParam holds the handle of the new holder.
    EXPECT_EQ(WORD(changed->lParam), inner.value());
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), HWND());
    // Releasing the capture notifies the loser just as handing it to another window does.
    EXPECT_EQ(countOf(inner, WM_CAPTURECHANGED), 1);
}

TEST_F(InputTest, DisabledWindowsTakeNoInput) {
    HWND top = popupAt("Input", 100, 100, 200, 200);
    HWND inner = childOf(top, "Input", 50, 50, 100, 100);
    pump();
    EnableWindow(inner, FALSE);
    EXPECT_FALSE(IsWindowEnabled(inner));
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), top);
    clickAt(160, 160);
    EXPECT_EQ(countOf(inner, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(countOf(top, WM_LBUTTONDOWN), 1) << "a disabled child gives the point to its parent";

    EnableWindow(inner, TRUE);
    EnableWindow(top, FALSE);
    // The counts run over the whole log, so top's press from the first half has to go before zero
    // can be expected.
    messageLog().clear();
    std::size_t beeps = platform::beepCount();
    clickAt(160, 160);
    // Inner is enabled again, but a disabled top-level window keeps the press from its children
    // too.
    EXPECT_EQ(countOf(inner, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(countOf(top, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(platform::beepCount(), beeps + 1) << "a press on a disabled window beeps";
}

TEST_F(InputTest, FocusAndActivation) {
    HWND first = popupAt("Input", 0, 0, 100, 100);
    HWND edit = childOf(first, "Input", 10, 10, 50, 20);
    HWND second = popupAt("Input", 200, 0, 100, 100);
    pump();
    // The popup created last took the activation from the first.
    EXPECT_EQ(GetActiveWindow(), second);
    messageLog().clear();

    // SetFocus returns the previous focus window. Focusing a child also activates its top-level
    // window, so this one call moves both the focus and the activation.
    EXPECT_EQ(SetFocus(edit), second);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), edit);
    const Logged* inactive = lastOf(second, WM_ACTIVATE);
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->wParam, WPARAM(WA_INACTIVE));
    // In WM_ACTIVATE lParam names the other window of the switch, here the one becoming active.
    EXPECT_EQ(WORD(inactive->lParam), first.value());
    EXPECT_EQ(countOf(second, WM_KILLFOCUS), 1);
    const Logged* setFocus = lastOf(edit, WM_SETFOCUS);
    ASSERT_NE(setFocus, nullptr);

    // Keys go to the focus window; none to a disabled one.
    m_display->injectKey('A', display::Press::Down);
    m_display->injectText("a");
    m_display->injectKey('A', display::Press::Up);
    pump();
    // Key and text are injected separately, yet the character must stay between the press and the
    // release.
    EXPECT_EQ(messagesOf(edit, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(lastOf(edit, WM_CHAR)->wParam, WPARAM('a'));

    EnableWindow(edit, FALSE);
    EXPECT_EQ(GetFocus(), HWND()) << "disabling the focus window takes the focus away";

    // Clicking into the inactive window activates it.
    clickAt(250, 50);
    EXPECT_EQ(GetActiveWindow(), second);
    // WA_CLICKACTIVE tells activation by mouse from activation by a call such as SetFocus.
    EXPECT_EQ(lastOf(second, WM_ACTIVATE)->wParam, WPARAM(WA_CLICKACTIVE));
}

TEST_F(InputTest, TypedTextComesInCodePage1252) {
    HWND top = popupAt("Input", 0, 0, 100, 100);
    pump();
    SetFocus(top);
    messageLog().clear();
    std::size_t beeps = platform::beepCount();
    // The display delivers UTF-8. In code page 1252 the euro sign U+20AC becomes the single byte
    // 0x80, and e acute becomes 0xE9.
    m_display->injectText("\xE2\x82\xAC\xC3\xA9");   // euro sign, e acute
    // A character without a code page equivalent gives no WM_CHAR, only the one beep counted
    // below.
    m_display->injectText("\xE2\x98\x83");           // a snowman: not in the code page
    m_display->injectKey(VK_RETURN, display::Press::Down);
    m_display->injectKey(VK_RETURN, display::Press::Up);
    pump();
    std::vector<WPARAM> chars;
    for (const Logged& l : messageLog())
        if (l.hwnd == top && l.message == WM_CHAR) chars.push_back(l.wParam);
    // The carriage return comes from the VK_RETURN key press alone; no text was injected for it.
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x80, 0xE9, '\r'}));
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    m_display->injectKey(VK_MENU, display::Press::Down);
    m_display->injectKey('F', display::Press::Down);
    m_display->injectKey('F', display::Press::Up);
    m_display->injectKey(VK_MENU, display::Press::Up);
    pump();
    const Logged* sys = lastOf(top, WM_SYSKEYDOWN);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->wParam, WPARAM('F'));
    EXPECT_NE(DWORD(sys->lParam) & (1u << 29), 0u) << "ALT context bit";
    // No text is injected with ALT held, so the character is derived from the key: 'F' without
    // SHIFT gives 'f'.
    EXPECT_EQ(lastOf(top, WM_SYSCHAR)->wParam, WPARAM('f'));
}

TEST_F(InputTest, DoubleClickRules) {
    HWND dbl = popupAt("InputDbl", 0, 0, 100, 100);
    HWND plain = popupAt("Input", 200, 0, 100, 100);
    pump();
    struct Case {
        const char* what;
        HWND hwnd;
        int dx;
        std::uint64_t wait;
        bool doubleClick;
    };
    // Both limits are tested from either side: a wait of 500 still counts and 501 does not, an
    // offset of 2 pixels counts and 3 does not.
    const Case cases[] = {
        {"quick and close", dbl, 0, 200, true},     {"at the time limit", dbl, 0, 500, true},
        {"too late", dbl, 0, 501, false},           {"two pixels off", dbl, 2, 100, true},
        {"three pixels off", dbl, 3, 100, false},   {"class without CS_DBLCLKS", plain, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT r;
        GetWindowRect(c.hwnd, &r);
        // Taking x from the window's left edge lets one loop serve both popups: 50 for dbl, 250
        // for plain.
        int x = r.left + 50, y = 50;
        advance(1000); // forget earlier clicks
        messageLog().clear();
        clickAt(x, y);
        advance(c.wait);
        clickAt(x + c.dx, y);
        EXPECT_EQ(countOf(c.hwnd, WM_LBUTTONDBLCLK), c.doubleClick ? 1 : 0);
        // The double-click message replaces the second WM_LBUTTONDOWN and does not come on top of
        // it, hence one press or two.
        EXPECT_EQ(countOf(c.hwnd, WM_LBUTTONDOWN), c.doubleClick ? 1 : 2);
    }
    // A third quick click starts afresh.
    advance(1000);
    messageLog().clear();
    clickAt(50, 50);
    clickAt(50, 50);
    clickAt(50, 50);
    // The second click is used up by the double click; if it could also begin a new pair, the
    // third would be another WM_LBUTTONDBLCLK.
    EXPECT_EQ(messagesOf(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, CaptionDragSentByTheProgramMovesTheWindow) {
    HWND top = popupAt("Input", 100, 100, 80, 60);
    pump();
    // The program turns a press in its client area into a caption drag, a common trick.
    m_display->injectMouseMove(110, 110);
    m_display->injectMouseButton(display::MouseButton::Left, display::Press::Down, 110, 110);
    // Delivers the press now, so that only the move and the release are still waiting when the
    // drag begins.
    pump();
    // These must be queued before SendMessage: the drag runs inside that call and needs the move
    // to follow and the release to end on.
    m_display->injectMouseMove(130, 150);
    m_display->injectMouseButton(display::MouseButton::Left, display::Press::Up, 130, 150);
    SendMessage(top, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(110, 110));
    RECT r;
    GetWindowRect(top, &r);
    // The mouse went from 110, 110 to 130, 150, so the window shifts by 20, 40 and keeps its size
    // of 80 by 60.
    EXPECT_EQ(r, (RECT{120, 140, 200, 200}));
    EXPECT_EQ(m_display->native(user::nativeOf(top))->rect, (gdi::Rect{120, 140, 200, 200}));
    EXPECT_EQ(GetCapture(), HWND());
}

} // namespace
