// The Help button of every common dialog shown with its _SHOWHELP flag sends the owner the
// registered "commdlg_help" message, with the dialog and the caller's structure.
#include <optional>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "platform/commdlg.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace dialogtest;

// Checks that the Help button of the file, colour, font and print setup dialogs reaches the owner
// window. SetUp creates an owner whose window procedure, ownerProc, records the help message in
// g_seen; clickHelpIn opens a dialog, clicks Help, cancels, and compares the record with the
// dialog's handle and the address of the caller's structure. The structure passed must have
// hwndOwner set to m_owner, or the message would have nowhere to arrive. The last test opens print
// setup without the flag and expects no button.
constexpr int kHelpButton = 1038;

struct HelpSeen {
    int count = 0;
    WPARAM dialog = 0;
    LPARAM structure = 0;
};
// Global because ownerProc is a plain function that knows nothing of the fixture. It outlives a
// test, so SetUp clears it.
HelpSeen g_seen;

LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The number belonging to the string is given out at run time, so it cannot be a case label;
    // registering the same string again returns the same number.
    if (message == RegisterWindowMessage(HELPMSGSTRING)) {
        ++g_seen.count;
        g_seen.dialog = wParam;
        g_seen.structure = lParam;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any window exists, so that the test runs with a fresh folder of its own from
        // the start.
        m_windir.emplace("TOLVERA_WINDIR", m_windows.path().string());
        testdisplay::install();
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "HelpOwner";
        RegisterClass(&wc);
        m_owner = CreateWindow("HelpOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
        // Without this the count of the previous test would remain and the check for exactly 1
        // would fail.
        g_seen = {};
    }
    void TearDown() override {
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
        // Ends the setting while the folder it names still exists.
        m_windir.reset();
    }
    // Opens the dialog, clicks Help, checks the owner heard of it with this dialog, then cancels.
    void clickHelpIn(const std::function<BOOL()>& open, const void* structure) {
        WPARAM shown = 0;
        BOOL ok = runModal({[&](HWND d) {
                                // The handle as a number, the form in which wParam carries it,
                                // kept for the comparison after the dialog has closed.
                                shown = WPARAM(d.value());
                                clickItem(d, kHelpButton);
                            },
                            [&](HWND d) {
                                // The count is already 1 while the dialog is still open, so the
                                // message does not wait for the call to return.
                                EXPECT_EQ(g_seen.count, 1);
                                EXPECT_TRUE(IsWindow(d)) << "Help leaves the dialog open";
                                key(VK_ESCAPE);
                            }},
                           open);
        EXPECT_FALSE(ok);
        EXPECT_EQ(g_seen.count, 1);
        EXPECT_EQ(g_seen.dialog, shown);
        // Compares addresses: the owner must get the caller's own structure, not a copy.
        EXPECT_EQ(g_seen.structure, reinterpret_cast<LPARAM>(structure));
    }
    testsupport::TempDir m_windows;
    std::optional<testsupport::ScopedEnv> m_windir;
    HWND m_owner;
};

TEST_F(HelpTest, FileDialog) {
    testsupport::TempDir dir;
    // lpstrInitialDir points into this string, so it has to live until the call returns.
    const std::string initial = dir.path().string();
    char file[256] = {};
    OPENFILENAME o;
    o.lStructSize = kOpenFileNameClassicSize;
    o.hwndOwner = m_owner;
    o.lpstrFilter = "All Files (*.*)\0*.*\0";
    o.nFilterIndex = 1;
    o.lpstrFile = file;
    o.nMaxFile = sizeof file;
    o.lpstrInitialDir = initial.c_str();
    o.Flags = OFN_SHOWHELP | OFN_NOCHANGEDIR;
    clickHelpIn([&] { return GetOpenFileName(&o); }, &o);
}

TEST_F(HelpTest, ColorDialog) {
    std::array<COLORREF, 16> custom{};
    CHOOSECOLOR c;
    c.lStructSize = kChooseColorClassicSize;
    c.hwndOwner = m_owner;
    c.lpCustColors = custom.data();
    c.Flags = CC_SHOWHELP;
    clickHelpIn([&] { return ChooseColor(&c); }, &c);
}

TEST_F(HelpTest, FontDialog) {
    // Zeroed, and CF_INITTOLOGFONTSTRUCT is not set, so the dialog is not asked to start from it.
    LOGFONT font{};
    CHOOSEFONT c;
    c.lStructSize = kChooseFontClassicSize;
    c.hwndOwner = m_owner;
    c.lpLogFont = &font;
    c.Flags = CF_SCREENFONTS | CF_SHOWHELP;
    clickHelpIn([&] { return ChooseFont(&c); }, &c);
}

TEST_F(HelpTest, PrintSetupDialog) {
    PRINTDLG pd;
    pd.lStructSize = kPrintDlgClassicSize;
    pd.hwndOwner = m_owner;
    pd.Flags = PD_PRINTSETUP | PD_SHOWHELP;
    clickHelpIn([&] { return PrintDlg(&pd); }, &pd);
}

TEST_F(HelpTest, NoHelpButtonWithoutTheFlag) {
    PRINTDLG pd;
    pd.lStructSize = kPrintDlgClassicSize;
    pd.hwndOwner = m_owner;
    // The same structure as in the test above but for PD_SHOWHELP, so a missing button can be put
    // down to the flag.
    pd.Flags = PD_PRINTSETUP;
    BOOL ok = runModal({[&](HWND d) {
                           EXPECT_FALSE(GetDlgItem(d, kHelpButton));
                           key(VK_ESCAPE);
                       }},
                       [&] { return PrintDlg(&pd); });
    EXPECT_FALSE(ok);
}

} // namespace
