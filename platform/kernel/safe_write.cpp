/*
 * Replaces a file as a whole: the new bytes go to a temporary in the target's folder, and a rename
 * gives it the target's name once they are written and synced. The constructor checks the target,
 * takes an flock on an existing regular file, clears leftovers and opens the temporary; write()
 * appends to it and commit() publishes it. The first failure stays in m_error and makes write()
 * and commit() return false from then on. Without a successful commit the destructor deletes the
 * temporary.
 */
#include "platform/safe_write.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/kernel/file_handles.h"

namespace platform {
namespace {

// Keeps the temporary's name within the 255 bytes a folder entry may have.
constexpr std::size_t kNameRoom = 160;
constexpr auto kLockWait = std::chrono::seconds(3);

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power cut. Failures are ignored because the file has already been replaced by then.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t lessUmask(unsigned mode) {
    // umask can be read only by setting it, hence the two calls. fchmod does not apply the mask
    // itself: 0666 under a mask of 022 must come out here as 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(mode) & ~mask;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when no process of that id runs any more.
bool processGone(pid_t pid) {
    // Signal 0 only tests for the process. EPERM would mean that it runs under another user, so
    // ESRCH alone counts as gone; ids of 0 and below would address process groups.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::string safeWriteTemporaryPrefix(const std::string& path) {
    return "." + nameOf(path).substr(0, kNameRoom) + ".tolvera-tmp-";
}

SafeFileWriter::SafeFileWriter(std::string path, ReadOnlyTarget readOnly, unsigned newFileMode)
    : m_path(std::move(path)) {
    struct stat old;
    bool exists = ::lstat(m_path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        debugLog("safe write %s: refused, not a regular file", m_path.c_str());
        m_error = EINVAL;
        return;
    }
    if (exists && S_ISREG(old.st_mode)) {
        lockTarget();
        // It may have been replaced while we waited for the lock.
        exists = ::lstat(m_path.c_str(), &old) == 0;
    }
    bool regular = exists && S_ISREG(old.st_mode);
    // access() lets root write even where no write bit is set, so the mode bits are tested as
    // well.
    if (regular && readOnly == ReadOnlyTarget::Refuse &&
        (::access(m_path.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) {
        m_targetReadOnly = true;
        m_error = EACCES;
        return;
    }
    if (exists && S_ISLNK(old.st_mode))
        debugLog("safe write %s: a symbolic link, replaced by the file itself", m_path.c_str());
    removeStaleTemporaries();

    // The same folder is needed because rename cannot cross file systems. The process id lets a
    // later save see whether the writer still runs, and the random part keeps several writers of
    // one process apart.
    std::string pattern =
        folderOf(m_path) + "/" + safeWriteTemporaryPrefix(m_path) + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno ? errno : EIO;
        return;
    }
    m_temporary = name.data();
    // mkostemp creates the file with mode 0600, so owner and mode are copied over. The chown comes
    // first because it can clear the set-user-ID and set-group-ID bits that fchmod restores.
    if (regular) {
        // The owner can be given back only by root; the group wherever we belong to it.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) (void)::fchown(m_fd, uid_t(-1), old.st_gid);
        ::fchmod(m_fd, old.st_mode & 07777);
    } else {
        ::fchmod(m_fd, lessUmask(newFileMode & 07777));
    }
}

// Holds an flock on the file being replaced. Whoever held it before us may have replaced the
// file meanwhile, so the lock counts only when the path still names the file we locked.
void SafeFileWriter::lockTarget() {
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        // O_NONBLOCK keeps the open from hanging if a pipe has taken the name since the lstat, and
        // O_NOFOLLOW makes it fail on a link.
        int fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return; // gone, or not readable by us: nothing to take turns on
        struct stat locked, now;
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::lstat(m_path.c_str(), &now) == 0 && sameFile(locked, now)) {
                m_lockFd = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) {
            debugLog("safe write %s: another save holds the file; writing without waiting longer",
                     m_path.c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Temporaries of this file whose writer is gone: regular files of ours, named with the prefix
// and a process id that no longer runs.
void SafeFileWriter::removeStaleTemporaries() const {
    std::string folder = folderOf(m_path);
    std::string prefix = safeWriteTemporaryPrefix(m_path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // In a rest such as "1234-AbCdEf" strtol must stop right at the '-'. Our own id is skipped
        // because another writer in this process may still be filling its temporary.
        if (end == name.c_str() + prefix.size() || *end != '-' || pid == ::getpid() ||
            !processGone(pid_t(pid)))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

HFILE SafeFileWriter::classicHandle() {
    if (m_error) return HFILE_ERROR;
    if (m_classicHandle == HFILE_ERROR) m_classicHandle = adoptDescriptor(m_fd);
    return m_classicHandle;
}

void SafeFileWriter::releaseClassicHandle() {
    if (m_classicHandle != HFILE_ERROR) releaseDescriptor(m_classicHandle);
    m_classicHandle = HFILE_ERROR;
}

SafeFileWriter::~SafeFileWriter() {
    releaseClassicHandle();
    // commit() sets m_fd to -1, so it is not closed twice. The lock goes last, when this save is
    // completely over.
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_temporary.empty()) ::unlink(m_temporary.c_str());
    if (m_lockFd >= 0) ::close(m_lockFd);
}

bool SafeFileWriter::write(const void* data, std::size_t size) {
    if (m_error) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // The system may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with
        // the remaining 6.
        ssize_t n = ::write(m_fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

bool SafeFileWriter::commit() {
    releaseClassicHandle();
    if (m_error || m_committed) return !m_error && m_committed;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file. close runs even after a failed fsync, and the earlier error is the one
    // kept.
    if (::fsync(m_fd) != 0) m_error = errno;
    if (::close(m_fd) != 0 && !m_error) m_error = errno;
    m_fd = -1;
    if (!m_error && ::rename(m_temporary.c_str(), m_path.c_str()) != 0) m_error = errno;
    if (m_error) return false;
    m_committed = true;
    syncFolder(folderOf(m_path));
    return true;
}

bool writeFileSafely(const std::string& path, std::string_view bytes, ReadOnlyTarget readOnly,
                     unsigned newFileMode) {
    SafeFileWriter writer(path, readOnly, newFileMode);
    bool ok = writer.write(bytes) && writer.commit();
    if (!ok) errno = writer.error();
    return ok;
}

} // namespace platform
