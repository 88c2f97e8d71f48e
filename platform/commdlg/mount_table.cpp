#include "platform/commdlg/mount_table.h"

#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace commdlg {

namespace {

constexpr const char* kMountTable = "/proc/self/mounts";

bool isVolumeFolder(const std::string& point) {
    return point.rfind("/media/", 0) == 0 || point.rfind("/mnt/", 0) == 0 || point.rfind("/run/media/", 0) == 0;
}

// The table writes a blank, a tab, a line end and a backslash in a path as \040, \011, \012 and
// \134, so that its fields stay apart.
std::string unescaped(const std::string& field) {
    auto octal = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string> readVolumes() {
    std::vector<std::string> out;
    std::ifstream mounts(kMountTable);
    std::string device, point, rest;
    while (mounts >> device >> point && std::getline(mounts, rest))
        if (std::string path = unescaped(point); isVolumeFolder(path)) out.push_back(path);
    return out;
}

// True when the table changed since the last time the watch was asked (or was opened).
bool changedSinceAsked(int watch) {
    pollfd event{watch, POLLPRI, 0};
    return ::poll(&event, 1, 0) > 0 && (event.revents & (POLLPRI | POLLERR)) != 0;
}

} // namespace

MountTable::MountTable() : m_watch(::open(kMountTable, O_RDONLY | O_CLOEXEC)) {}

MountTable::~MountTable() {
    if (m_watch >= 0) ::close(m_watch);
}

const std::vector<std::string>& MountTable::volumes() {
    // The change is taken note of before the table is read, so that a mount in between is
    // reported again at the next call rather than lost.
    const bool changed = m_watch < 0 || changedSinceAsked(m_watch);
    if (!m_read || changed) {
        m_volumes = readVolumes();
        m_read = true;
    }
    return m_volumes;
}

MountTable& mountTable() {
    static MountTable table;
    return table;
}

} // namespace commdlg
