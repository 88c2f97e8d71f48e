// ChooseFont driven by injected input: face, style, size, the effects and the colour come back
// in the LOGFONT and the structure; a name that is no font is refused; Cancel and the checks of
// the structure.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

#include <cstring>

#include "platform/commdlg.h"
#include "platform/listbox.h"
#include "tests/support/dialog_driver.h"

namespace {

using namespace dialogtest;

// Drives ChooseFont by clicks and keys and checks the LOGFONT and the structure it fills. The
// fixture's m_font is both the starting font and the place for the result, since cf() points the
// structure at it; OK overwrites it and Cancel must leave it alone. runModal plays the steps while
// the dialog is open, and a choice made in one step is read from the edit boxes in a later one.
// The structure checks need no steps, because the call has to fail before a dialog appears.
enum : int {
    kFaceEdit = 1152,
    kFaceList = 1136,
    kStyleEdit = 1153,
    kStyleList = 1137,
    kSizeEdit = 1154,
    kStrikeOutBox = 1040,
    kUnderlineBox = 1041,
    kColorCombo = 1139,
};

std::string docsPath(const char* name) { return testsupport::screenshotPath(name); }

class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        std::strcpy(m_font.lfFaceName, "Liberation Sans");
        // A negative height is the character height without internal leading: 12 * 96 / 72 = 16.
        m_font.lfHeight = -16; // 12 points at 96 pixels per inch
        m_font.lfWeight = FW_NORMAL;
    }
    void TearDown() override {
        // Taken away before the windows are destroyed, so that no hook of this test runs on dead
        // windows or in the next test.
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
    }
    // As the item editor asks for a font.
    CHOOSEFONT cf() {
        CHOOSEFONT c;
        c.lStructSize = kChooseFontClassicSize;
        c.lpLogFont = &m_font;
        // CF_INITTOLOGFONTSTRUCT makes the dialog start from m_font, and CF_EFFECTS brings the
        // strikeout, underline and colour controls. Tests that need other flags overwrite this
        // field.
        c.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
        // A starting value that OK replaces with the type of the font chosen.
        c.nFontType = 0x6000;
        return c;
    }
    // Finds the entry by its text, not by a fixed position, because the fonts installed and so
    // their order differ between machines.
    static void clickListEntry(HWND dialog, int listId, const char* text) {
        HWND list = GetDlgItem(dialog, listId);
        LRESULT at = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
        // LB_ERR is negative. A failed ASSERT leaves this helper but not the step that called it,
        // so the test goes on and its later checks fail too.
        ASSERT_GE(at, 0) << text;
        // Scrolls first, since an entry out of view has a rectangle outside the list and a click
        // there would miss. Near the end of the list the entry may not reach the top, so its
        // rectangle is asked for afterwards.
        SendMessage(list, LB_SETTOPINDEX, WPARAM(at), 0);
        RECT r;
        SendMessage(list, LB_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(&r));
        click(list, r.left + 4, (r.top + r.bottom) / 2);
    }
    LOGFONT m_font;
};

TEST_F(FontDialogTest, StructureChecksComeBeforeAnyDialog) {
    // Each row breaks one rule: a wrong size, a maximum of 8 below the minimum of 12, and flags
    // that name neither screen nor printer fonts.
    struct Case {
        DWORD size, flags;
        int sizeMin, sizeMax;
        DWORD error;
    } cases[] = {
        {50, CF_BOTH, 0, 0, CDERR_STRUCTSIZE},
        {kChooseFontClassicSize, CF_BOTH | CF_LIMITSIZE, 12, 8, CFERR_MAXLESSTHANMIN},
        {kChooseFontClassicSize, 0, 0, 0, CFERR_NOFONTS},
    };
    for (const Case& c : cases) {
        CHOOSEFONT f = cf();
        f.lStructSize = c.size;
        f.Flags = c.flags;
        f.nSizeMin = c.sizeMin;
        f.nSizeMax = c.sizeMax;
        EXPECT_FALSE(ChooseFont(&f));
        // The flags in the message tell which row failed.
        EXPECT_EQ(CommDlgExtendedError(), c.error) << "flags " << c.flags;
    }
}

