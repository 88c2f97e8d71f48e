// fakemodem: a Hayes-command modem on a pseudo-terminal, for tests and manual trials of the
// dialer.
//
//   fakemodem [--transcript FILE] [--busy NUMBER] [--no-answer NUMBER] [--connect NUMBER]
//             [--otherwise RESULT] [--dial-delay-ms N]
//
// It prints the device path of the pseudo-terminal's terminal side on the first line of its
// output, then answers what arrives there until it is killed:
//   - characters are echoed back while echo is on (ATE1, the default; ATE0 turns it off);
//   - a command line ends with CR; the line is scanned for "AT" (what comes before is ignored,
//     as modems do) and its commands are carried out one after the other: E, V, Q, X, L, M, Z,
//     &x, Sn=v / Sn? / =v, H, I, A and D (dial, the rest of the line);
//   - "OK" after a good line, "ERROR" after an unknown command or a line without "AT";
//   - after D the result follows the rules: the dialled number, digits only, against the
//     --busy, --no-answer and --connect numbers ("*" matches any number); a number that no rule
//     names gives --otherwise ("NO ANSWER" unless set). A dial string ending in ";" stays in
//     command mode and answers "OK". After CONNECT the modem is on line: data is only recorded,
//     until "+++" brings back command mode ("OK");
//   - results are "\r\nTEXT\r\n" (V1, the default) or a result code and CR (V0).
// Everything received is appended byte for byte to the transcript file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Rule {
    std::string number; // digits, or "*"
    std::string result;
};

struct Options {
    std::string transcript;
    std::vector<Rule> rules;
    std::string otherwise = "NO ANSWER";
    int dialDelayMs = 0;
};

const std::map<std::string, int> kResultCodes = {{"OK", 0},         {"CONNECT", 1},     {"RING", 2},
                                                 {"NO CARRIER", 3}, {"ERROR", 4},       {"NO DIALTONE", 6},
                                                 {"BUSY", 7},       {"NO ANSWER", 8}};

std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (std::isdigit((unsigned char)c)) digits += c;
    return digits;
}

class Modem {
public:
    Modem(int master, Options options) : m_master(master), m_options(std::move(options)) {
        if (!m_options.transcript.empty())
            m_transcript = std::fopen(m_options.transcript.c_str(), "ab");
    }

