// DDE conversations over local sockets in the desktop registry directory.
//
// Wire format, both ways: frames of a 32-bit length (of what follows, little-endian), a type
// byte and string fields (32-bit length, then the bytes). A client sends Initiate first, then one
// call at a time, each answered by Ack (with a value for Request) or Nack; Notice frames (advise
// links) come from the server whenever an item changes and may arrive between a call and its
// answer.
//
// Lifetime rule: handlers run from processEvents() and may end any conversation or server,
// their own included. Frames are therefore taken out of the buffers first and every object is
// looked up again (by its id) before each frame is handled.
#include "platform/dde.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/atoms.h"
#include "platform/common/debug_log.h"
#include "platform/kernel/desktop_registry.h"

namespace platform::dde {

namespace {

enum class FrameType : std::uint8_t {
    Initiate = 1,
    Request = 2,
    Execute = 3,
    Poke = 4,
    Advise = 5,
    Unadvise = 6,
    Terminate = 7,
    Ack = 10,
    Nack = 11,
    Notice = 12,
};

struct Frame {
    FrameType type = FrameType::Nack;
    std::vector<std::string> fields;
    const std::string& field(std::size_t i) const {
        static const std::string empty;
        return i < fields.size() ? fields[i] : empty;
    }
};

// What one peer may make us hold: a frame (and so the unfinished bytes buffered for one
// connection) is at most this long; the texts of DDE links and commands are far shorter.
constexpr std::size_t kMaxFrame = 1024 * 1024;
// Conversations served at once; one more is refused until one ends.
constexpr std::size_t kMaxServerConnections = 32;
// After accept fails for want of descriptors the listener stays readable; it is left alone this
// long instead of being polled again at once.
constexpr auto kAcceptPause = std::chrono::milliseconds(500);
// A change notice waits this long at most for room in a client's socket. A client that has read
// nothing while its socket filled up has stopped answering: its conversation is ended, so that
// every later change does not wait for it again and the server's program stays responsive.
constexpr int kNoticeWaitMs = 250;

void putWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}
std::uint32_t getWord(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t((unsigned char)in[at + i]) << (8 * i);
    return v;
}

std::string encode(const Frame& frame) {
    std::string body(1, char(frame.type));
    for (const std::string& f : frame.fields) {
        putWord(body, std::uint32_t(f.size()));
        body += f;
    }
    std::string out;
    putWord(out, std::uint32_t(body.size()));
    return out + body;
}

// Takes the complete frames off the front of `buffer`. False when the peer sent garbage.
bool takeFrames(std::string& buffer, std::vector<Frame>& frames) {
    while (buffer.size() >= 4) {
        const std::uint32_t length = getWord(buffer, 0);
        if (length == 0 || length > kMaxFrame) return false;
        if (buffer.size() < 4 + std::size_t(length)) break;
        Frame frame;
        frame.type = FrameType((unsigned char)buffer[4]);
        std::size_t at = 5;
        const std::size_t end = 4 + std::size_t(length);
        while (at < end) {
            if (at + 4 > end) return false;
            const std::uint32_t size = getWord(buffer, at);
            at += 4;
            if (size > end - at) return false;
            frame.fields.push_back(buffer.substr(at, size));
            at += size;
        }
        frames.push_back(std::move(frame));
        buffer.erase(0, end);
    }
    return true;
}

bool sendAll(int fd, const std::string& bytes, int waitMs = kDefaultTimeoutMs) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = send(fd, p, left, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            left -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLOUT, 0};
            if (poll(&pfd, 1, waitMs) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads what is there; false at the end of the stream or on an error.
bool readAvailable(int fd, std::string& buffer) {
    char chunk[4096];
    for (;;) {
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, std::size_t(n));
            if (buffer.size() > kMaxFrame + 8) return false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        return false;
    }
}

bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

std::string propertyName(const std::string& application, const std::string& topic) {
    return "DDE:" + application + "|" + topic;
}

std::string socketPathOf(pid_t pid) {
    const std::string dir = desktop::registryDirectory();
    return dir.empty() ? std::string() : dir + "/dde-" + std::to_string(pid) + ".sock";
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return desktop::equalNoCase(a, b);
}

struct Link {
    std::string item;
    LinkKind kind = LinkKind::Hot;
};

struct ServerConnection {
    int id = 0;
    int fd = -1;
    std::string buffer;
    Server::State* server = nullptr; // null until initiated
    std::string topic;
    std::vector<Link> links;
};

} // namespace

struct Server::State {
    int id = 0;
    std::string application;
    std::vector<std::string> topics;
    ServerHandlers handlers;
};

