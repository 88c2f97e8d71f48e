// GetOpenFileName and GetSaveFileName driven by injected input: the structure they fill, the
// prompts, and the size check of the structure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/commdlg.h"
#include "platform/listbox.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace dialogtest;

// Runs the Open and Save dialogs on a small temporary folder and checks the path, title, offsets
// and filter index they hand back. SetUp makes the folder the home folder and fills it; ofn()
// builds a structure whose buffers belong to the fixture, and runModal plays the input steps while
// the dialog call is running. A message box raised by the dialog takes a step of its own, so the
// steps must follow the order in which windows come up. The controls are addressed by their
// numeric ids, with 1152 the file name box.
std::string docsPath(const char* name) { return testsupport::screenshotPath(name); }

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        // The test's folder is the home folder: the dialog shows it as "~", so that its picture
        // in docs/ names no folder of the machine that made it.
        if (const char* home = std::getenv("HOME")) m_oldHome = home;
        // m_oldHome is a copy of the old value, needed because the pointer from getenv may no
        // longer be valid after this call.
        setenv("HOME", m_dirText.c_str(), 1);
        testsupport::writeFileBytes(m_dir.file("notes.txt"), "n");
        // The upper-case extension checks that the *.txt filter ignores case; data.dat is there to
        // be filtered out, and the folder "sub" must not be counted among the files.
        testsupport::writeFileBytes(m_dir.file("Report.TXT"), "r");
        testsupport::writeFileBytes(m_dir.file("data.dat"), "d");
        std::filesystem::create_directory(m_dir.path() / "sub");
    }
    void TearDown() override {
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
        // An unset HOME is not the same as an empty one, so the optional decides between setting
        // it back and removing it.
        if (m_oldHome)
            setenv("HOME", m_oldHome->c_str(), 1);
        else
            unsetenv("HOME");
    }
    // GetClassInfo succeeds for a registered class; wc just receives the details and is not read.
    // Tests that open a dialog skip themselves when one of the three classes is missing.
    bool controlsThere() {
        WNDCLASS wc;
        return GetClassInfo(HINSTANCE(), "ComboBox", &wc) && GetClassInfo(HINSTANCE(), "ListBox", &wc) &&
               GetClassInfo(HINSTANCE(), "Edit", &wc);
    }
    OPENFILENAME ofn(DWORD flags) {
        OPENFILENAME o;
        o.lStructSize = kOpenFileNameClassicSize;
        // Pairs of label and pattern, each string ended by a zero. The zero the compiler adds
        // after the last one makes the double zero that ends the list.
        o.lpstrFilter = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
        // Counted from 1, so this is the *.txt pair.
        o.nFilterIndex = 1;
        o.lpstrFile = m_file;
        o.nMaxFile = sizeof m_file;
        o.lpstrFileTitle = m_title;
        o.nMaxFileTitle = sizeof m_title;
        o.lpstrInitialDir = m_dirText.c_str();
        o.Flags = flags | OFN_NOCHANGEDIR;
        return o;
    }
    testsupport::TempDir m_dir;
    // Initialised from m_dir, so it must stay declared below it. HOME is set from this string and
    // lpstrInitialDir points into it.
    std::string m_dirText = m_dir.path().string();
    char m_file[256] = {};
    char m_title[64] = {};
    std::optional<std::string> m_oldHome;
};

TEST_F(FileDialogTest, StructureSizeIsCheckedBeforeAnyDialog) {
    OPENFILENAME o = ofn(0);
    o.lStructSize = 76;
    EXPECT_FALSE(GetOpenFileName(&o));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(FileDialogTest, OpenFillsPathTitleOffsetsAndFilterIndex) {
    if (!controlsThere()) GTEST_SKIP() << "the ComboBox class is not there yet";
    OPENFILENAME o = ofn(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    BOOL ok = runModal({[&](HWND d) {
                            // m_file is empty on entry, so the name box shows the pattern of the
                            // chosen filter.
                            EXPECT_EQ(itemText(d, 1152), "*.txt");
                            EXPECT_EQ(SendDlgItemMessage(d, 1120, LB_GETCOUNT, 0, 0), 2) << "notes.txt and Report.TXT";
                            EXPECT_EQ(itemText(d, 1088), "~") << "the home folder, by its short name";
                            char place[64] = {};
                            SendDlgItemMessage(d, 1137, CB_GETLBTEXT, 0, LPARAM(place));
                            EXPECT_STREQ(place, "~");
                            testdisplay::saveWindowPng(d, docsPath("dialog-open.png").c_str(), testdisplay::Area::Window);
                            // No such file is in the folder, and OFN_FILEMUSTEXIST turns Enter
                            // into a message box, the window of the next step.
                            type("missing.txt");
                            key(VK_RETURN);
                        },
                        [&](HWND box) {
                            EXPECT_NE(GetWindowTextLength(box), 0) << "the file-not-found message";
                            key(VK_RETURN);
                        },
                        [&](HWND) {
                            key(VK_TAB, testdisplay::Shift);
                        },
                        [&](HWND d) {
                            SetFocus(GetDlgItem(d, 1152));
                            // Upper case on purpose: the result must carry the spelling found on
                            // disk.
                            SetDlgItemText(d, 1152, "NOTES.TXT");
                            key(VK_RETURN);
                        }},
                       [&] { return GetOpenFileName(&o); });
    ASSERT_TRUE(ok);
    std::string expected = m_dirText + "/notes.txt";
    EXPECT_EQ(std::string(m_file), expected) << "the name as it is on disk";
    EXPECT_STREQ(m_title, "notes.txt");
    EXPECT_EQ(o.nFileOffset, m_dirText.size() + 1);
    // Both offsets count from the start of the path. With the folder "/tmp/a", 6 characters, the
    // name starts at 7, and the extension at 7 + 6 = 13, since "notes." takes 6.
    EXPECT_EQ(o.nFileExtension, m_dirText.size() + 1 + 6);
    EXPECT_EQ(o.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
    if (!controlsThere()) GTEST_SKIP() << "the ComboBox class is not there yet";
    OPENFILENAME o = ofn(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    o.lpstrDefExt = "txt";
    BOOL ok = runModal({[&](HWND d) {
                            // The folder holds notes.txt but no "notes", so the question about
                            // replacing comes up because the default extension is added before the
                            // dialog looks for the file. "fresh" becomes fresh.txt, which does not
                            // exist, and no question follows.
                            SetDlgItemText(d, 1152, "notes");
                            key(VK_RETURN);
                        },
                        [&](HWND) { key('N'); }, // "No": do not replace; the dialog stays
                        [&](HWND d) {
                            SetDlgItemText(d, 1152, "fresh");
                            key(VK_RETURN);
                        }},
                       [&] { return GetSaveFileName(&o); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(m_file), m_dirText + "/fresh.txt");
    EXPECT_STREQ(m_title, "fresh.txt");

    // Cancel returns FALSE with no error.
    BOOL cancelled = runModal({[&](HWND) { key(VK_ESCAPE); }}, [&] { return GetSaveFileName(&o); });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

} // namespace
