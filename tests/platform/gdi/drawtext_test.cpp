// DrawText: line breaking, measuring, placement in the rectangle, tabs, clipping and & prefixes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/gdi/text_canvas.h"

using texttest::Canvas;
using texttest::Ink;

namespace {

// Tests DrawText in two ways. Layout is measured with DT_CALCRECT and compared with the line
// heights and text extents the same font reports, so the expected widths are not fixed numbers.
// Placement is drawn, and the bounding box of the ink is compared with that of a TextOut call at
// the computed position, or with known limits. Both helpers take the rectangle by value, so a test
// can pass literals and reuse its own rectangle afterwards.
int drawText(Canvas& canvas, const char* text, RECT rect, UINT format) {
    return DrawText(canvas.dc(), text, -1, &rect, format);
}

// DT_CALCRECT makes DrawText write the size it measured into the local copy, which is then
// returned. With a top of 0 the bottom is simply the text height, which many tests rely on.
RECT measure(Canvas& canvas, const char* text, RECT rect, UINT format) {
    DrawText(canvas.dc(), text, -1, &rect, format | DT_CALCRECT);
    return rect;
}

} // namespace

TEST(DrawText, WrappedParagraphMeasuresItsLines) {
    Canvas canvas(10, 10);
    canvas.useFont("MS Sans Serif", 13);
    const int lineHeight = canvas.metrics().tmHeight;
    const int first = canvas.extent("aaaa bbbb").cx;
    const int second = canvas.extent("cccc dddd").cx;
    // The box is one pixel wider than "aaaa bbbb", so two words fit and the break falls before
    // "cccc".
    RECT rect{10, 20, SHORT(10 + first + 1), 30};
    RECT measured = rect;
    int height = DrawText(canvas.dc(), "aaaa bbbb cccc dddd", -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 2 * lineHeight);
    // Left and top stay where they were; the right edge shrinks or grows to the wider of the two
    // lines.
    EXPECT_EQ(measured, (RECT{10, 20, SHORT(10 + std::max(first, second)), SHORT(20 + 2 * lineHeight)}));

    // A longer paragraph: as many lines as the greedy breaks give, each no wider than the box.
    const char* paragraph =
        "Tolvera keeps contact records in database files and shows them through a sorted index window; "
        "records can be searched, marked, copied as text and printed as labels.";
    RECT box{0, 0, 150, 0};
    RECT paragraphBox = measure(canvas, paragraph, box, DT_WORDBREAK);
    // The box starts at 0, so a bottom that is no multiple of the line height would mean a partial
    // line.
    EXPECT_EQ(paragraphBox.bottom % lineHeight, 0);
    const int lines = paragraphBox.bottom / lineHeight;
    EXPECT_GE(lines, 5);
    EXPECT_LE(paragraphBox.right, 150);
    // The lower limit catches breaks that come too early: at least one line must come close to the
    // 150 pixels offered.
    EXPECT_GT(paragraphBox.right, 120);

    // Drawn, the ink stays within the measured box and reaches its last line.
    Canvas page(160, 200);
    page.useFont("MS Sans Serif", 13);
    SetBkMode(page.dc(), TRANSPARENT);
    EXPECT_EQ(drawText(page, paragraph, {0, 0, 150, 200}, DT_WORDBREAK), lines * lineHeight);
    Ink ink = page.ink();
    EXPECT_LE(ink.bottom, lines * lineHeight);
    // Ink below the top of the last line proves that the last line was drawn and not only counted.
    EXPECT_GT(ink.bottom, (lines - 1) * lineHeight);
    // One pixel is allowed because a glyph's ink may reach slightly past its advance width.
    EXPECT_LE(ink.right, paragraphBox.right + 1);
}

TEST(DrawText, LineBreaksAndLongWords) {
    Canvas canvas(10, 10);
    canvas.useFont("Arial", 16);
    struct Case {
        const char* text;
        UINT format;
        int lines;
    };
    // CR LF, a lone LF and a lone CR each count as one break. An empty line between breaks counts,
    // but a break at the very end opens no further line, and empty text has no lines at all.
    // DT_SINGLELINE wins over both breaks and DT_WORDBREAK.
    const Case cases[] = {
        {"one\r\ntwo\nthree\rfour", 0, 4},       {"one\n\nthree", 0, 3},
        {"ends with a break\n", 0, 1},           {"", 0, 0},
        {"one\r\ntwo\nthree", DT_SINGLELINE, 1}, {"many words on one line", DT_SINGLELINE | DT_WORDBREAK, 1},
        {"many words on one line", 0, 1},
    };
    for (const Case& c : cases) {
        // The box is only 40 pixels wide, so the long text stays on one line for want of
        // DT_WORDBREAK and not because it fits. Each line is 16 high, the cell height asked for.
        RECT r = measure(canvas, c.text, {0, 0, 40, 0}, c.format);
        EXPECT_EQ(r.bottom, c.lines * 16) << c.text;
    }
    RECT single = measure(canvas, "one\r\ntwo", {0, 0, 40, 0}, DT_SINGLELINE);
    EXPECT_EQ(single.right, canvas.extent("onetwo").cx) << "line breaks show as nothing on one line";

    // A word wider than the line stands alone and overflows; the measured box grows to it.
    const int longWord = canvas.extent("Unbreakableword").cx;
    // The lines are "a", the long word and "b", so the height is 3 * 16 = 48 although the middle
    // line is wider than the 30 pixels given.
    RECT wide = measure(canvas, "a Unbreakableword b", {0, 0, 30, 0}, DT_WORDBREAK);
    EXPECT_EQ(wide.bottom, 3 * 16);
    EXPECT_EQ(wide.right, longWord);
}

