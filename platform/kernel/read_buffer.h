// The bytes read ahead for one file handle, so that a reader that takes a file in small pieces
// (a record's fixed part, a length, a block) and asks for its position between them makes one
// system call per buffer, not several per piece.
//
// Only handles opened for reading alone are buffered: a handle that also writes could read its
// own writes stale. Like any buffered reader, a buffer may hold bytes that another handle or
// program changes after they were read ahead.
#pragma once

#include <memory>

namespace platform {

class ReadBuffer {
public:
    static constexpr long kSize = 32 * 1024;

    // For a descriptor that stands at `position`; from then on every read and seek of it goes
    // through here.
    explicit ReadBuffer(long position) : m_start(position) {}

    // Reads up to `bytes` at the caller's position into `out`: the bytes read (fewer at the end
    // of the file) or -1 on an error.
    long read(int fd, char* out, long bytes);
    // Moves the caller's position (whence: SEEK_SET, SEEK_CUR, SEEK_END); inside the buffered
    // bytes without a system call. The new position or -1.
    long seek(int fd, long offset, int whence);

private:
    bool holds(long position) const { return m_size > 0 && position >= m_start && position <= m_start + m_size; }

    std::unique_ptr<char[]> m_bytes;
    long m_start = 0; // file offset of m_bytes[0]; the descriptor stands at m_start + m_size
    long m_size = 0;  // bytes held
    long m_at = 0;    // the caller's position within them
};

} // namespace platform
