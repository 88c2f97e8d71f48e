/*
 * Exercises the global and local memory blocks through their handles: allocate, lock to get a
 * pointer, use the bytes, unlock, free. The fixture takes a census of blocks and locks before each
 * test and requires an equal one afterwards, so each test must undo its own allocations and locks.
 * Sizes are reported in steps of 16 bytes, and several expected numbers rest on that rounding.
 * Misuse, such as a stale handle or the freeing of a locked block, is expected to return a failure
 * value or be logged rather than crash.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/common/debug_log.h"
#include "platform/memory.h"

namespace {

using platform::testing::memoryCensus;

// Every test must leave the census as it found it: no block leaked, no lock left held.
class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { m_before = memoryCensus(); }
    // The whole census is compared, so a leaked block and a forgotten unlock both fail here, after
    // the test body has run.
    void TearDown() override { EXPECT_EQ(memoryCensus(), m_before); }

private:
    // Private, so the test bodies, which GoogleTest derives from this class, cannot change the
    // baseline. A test that needs counts takes its own reading.
    platform::testing::MemoryCensus m_before;
};

// With size 0 nothing is read and the answer is true.
bool allBytesAre(const void* data, std::size_t size, unsigned char value) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != value) return false;
    return true;
}

TEST_F(MemoryTest, ZeroInitFillsTheWholeReportedSize) {
    HGLOBAL global = GlobalAlloc(GHND, 100);
    HLOCAL local = LocalAlloc(LHND, 37);
    ASSERT_TRUE(global);
    ASSERT_TRUE(local);
    // The check covers the reported size, not the requested one: 100 bytes are reported as 112,
    // and the 12 bytes of rounding must be zero too.
    EXPECT_TRUE(allBytesAre(GlobalLock(global), GlobalSize(global), 0));
    EXPECT_TRUE(allBytesAre(LocalLock(local), LocalSize(local), 0));
    GlobalUnlock(global);
    LocalUnlock(local);
    // Freeing returns a null handle on success and the handle itself on failure, hence
    // EXPECT_FALSE.
    EXPECT_FALSE(GlobalFree(global));
    EXPECT_FALSE(LocalFree(local));
}

TEST_F(MemoryTest, WithoutZeroInitTheBytesAreNotZero) {
    // Code that forgets GMEM_ZEROINIT must show it, not pass by luck.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 32);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    // One nonzero byte among the 32 is enough; no particular fill value is required.
    EXPECT_FALSE(allBytesAre(bytes, 32, 0));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(MemoryTest, SizeIsRoundedUpToTheGranularity) {
    struct Case {
        DWORD requested;
        DWORD reported;
    };
    // The reported size is the next multiple of 16, and an exact multiple stays as it is: 16 gives
    // 16, 17 gives 32, and 292 gives 19 * 16 = 304.
    for (Case c : {Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{292, 304}, Case{3688, 3696}}) {
        HGLOBAL block = GlobalAlloc(GHND, c.requested);
        EXPECT_EQ(GlobalSize(block), c.reported) << c.requested;
        EXPECT_GE(GlobalSize(block), c.requested);
        HLOCAL local = LocalAlloc(LHND, c.requested);
        EXPECT_EQ(LocalSize(local), c.reported) << c.requested;
        GlobalFree(block);
        LocalFree(local);
    }
}

TEST_F(MemoryTest, LocksNestAndThePointerStaysPut) {
    HGLOBAL block = GlobalAlloc(GHND, 64);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    EXPECT_EQ(first, second);
    // The lock count sits in the bits of the flags that GMEM_LOCKCOUNT masks out, so it has to be
    // masked before comparing.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    EXPECT_FALSE(GlobalUnlock(block)); // now unlocked
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(block);
}

TEST_F(MemoryTest, ReAllocKeepsTheContentsAndZeroFillsTheGrowth) {
    HGLOBAL block = GlobalAlloc(GHND, 10);
    std::memcpy(GlobalLock(block), "0123456789", 10);
    GlobalUnlock(block);

    // Grow well past the capacity so the bytes have to move.
    EXPECT_EQ(GlobalReAlloc(block, 5000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 5008u);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "0123456789", 10), 0);
    // 5000 rounds up to 5008, and everything after the ten kept bytes up to that size must be
    // zero.
    EXPECT_TRUE(allBytesAre(bytes + 10, 5008 - 10, 0));
    GlobalUnlock(block);

    // Shrink, then grow again within the old capacity: the regrown part is zeroed again.
    std::memset(static_cast<char*>(GlobalLock(block)) + 10, 'x', 100);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalReAlloc(block, 200, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "0123456789", 10), 0);
    // The check starts at 16, not 10: the block shrunk to 10 still had a reported size of 16, so
    // bytes 10 to 15 belonged to it and may keep their 'x'.
    EXPECT_TRUE(allBytesAre(bytes + 16, 200 - 16, 0));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(MemoryTest, ALockedBlockDoesNotMove) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    char* pointer = static_cast<char*>(GlobalLock(block));
    std::strcpy(pointer, "kept");
    // Growth from 16 to 100000 bytes would need a move, which would leave the caller's locked
    // pointer dangling. The call fails and the old block stays usable.
    EXPECT_FALSE(GlobalReAlloc(block, 100000, GMEM_MOVEABLE));
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_STREQ(pointer, "kept");
    EXPECT_EQ(GlobalLock(block), pointer);
    // Two unlocks, because the pointer comparison above took a second lock.
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(MemoryTest, StaleAndUnknownHandlesFailSafelyAndSaySo) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_FALSE(GlobalFree(block));
    // A handle value that was not returned by an allocation in this test, as opposed to the freed
    // one.
    HGLOBAL never(WORD(0xFFF0));

    std::size_t before = platform::debugLogCount();
    for (HGLOBAL bad : {block, never}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFlags(bad), 0u);
        EXPECT_FALSE(GlobalReAlloc(bad, 32, GMEM_MOVEABLE));
        EXPECT_EQ(GlobalFree(bad), bad);
    }
    // Two handles times six calls make 12, so on average each misuse must leave at least one log
    // entry.
    EXPECT_GE(platform::debugLogCount(), before + 12);
}

TEST_F(MemoryTest, ZeroByteBlockIsDiscardedUntilReallocated) {
    HGLOBAL block = GlobalAlloc(GHND, 0);
    // The handle is valid although there is no memory behind it, so a null lock result here does
    // not mean that the allocation failed.
    ASSERT_TRUE(block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_TRUE(GlobalFlags(block) & GMEM_DISCARDED);
    // The same handle comes to life with 20 bytes rounded up to 32, all zero because GHND includes
    // GMEM_ZEROINIT.
    EXPECT_EQ(GlobalReAlloc(block, 20, GHND), block);
    EXPECT_EQ(GlobalSize(block), 32u);
    void* bytes = GlobalLock(block);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(allBytesAre(bytes, 32, 0));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(MemoryTest, GlobalHandleFindsTheBlockOfAnInnerPointer) {
    HGLOBAL a = GlobalAlloc(GHND, 40);
    HGLOBAL b = GlobalAlloc(GHND, 40);
    auto* pa = static_cast<char*>(GlobalLock(a));
    auto* pb = static_cast<char*>(GlobalLock(b));
    EXPECT_EQ(GlobalHandle(pa), a);
    // Offset 39 is the last of the 40 requested bytes; an address inside the block must resolve,
    // not just its start.
    EXPECT_EQ(GlobalHandle(pa + 39), a);
    EXPECT_EQ(GlobalHandle(pb + 17), b);
    int onStack = 0;
    EXPECT_FALSE(GlobalHandle(&onStack));
    GlobalUnlock(a);
    GlobalUnlock(b);
    GlobalFree(a);
    GlobalFree(b);
    // Only the value of the old pointer is looked up, nothing is read through it. A freed block
    // must no longer claim its addresses.
    EXPECT_FALSE(GlobalHandle(pa));
}

TEST_F(MemoryTest, FreeingALockedBlockFreesItAndLogs) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    GlobalLock(block);
    // Read after the lock, so that the increase can be put down to the free alone.
    std::size_t before = platform::debugLogCount();
    EXPECT_FALSE(GlobalFree(block));
    EXPECT_GT(platform::debugLogCount(), before);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(MemoryTest, CensusCountsBlocksAndLocks) {
    auto before = memoryCensus();
    HGLOBAL g = GlobalAlloc(GHND, 8);
    HLOCAL l = LocalAlloc(LHND, 8);
    GlobalLock(g);
    GlobalLock(g);
    LocalLock(l);
    auto during = memoryCensus();
    EXPECT_EQ(during.globalBlocks, before.globalBlocks + 1);
    EXPECT_EQ(during.localBlocks, before.localBlocks + 1);
    // Locked blocks are counted once however often they are locked, while total locks counts each
    // one: g locked twice and l once give 2 blocks and 3 locks.
    EXPECT_EQ(during.lockedBlocks, before.lockedBlocks + 2);
    EXPECT_EQ(during.totalLocks, before.totalLocks + 3);
    GlobalUnlock(g);
    GlobalUnlock(g);
    LocalUnlock(l);
    GlobalFree(g);
    LocalFree(l);
}

} // namespace
