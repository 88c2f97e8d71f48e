// Push button faces: bevel by state, content offset, picture and dip, focus frame, disabled look.
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

namespace {

// The arguments that vary between tests, with defaults for a plain raised button without a
// picture. Tests name only what they change, and designated initialisers must follow the order of
// the members here.
struct ButtonLook {
    SHORT state = 0;
    SHORT flags = 0;
    HBITMAP picture = HBITMAP();
    SHORT dipHor = 0;
    SHORT dipVer = 0;
    SHORT tops = 4;
    SHORT extWidth = 2;
    SHORT textFlags = 0;
    LPCSTR text = "OK";
};

// Right and bottom are exclusive, so the last pixel is (59, 39). The canvases are made the same
// size, which lets canvas and button coordinates be used alike.
constexpr RECT kButton{0, 0, 60, 40};

void drawButton(Canvas& canvas, const ButtonLook& look) {
    GLDrawButton3D(canvas.dc(), kButton, look.text, kBlack, look.textFlags, look.state, look.flags,
                   look.picture, look.dipHor, look.dipVer, look.tops, look.extWidth, 1, bevkit::kBevelInset);
}

// Everything inside the outline and the outer bevel (1 + 2 pixels).
constexpr RECT kInside{3, 3, 57, 37};

} // namespace

using ButtonTest = EnabledLibrary;

// Reads single pixels from the outside in: outline, light edge at the left and top, dark edge at
// the right and bottom, then the face. The bottom bevel takes rows 37 and 38, so row 36 is already
// face.
TEST_F(ButtonTest, UpButtonIsRaisedWithCentredCaption) {
    Canvas canvas(60, 40);
    drawButton(canvas, {});
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    EXPECT_EQ(canvas.at(59, 39), kBlack);
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    EXPECT_EQ(canvas.at(2, 20), kWhite);
    EXPECT_EQ(canvas.at(58, 20), kDarkGray);
    EXPECT_EQ(canvas.at(20, 37), kDarkGray);
    EXPECT_EQ(canvas.at(20, 36), kLightGray);
    int th = GLText3DHeight(canvas.dc(), "OK", 0);
    int tw = GLText3DWidth(canvas.dc(), "OK", 0);
    // Glyphs need not fill their measured box, so the ink is only required to lie within the
    // centred box, with one spare pixel at the right.
    RECT ink = canvas.boundsOfOtherThan(kLightGray, kInside);
    EXPECT_GE(ink.left, (60 - tw) / 2);
    EXPECT_LE(ink.right, (60 - tw) / 2 + tw + 1);
    EXPECT_GE(ink.top, (40 - th) / 2);
    EXPECT_LE(ink.bottom, (40 - th) / 2 + th);
}

// Both down states swap the light and dark edges. The caption's ink is compared with that of the
// raised button: state 2 leaves it in place, state 1 moves it.
TEST_F(ButtonTest, DownStatesInsetTheBevelAndOnlyBitOneMovesTheContent) {
    Canvas up(60, 40), state2(60, 40), state1(60, 40);
    drawButton(up, {});
    drawButton(state2, {.state = 2});
    drawButton(state1, {.state = 1});
    for (Canvas* c : {&state1, &state2}) {
        EXPECT_EQ(c->at(1, 1), kDarkGray);
        EXPECT_EQ(c->at(58, 38), kWhite);
        EXPECT_EQ(c->at(0, 0), kBlack);
    }
    RECT inkUp = up.boundsOfOtherThan(kLightGray, kInside);
    RECT ink2 = state2.boundsOfOtherThan(kLightGray, kInside);
    RECT ink1 = state1.boundsOfOtherThan(kLightGray, kInside);
    EXPECT_EQ(ink2, inkUp);
    // r.left and r.top move by 2, so the centred caption moves by 1.
    OffsetRect(&inkUp, 1, 1);
    EXPECT_EQ(ink1, inkUp);
}

TEST_F(ButtonTest, DefaultButtonHasATwoPixelOutline) {
    Canvas canvas(60, 40);
    drawButton(canvas, {.flags = bevkit::kButtonDefault});
    // The second outline pixel takes the place of the first bevel pixel, so the white edge begins
    // at (2, 2) and not at (1, 1).
    EXPECT_EQ(canvas.at(1, 1), kBlack);
    EXPECT_EQ(canvas.at(58, 20), kBlack);
    EXPECT_EQ(canvas.at(2, 2), kWhite);
}

