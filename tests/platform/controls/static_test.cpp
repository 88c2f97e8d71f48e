// Static controls: the shapes in their colours, the text alignments and the brush of the parent.
#include "tests/platform/controls/standard_controls_fixture.h"

using namespace stdctltest;

namespace {

class StaticTest : public ControlsTest {};

TEST_F(StaticTest, RectanglesAndFramesInTheirColours) {
    struct Case {
        DWORD style;
        int colorIndex;
        bool frame;
    };
    for (Case c : {Case{SS_BLACKRECT, COLOR_WINDOWFRAME, false}, Case{SS_GRAYRECT, COLOR_BACKGROUND, false},
                   Case{SS_WHITERECT, COLOR_WINDOW, false}, Case{SS_BLACKFRAME, COLOR_WINDOWFRAME, true},
                   Case{SS_GRAYFRAME, COLOR_BACKGROUND, true}}) {
        HWND s = child("Static", "", c.style, 10, 10, 40, 30, 1);
        EXPECT_EQ(testdisplay::windowPixel(s, 0, 0), GetSysColor(c.colorIndex)) << c.style;
        EXPECT_EQ(testdisplay::windowPixel(s, 39, 29), GetSysColor(c.colorIndex)) << c.style;
        // A frame leaves the inside to what lies under it (the parent's white).
        COLORREF inside = testdisplay::windowPixel(s, 20, 15);
        if (c.frame)
            EXPECT_EQ(inside, GetSysColor(COLOR_WINDOW)) << c.style;
        else
            EXPECT_EQ(inside, GetSysColor(c.colorIndex)) << c.style;
        DestroyWindow(s);
    }
}

// The leftmost and rightmost columns holding dark text pixels.
std::pair<int, int> inkColumns(HWND s, int width, int height) {
    int left = width, right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = testdisplay::windowPixel(s, x, y);
            if (GetRValue(c) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {left, right};
}

TEST_F(StaticTest, TextAlignmentsAndPrefix) {
    HWND left = child("Static", "Name", SS_LEFT, 10, 10, 200, 20, 1);
    HWND center = child("Static", "Name", SS_CENTER, 10, 40, 200, 20, 2);
    HWND right = child("Static", "Name", SS_RIGHT, 10, 70, 200, 20, 3);
    auto l = inkColumns(left, 200, 20), c = inkColumns(center, 200, 20), r = inkColumns(right, 200, 20);
    ASSERT_GE(l.second, 0);
    EXPECT_LT(l.first, 3);
    EXPECT_GT(r.second, 196);
    EXPECT_NEAR((c.first + c.second) / 2, 100, 3);
    EXPECT_EQ(l.second - l.first, r.second - r.first);
    // "&Name" underlines the N unless SS_NOPREFIX shows the ampersand.
    HWND prefix = child("Static", "&Name", SS_LEFT, 10, 100, 200, 20, 4);
    HWND noPrefix = child("Static", "&Name", SS_LEFT | SS_NOPREFIX, 10, 130, 200, 20, 5);
    EXPECT_EQ(inkColumns(prefix, 200, 20).second, l.second);
    EXPECT_GT(inkColumns(noPrefix, 200, 20).second, l.second);
    // A static takes no mouse: the hit test gives the point to the window under it.
    EXPECT_EQ(SendMessage(left, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST_F(StaticTest, ParentBrushFromCtlColor) {
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    parent().handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        if (message == WM_CTLCOLOR && HIWORD(DWORD(lParam)) == CTLCOLOR_STATIC) {
            handled = true;
            return LRESULT(green.value());
        }
        return 0;
    };
    HWND s = child("Static", "x", SS_LEFT, 10, 10, 100, 20, 1);
    EXPECT_EQ(testdisplay::windowPixel(s, 90, 10), RGB(0, 128, 0));
    DestroyWindow(s);
    parent().handler = nullptr;
    DeleteObject(green);
}

} // namespace
