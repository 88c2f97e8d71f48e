// Two real programs sharing the desktop registry and WIN.INI: this test and desktop_peer.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/atoms.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

// It passes the variables that SetUp() puts in place on to the spawned peer.
extern char** environ;

using namespace platform::desktop;

namespace {

// desktop_peer with a pipe to its input and one from its output.
class Peer {
public:
    // Each string becomes one argument of the program, after its path as argv[0]. After a failed
    // pipe or spawn m_pid is -1.
    explicit Peer(std::vector<std::string> commands) {
        int in[2], out[2];
        // Close-on-exec keeps the parent's pipe ends out of every child. A peer that inherited the
        // write end of its own input would never see end of file after closeInput(). The copies
        // that dup2 makes at 0 and 1 stay open.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        commands.insert(commands.begin(), DESKTOP_PEER);
        // Filled only after the insert above, which may move the strings and would leave dangling
        // pointers here.
        std::vector<char*> argv;
        for (std::string& c : commands) argv.push_back(c.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, DESKTOP_PEER, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // With the child's ends closed here, line() meets end of file once the peer exits.
        m_input = in[1];
        m_output = out[0];
    }
    ~Peer() {
        closeInput();
        if (m_output >= 0) ::close(m_output);
        // A peer left over, say after a failed ASSERT, is killed first, since wait() would block
        // on one that still holds. The pid must be positive: kill() with -1 signals every process
        // it may reach.
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
    }
    pid_t pid() const { return m_pid; }
    // The next line of output without its newline; nullopt at the end.
    std::optional<std::string> line() {
        std::string text;
        char c;
        // Reading single bytes takes nothing beyond the newline, so no buffer has to survive
        // between calls. The call blocks until the peer writes or ends.
        while (::read(m_output, &c, 1) == 1) {
            if (c == '\n') return text;
            text += c;
        }
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    // The reset to -1 makes a second call harmless, as when the destructor follows a test that
    // closed the input.
    void closeInput() {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
    // Only sends the signal: the peer remains a zombie until wait() collects it.
    void kill() { ::kill(m_pid, SIGKILL); }
    int wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_reaped = true;
        // A death by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_reaped = false;
};

class TwoProgramsTest : public ::testing::Test {
protected:
    // Must run before a Peer starts, because the peer gets its environment at the spawn. Both
    // programs then work in the same temporary directory.
    void SetUp() override {
        setenv("TOLVERA_DESKTOP_DIR", (dir.path() / "desktop").c_str(), 1);
        setenv("TOLVERA_WINDIR", (dir.path() / "windows").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TOLVERA_DESKTOP_DIR");
        unsetenv("TOLVERA_WINDIR");
    }
    testsupport::TempDir dir;
};

TEST_F(TwoProgramsTest, APropertySetInOneProgramIsReadInAnother) {
    Peer loader({"set", "TolveraHwnd", "4660", "hold"});
    // The test takes this line as the sign that the property is set, and reads it only afterwards.
    ASSERT_EQ(loader.line(), "ready");
    EXPECT_EQ(getProperty("TolveraHwnd"), 4660u);
    // Asked for in lower case: the name must match whatever its case.
    auto entry = propertyEntry("tolverahwnd");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->owner.pid, loader.pid());

    ASSERT_TRUE(setProperty("AboutDialog", 1));
    Peer reader({"get", "AboutDialog", "get", "TolveraHwnd"});
    EXPECT_EQ(reader.line(), "1");
    EXPECT_EQ(reader.line(), "4660");
    EXPECT_EQ(reader.wait(), 0);

    // Taken over: removed by another program than its owner.
    EXPECT_EQ(removeProperty("TolveraHwnd"), 4660u);
    loader.closeInput();
    EXPECT_EQ(loader.wait(), 0);
    EXPECT_EQ(getProperty("AboutDialog"), 1u) << "ours stays while we run";
}

TEST_F(TwoProgramsTest, TheEntriesOfAKilledProgramVanish) {
    ATOM shared = GlobalAddAtom("SharedTopic");
    ASSERT_NE(shared, 0);
    Peer peer({"set", "ZYRSetupHwnd", "77", "atom", "PeerOnly", "atom", "SharedTopic", "endpoint", "/tmp/peer.sock",
               "hold"});
    // Output follows the order of the commands: the atom of PeerOnly, that of SharedTopic, then
    // "ready".
    auto peerOnly = peer.line();
    EXPECT_EQ(peer.line(), std::to_string(shared));
    ASSERT_EQ(peer.line(), "ready");
    ASSERT_TRUE(peerOnly);
    EXPECT_EQ(GlobalFindAtom("PeerOnly"), ATOM(std::stoi(*peerOnly)));
    EXPECT_EQ(getProperty("ZYRSetupHwnd"), 77u);
    EXPECT_EQ(endpointOf(peer.pid()), "/tmp/peer.sock");

    // Kept before the kill, as the entry is gone afterwards. Without an entry the default owner
    // makes the next ASSERT fail instead of reading an empty optional.
    ProcessIdentity peerIdentity = propertyEntry("ZYRSetupHwnd").value_or(PropertyEntry{}).owner;
    ASSERT_EQ(peerIdentity.pid, peer.pid());
    // The loop below polls for at most 500 times 10 ms, five seconds.
    peer.kill();
    // Not reaped yet: a zombie counts as dead.
    for (int i = 0; i < 500 && isAlive(peerIdentity); ++i) ::usleep(10000);
    EXPECT_FALSE(getProperty("ZYRSetupHwnd"));
    EXPECT_EQ(GlobalFindAtom("PeerOnly"), 0);
    EXPECT_EQ(GlobalFindAtom("SharedTopic"), shared) << "our own reference keeps it";
    EXPECT_FALSE(endpointOf(peer.pid()));
    EXPECT_EQ(peer.wait(), 128 + SIGKILL);

    // The peer's reference went with it, so this delete drops the last one and the name
    // disappears.
    EXPECT_EQ(GlobalDeleteAtom(shared), 0);
    EXPECT_EQ(GlobalFindAtom("SharedTopic"), 0);
}

TEST_F(TwoProgramsTest, AWinIniKeyWrittenByOneProgramIsReadByAnother) {
    Peer setup({"winini", "Tolvera", "Name", "Ann Smith", "winini", "Tolvera", "Company", "Acme"});
    EXPECT_EQ(setup.wait(), 0);
    char buffer[64];
    GetProfileString("tolvera", "name", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Ann Smith");

    ASSERT_TRUE(WriteProfileString("Tolvera", "InstallDir", "/home/ann/tolvera"));
    Peer reader({"getini", "TOLVERA", "INSTALLDIR", "getini", "Tolvera", "Company"});
    EXPECT_EQ(reader.line(), "/home/ann/tolvera");
    EXPECT_EQ(reader.line(), "Acme");
    EXPECT_EQ(reader.wait(), 0);
}

TEST_F(TwoProgramsTest, WritersOfTwoProgramsLoseNoChange) {
    // Both peers run at once and write into the same section. If one rewrote the file from an
    // outdated copy, keys of the other would be lost.
    Peer first({"winini-many", "Race", "a", "40"});
    Peer second({"winini-many", "Race", "b", "40"});
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    for (const char* prefix : {"a", "b"})
        for (int k = 0; k < 40; ++k) {
            std::string key = prefix + std::to_string(k);
            // Just large enough for "missing", seven characters and the terminator, so a lost key
            // shows up as that word.
            char value[8];
            GetProfileString("Race", key.c_str(), "missing", value, sizeof value);
            EXPECT_STREQ(value, "x") << key;
        }
}

} // namespace
