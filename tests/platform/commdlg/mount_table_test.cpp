// The file dialog's list of mounted volumes follows mounts and unmounts made after it was first
// read. The mounts are made in a child process with a mount namespace of its own, so that nothing
// outside it sees them; without the right to make one (an unprivileged run) the test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/commdlg/mount_table.h"

namespace {

constexpr int kNoNamespace = 77;

bool lists(const std::vector<std::string>& volumes, const std::string& point) {
    return std::find(volumes.begin(), volumes.end(), point) != volumes.end();
}

// Runs in the child; its exit code is the number of the first check that failed (0: none).
int mountAndUnmount() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tolvera-test", "/mnt", "tmpfs", 0, nullptr) != 0)
        return kNoNamespace;
    ::mkdir("/mnt/volume", 0755);
    commdlg::MountTable table;
    if (lists(table.volumes(), "/mnt/volume")) return 1;
    if (lists(table.volumes(), "/mnt/volume")) return 2; // asked again with no change between
    if (::mount("tolvera-test", "/mnt/volume", "tmpfs", 0, nullptr) != 0) return kNoNamespace;
    if (!lists(table.volumes(), "/mnt/volume")) return 3;
    if (!lists(table.volumes(), "/mnt/volume")) return 4;
    if (::umount("/mnt/volume") != 0) return 5;
    if (lists(table.volumes(), "/mnt/volume")) return 6;
    // A blank and a backslash in the folder's name are written escaped in the kernel's table.
    const std::string odd = "/mnt/my disk\\2";
    ::mkdir(odd.c_str(), 0755);
    if (::mount("tolvera-test", odd.c_str(), "tmpfs", 0, nullptr) != 0) return kNoNamespace;
    if (!lists(table.volumes(), odd)) return 7;
    return 0;
}

TEST(MountTable, FollowsMountsMadeAfterItWasRead) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(mountAndUnmount());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}

} // namespace
