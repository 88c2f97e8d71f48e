// What the units of REDEDU share and nobody else sees.
#pragma once

#include <cstddef>

#include "rededu/rededu.h"

namespace rededu {

// Locks a block for the lifetime of the object.
template <class T> class Locked {
public:
    explicit Locked(HGLOBAL block) : m_block(block), m_data(static_cast<T*>(GlobalLock(block))) {}
    ~Locked() {
        if (m_data) GlobalUnlock(m_block);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    T* get() const { return m_data; }
    T* operator->() const { return m_data; }
    T& operator*() const { return *m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    HGLOBAL m_block;
    T* m_data;
};

using LockedItem = Locked<tagRededuItem>;

// Length of a delimited-string list, closing NUL included, without the 16-bit limit of DT_Strlen.
std::size_t delimitedLength(const char* text);

// A zero-filled block holding the bytes given.
HGLOBAL blockFromBytes(const void* bytes, std::size_t count);

// The value blocks an item of a type owns: the offsets of their handle fields in the record, in
// the order of the file record.
struct OwnedBlocks {
    int count = 0;
    std::size_t offsets[2] = {};
};
OwnedBlocks ownedBlocks(SHORT itemType);
WORD wordAt(const tagRededuItem& item, std::size_t offset);
void setWordAt(tagRededuItem& item, std::size_t offset, WORD value);

// File numbers of bitmaps and this run's handles.
WORD fileNumberOfBitmap(WORD handle);  // the registered number, or the handle itself
WORD bitmapOfFileNumber(WORD number);  // this run's handle, or 0 when nothing is registered under it

// The dialog resources 100 and 101 of the in-place editors, registered at library load.
void registerEditorDialogs(HINSTANCE instance);

} // namespace rededu
