// Moveable memory blocks: the Global and Local families over one implementation.
//
// Each kind (global, local) has its own handle table, so a local handle passed to a global call
// names nothing. A block owns its bytes; the bytes move only inside a reallocation, and never
// while the block is locked, so a pointer returned by a lock stays valid until the last unlock
// (and, for a fixed block, for the block's life unless a reallocation asks for a move).
//
// Rules chosen where the classic behaviour is loose:
// - A 0-byte block is a discarded block: the handle is valid, its size is 0, a lock returns
//   null, GlobalFlags shows GMEM_DISCARDED. Reallocating it to a non-zero size revives it.
// - Bytes not asked to be zero-filled are filled with kFillByte, so code that forgets
//   GMEM_ZEROINIT behaves the same on every run and shows its fault in tests.
// - Freeing a locked block frees it (as classic does) and logs it: the locks die with it.
// - A reallocation that would have to move a locked block fails (null) and leaves the block and
//   its contents as they were.
// - Reallocating to 0 bytes discards the block (its handle stays valid), unless it is locked.
#include "platform/memory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/common/debug_log.h"
#include "platform/common/handle_table.h"

namespace {

constexpr std::byte kFillByte{0xA5};
// Larger requests fail the classic way instead of exhausting the process.
constexpr DWORD kMaxBlockBytes = 256u * 1024u * 1024u;
constexpr UINT kMoveable = 0x0002; // GMEM_MOVEABLE == LMEM_MOVEABLE
constexpr UINT kZeroInit = 0x0040; // GMEM_ZEROINIT == LMEM_ZEROINIT
constexpr UINT kModify = 0x0080;   // GMEM_MODIFY == LMEM_MODIFY
constexpr UINT kDiscardedFlag = 0x4000;

DWORD roundedSize(DWORD bytes) {
    return (bytes + platform::kBlockGranularity - 1) / platform::kBlockGranularity *
           platform::kBlockGranularity;
}

struct Block {
    std::unique_ptr<std::byte[]> data; // null while discarded
    DWORD size = 0;                    // rounded; 0 while discarded
    DWORD capacity = 0;
    UINT flags = 0; // allocation flags as given (GMEM_ZEROINIT excepted)
    unsigned lockCount = 0;

    bool moveable() const { return (flags & kMoveable) != 0; }
    bool discarded() const { return data == nullptr; }
};

// One kind of block and its handle table. A pointer is traced back to its block by a walk over
// the table: that is asked rarely, and an index by address would cost every allocation and free.
class Heap {
public:
    Heap(const char* kindName, UINT discardableFlag)
        : m_name(kindName), m_discardableFlag(discardableFlag), m_table(kindName) {}

    WORD alloc(UINT flags, DWORD bytes) {
        if (bytes > kMaxBlockBytes) {
            platform::debugLog("%s: %u bytes refused", m_name, unsigned(bytes));
            return 0;
        }
        auto block = std::make_unique<Block>();
        block->flags = flags & ~kZeroInit;
        if (bytes > 0 && !setStorage(*block, roundedSize(bytes), flags & kZeroInit)) return 0;
        return m_table.add(std::move(block));
    }

    WORD reAlloc(WORD handle, DWORD bytes, UINT flags) {
        Block* block = m_table.find(handle);
        if (!block) return 0;
        if (flags & kModify) {
            // Only the moveable and discardable attributes change; the bytes stay put.
            UINT kept = block->flags & ~(kMoveable | m_discardableFlag);
            block->flags = kept | (flags & (kMoveable | m_discardableFlag));
            return handle;
        }
        if (bytes > kMaxBlockBytes) {
            platform::debugLog("%s 0x%04X: %u bytes refused", m_name, handle, unsigned(bytes));
            return 0;
        }
        if (bytes == 0) {
            if (block->lockCount > 0) {
                platform::debugLog("%s 0x%04X: cannot discard a locked block", m_name, handle);
                return 0;
            }
            discard(*block);
            return handle;
        }
        DWORD newSize = roundedSize(bytes);
        if (!block->discarded() && newSize <= block->capacity) {
            if (newSize > block->size) fillTail(*block, block->size, newSize, flags & kZeroInit);
            block->size = newSize;
            return handle;
        }
        // The bytes must move. A locked block must not move: its pointer is in use. A fixed one
        // moves only when the caller allows it.
        if (!block->discarded()) {
            if (block->lockCount > 0) {
                platform::debugLog("%s 0x%04X: locked block cannot grow in place", m_name, handle);
                return 0;
            }
            if (!block->moveable() && !(flags & kMoveable)) {
                platform::debugLog("%s 0x%04X: fixed block cannot grow in place", m_name, handle);
                return 0;
            }
        }
        // Grow by at least half again, so that blocks extended a record at a time do not copy
        // their whole contents on every step.
        DWORD capacity = newSize;
        if (!block->discarded())
            capacity = std::max<DWORD>(
                newSize, std::min<DWORD>(kMaxBlockBytes, roundedSize(block->capacity + block->capacity / 2)));
        std::unique_ptr<std::byte[]> fresh(new (std::nothrow) std::byte[capacity]);
        if (!fresh) {
            platform::debugLog("%s 0x%04X: out of memory for %u bytes", m_name, handle, unsigned(bytes));
            return 0;
        }
        DWORD kept = block->discarded() ? 0 : block->size;
        if (kept) std::memcpy(fresh.get(), block->data.get(), kept);
        block->data = std::move(fresh);
        block->capacity = capacity;
        block->size = newSize;
        fillTail(*block, kept, newSize, flags & kZeroInit);
        return handle;
    }

