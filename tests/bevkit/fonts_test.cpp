// Bold, italic and underlined variants of the current font.
#include <cstring>

#include "tests/bevkit/canvas.h"

using namespace bevkittest;

namespace {

// Derives three variants of the font selected in a DC and compares each description with the
// expected one. One loop serves them all: select a start font, derive, apply the same change by
// hand to a copy of the start description, compare, clean up. The helper reads a handle back into
// a LOGFONT for that comparison.
LOGFONT describe(HFONT font) {
    LOGFONT lf{};
    GetObject(font, sizeof lf, &lf);
    return lf;
}

} // namespace

TEST(FontsTest, DerivedFontsChangeOneThingAndLeaveTheSelection) {
    Canvas canvas(4, 4);
    LOGFONT base{};
    base.lfHeight = 17;
    base.lfWeight = FW_NORMAL;
    base.lfCharSet = ANSI_CHARSET;
    base.lfQuality = PROOF_QUALITY;
    base.lfPitchAndFamily = VARIABLE_PITCH;
    std::strcpy(base.lfFaceName, "Arial");

    struct Case {
        const char* name;
        HFONT (*derive)(HDC);
        void (*change)(LOGFONT&);
    };
    const Case cases[] = {
        {"bold", GLBoldCurFont, [](LOGFONT& lf) { lf.lfWeight = FW_BOLD; }},
        {"italic", GLItalizeCurFont, [](LOGFONT& lf) { lf.lfItalic = 1; }},
        {"underline", GLUnderlineCurFont, [](LOGFONT& lf) { lf.lfUnderline = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also when the current font already has the property: the result is a new object.
        for (bool already : {false, true}) {
            LOGFONT start = base;
            if (already) c.change(start);
            HFONT current = CreateFontIndirect(&start);
            HFONT previous = SelectObject(canvas.dc(), current);

            HFONT derived = c.derive(canvas.dc());
            ASSERT_TRUE(derived);
            EXPECT_NE(derived, current);
            EXPECT_EQ(HFONT(GetCurrentObject(canvas.dc(), OBJ_FONT)), current);
            LOGFONT want = start;
            c.change(want);
            LOGFONT got = describe(derived);
            // Compares whole structures, unused face name bytes included, so base has to start
            // zeroed. A variant that also altered the height would fail here.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);

            // The old font is selected again first, since a font should not be deleted while a DC
            // holds it.
            SelectObject(canvas.dc(), previous);
            EXPECT_TRUE(DeleteObject(derived));
            DeleteObject(current);
        }
    }
}
