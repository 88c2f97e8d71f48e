/*
 * Reads a password through one shared line reader, either from a given descriptor or from /dev/tty
 * with echo switched off while the user types.
 */
#include "cli/password_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace cli {

namespace {

constexpr std::size_t kLongestPassword = 4096;

// Reads up to a line end, the end of the input or the bound.
std::optional<std::string> readLine(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        // One byte per call, so nothing after the line end is taken from the descriptor.
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // End of input ends the line, even an empty one; a read error gives nullopt only when
        // nothing was read before it.
        if (got <= 0)
            return line.empty() && got < 0 ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n')
            break;
        if (line.size() == kLongestPassword)
            return std::nullopt;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

std::optional<std::string> passwordFromFd(int fd) {
    if (fcntl(fd, F_GETFD) < 0)
        return std::nullopt;
    return readLine(fd);
}

std::optional<std::string> passwordFromTerminal(const std::string& prompt) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    termios saved{};
    const bool isTerminal = tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        // ECHONL still shows the line end, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    [[maybe_unused]] ssize_t shown = write(tty, prompt.data(), prompt.size());
    std::optional<std::string> password = readLine(tty);
    if (isTerminal)
        tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    return password;
}

} // namespace cli
