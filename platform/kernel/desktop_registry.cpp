// The desktop registry: its directory, process identities, the registry file, and the desktop
// window's properties and program endpoints kept in it.
//
// File format, one entry per line (names and paths hex-encoded, so that any byte is safe):
//   tolvera-desktop 1
//   P <pid> <start> <value> <name>
//   A <atom> <name> <pid>:<start>:<count> ...
//   E <pid> <start> <socket path>
#include "platform/kernel/desktop_registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/debug_log.h"
#include "platform/common/read_all.h"
#include "platform/strings.h"

namespace platform::desktop {

namespace {

// parseRegistry compares the first line with this text exactly, so changing it makes existing
// files read as empty, and the next write replaces them.
constexpr const char* kHeader = "tolvera-desktop 1";

// The start time and state of a process from /proc/PID/stat; false when there is no such process.
bool readProcessStat(pid_t pid, unsigned long long* startTime, char* state) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line)) return false;
    std::size_t close = line.rfind(')'); // the command name may hold blanks and parentheses
    if (close == std::string::npos) return false;
    // The process id and the command name are fields 1 and 2, so the first word after the last
    // parenthesis is field 3, where the loop starts counting.
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // Field 3 is the state, field 22 the start time.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 3) *state = field.empty() ? '?' : field[0];
        if (index == 22) {
            *startTime = std::strtoull(field.c_str(), nullptr, 10);
            return true;
        }
    }
    return false;
}

// Two lower-case digits per byte, so "A b" becomes 412062 and no blank or line break can split an
// entry. An empty string becomes "-", since an empty field would vanish between the blanks and
// shift the ones after it.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// The inverse of hex: digits are taken in pairs, and a single digit left at the end is ignored.
std::string unhex(const std::string& text) {
    if (text == "-") return {};
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += char(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

// Reads what formatRegistry writes. A line of unknown kind or with unreadable leading fields is
// skipped without giving up the rest, and a wrong first line yields an empty registry.
Registry parseRegistry(const std::string& bytes) {
    Registry registry;
    std::istringstream in(bytes);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return registry; // unknown or empty: start afresh
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "P") {
            PropertyEntry entry;
            std::string name;
            if (fields >> entry.owner.pid >> entry.owner.startTime >> entry.value >> name) {
                entry.name = unhex(name);
                registry.properties.push_back(entry);
            }
        } else if (kind == "A") {
            AtomEntry atom;
            unsigned value = 0;
            std::string name, reference;
            if (!(fields >> value >> name)) continue;
            atom.value = ATOM(value);
            atom.name = unhex(name);
            while (fields >> reference) {
                AtomReference ref;
                // All three numbers must be read for the reference to count: 812:55120:2 means
                // that process 812, started at 55120, holds two references.
                if (std::sscanf(reference.c_str(), "%d:%llu:%d", &ref.owner.pid, &ref.owner.startTime, &ref.count) == 3)
                    atom.references.push_back(ref);
            }
            // An atom without references is still added here; dropDead removes it afterwards.
            registry.atoms.push_back(atom);
        } else if (kind == "E") {
            EndpointEntry endpoint;
            std::string path;
            if (fields >> endpoint.owner.pid >> endpoint.owner.startTime >> path) {
                endpoint.socketPath = unhex(path);
                registry.endpoints.push_back(endpoint);
            }
        }
    }
    return registry;
}

// Field order and separators must match parseRegistry. An atom named "foo" could give "A 49152
// 666f6f 812:55120:2", with one more group for each further owner.
std::string formatRegistry(const Registry& registry) {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const PropertyEntry& p : registry.properties)
        out << "P " << p.owner.pid << ' ' << p.owner.startTime << ' ' << p.value << ' ' << hex(p.name) << '\n';
    for (const AtomEntry& a : registry.atoms) {
        out << "A " << a.value << ' ' << hex(a.name);
        for (const AtomReference& r : a.references) out << ' ' << r.owner.pid << ':' << r.owner.startTime << ':' << r.count;
        out << '\n';
    }
    for (const EndpointEntry& e : registry.endpoints)
        out << "E " << e.owner.pid << ' ' << e.owner.startTime << ' ' << hex(e.socketPath) << '\n';
    return out.str();
}

