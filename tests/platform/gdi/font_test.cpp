// Logical fonts: sizes, face substitution, styles, and what GetObject and GetTextFace give back.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/platform/gdi/text_canvas.h"

using texttest::Canvas;

// Checks how a requested logical font turns into a real one and what can be read back from it.
// Most tests select a font into a small canvas and look only at metrics and text extents, so equal
// widths stand for the same family and different widths for another. Glyph pixels are compared
// only for italic, where metrics alone would not show slanted shapes. GetObject and GetTextFace,
// in contrast, must report the request and not the family that was substituted for it.
TEST(Font, PositiveHeightIsTheCellNegativeHeightIsTheEm) {
    Canvas canvas(10, 10);
    for (int size : {11, 13, 16, 20, 32}) {
        canvas.useFont("Arial", size);
        TEXTMETRIC cell = canvas.metrics();
        EXPECT_EQ(cell.tmHeight, size);
        EXPECT_EQ(cell.tmAscent + cell.tmDescent, cell.tmHeight);
        EXPECT_EQ(canvas.extent("x").cy, size);

        canvas.useFont("Arial", -size);
        TEXTMETRIC em = canvas.metrics();
        // For a negative height the em is the cell without its internal leading, so the cell
        // itself comes out taller than the size asked for.
        EXPECT_EQ(em.tmHeight - em.tmInternalLeading, size) << size;
        EXPECT_GT(em.tmHeight, size) << "the cell holds the em plus the internal leading";
        EXPECT_EQ(em.tmAscent + em.tmDescent, em.tmHeight);
    }
    canvas.useFont("MS Sans Serif", 0);
    EXPECT_EQ(canvas.metrics().tmHeight, 13) << "height 0 gives the default cell";
}

TEST(Font, FaceNamesSubstituteToMetricCompatibleFamilies) {
    Canvas canvas(10, 10);
    const char* sample = "The quick brown fox jumps over the lazy dog 0123456789";
    // Every call uses the same em of 13, so widths differ only through the family chosen. Each
    // call also leaves its font selected in the shared canvas.
    auto widthIn = [&](const char* face, BYTE pitchAndFamily = 0) {
        canvas.useFont(face, -13, FW_NORMAL, 0, 0, 0, DEFAULT_QUALITY, pitchAndFamily);
        return canvas.extent(sample).cx;
    };
    const int sans = widthIn("Arial");
    EXPECT_EQ(widthIn("MS Sans Serif"), sans);
    EXPECT_EQ(widthIn("Helv"), sans);
    EXPECT_EQ(widthIn("Helvetica"), sans);
    const int serif = widthIn("Times New Roman");
    // This keeps the comparisons meaningful: if all faces ended in one family, the equalities
    // would hold for the wrong reason.
    EXPECT_NE(serif, sans);
    EXPECT_EQ(widthIn("Tms Rmn"), serif);
    EXPECT_EQ(widthIn("No Such Face", FF_ROMAN), serif) << "unknown faces go by family";
    EXPECT_EQ(widthIn("No Such Face", FF_SWISS), sans);
    const int mono = widthIn("Courier New");
    EXPECT_EQ(widthIn("Courier"), mono);
    // For an unknown face, fixed pitch alone is enough to get the monospaced family; the next line
    // does the same with FF_MODERN and an empty name.
    EXPECT_EQ(widthIn("No Such Face", FIXED_PITCH), mono);
    EXPECT_EQ(widthIn("", FF_MODERN), mono);
}

TEST(Font, PitchBitsAndFixedAdvances) {
    Canvas canvas(10, 10);
    canvas.useFont("Courier New", -13);
    TEXTMETRIC tm = canvas.metrics();
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit is clear for a fixed-pitch font";
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
    // The range 0x20 to 0x7E is inclusive, so it needs 0x7F - 0x20 = 95 entries.
    int widths[0x7F - 0x20];
    ASSERT_TRUE(GetCharWidth(canvas.dc(), 0x20, 0x7E, widths));
    // A set keeps one copy of each value, so a size of 1 means all 95 widths are equal.
    EXPECT_EQ(std::set<int>(std::begin(widths), std::end(widths)).size(), 1u);
    EXPECT_EQ(tm.tmAveCharWidth, widths[0]);
    EXPECT_EQ(tm.tmMaxCharWidth, widths[0]);

    canvas.useFont("Times New Roman", -13);
    tm = canvas.metrics();
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_EQ(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmBreakChar, 0x20);
}

