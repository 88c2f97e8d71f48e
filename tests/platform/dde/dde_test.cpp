// DDE: conversations inside one program, a link followed by another program (tools/ddeclient),
// and Program Manager's interface writing desktop entries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dde.h"
#include "tests/support/local_socket.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

using platform::dde::Conversation;
using platform::dde::LinkKind;
using platform::dde::Server;

namespace {

// One desktop registry for the whole test program: the DDE socket lives there for its life.
class DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/tolvera-dde-test-XXXXXX";
        m_dir = mkdtemp(pattern);
        setenv("TOLVERA_DESKTOP_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

private:
    std::string m_dir;
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

// The record fields of a source, as the contact book serves them.
struct Fields {
    std::map<std::string, std::string> values{{"City", "Boston"}, {"Country", "USA"}};
    std::vector<std::string> executed;

    platform::dde::ServerHandlers handlers() {
        platform::dde::ServerHandlers h;
        h.request = [this](const std::string&, const std::string& item) -> std::optional<std::string> {
            auto found = values.find(item);
            if (found == values.end()) return std::nullopt;
            return found->second;
        };
        h.execute = [this](const std::string&, const std::string& command) {
            executed.push_back(command);
            return command != "[Refuse]";
        };
        h.poke = [this](const std::string&, const std::string& item, const std::string& value) {
            if (!values.count(item)) return false;
            values[item] = value;
            return true;
        };
        return h;
    }
};

template <class Predicate> bool pumpUntil(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::dde::processEvents(20);
    }
    return true;
}

} // namespace

TEST(Dde, ConversationWithinOneProgram) {
    Fields fields;
    auto server = Server::start("Tolvera", {"Info"}, fields.handlers());
    ASSERT_TRUE(server);
    EXPECT_FALSE(Server::start("TOLVERA", {"info"}, fields.handlers())); // served already

    EXPECT_FALSE(Conversation::connect("Tolvera", "Nothing"));
    EXPECT_FALSE(Conversation::connect("Nobody", "Info"));
    auto client = Conversation::connect("tolvera", "INFO"); // names without regard to case
    ASSERT_TRUE(client);
    EXPECT_EQ(server->conversationCount(), 1);

    EXPECT_EQ(client->request("City"), std::optional<std::string>("Boston"));
    EXPECT_EQ(client->request("Zip"), std::nullopt);
    EXPECT_TRUE(client->execute("[Open(\"a b.tdb\")]"));
    EXPECT_FALSE(client->execute("[Refuse]"));
    EXPECT_EQ(fields.executed, (std::vector<std::string>{"[Open(\"a b.tdb\")]", "[Refuse]"}));
    EXPECT_TRUE(client->poke("City", "Z\xFCrich")); // code page 1252 bytes pass unchanged
    EXPECT_EQ(fields.values["City"], "Z\xFCrich");
    EXPECT_FALSE(client->poke("Zip", "1"));

    // A hot link brings each new value; a warm one only the notice.
    std::vector<std::pair<std::string, std::optional<std::string>>> notices;
    auto record = [&](const std::string& item, const std::optional<std::string>& value) {
        notices.emplace_back(item, value);
    };
    EXPECT_FALSE(client->advise("Zip", LinkKind::Hot, record));
    ASSERT_TRUE(client->advise("City", LinkKind::Hot, record));
    ASSERT_TRUE(client->advise("Country", LinkKind::Warm, record));
    fields.values["City"] = "Denver";
    server->changed("Info", "CITY");
    fields.values["Country"] = "Canada";
    server->changed("Info", "Country");
    server->changed("Other", "City"); // another topic: no link
    ASSERT_TRUE(pumpUntil([&] { return notices.size() >= 2; }));
    platform::dde::processEvents(50);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], (std::pair<std::string, std::optional<std::string>>{"City", "Denver"}));
    EXPECT_EQ(notices[1], (std::pair<std::string, std::optional<std::string>>{"Country", std::nullopt}));

    EXPECT_EQ(server->linkCount(), 2);
    ASSERT_TRUE(client->unadvise("City"));
    EXPECT_EQ(server->linkCount(), 1) << "the server forgets the link too";
    EXPECT_FALSE(client->unadvise("City")) << "there is no link left to end";
    server->changed("Info", "City");
    platform::dde::processEvents(50);
    EXPECT_EQ(notices.size(), 2u);

    // The server ends: the client hears of it.
    bool ended = false;
    client->onTerminated([&] { ended = true; });
    server.reset();
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->request("City"), std::nullopt);
    EXPECT_FALSE(Conversation::connect("Tolvera", "Info")); // unregistered
}

