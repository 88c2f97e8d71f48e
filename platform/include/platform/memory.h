// Moveable memory blocks named by 16-bit handles: the Global and Local families.
//
// Blocks are reached by locking (which nests) and released by unlocking. GlobalSize and
// LocalSize report the size rounded up to kBlockGranularity, so a caller may see more bytes
// than it asked for. A stale or foreign handle never crashes: the call fails the classic way.
#pragma once

#include "platform/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GMEM_DISCARDED = 0x4000; // GlobalFlags
constexpr UINT GMEM_LOCKCOUNT = 0x00FF; // GlobalFlags

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LMEM_DISCARDABLE = 0x0F00;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

namespace platform {
// Sizes are reported rounded up to this many bytes.
constexpr DWORD kBlockGranularity = 16;
} // namespace platform

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags); // keeps the contents; null on failure
HGLOBAL GlobalFree(HGLOBAL block);  // null on success, the handle on failure (still locked, stale)
void* GlobalLock(HGLOBAL block);    // null for a stale handle
BOOL GlobalUnlock(HGLOBAL block);   // TRUE while the block stays locked
DWORD GlobalSize(HGLOBAL block);    // 0 for a stale handle
UINT GlobalFlags(HGLOBAL block);    // lock count in the low byte
HGLOBAL GlobalHandle(const void* pointer); // the block a locked pointer lies in, or null
DWORD GlobalCompact(DWORD minFree);

HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
HLOCAL LocalFree(HLOCAL block);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
UINT LocalSize(HLOCAL block);
UINT LocalFlags(HLOCAL block);

namespace platform::testing {
// The census of live blocks, for tests that prove an operation frees what it owns and leaves
// every lock balanced.
struct MemoryCensus {
    std::size_t globalBlocks = 0;
    std::size_t localBlocks = 0;
    std::size_t lockedBlocks = 0; // blocks with a lock count above 0
    std::size_t totalLocks = 0;
    friend bool operator==(const MemoryCensus&, const MemoryCensus&) = default;
};
MemoryCensus memoryCensus();
} // namespace platform::testing
