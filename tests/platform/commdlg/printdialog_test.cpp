// PrintDlg driven by injected input: the printer, orientation, paper and copies come back in the
// DEVMODE and DEVNAMES blocks, the choice is remembered for the program's next call; Cancel and
// the size check of the structure; the Print dialog with its range, copies, print to file and
// its Setup button.
#include <optional>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/commdlg.h"
#include "platform/listbox.h"
#include "platform/memory.h"
#include "platform/printing.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace dialogtest;

// Drives PrintDlg in both its forms, Print Setup and Print, and checks the flags, page range,
// copies and the DEVMODE and DEVNAMES blocks it hands back. The two forms reuse control ids: 1056
// is the default printer in one and "All" in the other, 1058 is portrait or "Pages", so a name is
// valid just for its own dialog. setup() prepares the fixture's structure, runModal plays the
// steps during the call, and TearDown frees the blocks still held. Flags, pages and blocks left by
// one call are input to the next, which two tests rely on.
enum : int {
    kDefaultRadio = 1056,
    kSpecificRadio = 1057,
    kPrinterCombo = 1136,
    kPortraitRadio = 1058,
    kLandscapeRadio = 1059,
    kPaperCombo = 1137,
    kCopiesEdit = 1154,
    kPrinterText = 1093,
    kAllRadio = 1056,
    kSelectionRadio = 1057,
    kPagesRadio = 1058,
    kFromEdit = 1152,
    kToEdit = 1153,
    kPrintToFileBox = 1040,
    kSetupButton = 1024,
};

std::string docsPath(const char* name) { return testsupport::screenshotPath(name); }

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder for each test, set before the first dialog, so that a test starts without
        // a printer choice remembered from another.
        m_windir.emplace("TOLVERA_WINDIR", m_windows.path().string());
        testdisplay::install();
    }
    void TearDown() override {
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
        // The blocks belong to the caller once PrintDlg returns. They are freed here, so that they
        // go even when an ASSERT ends the test early; a test that frees them itself must set the
        // handles to null.
        if (m_pd.hDevMode) GlobalFree(m_pd.hDevMode);
        if (m_pd.hDevNames) GlobalFree(m_pd.hDevNames);
        // The setting ends before m_windows, the folder it names, is removed.
        m_windir.reset();
    }
    // Returns a reference, not a copy: what PrintDlg writes must land in m_pd for TearDown to find
    // the blocks. Tests of the Print dialog replace Flags afterwards.
    PRINTDLG& setup() {
        m_pd.lStructSize = kPrintDlgClassicSize;
        m_pd.Flags = PD_PRINTSETUP;
        return m_pd;
    }
    testsupport::TempDir m_windows;
    std::optional<testsupport::ScopedEnv> m_windir;
    PRINTDLG m_pd;
};

