// Reads what a file descriptor still holds, to its end, retrying interrupted reads.
#pragma once

#include <cerrno>
#include <string>
#include <unistd.h>

namespace platform {

inline std::string readAll(int fd) {
    std::string bytes;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

} // namespace platform
