// 3D text at a point and formatted into a rectangle. The expected pictures are built from the
// platform's own TextOut, DrawText and DrawFocusRect at the offsets each style prescribes.
#include <cstring>

#include "tests/bevkit/canvas.h"

using namespace bevkittest;

namespace {

// Compares what the library's text functions draw with a second canvas on which the same picture
// is assembled from plain platform calls. A style is written down as a list of passes, which the
// tests replay on the expected canvas before comparing pixel by pixel. Both canvases select the
// same font, since another one would change the glyphs and the measured sizes. One test reads a
// row of colours directly, and others check extents and the state left in the device context.
HFONT testFont() {
    return CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_TT_ALWAYS,
                      PROOF_QUALITY, VARIABLE_PITCH, "Arial");
}

// A canvas with the test font selected and a light-gray face.
class TextCanvas : public Canvas {
public:
    TextCanvas(int width, int height) : Canvas(width, height, kLightGray), m_font(testFont()) {
        m_previous = SelectObject(dc(), m_font);
        // Transparent mode keeps a later pass from painting its background box over the earlier
        // copies.
        SetBkMode(dc(), TRANSPARENT);
    }
    // The font is deselected before it is deleted, as GDI requires. The destructor of Canvas runs
    // after this one, so dc() can still be used here.
    ~TextCanvas() {
        SelectObject(dc(), m_previous);
        DeleteObject(m_font);
    }
    void textOut(int x, int y, LPCSTR text, COLORREF colour) {
        SetTextColor(dc(), colour);
        TextOut(dc(), x, y, text, int(std::strlen(text)));
    }
    // r is taken by value, so DrawText works on a copy and the caller's rectangle stays as it was
    // for the next pass.
    void drawText(RECT r, LPCSTR text, COLORREF colour, UINT format) {
        SetTextColor(dc(), colour);
        DrawText(dc(), text, int(std::strlen(text)), &r, format);
    }

private:
    HFONT m_font;
    HFONT m_previous;
};

// One copy of the text, moved dx right and dy down from the drawing point.
struct Pass {
    int dx;
    int dy;
    COLORREF colour;
};

struct StyleCase {
    SHORT style;
    std::vector<Pass> passes; // in drawing order
};

// In every style that draws, the last pass has the caller's colour and lies on top. The empty
// lists expect an untouched canvas: style 3 is not taken as 1 and 2 together.
const std::vector<StyleCase> kStyleCases = {
    {0, {{0, 0, kRed}}},
    {1, {{1, 1, kWhite}, {0, 0, kRed}}},
    {2, {{2, 2, kWhite}, {0, 0, kBlack}, {1, 1, kRed}}},
    {4, {{0, 0, kWhite}, {1, 1, kRed}}},
    {8, {{2, 2, kBlack}, {0, 0, kWhite}, {1, 1, kRed}}},
    {3, {}},
    {16, {}},
};

} // namespace

using Text3DTest = EnabledLibrary;

TEST_F(Text3DTest, WidthAndHeightAreTheTextExtent) {
    TextCanvas canvas(10, 10);
    DWORD extent = GetTextExtent(canvas.dc(), "Tolvera", 7);
    // Length 8 includes the terminating null, yet the result must match the extent of the 7
    // letters, which GetTextExtent packs with the width in the low word and the height in the high
    // one.
    EXPECT_EQ(GLText3DWidth(canvas.dc(), "Tolvera", 8), LOWORD(extent));
    EXPECT_EQ(GLText3DHeight(canvas.dc(), "Tolvera", 8), HIWORD(extent));
    // A length of 0 does not mean no text: the string is still measured, while an empty string
    // gives 0.
    EXPECT_GT(GLText3DWidth(canvas.dc(), "Tolvera", 0), 0);
    EXPECT_EQ(GLText3DWidth(canvas.dc(), "", 0), 0);
}