// A program whose desktop registry changes (test programs give each test one of its own) serves
// in the new one from then on, the built-in Program Manager included, and what it published in
// the old one stays reachable there: clients look for the socket where the registry is.
TEST(Dde, ServersFollowTheDesktopRegistry) {
    Fields fields;
    auto before = Server::start("Before", {"Info"}, fields.handlers());
    ASSERT_TRUE(before);
    ASSERT_TRUE(Conversation::connect("Progman", "ProgMan"));
    {
        testsupport::TempDir dir;
        struct Back {
            std::string dir = std::getenv("TOLVERA_DESKTOP_DIR");
            ~Back() { setenv("TOLVERA_DESKTOP_DIR", dir.c_str(), 1); }
        } back;
        setenv("TOLVERA_DESKTOP_DIR", (dir.path() / "desktop").c_str(), 1);
        auto after = Server::start("After", {"Info"}, fields.handlers());
        ASSERT_TRUE(after);
        auto client = Conversation::connect("After", "Info");
        ASSERT_TRUE(client) << "the server is published in one registry and listens in another";
        EXPECT_EQ(client->request("City"), std::optional<std::string>("Boston"));
        EXPECT_TRUE(Conversation::connect("Progman", "ProgMan")) << "Program Manager stayed in the old registry";
        EXPECT_FALSE(Conversation::connect("Before", "Info")) << "published in the other registry only";
    }
    auto client = Conversation::connect("Before", "Info");
    ASSERT_TRUE(client) << "the first registry's server is no longer reachable";
    EXPECT_EQ(client->request("Country"), std::optional<std::string>("USA"));
    EXPECT_TRUE(Conversation::connect("Progman", "ProgMan"));
}

namespace {

// The socket this program's servers listen on.
std::string ddeSocketPath() {
    return std::string(std::getenv("TOLVERA_DESKTOP_DIR")) + "/dde-" + std::to_string(getpid()) + ".sock";
}

// The wire format written by hand, for frames no Conversation sends: a 32-bit length, the type
// byte, then fields of a 32-bit length and their bytes.
std::string le32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}
std::string frameOf(char type, const std::vector<std::string>& fields) {
    std::string body(1, type);
    for (const std::string& f : fields)
        body += le32(std::uint32_t(f.size())) + f;
    return le32(std::uint32_t(body.size())) + body;
}
constexpr char kInitiate = 1, kExecute = 3, kAck = 10;

// A peer on the server's socket that sends bytes as they are given.
class RawPeer {
public:
    explicit RawPeer(const std::string& path = ddeSocketPath()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0) fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~RawPeer() {
        if (m_fd >= 0) close(m_fd);
    }
    bool connected() const { return m_fd >= 0; }
    bool send(const std::string& bytes) {
        return m_fd >= 0 && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // Keeps what the server sends until it closes the connection (true) or the time is up (false);
    // `pump` runs between reads when the server lives in this process.
    bool awaitClose(std::chrono::milliseconds limit, const std::function<void()>& pump = {}) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (pump) pump();
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, pump ? 5 : 100) <= 0) continue;
            char buffer[256];
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
            if (n > 0) m_received.append(buffer, std::size_t(n));
        }
        return false;
    }
    const std::string& received() const { return m_received; }

private:
    int m_fd = -1;
    std::string m_received;
};

void pumpBriefly() {
    platform::dde::processEvents(5);
}

} // namespace