TEST(Font, BoldAndItalicAreOtherFaces) {
    Canvas canvas(10, 10);
    const char* sample = "Bold and regular text";
    canvas.useFont("Arial", -16);
    const int regular = canvas.extent(sample).cx;
    canvas.useFont("Arial", -16, FW_BOLD);
    EXPECT_GT(canvas.extent(sample).cx, regular);
    EXPECT_EQ(canvas.metrics().tmWeight, FW_BOLD);
    // 600 is the lowest weight tested that turns bold; FW_MEDIUM, 500, must still measure like
    // regular.
    canvas.useFont("Arial", -16, FW_SEMIBOLD);
    EXPECT_GT(canvas.extent(sample).cx, regular) << "600 and above are bold";
    canvas.useFont("Arial", -16, FW_MEDIUM);
    EXPECT_EQ(canvas.extent(sample).cx, regular);

    // The italic face's glyphs differ from the upright ones.
    Canvas upright(60, 30), italic(60, 30);
    upright.useFont("Arial", -20);
    italic.useFont("Arial", -20, FW_NORMAL, 1);
    EXPECT_NE(italic.metrics().tmItalic, 0);
    TextOut(upright.dc(), 2, 2, "lI", 2);
    TextOut(italic.dc(), 2, 2, "lI", 2);
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            differing += upright.pixel(x, y) != italic.pixel(x, y);
    // More than a few pixels must differ, so a stray dot is not taken for a slanted face.
    EXPECT_GT(differing, 10);
}

TEST(Font, GetObjectAndGetTextFaceGiveBackWhatWasAsked) {
    Canvas canvas(10, 10);
    LOGFONT asked;
    asked.lfHeight = -17;
    asked.lfWeight = FW_BOLD;
    asked.lfItalic = 1;
    asked.lfUnderline = 1;
    asked.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(asked.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&asked);
    ASSERT_TRUE(font);
    LOGFONT back;
    EXPECT_EQ(GetObject(font, sizeof back, &back), int(sizeof(LOGFONT)));
    // The face name must come back as "MS Sans Serif", though the text is drawn with a substitute
    // family.
    EXPECT_EQ(std::memcmp(&asked, &back, sizeof back), 0);

    HFONT previous = SelectObject(canvas.dc(), font);
    char face[LF_FACESIZE];
    // The count leaves out the NUL: 13 characters here, and a buffer of 5 below takes 4 characters
    // plus the NUL.
    EXPECT_EQ(GetTextFace(canvas.dc(), sizeof face, face), 13);
    EXPECT_STREQ(face, "MS Sans Serif");
    EXPECT_EQ(GetTextFace(canvas.dc(), 5, face), 4);
    EXPECT_STREQ(face, "MS S");
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_NE(tm.tmUnderlined, 0);
    EXPECT_NE(tm.tmItalic, 0);
    EXPECT_EQ(tm.tmStruckOut, 0);
    // The font has to leave the DC first, or DeleteObject would refuse it.
    SelectObject(canvas.dc(), previous);
    EXPECT_TRUE(DeleteObject(font));

    // A face name too long for the field is cut, NUL-terminated.
    HFONT longName = CreateFont(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                "An extraordinarily long face name that does not fit");
    EXPECT_EQ(GetObject(longName, sizeof back, &back), int(sizeof(LOGFONT)));
    EXPECT_EQ(std::strlen(back.lfFaceName), std::size_t(LF_FACESIZE - 1));
    DeleteObject(longName);
}

TEST(Font, StockFontsMeasure) {
    Canvas canvas(10, 10);
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT}) {
        // Stock fonts are not the test's to delete, so each is only swapped out again at the end
        // of its round.
        HFONT previous = SelectObject(canvas.dc(), HFONT(GetStockObject(stock)));
        TEXTMETRIC tm = canvas.metrics();
        EXPECT_GT(tm.tmHeight, 10) << stock;
        EXPECT_GT(canvas.extent("Stock").cx, 10) << stock;
        SelectObject(canvas.dc(), previous);
    }
}
