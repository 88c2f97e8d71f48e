// The test display's API driving real windows: input at screen positions and on windows, the
// virtual clock, the window manager's moves and closes, and pixels read back.
#include "platform/testdisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/user.h"
#include "tests/support/temp_dir.h"

using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

// Drives real windows through the testdisplay calls and checks what comes out: the messages a
// window procedure receives, and the pixels, titles and visibility the display reports. One window
// procedure serves both window classes and turns the messages of interest into short text lines in
// a shared log, which the tests compare whole or filtered by prefix. Before each test the fixture
// creates a parent and a child window, pumps until idle and only then empties the log. Tests that
// act in several steps clear the log between them, since lines would otherwise add up.
std::vector<std::string> g_log;

// Upper-case digits with no prefix or padding, so the RETURN key, 0x0D, is logged as "D".
std::string hex(WPARAM w) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", unsigned(w));
    return buffer;
}

// The casts through SHORT keep the sign: a low word of 0xFFFF reads -1, not 65535. For WM_SIZE the
// same two words are width and height.
std::string point(LPARAM l) {
    return std::to_string(SHORT(LOWORD(DWORD(l)))) + "," + std::to_string(SHORT(HIWORD(DWORD(l))));
}

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: g_log.push_back("down " + point(lParam)); break;
    case WM_LBUTTONUP: g_log.push_back("up " + point(lParam)); break;
    case WM_LBUTTONDBLCLK: g_log.push_back("dblclk " + point(lParam)); break;
    case WM_RBUTTONDOWN: g_log.push_back("rdown " + point(lParam)); break;
    case WM_MOUSEMOVE:
        // The button state in wParam, not an earlier WM_LBUTTONDOWN in the log, decides between
        // "drag" and "move".
        g_log.push_back(std::string(wParam & MK_LBUTTON ? "drag " : "move ") + point(lParam));
        break;
    case WM_KEYDOWN: g_log.push_back("keydown " + hex(wParam)); break;
    case WM_KEYUP: g_log.push_back("keyup " + hex(wParam)); break;
    case WM_CHAR: g_log.push_back("char " + hex(wParam)); break;
    case WM_TIMER: g_log.push_back("timer " + std::to_string(wParam)); break;
    // Passed on to DefWindowProc, this message would destroy the window, and a test could not go
    // on using its handle.
    case WM_CLOSE: g_log.push_back("close"); return 0; // stays open
    case WM_MOVE: g_log.push_back("wm_move " + point(lParam)); break;
    case WM_SIZE: g_log.push_back("wm_size " + point(lParam)); break;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The records of one kind of message.
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> result;
    // Only a match at position 0 counts, so "down" picks neither "rdown 1,2" nor "keydown 41".
    for (const std::string& line : g_log)
        if (line.rfind(prefix, 0) == 0) result.push_back(line);
    return result;
}

class TestDisplayApi : public testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        // The classes outlive a single fixture, and registering the same name twice fails, so only
        // the first test to run registers them.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            // Without CS_DBLCLKS the second press of a double click would arrive as another
            // WM_LBUTTONDOWN.
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = recordingProc;
            wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
            wc.lpszClassName = "TestDisplayTop";
            ASSERT_NE(RegisterClass(&wc), 0);
            // Style and procedure carry over from the first class. Both windows therefore write to
            // the same log, and its lines don't say which window got the message.
            wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
            wc.lpszClassName = "TestDisplayChild";
            ASSERT_NE(RegisterClass(&wc), 0);
            registered = true;
        }
        // A popup has no native frame: its window rectangle is its screen rectangle.
        m_top = CreateWindow("TestDisplayTop", "Top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300,
                             200, HWND(), HMENU(), HINSTANCE(), nullptr);
        // The border takes one pixel on each side, so the client area is 48 by 38 and starts at
        // screen position 121,131 (100 + 20 + 1, 100 + 30 + 1).
        m_child = CreateWindow("TestDisplayChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 50, 40,
                               m_top, HMENU(WORD(7)), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_top && m_child);
        // Messages from creating the windows must be handled before the log is cleared, or they
        // would show up in the test's own records.
        testdisplay::pumpUntilIdle();
        g_log.clear();
    }
    void TearDown() override {
        // Destroying the parent destroys the child with it.
        DestroyWindow(m_top);
        testdisplay::pumpUntilIdle();
    }

    HWND m_top;
    HWND m_child;
};

} // namespace

