// Files: OpenFile and the _l family over small file handles, and the path helpers the system
// needs on Linux (backslashes taken as "/", names matched without regard to case when the exact
// name does not exist, DOS-style patterns).
//
// HFILEs are small integers from a table of our own, not Linux descriptors; a closed or unknown
// handle fails with HFILE_ERROR and never touches another file. Descriptors are close-on-exec.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

constexpr int OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
    BYTE cBytes = sizeof(OFSTRUCT);
    BYTE fFixedDisk = 0;
    WORD nErrCode = 0; // on failure: 2 file not found, 3 path not found, 5 access denied, 32 sharing
    BYTE reserved[4] = {};
    char szPathName[OFS_MAXPATHNAME] = {}; // full path of the file (cut to fit, NUL-terminated)
};
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT is laid out as the classic record");
using LPOFSTRUCT = OFSTRUCT*;

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_VERIFY = 0x0400;
constexpr UINT OF_CANCEL = 0x0800;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_PROMPT = 0x2000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;

// _lopen access.
constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;

// Opens, creates, deletes or tests a file. Returns the file handle; with OF_EXIST the file is
// closed again and the (closed) handle value returned; with OF_DELETE 1; with OF_PARSE 0; on
// failure HFILE_ERROR with `reOpenBuff->nErrCode` set. Existing files are found without regard to
// case. Share modes other than compatibility/deny-none take a lock (flock) on the file, so
// that they exclude each other between programs; a compatibility open does not see them.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* reOpenBuff, UINT style);
HFILE _lopen(LPCSTR path, int readWrite);
HFILE _lcreat(LPCSTR path, int attribute); // creates or truncates, opened read-write
UINT _lread(HFILE file, void* buffer, UINT bytes);        // bytes read, HFILE_ERROR (as UINT) on error
UINT _lwrite(HFILE file, const void* buffer, UINT bytes); // 0 bytes: truncates at the current position
LONG _hread(HFILE file, void* buffer, LONG bytes);
LONG _hwrite(HFILE file, const void* buffer, LONG bytes);
LONG _llseek(HFILE file, LONG offset, int origin); // origin 0 start, 1 current, 2 end; new position or -1
HFILE _lclose(HFILE file);                         // 0 on success, HFILE_ERROR for a bad handle

namespace platform {

// A system path as Linux sees it: every "\\" becomes "/".
std::string linuxPath(const std::string& path);

// The path of an existing file or directory whose name matches `path` component by component
// without regard to case (the exact name wins when it exists), or nullopt.
std::optional<std::string> resolvePathNoCase(const std::string& path);

// Absolute form of a path (made against the current directory; "." and ".." folded).
std::string fullPath(const std::string& path);

// The names (not paths) of the entries of `directory` that match a DOS-style pattern with "*" and
// "?" without regard to case, sorted. Regular files only unless `includeDirectories`.
enum class FindKind { FilesOnly, FilesAndDirectories };
std::vector<std::string> findFiles(const std::string& directory, const std::string& pattern,
                                   FindKind kind = FindKind::FilesOnly);
bool matchesPattern(const std::string& name, const std::string& pattern); // no regard to case

bool fileExists(const std::string& path);      // a regular file, found without regard to case
bool directoryExists(const std::string& path); // found without regard to case
bool deleteFile(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);
bool makeDirectory(const std::string& path); // true also when it already exists

namespace testing {
std::size_t openFileCount(); // live HFILEs, for tests that check every path closes its file
} // namespace testing

} // namespace platform
