// Window handles shared with the other programs of the user, and messages posted across them.
//
// Window handles form one space for all programs, as on the classic system: each program takes
// a block of handle values from the desktop registry directory, by holding a lock on the block's
// file ("windows-N.lock") for its whole life, so a block is free again as soon as its program
// ends, however it ends. Beside the lock the program listens on "windows-N.sock" (a local socket,
// mode 0600, in the registry directory that only the user may enter). A message posted to a
// handle of block N is written to that socket; the receiver checks the peer's credentials (same
// user), and its reader thread only queues the message and wakes the display: the message is
// put into the program's queue and dispatched on the user-interface thread.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/atoms.h"
#include "platform/common/debug_log.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

constexpr WORD kBlockSize = 0x0800;
constexpr int kFirstBlock = 1;
constexpr int kLastBlock = 31;

#pragma pack(push, 1)
struct WireMessage {
    std::uint16_t hwnd;
    std::uint16_t reserved;
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};
#pragma pack(pop)
static_assert(sizeof(WireMessage) == 24);

// Shared with the reader thread; never destroyed, so that the thread may outlive static
// destruction at exit.
struct Inbox {
    std::mutex mutex;
    std::vector<WireMessage> messages;
};
Inbox& inbox() {
    static Inbox* box = new Inbox;
    return *box;
}

std::string blockPath(const std::string& dir, int block, const char* suffix) {
    return dir + "/windows-" + std::to_string(block) + suffix;
}

bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
    return cred.uid == getuid();
}

bool readAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

void readerLoop(int listenFd) {
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        if (!sameUser(fd)) {
            platform::debugLog("posted message refused: the sender is another user");
            close(fd);
            continue;
        }
        WireMessage m;
        while (readAll(fd, &m, sizeof m)) {
            {
                std::lock_guard<std::mutex> lock(inbox().mutex);
                inbox().messages.push_back(m);
            }
            display::backend().wake();
        }
        close(fd);
    }
}

std::string g_socketPath;

void removeSocket() {
    if (!g_socketPath.empty()) unlink(g_socketPath.c_str());
}

void startListening(const std::string& dir, int block) {
    std::string path = blockPath(dir, block, ".sock");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        platform::debugLog("desktop registry path too long for a socket: %s", path.c_str());
        return;
    }
    std::strcpy(address.sun_path, path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    unlink(path.c_str()); // a socket left by an earlier owner of the block, which we now hold
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 16) != 0) {
        platform::debugLog("cannot listen for posted messages on %s: %s", path.c_str(), std::strerror(errno));
        close(fd);
        return;
    }
    g_socketPath = path;
    std::atexit(removeSocket);
    platform::desktop::registerEndpoint(path);
    std::thread(readerLoop, fd).detach();
}

HandleBlock takeBlock() {
    std::string dir = platform::desktop::registryDirectory();
    if (!dir.empty()) {
        for (int block = kFirstBlock; block <= kLastBlock; ++block) {
            std::string lockPath = blockPath(dir, block, ".lock");
            int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) continue;
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
                close(fd);
                continue;
            }
            // Held (fd stays open) until the program ends.
            startListening(dir, block);
            WORD count = block == kLastBlock ? WORD(kBlockSize - 2) : kBlockSize; // 0xFFFE, 0xFFFF are special
            return {WORD(block * kBlockSize), count};
        }
        platform::debugLog("no free block of window handles in the desktop registry");
    } else {
        platform::debugLog("desktop registry unusable: windows of other programs are unreachable");
    }
    return {WORD(kFirstBlock * kBlockSize), kBlockSize};
}

} // namespace

const HandleBlock& handleBlock() {
    static HandleBlock block = takeBlock();
    return block;
}

void takeRemoteMessages() {
    std::vector<WireMessage> arrived;
    {
        std::lock_guard<std::mutex> lock(inbox().mutex);
        if (inbox().messages.empty()) return;
        arrived.swap(inbox().messages);
    }
    for (const WireMessage& m : arrived) {
        HWND hwnd(m.hwnd);
        if (!windowOrNull(hwnd)) {
            platform::debugLog("posted message 0x%04X for a window that is gone (0x%04X)", m.message, m.hwnd);
            continue;
        }
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = m.message;
        msg.wParam = WPARAM(m.wParam);
        msg.lParam = LPARAM(m.lParam);
        msg.time = currentTime();
        postLocal(msg);
    }
}

bool postToOtherProgram(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int block = hwnd.value() / kBlockSize;
    if (block < kFirstBlock || block > kLastBlock) return false;
    std::string dir = platform::desktop::registryDirectory();
    if (dir.empty()) return false;
    std::string path = blockPath(dir, block, ".sock");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && sameUser(fd);
    if (ok) {
        WireMessage m{hwnd.value(), 0, message, std::uint64_t(wParam), std::int64_t(lParam)};
        ok = writeAll(fd, &m, sizeof m);
    } else {
        platform::debugLog("no program takes messages for window 0x%04X", hwnd.value());
    }
    close(fd);
    return ok;
}

} // namespace user
