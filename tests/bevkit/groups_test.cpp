// Group boxes, text lines between bitmaps and bitmap rectangles.
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

using GroupTest = EnabledLibrary;

namespace {

// Checks how group boxes, text lines with bitmaps and bitmap rectangles place their parts. Text
// sizes depend on the font in the DC, so the tests measure the text first and work out the
// expected positions from the result. Where text itself is compared, a second canvas gets the same
// text from the plain text routines at the computed place, and the pixels must match. Bitmaps are
// solid colours, so their bounding box gives their position.
struct Caption {
    int width;  // text width
    int height; // text height
};

// Uses the font currently selected in the DC, so the result holds for drawing in a DC with the
// same font.
Caption measure(HDC dc, LPCSTR text) {
    return {GLText3DWidth(dc, text, 0), GLText3DHeight(dc, text, 0)};
}

} // namespace

TEST_F(GroupTest, CentredCaptionIsCutIntoTheEtchedFrame) {
    Canvas canvas(220, 80);
    const char* text = "Caption";
    Caption c = measure(canvas.dc(), text);
    RECT rc{10, 5, 210, 75}; // 200 wide
    GLDrawGroup3D(canvas.dc(), rc, text, kBlack, 0, bevkit::kGroupCaptionCentred, bevkit::kGroupEtched);

    // Box TW = width + 8 wide at (200 - TW) / 2 (for a 60-wide text: 68 wide at left + 66, text
    // at left + 70).
    int boxWidth = c.width + 8;
    int boxLeft = rc.left + (200 - boxWidth) / 2;
    // The frame starts a third of the text height down, in whole pixels: a 16-high text gives 16 /
    // 3 = 5, so the edge is at y = 10. The caption thus straddles the line.
    int frameTop = rc.top + c.height / 3;
    // The etched frame: inset outer ring, raised inner ring.
    EXPECT_EQ(canvas.at(rc.left, frameTop), kDarkGray);
    EXPECT_EQ(canvas.at(rc.left + 1, frameTop + 1), kWhite);
    EXPECT_EQ(canvas.at(rc.right - 1, rc.bottom - 1), kWhite);
    EXPECT_EQ(canvas.at(rc.right - 2, rc.bottom - 2), kDarkGray);
    // Above the frame the caption band is light gray.
    EXPECT_EQ(canvas.at(rc.left, rc.top), kLightGray);
    // The top edge is cut out behind the caption box, exactly.
    EXPECT_EQ(canvas.at(boxLeft - 1, frameTop), kDarkGray);
    // The four padding pixels left of the text. No letter reaches them, so they show the cut
    // itself.
    for (int x = boxLeft; x < boxLeft + 4; ++x)
        EXPECT_EQ(canvas.at(x, frameTop), kLightGray) << x;
    EXPECT_EQ(canvas.at(boxLeft + boxWidth - 1, frameTop), kLightGray);
    EXPECT_EQ(canvas.at(boxLeft + boxWidth, frameTop), kDarkGray);
    // The text starts 4 pixels into the box, on the rectangle's top.
    Canvas expected(220, 80, kLightGray);
    GLDrawText3D(expected.dc(), SHORT(boxLeft + 4), rc.top, text, kBlack, 0);
    // The box is as high as the text and so includes the row of the frame's top edge; a remnant of
    // that line between the letters would break the match.
    RECT box{SHORT(boxLeft), rc.top, SHORT(boxLeft + boxWidth), SHORT(rc.top + c.height)};
    EXPECT_EQ(canvas.picture(box), expected.picture(box));
}

TEST_F(GroupTest, CaptionPlacementAndFrameStyles) {
    const char* text = "Gr";
    RECT rc{0, 0, 100, 40};
    Canvas probe(10, 10);
    Caption c = measure(probe.dc(), text);
    // Four pixels of padding on either side of the text.
    int boxWidth = c.width + 8;
    int frameTop = c.height / 3;
    struct Case {
        SHORT placement;
        SHORT style;
        int boxLeft;
        COLORREF outer;
        COLORREF inner;
    };
    // Placement 0 starts the box 4 from the left and 1 ends it 4 from the right: a 20-wide text
    // has a 28-wide box at 100 - 28 - 4 = 68. Styles 0 and 7 show no frame, just the light gray
    // fill.
    for (Case k :
         {Case{0, bevkit::kGroupRidge, 4, kWhite, kDarkGray},
          Case{1, bevkit::kGroupBlackLine, 100 - boxWidth - 4, kBlack, kLightGray},
          Case{0, 0, 4, kLightGray, kLightGray}, Case{1, 7, 100 - boxWidth - 4, kLightGray, kLightGray}}) {
        SCOPED_TRACE(testing::Message() << "placement " << k.placement << " style " << k.style);
        Canvas canvas(100, 40);
        GLDrawGroup3D(canvas.dc(), rc, text, kBlack, 0, k.placement, k.style);
        // Probed five pixels below the top edge, where the left side cannot be confused with a
        // corner.
        EXPECT_EQ(canvas.at(0, frameTop + 5), k.outer);
        EXPECT_EQ(canvas.at(1, frameTop + 5), k.inner);
        EXPECT_EQ(canvas.at(50, 20), kLightGray);
        EXPECT_EQ(canvas.at(k.boxLeft - 1, frameTop), k.outer);
        EXPECT_EQ(canvas.at(k.boxLeft, frameTop), kLightGray);
        EXPECT_EQ(canvas.at(k.boxLeft + boxWidth - 1, frameTop), kLightGray);
        EXPECT_EQ(canvas.at(k.boxLeft + boxWidth, frameTop), k.outer);
    }
}

