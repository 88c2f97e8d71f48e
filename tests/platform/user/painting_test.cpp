// Invalidation, erasing and painting into the top-level surface, with the clipping of children
// and siblings, and the once-per-frame present.
#include "tests/platform/user/user_fixture.h"

using namespace usertest;

namespace {

// Pixels hold red in the high byte, whereas RGB() puts it in the low byte, so these values can't
// be swapped with the brush colours below.
constexpr gdi::Pixel kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// Each brush class paints its own colour, so a pixel read back from the top-level surface tells
// which window drew there last. PaintNone has no brush and leaves erasing to whoever calls
// BeginPaint.
class PaintingTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        registerLogging("PaintWhite", 0, HBRUSH(WORD(COLOR_WINDOW + 1)));
        registerLogging("PaintRed", 0, CreateSolidBrush(RGB(255, 0, 0)));
        registerLogging("PaintBlue", 0, CreateSolidBrush(RGB(0, 0, 255)));
        registerLogging("PaintGreen", 0, CreateSolidBrush(RGB(0, 255, 0)));
        registerLogging("PaintNone");
    }
    HWND popup(const char* cls, DWORD style = 0) {
        // A popup without a border has its client origin at its corner, so the pixel positions in
        // the tests match child coordinates.
        return CreateWindow(cls, "", WS_POPUP | WS_VISIBLE | style, 10, 10, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    HWND child(HWND parent, const char* cls, int x, int y, int w, int h, DWORD style = 0) {
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, HMENU(WORD(1)), HINSTANCE(), nullptr);
    }
};

TEST_F(PaintingTest, ShownWindowsAreErasedWithTheirClassBrushAndPresented) {
    HWND top = popup("PaintWhite");
    HWND red = child(top, "PaintRed", 10, 10, 20, 20);
    pump();
    // The child covers 10 to 30, so 5, 5 shows the parent and 15, 15 the child.
    EXPECT_EQ(pixel(top, 5, 5), kWhite) << "COLOR_WINDOW + 1 means the system colour";
    EXPECT_EQ(pixel(top, 15, 15), kRed);
    const display::TestNative* native = m_display->native(user::nativeOf(top));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->presentCount, 1) << "one frame for all the painting";
    EXPECT_EQ(native->picture.row(15)[15], kRed);
    EXPECT_EQ(countOf(red, WM_PAINT), 1);

    // Nothing more to paint: no further frame.
    pump();
    // The present count is a running total; staying at 1 means that the idle pump presented
    // nothing.
    EXPECT_EQ(native->presentCount, 1);
}

TEST_F(PaintingTest, ClipSiblingsKeepsALowerSiblingOffTheUpperOne) {
    for (bool clipSiblings : {true, false}) {
        SCOPED_TRACE(clipSiblings ? "WS_CLIPSIBLINGS" : "no WS_CLIPSIBLINGS");
        HWND top = popup("PaintWhite");
        HWND upper = child(top, "PaintBlue", 25, 25, 50, 50); // created first: above, as classic
        HWND lower = child(top, "PaintRed", 0, 0, 50, 50, clipSiblings ? WS_CLIPSIBLINGS : 0);
        pump();
        // The point 30, 30 lies in the overlap, which runs from 25 to 50 on both axes.
        EXPECT_EQ(pixel(top, 30, 30), kBlue) << "painted bottom first";
        InvalidateRect(lower, nullptr, TRUE);
        pump();
        // Only the lower window is invalid now. Without the style it paints over the upper one,
        // which has no reason to repaint and so stays covered.
        EXPECT_EQ(pixel(top, 30, 30), clipSiblings ? kBlue : kRed);
        EXPECT_EQ(pixel(top, 10, 10), kRed);
        DestroyWindow(top);
        (void)upper;
    }
}

