#include "platform/safe_write.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SafeFileWriter::SafeFileWriter(std::string path) : m_path(std::move(path)) {
    std::string folder = folderOf(m_path);
    std::string pattern = folder + "/." + nameOf(m_path) + ".tolvera-tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno ? errno : EIO;
        return;
    }
    m_temporary = name.data();
    struct stat old;
    mode_t mode;
    if (::stat(m_path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0644 & ~mask;
    }
    ::fchmod(m_fd, mode);
}

SafeFileWriter::~SafeFileWriter() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool SafeFileWriter::write(const void* data, std::size_t size) {
    if (m_error)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(m_fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

bool SafeFileWriter::commit() {
    if (m_error || m_committed)
        return !m_error && m_committed;
    if (::fsync(m_fd) != 0)
        m_error = errno;
    if (::close(m_fd) != 0 && !m_error)
        m_error = errno;
    m_fd = -1;
    if (!m_error && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        m_error = errno;
    if (m_error)
        return false;
    m_committed = true;
    syncFolder(folderOf(m_path));
    return true;
}

bool writeFileSafely(const std::string& path, std::string_view bytes) {
    SafeFileWriter writer(path);
    bool ok = writer.write(bytes) && writer.commit();
    if (!ok)
        errno = writer.error();
    return ok;
}

} // namespace platform
