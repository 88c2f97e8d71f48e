// A real CardDAV server for the sync tests: Debian's radicale on 127.0.0.1, its storage and
// users in a folder of its own, stopped with the fixture. The second client (carddav_peer.py,
// python3-requests) edits its address books as another program would, and a misbehaving proxy
// (flaky_proxy.py) can stand in front of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class CardDavServer {
public:
    enum class Transport { Http, Https };
    // The users the server knows.
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "correct horse";

    CardDavServer() = default;
    ~CardDavServer();
    // Starts radicale and waits until it answers; false with the reason when it cannot (radicale
    // or python3-requests missing). With Https it serves a self-signed certificate (certificate()).
    bool start(std::string& whyNot, Transport transport = Transport::Http);
    void stop();

    int port() const { return m_port; }
    std::string origin() const; // "http://127.0.0.1:PORT"
    std::string certificate() const { return m_dir ? m_dir->file("server.pem") : ""; }
    // A new, empty address book of kUser; its URL (ending in "/").
    std::string makeBook(const std::string& name);

private:
    std::unique_ptr<TempDir> m_dir;
    ChildProcess m_process;
    int m_port = 0;
    Transport m_transport = Transport::Http;
};

// Runs the second client: carddav_peer.py kUser kPassword ARGS...; what it printed. `ok` false
// when it failed.
std::string carddavPeer(const std::vector<std::string>& args, bool* ok = nullptr);
// The "PATH ETAG" lines of a book's cards, sorted.
std::vector<std::string> peerListing(const std::string& bookUrl);

// The proxy of flaky_proxy.py in front of a server's port.
class FlakyProxy {
public:
    ~FlakyProxy();
    // Listens on `port` (a free one for 0).
    bool start(int upstreamPort, const std::string& mode, int n, int port = 0);
    int port() const { return m_port; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // What it has passed on so far, one "METHOD PATH STATUS" a line.
    std::string log();

private:
    ChildProcess m_process;
    int m_output = -1;
    int m_port = 0;
    std::string m_log;
};

// A free TCP port of 127.0.0.1 at the moment of asking.
int freeLoopbackPort();

} // namespace testsupport