TEST_F(GroupTest, TwoRcbHeightIsTheTallestPart) {
    Canvas canvas(10, 10);
    HBITMAP tall = solidBitmap(4, 40, kRed);
    HBITMAP small = solidBitmap(4, 2, kRed);
    int th = GLText3DHeight(canvas.dc(), "Line", 0);
    // Missing bitmaps count as height 0, which leaves the text to decide.
    EXPECT_EQ(GLTwoRCB3DHeight(canvas.dc(), "Line", 0, HBITMAP(), HBITMAP()), th);
    EXPECT_EQ(GLTwoRCB3DHeight(canvas.dc(), "Line", 0, small, small), th);
    EXPECT_EQ(GLTwoRCB3DHeight(canvas.dc(), "Line", 0, small, tall), 40);
    EXPECT_EQ(GLTwoRCB3DHeight(canvas.dc(), "Line", 0, tall, HBITMAP()), 40);
    DeleteObject(tall);
    DeleteObject(small);
}

TEST_F(GroupTest, TwoRcbPlacesBitmapsAndASingleCentredLine) {
    Canvas canvas(120, 30), expected(120, 30);
    HBITMAP left = solidBitmap(6, 10, kRed);
    HBITMAP right = solidBitmap(8, 4, kWhite);
    RECT rc{0, 5, 120, 29};
    // The rectangle is 24 high, so the 10-high bitmap starts at 5 + 14 / 2 = 12 and the 4-high one
    // at 5 + 20 / 2 = 15. The right one begins at 120 - 12 = 108.
    GLDrawTwoRCB3D(canvas.dc(), rc, 20, 30, "Text line", kBlack, 1, left, right, 2, 12);
    // Left bitmap at left + 2, right one with its left edge 12 from the right; both centred.
    EXPECT_EQ(canvas.boundsOfOtherThan(kBackground, {0, 0, 10, 30}), (RECT{2, 12, 8, 22}));
    EXPECT_EQ(canvas.boundsOfOtherThan(kBackground, {100, 0, 120, 30}), (RECT{108, 15, 116, 19}));
    // The text runs from 0 + 20 to 120 - 30 = 90. The strip compared next, 10 to 100, leaves out
    // both bitmaps.
    GLDrawFormattedText3D(expected.dc(), {20, 5, 90, 29}, "Text line", kBlack, 1, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(canvas.picture({10, 0, 100, 30}), expected.picture({10, 0, 100, 30}));
    DeleteObject(left);
    DeleteObject(right);
}

TEST_F(GroupTest, BitmapRectanglePlacements) {
    HBITMAP bitmap = solidBitmap(6, 10, kRed);
    // The top is 50 and not 0, so a position that ignored it would show. With 30 rows and a
    // 10-high bitmap, bottom gives 80 - 10 = 70 and centred 50 + 20 / 2 = 60. Value 12 has both
    // bits, and top wins.
    RECT rc{0, 50, 100, 80};
    struct Case {
        SHORT placement;
        int top;
    };
    // 0x04 top, else 0x08 bottom, else centred.
    for (Case c : {Case{8, 70}, Case{4, 50}, Case{12, 50}, Case{0, 60}, Case{1, 60}}) {
        SCOPED_TRACE(c.placement);
        Canvas canvas(100, 90);
        GLDrawBitmapRectangle(canvas.dc(), rc, bitmap, c.placement, bitmap, c.placement, "", kBlack, 0, {},
                              0);
        EXPECT_EQ(canvas.boundsOfOtherThan(kBackground, {0, 0, 50, 90}),
                  (RECT{0, SHORT(c.top), 6, SHORT(c.top + 10)}));
        // The right bitmap ends on the rectangle's right edge: 100 - 6 = 94.
        EXPECT_EQ(canvas.boundsOfOtherThan(kBackground, {50, 0, 100, 90}),
                  (RECT{94, SHORT(c.top), 100, SHORT(c.top + 10)}));
    }
    DeleteObject(bitmap);
}

TEST_F(GroupTest, BitmapRectangleTextGoesIntoTheInsetRectangle) {
    Canvas canvas(100, 40), expected(100, 40);
    // Four distances from the edges, not a rectangle: the text area becomes 8, 2, 100 - 10 = 90
    // and 40 - 3 = 37.
    RECT margins{8, 2, 10, 3};
    GLDrawBitmapRectangle(canvas.dc(), {0, 0, 100, 40}, HBITMAP(), 0, HBITMAP(), 0, "Inset text", kRed, 4,
                          margins, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    GLDrawFormattedText3D(expected.dc(), {8, 2, 90, 37}, "Inset text", kRed, 4,
                          DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    EXPECT_TRUE(canvas.samePixels(expected));
    // Two blank canvases would also match. With nothing drawn the bounds keep their starting left
    // of 100, so another value proves that text was painted.
    EXPECT_NE(canvas.boundsOfOtherThan(kBackground, {0, 0, 100, 40}).left, 100);
}
