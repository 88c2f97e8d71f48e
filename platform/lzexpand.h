// LZ expansion: reading files compressed in the classic SZDD format (and plain files the same
// way), and copying them out expanded.
//
// Handles: every handle LZOpenFile and LZInit return is one of ours, numbered from
// LZ_HANDLE_BASE up, whether the file is compressed or plain; the other LZ calls also take a
// plain HFILE (OpenFile, _lcreat) where they read or write, and leave it open.
//
// Limits: a compressed file expands to exactly the length its header states. Data that ends
// early, or that would expand past that length, is corrupt (LZERROR_READ) and no byte past
// the stated length is ever written. Nothing is allocated from the header's length: LZCopy
// streams; LZRead and LZSeek of a compressed file expand it into memory as it really decodes,
// up to LZ_MEMORY_LIMIT bytes (beyond that LZERROR_GLOBALLOC).
//
// Output made with LZOpenFile(OF_CREATE) goes through the safe-write helper: the bytes go to a
// temporary file beside the target, and LZCopy renames it over the target only once the whole
// expansion has succeeded, so a failed copy never leaves a torn file under the target's name.
// A created file that no LZCopy filled becomes an empty file at LZClose. Files that hold a
// Linux program or library (an ELF image) are made executable where they are readable, since
// this system starts programs by their file name.
#pragma once

#include "platform/files.h"

// Results below zero.
constexpr int LZERROR_BADINHANDLE = -1;  // not a readable handle
constexpr int LZERROR_BADOUTHANDLE = -2; // not a writable handle
constexpr int LZERROR_READ = -3;         // the compressed data are corrupt or cut short
constexpr int LZERROR_WRITE = -4;        // the output could not be written (disk full, no rights)
constexpr int LZERROR_GLOBALLOC = -5;    // out of memory, or a file too large to expand in memory
constexpr int LZERROR_GLOBLOCK = -6;
constexpr int LZERROR_BADVALUE = -7;     // a parameter out of range (a seek before the start)
constexpr int LZERROR_UNKNOWNALG = -8;   // a compressed header of an unknown method

constexpr HFILE LZ_HANDLE_BASE = 0x400;
constexpr long LZ_MEMORY_LIMIT = 256L * 1024 * 1024;

// OF_READ opens a file for LZRead, LZSeek and LZCopy (compressed or plain); OF_CREATE creates
// an output for LZCopy (see above); OF_DELETE deletes the file (result 1) and OF_EXIST tests
// it, as OpenFile does. Other styles go to OpenFile unchanged and return its plain HFILE.
// HFILE_ERROR with `reOpenBuff->nErrCode` set when the file cannot be opened or created, an
// LZERROR_ result when its compressed header is malformed.
HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT* reOpenBuff, UINT style);
// Takes over an open plain HFILE (read from its start): an LZ handle for it, compressed or not;
// an LZERROR_ result (the HFILE then stays the caller's) when it cannot.
HFILE LZInit(HFILE source);
// Bytes read (0 at the end) or an LZERROR_ result.
int LZRead(HFILE file, LPSTR buffer, int count);
// The new position in the expanded data, or an LZERROR_ result. Origin 0 start, 1 current, 2 end.
LONG LZSeek(HFILE file, LONG offset, int origin);
// Copies the source, expanded, to the destination: the bytes written, or an LZERROR_ result.
LONG LZCopy(HFILE source, HFILE destination);
// Closes an LZ handle (a plain HFILE is closed with _lclose).
void LZClose(HFILE file);
// The name a compressed file had before compression: its last character, replaced by "_",
// restored from the header (the name unchanged when the file is not compressed or the header
// keeps no character), cut to fit `bufferSize` with its NUL. 1, or LZERROR_BADINHANDLE when the
// file cannot be read, LZERROR_BADVALUE for a null or empty buffer.
int GetExpandedName(LPCSTR source, LPSTR buffer, int bufferSize);

namespace platform::lz {
// The live LZ handles, for tests that check every path closes what it opened.
std::size_t openHandleCount();
} // namespace platform::lz
