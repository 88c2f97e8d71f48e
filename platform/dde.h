// Dynamic data exchange between our programs: conversations by application and topic, with
// request, advise links (hot: the new value comes with the notice; warm: only the notice),
// execute, poke and terminate. Values are bytes (text in code page 1252).
//
// Transport: a program that serves registers the desktop property "DDE:application|topic"
// (platform/atoms.h: it vanishes with the program) and listens on "dde-PID.sock" in the
// owner-only desktop registry directory; a client looks the property up and connects. Peers are
// checked to be the same user. A conversation is one stream connection.
//
// Threading: nothing runs behind the program's back. Incoming work (server calls, advise
// notices) is carried out by processEvents(), on the thread that calls it; the synchronous
// client calls (request, execute, poke, advise) process events while they wait for their
// answer, so a program may hold conversations with itself.
//
// The platform serves Program Manager's interface itself: a conversation with "Progman" |
// "ProgMan" when no program serves it starts the built-in one in the calling program (see
// startProgramManager).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::dde {

// How long a synchronous client call waits for its answer.
constexpr int kDefaultTimeoutMs = 5000;

enum class LinkKind { Hot, Warm };

// What a server does with the calls of its clients. Unset handlers refuse (negative answer).
struct ServerHandlers {
    // The value of an item, nullopt when there is no such item.
    std::function<std::optional<std::string>(const std::string& topic, const std::string& item)> request;
    std::function<bool(const std::string& topic, const std::string& command)> execute;
    std::function<bool(const std::string& topic, const std::string& item, const std::string& value)> poke;
};

class Server {
public:
    // Registers the application with its topics; null when the desktop registry is unusable or
    // another program already serves one of them.
    static std::unique_ptr<Server> start(const std::string& application, const std::vector<std::string>& topics,
                                         ServerHandlers handlers);
    ~Server(); // ends every conversation and unregisters
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    const std::string& application() const { return m_application; }
    // An item's value changed: hot links get the new value (asked from the request handler),
    // warm links a notice.
    void changed(const std::string& topic, const std::string& item);
    int conversationCount() const;
    // Advise links (hot and warm) held by its conversations.
    int linkCount() const;

    struct State;

private:
    Server() = default;
    std::string m_application;
    std::unique_ptr<State> m_state;
};

class Conversation {
public:
    // Notice of an advise link: the item and, for a hot link, its new value.
    using AdviseHandler = std::function<void(const std::string& item, const std::optional<std::string>& value)>;

    // Initiates a conversation; null when no program serves that application and topic.
    static std::unique_ptr<Conversation> connect(const std::string& application, const std::string& topic,
                                                 int timeoutMs = kDefaultTimeoutMs);
    ~Conversation(); // terminates
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    const std::string& application() const;
    const std::string& topic() const;
    bool connected() const;

    std::optional<std::string> request(const std::string& item, int timeoutMs = kDefaultTimeoutMs);
    bool execute(const std::string& command, int timeoutMs = kDefaultTimeoutMs);
    bool poke(const std::string& item, const std::string& value, int timeoutMs = kDefaultTimeoutMs);
    // Starts a link; the handler is called from processEvents() at each change. False when the
    // server has no such item.
    bool advise(const std::string& item, LinkKind kind, AdviseHandler handler, int timeoutMs = kDefaultTimeoutMs);
    bool unadvise(const std::string& item, int timeoutMs = kDefaultTimeoutMs);
    void terminate();
    // Called from processEvents() when the server ends the conversation.
    void onTerminated(std::function<void()> handler);

    struct State;

private:
    Conversation() = default;
    std::unique_ptr<State> m_state;
};

// Carries out what has arrived (server calls, advise notices, ends of conversations), waiting up
// to timeoutMs (0: only what is there now, -1: until something arrives). Returns true when
// something was done.
bool processEvents(int timeoutMs);
// The descriptors to wait on (for reading) in a program's own loop; call processEvents(0) when
// one is ready. They change as conversations start and end.
std::vector<int> eventDescriptors();

// Program Manager's interface: "Progman" | "ProgMan". Request "Groups": the group names,
// separated by CR LF. Executes "[CreateGroup(name)]", "[ShowGroup(name,n)]",
// "[AddItem(command,title)]" (more in one string: "[..][..]"); arguments may be in double quotes
// (doubled to hold one). Each group is a folder of $XDG_DATA_HOME/applications (default
// ~/.local/share/applications), each item a desktop entry in it whose Exec line holds the
// command's program and arguments quoted as the desktop entry format says: the command is data,
// never shell text. Starts the built-in server in this program; null when it cannot.
Server* startProgramManager();

// The Exec value for a command line (split as WinExec splits it), quoted and escaped.
std::string desktopExecValue(const std::string& commandLine);

} // namespace platform::dde