TEST(DrawText, PlacesTheTextInTheRectangle) {
    // DrawText must ink exactly what TextOut inks at the expected cell position.
    const RECT rect{20, 10, 180, 70};
    struct Case {
        UINT format;
        int expectedX; // from the extent, see below
        int expectedY;
    };
    Canvas probe(10, 10);
    probe.useFont("Arial", 16);
    const int w = probe.extent("Hxg").cx;
    const int h = probe.metrics().tmHeight;
    // The rectangle is 160 wide and 60 high. With a cell height of 16, centring puts the top at 10
    // + (60 - 16) / 2 = 32 and bottom alignment at 70 - 16 = 54.
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, 20, 10},
        {DT_RIGHT | DT_SINGLELINE, 180 - w, 10},
        {DT_CENTER | DT_SINGLELINE, 20 + (160 - w) / 2, 10},
        {DT_VCENTER | DT_SINGLELINE, 20, 10 + (60 - h) / 2},
        {DT_BOTTOM | DT_SINGLELINE, 20, 70 - h},
        {DT_BOTTOM | DT_RIGHT | DT_SINGLELINE, 180 - w, 70 - h},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 20 + (160 - w) / 2, 10 + (60 - h) / 2},
        {DT_VCENTER | DT_BOTTOM, 20, 10}, // not single line: the vertical flags do nothing
        {DT_RIGHT | DT_WORDBREAK, 180 - w, 10},
    };
    for (const Case& c : cases) {
        // New canvases for each case keep ink from an earlier position out of the bounding box.
        Canvas drawn(200, 80), expected(200, 80);
        drawn.useFont("Arial", 16);
        expected.useFont("Arial", 16);
        SetBkMode(drawn.dc(), TRANSPARENT);
        SetBkMode(expected.dc(), TRANSPARENT);
        RECT r = rect;
        // The return value is the text height for each case, wherever the text is placed. DrawText
        // takes a pointer it may write through, hence the copy of the constant rectangle.
        EXPECT_EQ(DrawText(drawn.dc(), "Hxg", 3, &r, c.format), h);
        TextOut(expected.dc(), c.expectedX, c.expectedY, "Hxg", 3);
        EXPECT_FALSE(drawn.ink().empty());
        EXPECT_EQ(drawn.ink(), expected.ink()) << std::hex << c.format;
    }
}

TEST(DrawText, PrefixesUnderlineTheNextLetterOnly) {
    Canvas plain(120, 30), prefixed(120, 30);
    for (Canvas* canvas : {&plain, &prefixed}) {
        canvas->useFont("MS Sans Serif", 13);
        SetBkMode(canvas->dc(), TRANSPARENT);
    }
    drawText(plain, "Save As", {10, 5, 110, 25}, 0);
    drawText(prefixed, "Save &As", {10, 5, 110, 25}, 0);
    const int before = plain.extent("Save ").cx;
    const int letter = plain.extent("A").cx;
    const TEXTMETRIC tm = plain.metrics();
    // The box starts inside out, so the first differing pixel sets all four edges. Right and
    // bottom are exclusive, one past the last pixel.
    Ink difference{1000, 1000, -1, -1};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (plain.pixel(x, y) != prefixed.pixel(x, y)) {
                difference.left = std::min(difference.left, x);
                difference.top = std::min(difference.top, y);
                difference.right = std::max(difference.right, x + 1);
                difference.bottom = std::max(difference.bottom, y + 1);
            }
    // The two texts differ only by the underline, which must span exactly the advance of "A",
    // starting after the "Save " that begins at x = 10.
    EXPECT_EQ(difference.left, 10 + before);
    EXPECT_EQ(difference.right, 10 + before + letter);
    // The text starts at y = 5, so the baseline is at 5 plus the ascent, and the line must also
    // stay within the cell.
    EXPECT_GE(difference.top, 5 + tm.tmAscent) << "the underline lies below the baseline";
    EXPECT_LE(difference.bottom, 5 + tm.tmHeight);

    // && shows one &, a lone & at the end nothing, and DT_NOPREFIX shows every & as it is.
    struct Case {
        const char* text;
        UINT format;
        const char* shown;
    };
    // In "&&&x" the first two make one visible & and the third marks the x, so "&x" is shown.
    const Case cases[] = {
        {"Fish && Chips", 0, "Fish & Chips"},
        {"Trailing&", 0, "Trailing"},
        {"&&&x", 0, "&x"},
        {"a&b", DT_NOPREFIX, "a&b"},
    };
    for (const Case& c : cases) {
        RECT r = measure(plain, c.text, {0, 0, 200, 0}, c.format | DT_SINGLELINE);
        // A prefix mark must add no width, so the measured box equals the extent of the text as
        // shown.
        EXPECT_EQ(r.right, plain.extent(c.shown).cx) << c.text;
    }
    Canvas one(120, 30), other(120, 30);
    for (Canvas* canvas : {&one, &other})
        canvas->useFont("MS Sans Serif", 13);
    // The cases above only measure; here the drawn result has to match the literal text as well.
    drawText(one, "Fish && Chips", {0, 0, 120, 30}, 0);
    drawText(other, "Fish & Chips", {0, 0, 120, 30}, DT_NOPREFIX);
    EXPECT_EQ(one.ink(), other.ink());
}

