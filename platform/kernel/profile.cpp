// Profile files. The file is read on every call (profiles are small and other programs write
// them too); a write reads, changes one thing and replaces the whole file while holding an flock on
// its directory, so that two programs writing at once do not lose each other's change.
#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/common/read_all.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/strings.h"

namespace {

// Text and line end are kept apart so that joining every pair gives back the file byte for byte;
// lines that a write does not touch keep their spacing, comments and line ends.
struct Line {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n" or "" (last line without one)
};

enum class LineKind { Other, Section, Key };

// Blank lines, lines starting with ';' and lines without '=' stay Other, so lookups pass over them
// while the lines themselves remain in the file.
struct Parsed {
    LineKind kind = LineKind::Other;
    std::string name;  // section name or key, trimmed
    std::string value; // trimmed
};

std::string trim(const std::string& s) {
    std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AnsiUpper(x) == AnsiUpper(y); });
}

// Only the first '=' splits a line: " Path = a=b " gives the key "Path" and the value "a=b". A ';'
// counts as a comment only as the first non-blank character; later in a line it is part of the
// value.
Parsed parse(const std::string& text) {
    Parsed p;
    std::string t = trim(text);
    if (t.empty() || t[0] == ';') return p;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        p.kind = LineKind::Section;
        // The name starts at index 1, so its length is close - 1: in "[Main] x" the bracket is at
        // 5 and 4 characters are taken. Without a ']' the rest of the line is the name.
        p.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return p;
    }
    std::size_t equals = t.find('=');
    if (equals == std::string::npos) return p;
    p.kind = LineKind::Key;
    p.name = trim(t.substr(0, equals));
    p.value = trim(t.substr(equals + 1));
    return p;
}

// parsed[i] describes lines[i], and the indexes that section() and key() return are valid for
// both. Changing lines does not update parsed, so find every index before an edit or call
// reparse() after it.
struct Profile {
    std::vector<Line> lines;
    std::vector<Parsed> parsed;

    static Profile fromBytes(const std::string& bytes) {
        Profile profile;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t newline = bytes.find('\n', pos);
            Line line;
            if (newline == std::string::npos) {
                line.text = bytes.substr(pos);
                pos = bytes.size();
            } else {
                line.text = bytes.substr(pos, newline - pos);
                line.end = "\n";
                if (!line.text.empty() && line.text.back() == '\r') {
                    line.text.pop_back();
                    line.end = "\r\n";
                }
                pos = newline + 1;
            }
            profile.lines.push_back(line);
        }
        profile.reparse();
        return profile;
    }

    void reparse() {
        parsed.clear();
        for (const Line& line : lines) parsed.push_back(parse(line.text));
    }

    std::string bytes() const {
        std::string out;
        for (const Line& line : lines) out += line.text + line.end;
        return out;
    }

    // The first line end found is used for added lines, so that they match the file; an empty
    // file, or one unended line, gets "\r\n".
    std::string lineEnd() const {
        for (const Line& line : lines)
            if (!line.end.empty()) return line.end;
        return "\r\n";
    }

    // The header line of the first section of that name and the line after its last line.
    std::optional<std::pair<std::size_t, std::size_t>> section(const std::string& name) const {
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            if (parsed[i].kind != LineKind::Section || !equalNoCase(parsed[i].name, name)) continue;
            std::size_t end = i + 1;
            while (end < parsed.size() && parsed[end].kind != LineKind::Section) ++end;
            return std::make_pair(i, end);
        }
        return std::nullopt;
    }

    std::optional<std::size_t> key(const std::string& sectionName, const std::string& keyName) const {
        auto range = section(sectionName);
        if (!range) return std::nullopt;
        // When a key is repeated within the section, the first one wins for reading, replacing and
        // deleting alike.
        for (std::size_t i = range->first + 1; i < range->second; ++i)
            if (parsed[i].kind == LineKind::Key && equalNoCase(parsed[i].name, keyName)) return i;
        return std::nullopt;
    }
};

// Where a profile file is: a bare name is in the Windows directory; an existing file is found
// without regard to case.
std::string profilePath(LPCSTR fileName) {
    std::string name = fileName ? fileName : "";
    if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos)
        name = platform::joinPath(platform::windowsDirectory(), name);
    name = platform::linuxPath(name);
    if (auto existing = platform::resolvePathNoCase(name)) return *existing;
    // The file does not exist yet, so only its directory is matched without regard to case; the
    // file name keeps the spelling given.
    std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        if (auto directory = platform::resolvePathNoCase(name.substr(0, slash)))
            return *directory + name.substr(slash);
    return name;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file counts as an empty one, which lets a write create it. Other open errors give
    // nullopt, so that a write stops instead of replacing a file it could not read.
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string bytes = platform::readAll(fd);
    ::close(fd);
    return bytes;
}

// For readers a file that cannot be opened is the same as an empty one: lookups then fall back to
// the default.
Profile load(const std::string& path) { return Profile::fromBytes(readFile(path).value_or(std::string())); }

// Replaces the file with `bytes`: a temporary file in the same directory, flushed, then renamed.
bool replaceFile(const std::string& path, const std::string& bytes) {
    // The temporary file must share the directory because rename cannot move a file across file
    // systems. mkstemp fills in the X's in place, so temp then holds the real name.
    std::string temp = directoryOf(path) + "/.profile-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        platform::debugLog("profile %s: cannot make a temporary file: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp gives access to the owner alone, so the old file's permission bits are carried over;
    // a new file gets 0644.
    struct stat st;
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop goes on from done; a result of 0
        // counts as failure, or the loop might never end.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    // Flushing comes before the rename, so that the name does not come to stand for data still
    // unwritten. close is called whatever happened before, and its error also prevents the rename.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        platform::debugLog("profile %s: cannot write: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
    }
    return ok;
}

