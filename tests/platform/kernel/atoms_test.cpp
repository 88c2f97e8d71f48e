/*
 * Exercises the global atoms, named desktop properties, program endpoints and process identities.
 * Atoms and properties depend on a registry directory named by an environment variable, which the
 * fixture points at a fresh temporary place before each test and puts back afterwards. Tests
 * therefore start with an empty registry and can rely on exact counts and listing order. The
 * directory's permissions matter as well: when others may enter it, reads and writes are refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atoms.h"
#include "tests/support/temp_dir.h"

using namespace platform::desktop;

namespace {

// Each test gets a registry of its own.
class DesktopRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("TOLVERA_DESKTOP_DIR");
        // The optional keeps an unset variable apart from an empty one, so TearDown can restore
        // either state exactly.
        m_saved = saved ? std::optional<std::string>(saved) : std::nullopt;
        // The fixture only names this subdirectory and does not create it, so the modes checked
        // later are those the registry code sets.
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
    // String atoms start at 0xC000; lower values are integer atoms, and 0 means failure.
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalAddAtom("TOLVERA"), atom);
    EXPECT_EQ(GlobalFindAtom("tolvera"), atom);
    char name[32];
    EXPECT_EQ(GlobalGetAtomName(atom, name, sizeof name), 7u);
    EXPECT_STREQ(name, "Tolvera") << "the first spelling is kept";
    // The size includes the terminator, so four bytes hold three characters. The returned length
    // leaves the terminator out.
    EXPECT_EQ(GlobalGetAtomName(atom, name, 4), 3u);
    EXPECT_STREQ(name, "Tol");

    ATOM other = GlobalAddAtom("Info");
    EXPECT_NE(other, atom);
    // GlobalDeleteAtom returns 0 on success and the atom itself on failure. The name was added
    // twice, so it takes two deletions to remove it.
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("Tolvera"), atom) << "one reference is left";
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("Tolvera"), 0);
    EXPECT_EQ(GlobalDeleteAtom(atom), atom) << "deleting a deleted atom fails";
    EXPECT_EQ(GlobalGetAtomName(atom, name, sizeof name), 0u);
    EXPECT_EQ(GlobalFindAtom("Info"), other);

    EXPECT_EQ(GlobalAddAtom(""), 0);
    // A name may have at most 255 characters, so 256 is refused and 255 accepted.
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'a').c_str()), 0);
    EXPECT_NE(GlobalAddAtom(std::string(255, 'a').c_str()), 0);
}

TEST_F(DesktopRegistryTest, IntegerAtomsAreTheirOwnValue) {
    EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(5)), 5);
    EXPECT_EQ(GlobalAddAtom("#123"), 123);
    EXPECT_EQ(GlobalFindAtom("#123"), 123);
    EXPECT_EQ(GlobalAddAtom("#49152"), 0) << "0xC000 and up are string atoms";
    EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(0)), 0);
    // Deleting an integer atom succeeds although it has no reference count, and its name can still
    // be read afterwards.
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
    // Replacing the value under other spellings kept both the first spelling and the entry's place
    // in the list.
    EXPECT_EQ(entries[0].name, "TolveraHwnd");
    EXPECT_EQ(entries[0].owner, currentProcess());
    EXPECT_EQ(entries[1].name, "Name with blanks\n");
    EXPECT_EQ(removeProperty("TOLVERAHWND"), 0xFFFFFFFFu);
    EXPECT_FALSE(removeProperty("TolveraHwnd"));
    EXPECT_FALSE(getProperty("TolveraHwnd"));

    struct stat st;
    ASSERT_EQ(::stat(m_registry.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: owner only, for the directory
    // and for the file.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((m_registry + "/registry").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DesktopRegistryTest, EndpointsArePerProgram) {
    EXPECT_FALSE(endpointOf(::getpid()));
    ASSERT_TRUE(registerEndpoint("/run/user/1/tolvera-a.sock"));
    ASSERT_TRUE(registerEndpoint("/run/user/1/tolvera-b.sock"));
    // A program has one endpoint, so the second registration replaces the first.
    EXPECT_EQ(endpointOf(::getpid()), "/run/user/1/tolvera-b.sock");
    unregisterEndpoint();
    EXPECT_FALSE(endpointOf(::getpid()));
}

TEST_F(DesktopRegistryTest, RefusesADirectoryOthersMayUse) {
    // This first write creates the directory whose mode is then changed.
    ASSERT_TRUE(setProperty("A", 1));
    ::chmod(m_registry.c_str(), 0755);
    EXPECT_EQ(registryDirectory(), "");
    EXPECT_FALSE(setProperty("B", 2));
    EXPECT_FALSE(getProperty("A"));
    EXPECT_EQ(GlobalAddAtom("Refused"), 0);
    ::chmod(m_registry.c_str(), 0700);
    // The refusal does not discard anything: with the mode back at 0700 the old value can be read
    // again.
    EXPECT_EQ(getProperty("A"), 1u);
}

TEST_F(DesktopRegistryTest, ProcessIdentities) {
    EXPECT_TRUE(isAlive(currentProcess()));
    // An identity is a pid together with its start time, so a live pid with another start time
    // does not match.
    EXPECT_FALSE(isAlive({::getpid(), currentProcess().startTime + 1})) << "a reused pid is another program";
    EXPECT_FALSE(isAlive({0, 0}));
}

} // namespace
