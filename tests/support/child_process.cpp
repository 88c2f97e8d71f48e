/*
 * Starts programs, collects their output and ends them, with a time limit on the waiting. A
 * ChildProcess holds one process id, set by start and put back to -1 once the process has been
 * reaped, so that wait and stop never act on an id the system may have reused. Running a program
 * to its end combines the pieces: a pipe, a start, a read until end of file and a short wait for
 * the exit status. The other helpers poll a condition, run a function in a forked copy, or find
 * processes through /proc.
 */
#include "tests/support/child_process.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

using Clock = std::chrono::steady_clock;

// An empty entry in PATH stands for the current directory, as in the shell. The first executable
// match wins, and an empty string means none was found.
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

// Only the exact text "true" counts; CI=1 does not.
bool inCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// argv must not be empty, and argv[0] must be a path, since posix_spawn does not search PATH.
// Without outputFd the output is thrown away, but without errorFd the child shares the caller's
// error stream. The duplicates made by dup2 lose the close-on-exec flag, so callers can open their
// descriptors with O_CLOEXEC and leak no others into the child.
bool ChildProcess::start(const std::vector<std::string>& argv, int outputFd, int errorFd) {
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
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    const int rc = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) m_pid = -1;
    return rc == 0;
}

// A normal end gives the exit code, a signal gives 128 plus its number, so SIGKILL is 137. -1
// means that the limit passed or that there is no process. The state is looked at before the
// clock, so even a limit of 0 notices a child that has ended.
int ChildProcess::wait(std::chrono::milliseconds limit) {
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

int runForked(const std::function<int()>& body, std::chrono::milliseconds limit) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    // _exit leaves without running exit handlers or flushing the stdio buffers copied from the
    // parent, which would otherwise be written twice. Only the low 8 bits of the result reach the
    // parent.
    if (pid == 0) _exit(body());
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// SIGTERM gives the process three seconds to finish in its own way. If m_pid is still set after
// that, SIGKILL follows, which cannot be ignored, so the blocking waitpid comes to an end.
void ChildProcess::stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    if (wait(std::chrono::seconds(3)) == -1 && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

// The limit covers the whole call, as each poll gets only the time left. The search runs over all
// the text so far, so a needle split between two reads is found, and text after it may be returned
// too. An empty needle reads until end of file or the limit.
std::string readUntil(int fd, const std::string& needle, std::chrono::milliseconds limit) {
    std::string output;
    const auto deadline = Clock::now() + limit;
    while (needle.empty() || output.find(needle) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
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

std::string runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit, int& exitStatus) {
    int fds[2];
    exitStatus = -1;
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    ChildProcess child;
    const bool started = child.start(argv, fds[1]);
    // The parent's copy of the writing end has to go, or the read would never see end of file.
    close(fds[1]);
    const std::string output = started ? readUntil(fds[0], {}, limit) : std::string();
    close(fds[0]);
    exitStatus = child.wait(std::chrono::milliseconds(500));
    return output;
}

// The condition is tested before the clock, so it runs at least once, and a success during the
// last pause still counts.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// `program` is compared with the full path behind each exe link. Names that are not numbers turn
// into 0 and are passed over, and so are processes whose link cannot be read.
std::vector<pid_t> processesOf(const std::string& program) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        char exe[PATH_MAX];
        // readlink adds no terminating null, so the string below is built from the length.
        const ssize_t n = readlink(("/proc/" + std::string(entry->d_name) + "/exe").c_str(), exe, sizeof exe - 1);
        if (n > 0 && std::string(exe, std::size_t(n)) == program) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// It does not wait for the processes to go, so they may still be found right afterwards.
void killProcessesOf(const std::string& program) {
    for (pid_t pid : processesOf(program))
        kill(pid, SIGKILL);
}

} // namespace testsupport