TEST_F(PaintingTest, ClipChildrenKeepsTheParentOffItsChildren) {
    for (bool clipChildren : {true, false}) {
        SCOPED_TRACE(clipChildren ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
        HWND top = popup("PaintGreen", clipChildren ? WS_CLIPCHILDREN : 0);
        HWND inner = child(top, "PaintRed", 20, 20, 30, 30);
        pump();
        // Drops the WM_PAINT of the first showing, so that the count below covers only the
        // repaint.
        messageLog().clear();
        InvalidateRect(top, nullptr, TRUE);
        // The parent alone paints now: what shows before its children paint again?
        UpdateWindow(top);
        // UpdateWindow paints the parent at once while its children wait for the pump. Without
        // clipping, the parent's green therefore covers the child for the moment.
        EXPECT_EQ(pixel(top, 25, 25), clipChildren ? kRed : kGreen);
        pump();
        EXPECT_EQ(pixel(top, 25, 25), kRed);
        EXPECT_EQ(pixel(top, 5, 5), kGreen);
        EXPECT_EQ(countOf(inner, WM_PAINT), clipChildren ? 0 : 1) << "children repaint only when overdrawn";
        DestroyWindow(top);
    }
}

TEST_F(PaintingTest, InvalidationMergesAndBeginPaintReportsIt) {
    HWND top = popup("PaintNone");
    pump();
    RECT a{10, 10, 20, 20}, b{30, 40, 35, 45};
    InvalidateRect(top, &a, FALSE);
    // One of the two calls asks for erasing, and that is enough for fErase to be set for the
    // merged update.
    InvalidateRect(top, &b, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    // The reported rectangle is the bounding box: the smaller left and top (10, 10) with the
    // larger right and bottom (35, 45).
    EXPECT_EQ(update, (RECT{10, 10, 35, 45}));
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(top, &ps);
    ASSERT_TRUE(dc);
    EXPECT_EQ(ps.rcPaint, (RECT{10, 10, 35, 45}));
    EXPECT_TRUE(ps.fErase) << "the class has no brush: erasing is the painter's";
    // The DC draws only into the update region.
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EndPaint(top, &ps);
    EXPECT_EQ(pixel(top, 15, 15), gdi::kBlackPixel);
    // The point 25, 25 is inside the bounding box but in neither rectangle. It stays untouched
    // because the DC is clipped to the region itself, not to its box.
    EXPECT_NE(pixel(top, 25, 25), gdi::kBlackPixel);
    // The BeginPaint and EndPaint pair has validated the region, so nothing is left to update.
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));

    ValidateRect(top, nullptr);
    InvalidateRect(top, &a, TRUE);
    // Validating exactly the invalid rectangle empties the region, just as painting it would.
    ValidateRect(top, &a);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(PaintingTest, MovingAChildRepaintsWhereItWasAndWhereItIs) {
    HWND top = popup("PaintWhite");
    HWND red = child(top, "PaintRed", 0, 0, 20, 20);
    pump();
    MoveWindow(red, 50, 50, 20, 20, TRUE);
    pump();
    // The parent has to erase the spot that the child uncovered, or the old red would remain.
    EXPECT_EQ(pixel(top, 5, 5), kWhite);
    EXPECT_EQ(pixel(top, 55, 55), kRed);
    ShowWindow(red, SW_HIDE);
    pump();
    // Hiding uncovers the parent in the same way as moving.
    EXPECT_EQ(pixel(top, 55, 55), kWhite);
}

TEST_F(PaintingTest, SetRedrawFalseStopsPainting) {
    HWND top = popup("PaintWhite");
    HWND red = child(top, "PaintRed", 0, 0, 20, 20);
    pump();
    SendMessage(red, WM_SETREDRAW, FALSE, 0);
    messageLog().clear();
    InvalidateRect(red, nullptr, TRUE);
    pump();
    EXPECT_EQ(countOf(red, WM_PAINT), 0);
    SendMessage(red, WM_SETREDRAW, TRUE, 0);
    // Invalidates again after redraw is back on, so the test doesn't depend on whether the request
    // made while it was off was kept.
    InvalidateRect(red, nullptr, TRUE);
    pump();
    EXPECT_EQ(countOf(red, WM_PAINT), 1);
}

} // namespace
