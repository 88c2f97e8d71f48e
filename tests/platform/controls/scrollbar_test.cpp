// Scroll bars: the control's arrows, pages and thumb on the virtual clock with auto-repeat, and
// the window scroll bars of a WS_VSCROLL window.
#include "tests/platform/controls/standard_controls_fixture.h"

using namespace stdctltest;

namespace {

class ScrollBarTest : public ControlsTest {
protected:
    std::vector<UINT> codes(UINT message) const {
        std::vector<UINT> out;
        for (const Heard& h : parent().heard)
            if (h.message == message) out.push_back(UINT(h.wParam));
        return out;
    }
    int countOf(UINT message, UINT code) const {
        int n = 0;
        for (UINT c : codes(message))
            n += c == code;
        return n;
    }
};

TEST_F(ScrollBarTest, RangeAndPositionAreClamped) {
    HWND sb = child("ScrollBar", "", SBS_VERT, 10, 10, 17, 200, 1);
    int lo = -1, hi = -1;
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 100));
    SetScrollRange(sb, SB_CTL, 10, 20, TRUE);
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 50, TRUE), 10);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 20);
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 15, TRUE), 20);
}

TEST_F(ScrollBarTest, ArrowRepeatsOnTheClockAndEndsWithEndScroll) {
    HWND sb = child("ScrollBar", "", SBS_VERT, 10, 10, 17, 200, 1);
    POINT down = testdisplay::clientToScreen(sb, 8, 195);
    testdisplay::mouseDown(down.x, down.y);
    EXPECT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_LINEDOWN}));
    EXPECT_EQ(HIWORD(DWORD(parent().heard.back().lParam)), sb.value());
    testdisplay::advanceClock(399);
    EXPECT_EQ(countOf(WM_VSCROLL, SB_LINEDOWN), 1);
    testdisplay::advanceClock(1); // the first repeat after the delay
    EXPECT_EQ(countOf(WM_VSCROLL, SB_LINEDOWN), 2);
    testdisplay::advanceClock(500); // then every 50 ms
    EXPECT_EQ(countOf(WM_VSCROLL, SB_LINEDOWN), 12);
    // Off the arrow, the repeat pauses.
    testdisplay::moveTo(down.x + 100, down.y);
    testdisplay::advanceClock(200);
    EXPECT_EQ(countOf(WM_VSCROLL, SB_LINEDOWN), 12);
    testdisplay::mouseUp(down.x + 100, down.y);
    EXPECT_EQ(codes(WM_VSCROLL).back(), SB_ENDSCROLL);
    testdisplay::advanceClock(500);
    EXPECT_EQ(countOf(WM_VSCROLL, SB_LINEDOWN), 12);
}

TEST_F(ScrollBarTest, PageAreasAroundTheThumb) {
    HWND sb = child("ScrollBar", "", SBS_HORZ, 10, 10, 200, 17, 1);
    SetScrollPos(sb, SB_CTL, 50, TRUE);
    testdisplay::clickWindow(sb, 30, 8);
    testdisplay::clickWindow(sb, 180, 8);
    EXPECT_EQ(codes(WM_HSCROLL), (std::vector<UINT>{SB_PAGELEFT, SB_ENDSCROLL, SB_PAGERIGHT, SB_ENDSCROLL}));
    // The pressed page area shows inverted while held.
    COLORREF before = testdisplay::windowPixel(sb, 30, 8);
    POINT p = testdisplay::clientToScreen(sb, 30, 8);
    testdisplay::mouseDown(p.x, p.y);
    EXPECT_NE(testdisplay::windowPixel(sb, 30, 8), before);
    testdisplay::mouseUp(p.x, p.y);
    EXPECT_EQ(testdisplay::windowPixel(sb, 30, 8), before);
}

TEST_F(ScrollBarTest, ThumbDragTracksAndEndsWithThumbPosition) {
    HWND sb = child("ScrollBar", "", SBS_HORZ, 10, 10, 217, 17, 1);
    // Arrows of 17, shaft from 16 to 201, thumb of 17: 168 pixels of travel for 0..100.
    int thumbX = 16 + 8;
    testdisplay::dragWindow(sb, POINT{SHORT(thumbX), 8}, POINT{SHORT(thumbX + 84), 8}, 4);
    std::vector<int> tracked;
    UINT last = 0;
    int finalPos = -1;
    for (const Heard& h : parent().heard) {
        if (h.message != WM_HSCROLL) continue;
        if (h.wParam == SB_THUMBTRACK) tracked.push_back(SHORT(LOWORD(DWORD(h.lParam))));
        if (h.wParam == SB_THUMBPOSITION) finalPos = SHORT(LOWORD(DWORD(h.lParam)));
        last = UINT(h.wParam);
    }
    ASSERT_EQ(tracked.size(), 4u);
    EXPECT_TRUE(std::is_sorted(tracked.begin(), tracked.end()));
    EXPECT_EQ(finalPos, 50);
    EXPECT_EQ(last, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0); // the program moves the thumb itself
}

TEST_F(ScrollBarTest, WindowScrollBarsTrackAndHide) {
    HWND w = child("StdControlsParent", "", WS_VSCROLL | WS_BORDER, 50, 20, 150, 200, 3);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 150 - 2 - 17);
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    parent().heard.clear();
    // The down arrow of the bar, right of the client area.
    POINT arrow = testdisplay::clientToScreen(w, client.right + 8, client.bottom - 5);
    testdisplay::mouseDown(arrow.x, arrow.y);
    testdisplay::advanceClock(450);
    testdisplay::mouseUp(arrow.x, arrow.y);
    std::vector<UINT> got = codes(WM_VSCROLL);
    EXPECT_EQ(got, (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    for (const Heard& h : parent().heard)
        EXPECT_EQ(HIWORD(DWORD(h.lParam)), 0); // no control handle
    // Drawn: the arrow box's black frame and the gray face.
    EXPECT_EQ(testdisplay::windowPixel(w, 150 - 1 - 17, 100, testdisplay::Area::Window), RGB(0, 0, 0));
    // An empty range hides the bar and gives its room to the client area.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 150 - 2);
    ShowScrollBar(w, SB_VERT, TRUE);
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 150 - 2 - 17);
    DestroyWindow(w);
}

TEST_F(ScrollBarTest, DisabledArrowsDoNotScroll) {
    HWND sb = child("ScrollBar", "", SBS_VERT, 10, 10, 17, 200, 1);
    EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_UP));
    testdisplay::clickWindow(sb, 8, 5);
    EXPECT_TRUE(codes(WM_VSCROLL).empty());
    testdisplay::clickWindow(sb, 8, 195);
    EXPECT_EQ(countOf(WM_VSCROLL, SB_LINEDOWN), 1);
    EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_BOTH));
    EXPECT_FALSE(IsWindowEnabled(sb));
}

} // namespace
