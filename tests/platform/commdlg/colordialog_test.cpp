// ChooseColor driven by injected input: colours picked from the basic grid, the spectrum and the
// red, green and blue boxes, a custom colour added, Cancel and the size check of the structure.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

#include <array>

#include "platform/commdlg.h"
#include "tests/support/dialog_driver.h"

namespace {

using namespace dialogtest;

// Drives ChooseColor through its real windows and checks what comes back. A test builds the
// structure with cc(), then gives runModal a list of steps and the call to make; a step acts on
// the open dialog, and a later step or the checks after the call see the effect. The structure
// points at the fixture's m_custom, so custom colours the dialog writes back are read there. A
// list has to end with a step that closes the dialog, by OK, Enter or Escape.
enum : int {
    kBasicGrid = 720,
    kCustomGrid = 721,
    kSpectrum = 710,
    kHueEdit = 703,
    kSatEdit = 704,
    kLumEdit = 705,
    kRedEdit = 706,
    kGreenEdit = 707,
    kBlueEdit = 708,
    kAddButton = 712,
    kDefineButton = 719,
};

std::string docsPath(const char* name) { return testsupport::screenshotPath(name); }

class ColorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        // White in every slot gives a known start: after one Add, slot 0 must differ and slot 1
        // must still be white.
        m_custom.fill(RGB(255, 255, 255));
    }
    void TearDown() override {
        // The hook goes before the windows do, so that it cannot run on windows being destroyed or
        // carry over into the next test.
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
    }
    // The returned copy still points at m_custom, so it must not be used after the fixture is
    // gone.
    CHOOSECOLOR cc(DWORD flags, COLORREF initial = 0) {
        CHOOSECOLOR c;
        c.lStructSize = kChooseColorClassicSize;
        c.rgbResult = initial;
        c.lpCustColors = m_custom.data();
        c.Flags = flags;
        return c;
    }
    // Clicks the middle of a cell of a colour grid of 8 columns.
    static void clickCell(HWND dialog, int grid, int rows, int index) {
        HWND g = GetDlgItem(dialog, grid);
        RECT r;
        GetClientRect(g, &r);
        // Whole-number cell sizes; the column is index % 8 and the row index / 8. In a grid 200
        // wide, w is 25, and index 47 lies in column 7, row 5, so x is 7 * 25 + 12 = 187.
        const int w = r.right / 8, h = r.bottom / rows;
        click(g, (index % 8) * w + w / 2, (index / 8) * h + h / 2);
    }
    static void replaceText(HWND dialog, int id, const std::string& text) {
        HWND edit = GetDlgItem(dialog, id);
        SetFocus(edit);
        // The range is packed into lParam, start 0 in the low word and end 0xFFFF in the high
        // word, which covers the whole text, so that the typing replaces it instead of adding to
        // it.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        type(text);
    }
    std::array<COLORREF, 16> m_custom{};
};

