// What the REDEDU tests share: a fixture that proves every test frees what it made and leaves
// no lock held, and small readers of item records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/memory.h"
#include "platform/module.h"
#include "rededu/rededu.h"

namespace rededutest {

using platform::testing::memoryCensus;

// Libraries loaded with the program start when the program first asks for its instance.
inline void startLibraries() {
    platform::programInstance();
}

class RededuTest : public ::testing::Test {
protected:
    void SetUp() override {
        startLibraries();
        m_before = memoryCensus();
    }
    void TearDown() override { EXPECT_EQ(memoryCensus(), m_before) << "a block leaked or a lock is held"; }

    // Blocks alive now beyond those alive when the test began.
    long newBlocks() const { return long(memoryCensus().globalBlocks) - long(m_before.globalBlocks); }
    // No operation may leave a lock behind.
    void expectNoLocks() const { EXPECT_EQ(memoryCensus().totalLocks, m_before.totalLocks); }

private:
    platform::testing::MemoryCensus m_before;
};

// A copy of an item's record, read under a balanced lock.
inline tagRededuItem recordOf(HGLOBAL hItem) {
    tagRededuItem record;
    std::memcpy(&record, CI_Lock(hItem), sizeof record);
    CI_Unlock(hItem);
    return record;
}

// The bytes of a block, as many as GlobalSize reports.
inline std::string blockBytes(WORD handle) {
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    std::string bytes = data ? std::string(data, size) : std::string();
    if (data) GlobalUnlock(block);
    return bytes;
}

// The NUL-terminated string at the start of a block.
inline std::string blockString(WORD handle) {
    std::string bytes = blockBytes(handle);
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace rededutest