TEST_F(ButtonTest, PictureWithoutDipIsPlacedAboveTheCaption) {
    Canvas canvas(60, 40);
    HBITMAP picture = solidBitmap(10, 8, kRed);
    // A horizontal dip of 0 means no dip at all, even with a vertical one of 3. The area searched
    // next stops above row 14, so that the caption does not widen the bounds.
    drawButton(canvas, {.picture = picture, .dipHor = 0, .dipVer = 3, .tops = 5});
    // Centred across rc: (60 - 10) / 2 = 25; top = rc.top + tops.
    EXPECT_EQ(canvas.boundsOfOtherThan(kLightGray, {3, 3, 57, 14}), (RECT{25, 5, 35, 13}));
    EXPECT_EQ(canvas.at(24, 4), kLightGray);
    EXPECT_EQ(canvas.at(35, 13), kLightGray);
    // The caption sits on the bottom: its last row is above r.bottom - EXTBWIDTH - 3.
    RECT ink = canvas.boundsOfOtherThan(kLightGray, {3, 14, 57, 37});
    int th = GLText3DHeight(canvas.dc(), "OK", 0);
    // Here 40 - 2 - 3 = 35 is the lower limit for the caption, and its height is taken off to get
    // the upper one.
    EXPECT_GE(ink.top, 40 - 2 - 3 - th);
    EXPECT_LE(ink.bottom, 40 - 2 - 3);
    DeleteObject(picture);
}

TEST_F(ButtonTest, PictureInADip) {
    Canvas up(60, 40), pressed(60, 40);
    HBITMAP picture = solidBitmap(10, 8, kRed);
    // The dip spans the button less dipHor on each side, 6 to 60 - 6 = 54. Vertically it is the
    // picture with dipVer around it: 5 - 2 = 3 to 5 + 8 + 2 = 15.
    drawButton(up, {.picture = picture, .dipHor = 6, .dipVer = 2, .tops = 5});
    drawButton(pressed, {.state = 1, .picture = picture, .dipHor = 6, .dipVer = 2, .tops = 5});
    // Dip (6, 3, 54, 15), inset one pixel.
    EXPECT_EQ(up.at(6, 3), kDarkGray);
    EXPECT_EQ(up.at(30, 3), kDarkGray);
    EXPECT_EQ(up.at(53, 14), kWhite);
    EXPECT_EQ(up.at(5, 3), kLightGray);
    EXPECT_EQ(up.at(54, 14), kLightGray);
    EXPECT_EQ(up.at(25, 5), kRed);
    // Pressed: contents at (+2, +2), the dip one pixel larger to the right and bottom;
    // the picture is centred in (2, 2, 60, 40): x = 26.
    EXPECT_EQ(pressed.at(8, 5), kDarkGray);
    EXPECT_EQ(pressed.at(54, 17), kWhite);
    // The width left is 58, so x = 2 + (58 - 10) / 2 = 26, and y = 5 + 2 = 7.
    EXPECT_EQ(pressed.at(26, 7), kRed);
    EXPECT_EQ(pressed.at(25, 7), kLightGray);
    DeleteObject(picture);
}

