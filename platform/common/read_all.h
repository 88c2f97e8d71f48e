// Reading what a file holds: to the end of a descriptor, or a whole regular file with a bound.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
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

enum class ReadRefusal { None, Missing, NotRegular, TooLarge, Failed };

// The whole content of the regular file at `path`, at most `limit` bytes of it. A FIFO, a device
// or a folder at the path is refused without waiting on it (the open does not block), and so is
// a file larger than the limit; `why` (when given) tells which.
inline std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit,
                                                  ReadRefusal* why = nullptr) {
    auto refuse = [&](ReadRefusal reason) {
        if (why) *why = reason;
        return std::optional<std::string>();
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(errno == ENOENT ? ReadRefusal::Missing : ReadRefusal::Failed);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(ReadRefusal::NotRegular);
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return refuse(ReadRefusal::Failed);
        }
        if (n == 0) break;
        if (bytes.size() + std::size_t(n) > limit) {
            ::close(fd);
            return refuse(ReadRefusal::TooLarge);
        }
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (why) *why = ReadRefusal::None;
    return bytes;
}

} // namespace platform