// Drops what belongs to dead programs; true when anything went.
bool dropDead(Registry& registry) {
    // Remembers the verdict for each process during this call, so an owner of many entries is
    // looked up in /proc once and all its entries are kept or dropped together.
    std::map<std::pair<pid_t, unsigned long long>, bool> alive;
    auto living = [&](const ProcessIdentity& p) {
        auto key = std::make_pair(p.pid, p.startTime);
        auto it = alive.find(key);
        if (it == alive.end()) it = alive.emplace(key, isAlive(p)).first;
        return it->second;
    };
    bool dropped = false;
    auto before = registry.properties.size();
    std::erase_if(registry.properties, [&](const PropertyEntry& p) { return !living(p.owner); });
    dropped |= registry.properties.size() != before;
    for (AtomEntry& atom : registry.atoms) {
        auto refs = atom.references.size();
        // A reference whose count has fallen to zero or below goes as well, even when its owner
        // lives. This must come before the atoms are filtered, because an atom is dropped exactly
        // when its reference list is empty.
        std::erase_if(atom.references, [&](const AtomReference& r) { return r.count <= 0 || !living(r.owner); });
        dropped |= atom.references.size() != refs;
    }
    before = registry.atoms.size();
    std::erase_if(registry.atoms, [](const AtomEntry& a) { return a.references.empty(); });
    dropped |= registry.atoms.size() != before;
    before = registry.endpoints.size();
    std::erase_if(registry.endpoints, [&](const EndpointEntry& e) { return !living(e.owner); });
    dropped |= registry.endpoints.size() != before;
    return dropped;
}

// Expects the caller to hold the registry lock. The temporary file is made in the same directory
// so that the rename stays within one file system and swaps the whole file in one step.
bool writeRegistry(const std::string& directory, const std::string& bytes) {
    std::string temp = directory + "/registry.XXXXXX";
    int fd = ::mkstemp(temp.data()); // 0600
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is repeated from the same offset; a short write only
        // advances the offset, and the loop sends the remainder.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    // close stands first in the expression so that the descriptor is closed even after a failed
    // write, and its own error also prevents the rename.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), (directory + "/registry").c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace

// The sizes are compared first, since std::equal is given no end for the second string.
bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AnsiUpper(x) == AnsiUpper(y); });
}

// A pid alone can be reused by a later process, so the start time is paired with it. The pair is
// cached until getpid gives another number.
ProcessIdentity currentProcess() {
    static pid_t cachedPid = 0;
    static unsigned long long cachedStart = 0;
    pid_t pid = ::getpid();
    if (pid != cachedPid) { // also right in a forked child
        char state = 0;
        // Cleared first, so that a failed read in a forked child leaves 0 and not the parent's
        // start time.
        cachedStart = 0;
        readProcessStat(pid, &cachedStart, &state);
        cachedPid = pid;
    }
    return {cachedPid, cachedStart};
}

// A matching pid with a different start time belongs to a newer process, so the one asked about is
// gone. Zombies count as dead too, although /proc lists them until their parent waits for them.
bool isAlive(const ProcessIdentity& process) {
    if (process.pid <= 0) return false;
    unsigned long long start = 0;
    char state = 0;
    if (!readProcessStat(process.pid, &start, &state)) return false;
    return start == process.startTime && state != 'Z' && state != 'X' && state != 'x';
}

// The override variable is taken first, then an absolute XDG_RUNTIME_DIR, then a directory in /tmp
// named after the user id. An empty result means that the directory could not be made or was
// refused, and withRegistry then fails without calling its callback.
std::string registryDirectory() {
    std::string directory;
    if (const char* override = std::getenv("TOLVERA_DESKTOP_DIR"); override && *override) {
        directory = override;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        directory = std::string(runtime) + "/tolvera-desktop";
    } else {
        directory = "/tmp/tolvera-desktop-" + std::to_string(::getuid());
    }
    // An existing directory is accepted here because the checks below apply to new and old ones
    // alike.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        debugLog("desktop registry %s: cannot make it: %s", directory.c_str(), std::strerror(errno));
        return {};
    }
    struct stat st;
    // lstat looks at the name itself, so a symbolic link fails the directory test. Any permission
    // bit for group or others refuses the directory: 0750 & 077 leaves 050, while 0700 leaves 0.
    if (::lstat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        debugLog("desktop registry %s: refused (not an owner-only directory of ours)", directory.c_str());
        return {};
    }
    return directory;
}

