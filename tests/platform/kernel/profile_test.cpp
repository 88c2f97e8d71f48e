/*
 * Tests reading and writing of INI profiles by comparing returned strings and the exact bytes of
 * the file. The fixture writes a fresh sample file for each test, and two helpers read a single
 * value or a list of names from it. Write tests edit an expected copy alongside the file, so a
 * change outside the intended line shows up. Later tests cover what can go wrong around a write:
 * several processes at once, keys that would not read back, an unfinished last line, and paths
 * that are not ordinary files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// Tests depend on these exact bytes: the spaces around the name, the quotes, the empty value of
// Dial, the digits followed by letters, and the second section whose name differs only in case.
// Changing a line means changing the searches and lengths used in the write tests.
const char* kSample = "; settings of the contact book\r\n"
                      "[Tolvera]\r\n"
                      "  Name = Ann  Smith  \r\n"
                      "Company=\"Acme, Inc.\"\r\n"
                      "\r\n"
                      "; dialing\r\n"
                      "[Modem]\r\n"
                      "Port=2\r\n"
                      "Speed=2400baud\r\n"
                      "Dial=\r\n"
                      "\r\n"
                      "[tolvera]\r\n"
                      "Name=second section is never seen\r\n";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("TEST.INI");
        writeFileBytes(path, kSample);
    }
    // Also checks on each call that the returned count equals the string length without its
    // terminator. Values must stay shorter than the 256-byte buffer to come back whole.
    std::string get(const char* section, const char* key, const char* fallback = "none") {
        char buffer[256];
        int n = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, path.c_str());
        EXPECT_EQ(n, int(std::string(buffer).size()));
        return buffer;
    }
    // A null key asks for the key names of a section, and a null section for the section names.
    // Each name ends in a null and one more null closes the list; the count leaves out that last
    // one, so n + 1 bytes are copied to keep it. The size must not exceed the 256 bytes of the
    // local buffer.
    std::string list(const char* section, int size = 256, int* result = nullptr) {
        char buffer[256];
        int n = GetPrivateProfileString(section, nullptr, "", buffer, size, path.c_str());
        if (result) *result = n;
        return std::string(buffer, std::size_t(n + 1));
    }
    TempDir dir;
    std::string path;
};

TEST_F(ProfileTest, ReadsWithoutRegardToCaseAndKeepsValuesAsWritten) {
    EXPECT_EQ(get("TOLVERA", "name"), "Ann  Smith");
    EXPECT_EQ(get("tolvera", "COMPANY"), "\"Acme, Inc.\"");
    EXPECT_EQ(get("Modem", "Dial"), "") << "an empty value is not the default";
    EXPECT_EQ(get("Modem", "Missing"), "none");
    EXPECT_EQ(get("Nowhere", "Name"), "none");
    // A null default counts as an empty one.
    EXPECT_EQ(get("Modem", "Missing", nullptr), "");
    EXPECT_EQ(get("Modem", "dialing"), "none") << "a comment is no key";

    char small[5];
    // Five bytes hold four characters and the terminator. The cut value keeps its trailing space,
    // since trimming applies to the line in the file and not to the shortened copy.
    EXPECT_EQ(GetPrivateProfileString("Tolvera", "Name", "", small, sizeof small, path.c_str()), 4);
    EXPECT_STREQ(small, "Ann ");
}

TEST_F(ProfileTest, IntegersTakeTheLeadingDigits) {
    writeFileBytes(path, "[n]\na=12abc\nb=abc\nc= 7 \nd=-3\ne=65535\n");
    struct Case {
        const char* key;
        // A key that exists but has no leading digit gives 0, as with "abc" and "-3"; the default
        // 99 is used only when the key is missing.
        UINT expected;
    } cases[] = {{"a", 12}, {"b", 0}, {"c", 7}, {"d", 0}, {"e", 65535}, {"missing", 99}};
    for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, path.c_str()), c.expected) << c.key;
}

TEST_F(ProfileTest, ListsKeysAndSections) {
    // Four, five and four letters with a null each make 16, and the closing null makes 17.
    EXPECT_EQ(list("modem"), std::string("Port\0Speed\0Dial\0\0", 17));
    char buffer[64];
    int n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(std::string(buffer, std::size_t(n + 1)), std::string("Tolvera\0Modem\0\0", 15))
        << "one name per section, the first spelling";
    int result = 0;
    // With 8 bytes the list stops after six, "Port", its null and "S", which leaves room for two
    // closing nulls. The copy holds 6 + 1 = 7 of them.
    std::string cut = list("Modem", 8, &result);
    EXPECT_EQ(result, 6) << "a list that does not fit gives size - 2";
    EXPECT_EQ(cut, std::string("Port\0S\0", 7));
    EXPECT_EQ(list("Nowhere"), std::string("\0", 1));
}

TEST_F(ProfileTest, WritingChangesOnlyItsLine) {
    ASSERT_TRUE(WritePrivateProfileString("MODEM", "speed", "9600", path.c_str()));
    std::string expected = kSample;
    // The whole value is replaced, but the key keeps the spelling it has in the file, although the
    // call asked for "speed". 14 is the length of "Speed=2400baud".
    expected.replace(expected.find("Speed=2400baud"), 14, "Speed=9600");
    EXPECT_EQ(readFileBytes(path), expected);

    ASSERT_TRUE(WritePrivateProfileString("Modem", "Init", "ATZ", path.c_str()));
    // The offset of 2 steps over the line end of "Dial=", so the new key lands before the blank
    // line that separates the sections.
    expected.insert(expected.find("\r\n\r\n[tolvera]") + 2, "Init=ATZ\r\n");
    EXPECT_EQ(readFileBytes(path), expected) << "a new key follows the last key of its section";

    ASSERT_TRUE(WritePrivateProfileString("Tolvera", "Name", nullptr, path.c_str()));
    // 23 bytes are the complete line: two leading spaces, the text, two trailing spaces and the
    // line end.
    expected.erase(expected.find("  Name = Ann  Smith  \r\n"), 23);
    EXPECT_EQ(readFileBytes(path), expected);

    ASSERT_TRUE(WritePrivateProfileString("Modem", nullptr, nullptr, path.c_str()));
    // The blank line before the next header goes with the section, while the "; dialing" comment
    // above [Modem] stays, as it stands before the header.
    expected.erase(expected.find("[Modem]"), expected.find("[tolvera]") - expected.find("[Modem]"));
    EXPECT_EQ(readFileBytes(path), expected) << "the section goes up to the next one";
    EXPECT_EQ(get("Modem", "Port"), "none");

    // The section is gone by now as well, and deleting a key must not bring it back.
    ASSERT_TRUE(WritePrivateProfileString("Modem", "Gone", nullptr, path.c_str())) << "deleting nothing succeeds";
    EXPECT_EQ(readFileBytes(path), expected);

    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "TEST.INI") << "no temporary file is left behind";
}

TEST_F(ProfileTest, NewSectionsAndFilesGetTheFileLineEnds) {
    std::string unixFile = dir.file("unix.ini");
    writeFileBytes(unixFile, "[a]\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("b", "y", "2", unixFile.c_str()));
    // The last line had no line end, so one is added first; otherwise the new header would join
    // "x=1". The file uses bare line feeds and the new lines follow suit, with a blank line ahead
    // of the section.
    EXPECT_EQ(readFileBytes(unixFile), "[a]\nx=1\n\n[b]\ny=2\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", unixFile.c_str()));
    EXPECT_EQ(readFileBytes(unixFile), "[a]\nx=1\nz=3\n\n[b]\ny=2\n");

    std::string fresh = dir.file("fresh.ini");
    ASSERT_TRUE(WritePrivateProfileString("Tolvera", "InstallDir", "/opt/tolvera", fresh.c_str()));
    // With no existing lines to copy the style from, a new file gets carriage return and line
    // feed, and no blank line before its first section.
    EXPECT_EQ(readFileBytes(fresh), "[Tolvera]\r\nInstallDir=/opt/tolvera\r\n");

    // Names and values that would write lines or names of their own into the file.
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"s", "k", "two\r\n[lines]"}, {"s", "k=v", "x"}, {"s]x", "k", "v"}, {"s\n", "k", "v"}, {"s", "k\r", "v"},
    };
    // A refused write returns false and leaves the file alone; the comparison after the loop
    // covers all five cases at once.
    for (const Refused& r : refused)
        EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, fresh.c_str())) << r.section << " " << r.key;
    EXPECT_EQ(readFileBytes(fresh), "[Tolvera]\r\nInstallDir=/opt/tolvera\r\n");
}

TEST_F(ProfileTest, AWriteKeepsTheFilesMode) {
    // A write replaces the file, so the mode has to be carried over to the replacement or the
    // group would lose its read access.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("Modem", "Port", "3", path.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Programs write one profile at the same time; each write reads, changes and replaces the whole
// file, so without the lock one program's change would overwrite another's.
TEST_F(ProfileTest, WritersAtTheSameTimeLoseNoChange) {
    // Six writers with 40 keys each give 240 writes to one section, and each key names its writer,
    // so no two processes write the same key.
    constexpr int kWriters = 6, kKeys = 40;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it does not run the fixture's teardown or remove the
        // directory the other processes still use. Its exit status carries the result, because a
        // failed check in the child would not reach the parent.
        if (child == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "W" + std::to_string(writer) + "K" + std::to_string(k);
                // The write stands before "&& ok", so it is still attempted after an earlier one
                // has failed.
                ok = WritePrivateProfileString("Shared", key.c_str(), std::to_string(k).c_str(), path.c_str()) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // All children must have ended before the file is read, or keys not yet written would count as
    // lost.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int missing = 0;
    for (int writer = 0; writer < kWriters; ++writer)
        for (int k = 0; k < kKeys; ++k)
            missing += get("Shared", ("W" + std::to_string(writer) + "K" + std::to_string(k)).c_str()) != std::to_string(k);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(get("Tolvera", "Name"), "Ann  Smith") << "what was there before stays";
}

TEST(WinIni, LivesInTheWindowsDirectory) {
    TempDir dir;
    std::string windir = (dir.path() / "win").string();
    testsupport::ScopedEnv windows("TOLVERA_WINDIR", windir);
    // The directory does not exist yet, so this write has to make it as well as WIN.INI.
    ASSERT_TRUE(WriteProfileString("Tolvera", "Name", "Ann"));
    EXPECT_EQ(readFileBytes(windir + "/WIN.INI"), "[Tolvera]\r\nName=Ann\r\n");
    char buffer[32];
    EXPECT_EQ(GetProfileString("TOLVERA", "NAME", "", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Ann");
    EXPECT_EQ(GetProfileInt("Tolvera", "Missing", 5), 5u);
    // A private profile named without a directory is there too, found without regard to case.
    writeFileBytes(windir + "/setup.ini", "[s]\nk=v\n");
    // The result 1 is the length of "v"; the empty default would give 0.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "SETUP.INI"), 1);
}

} // namespace

namespace {

// Keys that would read back as something else are refused, and the file stays as it was.
TEST_F(ProfileTest, KeysThatWouldNotReadBackAreRefused) {
    // A line is trimmed before it is read, so leading blanks do not hide a bracket or a semicolon:
    // "  [boot]" would come back as a section and " ;Name" as a comment. The same characters
    // further on are harmless, as in "Name;" and "Na[me]". An equals sign would end the key early,
    // and a line feed would split the line.
    struct Case {
        const char* key;
        bool written;
    } cases[] = {{"[boot]", false}, {"  [boot]", false}, {";Name", false}, {" ;Name", false},
                 {"k=v", false},    {"two\nlines", false}, {"Name;", true}, {"Na[me]", true}};
    for (const Case& c : cases) {
        // Taken afresh for each case, because the accepted keys do change the file.
        std::string before = readFileBytes(path);
        BOOL result = WritePrivateProfileString("Tolvera", c.key, "1", path.c_str());
        EXPECT_EQ(bool(result), c.written) << c.key;
        if (c.written)
            EXPECT_EQ(get("Tolvera", c.key), "1") << c.key;
        else
            EXPECT_EQ(readFileBytes(path), before) << c.key;
    }
    EXPECT_EQ(list(nullptr), std::string("Tolvera\0Modem\0\0", 15)) << "no section was made by a key";
}

// A file that ends in a carriage return without its line feed: the return is the last line's
// end, so that the line reads the same once a write puts a line after it.
TEST_F(ProfileTest, ALastLineEndingInACarriageReturnReadsTheSameAfterAWrite) {
    // The last header also lacks its closing bracket and still counts as section "b". The write
    // must complete that line before adding the key below it, and must find this section rather
    // than append a second "b".
    writeFileBytes(path, "[a]\nx=1\n[b\r");
    EXPECT_EQ(list(nullptr), std::string("a\0b\0\0", 5));
    ASSERT_TRUE(WritePrivateProfileString("b", "k", "2", path.c_str()));
    EXPECT_EQ(get("b", "k"), "2");
    EXPECT_EQ(get("a", "x"), "1");
    EXPECT_EQ(list(nullptr), std::string("a\0b\0\0", 5));
}

// What is at a profile's path and is no regular file is not read: a FIFO would block for good,
// /dev/zero would fill the memory. Reads give the default, writes fail.
TEST_F(ProfileTest, OnlyRegularFilesOfABoundedSizeAreRead) {
    std::string fifo = dir.file("FIFO.INI");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string zero = dir.file("ZERO.INI");
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    std::string huge = dir.file("HUGE.INI");
    // The section and key come first and the rest is one long comment line, so reading only the
    // beginning would return "Ann". Getting the default shows that the file was turned down as a
    // whole.
    writeFileBytes(huge, "[Tolvera]\r\nName=Ann\r\n" + std::string(1100 * 1024, ';'));
    for (const std::string& file : {fifo, zero, huge}) {
        // Each case runs in a child process with a five-second limit, so a read that blocks on the
        // FIFO ends as status -1 instead of hanging the test program.
        int status = testsupport::runForked(
            [&] {
                char buffer[16];
                GetPrivateProfileString("Tolvera", "Name", "dflt", buffer, sizeof buffer, file.c_str());
                bool wrote = WritePrivateProfileString("Tolvera", "Name", "Bob", file.c_str());
                // Success needs both halves: the read gave the default and the write was refused.
                return std::string(buffer) == "dflt" && !wrote ? 0 : 1;
            },
            std::chrono::seconds(5));
        EXPECT_EQ(status, 0) << file << (status == -1 ? ": blocked" : ": read or written");
    }
    // The 21 bytes are the header line (11) and the name line (10) ahead of the filler.
    EXPECT_EQ(readFileBytes(huge).size(), 1100 * 1024 + 21u) << "a file too large to read is not rewritten";
}

} // namespace