// Frames that break the format end the conversation before anything in them is acted on, and
// nothing of the frame behind them is read as part of them.
TEST(Dde, MalformedFramesEndTheConversation) {
    Fields fields;
    auto server = Server::start("Tolvera", {"Info"}, fields.handlers());
    ASSERT_TRUE(server);
    const std::string next = frameOf(kExecute, {"[Next]"});
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a field one byte longer than its frame", le32(1 + 4 + 6) + kExecute + le32(7) + "[Shell]" + next},
        {"a field longer than its frame", le32(1 + 4 + 6) + kExecute + le32(6 + 64) + "[Shell]" + next},
        {"a field length cut by the frame's end", le32(1 + 3) + kExecute + std::string("\x06\0\0", 3) + next},
        {"an empty frame", le32(0) + next},
        {"a frame longer than any allowed", le32(16 * 1024 * 1024 + 1) + kExecute + std::string(64, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer;
        ASSERT_TRUE(peer.connected());
        ASSERT_TRUE(peer.send(frameOf(kInitiate, {"Tolvera", "Info"})));
        ASSERT_TRUE(pumpUntil([&] { return server->conversationCount() == 1; }));
        ASSERT_TRUE(peer.send(c.bytes));
        EXPECT_TRUE(peer.awaitClose(std::chrono::seconds(5), pumpBriefly));
        EXPECT_EQ(peer.received(), frameOf(kAck, {})) << "only the Initiate was answered";
        EXPECT_TRUE(fields.executed.empty());
        EXPECT_EQ(server->conversationCount(), 0);
        fields.executed.clear();
    }
}

// The socket is owner-only, so only a slip of its modes lets another user reach it; the server
// checks the peer's user as well and refuses the conversation before its first frame.
TEST(Dde, AConversationFromAnotherUserIsRefused) {
    if (!testsupport::runningAsRoot()) GTEST_SKIP() << "only root can talk to the server as another user";
    Fields fields;
    auto server = Server::start("Tolvera", {"Info"}, fields.handlers());
    ASSERT_TRUE(server);
    // The modes go back whatever happens: the registry refuses a folder others may enter.
    struct OpenModes {
        std::string dir = std::getenv("TOLVERA_DESKTOP_DIR");
        std::string socket = ddeSocketPath();
        ~OpenModes() {
            chmod(socket.c_str(), 0600);
            chmod(dir.c_str(), 0700);
        }
    } modes;
    ASSERT_EQ(chmod(modes.dir.c_str(), 0711), 0);
    ASSERT_EQ(chmod(modes.socket.c_str(), 0666), 0);
    const std::string socketPath = modes.socket;
    std::optional<std::string> seen = testsupport::runUnprivileged(
        [&] {
            RawPeer peer(socketPath);
            if (!peer.connected()) return std::string("no connection");
            peer.send(frameOf(kInitiate, {"Tolvera", "Info"}) + frameOf(kExecute, {"[Open]"}));
            const bool closed = peer.awaitClose(std::chrono::seconds(5));
            return std::string(closed ? "closed" : "still open") + (peer.received().empty() ? "" : " after an answer");
        },
        pumpBriefly);
    EXPECT_EQ(seen.value_or("the peer could not run as another user"), "closed");
    EXPECT_TRUE(fields.executed.empty());
    EXPECT_EQ(server->conversationCount(), 0);
}

TEST(Dde, AnotherProgramFollowsAHotLink) {
    Fields fields;
    auto server = Server::start("Tolvera", {"Info"}, fields.handlers());
    ASSERT_TRUE(server);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{DDECLIENT, "advise", "Tolvera", "Info", "City", "--count", "2"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, DDECLIENT, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);

    std::string printed;
    auto readOutput = [&] {
        char buffer[256];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            printed.append(buffer, std::size_t(n));
    };
    // The other program asks the current value, then links.
    ASSERT_TRUE(pumpUntil([&] {
        readOutput();
        return printed == "Boston\n" && server->conversationCount() == 1;
    })) << printed;
    // Its advise call: a change made before the link exists would reach nobody.
    ASSERT_TRUE(pumpUntil([&] { return server->linkCount() == 1; }));
    fields.values["City"] = "Denver";
    server->changed("Info", "City");
    ASSERT_TRUE(pumpUntil([&] {
        readOutput();
        return printed == "Boston\nDenver\n";
    })) << printed;
    fields.values["City"] = "Paris";
    server->changed("Info", "City");
    int status = -1;
    ASSERT_TRUE(pumpUntil([&] {
        readOutput();
        return waitpid(pid, &status, WNOHANG) == pid;
    }));
    readOutput();
    close(out[0]);
    EXPECT_EQ(printed, "Boston\nDenver\nParis\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

namespace {

// The arguments of an Exec value, unquoted as a desktop environment reads it.
std::vector<std::string> execArguments(std::string value) {
    // First the string escapes of the value, then the quoting of the arguments.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, any = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            inQuotes = any = true;
        } else if (c == ' ') {
            if (any || !current.empty()) args.push_back(current);
            current.clear();
            any = false;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            current += '%';
            ++i;
        } else {
            current += c;
        }
    }
    if (any || !current.empty()) args.push_back(current);
    return args;
}

std::map<std::string, std::string> readEntry(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::string text = testsupport::readFileBytes(path);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (const std::size_t eq = line.find('='); eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return keys;
}

} // namespace

TEST(ProgramManager, GroupsAndItemsBecomeDesktopEntries) {
    testsupport::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);

    auto progman = Conversation::connect("PROGMAN", "progman"); // the platform serves it
    ASSERT_TRUE(progman);
    EXPECT_EQ(progman->request("Groups"), std::optional<std::string>(""));
    EXPECT_TRUE(progman->execute("[CreateGroup(Tolvera 2.0)][ShowGroup(Tolvera 2.0,1)]"));
    // The command holds quotes, blanks, and text a shell would run; the title quotes and blanks.
    const std::string command = "\"/opt/My Apps/tolvera\" \"Jo's file.tdb\" $(rm -rf ~) 100% a\\b";
    std::string quotedCommand;
    for (char c : command)
        quotedCommand += c == '"' ? std::string("\"\"") : std::string(1, c);
    EXPECT_TRUE(progman->execute("[AddItem(\"" + quotedCommand + "\",Tolvera \"Contact\" Book)]"));
    EXPECT_TRUE(progman->execute("[CreateGroup(\"Tools, Old\")][AddItem(/usr/bin/setup,Setup)]"));
    EXPECT_FALSE(progman->execute("[AddItem(/bin/x,X"));  // not well formed
    EXPECT_FALSE(progman->execute("[FormatDisk(C)]"));     // not a Program Manager command
    EXPECT_EQ(progman->request("Groups"), std::optional<std::string>("Tolvera 2.0\r\nTools, Old"));

    const std::string entryPath = (dir.path() / "applications/Tolvera 2.0/Tolvera \"Contact\" Book.desktop").string();
    ASSERT_TRUE(std::filesystem::exists(entryPath));
    std::map<std::string, std::string> entry = readEntry(entryPath);
    EXPECT_EQ(testsupport::readFileBytes(entryPath).substr(0, 15), "[Desktop Entry]");
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "Tolvera \"Contact\" Book");
    EXPECT_EQ(execArguments(entry["Exec"]),
              (std::vector<std::string>{"/opt/My Apps/tolvera", "Jo's file.tdb", "$(rm", "-rf", "~)", "100%", "a\\b"}));
    const std::string& exec = entry["Exec"];
    for (std::size_t i = exec.find('$'); i != std::string::npos; i = exec.find('$', i + 1))
        EXPECT_EQ(exec.substr(i - 3, 3), "\"\\\\") << exec; // quoted, and escaped as the format says
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "applications/Tools, Old/Setup.desktop"));

    EXPECT_EQ(platform::dde::desktopExecValue("C:\\TOLVERA\\TOLVERA.EXE"), "C:/TOLVERA/TOLVERA.EXE");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

