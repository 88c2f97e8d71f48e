// The LZ calls: a table of LZ handles over platform files, the reading side (plain files read
// through, compressed ones expanded) and the writing side (a safe-write output per created file).
#include "platform/lzexpand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/lzexpand/szdd_decoder.h"
#include "platform/safe_write.h"

namespace platform::lz {

namespace {

// Until the table has this many slots each new file gets a fresh one; after that freed slots are
// reused, the longest freed first. A handle used after its close therefore tends to find nothing
// rather than another file.
constexpr std::size_t kReuseAfter = 64;
constexpr LONG kCopyChunk = 0x10000;

// `role` says which half of the fields is in use. The struct does not close `file` by itself:
// LZClose does, which lets LZCopy build a short-lived reader over a caller's file.
struct LzFile {
    enum class Role { Reader, Writer } role = Role::Reader;

    // Reader: the file (ours to close), what it holds and where LZRead stands.
    HFILE file = HFILE_ERROR;
    Probe probe;
    // Counts in expanded bytes and serves compressed files; a plain file uses the position of its
    // own HFILE.
    long position = 0;
    std::optional<std::string> expanded; // a compressed file's bytes, once LZRead needs them
    // A failed expansion is remembered, so later LZRead calls return the same error without
    // decoding again.
    int expandError = 0;

    // Writer: the target and its temporary until LZCopy (or LZClose) completes it.
    std::string target;
    // Null once an LZCopy has used it, successful or not. A further LZCopy to the handle is then
    // refused, and LZClose has nothing left to commit.
    std::unique_ptr<SafeFileWriter> writer;
};

// Owns the open LZ files. A handle is LZ_HANDLE_BASE plus the slot number, so slot 3 is 0x403.
// Slots are emptied but not erased, since erasing one would renumber the handles after it.
class HandleTable {
public:
    HFILE add(std::unique_ptr<LzFile> file) {
        std::size_t slot;
        if (m_slots.size() < kReuseAfter || m_freed.empty()) {
            slot = m_slots.size();
            m_slots.push_back(std::move(file));
        } else {
            slot = m_freed.front();
            m_freed.pop_front();
            m_slots[slot] = std::move(file);
        }
        ++m_live;
        return LZ_HANDLE_BASE + HFILE(slot);
    }
    // Null for a plain HFILE, a closed handle and a negative error value alike; callers then try
    // the number as a plain HFILE. The pointer holds until remove(), even when the table grows,
    // because the files lie on the heap.
    LzFile* find(HFILE handle) const {
        if (handle < LZ_HANDLE_BASE || std::size_t(handle - LZ_HANDLE_BASE) >= m_slots.size()) return nullptr;
        return m_slots[std::size_t(handle - LZ_HANDLE_BASE)].get();
    }
    std::unique_ptr<LzFile> remove(HFILE handle) {
        if (!find(handle)) return nullptr;
        std::size_t slot = std::size_t(handle - LZ_HANDLE_BASE);
        m_freed.push_back(slot);
        --m_live;
        // Moving the pointer out leaves null in the slot, so a second close of the handle finds
        // nothing and cannot queue the slot twice.
        return std::move(m_slots[slot]);
    }
    std::size_t live() const { return m_live; }

private:
    std::vector<std::unique_ptr<LzFile>> m_slots;
    std::deque<std::size_t> m_freed;
    std::size_t m_live = 0;
};

HandleTable& handles() {
    static HandleTable& table = *new HandleTable; // never destroyed: files may be closed during exit
    return table;
}

bool isPlainFile(HFILE file) {
    // Moving by 0 from the current position changes nothing, so this only tests whether the handle
    // can seek.
    return _llseek(file, 0, 1) >= 0;
}

WORD errorCode(int error) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case ENOSPC: return 39;
    default: return 5;
    }
}

void fillPathName(OFSTRUCT* ofs, const std::string& path) {
    // A long path is cut here for the caller's structure only; the writer gets the full one.
    std::size_t n = std::min(path.size(), std::size_t(OFS_MAXPATHNAME - 1));
    std::memcpy(ofs->szPathName, path.data(), n);
    ofs->szPathName[n] = '\0';
}