    void received(const char* data, std::size_t size) {
        if (m_transcript) {
            std::fwrite(data, 1, size, m_transcript);
            std::fflush(m_transcript);
        }
        for (std::size_t i = 0; i < size; ++i)
            take(data[i]);
    }

private:
    void send(const std::string& text) {
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = write(m_master, p, left);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return;
            p += n;
            left -= std::size_t(n);
        }
    }

    void result(const std::string& text) {
        if (m_quiet) return;
        if (m_verbose) {
            send("\r\n" + text + "\r\n");
        } else {
            auto code = kResultCodes.find(text);
            send(std::to_string(code == kResultCodes.end() ? 4 : code->second) + "\r");
        }
    }

    void take(char c) {
        if (m_online) {
            m_plus = c == '+' ? m_plus + 1 : 0;
            if (m_plus == 3) {
                m_online = false;
                m_plus = 0;
                result("OK");
            }
            return;
        }
        if (m_echo) send(std::string(1, c));
        if (c == '\r') {
            const std::string line = m_line;
            m_line.clear();
            commandLine(line);
            return;
        }
        if (c == '\n') return;
        if ((c == '\b' || c == 0x7F) && !m_line.empty()) {
            m_line.pop_back();
            return;
        }
        if (m_line.size() < 256) m_line += c;
    }

    void commandLine(const std::string& raw) {
        std::string line;
        for (char c : raw)
            line += char(std::toupper((unsigned char)c));
        const std::size_t at = line.find("AT");
        if (at == std::string::npos) {
            bool blank = true;
            for (char c : line)
                blank = blank && (std::isspace((unsigned char)c) || c == '~');
            if (!blank) result("ERROR");
            return;
        }
        std::size_t i = at + 2;
        auto number = [&]() {
            int value = 0;
            while (i < line.size() && std::isdigit((unsigned char)line[i]))
                value = value * 10 + (line[i++] - '0');
            return value;
        };
        while (i < line.size()) {
            const char command = line[i++];
            switch (command) {
            case ' ': break;
            case 'E': m_echo = number() != 0; break;
            case 'V': m_verbose = number() != 0; break;
            case 'Q': m_quiet = number() != 0; break;
            case 'X': case 'L': case 'M': case 'H': case 'B': case 'C': case 'P': case 'T': number(); break;
            case 'Z':
                number();
                m_echo = m_verbose = true;
                m_quiet = false;
                break;
            case '&':
                if (i >= line.size() || !std::isalpha((unsigned char)line[i])) return result("ERROR");
                ++i;
                number();
                break;
            case 'S':
                m_register = number();
                if (i < line.size() && line[i] == '?') {
                    ++i;
                    send("\r\n" + std::to_string(m_registers[m_register]) + "\r\n");
                }
                break;
            case '=': m_registers[m_register] = number(); break;
            case 'I': send("\r\nFAKEMODEM 1.0\r\n"); number(); break;
            case 'A': return result("NO CARRIER");
            case 'D': return dial(line.substr(i));
            default: return result("ERROR");
            }
        }
        result("OK");
    }

    void dial(const std::string& dialString) {
        if (!dialString.empty() && dialString.back() == ';') return result("OK");
        std::string number = dialString;
        if (!number.empty() && (number[0] == 'T' || number[0] == 'P')) number.erase(0, 1);
        const std::string digits = digitsOf(number);
        std::string answer = m_options.otherwise;
        for (const Rule& rule : m_options.rules)
            if (rule.number == "*" || rule.number == digits) {
                answer = rule.result;
                break;
            }
        if (m_options.dialDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_options.dialDelayMs));
        result(answer);
        if (answer == "CONNECT") m_online = true;
    }

    int m_master;
    Options m_options;
    std::FILE* m_transcript = nullptr;
    std::string m_line;
    bool m_echo = true;
    bool m_verbose = true;
    bool m_quiet = false;
    bool m_online = false;
    int m_plus = 0;
    int m_register = 0;
    std::map<int, int> m_registers;
};

void usage() {
    std::fprintf(stderr,
                 "usage: fakemodem [--transcript FILE] [--busy NUMBER] [--no-answer NUMBER] [--connect NUMBER]\n"
                 "                 [--otherwise RESULT] [--dial-delay-ms N]\n");
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--transcript") {
            options.transcript = value;
        } else if (arg == "--busy" || arg == "--no-answer" || arg == "--connect") {
            const std::string result = arg == "--busy" ? "BUSY" : arg == "--connect" ? "CONNECT" : "NO ANSWER";
            options.rules.push_back({value == "*" ? value : digitsOf(value), result});
        } else if (arg == "--otherwise") {
            options.otherwise = value;
        } else if (arg == "--dial-delay-ms") {
            options.dialDelayMs = std::atoi(value.c_str());
        } else {
            usage();
            return 2;
        }
    }

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("fakemodem: pseudo-terminal");
        return 1;
    }
    const char* name = ptsname(master);
    if (!name) {
        std::perror("fakemodem: ptsname");
        return 1;
    }
    const std::string slavePath = name;
    // Holding the terminal side open keeps the pseudo-terminal alive between the program's
    // opens and closes of the port; it is raw, so the line discipline changes nothing.
    const int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::perror("fakemodem: terminal side");
        return 1;
    }
    termios tio{};
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);

    std::printf("%s\n", slavePath.c_str());
    std::fflush(stdout);
    signal(SIGPIPE, SIG_IGN);

    Modem modem(master, options);
    char buffer[1024];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        modem.received(buffer, std::size_t(n));
    }
}
