#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "tests/support/temp_dir.h"

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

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
    std::string get(const char* section, const char* key, const char* fallback = "none") {
        char buffer[256];
        int n = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, path.c_str());
        EXPECT_EQ(n, int(std::string(buffer).size()));
        return buffer;
    }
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
    EXPECT_EQ(get("Modem", "Missing", nullptr), "");
    EXPECT_EQ(get("Modem", "dialing"), "none") << "a comment is no key";

    char small[5];
    EXPECT_EQ(GetPrivateProfileString("Tolvera", "Name", "", small, sizeof small, path.c_str()), 4);
    EXPECT_STREQ(small, "Ann ");
}

TEST_F(ProfileTest, IntegersTakeTheLeadingDigits) {
    writeFileBytes(path, "[n]\na=12abc\nb=abc\nc= 7 \nd=-3\ne=65535\n");
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {{"a", 12}, {"b", 0}, {"c", 7}, {"d", 0}, {"e", 65535}, {"missing", 99}};
    for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, path.c_str()), c.expected) << c.key;
}

TEST_F(ProfileTest, ListsKeysAndSections) {
    EXPECT_EQ(list("modem"), std::string("Port\0Speed\0Dial\0\0", 17));
    char buffer[64];
    int n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(std::string(buffer, std::size_t(n + 1)), std::string("Tolvera\0Modem\0\0", 15))
        << "one name per section, the first spelling";
    int result = 0;
    std::string cut = list("Modem", 8, &result);
    EXPECT_EQ(result, 6) << "a list that does not fit gives size - 2";
    EXPECT_EQ(cut, std::string("Port\0S\0", 7));
    EXPECT_EQ(list("Nowhere"), std::string("\0", 1));
}

TEST_F(ProfileTest, WritingChangesOnlyItsLine) {
    ASSERT_TRUE(WritePrivateProfileString("MODEM", "speed", "9600", path.c_str()));
    std::string expected = kSample;
    expected.replace(expected.find("Speed=2400baud"), 14, "Speed=9600");
    EXPECT_EQ(readFileBytes(path), expected);

    ASSERT_TRUE(WritePrivateProfileString("Modem", "Init", "ATZ", path.c_str()));
    expected.insert(expected.find("\r\n\r\n[tolvera]") + 2, "Init=ATZ\r\n");
    EXPECT_EQ(readFileBytes(path), expected) << "a new key follows the last key of its section";

    ASSERT_TRUE(WritePrivateProfileString("Tolvera", "Name", nullptr, path.c_str()));
    expected.erase(expected.find("  Name = Ann  Smith  \r\n"), 23);
    EXPECT_EQ(readFileBytes(path), expected);

    ASSERT_TRUE(WritePrivateProfileString("Modem", nullptr, nullptr, path.c_str()));
    expected.erase(expected.find("[Modem]"), expected.find("[tolvera]") - expected.find("[Modem]"));
    EXPECT_EQ(readFileBytes(path), expected) << "the section goes up to the next one";
    EXPECT_EQ(get("Modem", "Port"), "none");

    ASSERT_TRUE(WritePrivateProfileString("Modem", "Gone", nullptr, path.c_str())) << "deleting nothing succeeds";
    EXPECT_EQ(readFileBytes(path), expected);

    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "TEST.INI") << "no temporary file is left behind";
}

TEST_F(ProfileTest, NewSectionsAndFilesGetTheFileLineEnds) {
    std::string unixFile = dir.file("unix.ini");
    writeFileBytes(unixFile, "[a]\nx=1");
    ASSERT_TRUE(WritePrivateProfileString("b", "y", "2", unixFile.c_str()));
    EXPECT_EQ(readFileBytes(unixFile), "[a]\nx=1\n\n[b]\ny=2\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", unixFile.c_str()));
    EXPECT_EQ(readFileBytes(unixFile), "[a]\nx=1\nz=3\n\n[b]\ny=2\n");

    std::string fresh = dir.file("fresh.ini");
    ASSERT_TRUE(WritePrivateProfileString("Tolvera", "InstallDir", "/opt/tolvera", fresh.c_str()));
    EXPECT_EQ(readFileBytes(fresh), "[Tolvera]\r\nInstallDir=/opt/tolvera\r\n");

    EXPECT_FALSE(WritePrivateProfileString("s", "k", "two\r\n[lines]", fresh.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", "k=v", "x", fresh.c_str()));
    EXPECT_EQ(readFileBytes(fresh), "[Tolvera]\r\nInstallDir=/opt/tolvera\r\n");
}

TEST(WinIni, LivesInTheWindowsDirectory) {
    TempDir dir;
    std::string windir = (dir.path() / "win").string();
    const char* saved = std::getenv("TOLVERA_WINDIR");
    std::string savedValue = saved ? saved : "";
    setenv("TOLVERA_WINDIR", windir.c_str(), 1);
    ASSERT_TRUE(WriteProfileString("Tolvera", "Name", "Ann"));
    EXPECT_EQ(readFileBytes(windir + "/WIN.INI"), "[Tolvera]\r\nName=Ann\r\n");
    char buffer[32];
    EXPECT_EQ(GetProfileString("TOLVERA", "NAME", "", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Ann");
    EXPECT_EQ(GetProfileInt("Tolvera", "Missing", 5), 5u);
    // A private profile named without a directory is there too, found without regard to case.
    writeFileBytes(windir + "/setup.ini", "[s]\nk=v\n");
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "SETUP.INI"), 1);
    if (saved)
        setenv("TOLVERA_WINDIR", savedValue.c_str(), 1);
    else
        unsetenv("TOLVERA_WINDIR");
}

} // namespace
