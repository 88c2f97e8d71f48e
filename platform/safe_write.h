// Writing a file so that it always holds either its old or its new content whole: the new bytes
// go to a temporary file in the same folder, are flushed, and the temporary is renamed over the
// old file; the folder is flushed too. A kill or a full disk at any moment leaves the old file
// as it was. Every file the programs write goes through here.
//
// The temporary file is named "." + the file's name + ".tolvera-tmp-XXXXXX", so that one left
// behind by a killed program can be told from the user's files. The new file keeps the mode of
// the file it replaces (0644 less the umask for a new one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class SafeFileWriter {
public:
    // Opens a temporary file beside `path` (a Linux path). ok() tells whether that worked.
    explicit SafeFileWriter(std::string path);
    // Discards the temporary file when commit() was not called or failed.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool ok() const { return m_error == 0; }
    // errno of the first failure, 0 while none.
    int error() const { return m_error; }
    const std::string& path() const { return m_path; }

    // Appends bytes; false (and every later call false) after the first failure.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Flushes, renames the temporary over the file and flushes the folder. False when anything
    // failed; the old file is then untouched.
    bool commit();

private:
    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
};

// The whole content in one call; false when the file could not be replaced (errno is set).
bool writeFileSafely(const std::string& path, std::string_view bytes);

} // namespace platform
