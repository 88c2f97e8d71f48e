// Window handles shared with the other programs of the user, and messages posted across them.
//
// Window handles form one space for all programs, as on the classic system: each program takes
// a block of handle values from the desktop registry directory, by holding a lock on the block's
// file ("windows-N.lock") for its whole life, so a block is free again as soon as its program
// ends, however it ends. Beside the lock the program listens on "windows-N.sock" (a local socket,
// mode 0600, in the registry directory that only the user may enter). A message posted to a
// handle of block N is written to that socket (remote_wire.h).
//
// The receiving side never trusts the sender: its reader thread checks the peer's credentials
// (same user), reads every connection without blocking into a buffer of its own (bounded, and
// dropped when a message stays half-sent too long), and only queues whole messages and wakes the
// display. On the user-interface thread each message then passes the cross-program rules
// (remote_policy.h) before it is queued: values only, a text copied across, pointers never.
// Posting never blocks the caller: a program that does not take its messages refuses them, as a
// full queue did.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/atoms.h"
#include "platform/common/debug_log.h"
#include "platform/user/remote_policy.h"
#include "platform/user/remote_wire.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

using Clock = std::chrono::steady_clock;

constexpr WORD kBlockSize = wire::kHandlesPerBlock;
constexpr int kFirstBlock = 1;
constexpr int kLastBlock = 31;
// Peers connected at once; one more is refused until one ends.
constexpr std::size_t kMaxConnections = 64;
// A message begun and not finished within this time is a peer we stop waiting for; a
// connection that sends nothing at all is closed after the longer time.
constexpr auto kHalfMessageTimeout = std::chrono::seconds(2);
constexpr auto kIdleTimeout = std::chrono::seconds(10);
// Messages waiting for the user-interface thread; more are refused, as a full queue refused them.
constexpr std::size_t kMaxWaiting = 4096;

struct Arrived {
    wire::Header header;
    std::string text;
};

// Shared with the reader thread; never destroyed, so that the thread may outlive static
// destruction at exit.
struct Inbox {
    std::mutex mutex;
    std::vector<Arrived> messages;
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

struct Connection {
    int fd = -1;
    std::string buffer;
    Clock::time_point lastWhole; // accepted, or its last whole message
};

// Takes the whole messages off the front of the buffer into the inbox.
void takeWholeMessages(Connection& c) {
    std::size_t at = 0;
    bool took = false;
    while (c.buffer.size() - at >= sizeof(wire::Header)) {
        Arrived m;
        std::memcpy(&m.header, c.buffer.data() + at, sizeof m.header);
        std::size_t whole = sizeof m.header + m.header.textLength;
        if (c.buffer.size() - at < whole) break;
        m.text.assign(c.buffer, at + sizeof m.header, m.header.textLength);
        at += whole;
        took = true;
        std::lock_guard<std::mutex> lock(inbox().mutex);
        if (inbox().messages.size() >= kMaxWaiting) {
            platform::debugLog("posted message 0x%04X refused: too many are waiting", m.header.message);
            continue;
        }
        inbox().messages.push_back(std::move(m));
    }
    c.buffer.erase(0, at);
    if (took) {
        c.lastWhole = Clock::now();
        display::backend().wake();
    }
}

// Reads what the connection has, up to a share per round so that one peer that never stops
// writing does not keep the others waiting; false when it ended or failed.
bool readAvailable(Connection& c) {
    constexpr std::size_t kShare = 64 * 1024;
    char chunk[8192];
    for (std::size_t taken = 0; taken < kShare;) {
        ssize_t n = read(c.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) return false;
        c.buffer.append(chunk, std::size_t(n));
        taken += std::size_t(n);
        takeWholeMessages(c);
    }
    return true;
}

void acceptPeers(int listenFd, std::vector<Connection>& connections) {
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return; // EAGAIN: nobody else waits; EMFILE and the like: try again at the next poll
        }
        if (!sameUser(fd)) {
            platform::debugLog("posted message refused: the sender is another user");
            close(fd);
            continue;
        }
        if (connections.size() >= kMaxConnections) {
            platform::debugLog("posted message refused: %zu programs are connected already", connections.size());
            close(fd);
            continue;
        }
        connections.push_back({fd, {}, Clock::now()});
    }
}

bool timedOut(const Connection& c, Clock::time_point now) {
    return now - c.lastWhole > (c.buffer.empty() ? kIdleTimeout : kHalfMessageTimeout);
}