TEST_F(FontDialogTest, FaceStyleSizeEffectsAndColourFillTheStructure) {
    CHOOSEFONT c = cf();
    BOOL ok = runModal({[&](HWND d) {
                            EXPECT_EQ(itemText(d, kFaceEdit), "Liberation Sans");
                            EXPECT_EQ(itemText(d, kStyleEdit), "Regular");
                            EXPECT_EQ(itemText(d, kSizeEdit), "12");
                            clickListEntry(d, kFaceList, "Liberation Serif");
                        },
                        [&](HWND d) {
                            EXPECT_EQ(itemText(d, kFaceEdit), "Liberation Serif");
                            clickListEntry(d, kStyleList, "Bold Italic");
                        },
                        [&](HWND d) {
                            EXPECT_EQ(itemText(d, kStyleEdit), "Bold Italic");
                            clickItem(d, kStrikeOutBox);
                            clickItem(d, kUnderlineBox);
                            SetFocus(GetDlgItem(d, kSizeEdit));
                            // Selects the old "12" so that typing gives "14" and not a mix of
                            // both.
                            SendDlgItemMessage(d, kSizeEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            type("14");
                        },
                        [&](HWND d) {
                            SetFocus(GetDlgItem(d, kColorCombo));
                            // Nine steps down from the first entry, index 0, reach index 9; the
                            // next step checks that it is Red.
                            for (int i = 0; i < 9; ++i) key(VK_DOWN); // Black ... Red
                        },
                        [&](HWND d) {
                            char color[32] = {};
                            GetDlgItemText(d, kColorCombo, color, sizeof color);
                            EXPECT_STREQ(color, "Red");
                            testdisplay::saveWindowPng(d, docsPath("dialog-font.png").c_str(),
                                                       testdisplay::Area::Window);
                            clickItem(d, IDOK);
                        }},
                       [&] { return ChooseFont(&c); });
    ASSERT_TRUE(ok);
    EXPECT_STREQ(m_font.lfFaceName, "Liberation Serif");
    // 14 * 96 / 72 = 18.67, rounded to 19 and negative as on entry.
    EXPECT_EQ(m_font.lfHeight, -19); // 14 points
    // The single style "Bold Italic" comes back split in two, as a weight and an italic flag.
    EXPECT_EQ(m_font.lfWeight, FW_BOLD);
    EXPECT_EQ(m_font.lfItalic, 1);
    EXPECT_EQ(m_font.lfUnderline, 1);
    EXPECT_EQ(m_font.lfStrikeOut, 1);
    // Counted in tenths of a point, so 14 points is 140.
    EXPECT_EQ(c.iPointSize, 140);
    EXPECT_EQ(c.rgbColors, RGB(255, 0, 0));
    EXPECT_EQ(c.nFontType, SCREEN_FONTTYPE | PRINTER_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FontDialogTest, AnUnknownFaceIsRefusedAndCancelLeavesTheLogFont) {
    CHOOSEFONT c = cf();
    BOOL ok = runModal({[&](HWND d) {
                            SetFocus(GetDlgItem(d, kFaceEdit));
                            SendDlgItemMessage(d, kFaceEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            type("No Such Face");
                            // Enter stands for OK here. The unknown name opens a message box, and
                            // the dialog is still there once that is closed.
                            key(VK_RETURN);
                        },
                        [&](HWND box) {
                            EXPECT_NE(GetWindowTextLength(box), 0) << "the message box";
                            key(VK_RETURN);
                        },
                        [&](HWND d) {
                            EXPECT_EQ(itemText(d, kFaceEdit), "No Such Face") << "the dialog stays";
                            key(VK_ESCAPE);
                        }},
                       [&] { return ChooseFont(&c); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Neither the refused name nor the Cancel after it may reach m_font, so the values from SetUp
    // are expected.
    EXPECT_STREQ(m_font.lfFaceName, "Liberation Sans");
    EXPECT_EQ(m_font.lfHeight, -16);
}

TEST_F(FontDialogTest, AClassicFaceNameSurvivesOk) {
    std::strcpy(m_font.lfFaceName, "MS Sans Serif");
    m_font.lfHeight = -11; // 8 points
    CHOOSEFONT c = cf();
    c.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    BOOL ok = runModal({[&](HWND d) {
                            EXPECT_FALSE(GetDlgItem(d, kUnderlineBox)) << "no effects without CF_EFFECTS";
                            key(VK_RETURN);
                        }},
                       [&] { return ChooseFont(&c); });
    ASSERT_TRUE(ok);
    // The name must come back just as it went in, even if a different font is used to show it.
    EXPECT_STREQ(m_font.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(c.iPointSize, 80);
    // 8 points is 8 * 96 / 72 = 10.67, rounded to 11. Going back, 11 * 72 / 96 = 8.25 gives 8
    // points, so the height survives the round trip.
    EXPECT_EQ(m_font.lfHeight, -11);
    // CF_SCREENFONTS without printer fonts, so SCREEN_FONTTYPE stands alone beside the regular
    // style.
    EXPECT_EQ(c.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE);
}

} // namespace