struct Conversation::State {
    int id = 0;
    int fd = -1;
    std::string buffer;
    std::string application;
    std::string topic;
    std::optional<Frame> reply;
    std::vector<std::pair<std::string, AdviseHandler>> adviseHandlers;
    std::function<void()> terminated;
};

namespace {

// A socket the program's servers listen on, in one desktop registry.
struct Listener {
    int fd = -1;
    std::string path;
};

struct Engine {
    std::vector<Listener> listeners;
    pid_t listenPid = 0; // a forked child must not serve on its parent's sockets
    std::chrono::steady_clock::time_point acceptPausedUntil;
    int nextId = 1;
    std::vector<Server::State*> servers;
    std::vector<std::unique_ptr<ServerConnection>> connections;
    std::vector<Conversation::State*> clients;

    ServerConnection* connection(int id) {
        for (auto& c : connections)
            if (c->id == id) return c.get();
        return nullptr;
    }
    Conversation::State* client(int id) {
        for (Conversation::State* c : clients)
            if (c->id == id) return c;
        return nullptr;
    }
    void dropConnection(int id) {
        auto it = std::find_if(connections.begin(), connections.end(), [&](auto& c) { return c->id == id; });
        if (it == connections.end()) return;
        close((*it)->fd);
        connections.erase(it);
    }
};

Engine& engine() {
    static Engine* instance = new Engine; // outlives static destruction: servers may end at exit
    return *instance;
}

void removeSockets() {
    if (engine().listenPid != getpid()) return; // a forked child's exit leaves its parent's alone
    for (const Listener& l : engine().listeners)
        unlink(l.path.c_str());
}

// The sockets of programs that ended without removing theirs (killed): "dde-PID.sock" whose
// process is gone.
void removeStaleSockets(const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("dde-", 0) != 0 || name.size() < 10 || name.compare(name.size() - 5, 5, ".sock") != 0) continue;
        const std::string digits = name.substr(4, name.size() - 9);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid == getpid() || !(kill(pid_t(pid), 0) != 0 && errno == ESRCH)) continue;
        std::error_code ignored;
        if (entry.is_socket(ignored)) std::filesystem::remove(entry.path(), ignored);
    }
}

// The socket is where clients look for it: in the desktop registry of the moment. A program
// whose registry changed (tests give each test one of its own) listens in the new one as well,
// so that servers published in the old one stay reachable; a forked child never serves on its
// parent's sockets.
bool listen() {
    Engine& e = engine();
    if (e.listenPid != getpid()) {
        for (const Listener& l : e.listeners)
            close(l.fd);
        e.listeners.clear();
        e.listenPid = getpid();
    }
    const std::string path = socketPathOf(getpid());
    for (const Listener& l : e.listeners)
        if (l.path == path) return true;
    if (const std::string directory = desktop::registryDirectory(); !directory.empty()) removeStaleSockets(directory);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    unlink(path.c_str()); // left by an earlier process with our pid
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        ::listen(fd, int(kMaxServerConnections)) != 0) {
        debugLog("DDE: cannot listen on %s: %s", path.c_str(), std::strerror(errno));
        close(fd);
        return false;
    }
    e.listeners.push_back({fd, path});
    static const bool removedAtExit = std::atexit(removeSockets) == 0;
    (void)removedAtExit;
    return true;
}

void reply(int fd, FrameType type, std::vector<std::string> fields = {}) {
    sendAll(fd, encode(Frame{type, std::move(fields)}));
}

