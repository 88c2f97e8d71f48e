// The clipboard against the desktop's clipboard, under Xvfb: cliptool (our program) puts CF_TEXT
// with a code page 1252 character and CR LF there and xclip reads UTF-8 with LF; then xclip owns
// UTF-8 text with LF and cliptool reads it back as code page 1252 with CR LF.
//
// Without Xvfb or xclip the test is skipped with the reason, except in CI (CI=true), where the
// tools are part of the build's dependencies and their absence is a failure. Every process started
// here is bounded in time and killed at the end, whatever happened. X11 hands the text over only
// while its owner runs, so the owner of each direction is kept alive until the other side has read.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool inCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// A child process, killed when the object goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts argv[0] (a path); `outputFd` becomes its stdout, /dev/null when -1.
    bool start(const std::vector<std::string>& argv, int outputFd = -1) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (outputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) m_pid = -1;
        return rc == 0;
    }

    // Waits until the child ends or the time is up; its exit status, or -1 while it still runs.
    int wait(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            const pid_t r = waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    void stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        if (wait(std::chrono::seconds(3)) == -1 && m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
};

// Reads what the child writes to `fd` until it holds `needle` (empty: until the end) or the time
// is up.
std::string readUntil(int fd, const std::string& needle, std::chrono::milliseconds limit) {
    std::string output;
    const auto deadline = Clock::now() + limit;
    while (needle.empty() || output.find(needle) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0) break;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, std::size_t(n));
    }
    return output;
}

// Runs a program to its end (killed after `limit`); what it printed.
std::string run(const std::vector<std::string>& argv, std::chrono::milliseconds limit, int& exitStatus) {
    int fds[2];
    exitStatus = -1;
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    Child child;
    const bool started = child.start(argv, fds[1]);
    close(fds[1]);
    const std::string output = started ? readUntil(fds[0], {}, limit) : std::string();
    close(fds[0]);
    exitStatus = child.wait(std::chrono::milliseconds(500));
    return output;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

class ClipboardXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        m_xclip = findProgram("xclip");
        if (xvfb.empty() || m_xclip.empty()) {
            const std::string reason = std::string("the desktop clipboard test needs ") +
                                       (xvfb.empty() ? "Xvfb " : "") + (m_xclip.empty() ? "xclip " : "") +
                                       "(scripts/deps.sh installs them)";
            if (inCi()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
        // Xvfb picks a free display itself and tells its number once it accepts clients.
        int displayPipe[2];
        ASSERT_EQ(pipe(displayPipe), 0);
        fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
        ASSERT_TRUE(m_server.start({xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                                    "640x480x24", "-nolisten", "tcp", "-noreset"}));
        close(displayPipe[1]);
        std::string number = readUntil(displayPipe[0], "\n", std::chrono::seconds(15));
        close(displayPipe[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        number.erase(number.find('\n'));
        setenv("DISPLAY", (":" + number).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("TOLVERA_DISPLAY");
    }

    std::string m_xclip;
    Child m_server;
};

// "Café", CR LF, "Zoë ½" in code page 1252, and the same text as the desktop holds it.
const std::string kAnsiText = "Caf\xE9\r\nZo\xEB \xBD";
const std::string kDesktopText = "Caf\xC3\xA9\nZo\xC3\xAB \xC2\xBD";

TEST_F(ClipboardXvfb, OurTextReachesTheDesktopAsUtf8WithLf) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    Child owner;
    ASSERT_TRUE(owner.start({TOLVERA_CLIPTOOL, "--set", hex(kAnsiText), "--stay", "30"}, fds[1]));
    close(fds[1]);
    const std::string said = readUntil(fds[0], "ready", std::chrono::seconds(15));
    close(fds[0]);
    ASSERT_NE(said.find("ready"), std::string::npos) << "cliptool did not set the clipboard: " << said;

    int status = 0;
    const std::string read =
        run({m_xclip, "-o", "-selection", "clipboard"}, std::chrono::seconds(10), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hex(read), hex(kDesktopText));
}

TEST_F(ClipboardXvfb, DesktopTextArrivesAsCodePage1252WithCrLf) {
    testsupport::TempDir dir;
    const std::string file = dir.file("desktop.txt");
    std::ofstream(file, std::ios::binary) << kDesktopText;
    // -quiet keeps xclip in the foreground as the owner, serving requests until it is stopped.
    Child owner;
    ASSERT_TRUE(owner.start({m_xclip, "-quiet", "-selection", "clipboard", "-i", file}));

    int status = 0;
    const std::string read =
        run({TOLVERA_CLIPTOOL, "--get", "--wait", "15"}, std::chrono::seconds(20), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, hex(kAnsiText) + "\n");
}

} // namespace
