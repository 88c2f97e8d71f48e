#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/safe_write.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

std::size_t filesIn(const TempDir& dir) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(SafeWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    std::string path = dir.file("a.CAT");
    writeFileBytes(path, "old content that is longer than the new");
    ASSERT_TRUE(platform::writeFileSafely(path, "new"));
    EXPECT_EQ(readFileBytes(path), "new");
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST(SafeWrite, AnUncommittedWriteLeavesTheOldFile) {
    TempDir dir;
    std::string path = dir.file("a.CAT");
    writeFileBytes(path, "old");
    {
        platform::SafeFileWriter writer(path);
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.write("half of the new"));
    }
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST(SafeWrite, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    std::string path = dir.file("private.TDB");
    writeFileBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(platform::writeFileSafely(path, "new"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(SafeWrite, AFolderThatDoesNotExistFailsWithErrno) {
    TempDir dir;
    EXPECT_FALSE(platform::writeFileSafely(dir.file("missing/a.txt"), "x"));
    EXPECT_EQ(errno, ENOENT);
}

} // namespace

namespace {

struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Sets the umask for one test and puts the old one back.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(SafeWrite, AnExistingFileKeepsItsModeWhateverTheUmask) {
    UmaskScope mask(077);
    TempDir dir;
    std::string path = dir.file("shared.TDB");
    writeFileBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    ASSERT_TRUE(platform::writeFileSafely(path, "new"));
    EXPECT_EQ(statOf(path).st_mode & 07777, 0664u);
    ASSERT_TRUE(platform::writeFileSafely(dir.file("fresh.CAT"), "x"));
    EXPECT_EQ(statOf(dir.file("fresh.CAT")).st_mode & 07777, 0600u);
}

TEST(SafeWrite, KeepsTheOwnerAndGroupWhereItMay) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file back to another owner needs root";
    TempDir dir;
    std::string path = dir.file("theirs.fns");
    writeFileBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_TRUE(platform::writeFileSafely(path, "new"));
    EXPECT_EQ(statOf(path).st_uid, 4321u);
    EXPECT_EQ(statOf(path).st_gid, 8765u);
}

TEST(SafeWrite, AReadOnlyFileIsRefusedUntilTheUserAgrees) {
    TempDir dir;
    std::string path = dir.file("locked.TDB");
    writeFileBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    {
        platform::SafeFileWriter writer(path);
        EXPECT_FALSE(writer.ok());
        EXPECT_TRUE(writer.targetIsReadOnly());
        EXPECT_EQ(writer.error(), EACCES);
        EXPECT_FALSE(writer.write("new"));
        EXPECT_FALSE(writer.commit());
    }
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(filesIn(dir), 1u);

    ASSERT_TRUE(platform::writeFileSafely(path, "new", platform::ReadOnlyTarget::Replace));
    EXPECT_EQ(readFileBytes(path), "new");
    EXPECT_EQ(statOf(path).st_mode & 07777, 0444u);
}

TEST(SafeWrite, APlantedSymlinkIsReplacedNeverWrittenThrough) {
    TempDir dir;
    std::string victim = dir.file("precious.txt");
    writeFileBytes(victim, "the user's own file");
    std::string companion = dir.file("HOSTILE.CAT");
    ASSERT_EQ(::symlink(victim.c_str(), companion.c_str()), 0);
    ASSERT_TRUE(platform::writeFileSafely(companion, "default categories"));
    EXPECT_EQ(readFileBytes(victim), "the user's own file");
    EXPECT_TRUE(S_ISREG(statOf(companion).st_mode));
    EXPECT_EQ(readFileBytes(companion), "default categories");
}

TEST(SafeWrite, WhatIsNeitherFileNorLinkIsRefusedWithoutBlocking) {
    TempDir dir;
    std::string fifo = dir.file("MODEM.CFG");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(platform::writeFileSafely(fifo, "x"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_FALSE(platform::writeFileSafely(dir.path().string(), "x"));
}

// Temporaries of killed saves: those of a program that is gone go at the next save of the
// same file; a live program's, another file's and other names stay.
TEST(SafeWrite, TemporariesOfProgramsThatAreGoneAreRemovedAtTheNextSave) {
    TempDir dir;
    std::string path = dir.file("A.CAT");
    writeFileBytes(path, "old");
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    std::string prefix = platform::safeWriteTemporaryPrefix(path);
    EXPECT_EQ(prefix, ".A.CAT.tolvera-tmp-");
    std::string stale = dir.file(prefix + std::to_string(gone) + "-abcdef");
    std::string live = dir.file(prefix + "1-abcdef"); // init never goes
    std::string otherFile = dir.file(platform::safeWriteTemporaryPrefix("B.CAT") + std::to_string(gone) + "-abcdef");
    std::string notOurs = dir.file(prefix + "notes");
    for (const std::string& name : {stale, live, otherFile, notOurs})
        writeFileBytes(name, std::string(1000, 'x'));
    ASSERT_TRUE(platform::writeFileSafely(path, "new"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
}

// Many saves killed at random moments: the file always holds one version whole, and what the
// killed saves leave behind does not pile up.
TEST(SafeWrite, KilledSavesLeaveOneVersionWholeAndNoPile) {
    TempDir dir;
    std::string path = dir.file("LDS.CFG");
    const std::string versionA(300000, 'A'), versionB(200000, 'B');
    ASSERT_TRUE(platform::writeFileSafely(path, versionA));
    std::mt19937 random(4711);
    for (int kill = 0; kill < 100; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (int round = 0;; ++round)
                platform::writeFileSafely(path, round % 2 ? versionA : versionB);
        ::usleep(useconds_t(std::uniform_int_distribution<int>(100, 5000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string now = readFileBytes(path);
        ASSERT_TRUE(now == versionA || now == versionB) << "kill " << kill << ": " << now.size() << " bytes";
    }
    ASSERT_TRUE(platform::writeFileSafely(path, "settled"));
    EXPECT_EQ(filesIn(dir), 1u) << "temporaries of killed saves were left";
}

// Two programs saving the same file take turns: the second waits for the first's lock.
TEST(SafeWrite, ASecondWriterOfTheSameFileWaitsForTheFirst) {
    TempDir dir;
    std::string path = dir.file("Tolvera.gfg");
    writeFileBytes(path, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::SafeFileWriter writer(path);
        writer.write("first");
        char c = 1;
        (void)::write(ready[1], &c, 1);
        ::usleep(300000);
        ::_exit(writer.commit() ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(platform::writeFileSafely(path, "second"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFileBytes(path), "second");
    ::close(ready[0]);
    ::close(ready[1]);
}

// A full disk: a small tmpfs, mounted where the test may.
TEST(SafeWrite, AFullDiskLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    if (::mount("tolvera-test", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    std::string path = mountPoint + "/FULL.CAT";
    writeFileBytes(path, std::string(100000, 'o'));
    EXPECT_FALSE(platform::writeFileSafely(path, std::string(400000, 'n')));
    EXPECT_EQ(errno, ENOSPC);
    std::string now = readFileBytes(path);
    EXPECT_EQ(now, std::string(100000, 'o'));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    ::umount(mountPoint.c_str());
}

} // namespace