TEST_F(TestDisplayApi, ClicksAtScreenPositionsAndOnWindowsArriveInClientCoordinates) {
    // Screen position 126,137 less the child's client origin 121,131 gives the expected 5,6.
    testdisplay::click(100 + 21 + 5, 100 + 31 + 6); // inside the child's border
    // This point lies outside the child, which covers 20 to 69 across and 30 to 69 down, so the
    // parent gets the click.
    testdisplay::clickWindow(m_top, 250, 150);
    testdisplay::rightClickWindow(m_child, 1, 2);
    EXPECT_THAT(only("down"), ElementsAre("down 5,6", "down 250,150"));
    EXPECT_THAT(only("up"), ElementsAre("up 5,6", "up 250,150"));
    EXPECT_THAT(only("rdown"), ElementsAre("rdown 1,2"));
}

TEST_F(TestDisplayApi, DoubleClicksFollowTheClock) {
    testdisplay::doubleClickWindow(m_top, 200, 100);
    EXPECT_THAT(only("dblclk"), ElementsAre("dblclk 200,100"));
    g_log.clear();
    // This press follows the double click at once, yet it must count as a fresh first click and
    // not pair with the one before.
    testdisplay::clickWindow(m_top, 200, 100);
    // One millisecond beyond the limit is enough to make the next press a plain one.
    testdisplay::advanceClock(GetDoubleClickTime() + 1);
    testdisplay::clickWindow(m_top, 200, 100);
    EXPECT_THAT(only("dblclk"), ElementsAre());
    EXPECT_THAT(only("down"), ElementsAre("down 200,100", "down 200,100"));
}

TEST_F(TestDisplayApi, DragMovesWithTheButtonHeld) {
    // Two steps split the way in halves: 220,110 is the midpoint, and the second step lands on the
    // end point, where the button is released.
    testdisplay::dragWindow(m_top, {200, 100}, {240, 120}, 2);
    EXPECT_THAT(only("drag"), ElementsAre("drag 220,110", "drag 240,120"));
    EXPECT_THAT(only("up"), ElementsAre("up 240,120"));
}

TEST_F(TestDisplayApi, KeysAndTextComeAsTheKeyboardSendsThem) {
    SetFocus(m_top);
    testdisplay::pressKey('A', testdisplay::Shift);
    // SHIFT (10) encloses the whole stroke, and the character comes between the key's press and
    // release.
    EXPECT_THAT(g_log, ElementsAre("keydown 10", "keydown 41", "char 41", "keyup 41", "keyup 10"));
    g_log.clear();
    testdisplay::pressKey('C', testdisplay::Control); // CONTROL+C brings no text from the display
    EXPECT_THAT(only("keydown"), ElementsAre("keydown 11", "keydown 43"));
    g_log.clear();
    testdisplay::typeText("h\xC3\xA9\n"); // "hé" and RETURN
    EXPECT_THAT(only("char"), ElementsAre("char 68", "char E9", "char D"));
    // The é arrives as a character only, converted from its two UTF-8 bytes to E9, with no key
    // press of its own.
    EXPECT_THAT(only("keydown"), ElementsAre("keydown 48", "keydown D"));
    g_log.clear();
    testdisplay::typeText("\x1B\x03"); // ESCAPE, CONTROL+C
    EXPECT_THAT(only("keydown"), ElementsAre("keydown 1B", "keydown 11", "keydown 43"));
}

TEST_F(TestDisplayApi, TheScreenSizeIsTheDisplays) {
    testdisplay::setScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
}

TEST_F(TestDisplayApi, TheClockStopsAtEveryTimerOnTheWay) {
    ASSERT_NE(SetTimer(m_top, 5, 100, nullptr), 0u);
    // With a period of 100 the timer falls due at 100, 200 and 300; the remaining 50 bring no
    // fourth message.
    testdisplay::advanceClock(350);
    EXPECT_THAT(only("timer"), ElementsAre("timer 5", "timer 5", "timer 5"));
    KillTimer(m_top, 5);
}

TEST_F(TestDisplayApi, CapturesShowWhatIsOnTheScreen) {
    HBITMAP client = testdisplay::captureWindow(m_child);
    ASSERT_TRUE(client);
    BITMAP info;
    GetObject(HGDIOBJ(client), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 38);
    DeleteObject(HGDIOBJ(client));
    EXPECT_EQ(testdisplay::windowPixel(m_child, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(testdisplay::windowPixel(m_child, 0, 0, testdisplay::Area::Window), RGB(0, 0, 0)); // its border
    EXPECT_EQ(testdisplay::windowPixel(m_top, 10, 10), RGB(0, 0, 255));
    // The client area is 300 wide, so its columns run from 0 to 299 and x = 300 is the first one
    // outside.
    EXPECT_EQ(testdisplay::windowPixel(m_top, 300, 0), CLR_INVALID);

    testsupport::TempDir dir;
    EXPECT_TRUE(testdisplay::saveWindowPng(m_top, dir.file("top.png").c_str()));
    // A PNG signature alone is 8 bytes, so the file must hold more than that.
    EXPECT_GT(testsupport::readFileBytes(dir.file("top.png")).size(), 8u);

    HBITMAP screen = testdisplay::captureScreen();
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP old = SelectObject(dc, screen);
    EXPECT_EQ(GetPixel(dc, 100 + 21, 100 + 31), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 100 + 250, 100 + 150), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 128, 128)); // the desktop
    // A bitmap can't be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(HGDIOBJ(screen));
}

