// OpenFile, the _l family and the path helpers.
//
// HFILE values start at 5 (the values below are the standard devices in the classic world) and
// a closed value is handed out again only after a long while (first freed, first reused once
// the table has grown to kReuseAfter slots), so that a stale handle names nothing.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/common/debug_log.h"

namespace platform {

namespace {

constexpr HFILE kFirstHandle = 5;
// Handles run from 5 to 260 before any is reused: if handle 5 is closed early on, slot 0 waits in
// m_freed until an add finds 256 slots in the table.
constexpr std::size_t kReuseAfter = 256;

// Maps handles to descriptors: slot i holds the descriptor of handle i + 5, or -1 once closed.
// openResolved adds entries, _lclose removes them, and the read, write and seek calls go through
// lookup. The table never closes a descriptor itself.
class FileTable {
public:
    HFILE add(int fd) {
        std::size_t slot;
        // Past kReuseAfter slots the table still grows when no slot is free, so the limit delays
        // reuse but does not cap the number of open files.
        if (m_slots.size() < kReuseAfter || m_freed.empty()) {
            slot = m_slots.size();
            m_slots.push_back(fd);
        } else {
            slot = m_freed.front();
            m_freed.pop_front();
            m_slots[slot] = fd;
        }
        ++m_live;
        return HFILE(slot) + kFirstHandle;
    }
    // The descriptor of a live handle, or -1.
    int fd(HFILE file) const {
        if (file < kFirstHandle || std::size_t(file - kFirstHandle) >= m_slots.size()) return -1;
        return m_slots[std::size_t(file - kFirstHandle)];
    }
    // Hands the descriptor back to the caller, who must close it. The slot is set to -1 first, so
    // a second remove of the same handle returns -1 and cannot put the slot in m_freed twice.
    int remove(HFILE file) {
        int descriptor = fd(file);
        if (descriptor < 0) return -1;
        std::size_t slot = std::size_t(file - kFirstHandle);
        m_slots[slot] = -1;
        m_freed.push_back(slot);
        --m_live;
        return descriptor;
    }
    std::size_t live() const { return m_live; }

private:
    std::vector<int> m_slots;
    std::deque<std::size_t> m_freed;
    std::size_t m_live = 0;
};

FileTable& files() {
    static FileTable& table = *new FileTable; // never destroyed: files may be used during exit
    return table;
}

int lookup(HFILE file, const char* caller) {
    int fd = files().fd(file);
    if (fd < 0) debugLog("%s: bad file handle %d", caller, file);
    return fd;
}

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 sequences,
// must match exactly.
char foldCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Turns errno into the DOS-style code reported in nErrCode. Call it straight after the failing
// system call, before anything else can change errno.
WORD errorCode(int error) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return 5;
    case EMFILE:
    case ENFILE: return 4;
    case EWOULDBLOCK: return 32;
    default: return 31; // general failure
    }
}

// Where a file to be created goes: the existing file of that name (any case), or the name as
// given in its directory found without regard to case. nullopt when the directory is missing.
std::optional<std::string> resolveForCreate(const std::string& path) {
    if (auto existing = resolvePathNoCase(path)) return existing;
    std::string unixPath = linuxPath(path);
    std::size_t slash = unixPath.find_last_of('/');
    if (slash == std::string::npos) return unixPath;
    std::string directory = slash == 0 ? "/" : unixPath.substr(0, slash);
    auto resolved = resolvePathNoCase(directory);
    if (!resolved) return std::nullopt;
    // A resolved root is replaced by an empty string, because the tail already starts with a
    // slash; otherwise "/new.txt" would become "//new.txt". With DATA on disk, "data\new.txt"
    // gives "DATA/new.txt".
    return (*resolved == "/" ? std::string() : *resolved) + unixPath.substr(slash);
}

// Why a path cannot be found: 3 when a directory on the way is missing, else 2.
WORD missingCode(const std::string& path) {
    std::string unixPath = linuxPath(path);
    std::size_t slash = unixPath.find_last_of('/');
    // With no slash the directory is the current one, and with a slash at index 0 it is the root,
    // so neither can be the missing part.
    if (slash == std::string::npos || slash == 0) return 2;
    return resolvePathNoCase(unixPath.substr(0, slash)) ? 2 : 3;
}

