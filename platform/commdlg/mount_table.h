// The volumes mounted where removable and added disks go (under /media, /run/media and /mnt),
// which the file dialog lists among its places. The kernel's mount table is parsed again only
// after a mount or an unmount, which a descriptor kept open on it reports as a priority event,
// so that opening the dialog does not parse it every time.
#pragma once

#include <string>
#include <vector>

namespace commdlg {

class MountTable {
public:
    MountTable();
    ~MountTable();
    MountTable(const MountTable&) = delete;
    MountTable& operator=(const MountTable&) = delete;

    // The mount points, in the table's order, as they are now.
    const std::vector<std::string>& volumes();

private:
    int m_watch = -1; // -1: no way to be told of changes, so every call reads the table
    bool m_read = false;
    std::vector<std::string> m_volumes;
};

// The one table the file dialogs of this process ask.
MountTable& mountTable();

} // namespace commdlg