TEST_F(ButtonTest, FocusFrameAroundTheCaptionOrInsideTheFrame) {
    Canvas plain(60, 40), focused(60, 40);
    drawButton(plain, {});
    drawButton(focused, {.flags = bevkit::kButtonFocus});
    // Taken before the frame is drawn on this canvas, to show further down that the frame really
    // added pixels.
    RECT ink = plain.boundsOfOtherThan(kLightGray, kInside);
    int th = GLText3DHeight(plain.dc(), "OK", 0);
    int tw = GLText3DWidth(plain.dc(), "OK", 0);
    RECT caption{SHORT((60 - tw) / 2), SHORT((40 - th) / 2), SHORT((60 - tw) / 2 + tw),
                 SHORT((40 - th) / 2 + th)};
    RECT focus = caption;
    InflateRect(&focus, 2, 2);
    // The expected picture is built by drawing the frame onto the plain button. DrawFocusRect
    // inverts by XOR, so it must be applied once, over the same pixels the button had.
    DrawFocusRect(plain.dc(), &focus);
    EXPECT_TRUE(plain.samePixels(focused));
    EXPECT_NE(plain.boundsOfOtherThan(kLightGray, kInside), ink);
    // The stock black pen stays selected.
    EXPECT_EQ(GetCurrentObject(focused.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));

    // With a picture the frame is the button shrunk by EXTBWIDTH + 3; pressed, moved by one.
    HBITMAP picture = solidBitmap(10, 8, kRed);
    for (SHORT state : {0, 1}) {
        Canvas without(60, 40), with(60, 40);
        drawButton(without, {.state = state, .picture = picture});
        drawButton(with, {.state = state, .flags = bevkit::kButtonFocus, .picture = picture});
        // 2 + 3 = 5 pixels in from each edge, and one further right and down when pressed.
        RECT frame = state ? RECT{6, 6, 56, 36} : RECT{5, 5, 55, 35};
        DrawFocusRect(without.dc(), &frame);
        EXPECT_TRUE(without.samePixels(with)) << "state " << state;
    }
    DeleteObject(picture);
}

// Draws each look enabled and disabled and compares them pixel by pixel. Inside the frame,
// whatever is not face colour becomes a checkerboard of gray and face colour; the frame and the
// face itself stay the same.
TEST_F(ButtonTest, DisabledLookDithersAllButTheFaceAndLeavesTheFrame) {
    HBITMAP picture = solidBitmap(10, 8, kRed);
    for (ButtonLook look :
         {ButtonLook{.text = "Disabled"},
          ButtonLook{.flags = bevkit::kButtonFocus, .picture = picture, .dipHor = 6, .dipVer = 2},
          ButtonLook{.state = 1, .flags = bevkit::kButtonDefault, .textFlags = 8}}) {
        Canvas enabled(60, 40), disabled(60, 40);
        drawButton(enabled, look);
        look.flags = SHORT(look.flags | bevkit::kButtonDisabled);
        drawButton(disabled, look);
        // Outline plus outer bevel: 1 + 2 = 3, or 2 + 2 = 4 for a default button. The checkerboard
        // counts from this corner, so with a frame of 3 the pixel (3, 3) is gray and (4, 3) is
        // face colour.
        int frame = ((look.flags & bevkit::kButtonDefault) ? 2 : 1) + look.extWidth;
        int changed = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                bool inside = x >= frame && x < 60 - frame && y >= frame && y < 40 - frame;
                COLORREF before = enabled.at(x, y);
                COLORREF after = disabled.at(x, y);
                if (!inside || before == kLightGray) {
                    ASSERT_EQ(after, before) << x << "," << y;
                } else {
                    // The mask starts with a 0 bit at the area's top-left: gray there.
                    COLORREF dither = ((x - frame) + (y - frame)) % 2 == 0 ? kGray : kLightGray;
                    ASSERT_EQ(after, dither) << x << "," << y;
                    ++changed;
                }
            }
        }
        // Without this the loop would also pass on a button with an empty face.
        EXPECT_GT(changed, 10);
    }
    DeleteObject(picture);
}

TEST_F(ButtonTest, EmptyCaptionStillDrawsTheButton) {
    Canvas canvas(60, 40);
    drawButton(canvas, {.text = ""});
    EXPECT_EQ(canvas.at(0, 0), kBlack);
    // With nothing found the bounds come back inside out, with left and top at the area's far
    // edges and right and bottom at its near ones.
    EXPECT_EQ(canvas.boundsOfOtherThan(kLightGray, kInside), (RECT{57, 37, 3, 3})); // nothing but face
}

TEST_F(ButtonTest, TextColourIsRestored) {
    Canvas canvas(60, 40);
    // Red differs from the caption's black, so a text colour left behind by the call would show.
    // The disabled flag is set so that its extra drawing is covered too.
    SetTextColor(canvas.dc(), kRed);
    GLDrawButton3D(canvas.dc(), kButton, "OK", kBlack, 0, 0, bevkit::kButtonDisabled, HBITMAP(), 0, 0, 0, 2,
                   1, 1);
    EXPECT_EQ(GetTextColor(canvas.dc()), kRed);
    // White is the background colour a new device context starts with.
    EXPECT_EQ(GetBkColor(canvas.dc()), kWhite);
}