TEST_F(PrintDialogTest, WrongStructureSizeFailsWithoutADialog) {
    PRINTDLG& pd = setup();
    // The other fields are those of the tests that succeed, so the size alone is refused, before
    // any step would be needed.
    pd.lStructSize = 66;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(PrintDialogTest, SetupFillsTheBlocksAndIsRememberedForTheNextCall) {
    PRINTDLG& pd = setup();
    // The combo box is expected to list the printers in this order, so that End picks this one.
    const std::string last = platform::printing::printers().back(); // "PDF file"
    BOOL ok = runModal({[&](HWND d) {
                            // Nothing is remembered yet, so these are the plain defaults: the
                            // default printer, portrait, one copy.
                            EXPECT_EQ(IsDlgButtonChecked(d, kDefaultRadio), BST_CHECKED);
                            EXPECT_EQ(IsDlgButtonChecked(d, kPortraitRadio), BST_CHECKED);
                            EXPECT_EQ(itemText(d, kCopiesEdit), "1");
                            // Picks the specific printer before the next step goes to the combo
                            // box that names it.
                            clickItem(d, kSpecificRadio);
                            clickItem(d, kLandscapeRadio);
                        },
                        [&](HWND d) {
                            SetFocus(GetDlgItem(d, kPrinterCombo));
                            key(VK_END); // the last printer
                        },
                        [&](HWND d) {
                            SetFocus(GetDlgItem(d, kPaperCombo));
                            key(VK_END); // A4
                        },
                        [&](HWND d) {
                            SetFocus(GetDlgItem(d, kCopiesEdit));
                            // Selects the "1" already there, so that the result is 3 and not 13 or
                            // 31.
                            SendDlgItemMessage(d, kCopiesEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            type("3");
                        },
                        [&](HWND d) {
                            EXPECT_EQ(IsDlgButtonChecked(d, kSpecificRadio), BST_CHECKED);
                            testdisplay::saveWindowPng(d, docsPath("dialog-print-setup.png").c_str(),
                                                       testdisplay::Area::Window);
                            key(VK_RETURN);
                        }},
                       [&] { return PrintDlg(&pd); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.nCopies, 3);
    ASSERT_TRUE(pd.hDevMode);
    ASSERT_TRUE(pd.hDevNames);
    {
        // The handle is no pointer; GlobalLock gives one that may be used until the matching
        // GlobalUnlock.
        auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
        EXPECT_EQ(std::string(dm->dmDeviceName), last);
        EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
        EXPECT_EQ(dm->dmCopies, 3);
        // The three bits say which DEVMODE fields are valid. The mask leaves other bits out of the
        // check, since a printer may set more of them.
        EXPECT_EQ(dm->dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES), DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES);
        GlobalUnlock(pd.hDevMode);
        auto* dn = static_cast<const char*>(GlobalLock(pd.hDevNames));
        DEVNAMES header;
        // The block is raw bytes with the strings behind the header, so the header is copied out
        // instead of being read through a cast pointer.
        std::memcpy(&header, dn, sizeof header);
        // The offset counts from the start of the block, not from the end of the header.
        EXPECT_EQ(std::string(dn + header.wDeviceOffset), last);
        // DN_DEFAULTPRN would be set here if the default printer had been left chosen.
        EXPECT_EQ(header.wDefault, 0) << "a specific printer";
        GlobalUnlock(pd.hDevNames);
    }

    // A second call of the program without blocks starts from the remembered choice; Cancel
    // changes nothing and reports no error.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    // Null handles keep the next call from starting with freed blocks, and TearDown from freeing
    // them a second time.
    pd.hDevMode = HGLOBAL();
    pd.hDevNames = HGLOBAL();
    BOOL again = runModal({[&](HWND d) {
                               EXPECT_EQ(IsDlgButtonChecked(d, kSpecificRadio), BST_CHECKED);
                               EXPECT_EQ(IsDlgButtonChecked(d, kLandscapeRadio), BST_CHECKED);
                               EXPECT_EQ(itemText(d, kCopiesEdit), "3");
                               char paper[64] = {};
                               GetDlgItemText(d, kPaperCombo, paper, sizeof paper);
                               // The combo box text for the DMPAPER_A4 found in the first call's
                               // DEVMODE.
                               EXPECT_STREQ(paper, "A4 210 x 297 mm");
                               key(VK_ESCAPE);
                           }},
                          [&] { return PrintDlg(&pd); });
    EXPECT_FALSE(again);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The handles went in as null and must still be null, so TearDown has nothing to free here.
    EXPECT_FALSE(pd.hDevMode) << "Cancel hands out no block";
}

TEST_F(PrintDialogTest, CopiesOutOfRangeAreRefused) {
    PRINTDLG& pd = setup();
    BOOL ok = runModal({[&](HWND d) {
                            SetFocus(GetDlgItem(d, kCopiesEdit));
                            SendDlgItemMessage(d, kCopiesEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            // Enter tries to accept 0 copies. The dialog answers with a message
                            // box and stays open, so the second step gets the box and the third
                            // the dialog again.
                            type("0");
                            key(VK_RETURN);
                        },
                        [&](HWND box) {
                            EXPECT_NE(GetWindowTextLength(box), 0) << "the message box";
                            key(VK_RETURN);
                        },
                        [&](HWND d) {
                            // No SetFocus this time: the "2" reaches the copies box because the
                            // focus is there again after the message. The nCopies check below
                            // would fail otherwise.
                            SendDlgItemMessage(d, kCopiesEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            type("2");
                            key(VK_RETURN);
                        }},
                       [&] { return PrintDlg(&pd); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(pd.nCopies, 2);
    auto* dn = static_cast<const char*>(GlobalLock(pd.hDevNames));
    DEVNAMES header;
    std::memcpy(&header, dn, sizeof header);
    // No printer was picked, so the block is marked as the default and still carries that
    // printer's real name.
    EXPECT_EQ(header.wDefault, DN_DEFAULTPRN);
    EXPECT_EQ(std::string(dn + header.wDeviceOffset), platform::printing::defaultPrinter());
    GlobalUnlock(pd.hDevNames);
}

TEST_F(PrintDialogTest, PrintDialogReturnsTheRangeCopiesAndPrintToFile) {
    PRINTDLG& pd = setup();
    // Replaces PD_PRINTSETUP, so the Print dialog opens in place of Print Setup.
    pd.Flags = PD_NOSELECTION;
    pd.nMinPage = 1;
    pd.nMaxPage = 12;
    pd.nFromPage = 1;
    pd.nToPage = 12;
    BOOL ok = runModal({[&](HWND d) {
                            char caption[32] = {};
                            GetWindowText(d, caption, sizeof caption);
                            EXPECT_STREQ(caption, "Print");
                            // Pages 1 to 12 are filled in, but PD_PAGENUMS is not set, so "All" is
                            // chosen.
                            EXPECT_EQ(IsDlgButtonChecked(d, kAllRadio), BST_CHECKED);
                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kSelectionRadio))) << "PD_NOSELECTION";
                            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kPagesRadio)));
                            // rfind with position 0 tests for a prefix. The printer name that
                            // follows the bracket depends on the machine and is left out.
                            EXPECT_EQ(itemText(d, kPrinterText).rfind("Printer: Default Printer (", 0), 0u);
                            EXPECT_EQ(itemText(d, kCopiesEdit), "1");
                            // Typing a page number picks "Pages".
                            SetFocus(GetDlgItem(d, kFromEdit));
                            type("3");
                        },
                        [&](HWND d) {
                            EXPECT_EQ(IsDlgButtonChecked(d, kPagesRadio), BST_CHECKED);
                            SetFocus(GetDlgItem(d, kToEdit));
                            // The range allowed is 1 to 12, so Enter brings up a message in place
                            // of closing the dialog.
                            type("15"); // past nMaxPage
                            key(VK_RETURN);
                        },
                        [&](HWND box) {
                            EXPECT_NE(GetWindowTextLength(box), 0) << "the message box";
                            key(VK_RETURN);
                        },
                        [&](HWND d) {
                            // After the message the focus is back on the box at fault, which lets
                            // the next line select its text without moving the focus.
                            EXPECT_EQ(GetFocus(), GetDlgItem(d, kToEdit));
                            SendDlgItemMessage(d, kToEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            type("5");
                        },
                        [&](HWND d) {
                            SetFocus(GetDlgItem(d, kCopiesEdit));
                            SendDlgItemMessage(d, kCopiesEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                            type("2");
                        },
                        [&](HWND d) { clickItem(d, kPrintToFileBox); },
                        [&](HWND d) {
                            EXPECT_EQ(itemText(d, kFromEdit), "3");
                            EXPECT_EQ(itemText(d, kToEdit), "5");
                            EXPECT_EQ(itemText(d, kCopiesEdit), "2");
                            EXPECT_EQ(IsDlgButtonChecked(d, kPrintToFileBox), BST_CHECKED);
                            testdisplay::saveWindowPng(d, docsPath("dialog-print.png").c_str(),
                                                       testdisplay::Area::Window);
                            key(VK_RETURN);
                        }},
                       [&] { return PrintDlg(&pd); });
    ASSERT_TRUE(ok);
    // Masked to the three flags the choice decides: "Pages" and print to file are on, "Selection"
    // is off, whatever the other bits are.
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE), PD_PAGENUMS | PD_PRINTTOFILE);
    EXPECT_EQ(pd.nFromPage, 3);
    EXPECT_EQ(pd.nToPage, 5);
    EXPECT_EQ(pd.nCopies, 2);
    ASSERT_TRUE(pd.hDevMode);
    auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
    // The copies come back twice, in nCopies and in the DEVMODE, and the two must agree.
    EXPECT_EQ(dm->dmCopies, 2);
    GlobalUnlock(pd.hDevMode);

    // Called again with those pages, the dialog shows them; "All" clears PD_PAGENUMS and leaves
    // the page numbers alone.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    pd.hDevMode = HGLOBAL();
    pd.hDevNames = HGLOBAL();
    // Flags still holds what the first call returned. PD_PAGENUMS stays, so the dialog opens on
    // "Pages"; PD_PRINTTOFILE goes, so that the final check can expect none of the three.
    pd.Flags &= ~PD_PRINTTOFILE;
    ok = runModal({[&](HWND d) {
                       EXPECT_EQ(IsDlgButtonChecked(d, kPagesRadio), BST_CHECKED);
                       EXPECT_EQ(itemText(d, kFromEdit), "3");
                       EXPECT_EQ(itemText(d, kToEdit), "5");
                       clickItem(d, kAllRadio);
                   },
                   [&](HWND) { key(VK_RETURN); }},
                  [&] { return PrintDlg(&pd); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE), 0u);
    // "All" was chosen, yet the 3 from the first call is still there: a cleared PD_PAGENUMS is the
    // sign that the range does not apply.
    EXPECT_EQ(pd.nFromPage, 3);
}