    // Returns true when freed.
    bool free(WORD handle) {
        Block* block = m_table.find(handle);
        if (!block) return false;
        if (block->lockCount > 0)
            platform::debugLog("%s 0x%04X freed with %u lock(s) held", m_name, handle, block->lockCount);
        m_table.remove(handle);
        return true;
    }

    void* lock(WORD handle) {
        Block* block = m_table.find(handle);
        if (!block || block->discarded()) return nullptr;
        ++block->lockCount;
        return block->data.get();
    }

    BOOL unlock(WORD handle) {
        Block* block = m_table.find(handle);
        if (!block) return FALSE;
        if (block->lockCount == 0) {
            platform::debugLog("%s 0x%04X unlocked more often than locked", m_name, handle);
            return FALSE;
        }
        --block->lockCount;
        return block->lockCount > 0 ? TRUE : FALSE;
    }

    DWORD size(WORD handle) const {
        const Block* block = m_table.find(handle);
        return block ? block->size : 0;
    }

    UINT flagsOf(WORD handle, UINT shareFlag) const {
        const Block* block = m_table.find(handle);
        if (!block) return 0;
        UINT result = std::min(block->lockCount, 0xFFu);
        result |= block->flags & (m_discardableFlag | shareFlag);
        if (block->discarded()) result |= kDiscardedFlag;
        return result;
    }

    WORD handleOf(const void* pointer) const {
        const auto* address = static_cast<const std::byte*>(pointer);
        WORD found = 0;
        m_table.forEach([&](std::uint16_t handle, const Block& block) {
            const std::byte* start = block.data.get();
            if (start && address >= start && address < start + block.size) found = handle;
        });
        return found;
    }

    template <class Fn> void forEach(Fn&& fn) const { m_table.forEach(fn); }
    std::size_t liveCount() const { return m_table.liveCount(); }

private:
    bool setStorage(Block& block, DWORD size, UINT zeroInit) {
        block.data.reset(new (std::nothrow) std::byte[size]);
        if (!block.data) {
            platform::debugLog("%s: out of memory for %u bytes", m_name, unsigned(size));
            return false;
        }
        block.size = block.capacity = size;
        fillTail(block, 0, size, zeroInit);
        return true;
    }

    static void fillTail(Block& block, DWORD from, DWORD to, UINT zeroInit) {
        std::memset(block.data.get() + from, zeroInit ? 0 : int(kFillByte), to - from);
    }

    void discard(Block& block) {
        block.data.reset();
        block.size = block.capacity = 0;
    }

    const char* m_name;
    UINT m_discardableFlag;
    platform::HandleTable<Block> m_table;
};

// The heaps live until the process ends, so that libraries' exit routines, which run from static
// destructors in any order, can still free their blocks.
Heap& globalHeap() {
    static auto* heap = new Heap("global memory", GMEM_DISCARDABLE);
    return *heap;
}

Heap& localHeap() {
    static auto* heap = new Heap("local memory", LMEM_DISCARDABLE);
    return *heap;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return HGLOBAL(globalHeap().alloc(flags, bytes));
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags) {
    return HGLOBAL(globalHeap().reAlloc(block.value(), bytes, flags));
}

HGLOBAL GlobalFree(HGLOBAL block) {
    return globalHeap().free(block.value()) ? HGLOBAL() : block;
}
void* GlobalLock(HGLOBAL block) {
    return globalHeap().lock(block.value());
}
BOOL GlobalUnlock(HGLOBAL block) {
    return globalHeap().unlock(block.value());
}
DWORD GlobalSize(HGLOBAL block) {
    return globalHeap().size(block.value());
}
UINT GlobalFlags(HGLOBAL block) {
    return globalHeap().flagsOf(block.value(), GMEM_SHARE);
}
HGLOBAL GlobalHandle(const void* pointer) {
    return HGLOBAL(globalHeap().handleOf(pointer));
}
DWORD GlobalCompact(DWORD) {
    return kMaxBlockBytes;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return HLOCAL(localHeap().alloc(flags, bytes));
}

HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags) {
    return HLOCAL(localHeap().reAlloc(block.value(), bytes, flags));
}

HLOCAL LocalFree(HLOCAL block) {
    return localHeap().free(block.value()) ? HLOCAL() : block;
}
void* LocalLock(HLOCAL block) {
    return localHeap().lock(block.value());
}
BOOL LocalUnlock(HLOCAL block) {
    return localHeap().unlock(block.value());
}
UINT LocalSize(HLOCAL block) {
    return localHeap().size(block.value());
}
UINT LocalFlags(HLOCAL block) {
    return localHeap().flagsOf(block.value(), 0);
}
HLOCAL LocalHandle(const void* pointer) {
    return HLOCAL(localHeap().handleOf(pointer));
}

namespace platform::testing {

MemoryCensus memoryCensus() {
    MemoryCensus census;
    census.globalBlocks = globalHeap().liveCount();
    census.localBlocks = localHeap().liveCount();
    auto count = [&census](std::uint16_t, const Block& block) {
        if (block.lockCount > 0) {
            ++census.lockedBlocks;
            census.totalLocks += block.lockCount;
        }
    };
    globalHeap().forEach(count);
    localHeap().forEach(count);
    return census;
}

} // namespace platform::testing
