// Program Manager's DDE interface, the Linux way: groups are folders of the user's XDG
// applications directory, items are desktop entries in them.
//
// A group folder is named after the group (characters that cannot be in a file name become
// "_") and holds ".progman-group" with the group's real name, so that "Groups" answers the names
// as they were given. Desktop entry values are UTF-8; the system's names are code page 1252.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/codepage.h"
#include "platform/common/debug_log.h"
#include "platform/common/read_all.h"
#include "platform/dde.h"
#include "platform/kernel/desktop_registry.h"
#include "platform/module.h"
#include "platform/safe_write.h"

namespace platform::dde {

namespace {

namespace fs = std::filesystem;

const char* const kGroupMarker = ".progman-group";

// The environment is read again at each call, so a changed variable moves the groups at once. An
// unset, empty or relative XDG_DATA_HOME is passed over in favour of HOME.
fs::path applicationsDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return fs::path(data) / "applications";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local/share/applications";
}

// A name as one safe file-name component.
std::string fileNameOf(const std::string& name) {
    std::string out;
    // The bytes must be unsigned here: UTF-8 bytes from 0x80 up would be negative in a signed
    // char, pass the test for control characters and turn into "_".
    for (unsigned char c : platform::cp1252ToUtf8(name))
        out += (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) ? '_' : char(c);
    // Leading dots go after the separators were replaced, so "../x" becomes ".._x" and then "_x".
    // No result can be "." or "..", nor match the marker's own name.
    while (!out.empty() && (out.front() == '.' || out.front() == ' '))
        out.erase(out.begin());
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    // An empty component appended to a path would name the applications directory itself, so a
    // name made only of dots and spaces gets a folder called "_".
    if (out.empty()) out = "_";
    return out.substr(0, 200);
}

// A string value of a desktop entry: UTF-8, with the escapes \s \n \t \r \\.
std::string entryString(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default: out += c; break;
        }
    }
    return out;
}

// One argument of an Exec line: quoted when it holds a reserved character, with `"`, "`", "$"
// and "\" escaped inside the quotes; "%" doubled (field codes).
std::string execArgument(const std::string& arg) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string text;
    for (char c : arg) {
        if (c == '%')
            text += "%%";
        else
            text += c;
    }
    const bool quote = text.empty() || text.find_first_of(reserved) != std::string::npos || text.find('=') == 0;
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Call {
    std::string name;
    std::vector<std::string> args;
};

// "[Name(arg,arg)][Name(...)]": arguments are raw up to "," or ")", or in double quotes (a
// doubled quote inside stands for one). Nullopt when the string is not well formed.
std::optional<std::vector<Call>> parseCommands(const std::string& text) {
    std::vector<Call> calls;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= text.size()) break;
        if (text[i++] != '[') return std::nullopt;
        Call call;
        // The name ends at the first other character without complaint; a stray one, as in
        // "[Add-Item(a)]", is caught by the test for the closing bracket.
        while (i < text.size() && (std::isalnum((unsigned char)text[i]) || text[i] == '_'))
            call.name += text[i++];
        skipBlanks();
        if (i < text.size() && text[i] == '(') {
            ++i;
            for (;;) {
                skipBlanks();
                std::string arg;
                if (i < text.size() && text[i] == '"') {
                    ++i;
                    // Commas, brackets and parentheses are plain text in here. Of "a""b" the
                    // doubled quote adds one quote and the loop goes on, then the last quote ends
                    // it, leaving a"b.
                    for (;;) {
                        if (i >= text.size()) return std::nullopt;
                        if (text[i] == '"') {
                            if (i + 1 < text.size() && text[i + 1] == '"') {
                                arg += '"';
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        arg += text[i++];
                    }
                    skipBlanks();
                } else {
                    // A quote that is not the first character of an argument is kept as it stands.
                    // Blanks before the argument were skipped above; spaces after it are trimmed
                    // here.
                    while (i < text.size() && text[i] != ',' && text[i] != ')')
                        arg += text[i++];
                    while (!arg.empty() && arg.back() == ' ')
                        arg.pop_back();
                }
                call.args.push_back(arg);
                if (i >= text.size()) return std::nullopt;
                if (text[i] == ',') {
                    ++i;
                    continue;
                }
                // Reached with other text after a closing quote, as in ("a"b), which refuses the
                // whole string.
                if (text[i] != ')') return std::nullopt;
                ++i;
                break;
            }
        }
        skipBlanks();
        if (i >= text.size() || text[i++] != ']') return std::nullopt;
        calls.push_back(std::move(call));
    }
    return calls;
}

// Carries out the requests and commands of the built-in server. The groups live on disk and are
// read afresh for each request; the only state in memory is the current group, which one command
// selects and later ones use.
class ProgramManager {
public:
    std::optional<std::string> request(const std::string& item) {
        if (!desktop::equalNoCase(item, "Groups")) return std::nullopt;
        std::vector<std::string> names;
        std::error_code error;
        // With the error code given, a missing applications directory makes an empty range, so the
        // answer is an empty string rather than a refusal.
        for (const auto& entry : fs::directory_iterator(applicationsDirectory(), error)) {
            // The marker tells groups from other entries in the directory; those without a
            // readable one of at most 4096 bytes are left out.
            std::optional<std::string> marker = readRegularFile((entry.path() / kGroupMarker).string(), 4096);
            if (!marker || marker->empty()) continue;
            std::string name = marker->substr(0, marker->find('\n'));
            names.push_back(platform::utf8ToCp1252Lossy(name));
        }
        // Directory order is unspecified; sorting by byte value makes the answer repeatable.
        std::sort(names.begin(), names.end());
        std::string answer;
        for (const std::string& name : names)
            answer += (answer.empty() ? "" : "\r\n") + name;
        return answer;
    }

