// RegisterWindowMessage: numbers from the desktop's atom table, the same for the same name.
#include "platform/atoms.h"
#include "platform/clipboard.h"
#include "tests/platform/user/user_fixture.h"

namespace {

TEST(RegisterWindowMessage, OneNumberPerNameInTheRegisteredRange) {
    ASSERT_FALSE(usertest::kDesktopDir.empty());
    const UINT help = RegisterWindowMessage("commdlg_help");
    // Named atoms occupy 0xC000 to 0xFFFF, which keeps registered messages clear of the WM_USER
    // and WM_APP ranges.
    ASSERT_GE(help, 0xC000u);
    EXPECT_LE(help, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("COMMDLG_HELP"), help) << "names are compared without regard to case";
    // The number is the desktop's atom, which is what other programs of the desktop get too.
    EXPECT_EQ(GlobalFindAtom("commdlg_help"), ATOM(help));
    // Clipboard formats draw on the same atom table, so one name gives one number for both uses.
    EXPECT_EQ(RegisterClipboardFormat("commdlg_help"), help);

    const UINT other = RegisterWindowMessage("commdlg_FileNameOK");
    EXPECT_GE(other, 0xC000u);
    EXPECT_NE(other, help);

    // Zero is the failure value, returned for an empty name and for a null one.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

class RegisteredMessageTest : public usertest::UserTest {};

TEST_F(RegisteredMessageTest, ReachesAWindowLikeAnyOtherMessage) {
    const UINT message = RegisterWindowMessage("Tolvera test message");
    ASSERT_NE(message, 0u);
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND hwnd, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The procedure looks the number up by name at each call, in different case from the
        // sender, and still has to match. Returning w + 1 turns the 41 sent below into 42, which
        // shows that wParam arrived and the result came back.
        if (m == RegisterWindowMessage("tolvera TEST message")) return LRESULT(w + 1);
        return DefWindowProc(hwnd, m, w, l);
    };
    wc.lpszClassName = "RegisteredMessageWindow";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd = CreateWindow("RegisteredMessageWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SendMessage(hwnd, message, 41, 0), 42);
    DestroyWindow(hwnd);
    // The window has to be destroyed first, since a class can't be unregistered while windows of
    // it exist.
    UnregisterClass("RegisteredMessageWindow", HINSTANCE());
}

} // namespace
