// Regions and the rectangle helpers.
#include "tests/platform/gdi/gdi_fixture.h"

// The two squares overlap in x 5-10, which gives each mode a different result. The return value is
// the complexity of the result, and d is reused as the destination throughout.
TEST(Region, CombineModes) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 0, 15, 10);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
    GetRgnBox(d, &box);
    EXPECT_EQ(box, (RECT{5, 0, 10, 10}));
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), SIMPLEREGION); // one rectangle, however made
    GetRgnBox(d, &box);
    EXPECT_EQ(box, (RECT{0, 0, 15, 10}));
    // The overlap drops out and leaves x 0-5 and 10-15, two separate pieces.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(d, 2, 2));
    EXPECT_FALSE(PtInRegion(d, 7, 2));
    EXPECT_TRUE(PtInRegion(d, 12, 2));
    EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), SIMPLEREGION);
    GetRgnBox(d, &box);
    EXPECT_EQ(box, (RECT{0, 0, 5, 10}));
    // RGN_COPY uses the first source alone, so the second may be null; RGN_AND further down needs
    // both.
    EXPECT_EQ(CombineRgn(d, b, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, b));
    // Left equals right, so the region has no area despite its height of 10.
    SetRectRgn(d, 20, 20, 20, 30);
    EXPECT_EQ(GetRgnBox(d, &box), NULLREGION);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(d, a, b, 99), ERROR);
    for (HRGN r : {a, b, d})
        EXPECT_TRUE(DeleteObject(r));
}

TEST(Region, EqualRegardlessOfDecomposition) {
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN hole = CreateRectRgn(1, 1, 2, 2);
    HRGN b = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(b, a, hole, RGN_DIFF);
    EXPECT_FALSE(EqualRgn(a, b));
    // Here b is both source and destination. Filling the one-pixel hole makes it cover the same
    // pixels as a, however it is divided inside.
    CombineRgn(b, b, hole, RGN_OR);
    EXPECT_TRUE(EqualRgn(a, b));
    EXPECT_EQ(OffsetRgn(b, 3, 3), SIMPLEREGION);
    // After the offset b is (3,3)-(7,7): probe shares pixel (6,6) with it, while away starts at
    // the excluded corner.
    RECT probe{6, 6, 8, 8}, away{7, 7, 9, 9};
    EXPECT_TRUE(RectInRegion(b, &probe));
    EXPECT_FALSE(RectInRegion(b, &away));
    for (HRGN r : {a, hole, b})
        DeleteObject(r);
}

TEST(Rect, ClassicHelpers) {
    RECT r;
    SetRect(&r, 1, 2, 5, 6);
    EXPECT_EQ(r, (RECT{1, 2, 5, 6}));
    // A positive amount grows both sides and a negative one shrinks them: x 1-5 becomes 0-6, y 2-6
    // becomes 3-5.
    InflateRect(&r, 1, -1);
    EXPECT_EQ(r, (RECT{0, 3, 6, 5}));
    OffsetRect(&r, 2, 2);
    EXPECT_EQ(r, (RECT{2, 5, 8, 7}));
    EXPECT_TRUE(PtInRect(&r, POINT{2, 5}));
    EXPECT_FALSE(PtInRect(&r, POINT{8, 5})); // right edge is outside
    RECT a{0, 0, 10, 10}, b{20, 20, 30, 30}, out{1, 1, 1, 1};
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    // The output is cleared even when nothing intersects; it began as {1, 1, 1, 1} to make that
    // visible.
    EXPECT_EQ(out, (RECT{0, 0, 0, 0}));
    RECT c{5, 5, 15, 15};
    EXPECT_TRUE(IntersectRect(&out, &a, &c));
    EXPECT_EQ(out, (RECT{5, 5, 10, 10}));
    // The union is the bounding box, including the space between the two rectangles.
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out, (RECT{0, 0, 30, 30}));
    RECT empty{3, 3, 3, 9};
    EXPECT_TRUE(IsRectEmpty(&empty));
    EXPECT_TRUE(UnionRect(&out, &empty, &b));
    // An empty rectangle is ignored, otherwise the result would begin at (3,3).
    EXPECT_EQ(out, b);
    EXPECT_FALSE(UnionRect(&out, &empty, &empty));
    // SubtractRect takes off a band that spans a whole side; anything else leaves a as it was.
    RECT top{0, 0, 10, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &top));
    EXPECT_EQ(out, (RECT{0, 4, 10, 10}));
    // Taking c away would leave an L shape, which is no rectangle, so a comes back whole and the
    // call still succeeds.
    EXPECT_TRUE(SubtractRect(&out, &a, &c));
    EXPECT_EQ(out, a);
    RECT cover{-1, -1, 11, 11};
    // Nothing of a is left, and an empty result is reported as FALSE.
    EXPECT_FALSE(SubtractRect(&out, &a, &cover));
    EXPECT_TRUE(EqualRect(&a, &a));
    EXPECT_FALSE(EqualRect(&a, &b));
    CopyRect(&out, &c);
    EXPECT_EQ(out, c);
    SetRectEmpty(&out);
    EXPECT_TRUE(IsRectEmpty(&out));
}