    bool execute(const std::string& text) {
        // The whole string is parsed before anything runs, so a malformed end prevents the
        // commands before it too. A command that fails while running stops the rest, but what
        // earlier ones did stays done.
        std::optional<std::vector<Call>> calls = parseCommands(text);
        if (!calls) return false;
        for (const Call& call : *calls)
            if (!run(call)) return false;
        return true;
    }

private:
    bool run(const Call& call) {
        // Both names do the same: create the group if needed and make it current. Arguments after
        // the first are ignored.
        if (desktop::equalNoCase(call.name, "CreateGroup") || desktop::equalNoCase(call.name, "ShowGroup")) {
            if (call.args.empty() || call.args[0].empty()) return false;
            return selectGroup(call.args[0]);
        }
        if (desktop::equalNoCase(call.name, "AddItem")) {
            // The item goes into the group selected before, in this string or an earlier one; with
            // none selected it is refused.
            if (call.args.empty() || m_group.empty()) return false;
            return addItem(call.args[0], call.args.size() > 1 ? call.args[1] : std::string(),
                           call.args.size() > 7 ? call.args[7] : std::string());
        }
        if (desktop::equalNoCase(call.name, "DeleteGroup")) {
            if (call.args.empty()) return false;
            std::error_code error;
            fs::remove_all(groupFolder(call.args[0]), error);
            if (desktop::equalNoCase(m_group, call.args[0])) m_group.clear();
            return !error;
        }
        return false;
    }

    fs::path groupFolder(const std::string& group) const {
        return applicationsDirectory() / fileNameOf(group);
    }

    bool selectGroup(const std::string& group) {
        const fs::path folder = groupFolder(group);
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return false;
        // An existing marker is left alone, so selecting a group again keeps the name first
        // recorded.
        if (!fs::exists(folder / kGroupMarker) &&
            !writeFileSafely((folder / kGroupMarker).string(), platform::cp1252ToUtf8(group) + "\n"))
            return false;
        // Set only after folder and marker are in place; a failure leaves the former group
        // current.
        m_group = group;
        return true;
    }

    bool addItem(const std::string& command, std::string title, const std::string& directory) {
        const std::vector<std::string> args = platform::splitCommandLine(command);
        if (args.empty()) return false;
        if (title.empty()) title = fs::path(args[0]).stem().string();
        std::string entry = "[Desktop Entry]\nType=Application\n";
        entry += "Name=" + entryString(platform::cp1252ToUtf8(title)) + "\n";
        // Two layers of escaping are needed, the Exec quoting inside and the string escapes
        // outside. A backslash in a later argument is doubled by each, so a\b is written as
        // "a\\\\b".
        entry += "Exec=" + entryString(desktopExecValue(command)) + "\n";
        if (!directory.empty()) entry += "Path=" + entryString(platform::cp1252ToUtf8(directory)) + "\n";
        entry += "Categories=X-Progman-" + entryString(fileNameOf(m_group)) + ";\n";
        // The file name comes from the title, so items with equal titles in one group share one
        // file.
        const fs::path file = groupFolder(m_group) / (fileNameOf(title) + ".desktop");
        return writeFileSafely(file.string(), entry);
    }

    // The current group's name as the client gave it, empty when none is selected. It is shared by
    // all conversations, since the server's handlers use one manager.
    std::string m_group;
};

} // namespace

std::string desktopExecValue(const std::string& commandLine) {
    std::vector<std::string> args = platform::splitCommandLine(commandLine);
    // Only the program's path gets forward slashes; backslashes in the other arguments may be data
    // and stay.
    if (!args.empty()) std::replace(args[0].begin(), args[0].end(), '\\', '/');
    std::string value;
    for (const std::string& arg : args)
        value += (value.empty() ? "" : " ") + execArgument(platform::cp1252ToUtf8(arg));
    return value;
}

Server* startProgramManager() {
    static std::unique_ptr<Server> server;
    static std::shared_ptr<ProgramManager> manager;
    static std::string registry; // where it was published
    // Clients look for it in the desktop registry of the moment: a program whose registry
    // changed (tests give each test one of its own) starts it afresh there.
    if (server && registry == desktop::registryDirectory()) return server.get();
    // The old server must end before the new one starts. Its handlers hold their own reference to
    // the former manager, and the new manager begins with no group selected.
    server.reset();
    registry = desktop::registryDirectory();
    manager = std::make_shared<ProgramManager>();
    ServerHandlers handlers;
    handlers.request = [m = manager](const std::string&, const std::string& item) { return m->request(item); };
    handlers.execute = [m = manager](const std::string&, const std::string& command) { return m->execute(command); };
    server = Server::start("Progman", {"ProgMan"}, std::move(handlers));
    // A failed start leaves the pointer null, so the next call tries again.
    if (!server) debugLog("DDE: Program Manager cannot be served");
    return server.get();
}

} // namespace platform::dde
