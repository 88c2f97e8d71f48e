// Layered frames, 3D rectangles and lines, gray fills and bitmap copies, pixel by pixel.
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

using FrameTest = EnabledLibrary;

// Draws frames, rectangles, lines, fills and bitmaps on small canvases and checks the pixels they
// leave. Most tests compare the canvas with rows of colour letters, so a misplaced pixel shows up
// in its row and column. Untouched pixels keep the background colour and read as dots, which tells
// "not painted" from "painted light gray". The fixture enables the library before each test and
// disables it afterwards. Where a test also asks for the margin, the answer must agree with the
// ring widths in the picture.
TEST_F(FrameTest, LayeredFrameRaisedTwoRingsInsideAnOutline) {
    Canvas canvas(20, 10);
    _Zized3D f = frame({0, 0, 20, 10}, 1, 2, bevkit::kBevelRaised, 0, 0);
    GLDrawZized3D(canvas.dc(), f);
    // White top and left, dark gray bottom and right; the top-right and bottom-left corner
    // pixels of each ring belong to the dark side.
    EXPECT_EQ(canvas.picture(), (Rows{
                                    "KKKKKKKKKKKKKKKKKKKK",
                                    "KWWWWWWWWWWWWWWWWWDK",
                                    "KWWWWWWWWWWWWWWWWDDK",
                                    "KWWLLLLLLLLLLLLLLDDK",
                                    "KWWLLLLLLLLLLLLLLDDK",
                                    "KWWLLLLLLLLLLLLLLDDK",
                                    "KWWLLLLLLLLLLLLLLDDK",
                                    "KWDDDDDDDDDDDDDDDDDK",
                                    "KDDDDDDDDDDDDDDDDDDK",
                                    "KKKKKKKKKKKKKKKKKKKK",
                                }));
    // Outline 1 plus outer bevel 2 makes 3; the inner bevel has style 0 and adds nothing. Row 3 of
    // the picture agrees: its light gray starts at column 3.
    EXPECT_EQ(GLZized3DMargin(f), 3);
}

TEST_F(FrameTest, InnerBevelWithItsOwnWidth) {
    Canvas canvas(8, 8);
    // 0x21: inset, InnerBevelWidth wide whatever BevelWidth says.
    _Zized3D f = frame({0, 0, 8, 8}, 0, 1, 0, 0, 0x21, 3);
    GLDrawZized3D(canvas.dc(), f);
    EXPECT_EQ(canvas.picture(), (Rows{
                                    "DDDDDDDW",
                                    "DDDDDDWW",
                                    "DDDDDWWW",
                                    "DDDLLWWW",
                                    "DDDLLWWW",
                                    "DDWWWWWW",
                                    "DWWWWWWW",
                                    "WWWWWWWW",
                                }));
    EXPECT_EQ(GLZized3DMargin(f), 3);
    // The outer style is still 0, so a BevelWidth of 7 takes no room, and the inner bevel keeps
    // its own width of 3.
    f.BevelWidth = 7;
    EXPECT_EQ(GLZized3DMargin(f), 3);
    // With an outer style set, BevelWidth counts as well: 7 + 3 = 10.
    f.BevelOuter = bevkit::kBevelRaised;
    EXPECT_EQ(GLZized3DMargin(f), 10);
}

TEST_F(FrameTest, NoFillLeavesTheInteriorAndDrawsAFlatInnerRing) {
    Canvas canvas(8, 6);
    // Style 0x40 in the inner bevel draws a flat gray ring one BevelWidth wide and suppresses the
    // fill, so the dots inside must survive.
    GLDrawZized3D(canvas.dc(), frame({0, 0, 8, 6}, 0, 1, 0, 0, 0x40));
    EXPECT_EQ(canvas.picture(), (Rows{
                                    "GGGGGGGG",
                                    "G......G",
                                    "G......G",
                                    "G......G",
                                    "G......G",
                                    "GGGGGGGG",
                                }));

    Canvas plain(8, 6);
    // With both styles 0 there is no ring although BevelWidth is 1, and the fill covers the full
    // rectangle.
    GLDrawZized3D(plain.dc(), frame({0, 0, 8, 6}, 0, 1, 0, 0, 0));
    EXPECT_EQ(plain.picture(), Rows(6, "LLLLLLLL"));
}

