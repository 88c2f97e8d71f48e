// MessageBox: the buttons of each type and the ids they return, the default button, Esc, the
// owner disabled while the box is up, and task-modal boxes without an owner.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

#include <string>

#include "platform/dialogs.h"
#include "tests/support/dialog_driver.h"

namespace {

using namespace dialogtest;

std::string docsPath(const char* name) { return testsupport::screenshotPath(name); }

// Googletest builds a new fixture for each test, so every test starts with its own install() and
// leaves neither an idle hook nor a window for the next one.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { testdisplay::install(); }
    void TearDown() override {
        // The hook goes first, so that none set during the test is still in place while the
        // windows are destroyed.
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
    }
    HWND makeWindow(const char* title) {
        // Static, because the window class outlasts the fixture object: a second call, in the same
        // test or a later one, must not register the name again.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "MsgBoxTestOwner";
            RegisterClass(&wc);
            registered = true;
        }
        HWND w = CreateWindow("MsgBoxTestOwner", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
        // Handles the messages that creating and showing the window left behind, so that a test
        // starts from a settled window.
        testdisplay::pumpUntilIdle();
        return w;
    }
};

TEST_F(MessageBoxTest, EachTypeReturnsTheIdOfTheButtonPressed) {
    struct Case {
        const char* what;
        UINT type;
        std::vector<Step> steps;
        int expected;
    };
    // Where one key would prove little, a second step shows the state. With MB_YESNO, Esc must
    // leave the box open, so the Enter after it presses the default Yes and gives IDYES. With
    // MB_OKCANCEL, Tab moves the focus from OK to Cancel, so Enter gives IDCANCEL.
    const std::vector<Case> cases = {
        {"OK by Enter", MB_OK, {[](HWND) { key(VK_RETURN); }}, IDOK},
        {"OK by Esc", MB_OK | MB_ICONINFORMATION, {[](HWND) { key(VK_ESCAPE); }}, IDOK},
        {"Cancel by Esc", MB_OKCANCEL, {[](HWND) { key(VK_ESCAPE); }}, IDCANCEL},
        {"No by its mnemonic", MB_YESNO | MB_ICONQUESTION, {[](HWND) { key('N'); }}, IDNO},
        {"Esc does nothing without Cancel", MB_YESNO,
         {[](HWND) { key(VK_ESCAPE); }, [](HWND) { key(VK_RETURN); }}, IDYES},
        {"the second button as default", MB_YESNOCANCEL | MB_DEFBUTTON2, {[](HWND) { key(VK_RETURN); }}, IDNO},
        {"Cancel by a click", MB_YESNOCANCEL | MB_ICONEXCLAMATION, {[](HWND d) { clickItem(d, IDCANCEL); }}, IDCANCEL},
        {"Tab then Enter", MB_OKCANCEL, {[](HWND) { key(VK_TAB); }, [](HWND) { key(VK_RETURN); }}, IDCANCEL},
        {"Retry", MB_ABORTRETRYIGNORE | MB_ICONSTOP, {[](HWND) { key('R'); }}, IDRETRY},
        {"a close request is Cancel", MB_RETRYCANCEL, {[](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }}, IDCANCEL},
    };
    for (const Case& c : cases) {
        // MessageBox returns only when the box is closed, so the input is handed to runModal
        // beforehand and the call itself is wrapped in a lambda.
        int result = runModal(c.steps, [&] { return MessageBox(HWND(), "Proceed with the operation?", "Question", c.type); });
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST_F(MessageBoxTest, OwnerIsDisabledAndTaskModalDisablesEveryWindow) {
    HWND owner = makeWindow("Owner");
    HWND other = makeWindow("Other");
    // The disabled state lasts only while the box is up, so it is checked inside the step.
    int result = runModal({[&](HWND box) {
                              EXPECT_FALSE(IsWindowEnabled(owner));
                              EXPECT_TRUE(IsWindowEnabled(other));
                              EXPECT_EQ(GetParent(box), owner);
                              char title[64];
                              GetWindowText(box, title, sizeof title);
                              EXPECT_STREQ(title, "Tolvera");
                              testdisplay::saveWindowPng(box, docsPath("dialog-messagebox.png").c_str(), testdisplay::Area::Window);
                              // Comes last, since it closes the box. No MB_DEFBUTTON flag is
                              // given, so Enter presses the first button, Yes.
                              key(VK_RETURN);
                          }},
                          [&] {
                              return MessageBox(owner, "The file has changed.\nDo you want to save the changes?",
                                                "Tolvera", MB_YESNOCANCEL | MB_ICONQUESTION);
                          });
    EXPECT_EQ(result, IDYES);
    // Also needed by the second half: an owner still disabled here would make its check pass for
    // the wrong reason.
    EXPECT_TRUE(IsWindowEnabled(owner));

    // Without an owner there is no single window to disable, so MB_TASKMODAL disables both,
    // including the one the first box left enabled.
    result = runModal({[&](HWND box) {
                          EXPECT_FALSE(IsWindowEnabled(owner));
                          EXPECT_FALSE(IsWindowEnabled(other));
                          EXPECT_EQ(GetParent(box), HWND());
                          testdisplay::saveWindowPng(box, docsPath("dialog-messagebox-stop.png").c_str(), testdisplay::Area::Window);
                          key(VK_RETURN);
                      }},
                      [&] { return MessageBox(HWND(), "Cannot open the file.", "Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL); });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(other));
}

} // namespace