TEST_F(ColorDialogTest, WrongStructureSizeFailsWithoutADialog) {
    CHOOSECOLOR c = cc(CC_RGBINIT);
    // The rest of the structure is filled as usual, so the size is what gets the call refused.
    // There is no runModal here, hence no step to close a dialog if one opened.
    c.lStructSize = 36;
    EXPECT_FALSE(ChooseColor(&c));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(ColorDialogTest, BasicGridByMouseAndArrowKeys) {
    // Starts from blue, which is not the colour expected at the end, so the result has to come
    // from the picks: index 8 by mouse, 9 after Right, 17 after Down.
    CHOOSECOLOR c = cc(CC_RGBINIT | CC_PREVENTFULLOPEN, RGB(0, 0, 255));
    BOOL ok = runModal({[&](HWND d) {
                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kDefineButton))) << "CC_PREVENTFULLOPEN";
                            clickCell(d, kBasicGrid, 6, 8); // second row, first column: red
                        },
                        [&](HWND d) {
                            // The click has to move the focus as well, or the arrow keys of the
                            // next steps would go to another control.
                            EXPECT_EQ(GetFocus(), GetDlgItem(d, kBasicGrid));
                            key(VK_RIGHT); // yellow
                        },
                        [&](HWND) { key(VK_DOWN); }, // the row below: RGB(255, 128, 64)
                        [&](HWND) { key(VK_RETURN); }},
                       [&] { return ChooseColor(&c); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(c.rgbResult, RGB(255, 128, 64));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ColorDialogTest, RgbBoxesSetHlsAndAddToCustomColors) {
    // With CC_FULLOPEN the red, green and blue boxes can be typed in from the first step, without
    // the Define button.
    CHOOSECOLOR c = cc(CC_FULLOPEN);
    BOOL ok = runModal({[&](HWND d) {
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kAddButton)));
                            testdisplay::saveWindowPng(d, docsPath("dialog-color.png").c_str(),
                                                       testdisplay::Area::Window);
                            replaceText(d, kRedEdit, "10");
                        },
                        [&](HWND d) { replaceText(d, kGreenEdit, "20"); },
                        [&](HWND d) { replaceText(d, kBlueEdit, "30"); },
                        [&](HWND d) {
                            // RGB(10, 20, 30): hue 140, saturation 120, luminosity 19.
                            EXPECT_EQ(itemText(d, kHueEdit), "140");
                            // With 30 the largest part and 10 the smallest, on a scale of 240:
                            // saturation is (30 - 10) / (30 + 10) * 240 = 120, luminosity (30 +
                            // 10) * 240 / 510 = 18.8, rounded to 19, and hue 160 for blue plus 40
                            // * (10 - 20) / 20 = 140.
                            EXPECT_EQ(itemText(d, kSatEdit), "120");
                            EXPECT_EQ(itemText(d, kLumEdit), "19");
                            clickItem(d, kAddButton);
                        },
                        [&](HWND d) {
                            // The spectrum's top-left corner: hue 0 and full saturation, at the
                            // luminosity typed.
                            replaceText(d, kLumEdit, "120");
                        },
                        [&](HWND d) { click(GetDlgItem(d, kSpectrum), 0, 0); },
                        [&](HWND d) {
                            EXPECT_EQ(itemText(d, kHueEdit), "0");
                            EXPECT_EQ(itemText(d, kSatEdit), "240");
                        },
                        [&](HWND d) {
                            // Luminosity 120 is half the scale, where full saturation at hue 0
                            // gives pure red. The click therefore kept the luminosity typed before
                            // it.
                            EXPECT_EQ(itemText(d, kRedEdit), "255");
                            EXPECT_EQ(itemText(d, kGreenEdit), "0");
                            EXPECT_EQ(itemText(d, kBlueEdit), "0");
                            replaceText(d, kLumEdit, "60"); // darker: RGB(128, 0, 0)
                        },
                        [&](HWND d) { clickItem(d, IDOK); }},
                       [&] { return ChooseColor(&c); });
    ASSERT_TRUE(ok);
    // Luminosity 60 of 240 is 0.25; at full saturation the largest part is 2 * 0.25 * 255 = 127.5,
    // rounded to 128, and the others are 0.
    EXPECT_EQ(c.rgbResult, RGB(128, 0, 0));
    EXPECT_EQ(m_custom[0], RGB(10, 20, 30));
    EXPECT_EQ(m_custom[1], RGB(255, 255, 255));
}

TEST_F(ColorDialogTest, DefineOpensThePickerAndCancelKeepsEverything) {
    // Black instead of SetUp's white, so that the white added later shows up, and so that slot 3
    // is the one match for the initial colour.
    m_custom.fill(RGB(0, 0, 0));
    m_custom[3] = RGB(1, 2, 3);
    CHOOSECOLOR c = cc(CC_RGBINIT, RGB(1, 2, 3));
    BOOL ok = runModal({[&](HWND d) {
                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kAddButton))) << "half open";
                            EXPECT_EQ(GetFocus(), GetDlgItem(d, kCustomGrid)) << "the initial colour is custom colour 4";
                            clickItem(d, kDefineButton);
                        },
                        [&](HWND d) {
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kAddButton)));
                            // The opened half starts from the current colour, RGB(1, 2, 3), not
                            // from black.
                            EXPECT_EQ(itemText(d, kBlueEdit), "3");
                            clickCell(d, kBasicGrid, 6, 47); // white
                        },
                        [&](HWND d) {
                            clickItem(d, kAddButton); // into the selected custom box, the fourth
                        },
                        [&](HWND d) {
                            HWND custom = GetDlgItem(d, kCustomGrid);
                            RECT r;
                            GetClientRect(custom, &r);
                            // The custom grid has two rows of 8. Index 3 is in the first row, so
                            // its middle is at 3 * w + w / 2, h / 2, away from borders and the
                            // selection frame.
                            const int w = r.right / 8, h = r.bottom / 2;
                            EXPECT_EQ(testdisplay::windowPixel(custom, 3 * w + w / 2, h / 2), RGB(255, 255, 255))
                                << "the fourth custom box shows the colour added";
                            EXPECT_EQ(testdisplay::windowPixel(custom, 2 * w + w / 2, h / 2), RGB(0, 0, 0));
                            // The box on screen has changed by now, yet m_custom[3] must keep its
                            // old value: added colours reach the caller's array on OK.
                            key(VK_ESCAPE);
                        }},
                       [&] { return ChooseColor(&c); });
    EXPECT_FALSE(ok);
    // ChooseColor returns FALSE for both Cancel and failure; an error code of 0 is what marks
    // Cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(c.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(m_custom[3], RGB(1, 2, 3)) << "Cancel writes no custom colour back";
}

} // namespace