TEST(DrawText, TabsExpandToStops) {
    Canvas canvas(10, 10);
    canvas.useFont("Arial", -13);
    const int ave = canvas.metrics().tmAveCharWidth;
    const int b = canvas.extent("b").cx;
    // A default stop comes every 8 average character widths. The "a" ends before the first stop,
    // so "b" starts at 8 * ave.
    EXPECT_EQ(measure(canvas, "a\tb", {0, 0, 300, 0}, DT_EXPANDTABS).right, 8 * ave + b);

    // DT_TABSTOP: the tab size sits in bits 8-15, where DT_CALCRECT would be, so it is seen drawn.
    for (int size : {3, 4}) {
        Canvas drawn(200, 20), expected(200, 20);
        for (Canvas* c : {&drawn, &expected})
            c->useFont("Arial", -13);
        // Size 4 shifted by 8 is 0x400, the very bit of DT_CALCRECT, yet the text must still be
        // drawn. Two tabs at size 4 put the "b" at 2 * 4 * ave.
        drawText(drawn, "\t\tb", {0, 0, 200, 20}, DT_EXPANDTABS | DT_TABSTOP | (size << 8));
        TextOut(expected.dc(), 2 * size * ave, 0, "b", 1);
        EXPECT_EQ(drawn.ink(), expected.ink()) << size;
        EXPECT_FALSE(drawn.ink().empty());
    }
    // Tabs break lines like blanks.
    EXPECT_EQ(measure(canvas, "aaaa\tbbbb", {0, 0, 20, 0}, DT_EXPANDTABS | DT_WORDBREAK).bottom,
              2 * canvas.metrics().tmHeight);
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
    Canvas canvas(200, 40);
    canvas.useFont("Arial", 20, FW_BOLD);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // The box is 50 by 10 while the text is wider and its cell 20 high, so both the right and the
    // bottom edge have to cut ink.
    drawText(canvas, "WWWWWWWWWW", {10, 5, 60, 15}, DT_SINGLELINE);
    Ink clipped = canvas.ink();
    EXPECT_GE(clipped.left, 10);
    EXPECT_LE(clipped.right, 60);
    EXPECT_LE(clipped.bottom, 15);
    // Without clearing, the second bounding box would also contain the clipped drawing.
    canvas.clear();
    drawText(canvas, "WWWWWWWWWW", {10, 5, 60, 15}, DT_SINGLELINE | DT_NOCLIP);
    Ink free = canvas.ink();
    EXPECT_GT(free.right, 100);
    EXPECT_GT(free.bottom, 15);
}

TEST(DrawText, ExternalLeadingAddsToTheLineHeight) {
    Canvas canvas(10, 10);
    canvas.useFont("Arial", -40);
    const TEXTMETRIC tm = canvas.metrics();
    // With no external leading the two measurements below would be equal and the test would show
    // nothing.
    ASSERT_GT(tm.tmExternalLeading, 0);
    EXPECT_EQ(measure(canvas, "a\nb", {0, 0, 100, 0}, 0).bottom, 2 * tm.tmHeight);
    // The leading is added to each line, the last one included, hence twice for two lines.
    EXPECT_EQ(measure(canvas, "a\nb", {0, 0, 100, 0}, DT_EXTERNALLEADING).bottom,
              2 * (tm.tmHeight + tm.tmExternalLeading));
}

TEST(DrawText, OpaqueModeFillsEachLineCell) {
    Canvas canvas(100, 40);
    canvas.useFont("Arial", 16);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetBkMode(canvas.dc(), OPAQUE);
    const int width = canvas.extent("ab").cx;
    drawText(canvas, "ab", {10, 5, 90, 35}, DT_SINGLELINE | DT_CENTER);
    const int left = 10 + (80 - width) / 2;
    // The fill covers the text cell only: from y = 5 to 5 + 16 = 21, not down to the rectangle's
    // bottom at 35, and just as wide as the centred text.
    EXPECT_EQ(canvas.ink(), (Ink{left, 5, left + width, 21}));
    EXPECT_EQ(canvas.pixel(left, 5), RGB(0, 0, 255));
}
