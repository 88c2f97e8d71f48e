/*
 * Checks the file calls and path helpers against real files in a temporary directory. A typical
 * test opens a file by name, works on the returned handle, closes it, and then looks at the result
 * by a separate route such as readFileBytes, so a wrong return value and wrong bytes on disk both
 * show. The fixture compares the number of open files before and after a test, so a handle left
 * open fails it even when its own checks pass. The pattern test at the end uses no handles and
 * runs without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // The count is a baseline rather than an assumed zero, so a file opened elsewhere in the
    // process does not fail the test.
    void SetUp() override { m_openBefore = platform::testing::openFileCount(); }
    void TearDown() override { EXPECT_EQ(platform::testing::openFileCount(), m_openBefore) << "a file was left open"; }
    // GoogleTest builds a new fixture for each test, so each gets its own directory and file names
    // can be reused between tests.
    TempDir dir;
    std::size_t m_openBefore = 0;
};

TEST_F(FilesTest, CreateWriteReadRoundTripAndFullPath) {
    std::string path = dir.file("round.bin");
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(ofs.szPathName, path.c_str());
    // 70000 is more than a 16-bit count can hold (65535), which is why the LONG counts of _hwrite
    // and _hread are used. The marked first and last bytes show a transfer that starts or stops in
    // the wrong place.
    std::string data(70000, 'x');
    data[0] = 'A';
    data.back() = 'Z';
    EXPECT_EQ(_hwrite(file, data.data(), LONG(data.size())), LONG(data.size()));
    EXPECT_EQ(_lwrite(file, "tail", 4), 4u);
    EXPECT_EQ(_lclose(file), 0);

    file = OpenFile(path.c_str(), &ofs, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // The last argument picks the origin: 0 is the start, 1 the current position, 2 the end.
    // Seeking to the end returns the file size, here 70000 + 4 = 70004.
    EXPECT_EQ(_llseek(file, 0, 2), LONG(data.size() + 4));
    EXPECT_EQ(_llseek(file, 0, 0), 0);
    std::string back(data.size(), '\0');
    EXPECT_EQ(_hread(file, back.data(), LONG(back.size())), LONG(back.size()));
    EXPECT_EQ(back, data);
    // Zeroed so that the four bytes read are followed by a terminator for the string comparison.
    char tail[8] = {};
    EXPECT_EQ(_lread(file, tail, sizeof tail), 4u) << "a short read at the end gives what is there";
    EXPECT_STREQ(tail, "tail");
    EXPECT_EQ(_lread(file, tail, sizeof tail), 0u);
    // The reads left the position at 70004, so four back is 70000, where the tail begins. A
    // position before the start is an error and is not clamped to 0.
    EXPECT_EQ(_llseek(file, -4, 1), LONG(data.size()));
    EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FilesTest, CreateTruncatesAnExistingFile) {
    std::string path = dir.file("cut.txt");
    writeFileBytes(path, "old contents that are long");
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "new", 3);
    _lclose(file);
    EXPECT_EQ(readFileBytes(path), "new");

    // The file holds three bytes by now, and creating it must empty it although nothing is written
    // afterwards.
    file = _lcreat(path.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(readFileBytes(path), "");
}

TEST_F(FilesTest, ExistDeleteAndMissingFiles) {
    std::string path = dir.file("here.txt");
    writeFileBytes(path, "x");
    OFSTRUCT ofs;
    // With OF_EXIST the result only answers whether the file is there. The handle is already
    // closed, so the caller must neither use nor close it.
    EXPECT_NE(OpenFile(path.c_str(), &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(platform::testing::openFileCount(), m_openBefore) << "OF_EXIST closes the file again";

    EXPECT_EQ(OpenFile(dir.file("absent.txt").c_str(), &ofs, OF_EXIST), HFILE_ERROR);
    // The codes tell two failures apart: 2 when the directory exists but the file does not, 3 when
    // the directory itself is missing. OF_CREATE gives 3 as well, because it does not make
    // directories.
    EXPECT_EQ(ofs.nErrCode, 2);
    EXPECT_EQ(OpenFile(dir.file("nodir/absent.txt").c_str(), &ofs, OF_READ), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, 3);
    EXPECT_EQ(OpenFile(dir.file("nodir/new.txt").c_str(), &ofs, OF_CREATE), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, 3);
    EXPECT_EQ(_lopen(dir.file("absent.txt").c_str(), READ), HFILE_ERROR);

    // A successful delete leaves no handle to close, which TearDown confirms. The second delete
    // finds nothing and reports 2, like a read of an absent file.
    EXPECT_NE(OpenFile(path.c_str(), &ofs, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(OpenFile(path.c_str(), &ofs, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, 2);

    EXPECT_EQ(OpenFile(dir.path().string().c_str(), &ofs, OF_READ), HFILE_ERROR) << "a directory is no file";
    EXPECT_EQ(ofs.nErrCode, 5);
}

TEST_F(FilesTest, ZeroByteWriteTruncatesAtThePosition) {
    std::string path = dir.file("trunc.bin");
    writeFileBytes(path, "0123456789");
    HFILE file = _lopen(path.c_str(), READ_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // Position 4 of 10 is the cut: bytes 0 to 3 stay and the other six go. The position has to be
    // set first, since the empty write cuts wherever it stands.
    EXPECT_EQ(_llseek(file, 4, 0), 4);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    _lclose(file);
    EXPECT_EQ(readFileBytes(path), "0123");
}

TEST_F(FilesTest, NamesMatchWithoutRegardToCaseAndBackslashes) {
    std::filesystem::create_directory(dir.path() / "Data");
    std::string real = dir.file("Data/phone.tdb");
    writeFileBytes(real, "records");
    // Both the directory and the file name differ in case from what is on disk, so each part of
    // the path has to be matched, not just the last one.
    std::string asked = dir.path().string() + "\\DATA\\PHONE.TDB";
    OFSTRUCT ofs;
    HFILE file = OpenFile(asked.c_str(), &ofs, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // The caller gets the path as spelled on disk, not as it was asked for.
    EXPECT_STREQ(ofs.szPathName, real.c_str());
    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, 7), 7u);
    _lclose(file);

    // Creating under another case writes the existing file rather than a second one.
    file = OpenFile(dir.file("DATA/Phone.TDB").c_str(), &ofs, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "new", 3);
    _lclose(file);
    EXPECT_EQ(readFileBytes(real), "new");
    // A second file would appear here as an extra entry, and the lower-case name shows that
    // creating under another spelling did not rename the file.
    EXPECT_EQ(platform::findFiles(dir.file("data"), "*.*"), std::vector<std::string>{"phone.tdb"});

    EXPECT_TRUE(platform::fileExists(dir.file("DATA/PHONE.TDB")));
    // The source is found under another case, and the target's "data" must resolve to the existing
    // "Data", or the next lookup would miss it.
    EXPECT_TRUE(platform::renameFile(dir.file("DATA/PHONE.TDB"), dir.file("data/Moved.tdb")));
    EXPECT_TRUE(platform::fileExists(dir.file("Data/Moved.tdb")));
    EXPECT_TRUE(platform::deleteFile(dir.file("DATA/MOVED.TDB")));
    EXPECT_FALSE(platform::fileExists(dir.file("Data/Moved.tdb")));
}

TEST_F(FilesTest, ClosedAndUnknownHandlesFailSafely) {
    std::string path = dir.file("a.txt");
    writeFileBytes(path, "abc");
    HFILE file = _lopen(path.c_str(), READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    char buffer[4];
    // _lread and _lwrite return an unsigned count, so the error value is compared after conversion
    // to UINT.
    EXPECT_EQ(_lread(file, buffer, 3), UINT(HFILE_ERROR));
    EXPECT_EQ(_lwrite(file, "x", 1), UINT(HFILE_ERROR));
    EXPECT_EQ(_llseek(file, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    for (HFILE bogus : {0, 1, 2, 4, 99999, -7}) EXPECT_EQ(_lclose(bogus), HFILE_ERROR) << bogus;
    // A new handle does not take the value just closed, so the stale one stays dead.
    HFILE again = _lopen(path.c_str(), READ);
    EXPECT_NE(again, file);
    _lclose(again);
}

TEST_F(FilesTest, ExclusiveShareModeKeepsOthersOut) {
    std::string path = dir.file("locked.tdb");
    writeFileBytes(path, "x");
    OFSTRUCT ofs;
    // An exclusive open shuts out a later open even if that one only wants to read. The refusal is
    // code 32, distinct from a missing file, and closing the first handle lifts it.
    HFILE first = OpenFile(path.c_str(), &ofs, OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(first, HFILE_ERROR);
    EXPECT_EQ(OpenFile(path.c_str(), &ofs, OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, 32);
    _lclose(first);
    HFILE reader1 = OpenFile(path.c_str(), &ofs, OF_READ | OF_SHARE_DENY_WRITE);
    HFILE reader2 = OpenFile(path.c_str(), &ofs, OF_READ | OF_SHARE_DENY_WRITE);
    EXPECT_NE(reader1, HFILE_ERROR);
    EXPECT_NE(reader2, HFILE_ERROR) << "two readers that both deny writing may share";
    // The rule works in the other direction too: exclusive access is refused while the two readers
    // are open.
    EXPECT_EQ(OpenFile(path.c_str(), &ofs, OF_WRITE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
    _lclose(reader1);
    _lclose(reader2);
}

TEST(FilePatterns, DosPatternsWithoutRegardToCase) {
    // Cases worth keeping: a question mark takes exactly one character, so "x.tb" fails "*.T?B";
    // "*.*" also takes a name without a dot; and the pattern must cover the whole name, so
    // "phone.tdb.bak" fails "*.TDB".
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"PHONE.TDB", "*.TDB", true},  {"phone.tdb", "*.TDB", true},    {"phone.tdb.bak", "*.TDB", false},
        {"a.cat", "?.CAT", true},      {"ab.cat", "?.CAT", false},      {"README", "*.*", true},
        {"README", "README.*", true},  {"x.tbb", "*.T?B", true},        {"x.tb", "*.T?B", false},
        {"ZZZZ.TXT", "z*z.txt", true}, {"zzzz.txt", "*", true},         {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;

    TempDir dir;
    for (const char* name : {"b.TDB", "a.tdb", "c.txt"}) writeFileBytes(dir.file(name), "");
    std::filesystem::create_directory(dir.path() / "sub.tdb");
    // The names come back sorted and in their own spelling. The directory "sub.tdb" fits the
    // pattern but is listed only when directories are asked for.
    EXPECT_EQ(platform::findFiles(dir.path().string(), "*.tdb"), (std::vector<std::string>{"a.tdb", "b.TDB"}));
    EXPECT_EQ(platform::findFiles(dir.path().string(), "*.tdb", platform::FindKind::FilesAndDirectories),
              (std::vector<std::string>{"a.tdb", "b.TDB", "sub.tdb"}));
}

} // namespace
