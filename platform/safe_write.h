// Writing a file so that it always holds either its old or its new content whole: the new bytes
// go to a temporary file in the same folder, are flushed, and the temporary is renamed over the
// old file; the folder is flushed too. A kill or a full disk at any moment leaves the old file
// as it was. Every file the programs write goes through here.
//
// What the replaced file was decides the rest:
// - a regular file: the new one keeps its mode and, as far as we may set them, its owner and
//   group. A file we may not write (no write permission, or none at all for root) is refused
//   unless the caller says the user agreed (ReadOnlyTarget::Replace): targetIsReadOnly() then
//   tells the program to ask.
// - a symbolic link: the link itself is replaced by the new file; nothing is written through
//   it, so a link planted in place of a file cannot make us overwrite the file it points to.
// - anything else (a FIFO, a device, a folder): refused, EINVAL.
// - nothing: a new file, `newFileMode` (0644 unless told) less the umask.
//
// The temporary file is named "." + the file's name + ".tolvera-tmp-" + the writer's process id
// + "-XXXXXX". While a writer is open it holds an flock on the file it replaces, so two programs
// saving the same file take turns; under that lock, temporaries of that file left by programs
// that are gone (a killed save) are removed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

enum class ReadOnlyTarget { Refuse, Replace };

class SafeFileWriter {
public:
    // Opens a temporary file beside `path` (a Linux path). ok() tells whether that worked.
    explicit SafeFileWriter(std::string path, ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse,
                            unsigned newFileMode = 0644);
    // Discards the temporary file when commit() was not called or failed.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool ok() const { return m_error == 0; }
    // errno of the first failure, 0 while none.
    int error() const { return m_error; }
    // The file exists and may not be written (error() is EACCES): ask before replacing it.
    bool targetIsReadOnly() const { return m_targetReadOnly; }
    const std::string& path() const { return m_path; }

    // Appends bytes; false (and every later call false) after the first failure.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // The temporary under a classic file handle, for writers that write through one
    // (CI_WriteItem, _lwrite): valid until commit() or the writer's end, which take it back;
    // never _lclose it. HFILE_ERROR when the writer failed. Such writers check their own
    // results; commit() still catches what the flush reports.
    HFILE classicHandle();
    // Flushes, renames the temporary over the file and flushes the folder. False when anything
    // failed; the old file is then untouched.
    bool commit();

private:
    void lockTarget();
    void removeStaleTemporaries() const;
    void releaseClassicHandle();

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    int m_lockFd = -1;
    HFILE m_classicHandle = HFILE_ERROR;
    int m_error = 0;
    bool m_targetReadOnly = false;
    bool m_committed = false;
};

// The whole content in one call; false when the file could not be replaced (errno is set;
// EACCES for a read-only file, see targetIsReadOnly()).
bool writeFileSafely(const std::string& path, std::string_view bytes,
                     ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse, unsigned newFileMode = 0644);

// The prefix of the temporary files of `path`'s saves ("." + name + ".tolvera-tmp-"), for tools
// and tests that look for them.
std::string safeWriteTemporaryPrefix(const std::string& path);

} // namespace platform