TEST_F(PrintDialogTest, SetupButtonOpensPrintSetupOverTheSameChoice) {
    PRINTDLG& pd = setup();
    pd.Flags = PD_NOPAGENUMS | PD_HIDEPRINTTOFILE;
    const std::string last = platform::printing::printers().back();
    BOOL ok = runModal({[&](HWND d) {
                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kPagesRadio))) << "PD_NOPAGENUMS";
                            // PD_HIDEPRINTTOFILE removes the box, so the handle is null, whereas
                            // PD_NOPAGENUMS leaves the radio button in place but disabled.
                            EXPECT_FALSE(GetDlgItem(d, kPrintToFileBox)) << "PD_HIDEPRINTTOFILE";
                            // Opens Print Setup on top of the Print dialog, so the next three
                            // steps act on that second window.
                            clickItem(d, kSetupButton);
                        },
                        [&](HWND s) {
                            char caption[32] = {};
                            GetWindowText(s, caption, sizeof caption);
                            EXPECT_STREQ(caption, "Print Setup");
                            // In Print Setup this id, 1057, is the specific printer; in the Print
                            // dialog below it the same number is "Selection". The caption check
                            // makes sure that s is the right window.
                            clickItem(s, kSpecificRadio);
                            clickItem(s, kLandscapeRadio);
                        },
                        [&](HWND s) {
                            SetFocus(GetDlgItem(s, kPrinterCombo));
                            key(VK_END);
                        },
                        [&](HWND) { key(VK_RETURN); },
                        [&](HWND d) {
                            // Back in the Print dialog after Setup's OK: the line now names the
                            // chosen printer, without the "Default Printer" it shows when none was
                            // picked.
                            EXPECT_EQ(itemText(d, kPrinterText), "Printer: " + last);
                            key(VK_RETURN);
                        }},
                       [&] { return PrintDlg(&pd); });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(pd.hDevMode);
    auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
    // The choice made in Setup reaches the caller through the DEVMODE of the outer dialog, once
    // that is accepted too.
    EXPECT_EQ(std::string(dm->dmDeviceName), last);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(pd.hDevMode);
    // Going through Setup leaves the range at "All".
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), 0u);
}

} // namespace