void readerLoop(int listenFd) {
    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    bool acceptPaused = false;
    for (;;) {
        polled.clear();
        polled.push_back({listenFd, short(acceptPaused ? 0 : POLLIN), 0});
        for (const Connection& c : connections) polled.push_back({c.fd, POLLIN, 0});
        int ready = poll(polled.data(), polled.size(), 500);
        if (ready < 0 && errno != EINTR) return;
        // At the descriptor limit accept fails at once and the listener stays readable; wait a
        // round instead of spinning.
        acceptPaused = false;
        if (ready > 0 && (polled[0].revents & POLLIN)) {
            std::size_t before = connections.size();
            acceptPeers(listenFd, connections);
            acceptPaused = connections.size() == before && (errno == EMFILE || errno == ENFILE);
        }
        Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < connections.size();) {
            Connection& c = connections[i];
            short events = i + 1 < polled.size() && polled[i + 1].fd == c.fd ? polled[i + 1].revents : 0;
            bool keep = !(events & (POLLIN | POLLHUP | POLLERR)) || readAvailable(c);
            if (keep && c.buffer.size() > sizeof(wire::Header) + wire::kMaxText) keep = false;
            if (keep && timedOut(c, now)) {
                if (!c.buffer.empty()) platform::debugLog("posted message dropped: the sender stopped half-way");
                keep = false;
            }
            if (keep) {
                ++i;
                continue;
            }
            close(c.fd);
            connections.erase(connections.begin() + long(i));
            polled.erase(polled.begin() + long(i) + 1);
        }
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
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    unlink(path.c_str()); // a socket left by an earlier owner of the block, which we now hold
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, int(kMaxConnections)) != 0) {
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
            int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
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
    std::vector<Arrived> arrived;
    {
        std::lock_guard<std::mutex> lock(inbox().mutex);
        if (inbox().messages.empty()) return;
        arrived.swap(inbox().messages);
    }
    for (const Arrived& m : arrived) {
        HWND hwnd(m.header.hwnd);
        Window* w = windowOrNull(hwnd);
        if (!w) {
            platform::debugLog("posted message 0x%04X for a window that is gone (0x%04X)", m.header.message,
                               m.header.hwnd);
            continue;
        }
        UINT message = m.header.message;
        CrossProgram rule = message > 0xFFFF ? CrossProgram::Drop
                                             : crossProgramRule(message, w->isChild() ? Target::Child : Target::TopLevel);
        if (rule == CrossProgram::Drop) {
            platform::debugLog("message 0x%04X from another program dropped: it may carry pointers", message);
            continue;
        }
        if (rule == CrossProgram::CopyText) {
            // Handed over at once, as a message sent from another task was handled when the
            // receiver next looked at its queue; the copy lives for the call.
            std::string text = m.text;
            SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text.c_str()));
            continue;
        }
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = WPARAM(m.header.wParam);
        msg.lParam = rule == CrossProgram::PassWithoutPointer ? 0 : LPARAM(m.header.lParam);
        msg.time = currentTime();
        postLocal(msg);
    }
}

bool postToOtherProgram(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int block = hwnd.value() / kBlockSize;
    if (block < kFirstBlock || block > kLastBlock) return false;
    // What the receiver would drop is not sent; a text goes as a copy.
    std::string text;
    switch (crossProgramRule(message, Target::TopLevel)) {
    case CrossProgram::Drop:
        platform::debugLog("message 0x%04X not posted to another program: it may carry pointers", message);
        return false;
    case CrossProgram::CopyText: {
        const char* source = reinterpret_cast<const char*>(lParam);
        text = source ? std::string(source, strnlen(source, wire::kMaxText)) : std::string();
        lParam = 0;
        break;
    }
    case CrossProgram::PassWithoutPointer: lParam = 0; break;
    case CrossProgram::Pass: break;
    }
    std::string dir = platform::desktop::registryDirectory();
    if (dir.empty()) return false;
    std::string path = blockPath(dir, block, ".sock");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // Non-blocking throughout: a receiver that takes no connections (EAGAIN) or no bytes
    // refuses the message instead of stopping us.
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && sameUser(fd);
    if (ok) {
        std::string frame(sizeof(wire::Header), '\0');
        wire::Header header{hwnd.value(), std::uint16_t(text.size()), message, std::uint64_t(wParam),
                            std::int64_t(lParam)};
        std::memcpy(frame.data(), &header, sizeof header);
        frame += text;
        ssize_t sent = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ok = sent == ssize_t(frame.size());
        if (!ok) platform::debugLog("message 0x%04X refused by window 0x%04X: its program takes no more", message, hwnd.value());
    } else {
        platform::debugLog("no program takes messages for window 0x%04X", hwnd.value());
    }
    close(fd);
    return ok;
}

} // namespace user
