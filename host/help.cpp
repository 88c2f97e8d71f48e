// The help call: the user guide that stands for App.HelpFile, opened at a topic in the desktop's
// browser through xdg-open.
//
// The guide is HTML with one anchor per topic, named by its context number
// ("index.html#901"). For a help file "dir/name.hlp" it is the first of: the help file itself
// when it is an HTML file; "dir/name.html" beside it (an installation puts the guide there, as
// "tolvera.html" for "tolvera.hlp"); "dir/help/index.html"; "help/index.html" in the program
// directory; the guide of the source tree this run time was built from.
//
// A program shows the error of a help call where it has room for one line (a status label, a
// message box), so the texts are short and name what is missing (helpGuidePath tells where the
// guide is).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "host/forms_internal.h"
#include "platform/module.h"

namespace host {

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path without the extension of its file name ("dir/name.hlp" -> "dir/name").
std::string withoutExtension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    const bool none = dot == std::string::npos || (slash != std::string::npos && dot < slash);
    return none ? path : path.substr(0, dot);
}

bool endsWithNoCase(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && detail::equalNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer)) return path;
    return std::string(buffer) + "/" + path;
}

// An executable of that name on PATH; empty when none.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= list.size()) {
        std::size_t colon = list.find(':', pos);
        if (colon == std::string::npos) colon = list.size();
        std::string directory = list.substr(pos, colon - pos);
        pos = colon + 1;
        if (directory.empty() || directory[0] != '/') continue; // never the current directory
        std::string candidate = directory + "/" + name;
        if (isFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool hasDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

std::string helpGuidePath(const std::string& helpFile) {
    if (helpFile.empty()) return {};
    std::string file = helpFile[0] == '/' ? helpFile : App::Path() + "/" + helpFile;
    std::vector<std::string> candidates;
    if (endsWithNoCase(file, ".html") || endsWithNoCase(file, ".htm"))
        candidates.push_back(file);
    else
        candidates.push_back(withoutExtension(file) + ".html");
    candidates.push_back(directoryOf(file) + "/help/index.html");
    candidates.push_back(App::Path() + "/help/index.html");
#ifdef TOLVERA_HELP_DIR
    candidates.push_back(std::string(TOLVERA_HELP_DIR) + "/index.html");
#endif
    for (const std::string& c : candidates)
        if (isFile(c)) return absolute(c);
    return {};
}

void showHelp(LONG context, std::string_view helpFile) {
    std::string file(helpFile.empty() ? App::HelpFile() : std::string(helpFile));
    if (file.empty()) throw HostError(5, "No help file is set");
    std::string guide = helpGuidePath(file);
    if (guide.empty()) throw HostError(53, "Help file not found");
    std::string url = "file://" + guide;
    if (context > 0) url += "#" + std::to_string(context);
    if (!hasDesktop()) throw HostError(5, "Help needs a desktop to show on");
    std::string opener = onPath("xdg-open");
    if (opener.empty()) throw HostError(53, "Help needs xdg-open (xdg-utils)");
    pid_t pid = platform::spawnProcess({opener, url});
    if (pid < 0) throw HostError(53, "xdg-open could not be started");
    // xdg-open may stay until the browser closes; it is reaped on the side so that the program
    // goes on at once.
    std::thread([pid] { platform::waitProcess(pid); }).detach();
}

} // namespace host
