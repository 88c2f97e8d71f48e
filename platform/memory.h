// Moveable memory blocks named by 16-bit handles: the Global and Local families.
//
// Blocks are reached by locking (which nests) and released by unlocking. GlobalSize and
// LocalSize report the size rounded up to kBlockGranularity, so a caller may see more bytes
// than it asked for. A stale or foreign handle never crashes: the call fails the classic way
// and the platform's debug log says why.
//
// A locked block never moves: its pointer stays valid until the last unlock. Bytes not asked to
// be zero-filled (GMEM_ZEROINIT, LMEM_ZEROINIT) hold a fixed filler byte, not zeros. A block of
// 0 bytes is a discarded block: a valid handle of size 0 that locks to null until it is
// reallocated to a non-zero size.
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
constexpr UINT LMEM_DISCARDED = 0x4000; // LocalFlags
constexpr UINT LMEM_LOCKCOUNT = 0x00FF; // LocalFlags

namespace platform {
// Sizes are reported rounded up to this many bytes.
constexpr DWORD kBlockGranularity = 16;
} // namespace platform

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Keeps the contents (the handle does not change); null on failure, the block then unchanged.
// Growing zero-fills the new bytes with GMEM_ZEROINIT. Fails when a locked block would have to
// move, or a fixed one without GMEM_MOVEABLE in `flags`. 0 bytes discards an unlocked block.
// With GMEM_MODIFY only the GMEM_MOVEABLE and GMEM_DISCARDABLE attributes change.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// Null on success, the handle for a stale one. A locked block is freed all the same (as
// classic); the debug log notes it.
HGLOBAL GlobalFree(HGLOBAL block);
void* GlobalLock(HGLOBAL block);  // null for a stale handle or a discarded block
BOOL GlobalUnlock(HGLOBAL block); // TRUE while the block stays locked
DWORD GlobalSize(HGLOBAL block);  // 0 for a stale handle or a discarded block
// Lock count in the low byte (GMEM_LOCKCOUNT), GMEM_DISCARDABLE, GMEM_SHARE, GMEM_DISCARDED;
// 0 for a stale handle.
UINT GlobalFlags(HGLOBAL block);
HGLOBAL GlobalHandle(const void* pointer); // the block whose bytes hold the pointer, or null
DWORD GlobalCompact(DWORD minFree);        // the largest block that could be allocated

HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
HLOCAL LocalFree(HLOCAL block);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
UINT LocalSize(HLOCAL block);
UINT LocalFlags(HLOCAL block);
HLOCAL LocalHandle(const void* pointer);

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