// Where a created file goes: the existing file of that name (any case), or the name in its
// directory found without regard to case; nullopt when the directory is missing.
std::optional<std::string> createTarget(const std::string& name) {
    if (auto existing = resolvePathNoCase(name)) return existing;
    const std::string path = linuxPath(name);
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return path;
    auto directory = resolvePathNoCase(slash == 0 ? "/" : path.substr(0, slash));
    if (!directory || !directoryExists(*directory)) return std::nullopt;
    // The root is dropped before joining, or "/" and "/a" would make "//a".
    return (*directory == "/" ? std::string() : *directory) + path.substr(slash);
}

HFILE openOutput(const std::string& name, OFSTRUCT* ofs) {
    auto target = createTarget(name);
    if (!target) {
        ofs->nErrCode = 3;
        fillPathName(ofs, linuxPath(name));
        return HFILE_ERROR;
    }
    fillPathName(ofs, *target);
    struct stat st;
    // stat follows links, so a link to a folder or to a read-only file is refused too. When
    // nothing exists there yet, stat fails and the creation goes on.
    if (::stat(target->c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::access(target->c_str(), W_OK) != 0)) {
        ofs->nErrCode = 5; // a read-only file is not replaced, as OpenFile would not open it
        return HFILE_ERROR;
    }
    auto writer = std::make_unique<SafeFileWriter>(*target);
    if (!writer->ok()) {
        ofs->nErrCode = errorCode(writer->error());
        return HFILE_ERROR;
    }
    auto file = std::make_unique<LzFile>();
    file->role = LzFile::Role::Writer;
    file->target = *target;
    file->writer = std::move(writer);
    return handles().add(std::move(file));
}

// A reader over an open file: compressed or plain. An LZERROR_ result for a malformed header.
std::variant<std::unique_ptr<LzFile>, int> makeReader(HFILE source) {
    // On every error path the HFILE is left open and stays with the caller.
    if (!isPlainFile(source)) return LZERROR_BADINHANDLE;
    Probe probe = probeFile(source);
    if (probe.kind == FileKind::Malformed) return probe.error;
    // A plain file is read straight from its HFILE, so it has to stand at the start before the
    // first LZRead, wherever the probe left it.
    if (probe.kind == FileKind::Plain && _llseek(source, 0, 0) != 0) return LZERROR_BADINHANDLE;
    auto file = std::make_unique<LzFile>();
    file->file = source;
    file->probe = probe;
    return file;
}

// A compressed file's expanded bytes in memory, grown as they decode.
int ensureExpanded(LzFile& file) {
    if (file.expanded || file.expandError) return file.expandError;
    // Tested against the header's length before any decoding, so a file that is too large fails at
    // once.
    if (file.probe.header.length > LZ_MEMORY_LIMIT) return file.expandError = LZERROR_GLOBALLOC;
    std::string bytes;
    // The pieces collect in a local string that is moved to `expanded` only after success; a
    // partial expansion is dropped and no LZRead sees it.
    const int result = expand(file.file, file.probe.header, [&bytes](const BYTE* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    if (result != 0) return file.expandError = result;
    file.expanded = std::move(bytes);
    return 0;
}

// Whether the bytes begin an ELF image (a Linux program or library).
bool startsElf(const std::string& firstBytes) {
    // The literal is split because 'E' is a hexadecimal digit and would otherwise be taken as part
    // of the \x escape.
    return firstBytes.size() >= 4 && std::memcmp(firstBytes.data(), "\x7F" "ELF", 4) == 0;
}

void makeExecutable(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;
    // Each read bit moved right by 2 is the execute bit of the same class: 0644 gains 0111 and
    // becomes 0755, 0640 becomes 0750.
    const mode_t mode = st.st_mode & 07777;
    ::chmod(path.c_str(), mode | ((mode & 0444) >> 2));
}

// Copies the reader's whole content, expanded, into the sink. Bytes copied or an LZERROR_ result.
LONG copyAll(LzFile& source, const Sink& sink) {
    if (source.probe.kind == FileKind::Compressed) {
        const int result = expand(source.file, source.probe.header, sink);
        return result != 0 ? result : LONG(source.probe.header.length);
    }
    // The copy covers the whole file, wherever earlier LZRead or LZSeek calls left the position.
    if (_llseek(source.file, 0, 0) != 0) return LZERROR_BADINHANDLE;
    std::vector<BYTE> buffer(kCopyChunk);
    LONG total = 0;
    for (;;) {
        const LONG n = _hread(source.file, buffer.data(), kCopyChunk);
        if (n < 0) return LZERROR_BADINHANDLE;
        if (n == 0) return total;
        // Compared before adding, so the 32-bit total cannot overflow.
        if (n > 0x7FFFFFFF - total) return LZERROR_READ;
        if (!sink(buffer.data(), std::size_t(n))) return LZERROR_WRITE;
        total += n;
    }
}

} // namespace

std::size_t openHandleCount() {
    return handles().live();
}

} // namespace platform::lz