// One frame from a client, on the server side. Returns false when the connection is to end.
bool serveFrame(int connectionId, const Frame& frame) {
    Engine& e = engine();
    ServerConnection* c = e.connection(connectionId);
    if (!c) return false;
    const int fd = c->fd;
    if (!c->server) {
        if (frame.type != FrameType::Initiate) return false;
        for (Server::State* s : e.servers) {
            if (!equalNoCase(s->application, frame.field(0))) continue;
            for (const std::string& t : s->topics)
                if (equalNoCase(t, frame.field(1))) {
                    c->server = s;
                    c->topic = t;
                }
        }
        if (!c->server) {
            reply(fd, FrameType::Nack);
            return false;
        }
        reply(fd, FrameType::Ack);
        return true;
    }
    // Copies: a handler may end this server or connection.
    const ServerHandlers handlers = c->server->handlers;
    const std::string topic = c->topic;
    switch (frame.type) {
    case FrameType::Request: {
        std::optional<std::string> value = handlers.request ? handlers.request(topic, frame.field(0)) : std::nullopt;
        if (value)
            reply(fd, FrameType::Ack, {*value});
        else
            reply(fd, FrameType::Nack);
        return true;
    }
    case FrameType::Execute:
        reply(fd, handlers.execute && handlers.execute(topic, frame.field(0)) ? FrameType::Ack : FrameType::Nack);
        return true;
    case FrameType::Poke:
        reply(fd, handlers.poke && handlers.poke(topic, frame.field(0), frame.field(1)) ? FrameType::Ack
                                                                                       : FrameType::Nack);
        return true;
    case FrameType::Advise: {
        // A link is only made to an item that exists.
        const bool exists = handlers.request && handlers.request(topic, frame.field(0)).has_value();
        c = e.connection(connectionId);
        if (!c) return false;
        if (exists) {
            const LinkKind kind = frame.field(1) == "W" ? LinkKind::Warm : LinkKind::Hot;
            std::erase_if(c->links, [&](const Link& l) { return equalNoCase(l.item, frame.field(0)); });
            c->links.push_back({frame.field(0), kind});
        }
        reply(fd, exists ? FrameType::Ack : FrameType::Nack);
        return true;
    }
    case FrameType::Unadvise: {
        const std::size_t before = c->links.size();
        std::erase_if(c->links, [&](const Link& l) { return equalNoCase(l.item, frame.field(0)); });
        reply(fd, c->links.size() < before ? FrameType::Ack : FrameType::Nack);
        return true;
    }
    case FrameType::Terminate: return false;
    default: reply(fd, FrameType::Nack); return true;
    }
}

void clientFrame(int clientId, const Frame& frame) {
    Conversation::State* c = engine().client(clientId);
    if (!c) return;
    if (frame.type == FrameType::Ack || frame.type == FrameType::Nack) {
        c->reply = frame;
        return;
    }
    if (frame.type != FrameType::Notice) return;
    for (const auto& [item, handler] : c->adviseHandlers) {
        if (!equalNoCase(item, frame.field(0))) continue;
        const Conversation::AdviseHandler call = handler; // the handler may unadvise itself
        std::optional<std::string> value;
        if (frame.field(1) == "H") value = frame.field(2);
        call(frame.field(0), value);
        return;
    }
}

void endClient(int clientId) {
    Conversation::State* c = engine().client(clientId);
    if (!c || c->fd < 0) return;
    close(c->fd);
    c->fd = -1;
    if (c->terminated) {
        const std::function<void()> call = c->terminated;
        call();
    }
}

// Waits for an answer on the conversation; nullopt on time-out or when it has ended.
std::optional<Frame> callAndWait(Conversation::State& state, const Frame& call, int timeoutMs) {
    if (state.fd < 0) return std::nullopt;
    state.reply.reset();
    if (!sendAll(state.fd, encode(call))) {
        endClient(state.id);
        return std::nullopt;
    }
    const int id = state.id;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Conversation::State* c = engine().client(id);
        if (!c || c->fd < 0) return std::nullopt;
        if (c->reply) {
            std::optional<Frame> got = std::move(c->reply);
            c->reply.reset();
            return got;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        processEvents(int(left));
    }
}

} // namespace

// ---- processing ---------------------------------------------------------------------------

std::vector<int> eventDescriptors() {
    Engine& e = engine();
    std::vector<int> fds;
    if (e.listenPid == getpid())
        for (const Listener& l : e.listeners)
            fds.push_back(l.fd);
    for (auto& c : e.connections)
        fds.push_back(c->fd);
    for (Conversation::State* c : e.clients)
        if (c->fd >= 0) fds.push_back(c->fd);
    return fds;
}

