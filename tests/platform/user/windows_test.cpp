// Creation and destruction order, the deferred freeing of a window destroyed by its own handler,
// window longs and the subclassing chain.
#include <algorithm>
#include <functional>
#include <iterator>

#include "tests/platform/user/user_fixture.h"

using namespace usertest;

namespace {

class WindowsTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        registerLogging("LogWindow");
    }
};

TEST_F(WindowsTest, CreationSendsTheClassicSequence) {
    HWND top = CreateWindow("LogWindow", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    ASSERT_TRUE(top);
    EXPECT_EQ(messagesOf(top, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                               WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                 WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), top);

    messageLog().clear();
    HWND child = CreateWindow("LogWindow", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, top, HMENU(WORD(17)), HINSTANCE(), nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetDlgCtrlID(child), 17);
    EXPECT_EQ(GetParent(child), top);
    const Logged* notify = lastOf(top, WM_PARENTNOTIFY);
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(notify->wParam, WPARAM(WM_CREATE));
    EXPECT_EQ(LOWORD(DWORD(notify->lParam)), child.value());
    EXPECT_EQ(HIWORD(DWORD(notify->lParam)), 17);
    // The child's own messages: no minmax, no activation.
    EXPECT_EQ(messagesOf(child, {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_ACTIVATE}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
}

TEST_F(WindowsTest, DestroySendsDestroyParentFirstAndNcDestroyChildFirst) {
    HWND top = CreateWindow("LogWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND child = CreateWindow("LogWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, HMENU(WORD(1)), HINSTANCE(), nullptr);
    HWND grandchild = CreateWindow("LogWindow", "", WS_CHILD, 0, 0, 10, 10, child, HMENU(WORD(2)), HINSTANCE(), nullptr);
    HWND owned = CreateWindow("LogWindow", "", WS_POPUP, 0, 0, 10, 10, top, HMENU(), HINSTANCE(), nullptr);
    messageLog().clear();

    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : messageLog())
        if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) order.emplace_back(l.hwnd, l.message);
    std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {top, WM_DESTROY},        {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetActiveWindow(), HWND());
}

// DCs taken with GetDC and still held when their window goes draw nothing after it (its surface
// is freed), release cleanly, and leave the DCs of other windows drawing where they did; DCs
// released in between, in any order, are out of the reckoning.
TEST_F(WindowsTest, DestroyingAWindowDetachesOnlyItsHeldDCs) {
    HWND top = CreateWindow("LogWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND child = CreateWindow("LogWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, HMENU(WORD(1)), HINSTANCE(), nullptr);
    HWND other = CreateWindow("LogWindow", "", WS_POPUP | WS_VISIBLE, 200, 0, 60, 60, HWND(), HMENU(), HINSTANCE(), nullptr);
    pump();
    HDC otherDC = GetDC(other);
    HDC released1 = GetDC(top);
    HDC topDC = GetDC(top);
    HDC released2 = GetDC(child);
    HDC childDC = GetDC(child);
    EXPECT_EQ(ReleaseDC(top, released1), 1);
    EXPECT_EQ(ReleaseDC(child, released2), 1);

    ASSERT_TRUE(DestroyWindow(top));
    const RECT all{0, 0, 100, 100};
    const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    FillRect(topDC, &all, black);
    FillRect(childDC, &all, black);
    EXPECT_EQ(ReleaseDC(top, topDC), 1);
    EXPECT_EQ(ReleaseDC(child, childDC), 1);

    EXPECT_EQ(pixel(other, 5, 5), gdi::kWhitePixel);
    FillRect(otherDC, &all, black);
    EXPECT_EQ(pixel(other, 5, 5), gdi::kBlackPixel);
    EXPECT_EQ(ReleaseDC(other, otherDC), 1);
}

LRESULT selfDestroying(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        DestroyWindow(hwnd);
        // The handle is dead at once, yet the window's memory lives until this handler returns.
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE), 0);
        return 5;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowsTest, WindowDestroyedInsideItsOwnHandlerIsFreedAfterwards) {
    WNDCLASS wc;
    wc.lpfnWndProc = selfDestroying;
    wc.lpszClassName = "SelfDestroying";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("SelfDestroying", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(WindowsTest, ClassesAndLongs) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 6;
    wc.cbClsExtra = 4;
    wc.lpszClassName = "Extra";
    ATOM atom = RegisterClass(&wc);
    EXPECT_NE(atom, 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "a second class of the same name";
    std::string tooLong(49, 'x');
    wc.lpszClassName = tooLong.c_str();
    EXPECT_EQ(RegisterClass(&wc), 0);

    HWND hwnd = CreateWindow("extra", "Title", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SetWindowWord(hwnd, 4, 0x1234), 0);
    EXPECT_EQ(GetWindowWord(hwnd, 4), 0x1234);
    EXPECT_EQ(SetWindowLong(hwnd, 0, 0x11223344), 0);
    EXPECT_EQ(GetWindowLong(hwnd, 0), 0x11223344);
    EXPECT_EQ(GetWindowLong(hwnd, 4), 0) << "past the extra bytes";
    EXPECT_EQ(SetClassLong(hwnd, 0, 99), 0);
    EXPECT_EQ(GetClassLong(hwnd, 0), 99);
    char name[64];
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), 5);
    EXPECT_STREQ(name, "Extra");
    EXPECT_FALSE(UnregisterClass("Extra", HINSTANCE())) << "a window of the class exists";

    char text[4];
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 3);
    EXPECT_STREQ(text, "Tit");
    EXPECT_EQ(GetWindowTextLength(hwnd), 5);
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("Extra", HINSTANCE()));
}

