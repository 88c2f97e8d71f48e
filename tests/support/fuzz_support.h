// What the fuzz targets share: a scratch file or folder of their own (in memory where the
// machine has /dev/shm), removed when the run ends, and a check that aborts with a reason,
// which libFuzzer reports as a finding.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzsupport {

inline std::string scratchPath(const std::string& name) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/tolvera-fuzz-" + std::to_string(getpid()) + "-" + name;
}

// A scratch folder (0700), made at once and removed with everything in it at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) : m_path(scratchPath(name)) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        ::chmod(m_path.c_str(), 0700);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Writes the input as a plain file (the harness's own write, not the program's).
inline void writeInput(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
