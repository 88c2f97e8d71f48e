/*
 * Runs the programs the sync tests talk to, each as a child process on the loopback address. A
 * server start checks the tools it needs, writes users and configuration into a fresh folder,
 * spawns radicale and polls its port until a connection succeeds. Address books are then made and
 * listed by a Python script run once per request, whose exit status and printed text are the
 * result. The proxy reports over a pipe instead: its first line names its port, and what follows
 * is kept as its log.
 */
#include "tests/support/carddav_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

std::string supportScript(const char* name) {
    return std::string(TOLVERA_SOURCE_DIR) + "/tests/support/" + name;
}

bool answers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Up to 150 rounds of at most about 100 ms each, so some 15 seconds. The pause is the wait on the
// process itself: it gives -1 while the server still runs and its exit status once it has ended,
// which stops the polling early.
bool waitUntilAnswering(int port, ChildProcess& process) {
    for (int i = 0; i < 150; ++i) {
        if (answers(port))
            return true;
        if (process.wait(std::chrono::milliseconds(100)) >= 0)
            return false; // it ended
    }
    return false;
}

} // namespace

// Binding to port 0 lets the kernel pick a free port, and getsockname reads back which one. The
// socket is closed before returning, so the number is found but not reserved. 0 means failure.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return 0;
    }
    const int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Stopping here ends the server while its folder, held by m_dir, still exists.
CardDavServer::~CardDavServer() {
    stop();
}

bool CardDavServer::start(std::string& whyNot, Transport transport) {
    const std::string radicale = findProgram("radicale");
    if (radicale.empty()) {
        whyNot = "radicale is not installed (Debian package radicale)";
        return false;
    }
    int status = -1;
    // Importing the module is the test for it: Python exits with a nonzero status when it cannot,
    // and status stays -1 when Python itself cannot be run.
    runProgram({"/usr/bin/python3", "-c", "import requests"}, std::chrono::seconds(30), status);
    if (status != 0) {
        whyNot = "python3-requests is not installed";
        return false;
    }
    m_transport = transport;
    m_dir = std::make_unique<TempDir>();
    m_port = freeLoopbackPort();
    std::string tls;
    if (transport == Transport::Https) {
        // The key is written without a passphrase, since nobody is there to type one when the
        // server loads it. The address stands in subjectAltName because clients compare an IP
        // address with that entry.
        runProgram({findProgram("openssl"), "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", m_dir->file("server.key"),
                    "-out", m_dir->file("server.pem")},
                   std::chrono::seconds(60), status);
        if (status != 0) {
            whyNot = "openssl could not make a certificate";
            return false;
        }
        tls = "ssl = True\ncertificate = " + m_dir->file("server.pem") + "\nkey = " + m_dir->file("server.key") + "\n";
    }
    writeFileBytes(m_dir->file("users"), std::string(kUser) + ":" + kPassword + "\n");
    writeFileBytes(m_dir->file("config"),
                   "[server]\nhosts = 127.0.0.1:" + std::to_string(m_port) + "\n" + tls +
                       "[auth]\ntype = htpasswd\nhtpasswd_filename = " + m_dir->file("users") +
                       "\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = " + m_dir->file("storage") +
                       "\n[rights]\ntype = owner_only\n[logging]\nlevel = warning\n");
    // The child gets its own duplicates of this descriptor for output and errors, so it can be
    // closed here right after the start. The file is what whyNot quotes when the server does not
    // come up.
    const int log = open(m_dir->file("radicale.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool started = m_process.start({radicale, "-C", m_dir->file("config")}, log, log);
    close(log);
    if (!started || !waitUntilAnswering(m_port, m_process)) {
        whyNot = "radicale did not start: " + readFileBytes(m_dir->file("radicale.log"));
        // The process may be running without answering, so it is ended before the failure is
        // returned.
        m_process.stop();
        return false;
    }
    return true;
}

void CardDavServer::stop() {
    m_process.stop();
}

std::string CardDavServer::origin() const {
    return std::string(m_transport == Transport::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

std::string CardDavServer::makeBook(const std::string& name) {
    const std::string url = "http://127.0.0.1:" + std::to_string(m_port) + "/" + kUser + "/" + name + "/";
    bool ok = false;
    carddavPeer({"mkbook", url}, &ok);
    return ok ? url : "";
}

// The user and password go before the caller's arguments. The output is returned even when the
// script fails, so a caller who has to tell failure from an empty answer must pass `ok`.
std::string carddavPeer(const std::vector<std::string>& args, bool* ok) {
    std::vector<std::string> argv{"/usr/bin/python3", supportScript("carddav_peer.py"), CardDavServer::kUser,
                                  CardDavServer::kPassword};
    argv.insert(argv.end(), args.begin(), args.end());
    int status = -1;
    std::string out = runProgram(argv, std::chrono::seconds(60), status);
    if (ok)
        *ok = status == 0;
    return out;
}

// Sorting makes two listings comparable whatever order the server answers in. A failed run is not
// reported here; it gives just the lines that were printed.
std::vector<std::string> peerListing(const std::string& bookUrl) {
    std::vector<std::string> lines;
    std::stringstream out(carddavPeer({"list", bookUrl}));
    for (std::string line; std::getline(out, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The proxy is stopped before the pipe's reading end is closed; the other way round, its next log
// line would be written to a broken pipe.
FlakyProxy::~FlakyProxy() {
    m_process.stop();
    if (m_output >= 0)
        close(m_output);
}

bool FlakyProxy::start(int upstreamPort, const std::string& mode, int n, int port) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    // With -u Python does not buffer its output; otherwise the port line and the log could sit in
    // the child while the test waits for them.
    const bool started = m_process.start({"/usr/bin/python3", "-u", supportScript("flaky_proxy.py"), std::to_string(port),
                                          std::to_string(upstreamPort), mode, std::to_string(n)},
                                         pipeFds[1]);
    // Only the child may hold the writing end, so that a proxy that dies early ends the read below
    // at once instead of after 20 seconds.
    close(pipeFds[1]);
    m_output = pipeFds[0];
    if (!started)
        return false;
    const std::string first = readUntil(m_output, "\n", std::chrono::seconds(20));
    if (!first.starts_with("port "))
        return false;
    // For "port 40123\n" the text from position 5 is "40123\n", and stoi stops at the line break.
    m_port = std::stoi(first.substr(5));
    return m_port > 0;
}

// Reading empties the pipe, so the text is gathered in m_log and every call returns the whole log
// since the start. The descriptor is made non-blocking first; without that, the loop would hang
// once the pipe is empty and the proxy still runs.
std::string FlakyProxy::log() {
    fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = read(m_output, buffer, sizeof buffer)) > 0;)
        m_log.append(buffer, std::size_t(got));
    return m_log;
}

} // namespace testsupport
