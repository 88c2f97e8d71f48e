// Text3D, Zized3D, Group3D and Line3D: creation defaults and what they paint, pixel for pixel
// against BEVKIT drawing the same thing in memory.
#include "tests/zized/zized_fixture.h"

using zizedtest::drawn;
using zizedtest::firstDifference;
using zizedtest::Pixels;
using zizedtest::shownPixels;

namespace {

// The tests set this ink as ForeColor and also pass it to the reference drawing, so a mismatch in
// text colour shows up as a pixel difference. The ink search in the frame test relies on exact
// equality with it.
constexpr COLORREF kInk = RGB(0, 0, 128);
constexpr COLORREF kPaper = RGB(255, 255, 224);

// The default Zized3D frame on a client rectangle.
_Zized3D defaultFrame(int width, int height) {
    _Zized3D fd;
    fd.frc = RECT{0, 0, SHORT(width), SHORT(height)};
    // These numbers mirror the creation defaults that CreationDefaults checks: outline 1, outer
    // bevel 1, spacing 5, inner bevel 1. If a default changes, both places must follow, or the
    // pixel comparisons that use this frame fail.
    fd.Outline = 1;
    fd.BevelWidth = 1;
    fd.BorderWidth = 5;
    fd.BevelInner = bevkit::kBevelInset | bevkit::kBevelInnerOwnWidth;
    fd.InnerBevelWidth = 1;
    fd.BevelOuter = bevkit::kBevelRaised;
    return fd;
}

// A drawing as the control makes it: into a fresh compatible bitmap, nothing filled first.
Pixels offScreen(int width, int height, const std::function<void(HDC)>& draw) {
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen context, because a new memory context holds a one-pixel
    // monochrome bitmap and would yield a monochrome one. Once it exists the screen context is no
    // longer needed and can be released.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    // The bitmap is selected out before its pixels are read and before it is deleted, since GDI
    // restricts both while a bitmap is still selected into a context.
    SelectObject(dc, old);
    DeleteDC(dc);
    Pixels p = zizedtest::pixelsOf(bitmap);
    DeleteObject(bitmap);
    return p;
}

// Runs draw with the font selected and then puts the former one back. The font is only borrowed:
// the callers pass the control's own handle, so it must not be deleted here.
void withFont(HDC dc, HFONT font, const std::function<void()>& draw) {
    HGDIOBJ old = SelectObject(dc, font);
    draw();
    SelectObject(dc, old);
}

} // namespace

using Static3DTest = ZizedFixture;