void fillPathName(OFSTRUCT* ofs, const std::string& path) {
    std::string full = fullPath(path);
    // A path longer than the buffer is cut to OFS_MAXPATHNAME - 1 bytes, leaving room for the
    // terminator, which memcpy does not copy.
    std::size_t n = std::min(full.size(), std::size_t(OFS_MAXPATHNAME - 1));
    std::memcpy(ofs->szPathName, full.data(), n);
    ofs->szPathName[n] = '\0';
}

// Expresses a share mode as a flock. Two readers that deny writing both take LOCK_SH and coexist;
// a read-write open with the same share mode wants LOCK_EX and is turned away. The other modes
// return 0 and take no lock, so they neither block nor are blocked.
int shareLock(UINT style) {
    UINT share = style & 0x70;
    UINT access = style & 0x03;
    switch (share) {
    case OF_SHARE_EXCLUSIVE:
    case OF_SHARE_DENY_READ: return LOCK_EX;
    case OF_SHARE_DENY_WRITE: return access == OF_READ ? LOCK_SH : LOCK_EX;
    default: return 0;
    }
}

int openFlags(UINT access) {
    switch (access) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
    }
}

// Opens a resolved path; returns the handle or HFILE_ERROR with *error set.
HFILE openResolved(const std::string& path, int flags, int lock, WORD* error) {
    // O_CLOEXEC keeps the descriptor, and the lock tied to it, out of programs started with exec.
    // The mode 0644 counts only when flags hold O_CREAT, and the umask still applies.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errorCode(errno);
        return HFILE_ERROR;
    }
    struct stat st;
    // Linux lets a directory be opened read-only, so it has to be turned away here; opening one
    // for writing already fails with EISDIR, which errorCode also maps to 5.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        *error = 5;
        return HFILE_ERROR;
    }
    // LOCK_NB makes a conflict fail at once with code 32 instead of waiting. A flock belongs to
    // the open file, so two opens within this same process can conflict as well.
    if (lock && ::flock(fd, lock | LOCK_NB) != 0) {
        ::close(fd);
        *error = 32;
        return HFILE_ERROR;
    }
    return files().add(fd);
}

} // namespace

std::string linuxPath(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// Finds the on-disk spelling of a path. An exact match is returned straight away; otherwise the
// path is rebuilt one component at a time, and directories are scanned only where the spelling
// differs. A relative path stays relative, and nullopt means that some component has no match.
std::optional<std::string> resolvePathNoCase(const std::string& path) {
    std::string unixPath = linuxPath(path);
    if (unixPath.empty()) return std::nullopt;
    if (exists(unixPath)) return unixPath;

    std::string result = unixPath[0] == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < unixPath.size()) {
        std::size_t end = unixPath.find('/', pos);
        if (end == std::string::npos) end = unixPath.size();
        std::string part = unixPath.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string joined = result.empty() || result.back() == '/' ? result + part : result + "/" + part;
        // An exact name wins over one that differs in case. "." and ".." are kept as they stand,
        // not looked up.
        if (part == "." || part == ".." || exists(joined)) {
            result = joined;
            continue;
        }
        // An empty result means that a relative path is still at its first component, so the
        // current directory is scanned.
        DIR* dir = ::opendir(result.empty() ? "." : result.c_str());
        if (!dir) return std::nullopt;
        std::string best;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // Several names may differ only in case, and readdir gives them in no fixed order.
            // Taking the smallest by byte value makes the choice repeatable: for "file.txt",
            // "FILE.txt" is chosen over "File.txt".
            if (equalNoCase(name, part) && (best.empty() || name < best)) best = name;
        }
        ::closedir(dir);
        if (best.empty()) return std::nullopt;
        result = result.empty() || result.back() == '/' ? result + best : result + "/" + best;
    }
    return result;
}

// Works on the text alone: the file need not exist, and symbolic links are not followed. In /home,
// "a\..\b\" becomes "/home/b"; the root keeps its slash.
std::string fullPath(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(linuxPath(path), ignored);
    std::string result = absolute.lexically_normal().string();
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    // Iterative glob with backtracking to the last "*".
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the last star takes one more character and matching resumes just after
            // it. For "a.b.txt" against "*.TXT", starN goes 0, 1, 2, 3 until ".txt" fits. Earlier
            // stars need no retry, since the last one can absorb whatever they would have.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "NAME.*" also matches "NAME", as DOS patterns do.
    if (p + 1 == pattern.size() && pattern[p] == '.' ) return true;
    // This is also why "*.*" matches a name without a dot: for "README" the star takes the whole
    // name and ".*" is left over.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
    return p == pattern.size();
}