bool processEvents(int timeoutMs) {
    Engine& e = engine();
    enum class Kind { Listener, Connection, Client };
    struct Watched {
        Kind kind;
        int id;
    };
    std::vector<pollfd> fds;
    std::vector<Watched> watched;
    if (e.listenPid == getpid() && std::chrono::steady_clock::now() >= e.acceptPausedUntil)
        for (std::size_t i = 0; i < e.listeners.size(); ++i) {
            fds.push_back({e.listeners[i].fd, POLLIN, 0});
            watched.push_back({Kind::Listener, int(i)});
        }
    for (auto& c : e.connections) {
        fds.push_back({c->fd, POLLIN, 0});
        watched.push_back({Kind::Connection, c->id});
    }
    for (Conversation::State* c : e.clients)
        if (c->fd >= 0) {
            fds.push_back({c->fd, POLLIN, 0});
            watched.push_back({Kind::Client, c->id});
        }
    if (fds.empty()) return false;
    int ready = poll(fds.data(), fds.size(), timeoutMs);
    if (ready <= 0) return false;

    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        const Watched w = watched[i];
        if (w.kind == Kind::Listener) {
            for (;;) {
                const int fd = accept4(e.listeners[std::size_t(w.id)].fd, nullptr, nullptr,
                                       SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) {
                    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                        debugLog("DDE: no descriptor for another conversation: %s", std::strerror(errno));
                        e.acceptPausedUntil = std::chrono::steady_clock::now() + kAcceptPause;
                    }
                    break;
                }
                if (!sameUser(fd)) {
                    debugLog("DDE: a conversation from another user refused");
                    close(fd);
                    continue;
                }
                if (e.connections.size() >= kMaxServerConnections) {
                    debugLog("DDE: a conversation refused: %zu are open already", e.connections.size());
                    close(fd);
                    continue;
                }
                auto c = std::make_unique<ServerConnection>();
                c->id = e.nextId++;
                c->fd = fd;
                e.connections.push_back(std::move(c));
            }
            continue;
        }
        std::vector<Frame> frames;
        bool open = true;
        if (w.kind == Kind::Connection) {
            ServerConnection* c = e.connection(w.id);
            if (!c) continue;
            open = readAvailable(c->fd, c->buffer);
            if (!takeFrames(c->buffer, frames)) open = false;
            for (const Frame& f : frames)
                if (!serveFrame(w.id, f)) {
                    open = false;
                    break;
                }
            if (!open) e.dropConnection(w.id);
        } else {
            Conversation::State* c = e.client(w.id);
            if (!c || c->fd < 0) continue;
            open = readAvailable(c->fd, c->buffer);
            if (!takeFrames(c->buffer, frames)) open = false;
            for (const Frame& f : frames)
                clientFrame(w.id, f);
            if (!open) endClient(w.id);
        }
    }
    return true;
}

// ---- servers -------------------------------------------------------------------------------

std::unique_ptr<Server> Server::start(const std::string& application, const std::vector<std::string>& topics,
                                      ServerHandlers handlers) {
    if (application.empty() || topics.empty() || !listen()) return nullptr;
    const desktop::ProcessIdentity self = desktop::currentProcess();
    for (const std::string& topic : topics) {
        if (auto entry = desktop::propertyEntry(propertyName(application, topic))) {
            if (entry->owner != self || std::any_of(engine().servers.begin(), engine().servers.end(), [&](auto* s) {
                    return equalNoCase(s->application, application);
                })) {
                debugLog("DDE: %s|%s is served already", application.c_str(), topic.c_str());
                return nullptr;
            }
        }
    }
    for (const std::string& topic : topics)
        if (!desktop::setProperty(propertyName(application, topic), DWORD(getpid()))) return nullptr;
    std::unique_ptr<Server> server(new Server);
    server->m_application = application;
    server->m_state = std::make_unique<State>();
    server->m_state->id = engine().nextId++;
    server->m_state->application = application;
    server->m_state->topics = topics;
    server->m_state->handlers = std::move(handlers);
    engine().servers.push_back(server->m_state.get());
    return server;
}

Server::~Server() {
    Engine& e = engine();
    State* state = m_state.get();
    std::erase(e.servers, state);
    std::vector<int> ending;
    for (auto& c : e.connections)
        if (c->server == state) ending.push_back(c->id);
    for (int id : ending)
        e.dropConnection(id);
    const DWORD pid = DWORD(getpid());
    for (const std::string& topic : state->topics) {
        const std::string name = propertyName(state->application, topic);
        if (desktop::getProperty(name) == pid) desktop::removeProperty(name);
    }
}

void Server::changed(const std::string& topic, const std::string& item) {
    Engine& e = engine();
    struct Target {
        int connection;
        Link link;
    };
    std::vector<Target> targets;
    for (auto& c : e.connections) {
        if (c->server != m_state.get() || !equalNoCase(c->topic, topic)) continue;
        for (const Link& l : c->links)
            if (equalNoCase(l.item, item)) targets.push_back({c->id, l});
    }
    // The value is asked under the name the link was made with, which the server accepted then.
    const ServerHandlers handlers = m_state->handlers;
    for (const Target& target : targets) {
        std::optional<std::string> value;
        if (target.link.kind == LinkKind::Hot && handlers.request) value = handlers.request(topic, target.link.item);
        ServerConnection* c = e.connection(target.connection);
        if (!c) continue;
        std::optional<Frame> notice;
        if (target.link.kind == LinkKind::Warm)
            notice = Frame{FrameType::Notice, {target.link.item, "W", ""}};
        else if (value)
            notice = Frame{FrameType::Notice, {target.link.item, "H", *value}};
        if (notice && !sendAll(c->fd, encode(*notice), kNoticeWaitMs)) {
            debugLog("DDE: a client of %s|%s stopped reading; its conversation ends", m_state->application.c_str(),
                     topic.c_str());
            e.dropConnection(target.connection);
        }
    }
}