TEST_F(Text3DTest, EachStyleDrawsItsPassesAtTheirOffsets) {
    for (const StyleCase& c : kStyleCases) {
        SCOPED_TRACE(c.style);
        TextCanvas drawn(80, 30);
        TextCanvas expected(80, 30);
        // Opaque mode differs from what the passes need, so the pictures match only if the
        // function switches to transparent itself. The gray likewise differs from every colour
        // drawn, which makes a missing restore visible.
        SetBkMode(drawn.dc(), OPAQUE);
        SetTextColor(drawn.dc(), kGray);
        GLDrawText3D(drawn.dc(), 10, 10, "Hx", kRed, c.style);
        for (const Pass& p : c.passes)
            expected.textOut(10 + p.dx, 10 + p.dy, "Hx", p.colour);
        EXPECT_TRUE(drawn.samePixels(expected));
        // The text colour and background mode are put back.
        EXPECT_EQ(GetTextColor(drawn.dc()), kGray);
        EXPECT_EQ(GetBkMode(drawn.dc()), OPAQUE);
    }
}

TEST_F(Text3DTest, RaisedHeavyStyleShowsAllThreeCopies) {
    Canvas canvas(80, 60, kLightGray);
    // Without antialiasing the pixels are pure colours, so each one can be mapped to a letter.
    HFONT font = CreateFont(40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_TT_ALWAYS,
                            NONANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
    HFONT previous = SelectObject(canvas.dc(), font);
    GLDrawText3D(canvas.dc(), 10, 10, "I", kRed, 8);
    SelectObject(canvas.dc(), previous);
    DeleteObject(font);
    // Across the vertical stroke: the white copy at +0 shows one column left of the red one at
    // +1, the black copy at +2 one column right of it.
    RECT ink = canvas.boundsOfOtherThan(kLightGray, {0, 0, 80, 60});
    // Halfway down, the ends of the stroke, where the copies also differ vertically, are out of
    // the way.
    int row = (ink.top + ink.bottom) / 2;
    std::string across;
    for (int x = ink.left; x < ink.right; ++x)
        across += Canvas::letter(canvas.at(x, row));
    // size() is unsigned, so with fewer than 2 columns the subtraction below would wrap around to
    // a huge length.
    ASSERT_GE(across.size(), 3u);
    // A stroke 5 columns wide gives 7 columns of ink: one white, five red and one black,
    // "WRRRRRK".
    EXPECT_EQ(across, "W" + std::string(across.size() - 2, 'R') + "K");
}

TEST_F(Text3DTest, FormattedTextCentredOrAtTheBottomOfTheRectangle) {
    TextCanvas probe(10, 10);
    int lineHeight = GLText3DHeight(probe.dc(), "A", 0);
    const char* text = "alpha beta gamma";
    // Narrow enough for one word per line: three lines.
    int width = std::max({GLText3DWidth(probe.dc(), "alpha", 0), GLText3DWidth(probe.dc(), "beta", 0),
                          GLText3DWidth(probe.dc(), "gamma", 0)}) +
                4;
    RECT measured{0, 0, SHORT(width), 0};
    DrawText(probe.dc(), text, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    // The band positions below count on exactly three lines, so a different wrap must stop the
    // test here.
    ASSERT_EQ(measured.bottom, 3 * lineHeight);

    struct Case {
        WORD format;
        int bandTop; // from the rectangle's top
    };
    RECT fd{5, 7, SHORT(5 + width), 107}; // 100 high
    // If a line were 16 high, the text would take 48 of the 100 rows: centred it starts 26 down,
    // at the bottom 52 down. With both flags given, centring wins.
    for (Case c :
         {Case{DT_VCENTER | DT_WORDBREAK, (100 - 3 * lineHeight) / 2},
          Case{DT_BOTTOM | DT_WORDBREAK, 100 - 3 * lineHeight},
          Case{DT_VCENTER | DT_BOTTOM | DT_WORDBREAK, (100 - 3 * lineHeight) / 2}, Case{DT_WORDBREAK, 0}}) {
        SCOPED_TRACE(c.format);
        TextCanvas drawn(width + 10, 120);
        TextCanvas expected(width + 10, 120);
        GLDrawFormattedText3D(drawn.dc(), fd, text, kRed, 1, c.format);
        RECT band{fd.left, SHORT(fd.top + c.bandTop), fd.right, SHORT(fd.top + c.bandTop + 3 * lineHeight)};
        RECT shadow = band;
        OffsetRect(&shadow, 1, 1);
        // The platform honours DT_VCENTER and DT_BOTTOM only for single lines, so the vertical
        // place is already in the band and only the word break is passed on. The shadow comes
        // first, or it would cover the red text.
        expected.drawText(shadow, text, kWhite, DT_WORDBREAK);
        expected.drawText(band, text, kRed, DT_WORDBREAK);
        EXPECT_TRUE(drawn.samePixels(expected));
    }
}

TEST_F(Text3DTest, FocusFrameAroundCentredSingleLine) {
    TextCanvas probe(10, 10);
    const char* text = "Focus";
    int w = GLText3DWidth(probe.dc(), text, 0);
    int h = GLText3DHeight(probe.dc(), text, 0);
    RECT fd{10, 10, 110, 40};
    struct Case {
        SHORT flags;
        WORD format;
        RECT box; // the text's box before it is enlarged by 2
        std::vector<Pass> passes;
    };
    // With w 40 and h 16, for example, centring gives a box from x 40 to 80 and vertical centring
    // y 17 to 33, so the frame spans 38 to 82 by 15 to 35.
    const Case cases[] = {
        // 0x84: raised text; the 0x80 bit does not change the style.
        {0x84,
         DT_SINGLELINE | DT_CENTER,
         {SHORT(10 + (100 - w) / 2), 10, SHORT(10 + (100 - w) / 2 + w), SHORT(10 + h)},
         {{0, 0, kWhite}, {1, 1, kRed}}},
        {0x80, DT_SINGLELINE | DT_RIGHT, {SHORT(110 - w), 10, 110, SHORT(10 + h)}, {{0, 0, kRed}}},
        // Without a vertical flag the text, and its frame, sit at the top of fd.
        {0x81, DT_SINGLELINE, {10, 10, SHORT(10 + w), SHORT(10 + h)}, {{1, 1, kWhite}, {0, 0, kRed}}},
        // Style 3 draws no text, but the focus frame.
        {0x83, DT_SINGLELINE, {10, 10, SHORT(10 + w), SHORT(10 + h)}, {}},
        {0x80,
         DT_SINGLELINE | DT_CENTER | DT_VCENTER,
         {SHORT(10 + (100 - w) / 2), SHORT(10 + (30 - h) / 2), SHORT(10 + (100 - w) / 2 + w),
          SHORT(10 + (30 - h) / 2 + h)},
         {{0, 0, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " format " << c.format);
        TextCanvas drawn(130, 60);
        TextCanvas expected(130, 60);
        GLDrawFormattedText3D(drawn.dc(), fd, text, kRed, c.flags, c.format);
        RECT focus = c.box;
        InflateRect(&focus, 2, 2);
        DrawFocusRect(expected.dc(), &focus);
        RECT area = fd;
        // For vertical centring the rectangle is cut to the height of the box and the flag is
        // dropped below, so the text starts at the top of the box. The horizontal flags stay and
        // need the full width of fd.
        if (c.format & DT_VCENTER) {
            area.top = c.box.top;
            area.bottom = c.box.bottom;
        }
        for (const Pass& p : c.passes) {
            RECT moved = area;
            OffsetRect(&moved, p.dx, p.dy);
            expected.drawText(moved, text, p.colour, c.format & ~DT_VCENTER);
        }
        EXPECT_TRUE(drawn.samePixels(expected));
    }
}

TEST_F(Text3DTest, FormattedTextRestoresTheDc) {
    TextCanvas canvas(100, 40);
    SetBkMode(canvas.dc(), OPAQUE);
    SetTextColor(canvas.dc(), kGray);
    // 0x88 joins the focus bit 0x80 with style 8, so three colours and a frame are drawn before
    // the state is checked.
    GLDrawFormattedText3D(canvas.dc(), {0, 0, 100, 40}, "Some text", kRed, 0x88, DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(GetTextColor(canvas.dc()), kGray);
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
}