bool withRegistry(const std::function<Change(Registry&)>& use) {
    std::string directory = registryDirectory();
    if (directory.empty()) return false;
    // The lock has a file of its own because writeRegistry replaces the registry file: a lock on
    // the replaced file would not hold off a program that opens the new one.
    int lock = ::open((directory + "/lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        debugLog("desktop registry: cannot open its lock: %s", std::strerror(errno));
        return false;
    }
    // Waits for the lock and tries again after a signal. The callback must not call withRegistry
    // or its users again: that opens the lock file a second time and would wait forever for the
    // lock held here.
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string bytes;
    int fd = ::open((directory + "/registry").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // On first use there is no registry file; the bytes stay empty and parse to an empty registry.
    if (fd >= 0) {
        bytes = platform::readAll(fd);
        ::close(fd);
    }
    Registry registry = parseRegistry(bytes);
    bool dropped = dropDead(registry);
    bool ok = true;
    // The callback stands on the left of || so that it runs even when dropped entries already
    // require a write. Writing happens before the unlock, so the next holder reads the finished
    // file.
    if (use(registry) == Change::Write || dropped) ok = writeRegistry(directory, formatRegistry(registry));
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return ok;
}

// Setting an existing name in another case changes that entry and keeps its first spelling. The
// caller becomes the owner, so the property lasts as long as the process that set it last.
bool setProperty(const std::string& name, DWORD value) {
    if (name.empty()) return false;
    return withRegistry([&](Registry& r) {
        auto it = std::find_if(r.properties.begin(), r.properties.end(),
                               [&](const PropertyEntry& p) { return equalNoCase(p.name, name); });
        if (it == r.properties.end()) it = r.properties.insert(r.properties.end(), PropertyEntry{name, 0, {}});
        it->value = value;
        it->owner = currentProcess();
        return Change::Write;
    });
}

// The entry is copied out because the registry lives only during the callback. An unusable
// registry gives the same empty result as a name that is not there.
std::optional<PropertyEntry> propertyEntry(const std::string& name) {
    std::optional<PropertyEntry> found;
    withRegistry([&](Registry& r) {
        for (const PropertyEntry& p : r.properties)
            if (equalNoCase(p.name, name)) found = p;
        return Change::None;
    });
    return found;
}

// The optional keeps a stored value of 0 apart from a missing property.
std::optional<DWORD> getProperty(const std::string& name) {
    auto entry = propertyEntry(name);
    return entry ? std::optional<DWORD>(entry->value) : std::nullopt;
}

std::optional<DWORD> removeProperty(const std::string& name) {
    std::optional<DWORD> removed;
    withRegistry([&](Registry& r) {
        auto it = std::find_if(r.properties.begin(), r.properties.end(),
                               [&](const PropertyEntry& p) { return equalNoCase(p.name, name); });
        // Answering None for an unknown name avoids rewriting the file for nothing.
        if (it == r.properties.end()) return Change::None;
        removed = it->value;
        r.properties.erase(it);
        return Change::Write;
    });
    return removed;
}

std::vector<PropertyEntry> listProperties() {
    std::vector<PropertyEntry> list;
    withRegistry([&](Registry& r) {
        list = r.properties;
        return Change::None;
    });
    return list;
}

// A process has at most one endpoint: its earlier entry is removed before the new one is added.
bool registerEndpoint(const std::string& socketPath) {
    ProcessIdentity self = currentProcess();
    return withRegistry([&](Registry& r) {
        std::erase_if(r.endpoints, [&](const EndpointEntry& e) { return e.owner == self; });
        r.endpoints.push_back({self, socketPath});
        return Change::Write;
    });
}

void unregisterEndpoint() {
    ProcessIdentity self = currentProcess();
    withRegistry([&](Registry& r) {
        // erase_if returns how many entries went, so the file is rewritten for this call only when
        // there was one.
        return std::erase_if(r.endpoints, [&](const EndpointEntry& e) { return e.owner == self; }) ? Change::Write
                                                                                                   : Change::None;
    });
}

// Comparing the pid alone is enough here, because withRegistry has already dropped entries whose
// start time does not match the process now using that pid.
std::optional<std::string> endpointOf(pid_t pid) {
    std::optional<std::string> found;
    withRegistry([&](Registry& r) {
        for (const EndpointEntry& e : r.endpoints)
            if (e.owner.pid == pid) found = e.socketPath;
        return Change::None;
    });
    return found;
}

} // namespace platform::desktop