namespace {

int connectToOwnServer() {
    return testsupport::connectLocalSocket(
        std::string(std::getenv("TOLVERA_DESKTOP_DIR")) + "/dde-" + std::to_string(::getpid()) + ".sock",
        testsupport::Blocking::No);
}

// True when the server closed the connection (the peer reads its end).
bool closedByServer(int fd) {
    char byte;
    ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

} // namespace

// What peers can make a server hold is bounded: conversations beyond the limit are refused, and
// a frame longer than any real one ends its connection before it is buffered. Unfinished
// frames of many peers once grew the server by gigabytes.
TEST(Dde, AServerBoundsItsPeers) {
    Fields fields;
    auto server = Server::start("Bounded", {"Info"}, fields.handlers());
    ASSERT_TRUE(server);
    std::vector<int> peers;
    for (int i = 0; i < 40; ++i) {
        int fd = connectToOwnServer();
        ASSERT_GE(fd, 0);
        // Each begins a frame of almost the bound, and never finishes it.
        std::string header(4, '\0');
        std::uint32_t length = 1024 * 1024 - 64;
        std::memcpy(header.data(), &length, 4);
        ::send(fd, (header + std::string(100000, 'x')).data(), header.size() + 100000, MSG_NOSIGNAL);
        peers.push_back(fd);
        platform::dde::processEvents(1);
    }
    for (int round = 0; round < 20; ++round)
        platform::dde::processEvents(10);
    int refused = 0;
    for (int fd : peers)
        refused += closedByServer(fd) ? 1 : 0;
    EXPECT_EQ(refused, 40 - 32) << "32 conversations at once, the rest refused";
    for (int fd : peers)
        ::close(fd);
    for (int round = 0; round < 10; ++round)
        platform::dde::processEvents(10);

    int oversized = connectToOwnServer();
    ASSERT_GE(oversized, 0);
    std::uint32_t huge = 16 * 1024 * 1024;
    ::send(oversized, &huge, 4, MSG_NOSIGNAL);
    ::send(oversized, std::string(65536, 'y').data(), 65536, MSG_NOSIGNAL);
    for (int round = 0; round < 10; ++round)
        platform::dde::processEvents(10);
    EXPECT_TRUE(closedByServer(oversized)) << "a frame longer than the bound was buffered";
    ::close(oversized);

    auto conversation = Conversation::connect("Bounded", "Info");
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->request("City").value_or(""), "Boston");
}

// A program killed while it served leaves its socket; the next program that serves removes it.
TEST(Dde, SocketsOfKilledProgramsAreRemoved) {
    const std::string dir = std::getenv("TOLVERA_DESKTOP_DIR");
    pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        auto server = Server::start("Doomed", {"Info"}, {});
        ::raise(SIGKILL);
    }
    ::waitpid(killed, nullptr, 0);
    const std::string stale = dir + "/dde-" + std::to_string(killed) + ".sock";
    ASSERT_TRUE(std::filesystem::exists(stale)) << "the killed program never served";
    pid_t next = ::fork();
    ASSERT_GE(next, 0);
    if (next == 0) {
        auto server = Server::start("Next", {"Info"}, {});
        ::_exit(server && !std::filesystem::exists(stale) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(next, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the stale socket is still there";
}