// Returns bare names, not paths. A directory that is missing or cannot be opened gives an empty
// list, just as no match does; an empty directory string means the current one.
std::vector<std::string> findFiles(const std::string& directory, const std::string& pattern, FindKind kind) {
    std::vector<std::string> names;
    auto resolved = resolvePathNoCase(directory.empty() ? "." : directory);
    if (!resolved) return names;
    DIR* dir = ::opendir(resolved->c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Dropped before matching, because a pattern such as "*" would accept both and they would
        // be listed as directories.
        if (name == "." || name == "..") continue;
        if (!matchesPattern(name, pattern)) continue;
        struct stat st;
        // stat follows links, so a link is listed by the kind of its target. Dangling links and
        // entries deleted since readdir are skipped.
        if (::stat((*resolved + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode) || (kind == FindKind::FilesAndDirectories && S_ISDIR(st.st_mode)))
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir order is unspecified. The sort is by byte value, so upper-case names come before
    // lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

bool fileExists(const std::string& path) {
    auto resolved = resolvePathNoCase(path);
    struct stat st;
    return resolved && ::stat(resolved->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
    auto resolved = resolvePathNoCase(path);
    struct stat st;
    return resolved && ::stat(resolved->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool deleteFile(const std::string& path) {
    auto resolved = resolvePathNoCase(path);
    return resolved && ::unlink(resolved->c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    auto source = resolvePathNoCase(from);
    // An existing target is found in any case, so rename replaces that file and keeps its spelling
    // on disk.
    auto target = resolveForCreate(to);
    return source && target && ::rename(source->c_str(), target->c_str()) == 0;
}

// Creates one level only: a missing parent gives false. A directory already there in any case
// counts as success, while a plain file of that name makes mkdir fail.
bool makeDirectory(const std::string& path) {
    if (directoryExists(path)) return true;
    auto target = resolveForCreate(path);
    return target && ::mkdir(target->c_str(), 0755) == 0;
}

namespace testing {
std::size_t openFileCount() { return files().live(); }
} // namespace testing

} // namespace platform

using namespace platform;

// The mode bits are tested in a fixed order: OF_PARSE, OF_CREATE, OF_DELETE, then a plain open,
// and the first one set decides. The outcome goes to nErrCode, with 0 for success. The 0 returned
// for a parse and the 1 for a delete cannot be mistaken for handles, which start at 5.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* reOpenBuff, UINT style) {
    OFSTRUCT scratch;
    OFSTRUCT* ofs = reOpenBuff ? reOpenBuff : &scratch;
    // The name is copied out before fillPathName overwrites szPathName, which is its source under
    // OF_REOPEN.
    std::string name = (style & OF_REOPEN) ? std::string(ofs->szPathName) : std::string(fileName ? fileName : "");
    ofs->cBytes = sizeof(OFSTRUCT);
    ofs->fFixedDisk = 1;
    ofs->nErrCode = 0;
    if (name.empty()) {
        ofs->nErrCode = 2;
        return HFILE_ERROR;
    }

    if (style & OF_PARSE) {
        // Opens and creates nothing. A file that exists is reported with its on-disk spelling, any
        // other name as given.
        fillPathName(ofs, resolvePathNoCase(name).value_or(linuxPath(name)));
        return 0;
    }

    if (style & OF_CREATE) {
        auto target = resolveForCreate(name);
        if (!target) {
            ofs->nErrCode = 3;
            return HFILE_ERROR;
        }
        fillPathName(ofs, *target);
        UINT access = style & 0x03;
        // A create that asks for read access is opened read-write, so that the new, empty file can
        // be filled through the returned handle.
        int flags = (access == OF_READ ? O_RDWR : openFlags(access)) | O_CREAT | O_TRUNC;
        WORD error = 0;
        HFILE file = openResolved(*target, flags, shareLock(style), &error);
        ofs->nErrCode = error;
        return file;
    }

    auto resolved = resolvePathNoCase(name);
    if (!resolved) {
        ofs->nErrCode = missingCode(name);
        fillPathName(ofs, linuxPath(name));
        return HFILE_ERROR;
    }
    fillPathName(ofs, *resolved);

    if (style & OF_DELETE) {
        if (::unlink(resolved->c_str()) != 0) {
            ofs->nErrCode = errorCode(errno);
            return HFILE_ERROR;
        }
        return 1;
    }

    WORD error = 0;
    HFILE file = openResolved(*resolved, openFlags(style & 0x03), shareLock(style), &error);
    ofs->nErrCode = error;
    // The file is really opened, so the test also covers permissions and sharing. The value
    // returned is already closed and only tells success from HFILE_ERROR.
    if (file != HFILE_ERROR && (style & OF_EXIST)) _lclose(file);
    return file;
}

HFILE _lopen(LPCSTR path, int readWrite) {
    OFSTRUCT ofs;
    // 0x73 keeps the share bits (0x70) and the access bits (0x03), so a stray bit in readWrite
    // cannot turn the open into a create or a delete.
    return OpenFile(path, &ofs, UINT(readWrite) & 0x73);
}

HFILE _lcreat(LPCSTR path, int /*attribute*/) {
    OFSTRUCT ofs;
    return OpenFile(path, &ofs, OF_CREATE | OF_READWRITE);
}

LONG _hread(HFILE file, void* buffer, LONG bytes) {
    int fd = lookup(file, "_hread");
    if (fd < 0 || bytes < 0 || (!buffer && bytes > 0)) return HFILE_ERROR;
    LONG total = 0;
    char* out = static_cast<char*>(buffer);
    // read may deliver less than asked, so the loop goes on until the count is met or the file
    // ends. A short total therefore means end of file, and 0 means nothing was left.
    while (total < bytes) {
        ssize_t n = ::read(fd, out + total, std::size_t(bytes - total));
        if (n < 0) {
            if (errno == EINTR) continue;
            return HFILE_ERROR;
        }
        if (n == 0) break;
        total += LONG(n);
    }
    return total;
}

LONG _hwrite(HFILE file, const void* buffer, LONG bytes) {
    int fd = lookup(file, "_hwrite");
    if (fd < 0 || bytes < 0) return HFILE_ERROR;
    // A zero count sets the file's length to the current position: after a seek to 40, a 100-byte
    // file is cut to 40 bytes; after a seek to 200, it grows to 200. The buffer is not used here,
    // so it is checked only afterwards.
    if (bytes == 0) {
        off_t position = ::lseek(fd, 0, SEEK_CUR);
        return position >= 0 && ::ftruncate(fd, position) == 0 ? 0 : HFILE_ERROR;
    }
    if (!buffer) return HFILE_ERROR;
    LONG total = 0;
    const char* in = static_cast<const char*>(buffer);
    while (total < bytes) {
        ssize_t n = ::write(fd, in + total, std::size_t(bytes - total));
        if (n < 0) {
            if (errno == EINTR) continue;
            return HFILE_ERROR;
        }
        total += LONG(n);
    }
    return total;
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
    // A request for 100000 bytes transfers at most 65535, so callers with more to read must loop
    // or use _hread.
    if (bytes > 0xFFFF) bytes = 0xFFFF; // a 16-bit count, as classic
    return UINT(_hread(file, buffer, LONG(bytes)));
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
    if (bytes > 0xFFFF) bytes = 0xFFFF;
    return UINT(_hwrite(file, buffer, LONG(bytes)));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int fd = lookup(file, "_llseek");
    // origin indexes whence below, so its range must be checked first.
    if (fd < 0 || origin < 0 || origin > 2) return HFILE_ERROR;
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t position = ::lseek(fd, offset, whence[origin]);
    // A LONG result cannot express a position past 0x7FFFFFFF, so such a seek is reported as an
    // error.
    if (position < 0 || position > 0x7FFFFFFF) return HFILE_ERROR;
    return LONG(position);
}

HFILE _lclose(HFILE file) {
    // The handle leaves the table before the descriptor is closed. A second close of the same
    // handle stops here and cannot hit a descriptor number that the system has since given to
    // another file.
    int fd = files().remove(file);
    if (fd < 0) {
        debugLog("_lclose: bad file handle %d", file);
        return HFILE_ERROR;
    }
    ::close(fd);
    return 0;
}
