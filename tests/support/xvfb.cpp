/*
 * Starts a private Xvfb in the constructor and learns its display number through a pipe. A failure
 * at any step leaves the display name empty instead of throwing, so callers check display() before
 * use. DISPLAY in the environment is left alone.
 */
#include "tests/support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

Xvfb::Xvfb() {
    const std::string xvfb = findProgram("Xvfb");
    int displayPipe[2];
    if (xvfb.empty() || pipe(displayPipe) != 0)
        return;
    fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
    // Xvfb picks a free display itself and tells its number once it accepts clients.
    const bool started = m_server.start({xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                                         "1024x768x24", "-nolisten", "tcp", "-noreset"});
    close(displayPipe[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (started && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Waiting in slices of 200 ms lets the loop look at the 15 second deadline again while
        // Xvfb is silent.
        pollfd p{displayPipe[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buffer[32];
            const ssize_t n = read(displayPipe[0], buffer, sizeof buffer);
            // 0 is end of file: the write end is closed, so no number can follow.
            if (n <= 0)
                break;
            number.append(buffer, std::size_t(n));
        }
    }
    close(displayPipe[0]);
    if (number.find('\n') != std::string::npos)
        m_display = ":" + number.substr(0, number.find('\n'));
}

} // namespace testsupport