TEST_F(Static3DTest, CreationDefaults) {
    HCTL text3d = make("Text3D");
    EXPECT_TRUE(block(text3d)->NOBKERASE);
    EXPECT_TRUE(block(text3d)->DDE);

    HCTL zized3d = make("Zized3D");
    const tagCSTD* z = block(zized3d);
    EXPECT_EQ(z->EXTBWIDTH, 1);
    EXPECT_EQ(z->INTBWIDTH, 1);
    EXPECT_EQ(BYTE(z->EXTBEFFECT), 1);
    EXPECT_EQ(BYTE(z->INTBEFFECT), 0);
    EXPECT_EQ(z->INTBSPACE, 5);
    EXPECT_EQ(z->IGNOREFRAME, 0);
    EXPECT_EQ(z->OUTLINE, 1);
    EXPECT_TRUE(z->NOBKERASE);
    EXPECT_TRUE(z->DDE);
    // The same value as EXTBEFFECT above, this time read through the property interface rather
    // than straight from the control block.
    EXPECT_EQ(number(zized3d, "ExteriorBevelEffect"), 1);

    HCTL group = make("Group3D");
    EXPECT_EQ(number(group, "Zized"), 1);
    EXPECT_TRUE(block(group)->NOBKERASE);
    EXPECT_TRUE(block(group)->DDE);

    HCTL line = make("Line3D", 100, 2);
    EXPECT_EQ(number(line, "TopLineWidth"), 1);
    EXPECT_EQ(number(line, "BottomLineWidth"), 1);
    EXPECT_EQ(number(line, "ForeColor"), std::int32_t(RGB(255, 255, 255)));
    EXPECT_EQ(number(line, "BackColor"), std::int32_t(RGB(128, 128, 128)));
    EXPECT_TRUE(GetWindowLong(hwndOf(line), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TEST_F(Static3DTest, Text3DCentresItsWrappedCaptionBothWays) {
    HCTL c = make("Text3D", 120, 60);
    host::setProperty(c, "ForeColor", std::int32_t(kInk));
    host::setProperty(c, "BackColor", std::int32_t(kPaper));
    host::setProperty(c, "Caption", std::string("A caption long enough to wrap"));
    host::setProperty(c, "AlignVer", 2);
    host::setProperty(c, "AlignHor", 2);
    host::setProperty(c, "Font3D", 3); // raised
    paint();
    const HFONT font = block(c)->HFONT;
    // Draws the expected picture with the control's own font and colours, leaving only the flags
    // to vary. The two calls below differ just in the bits 0x05, so the second one must not match
    // if the alignment properties took effect.
    auto reference = [&](WORD flags) {
        return drawn(120, 60, kPaper, [&](HDC dc) {
            withFont(dc, font, [&] {
                GLDrawFormattedText3D(dc, RECT{0, 0, 120, 60}, "A caption long enough to wrap", kInk,
                                      bevkit::kTextRaised, flags);
            });
        });
    };
    const Pixels shown = shownPixels(hwndOf(c));
    EXPECT_EQ(firstDifference(shown, reference(0x15)), "");
    EXPECT_NE(firstDifference(shown, reference(0x10)), ""); // the alignment shows
}

TEST_F(Static3DTest, Zized3DDefaultFrameMarginIsEight) {
    HCTL c = make("Zized3D", 120, 60);
    host::setProperty(c, "ForeColor", std::int32_t(kInk));
    host::setProperty(c, "Caption", std::string("Panel"));
    paint();
    _Zized3D fd = defaultFrame(120, 60);
    // The margin agrees with the sum of the frame's parts: outline 1 + outer bevel 1 + border 5 +
    // inner bevel 1 = 8.
    EXPECT_EQ(GLZized3DMargin(fd), 8);
    _Zized3D mine;
    // Builds the frame from the live control block, so the margin is checked for the control's
    // real settings as well as for the hand-made copy.
    CSTD_GETFRAME3DSTRUCT(hwndOf(c), block(c), &mine);
    EXPECT_EQ(GLZized3DMargin(mine), 8);
    const HFONT font = block(c)->HFONT;
    const Pixels expected = offScreen(120, 60, [&](HDC dc) {
        GLDrawZized3D(dc, fd);
        // The caption rectangle is the client area less the margin of 8 on each side: 120 - 8 =
        // 112 and 60 - 8 = 52. The frame has to be drawn first, as the text goes on top of it.
        withFont(dc, font, [&] { GLDrawFormattedText3D(dc, RECT{8, 8, 112, 52}, "Panel", kInk, 0, 0x50); });
    });
    EXPECT_EQ(firstDifference(shownPixels(hwndOf(c)), expected), "");
}

TEST_F(Static3DTest, Zized3DIgnoringTheFramePlacesTheCaptionOverTheBevels) {
    HCTL c = make("Zized3D", 120, 60);
    host::setProperty(c, "ForeColor", std::int32_t(kInk));
    host::setProperty(c, "Caption", std::string("Over"));
    host::setProperty(c, "IgnoreZized", -1);
    host::setProperty(c, "LeftMargin", 2);
    host::setProperty(c, "TopMargin", 1);
    host::setProperty(c, "RightMargin", 3);
    host::setProperty(c, "BottomMargin", 4);
    host::setProperty(c, "Font3D", 1);
    paint();
    const HFONT font = block(c)->HFONT;
    const Pixels expected = offScreen(120, 60, [&](HDC dc) {
        GLDrawZized3D(dc, defaultFrame(120, 60));
        withFont(dc, font, [&] {
            // With the frame ignored, the four margins count from the client edges: left 2, top 1,
            // right 120 - 3 = 117, bottom 60 - 4 = 56.
            GLDrawFormattedText3D(dc, RECT{2, 1, 117, 56}, "Over", kInk, bevkit::kTextInset, 0x50);
        });
    });
    const Pixels shown = shownPixels(hwndOf(c));
    EXPECT_EQ(firstDifference(shown, expected), "");
    // The caption really lies over the frame: the outline's corner carries ink.
    bool inkOnFrame = false;
    // Rows 1 to 7 lie within the frame's 8 pixel margin, so a caption kept inside the frame could
    // not put ink here.
    for (int x = 2; x < 20; ++x)
        for (int y = 1; y < 8; ++y)
            inkOnFrame = inkOnFrame || shown.at(x, y) == kInk;
    EXPECT_TRUE(inkOnFrame);
}

TEST_F(Static3DTest, Group3DDrawsItsCaptionInTheControlsFont) {
    HCTL c = make("Group3D", 160, 80);
    host::setProperty(c, "ForeColor", std::int32_t(kInk));
    host::setProperty(c, "Caption", std::string("Options"));
    host::setProperty(c, "FontName", std::string("Liberation Serif"));
    host::setProperty(c, "FontSize", 14.0);
    host::setProperty(c, "FontBold", -1);
    host::setProperty(c, "AlignHor", 2);
    paint();
    const HFONT font = block(c)->HFONT;
    // A null font must stop the test, because reference(font) would then take the same branch as
    // reference(HFONT()) and the two comparisons below would contradict each other.
    ASSERT_TRUE(font);
    auto reference = [&](HFONT f) {
        return offScreen(160, 80, [&](HDC dc) {
            auto draw = [&] {
                GLDrawGroup3D(dc, RECT{0, 0, 160, 80}, "Options", kInk, 0, bevkit::kGroupCaptionCentred,
                              bevkit::kGroupEtched);
            };
            // A null handle means drawing with whatever font a fresh memory context starts with,
            // which gives the picture the control must not produce.
            if (f)
                withFont(dc, f, draw);
            else
                draw();
        });
    };
    const Pixels shown = shownPixels(hwndOf(c));
    EXPECT_EQ(firstDifference(shown, reference(font)), "");
    EXPECT_NE(firstDifference(shown, reference(HFONT())), ""); // not the context's own font
    HDC dc = GetDC(hwndOf(c));
    // A result of 1 tells the system that the background needs no further erasing, in line with
    // the NOBKERASE default.
    EXPECT_EQ(SendMessage(hwndOf(c), WM_ERASEBKGND, WPARAM(dc.value()), 0), 1);
    ReleaseDC(hwndOf(c), dc);
}

TEST_F(Static3DTest, Group3DFrames) {
    HCTL c = make("Group3D", 100, 50);
    host::setProperty(c, "ForeColor", std::int32_t(kInk));
    host::setProperty(c, "Caption", std::string("Frame"));
    for (int zized : {0, 1, 2, 3}) {
        host::setProperty(c, "Zized", zized);
        paint();
        const HFONT font = block(c)->HFONT;
        const Pixels expected = offScreen(100, 50, [&](HDC dc) {
            withFont(dc, font, [&] {
                // The property value is an index into CSTD_ZIZED_CONS, which turns it into the
                // frame style BEVKIT expects. The loop covers indexes 0 to 3.
                GLDrawGroup3D(dc, RECT{0, 0, 100, 50}, "Frame", kInk, 0, 0, CSTD_ZIZED_CONS[zized]);
            });
        });
        EXPECT_EQ(firstDifference(shownPixels(hwndOf(c)), expected), "") << "Zized " << zized;
    }
}

// The size of one line control and the direction its two colours are expected to run in;
// horizontal means they are stacked from top to bottom.
struct LineCase {
    int width, height;
    bool horizontal;
};

class Line3DTest : public ZizedFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Line3DTest, TwoColouredLine) {
    const LineCase lc = GetParam();
    // Sampled from the container at a point the control does not reach: it is placed at 20, 20 and
    // is at most 100 pixels long.
    const COLORREF background = testdisplay::windowPixel(container, 200, 200);
    HCTL c = make("Line3D", lc.width, lc.height, 20, 20);
    paint();
    const Pixels shown = shownPixels(hwndOf(c));
    ASSERT_EQ(shown.width, lc.width);
    for (int y = 0; y < lc.height; ++y)
        for (int x = 0; x < lc.width; ++x) {
            // Distance across the line. For 100 x 2 it is y, so row 0 is white and row 1 grey; for
            // 2 x 100 it is x, so the same holds for columns 0 and 1.
            const int along = lc.horizontal ? y : x;
            const COLORREF want = along == 0   ? RGB(255, 255, 255)
                                  : along == 1 ? RGB(128, 128, 128)
                                               : background;
            ASSERT_EQ(shown.at(x, y), want) << x << ", " << y;
        }
}

// The square counts as vertical and is the only case that reaches the background branch: columns 2
// to 9 must show the container through the control.
INSTANTIATE_TEST_SUITE_P(Shapes, Line3DTest,
                         ::testing::Values(LineCase{100, 2, true}, LineCase{2, 100, false},
                                           LineCase{10, 10, false}));

TEST_F(Static3DTest, Line3DWidthsRepaint) {
    HCTL c = make("Line3D", 60, 6, 20, 20);
    host::setProperty(c, "TopLineWidth", 2);
    host::setProperty(c, "BottomLineWidth", 3);
    paint();
    // With widths 2 and 3, rows 0 and 1 are white and rows 2 to 4 grey. The samples take the last
    // white row, the first grey row and the last grey row.
    EXPECT_EQ(testdisplay::windowPixel(hwndOf(c), 5, 1), RGB(255, 255, 255));
    EXPECT_EQ(testdisplay::windowPixel(hwndOf(c), 5, 2), RGB(128, 128, 128));
    EXPECT_EQ(testdisplay::windowPixel(hwndOf(c), 5, 4), RGB(128, 128, 128));
}

// A paint request that brings its own context draws into it and leaves the window's paint alone.
TEST_F(Static3DTest, SuppliedContextNeitherBeginsNorEndsAPaint) {
    struct Case {
        const char* model;
        int width, height;
    };
    for (Case k :
         {Case{"Text3D", 80, 30}, Case{"Zized3D", 80, 30}, Case{"Group3D", 80, 30}, Case{"Line3D", 80, 2}}) {
        HCTL c = make(k.model, k.width, k.height, 10, 200);
        if (std::string(k.model) != "Line3D") host::setProperty(c, "Caption", std::string("Own"));
        paint();
        const Pixels onScreen = shownPixels(hwndOf(c));
        // Leaves an update region pending after the reference picture has been taken, so that the
        // check further down can tell whether the supplied-context paint used it up.
        InvalidateRect(hwndOf(c), nullptr, FALSE);
        const Pixels intoMemory = drawn(k.width, k.height, RGB(1, 2, 3), [&](HDC dc) {
            // The context travels in wParam. A handler that called BeginPaint anyway would
            // validate the window, and GetUpdateRect would then report nothing left to paint.
            SendMessage(hwndOf(c), WM_PAINT, WPARAM(dc.value()), 0);
        });
        EXPECT_TRUE(GetUpdateRect(hwndOf(c), nullptr, FALSE)) << k.model; // still to be painted
        // Line3D is checked by one pixel from each of its two rows, the others by their whole
        // picture against what they showed on screen.
        if (std::string(k.model) == "Line3D") {
            EXPECT_EQ(intoMemory.at(0, 0), RGB(255, 255, 255));
            EXPECT_EQ(intoMemory.at(0, 1), RGB(128, 128, 128));
        } else {
            EXPECT_EQ(firstDifference(intoMemory, onScreen), "") << k.model;
        }
        // Uses up the update still pending before the control is destroyed.
        paint();
        host::destroyControl(c);
        // Drops the entry for the control just destroyed. This relies on c being the last one
        // added to the list, so no other control may be made in between.
        made.pop_back();
    }
}
