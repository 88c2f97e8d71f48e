// Messages posted to a window of another program, found through a desktop property.
#include <chrono>
#include <thread>

#include "platform/module.h"
#include "tests/platform/user/user_fixture.h"

using namespace usertest;

namespace {

class RemoteTest : public UserTest {};

TEST_F(RemoteTest, PostMessageReachesAnotherProgramAndBack) {
    ASSERT_FALSE(kDesktopDir.empty());
    registerLogging("RemoteLog");
    HWND mine = CreateWindow("RemoteLog", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(SetProp(GetDesktopWindow(), "UserTestParent", HANDLE(mine.value())));

    pid_t peer = platform::spawnProcess({USER_PEER, "UserTestParent", "UserTestPeer"});
    ASSERT_GT(peer, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    HWND theirs;
    while (!theirs && std::chrono::steady_clock::now() < deadline) {
        theirs = HWND(GetProp(GetDesktopWindow(), "UserTestPeer").value());
        if (!theirs) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(theirs) << "the peer never published its window";
    EXPECT_FALSE(user::handleBlock().contains(theirs.value())) << "handle spaces of two programs overlap";
    EXPECT_FALSE(IsWindow(theirs));

    ASSERT_TRUE(PostMessage(theirs, WM_USER + 1, 41, -5));
    const Logged* reply = nullptr;
    while (!reply && std::chrono::steady_clock::now() < deadline) {
        pump();
        reply = lastOf(mine, WM_USER + 2);
        if (!reply) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(reply, nullptr) << "no answer from the peer";
    EXPECT_EQ(reply->wParam, WPARAM(42));
    EXPECT_EQ(reply->lParam, LPARAM(-5));
    EXPECT_EQ(platform::waitProcess(peer), 0);
    RemoveProp(GetDesktopWindow(), "UserTestParent");
}

TEST_F(RemoteTest, PostingToAHandleNobodyHoldsFails) {
    registerLogging("RemoteLog");
    HWND mine = CreateWindow("RemoteLog", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(mine);
    WORD own = user::handleBlock().first;
    WORD elsewhere = WORD(own == 0x7800 ? 0x7000 : 0x7800);
    EXPECT_FALSE(PostMessage(HWND(WORD(elsewhere + 5)), WM_USER, 0, 0));
}

} // namespace
