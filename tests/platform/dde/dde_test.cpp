// DDE: conversations inside one program, a link followed by another program (tools/ddeclient),
// and Program Manager's interface writing desktop entries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dde.h"
#include "tests/support/temp_dir.h"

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

    ASSERT_TRUE(client->unadvise("City"));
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
