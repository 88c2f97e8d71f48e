/*
 * Calls the work directly when not root; otherwise forks a child that gives up root and sends the
 * result back through a pipe. The parent collects the text until the pipe ends or the time is up,
 * then reaps the child and accepts the text only if it exited with 0.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace testsupport {

bool runningAsRoot() {
    return ::geteuid() == 0;
}

std::optional<std::string> runUnprivileged(const std::function<std::string()>& work,
                                           const std::function<void()>& whileWaiting) {
    if (!runningAsRoot()) return work();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        // The groups must go while the child is still root, so setuid comes last.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 || ::setuid(kUnprivilegedUser) != 0 ||
            ::geteuid() == 0)
            ::_exit(2);
        const std::string result = work();
        // One write may take only part of the bytes, so the loop goes on from where it stopped.
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
            if (n <= 0) ::_exit(3);
            done += std::size_t(n);
        }
        ::_exit(0); // no exit handlers: they belong to the parent's objects
    }
    ::close(pipeFds[1]);
    std::string result;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        if (whileWaiting) whileWaiting();
        pollfd pfd{pipeFds[0], POLLIN, 0};
        // With whileWaiting the poll gives up after 10 ms so that the callback soon runs again;
        // without it, waking each second is enough to check the deadline.
        if (::poll(&pfd, 1, whileWaiting ? 10 : 1000) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file arrives only because the parent closed its own write end before the loop.
        if (n <= 0)
            ended = true;
        else
            result.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

} // namespace testsupport
