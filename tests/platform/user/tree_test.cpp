// The window tree as the contact book's windows use it: child windows moved to another parent,
// enumerated, points mapped between windows, and a client area scrolled with its children.
#include <algorithm>
#include <vector>

#include "tests/platform/user/user_fixture.h"

using namespace usertest;

namespace {

// Small trees of coloured windows are built, changed through the USER calls, and then checked by
// handle, by rectangle and by pixel. The popups have no frame, so a client coordinate is also the
// coordinate in the surface that pixel reads. Repainting happens in pump, which therefore has to
// run between a change and a pixel check. The enumeration callbacks report through the shared
// visited list, which is cleared before each run.
constexpr gdi::Pixel kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlue = 0x0000FF;

class TreeTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        registerPaintClasses();
    }
    HWND popup(int x, int y, int w = 200, int h = 150) {
        return CreateWindow("PaintWhite", "", WS_POPUP | WS_VISIBLE, x, y, w, h, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    HWND child(HWND parent, const char* cls, int x, int y, int w, int h, int id = 1) {
        return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, HMENU(WORD(id)), HINSTANCE(), nullptr);
    }
    // The child's rectangle in its parent's client coordinates.
    static RECT placeOf(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(HWND(), GetParent(hwnd), corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
};

TEST_F(TreeTest, MapWindowPointsBetweenWindowsAndTheScreen) {
    // Screen origins add up down the tree: top (100, 50), panel (120, 80), field (125, 86). So (1,
    // 2) in field is (6, 8) in panel and (26, 38) in top.
    HWND top = popup(100, 50);
    HWND panel = child(top, "PaintWhite", 20, 30, 100, 80);
    HWND field = child(panel, "PaintWhite", 5, 6, 40, 20);
    HWND other = popup(400, 300);
    struct Case {
        const char* name;
        HWND from, to;
        POINT in, out;
    } cases[] = {
        {"child to parent", field, panel, {1, 2}, {6, 8}},
        {"grandchild to top", field, top, {1, 2}, {26, 38}},
        {"top to grandchild", top, field, {26, 38}, {1, 2}},
        {"to the screen", field, HWND(), {0, 0}, {125, 86}},
        {"from the screen", HWND(), panel, {120, 80}, {0, 0}},
        {"across top-level windows", field, other, {0, 0}, {125 - 400, 86 - 300}},
        {"to itself", panel, panel, {7, 9}, {7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second point lies at a fixed offset from the first. Mapping only translates, so the
        // offset must come out unchanged.
        POINT points[2] = {c.in, {SHORT(c.in.x + 10), SHORT(c.in.y - 5)}};
        MapWindowPoints(c.from, c.to, points, 2);
        EXPECT_EQ(points[0].x, c.out.x);
        EXPECT_EQ(points[0].y, c.out.y);
        EXPECT_EQ(points[1].x, c.out.x + 10) << "every point is mapped";
        EXPECT_EQ(points[1].y, c.out.y - 5);
    }

    // A window with a caption and a frame: its client area starts inside them.
    HWND framed = CreateWindow("PaintWhite", "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
    // A child at client (0, 0) has its window corner exactly at the parent's client origin, which
    // gives a second way to find the point MapWindowPoints should return.
    HWND corner = child(framed, "PaintWhite", 0, 0, 10, 10);
    RECT onScreen;
    GetWindowRect(corner, &onScreen);
    POINT origin{0, 0};
    MapWindowPoints(framed, HWND(), &origin, 1);
    EXPECT_EQ(origin.x, onScreen.left);
    EXPECT_EQ(origin.y, onScreen.top);
    RECT frame;
    GetWindowRect(framed, &frame);
    EXPECT_GT(origin.y, frame.top) << "below the caption";
}

std::vector<HWND>& visited() {
    static std::vector<HWND> v;
    return v;
}
// The null handle matches no enumerated window, so recordChild then never stops the enumeration.
HWND g_stopAt;
BOOL recordChild(HWND hwnd, LPARAM) {
    // Recorded before the decision to stop, so the window that ends the enumeration is the last
    // entry in the list.
    visited().push_back(hwnd);
    return hwnd != g_stopAt;
}
// The handle to destroy travels in the LPARAM as its numeric value. Returning TRUE even after the
// destruction leaves it to EnumChildWindows to cope with the vanished window.
BOOL destroyingChild(HWND hwnd, LPARAM data) {
    visited().push_back(hwnd);
    if (HWND(WORD(data)) == hwnd) DestroyWindow(hwnd);
    return TRUE;
}

TEST_F(TreeTest, EnumChildWindowsGoesDepthFirstAndStopsWhenAsked) {
    HWND top = popup(0, 0);
    HWND a = child(top, "PaintWhite", 0, 0, 50, 50, 1);
    HWND a1 = child(a, "PaintWhite", 0, 0, 10, 10, 11);
    HWND a2 = child(a, "PaintWhite", 10, 0, 10, 10, 12);
    HWND b = child(top, "PaintWhite", 60, 0, 50, 50, 2);
    HWND b1 = child(b, "PaintWhite", 0, 0, 10, 10, 21);
    visited().clear();
    g_stopAt = HWND();
    EXPECT_TRUE(EnumChildWindows(top, recordChild, 0));
    // Each child, then its children, in the order GetWindow(GW_CHILD)/GW_HWNDNEXT gives.
    std::vector<HWND> order;
    // Two nested loops are enough because the tree is two levels deep: a and b, with a1, a2 and b1
    // below them, five windows in all.
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        order.push_back(c);
        for (HWND g = GetWindow(c, GW_CHILD); g; g = GetWindow(g, GW_HWNDNEXT))
            order.push_back(g);
    }
    EXPECT_EQ(visited(), order);
    EXPECT_EQ(visited().size(), 5u);

    visited().clear();
    g_stopAt = a1;
    EXPECT_FALSE(EnumChildWindows(top, recordChild, 0));
    EXPECT_EQ(visited().back(), a1) << "nothing after the window that said stop";
    EXPECT_EQ(std::count(visited().begin(), visited().end(), b1), 0);

    // A procedure that destroys the window it is given: the enumeration goes on with the rest.
    visited().clear();
    EXPECT_TRUE(EnumChildWindows(top, destroyingChild, LPARAM(a.value())));
    // Destroying a takes a1 and a2 with it before the enumeration has reached them, so only a, b
    // and b1 are recorded.
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(a2));
    EXPECT_EQ(visited(), (std::vector<HWND>{a, b, b1})) << "the destroyed window's children are not visited";
    EXPECT_FALSE(EnumChildWindows(HWND(WORD(0x7777)), recordChild, 0)) << "no such parent";
}

TEST_F(TreeTest, SetParentMovesAChildWithItsPlaceAndPainting) {
    HWND first = popup(0, 0);
    HWND second = popup(300, 0);
    HWND red = child(first, "PaintRed", 10, 20, 30, 30);
    // Inner starts at (15, 25) in the popup's coordinates. Pixel (12, 22) therefore shows red
    // alone, and (17, 27) shows the blue grandchild.
    HWND inner = child(red, "PaintBlue", 5, 5, 10, 10);
    pump();
    ASSERT_EQ(pixel(first, 12, 22), kRed);

    // The return value is the previous parent; the refused moves further down return the null
    // handle and leave the parent as it was.
    EXPECT_EQ(SetParent(red, second), first);
    pump();
    EXPECT_EQ(GetParent(red), second);
    EXPECT_TRUE(IsChild(second, inner)) << "its children come along";
    EXPECT_FALSE(IsChild(first, red));
    EXPECT_EQ(placeOf(red), (RECT{10, 20, 40, 50})) << "the same place, in the new parent";
    EXPECT_EQ(pixel(first, 12, 22), kWhite) << "the old parent repaints where it was";
    EXPECT_EQ(pixel(first, 17, 27), kWhite);
    EXPECT_EQ(pixel(second, 12, 22), kRed);
    EXPECT_EQ(pixel(second, 17, 27), kBlue);
    EXPECT_EQ(GetWindow(second, GW_CHILD), red);
    EXPECT_EQ(GetWindow(first, GW_CHILD), HWND());

    // No window becomes a child of itself or of its own child.
    EXPECT_EQ(SetParent(red, inner), HWND());
    EXPECT_EQ(SetParent(red, red), HWND());
    EXPECT_EQ(GetParent(red), second);
    DestroyWindow(second);
    EXPECT_FALSE(IsWindow(red)) << "the child goes with its new parent";
    EXPECT_TRUE(IsWindow(first));
}

TEST_F(TreeTest, ScrollWindowMovesTheChildrenAndRepaintsWhatItUncovers) {
    HWND top = popup(0, 0);
    HWND red = child(top, "PaintRed", 10, 60, 20, 20, 1);
    HWND blue = child(top, "PaintBlue", 50, 100, 20, 20, 2);
    pump();
    // Drops the paints of the first showing, so the WM_PAINT counted below comes from the scroll.
    messageLog().clear();
    ScrollWindow(top, 5, -40, nullptr, nullptr);
    pump();
    // Both children shift by (5, -40): red from (10, 60) to (15, 20), blue from (50, 100) to (55,
    // 60), their sizes unchanged.
    EXPECT_EQ(placeOf(red), (RECT{15, 20, 35, 40}));
    EXPECT_EQ(placeOf(blue), (RECT{55, 60, 75, 80}));
    EXPECT_EQ(pixel(top, 20, 25), kRed);
    EXPECT_EQ(pixel(top, 60, 65), kBlue);
    EXPECT_EQ(pixel(top, 15, 65), kWhite) << "where the red child was";
    EXPECT_EQ(pixel(top, 55, 105), kWhite);
    EXPECT_GE(countOf(top, WM_PAINT), 1);

    // A part of the client area scrolls its pixels only: the children stay.
    ScrollWindow(top, 0, 10, nullptr, nullptr);
    pump();
    // The band covers red, now at y 30 to 50 after the whole-client scroll, so a child wrongly
    // moved along with the pixels would show up.
    RECT band{0, 0, 200, 50};
    ScrollWindow(top, 0, 10, &band, nullptr);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    // The whole band is expected to need painting, not just the 10 rows uncovered at its top.
    EXPECT_EQ(update, band);
    pump();
    EXPECT_EQ(placeOf(red), (RECT{15, 30, 35, 50}));
}

TEST_F(TreeTest, InvalidateRgnMarksTheRegionOnly) {
    HWND top = popup(0, 0);
    pump();
    // Draws straight to the window, outside any WM_PAINT, so that a later erase to white stands
    // out against the black.
    auto blacken = [&] {
        HDC dc = GetDC(top);
        RECT all{0, 0, 200, 150};
        FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(top, dc);
    };
    // BeginPaint erases the background if that was asked for, and the pair validates the window.
    // Nothing else is drawn, so any change of pixels comes from the erasing.
    auto paintNothing = [&] {
        PAINTSTRUCT ps;
        BeginPaint(top, &ps);
        EndPaint(top, &ps);
    };
    HRGN region = CreateRectRgn(20, 30, 60, 70);
    for (BOOL erase : {FALSE, TRUE}) {
        SCOPED_TRACE(erase ? "erasing" : "not erasing");
        blacken();
        InvalidateRgn(top, region, erase);
        RECT update{};
        // FALSE keeps the query itself from erasing. There is no pump between invalidating and
        // asking, because a handled WM_PAINT would already have emptied the update region.
        EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
        EXPECT_EQ(update, (RECT{20, 30, 60, 70}));
        paintNothing();
        EXPECT_EQ(pixel(top, 25, 35), erase ? kWhite : gdi::kBlackPixel) << "the class brush erases when asked";
        EXPECT_EQ(pixel(top, 10, 10), gdi::kBlackPixel) << "nothing outside the region";
        EXPECT_EQ(pixel(top, 65, 35), gdi::kBlackPixel);
        // Nothing is left to paint after EndPaint, so the second pass starts with an empty update
        // region.
        EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    }

    InvalidateRgn(top, HRGN(), TRUE); // no region: the whole client area
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update, (RECT{0, 0, 200, 150}));
    // InvalidateRgn leaves the region with the caller: the same handle serves both passes and is
    // deleted once here.
    DeleteObject(region);
}

} // namespace