using namespace platform;
using namespace platform::lz;

HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT* reOpenBuff, UINT style) {
    OFSTRUCT scratch;
    // A null reOpenBuff is allowed; the code below can then fill in the scratch structure without
    // further tests.
    OFSTRUCT* ofs = reOpenBuff ? reOpenBuff : &scratch;
    if (!fileName || !*fileName) {
        ofs->nErrCode = 2;
        return HFILE_ERROR;
    }
    // Tested first, so OF_CREATE wins when it is combined with OF_DELETE or OF_EXIST.
    if (style & OF_CREATE) {
        ofs->cBytes = sizeof(OFSTRUCT);
        ofs->nErrCode = 0;
        return openOutput(fileName, ofs);
    }
    if ((style & (OF_DELETE | OF_EXIST | OF_PARSE)) || (style & 0x03) != OF_READ)
        return OpenFile(fileName, ofs, style);
    HFILE file = OpenFile(fileName, ofs, style);
    if (file == HFILE_ERROR) return HFILE_ERROR;
    HFILE handle = LZInit(file);
    // LZInit leaves the file with its caller on failure, and here that is this function; without
    // the close the HFILE would leak.
    if (handle < 0) _lclose(file);
    return handle;
}

HFILE LZInit(HFILE source) {
    auto reader = makeReader(source);
    if (auto* error = std::get_if<int>(&reader)) return *error;
    return handles().add(std::move(std::get<std::unique_ptr<LzFile>>(reader)));
}

int LZRead(HFILE handle, LPSTR buffer, int count) {
    if (count < 0 || (!buffer && count > 0)) return LZERROR_BADVALUE;
    LzFile* file = handles().find(handle);
    if (!file) {
        const LONG n = _hread(handle, buffer, count);
        return n < 0 ? LZERROR_BADINHANDLE : int(n);
    }
    if (file->role != LzFile::Role::Reader) return LZERROR_BADINHANDLE;
    if (file->probe.kind == FileKind::Plain) {
        const LONG n = _hread(file->file, buffer, count);
        return n < 0 ? LZERROR_BADINHANDLE : int(n);
    }
    if (int error = ensureExpanded(*file)) return error;
    const std::string& bytes = *file->expanded;
    const long available = long(bytes.size()) - file->position;
    // With 10 bytes, position 8 and count 5, 2 are available and 2 are returned; at the end the
    // result is 0.
    const int n = int(std::clamp<long>(available, 0, count));
    if (n > 0) std::memcpy(buffer, bytes.data() + file->position, std::size_t(n));
    file->position += n;
    return n;
}

LONG LZSeek(HFILE handle, LONG offset, int origin) {
    if (origin < 0 || origin > 2) return LZERROR_BADVALUE;
    LzFile* file = handles().find(handle);
    if (!file || file->probe.kind == FileKind::Plain) {
        if (file && file->role != LzFile::Role::Reader) return LZERROR_BADINHANDLE;
        const HFILE plain = file ? file->file : handle;
        if (!isPlainFile(plain)) return LZERROR_BADINHANDLE;
        const LONG position = _llseek(plain, offset, origin);
        return position < 0 ? LZERROR_BADVALUE : position;
    }
    // The end is known from the header, so seeking decodes nothing: in 100 bytes, offset -10 from
    // origin 2 gives 90. The position just past the last byte is allowed, and LZRead returns 0
    // there.
    const long base = origin == 0 ? 0 : origin == 1 ? file->position : file->probe.header.length;
    const long target = base + long(offset);
    if (target < 0 || target > file->probe.header.length) return LZERROR_BADVALUE;
    file->position = target;
    return LONG(target);
}