std::vector<std::string> g_chain;
WNDPROC g_originalProc = nullptr;
WNDPROC g_firstProc = nullptr;

LRESULT originalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) g_chain.push_back("original");
    return DefWindowProc(hwnd, message, wParam, lParam);
}
LRESULT firstSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) g_chain.push_back("first");
    return CallWindowProc(g_originalProc, hwnd, message, wParam, lParam);
}
LRESULT secondSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        g_chain.push_back("second");
        if (wParam == 1) return 77; // eaten
    }
    return CallWindowProc(g_firstProc, hwnd, message, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingChain) {
    WNDCLASS wc;
    wc.lpfnWndProc = originalProc;
    wc.lpszClassName = "Subclassed";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("Subclassed", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    g_originalProc = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, LONG_PTR(firstSubclass)));
    EXPECT_EQ(g_originalProc, originalProc);
    g_firstProc = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, LONG_PTR(secondSubclass)));
    EXPECT_EQ(g_firstProc, firstSubclass);

    g_chain.clear();
    SendMessage(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(g_chain, (std::vector<std::string>{"second", "first", "original"}));
    g_chain.clear();
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 1, 0), 77);
    EXPECT_EQ(g_chain, (std::vector<std::string>{"second"}));

    // Unhooking restores the previous procedure; the class keeps its own.
    SetWindowLong(hwnd, GWL_WNDPROC, LONG_PTR(g_firstProc));
    g_chain.clear();
    PostMessage(hwnd, WM_USER, 0, 0);
    pump();
    EXPECT_EQ(g_chain, (std::vector<std::string>{"first", "original"}));
    EXPECT_EQ(GetClassLong(hwnd, GCL_WNDPROC), LONG_PTR(originalProc));
}

TEST_F(WindowsTest, FramedWindowRectIncludesTheNativeFrame) {
    HWND top = CreateWindow("LogWindow", "", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, HWND(), HMENU(), HINSTANCE(), nullptr);
    RECT window, client;
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    gdi::Rect insets = display::TestBackend::kFrameInsets;
    EXPECT_EQ(window, (RECT{100, 100, 400, 300}));
    EXPECT_EQ(client.right, 300 - insets.left - insets.right);
    EXPECT_EQ(client.bottom, 200 - insets.top - insets.bottom);
    POINT p{0, 0};
    ClientToScreen(top, &p);
    EXPECT_EQ(p, (POINT{SHORT(100 + insets.left), SHORT(100 + insets.top)}));
    const display::TestNative* native = m_display->native(user::nativeOf(top));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->rect, (gdi::Rect{100 + insets.left, 100 + insets.top, 400 - insets.right, 300 - insets.bottom}));

    // A child with WS_BORDER: one pixel of border, drawn black by us.
    HWND child = CreateWindow("LogWindow", "", WS_CHILD | WS_BORDER | WS_VISIBLE, 10, 10, 40, 30, top, HMENU(WORD(1)),
                              HINSTANCE(), nullptr);
    GetClientRect(child, &client);
    EXPECT_EQ(client, (RECT{0, 0, 38, 28}));
    ShowWindow(top, SW_SHOW);
    pump();
    EXPECT_EQ(pixel(top, 10, 10), gdi::kBlackPixel);
    EXPECT_EQ(pixel(top, 49, 39), gdi::kBlackPixel);
}

