// The program, Windows and system directories.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/debug_log.h"
#include "platform/module.h"

namespace platform {

namespace {

// readlink adds no terminating NUL, so the string is built from the returned length. An empty
// result means that the link could not be read.
std::string executablePath() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, std::size_t(n));
}

// The size test keeps the root: "/a//" becomes "/a", but "/" stays.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Makes every missing directory of the path, the new ones owner-only.
void makeDirectories(const std::string& path) {
    // Starting at 1 skips the root slash; for "/a/b" the prefixes are "/a" at 2 and "/a/b" at 4. A
    // failure is only logged, so callers get their path back in any case.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
                debugLog("cannot make directory %s: %s", prefix.c_str(), std::strerror(errno));
        }
    }
}

// For "/w" a size of 2 writes nothing and returns 3, the room needed with the NUL; a size of 3
// copies it and returns 2, the length without it.
UINT copyOut(const std::string& value, LPSTR buffer, UINT size) {
    if (!buffer || size <= value.size()) return UINT(value.size() + 1);
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return UINT(value.size());
}

} // namespace

// Worked out once, so a later change of the variable has no effect and the returned pointer stays
// valid between calls. A program directly in the root gives "/", not an empty string.
const char* programDirectory() {
    static const std::string directory = [] {
        if (const char* home = std::getenv("TOLVERA_HOME"); home && *home) return withoutTrailingSlash(home);
        std::string exe = executablePath();
        std::size_t slash = exe.find_last_of('/');
        return slash == std::string::npos ? std::string(".") : exe.substr(0, slash == 0 ? 1 : slash);
    }();
    return directory.c_str();
}

// Leading separators of the name are removed, so it is always appended: "/opt/app" and
// "\data\a.txt" give "/opt/app/data/a.txt". With an empty directory the result is a relative path.
std::string joinPath(const std::string& directory, const std::string& name) {
    std::string tail = name;
    for (char& c : tail)
        if (c == '\\') c = '/';
    std::size_t start = tail.find_first_not_of('/');
    tail = start == std::string::npos ? std::string() : tail.substr(start);
    if (directory.empty()) return tail;
    std::string head = directory;
    for (char& c : head)
        if (c == '\\') c = '/';
    if (head.back() != '/') head += '/';
    return head + tail;
}

// Read on every call, so that tests may point it elsewhere.
std::string windowsDirectory() {
    std::string directory;
    if (const char* windir = std::getenv("TOLVERA_WINDIR"); windir && *windir) {
        directory = withoutTrailingSlash(windir);
    } else {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is passed over in favour of HOME, and /tmp stands in when
        // HOME is unset or empty.
        if (config && *config == '/') {
            directory = withoutTrailingSlash(config) + "/tolvera/windows";
        } else {
            const char* home = std::getenv("HOME");
            directory = std::string(home && *home ? home : "/tmp") + "/.config/tolvera/windows";
        }
    }
    makeDirectories(directory);
    return directory;
}

} // namespace platform

UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return platform::copyOut(platform::windowsDirectory(), buffer, size); }

// The system directory is made before its size is reported, so it is attempted even on a call that
// only asks for the length.
UINT GetSystemDirectory(LPSTR buffer, UINT size) {
    std::string system = platform::windowsDirectory() + "/system";
    platform::makeDirectories(system);
    return platform::copyOut(system, buffer, size);
}