LONG LZCopy(HFILE sourceHandle, HFILE destinationHandle) {
    // The source: one of ours, or a plain file read through a reader of its own for this call
    // (the file stays open: it is the caller's).
    LzFile* source = handles().find(sourceHandle);
    // Keeps the temporary reader alive until the call returns, as `source` points into it.
    std::unique_ptr<LzFile> borrowed;
    if (!source) {
        auto reader = makeReader(sourceHandle);
        if (auto* error = std::get_if<int>(&reader)) return *error;
        borrowed = std::move(std::get<std::unique_ptr<LzFile>>(reader));
        source = borrowed.get();
    }
    if (source->role != LzFile::Role::Reader) return LZERROR_BADINHANDLE;

    LzFile* destination = handles().find(destinationHandle);
    if (destination && (destination->role != LzFile::Role::Writer || !destination->writer)) return LZERROR_BADOUTHANDLE;
    if (!destination && !isPlainFile(destinationHandle)) return LZERROR_BADOUTHANDLE;

    std::string firstBytes;
    const Sink sink = [&](const BYTE* data, std::size_t size) {
        // Pieces may be shorter than 4 bytes, so they are gathered until 4 are there. The string
        // can reach 7 bytes, of which startsElf looks at the first 4.
        if (firstBytes.size() < 4) firstBytes.append(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4));
        if (destination) return destination->writer->write(data, size);
        // A short write counts as a failure and ends the copy with LZERROR_WRITE.
        return _hwrite(destinationHandle, data, LONG(size)) == LONG(size);
    };
    const LONG result = copyAll(*source, sink);
    // A plain destination has no temporary: bytes written before a failure stay in it.
    if (!destination) return result;

    // A failed expansion leaves the target as it was; a good one replaces it whole.
    std::unique_ptr<SafeFileWriter> writer = std::move(destination->writer);
    // The writer now belongs to this call, so returning destroys it and deletes the temporary. As
    // the handle no longer has one, LZClose will not put an empty file over the target.
    if (result < 0) {
        debugLog("LZCopy to %s: failed (%d); the target is left as it was", destination->target.c_str(), int(result));
        return result;
    }
    if (!writer->commit()) {
        debugLog("LZCopy to %s: cannot complete it: %s", destination->target.c_str(), std::strerror(writer->error()));
        return LZERROR_WRITE;
    }
    // Done after the commit because chmod goes by the target's path, which named the old file
    // until then.
    if (startsElf(firstBytes)) makeExecutable(destination->target);
    return result;
}

void LZClose(HFILE handle) {
    // Taken out of the table first, so the handle is invalid afterwards even if the commit below
    // fails.
    std::unique_ptr<LzFile> file = handles().remove(handle);
    if (!file) {
        _lclose(handle);
        return;
    }
    if (file->role == LzFile::Role::Reader) {
        _lclose(file->file);
    } else if (file->writer && !file->writer->commit()) {
        debugLog("LZClose %s: cannot create it: %s", file->target.c_str(), std::strerror(file->writer->error()));
    }
}

int GetExpandedName(LPCSTR source, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return LZERROR_BADVALUE;
    OFSTRUCT ofs;
    HFILE file = source ? OpenFile(source, &ofs, OF_READ) : HFILE_ERROR;
    if (file == HFILE_ERROR) return LZERROR_BADINHANDLE;
    const Probe probe = probeFile(file);
    _lclose(file);
    std::string name = source;
    // "SETUP.EX_" with 'E' in the header becomes "SETUP.EXE"; a name that does not end in '_' is
    // kept as it is.
    if (probe.kind == FileKind::Compressed && probe.header.missingChar != 0 && !name.empty() && name.back() == '_')
        name.back() = probe.header.missingChar;
    const std::size_t n = std::min(name.size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return 1;
}
