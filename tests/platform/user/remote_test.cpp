// Messages posted to a window of another program, found through a desktop property.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "platform/module.h"
#include "platform/user/remote_wire.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/local_socket.h"
#include "tests/support/unprivileged.h"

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

namespace {

// A peer that speaks the socket protocol directly, as a hostile program would: nothing of our
// sending side checks what it writes. Runs in a forked child; `frames` is written over one
// connection.
class RawPeer {
public:
    ~RawPeer() { stop(); }
    static std::string frame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const std::string& text = {}) {
        user::wire::Header header{hwnd.value(), std::uint16_t(text.size()), message, std::uint64_t(wParam),
                                  std::int64_t(lParam)};
        std::string bytes(sizeof header, '\0');
        std::memcpy(bytes.data(), &header, sizeof header);
        return bytes + text;
    }
    static int connectTo(HWND hwnd) {
        return testsupport::connectLocalSocket(
            user::wire::socketPath(kDesktopDir, hwnd.value() / user::wire::kHandlesPerBlock));
    }
    // Connects, writes the bytes, then holds the connection open for `hold` before it ends.
    void start(HWND hwnd, const std::string& bytes, std::chrono::milliseconds hold = std::chrono::milliseconds(0)) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        int fd = connectTo(hwnd);
        if (fd < 0) ::_exit(1);
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) ::_exit(2);
            done += std::size_t(n);
        }
        std::this_thread::sleep_for(hold);
        ::_exit(0);
    }
    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

std::atomic<bool> g_calledBack{false};
void chosenAddress(HWND, UINT, UINT, DWORD) { g_calledBack = true; }

LRESULT keepOpenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    messageLog().push_back({hwnd, message, wParam, lParam});
    if (message == WM_CLOSE) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        user::pumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Every message 0x0000-0x03FF from another program, to a main window and to a child, with
// parameters that would be addresses in the sender. The receiver survives; no procedure gets
// the sender's "pointer" except in a value-only message; a text arrives as a copy; a WM_TIMER
// never calls the address it names.
TEST_F(RemoteTest, MessagesFromAnotherProgramCarryValuesOnly) {
    WNDCLASS wc;
    wc.lpfnWndProc = keepOpenProc;
    wc.lpszClassName = "RemoteTarget";
    RegisterClass(&wc);
    HWND top = CreateWindow("RemoteTarget", "before", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND child = CreateWindow("RemoteTarget", "", WS_CHILD, 0, 0, 10, 10, top, HMENU(7), HINSTANCE(), nullptr);
    ASSERT_TRUE(top && child);
    const WPARAM wild = WPARAM(0x4141414141414141ull);
    const LPARAM pointer = LPARAM(0x00007FFFDEAD0000ll);
    std::string bytes;
    bytes += RawPeer::frame(child, WM_USER + 1, 0, pointer); // LB_ADDSTRING, for a list box
    for (UINT message = 0; message < 0x0400; ++message)
        for (HWND target : {top, child})
            bytes += RawPeer::frame(target, message, wild, message == WM_TIMER ? LPARAM(&chosenAddress) : pointer);
    bytes += RawPeer::frame(top, WM_SETTEXT, 0, pointer, "Hello from afar");
    bytes += RawPeer::frame(top, WM_USER + 5, 42, pointer);
    RawPeer peer;
    peer.start(top, bytes);
    ASSERT_TRUE(pumpUntil([&] { return lastOf(top, WM_USER + 5) != nullptr; }, std::chrono::seconds(10)))
        << "the messages never arrived";
    MSG drain;
    while (PeekMessage(&drain, HWND(), 0, 0, PM_REMOVE)) {
    }

    EXPECT_FALSE(g_calledBack) << "a WM_TIMER from another program called an address it chose";
    const Logged* timer = lastOf(top, WM_TIMER);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->lParam, 0);
    char text[32] = {};
    GetWindowText(top, text, sizeof text);
    EXPECT_STREQ(text, "Hello from afar");
    EXPECT_EQ(lastOf(top, WM_USER + 5)->lParam, pointer) << "a main window takes the user range as values";
    const std::set<UINT> valueOnly = {WM_NULL, WM_CLOSE, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_COMMAND};
    for (const Logged& l : messageLog()) {
        if (l.lParam != pointer || (l.hwnd == top && l.message >= WM_USER)) continue;
        EXPECT_TRUE(valueOnly.count(l.message)) << "message 0x" << std::hex << l.message << " reached "
                                                << (l.hwnd == top ? "the window" : "the child") << " with the sender's pointer";
    }
}