// The window manager hears which native window an owned one belongs to (so that it stacks and
// minimises with it), and that a window of its own belongs to nobody.
TEST_F(WindowsTest, OwnedWindowsTellTheWindowManagerTheirOwner) {
    HWND main = CreateWindow("LogWindow", "", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
    HWND dialog = CreateWindow("LogWindow", "", WS_POPUP | WS_CAPTION, 40, 40, 200, 100, main, HMENU(),
                               HINSTANCE(), nullptr);
    HWND popup = CreateWindow("LogWindow", "", WS_POPUP | WS_BORDER, 60, 60, 50, 50, dialog, HMENU(),
                              HINSTANCE(), nullptr);
    auto ownerOf = [&](HWND hwnd) { return m_display->native(user::nativeOf(hwnd))->owner; };
    EXPECT_EQ(ownerOf(main), 0u);
    EXPECT_EQ(ownerOf(dialog), user::nativeOf(main));
    EXPECT_EQ(ownerOf(popup), user::nativeOf(dialog));
    DestroyWindow(main);
}

// An owned window stays above its owner whatever raises the owner (activating it, SetWindowPos,
// a click the window manager took to raise it natively): in the stacking order USER hit-tests
// with, and on the screen, where nothing else keeps it there without a window manager.
TEST_F(WindowsTest, OwnedWindowsStayAboveTheirOwner) {
    HWND main = CreateWindow("LogWindow", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
    HWND other = CreateWindow("LogWindow", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 10, 200, 200,
                              HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND dialog = CreateWindow("LogWindow", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 200, 150,
                               main, HMENU(), HINSTANCE(), nullptr);
    HWND editor = CreateWindow("LogWindow", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 60, 80, 80, 40, dialog,
                               HMENU(), HINSTANCE(), nullptr);
    pump();
    auto stackedAbove = [&](HWND upper, HWND lower) {
        const std::vector<HWND>& z = user::topLevelWindows(); // topmost first
        const auto u = std::find(z.begin(), z.end(), upper), l = std::find(z.begin(), z.end(), lower);
        std::vector<display::NativeId> natives; // bottom first
        for (const display::TestNative* n : m_display->natives()) natives.push_back(n->id);
        const auto nu = std::find(natives.begin(), natives.end(), user::nativeOf(upper));
        const auto nl = std::find(natives.begin(), natives.end(), user::nativeOf(lower));
        return u < l && nu > nl;
    };
    const std::function<void()> raisers[] = {
        [&] { SetActiveWindow(other); SetActiveWindow(main); },
        [&] { SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
        [&] { BringWindowToTop(main); },
        [&] { clickAt(200, 250); }, // on the main window, beside the dialog
    };
    for (std::size_t i = 0; i < std::size(raisers); ++i) {
        raisers[i]();
        pump();
        EXPECT_TRUE(stackedAbove(dialog, main)) << "raiser " << i;
        EXPECT_TRUE(stackedAbove(editor, dialog)) << "raiser " << i;
        EXPECT_TRUE(stackedAbove(main, other)) << "raiser " << i;
    }
    // Hit testing follows: a click where the dialog covers the main window is the dialog's.
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(WindowFromPoint(POINT{SHORT(r.right - 10), SHORT(r.bottom - 10)}), dialog);
    DestroyWindow(main);
    DestroyWindow(other);
}

// The window manager's frame offers what the window's styles have: a fixed dialog no sizing,
// no minimise and no maximise box.
TEST_F(WindowsTest, FrameControlsFollowTheStyles) {
    struct Case {
        DWORD style;
        display::FrameControls controls;
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, {true, true, true, true}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, {false, false, false, true}},
        {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, {false, true, false, true}},
        {WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        HWND hwnd = CreateWindow("LogWindow", "", c.style, 10, 10, 200, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
        const display::TestNative* native = m_display->native(user::nativeOf(hwnd));
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->controls, c.controls) << std::hex << c.style;
        DestroyWindow(hwnd);
    }
}

// Disabling the active window (a dialog box's owner, just before the dialog takes over) leaves
// the activation where it is: handing it on would activate and raise another window of the
// program over the owner, under the dialog about to show.
TEST_F(WindowsTest, DisablingTheActiveWindowActivatesNoOther) {
    HWND main = CreateWindow("LogWindow", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
    HWND composer = CreateWindow("LogWindow", "Composer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                                 200, HWND(), HMENU(), HINSTANCE(), nullptr);
    pump();
    ASSERT_EQ(GetActiveWindow(), composer);
    const display::NativeId mainNative = user::nativeOf(main);
    EnableWindow(composer, FALSE);
    pump();
    EXPECT_EQ(GetActiveWindow(), composer);
    EXPECT_EQ(user::topLevelWindows().front(), composer);
    EXPECT_NE(m_display->natives().back()->id, mainNative) << "the main window came to the top";
    // Hiding it hands the activation on.
    EnableWindow(composer, TRUE);
    ShowWindow(composer, SW_HIDE);
    pump();
    EXPECT_EQ(GetActiveWindow(), main);
    DestroyWindow(composer);
    DestroyWindow(main);
}

} // namespace
