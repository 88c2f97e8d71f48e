// libFuzzer target: a DDE peer that writes any bytes to a program's DDE socket, where a server
// of its own and Program Manager's interface listen. The frames are read and handled as any
// peer's are; the program must stay whole and keep serving a proper conversation.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dde.h"
#include "tests/support/fuzz_support.h"
#include "tests/support/local_socket.h"

namespace {

using platform::dde::Conversation;
using platform::dde::Server;

// Client and servers share one process: each input opens a socket to the process's own DDE
// address, and short turns of sending, event processing and reading let both ends advance. The
// servers are built on the first input and kept, so state left by one input carries into the next.
// Every 256th run, an ordinary conversation must still get its known answer.
const fuzzsupport::ScratchFolder g_desktop("dde-desktop");
const fuzzsupport::ScratchFolder g_data("dde-data");

struct Servers {
    std::unique_ptr<Server> fuzz;
    Servers() {
        // Set before any server starts, because connectToOurselves looks for the socket in this
        // folder.
        setenv("TOLVERA_DESKTOP_DIR", g_desktop.path().c_str(), 1);
        setenv("XDG_DATA_HOME", g_data.path().c_str(), 1);
        platform::dde::ServerHandlers handlers;
        handlers.request = [](const std::string&, const std::string& item) -> std::optional<std::string> {
            if (item == "City") return std::string("Boston");
            return std::nullopt;
        };
        // The length limit lets inputs reach both the accepted and the refused outcome.
        handlers.execute = [](const std::string&, const std::string& command) { return command.size() < 64; };
        handlers.poke = [](const std::string&, const std::string&, const std::string&) { return true; };
        fuzz = Server::start("Fuzz", {"Info"}, handlers);
        platform::dde::startProgramManager();
    }
};

int connectToOurselves() {
    // Non-blocking, since the servers are given their turn by the same loop that sends; a send
    // waiting on a full buffer would stall it.
    return testsupport::connectLocalSocket(g_desktop.file("dde-" + std::to_string(getpid()) + ".sock"),
                                           testsupport::Blocking::No);
}

int g_runs = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Servers servers;
    fuzzsupport::require(servers.fuzz != nullptr, "the server did not start");
    int fd = connectToOurselves();
    fuzzsupport::require(fd >= 0, "the server takes no more conversations");
    std::size_t sent = 0;
    // The cap ends an input whose conversation the server keeps open.
    for (int round = 0; round < 200; ++round) {
        if (sent < size) {
            ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n > 0) sent += std::size_t(n);
        }
        // Closes only the sending side, so replies can still be read.
        if (sent == size) ::shutdown(fd, SHUT_WR);
        platform::dde::processEvents(0);
        char reply[4096];
        ssize_t n = ::recv(fd, reply, sizeof reply, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN)) break; // the server ended the conversation
    }
    ::close(fd);
    // Gives the servers a turn to notice the closed connection before the next input.
    platform::dde::processEvents(0);
    if (++g_runs % 256 == 0) {
        auto conversation = Conversation::connect("Fuzz", "Info", 2000);
        fuzzsupport::require(conversation && conversation->request("City", 2000) == "Boston",
                             "the server stopped serving after a peer's frames");
        std::error_code ignored;
        std::filesystem::remove_all(g_data.file("applications"), ignored);
    }
    return 0;
}