// A capture of a whole framed window shows the frame and caption a window manager draws around
// it (the test display's frame of 4 pixels, caption included in the top 24), not black.
TEST_F(TestDisplayApi, WholeWindowCapturesOfFramedWindowsShowTheirFrame) {
    HWND framed = CreateWindow("TestDisplayTop", "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 200,
                               120, HWND(), HMENU(), HINSTANCE(), nullptr);
    HBITMAP picture = testdisplay::captureWindow(framed, testdisplay::Area::Window);
    ASSERT_TRUE(picture);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP old = SelectObject(dc, picture);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc, 2, 60), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(GetPixel(dc, 197, 118), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(GetPixel(dc, 40, 8), GetSysColor(COLOR_ACTIVECAPTION)) << "the active window's caption";
    EXPECT_EQ(GetPixel(dc, 10, 60), RGB(0, 0, 255)) << "the client area as it shows";
    int title = 0, boxes = 0;
    // The scan stays inside the caption: 19 rows below the 4-pixel frame, and the columns between
    // the side frames. Each matching pixel adds 1 to its count.
    for (int y = 4; y < 23; ++y)
        for (int x = 4; x < 196; ++x) {
            title += GetPixel(dc, x, y) == GetSysColor(COLOR_CAPTIONTEXT);
            boxes += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNFACE);
        }
    EXPECT_GT(title, 20) << "the title";
    // Three boxes, each at least 10 pixels wide over 19 rows, make the lower bound of 570 pixels.
    EXPECT_GT(boxes, 3 * 19 * 10) << "the system menu, minimise and maximise boxes";
    // The screen shows the same frame where the window stands.
    HBITMAP screen = testdisplay::captureScreen();
    // This replaces the window's picture in the context; `old` still holds the original bitmap to
    // restore before both captures are deleted.
    SelectObject(dc, screen);
    EXPECT_EQ(GetPixel(dc, 400 + 40, 300 + 8), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(GetPixel(dc, 400, 300), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc, 400 + 10, 300 + 60), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 398, 300), RGB(0, 128, 128)) << "the desktop beside it";
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(HGDIOBJ(screen));
    DeleteObject(HGDIOBJ(picture));
    DestroyWindow(framed);
}

TEST_F(TestDisplayApi, TheWindowManagerMovesClosesAndShows) {
    HWND framed = CreateWindow("TestDisplayTop", "Framed", WS_OVERLAPPEDWINDOW, 50, 60, 200, 150, HWND(),
                               HMENU(), HINSTANCE(), nullptr);
    EXPECT_FALSE(testdisplay::nativeVisible(framed));
    ShowWindow(framed, SW_SHOW);
    SetWindowText(framed, "Renamed");
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(testdisplay::nativeVisible(framed));
    EXPECT_EQ(testdisplay::nativeTitle(framed), "Renamed");
    g_log.clear();

    // The rectangle is the client area on the screen, not the outer frame: 500 - 300 and 320 - 200
    // give the client size 200 by 120.
    ASSERT_TRUE(testdisplay::userMoveWindow(framed, RECT{300, 200, 500, 320}));
    // Other messages may accompany the move, and the order is left open.
    EXPECT_THAT(g_log, IsSupersetOf({"wm_move 300,200", "wm_size 200,120"}));
    RECT client;
    GetClientRect(framed, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 120);
    POINT origin{0, 0};
    ClientToScreen(framed, &origin);
    EXPECT_EQ(origin, (POINT{300, 200}));

    ASSERT_TRUE(testdisplay::userCloseWindow(framed));
    EXPECT_THAT(only("close"), ElementsAre("close"));
    // The procedure only logged the close request, so the window still exists and must be
    // destroyed here.
    DestroyWindow(framed);
    testdisplay::pumpUntilIdle();
}

TEST_F(TestDisplayApi, BeepsReachTheDisplay) {
    SetFocus(m_top);
    testdisplay::typeText("\xCE\xA9"); // Ω has no place in code page 1252: refused with a beep
    EXPECT_THAT(only("char"), ElementsAre());
    EXPECT_EQ(testdisplay::toneCount(), 1);
    MessageBeep(0);
    EXPECT_EQ(testdisplay::toneCount(), 2);
}
