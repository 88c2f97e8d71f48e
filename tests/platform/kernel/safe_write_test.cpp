/*
 * Checks that a file is replaced as a whole or not at all. The tests put an old file in a
 * temporary folder, write over it through the one-call function or the writer object, then look at
 * the content, the mode and the number of files left. A count of one shows that no working file
 * stayed behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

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
    // The old text is the longer one, so a write that failed to shorten the file would leave its
    // tail visible.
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
        // The inner block ends the writer's life without a commit, so the checks below see what
        // its destructor left.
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
    // The mask drops the file type bits that stat also puts in st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(SafeWrite, AFolderThatDoesNotExistFailsWithErrno) {
    TempDir dir;
    EXPECT_FALSE(platform::writeFileSafely(dir.file("missing/a.txt"), "x"));
    // The error code has to survive any cleanup inside the failed call, since it is read after the
    // return.
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
