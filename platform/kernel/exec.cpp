// Starting programs: WinExec and the spawn and wait helpers, all without a shell.
//
// A program started by WinExec is nobody's to wait for, so a small detached thread waits for
// that one child (waitpid on its pid only, so no other wait of the program is disturbed) and
// the child never lingers as a zombie.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/files.h"
#include "platform/module.h"

extern char** environ;

namespace platform {

namespace {

struct Lookup {
    std::string path;
    UINT error = 0; // 0 when found
};

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A directory found here is reported as found and then refused as not a program.
std::optional<std::string> existingNoCase(const std::string& path) { return resolvePathNoCase(path); }

bool directoryOfExists(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    return directoryExists(slash == 0 ? "/" : path.substr(0, slash));
}

Lookup findProgram(const std::string& program) {
    std::string name = linuxPath(program);
    if (name.empty()) return {{}, 2};
    std::optional<std::string> found;
    if (name[0] == '/') {
        found = existingNoCase(name);
        if (!found) return {{}, UINT(directoryOfExists(name) ? 2 : 3)};
    } else {
        found = existingNoCase(name);
        if (!found) found = existingNoCase(joinPath(programDirectory(), name));
        if (!found && name.find('/') == std::string::npos) {
            const char* path = std::getenv("PATH");
            std::string list = path ? path : "/usr/bin:/bin";
            std::size_t pos = 0;
            while (!found && pos <= list.size()) {
                std::size_t colon = list.find(':', pos);
                if (colon == std::string::npos) colon = list.size();
                std::string directory = list.substr(pos, colon - pos);
                pos = colon + 1;
                if (directory.empty()) continue;
                std::string candidate = directory + "/" + name;
                if (isFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) found = candidate;
            }
        }
        if (!found) {
            bool directory = directoryOfExists(name) || directoryOfExists(joinPath(programDirectory(), name));
            return {{}, UINT(directory ? 2 : 3)};
        }
    }
    struct stat st;
    if (::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(found->c_str(), X_OK) != 0)
        return {*found, 11};
    return {*found, 0};
}

UINT spawnError(int error) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case ENOMEM:
    case EAGAIN: return 8;
    default: return 11; // EACCES, ENOEXEC and the like: not something we can run
    }
}

// Starts the program; the pid, or a classic error below 32 in *error.
pid_t start(const std::vector<std::string>& args, UINT* error) {
    *error = 0;
    if (args.empty()) {
        *error = 2;
        return -1;
    }
    Lookup lookup = findProgram(args[0]);
    if (lookup.error) {
        debugLog("cannot start %s: error %u", args[0].c_str(), lookup.error);
        *error = lookup.error;
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, lookup.path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        debugLog("cannot start %s: %s", lookup.path.c_str(), std::strerror(rc));
        *error = spawnError(rc);
        return -1;
    }
    return pid;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

pid_t spawnProcess(const std::vector<std::string>& args) {
    UINT error = 0;
    return start(args, &error);
}

int waitProcess(pid_t pid) {
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(pid, &status, 0);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace platform

UINT WinExec(LPCSTR commandLine, UINT /*showCommand*/) {
    std::vector<std::string> args = platform::splitCommandLine(commandLine ? commandLine : "");
    UINT error = 0;
    pid_t pid = platform::start(args, &error);
    if (pid < 0) return error;
    std::thread([pid] { platform::waitProcess(pid); }).detach();
    return UINT(pid) + 32; // >= 32: started
}
