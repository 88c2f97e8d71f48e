// The DDE peer program (dde_links_peer: a source serving "Sheet" with the text boxes Field and
// Other), driven by lines on its input, for the tests of DDE links between two programs.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/dde_links.h"

namespace ddetest {

class Peer {
public:
    explicit Peer(const std::string& application) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            execl(DDE_LINKS_PEER, DDE_LINKS_PEER, application.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Peer() {
        if (m_in >= 0) close(m_in); // the peer ends at the end of its input
        if (m_pid > 0) {
            int status = 0;
            for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) usleep(10000);
            if (waitpid(m_pid, &status, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
        if (m_out >= 0) close(m_out);
    }
    void send(const std::string& line) {
        std::string text = line + "\n";
        ASSERT_EQ(write(m_in, text.data(), text.size()), ssize_t(text.size()));
    }
    // The next line of its output, pumping our own DDE work while waiting; "" after 20 s (a
    // loaded machine running the sanitizer builds is slow to start the peer).
    std::string line() {
        for (int i = 0; i < 2000; ++i) {
            std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string l = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return l;
            }
            pollfd fd{m_out, POLLIN, 0};
            if (poll(&fd, 1, 10) > 0) {
                char b[256];
                ssize_t n = read(m_out, b, sizeof b);
                if (n <= 0) return "";
                m_buffer.append(b, std::size_t(n));
            }
            host::dde::pump(0);
        }
        return "";
    }

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    std::string m_buffer;
};

} // namespace ddetest