TEST_F(FrameTest, BorderRingsSitBetweenTheBevels) {
    Canvas canvas(10, 10);
    // Outer inset ring, one light-gray ring, inner raised ring; interior filled light gray.
    _Zized3D f = frame({0, 0, 10, 10}, 0, 1, bevkit::kBevelInset, 1, bevkit::kBevelRaised);
    // Read along row 4, the layers are D, L, W from the left, then four interior pixels, then D,
    // L, W to the right edge. Three rings on each side leave 10 - 6 = 4 pixels inside.
    GLDrawZized3D(canvas.dc(), f);
    EXPECT_EQ(canvas.picture(), (Rows{
                                    "DDDDDDDDDW",
                                    "DLLLLLLLLW",
                                    "DLWWWWWDLW",
                                    "DLWLLLLDLW",
                                    "DLWLLLLDLW",
                                    "DLWLLLLDLW",
                                    "DLWLLLLDLW",
                                    "DLDDDDDDLW",
                                    "DLLLLLLLLW",
                                    "WWWWWWWWWW",
                                }));
    // One pixel each for the outer bevel, the border and the inner bevel.
    EXPECT_EQ(GLZized3DMargin(f), 3);
}

TEST_F(FrameTest, BevelStyles) {
    struct Case {
        SHORT style;
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    // Bit 0x01 is tested before 0x04, so 5 is inset; anything else non-zero is flat (line: 0x10).
    for (Case c : {Case{1, kDarkGray, kWhite}, Case{4, kWhite, kDarkGray}, Case{5, kDarkGray, kWhite},
                   Case{0x10, kGray, kGray}, Case{2, kGray, kGray}}) {
        SCOPED_TRACE(c.style);
        Canvas canvas(6, 6);
        GLDrawZized3D(canvas.dc(), frame({0, 0, 6, 6}, 0, 1, c.style, 0, 0));
        EXPECT_EQ(canvas.at(0, 0), c.topLeft);
        // Halfway down the left side, to show that the whole edge has the colour and not just the
        // corner. The top-right and bottom-left corners are not probed, because they belong to the
        // other side's colour.
        EXPECT_EQ(canvas.at(0, 3), c.topLeft);
        EXPECT_EQ(canvas.at(5, 5), c.bottomRight);
        EXPECT_EQ(canvas.at(5, 3), c.bottomRight);
        EXPECT_EQ(canvas.at(2, 2), kLightGray);
    }
}

// The rectangle sits two pixels inside the canvas, so a ring drawn outwards by a negative width
// would hit the dots around it.
TEST_F(FrameTest, ZeroAndNegativeWidthsDrawNoRing) {
    Canvas canvas(12, 12);
    RECT inner{2, 2, 10, 10};
    // Negative widths draw nothing for their layer and take no room: nothing lands outside frc.
    for (_Zized3D f : {frame(inner, 0, 0, bevkit::kBevelRaised, 0, bevkit::kBevelInset),
                       frame(inner, -1, -2, bevkit::kBevelRaised, -1, bevkit::kBevelInset),
                       frame(inner, 0, -2, bevkit::kBevelRaised, 1, 0x21, -3)}) {
        // The canvas is shared by the three frames, so it is wiped before each one; otherwise the
        // fill of an earlier frame could hide a missing one.
        canvas.fill({0, 0, 12, 12}, kBackground);
        GLDrawZized3D(canvas.dc(), f);
        EXPECT_EQ(canvas.picture(), (Rows{
                                        "............",
                                        "............",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "..LLLLLLLL..",
                                        "............",
                                        "............",
                                    }));
        // Negative layers count as 0 and are not subtracted. The third frame has a border of 1
        // beside widths of -2 and -3, and its margin is 1. That border is light gray like the
        // fill, so the picture is the same for all three.
        EXPECT_EQ(GLZized3DMargin(f), f.BorderWidth > 0 ? f.BorderWidth : 0);
    }
}

TEST_F(FrameTest, DrawingWorksOnACopyOfTheFrame) {
    Canvas canvas(10, 10);
    _Zized3D f = frame({1, 1, 9, 9}, 1, 1, bevkit::kBevelRaised, 0, 0);
    _Zized3D before = f;
    GLDrawZized3D(canvas.dc(), f);
    // The comparison covers frc too, so a routine that shrank the rectangle ring by ring in the
    // caller's frame would be caught.
    EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
}

TEST_F(FrameTest, Rectangle3DWithBlackRing) {
    Canvas canvas(10, 10);
    // Style 2 puts the black ring on the rectangle's own edge and the sunken edge one pixel inside
    // it. White takes the top-right and bottom-left corners of that inner edge.
    GLDrawRectangle3D(canvas.dc(), {0, 0, 10, 10}, 2);
    // Sunken edge of 128 gray and white, no fill.
    EXPECT_EQ(canvas.picture(), (Rows{
                                    "KKKKKKKKKK",
                                    "KGGGGGGGWK",
                                    "KG......WK",
                                    "KG......WK",
                                    "KG......WK",
                                    "KG......WK",
                                    "KG......WK",
                                    "KG......WK",
                                    "KWWWWWWWWK",
                                    "KKKKKKKKKK",
                                }));
}

TEST_F(FrameTest, Rectangle3DRaised) {
    Canvas canvas(5, 4);
    // Style 1 has no black ring, so the edge lies on the rectangle itself. The dark side is the
    // 128 gray here, not the 100 gray of the layered frames.
    GLDrawRectangle3D(canvas.dc(), {0, 0, 5, 4}, 1);
    EXPECT_EQ(canvas.picture(), (Rows{
                                    "WWWWG",
                                    "W...G",
                                    "W...G",
                                    "GGGGG",
                                }));
}

TEST_F(FrameTest, Line3D) {
    struct Case {
        SHORT width;
        SHORT direction;
        SHORT flags;
        Rows expected;
    };
    // The line is two strips, each half the width in whole pixels: 4 gives 2 + 2, 3 gives 1 + 1,
    // and 1 gives 0, so nothing is drawn. Direction 0 runs across and 1 runs down. Flags 1 puts
    // the dark strip first; 7 comes out raised like 0, so the value is not tested by its lowest
    // bit.
    const Case cases[] = {
        // Width 3 loses a pixel: two 1-pixel strips. Raised: white, then dark gray.
        {3, 0, 0, {"......", ".WWWW.", ".DDDD.", "......", "......", "......"}},
        {4, 0, 1, {"......", ".DDDD.", ".DDDD.", ".WWWW.", ".WWWW.", "......"}},
        {2, 1, 1, {"......", ".DW...", ".DW...", ".DW...", ".DW...", "......"}},
        {2, 1, 7, {"......", ".WD...", ".WD...", ".WD...", ".WD...", "......"}},
        {1, 0, 0, Rows(6, "......")},
        {-4, 0, 0, Rows(6, "......")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " direction " << c.direction);
        Canvas canvas(6, 6);
        // The line starts at (1, 1) and is 4 long, which leaves a free pixel at both ends to
        // reveal one that runs too far.
        GLDrawLine3D(canvas.dc(), 1, 1, c.width, 4, c.direction, c.flags);
        EXPECT_EQ(canvas.picture(), c.expected);
    }
}

TEST_F(FrameTest, GrayFills) {
    Canvas canvas(4, 2);
    GLGrayRectangle(canvas.dc(), {0, 0, 2, 2});
    // One row high, so the dots below it show that the bottom edge is exclusive.
    GLLightGrayRectangle(canvas.dc(), {2, 0, 4, 1});
    EXPECT_EQ(canvas.picture(), (Rows{"GGLL", "GG.."}));
}

TEST_F(FrameTest, DrawingLeavesTheSelectionAlone) {
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    // Red is not a DC's default text colour, so a routine that put back the default instead of the
    // previous value would fail.
    SetTextColor(dc, kRed);
    SetBkMode(dc, OPAQUE);
    // Outline, both bevels and a border are all switched on, so each layer's drawing code runs
    // before the selection is checked.
    GLDrawZized3D(dc, frame({0, 0, 20, 20}, 1, 2, 4, 1, 1));
    GLDrawRectangle3D(dc, {0, 0, 10, 10}, 3);
    GLDrawLine3D(dc, 0, 0, 2, 5, 1, 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
}

TEST_F(FrameTest, CreateAndDrawBitmap) {
    Canvas canvas(10, 10);
    HBITMAP bitmap = GLCreateBitmap(canvas.dc(), 3, 2);
    // An assertion that stops the test, because the lines below read the size through this handle.
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_GT(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    DeleteObject(bitmap);

    HBITMAP red = solidBitmap(3, 2, kRed);
    GLDrawBitmap(canvas.dc(), 4, 5, red, SRCCOPY);
    // A 3 by 2 picture at (4, 5) ends at 4 + 3 = 7 and 5 + 2 = 7, right and bottom being
    // exclusive. Its last pixel is therefore (6, 6).
    EXPECT_EQ(canvas.boundsOfOtherThan(kBackground, {0, 0, 10, 10}), (RECT{4, 5, 7, 7}));
    EXPECT_EQ(canvas.at(6, 6), kRed);
    // The raster operation is the caller's: inverting the destination ignores the picture.
    GLDrawBitmap(canvas.dc(), 4, 5, red, DSTINVERT);
    // The pixel was red from the copy before, and inverting (255, 0, 0) gives (0, 255, 255).
    EXPECT_EQ(canvas.at(4, 5), RGB(0, 255, 255));
    // The bitmap is not deleted, and a handle that is no bitmap copies nothing.
    EXPECT_EQ(GetObjectType(red), OBJ_BITMAP);
    GLDrawBitmap(canvas.dc(), 0, 0, HBITMAP(GetStockObject(BLACK_BRUSH)), SRCCOPY);
    EXPECT_EQ(canvas.at(0, 0), kBackground);
    DeleteObject(red);
}