bool hasLineBreak(LPCSTR text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// Needs size >= 1, which the caller checks. "hello" with size 4 is stored as "hel" and returns 3,
// the NUL not counted.
int copyString(const std::string& value, LPSTR buffer, int size) {
    std::size_t n = std::min(value.size(), std::size_t(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// `list` holds NUL-separated names, each with its NUL; one more NUL ends it.
int copyList(const std::string& list, LPSTR buffer, int size) {
    // Two names "A" and "B" take 4 bytes with their NULs, so they fit from size 5 and return 4.
    if (list.size() + 1 <= std::size_t(size)) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size > 1) buffer[1] = '\0';
        return int(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // A cut list still ends in two NULs: "AB", "CD" with size 4 stores "AB" and both NULs, and
    // returns 2.
    std::memcpy(buffer, list.data(), std::size_t(size - 2));
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

// A null section lists the section names, a null key lists the keys of one section, and otherwise
// one value is looked up. The default serves only that last case, and only when the key is
// missing: a key with an empty value gives "".
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
    if (!buffer || size <= 0) return 0;
    Profile profile = load(profilePath(fileName));
    if (!section) {
        std::string list;
        std::vector<std::string> seen;
        for (const Parsed& p : profile.parsed) {
            if (p.kind != LineKind::Section) continue;
            // Repeated sections are listed once, in the spelling of the first, since lookups reach
            // only that one.
            if (std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return equalNoCase(s, p.name); }))
                continue;
            seen.push_back(p.name);
            list += p.name;
            list += '\0';
        }
        return copyList(list, buffer, size);
    }
    if (!key) {
        std::string list;
        if (auto range = profile.section(section))
            for (std::size_t i = range->first + 1; i < range->second; ++i)
                if (profile.parsed[i].kind == LineKind::Key) {
                    list += profile.parsed[i].name;
                    list += '\0';
                }
        return copyList(list, buffer, size);
    }
    if (auto line = profile.key(section, key)) return copyString(profile.parsed[*line].value, buffer, size);
    return copyString(defaultValue ? defaultValue : "", buffer, size);
}

// Reads leading digits only: "12px" gives 12, while "-5" or "abc" gives 0. The default is for a
// missing key, not for a value that is no number.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    if (!section || !key) return UINT(defaultValue);
    Profile profile = load(profilePath(fileName));
    auto line = profile.key(section, key);
    if (!line) return UINT(defaultValue);
    UINT value = 0;
    for (char c : profile.parsed[*line].value) {
        if (c < '0' || c > '9') break;
        value = value * 10 + UINT(c - '0');
    }
    return value;
}

// A null key deletes the whole section and a null value deletes one key; otherwise the key is
// replaced, or added along with its section if need be.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section) return key == nullptr && value == nullptr; // all null: nothing is cached to flush
    // A line break would let a value write lines of its own into the file.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || std::strchr(section, ']') ||
        (key && std::strchr(key, '='))) {
        // parse ends a section name at the first ']' and a key at the first '=', so names holding
        // these would not read back as written. A value may contain both.
        platform::debugLog("WritePrivateProfileString: refused a name or value with a line break or separator");
        return FALSE;
    }
    std::string path = profilePath(fileName);
    std::string directory = directoryOf(path);
    // The lock is on the directory because replaceFile puts a new file under the name: a lock on
    // the old file would not hold back a program that opens the new one. It is taken before
    // reading, so the change is made to current contents.
    int lockFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd < 0) {
        platform::debugLog("profile %s: no directory", path.c_str());
        return FALSE;
    }
    ::flock(lockFd, LOCK_EX);

    BOOL result = FALSE;
    if (auto bytes = readFile(path)) {
        Profile profile = Profile::fromBytes(*bytes);
        std::string end = profile.lineEnd();
        auto range = profile.section(section);
        if (!key) {
            // Everything up to the next header goes, comments and blank lines included.
            if (range) profile.lines.erase(profile.lines.begin() + long(range->first), profile.lines.begin() + long(range->second));
        } else if (auto line = profile.key(section, key)) {
            if (value)
                profile.lines[*line].text = profile.parsed[*line].name + "=" + value;
            else
                profile.lines.erase(profile.lines.begin() + long(*line));
        } else if (value) {
            Line entry{std::string(key) + "=" + value, end};
            if (range) {
                // The new key goes after the section's last key, or right below the header if it
                // has none, so that trailing blank lines and comments stay beneath it.
                std::size_t at = range->first + 1;
                for (std::size_t i = range->first + 1; i < range->second; ++i)
                    if (profile.parsed[i].kind == LineKind::Key) at = i + 1;
                // The line before may be the file's last and lack a line end; without one the new
                // entry would run on from it.
                if (profile.lines[at - 1].end.empty()) profile.lines[at - 1].end = end;
                profile.lines.insert(profile.lines.begin() + long(at), entry);
            } else {
                if (!profile.lines.empty()) {
                    if (profile.lines.back().end.empty()) profile.lines.back().end = end;
                    // A blank line sets the new section apart, unless the file already ends with
                    // one.
                    if (!trim(profile.lines.back().text).empty()) profile.lines.push_back({"", end});
                }
                profile.lines.push_back({"[" + std::string(section) + "]", end});
                profile.lines.push_back(entry);
            }
        }
        std::string updated = profile.bytes();
        // An unchanged file is not rewritten, so deleting something that is not there succeeds and
        // creates no file.
        result = updated == *bytes ? TRUE : BOOL(replaceFile(path, updated));
    }

    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return result;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
