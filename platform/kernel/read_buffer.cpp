/*
 * Serves reads and seeks on a descriptor from bytes read ahead in blocks of up to kSize. The
 * caller stands at m_start + m_at while the descriptor stands at m_start + m_size, and both
 * methods keep that true. A read uses up the held bytes before it asks for more; a seek within
 * them only moves m_at, and any other drops them and moves the descriptor.
 */
#include "platform/kernel/read_buffer.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// read() again after a signal; the bytes read or -1.
long readOnce(int fd, char* out, long bytes) {
    for (;;) {
        ssize_t n = ::read(fd, out, std::size_t(bytes));
        if (n >= 0) return long(n);
        if (errno != EINTR) return -1;
    }
}

} // namespace

long ReadBuffer::read(int fd, char* out, long bytes) {
    long total = 0;
    while (total < bytes) {
        if (m_at < m_size) {
            const long n = std::min(bytes - total, m_size - m_at);
            std::memcpy(out + total, m_bytes.get() + m_at, std::size_t(n));
            m_at += n;
            total += n;
            continue;
        }
        // The buffer is used up: the descriptor stands at the caller's position.
        m_start += m_size;
        m_size = m_at = 0;
        if (bytes - total >= kSize) { // a large read goes straight to the caller
            const long n = readOnce(fd, out + total, bytes - total);
            if (n < 0) return -1;
            if (n == 0) break;
            total += n;
            // The buffer is empty here, so m_start alone carries the caller's position past these
            // bytes.
            m_start += n;
            continue;
        }
        if (!m_bytes) m_bytes.reset(new char[kSize]);
        const long n = readOnce(fd, m_bytes.get(), kSize);
        if (n < 0) return -1;
        if (n == 0) break;
        m_size = n;
    }
    return total;
}

long ReadBuffer::seek(int fd, long offset, int whence) {
    long target;
    if (whence == SEEK_SET) {
        target = offset;
    } else if (whence == SEEK_CUR) {
        target = m_start + m_at + offset;
    } else {
        struct stat st;
        if (::fstat(fd, &st) != 0) return -1;
        target = long(st.st_size) + offset;
    }
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    if (holds(target)) {
        m_at = target - m_start;
        return target;
    }
    const off_t moved = ::lseek(fd, target, SEEK_SET);
    if (moved < 0) return -1;
    // Dropped only once lseek has succeeded, so a failed seek leaves the position and the held
    // bytes as they were.
    m_size = m_at = 0;
    m_start = long(moved);
    return long(moved);
}

} // namespace platform