int Server::conversationCount() const {
    int count = 0;
    for (auto& c : engine().connections)
        if (c->server == m_state.get()) ++count;
    return count;
}

int Server::linkCount() const {
    int count = 0;
    for (auto& c : engine().connections)
        if (c->server == m_state.get()) count += int(c->links.size());
    return count;
}

// ---- clients -------------------------------------------------------------------------------

std::unique_ptr<Conversation> Conversation::connect(const std::string& application, const std::string& topic,
                                                    int timeoutMs) {
    std::optional<DWORD> pid = desktop::getProperty(propertyName(application, topic));
    if (!pid && equalNoCase(application, "Progman") && equalNoCase(topic, "ProgMan") && startProgramManager())
        pid = desktop::getProperty(propertyName(application, topic));
    if (!pid) return nullptr;
    const std::string path = socketPathOf(pid_t(*pid));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return nullptr;
    std::strcpy(address.sun_path, path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !sameUser(fd)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::unique_ptr<Conversation> conversation(new Conversation);
    conversation->m_state = std::make_unique<State>();
    State& state = *conversation->m_state;
    state.id = engine().nextId++;
    state.fd = fd;
    state.application = application;
    state.topic = topic;
    engine().clients.push_back(&state);
    std::optional<Frame> answer = callAndWait(state, Frame{FrameType::Initiate, {application, topic}}, timeoutMs);
    if (!answer || answer->type != FrameType::Ack) return nullptr;
    return conversation;
}

Conversation::~Conversation() {
    terminate();
    std::erase(engine().clients, m_state.get());
}

const std::string& Conversation::application() const {
    return m_state->application;
}
const std::string& Conversation::topic() const {
    return m_state->topic;
}
bool Conversation::connected() const {
    return m_state->fd >= 0;
}

std::optional<std::string> Conversation::request(const std::string& item, int timeoutMs) {
    std::optional<Frame> answer = callAndWait(*m_state, Frame{FrameType::Request, {item}}, timeoutMs);
    if (!answer || answer->type != FrameType::Ack) return std::nullopt;
    return answer->field(0);
}

bool Conversation::execute(const std::string& command, int timeoutMs) {
    std::optional<Frame> answer = callAndWait(*m_state, Frame{FrameType::Execute, {command}}, timeoutMs);
    return answer && answer->type == FrameType::Ack;
}

bool Conversation::poke(const std::string& item, const std::string& value, int timeoutMs) {
    std::optional<Frame> answer = callAndWait(*m_state, Frame{FrameType::Poke, {item, value}}, timeoutMs);
    return answer && answer->type == FrameType::Ack;
}

bool Conversation::advise(const std::string& item, LinkKind kind, AdviseHandler handler, int timeoutMs) {
    // The handler is in place before the request goes out: the server may send the first
    // notice right behind its answer, and both can arrive in one read.
    auto& handlers = m_state->adviseHandlers;
    std::erase_if(handlers, [&](const auto& h) { return equalNoCase(h.first, item); });
    handlers.emplace_back(item, std::move(handler));
    std::optional<Frame> answer =
        callAndWait(*m_state, Frame{FrameType::Advise, {item, kind == LinkKind::Warm ? "W" : "H"}}, timeoutMs);
    if (answer && answer->type == FrameType::Ack) return true;
    std::erase_if(m_state->adviseHandlers, [&](const auto& h) { return equalNoCase(h.first, item); });
    return false;
}

bool Conversation::unadvise(const std::string& item, int timeoutMs) {
    std::erase_if(m_state->adviseHandlers, [&](const auto& h) { return equalNoCase(h.first, item); });
    std::optional<Frame> answer = callAndWait(*m_state, Frame{FrameType::Unadvise, {item}}, timeoutMs);
    return answer && answer->type == FrameType::Ack;
}

void Conversation::terminate() {
    if (m_state->fd < 0) return;
    sendAll(m_state->fd, encode(Frame{FrameType::Terminate, {}}));
    close(m_state->fd);
    m_state->fd = -1;
}

void Conversation::onTerminated(std::function<void()> handler) {
    m_state->terminated = std::move(handler);
}

} // namespace platform::dde