// A peer that connects and sends nothing, and one that stops in the middle of a message, hold
// nobody up: forty other programs' messages still arrive.
TEST_F(RemoteTest, PeersThatSendNothingOrHalfAMessageHoldNobodyUp) {
    registerLogging("RemoteLog");
    HWND mine = CreateWindow("RemoteLog", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(mine);
    RawPeer silent, half;
    silent.start(mine, "", std::chrono::seconds(60));
    half.start(mine, RawPeer::frame(mine, WM_USER + 3, 1, 2).substr(0, 10), std::chrono::seconds(60));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::unique_ptr<RawPeer>> others;
    for (int i = 0; i < 40; ++i) {
        others.push_back(std::make_unique<RawPeer>());
        others.back()->start(mine, RawPeer::frame(mine, WM_USER + 7, WPARAM(i), 0));
    }
    EXPECT_TRUE(pumpUntil([&] { return countOf(mine, WM_USER + 7) == 40; }, std::chrono::seconds(10)))
        << countOf(mine, WM_USER + 7) << " of 40 messages arrived";
    EXPECT_EQ(countOf(mine, WM_USER + 3), 0) << "half a message was taken for a whole one";
}

// A program that takes no messages (it listens and never accepts) refuses them; the poster is
// never stopped.
TEST_F(RemoteTest, PostingToAProgramThatTakesNothingNeverBlocks) {
    int ownBlock = user::handleBlock().first / user::wire::kHandlesPerBlock;
    int block = ownBlock == 31 ? 30 : 31;
    std::string path = user::wire::socketPath(kDesktopDir, block);
    ::unlink(path.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    HWND stuck(WORD(block * user::wire::kHandlesPerBlock + 5));
    int status = testsupport::runForked(
        [&] {
            int refused = 0;
            for (int i = 0; i < 100; ++i)
                refused += PostMessage(stuck, WM_USER + 1, WPARAM(i), 0) ? 0 : 1;
            return refused > 0 ? 0 : 1;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(status, 0) << (status == -1 ? "PostMessage blocked" : "a full program refused nothing");
    ::close(listener);
    ::unlink(path.c_str());
}

} // namespace

namespace {

// Another user of the machine reaches no window of ours: the registry folder (0700) keeps them
// from the socket, and were it open, the socket refuses a peer that is not the same user: it
// closes the connection without reading what was sent.
TEST_F(RemoteTest, AnotherUserReachesNoWindowOfOurs) {
    if (!testsupport::runningAsRoot()) GTEST_SKIP() << "only root can post as another user";
    registerLogging("RemoteLog");
    HWND mine = CreateWindow("RemoteLog", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(mine);
    const std::string frame = RawPeer::frame(mine, WM_USER + 9, 1, 2);
    auto postAsOther = [&] {
        std::optional<std::string> seen = testsupport::runUnprivileged(
            [&] {
                int fd = RawPeer::connectTo(mine);
                if (fd < 0) return std::string("no connection");
                ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                std::string outcome = "still open";
                while (outcome == "still open" && std::chrono::steady_clock::now() < deadline) {
                    pollfd pfd{fd, POLLIN, 0};
                    if (::poll(&pfd, 1, 100) <= 0) continue;
                    char byte;
                    if (::recv(fd, &byte, 1, 0) <= 0) outcome = "closed";
                }
                ::close(fd);
                return outcome;
            },
            [&] { pump(); });
        return seen.value_or("the peer could not run as another user");
    };
    EXPECT_EQ(postAsOther(), "no connection") << "another user connected through the private folder";

    // The modes go back whatever happens: the registry refuses a folder others may enter.
    struct OpenModes {
        std::string socket;
        ~OpenModes() {
            ::chmod(socket.c_str(), 0600);
            ::chmod(kDesktopDir.c_str(), 0700);
        }
    } modes{user::wire::socketPath(kDesktopDir, mine.value() / user::wire::kHandlesPerBlock)};
    ASSERT_EQ(::chmod(kDesktopDir.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(modes.socket.c_str(), 0777), 0);
    EXPECT_EQ(postAsOther(), "closed") << "another user's connection was kept";
    pump();
    EXPECT_EQ(countOf(mine, WM_USER + 9), 0) << "a message of another user was taken";
}

} // namespace
