#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atoms.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using namespace platform::desktop;

namespace {

// Each test gets a registry of its own.
class DesktopRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("TOLVERA_DESKTOP_DIR");
        m_saved = saved ? std::optional<std::string>(saved) : std::nullopt;
        m_registry = (dir.path() / "desktop").string();
        setenv("TOLVERA_DESKTOP_DIR", m_registry.c_str(), 1);
    }
    void TearDown() override {
        if (m_saved)
            setenv("TOLVERA_DESKTOP_DIR", m_saved->c_str(), 1);
        else
            unsetenv("TOLVERA_DESKTOP_DIR");
    }
    testsupport::TempDir dir;
    std::string m_registry;
    std::optional<std::string> m_saved;
};

TEST_F(DesktopRegistryTest, StringAtomsAreCountedAndNamedWithoutRegardToCase) {
    ATOM atom = GlobalAddAtom("Tolvera");
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalAddAtom("TOLVERA"), atom);
    EXPECT_EQ(GlobalFindAtom("tolvera"), atom);
    char name[32];
    EXPECT_EQ(GlobalGetAtomName(atom, name, sizeof name), 7u);
    EXPECT_STREQ(name, "Tolvera") << "the first spelling is kept";
    EXPECT_EQ(GlobalGetAtomName(atom, name, 4), 3u);
    EXPECT_STREQ(name, "Tol");

    ATOM other = GlobalAddAtom("Info");
    EXPECT_NE(other, atom);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("Tolvera"), atom) << "one reference is left";
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("Tolvera"), 0);
    EXPECT_EQ(GlobalDeleteAtom(atom), atom) << "deleting a deleted atom fails";
    EXPECT_EQ(GlobalGetAtomName(atom, name, sizeof name), 0u);
    EXPECT_EQ(GlobalFindAtom("Info"), other);

    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'a').c_str()), 0);
    EXPECT_NE(GlobalAddAtom(std::string(255, 'a').c_str()), 0);
}

TEST_F(DesktopRegistryTest, IntegerAtomsAreTheirOwnValue) {
    EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(5)), 5);
    EXPECT_EQ(GlobalAddAtom("#123"), 123);
    EXPECT_EQ(GlobalFindAtom("#123"), 123);
    EXPECT_EQ(GlobalAddAtom("#49152"), 0) << "0xC000 and up are string atoms";
    EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(0)), 0);
    EXPECT_EQ(GlobalDeleteAtom(123), 0);
    char name[16];
    EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
    EXPECT_STREQ(name, "#123");
    EXPECT_NE(GlobalAddAtom("#12x"), 0) << "not a number: a string atom";
    EXPECT_GE(GlobalFindAtom("#12x"), 0xC000);
}

TEST_F(DesktopRegistryTest, DesktopPropertiesSetGetRemove) {
    EXPECT_FALSE(getProperty("TolveraHwnd"));
    ASSERT_TRUE(setProperty("TolveraHwnd", 0x1234));
    EXPECT_EQ(getProperty("TOLVERAHWND"), 0x1234u);
    ASSERT_TRUE(setProperty("tolverahwnd", 0xFFFFFFFFu)) << "setting again replaces";
    EXPECT_EQ(getProperty("TolveraHwnd"), 0xFFFFFFFFu);
    ASSERT_TRUE(setProperty("Name with blanks\n", 7));
    auto entries = listProperties();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "TolveraHwnd");
    EXPECT_EQ(entries[0].owner, currentProcess());
    EXPECT_EQ(entries[1].name, "Name with blanks\n");
    EXPECT_EQ(removeProperty("TOLVERAHWND"), 0xFFFFFFFFu);
    EXPECT_FALSE(removeProperty("TolveraHwnd"));
    EXPECT_FALSE(getProperty("TolveraHwnd"));

    struct stat st;
    ASSERT_EQ(::stat(m_registry.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((m_registry + "/registry").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DesktopRegistryTest, EndpointsArePerProgram) {
    EXPECT_FALSE(endpointOf(::getpid()));
    ASSERT_TRUE(registerEndpoint("/run/user/1/tolvera-a.sock"));
    ASSERT_TRUE(registerEndpoint("/run/user/1/tolvera-b.sock"));
    EXPECT_EQ(endpointOf(::getpid()), "/run/user/1/tolvera-b.sock");
    unregisterEndpoint();
    EXPECT_FALSE(endpointOf(::getpid()));
}

TEST_F(DesktopRegistryTest, RefusesADirectoryOthersMayUse) {
    ASSERT_TRUE(setProperty("A", 1));
    ::chmod(m_registry.c_str(), 0755);
    EXPECT_EQ(registryDirectory(), "");
    EXPECT_FALSE(setProperty("B", 2));
    EXPECT_FALSE(getProperty("A"));
    EXPECT_EQ(GlobalAddAtom("Refused"), 0);
    ::chmod(m_registry.c_str(), 0700);
    EXPECT_EQ(getProperty("A"), 1u);
}

TEST_F(DesktopRegistryTest, ProcessIdentities) {
    EXPECT_TRUE(isAlive(currentProcess()));
    EXPECT_FALSE(isAlive({::getpid(), currentProcess().startTime + 1})) << "a reused pid is another program";
    EXPECT_FALSE(isAlive({0, 0}));
}

} // namespace

namespace {

// Without XDG_RUNTIME_DIR the registry's name in the shared temporary directory can be taken
// by another user first. Then a private folder is made, said once on stderr, and handed on to
// the programs started from here; the taken one is never used.
TEST_F(DesktopRegistryTest, ATakenSharedNameFallsBackToAPrivateFolder) {
    std::string tmp = (dir.path() / "tmp").string();
    std::filesystem::create_directory(tmp);
    std::string taken = tmp + "/tolvera-desktop-" + std::to_string(::getuid());
    ASSERT_EQ(::mkdir(taken.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(taken.c_str(), 0777), 0);
    if (::geteuid() == 0) ASSERT_EQ(::chown(taken.c_str(), 4321, 4321), 0);
    std::string errors = (dir.path() / "stderr").string();
    int status = testsupport::runForked(
        [&] {
            unsetenv("TOLVERA_DESKTOP_DIR");
            unsetenv("XDG_RUNTIME_DIR");
            setenv("TMPDIR", tmp.c_str(), 1);
            int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            std::string first = registryDirectory(), second = registryDirectory();
            struct stat st;
            if (first.empty() || first != second || first == taken || first.rfind(taken + "-", 0) != 0) return 1;
            if (::lstat(first.c_str(), &st) != 0 || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) return 2;
            if (!setProperty("Works", 7) || getProperty("Works") != 7u) return 3;
            const char* handedOn = std::getenv("TOLVERA_DESKTOP_DIR");
            return handedOn && first == handedOn ? 0 : 4;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(status, 0);
    std::string said = testsupport::readFileBytes(errors);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(taken), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_empty(taken)) << "the taken folder was used";
}

} // namespace
