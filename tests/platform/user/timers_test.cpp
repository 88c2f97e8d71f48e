// Timers on the virtual clock: when WM_TIMER comes, that it never piles up, timer procedures,
// and the caret's blinking.
#include "tests/platform/user/user_fixture.h"

using namespace usertest;

namespace {

// Timer and caret behaviour is driven by a virtual clock, so no test waits in real time. Each test
// gets a fresh white popup and an empty message log. The fixture's advance moves the clock and
// then pumps, so whatever fell due is delivered before the next check. Window timers show up in
// the message log, timer procedures in g_procCalls.
class TimersTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        registerLogging("Timed", 0, HBRUSH(WORD(COLOR_WINDOW + 1)));
        hwnd = CreateWindow("Timed", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
        pump();
        // Creating and showing the window logs messages of its own; the tests start counting after
        // them.
        messageLog().clear();
    }
    HWND hwnd;
};

// Outlives a single test, so a test that counts calls clears it first.
std::vector<std::pair<UINT, DWORD>> g_procCalls;
void timerProc(HWND, UINT message, UINT id, DWORD time) {
    EXPECT_EQ(message, WM_TIMER);
    g_procCalls.emplace_back(id, time);
}

TEST_F(TimersTest, WindowTimerFiresOncePerDueIntervalWithoutPilingUp) {
    EXPECT_EQ(SetTimer(hwnd, 7, 100, nullptr), 7u);
    advance(99);
    EXPECT_EQ(countOf(hwnd, WM_TIMER), 0);
    advance(1);
    ASSERT_EQ(countOf(hwnd, WM_TIMER), 1);
    EXPECT_EQ(lastOf(hwnd, WM_TIMER)->wParam, WPARAM(7));
    advance(350); // three intervals pass unattended: one message, not three
    EXPECT_EQ(countOf(hwnd, WM_TIMER), 2);
    advance(100);
    EXPECT_EQ(countOf(hwnd, WM_TIMER), 3);
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));
    advance(1000);
    EXPECT_EQ(countOf(hwnd, WM_TIMER), 3);
}

TEST_F(TimersTest, TimerMessagesComeAfterPostedMessagesAndPaint) {
    SetTimer(hwnd, 1, 10, nullptr);
    // Moves the clock without pumping, so the due timer is still waiting when the post and the
    // invalidation join it.
    m_clock.advance(20);
    PostMessage(hwnd, WM_USER, 0, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    std::vector<UINT> order;
    MSG msg;
    while (order.size() < 3 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // Dispatching lets DefWindowProc validate the window; otherwise WM_PAINT would be
        // retrieved again and the timer never reached.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    KillTimer(hwnd, 1);
}

TEST_F(TimersTest, TimerProceduresAndTimersWithoutWindow) {
    g_procCalls.clear();
    UINT a = SetTimer(HWND(), 0, 50, timerProc);
    UINT b = SetTimer(HWND(), 0, 50, timerProc);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    SetTimer(hwnd, 3, 30, timerProc);
    advance(30);
    ASSERT_EQ(g_procCalls.size(), 1u);
    EXPECT_EQ(g_procCalls[0].first, 3u);
    EXPECT_EQ(g_procCalls[0].second, GetTickCount());
    EXPECT_EQ(countOf(hwnd, WM_TIMER), 0) << "a timer procedure takes the message in place of the window";
    advance(20);
    // At 50 ms both windowless timers fire for the first time, while timer 3 is next due at 60: 1
    // + 2 = 3 calls.
    EXPECT_EQ(g_procCalls.size(), 3u);
    KillTimer(HWND(), a);
    KillTimer(HWND(), b);
    KillTimer(hwnd, 3);
}

TEST_F(TimersTest, CaretBlinksByInversion) {
    SetFocus(hwnd);
    pump();
    ASSERT_TRUE(CreateCaret(hwnd, HBITMAP(), 2, 10));
    SetCaretPos(5, 5);
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kWhitePixel) << "created hidden";
    ShowCaret(hwnd);
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kBlackPixel);
    // The 2 by 10 caret at (5, 5) covers x 5 to 6 and y 5 to 14, so this is its last pixel and (7,
    // 5) lies just outside.
    EXPECT_EQ(pixel(hwnd, 6, 14), gdi::kBlackPixel);
    EXPECT_EQ(pixel(hwnd, 7, 5), gdi::kWhitePixel);
    advance(GetCaretBlinkTime());
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kWhitePixel);
    advance(GetCaretBlinkTime());
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kBlackPixel);
    // Painting hides it and shows it again.
    InvalidateRect(hwnd, nullptr, TRUE);
    pump();
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kBlackPixel);
    HideCaret(hwnd);
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kWhitePixel);
    DestroyCaret();
    EXPECT_EQ(pixel(hwnd, 5, 5), gdi::kWhitePixel);
}

} // namespace
