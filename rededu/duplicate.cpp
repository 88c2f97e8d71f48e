// Copies of memory blocks.
#include <cstring>

#include "platform/module.h"
#include "rededu/rededu_internal.h"

extern "C" HGLOBAL HG_Duplicate(HGLOBAL hg, UINT auFlags) {
    return rededu::duplicateBlock(hg, auFlags);
}

namespace rededu {

HGLOBAL duplicateBlock(HGLOBAL hg, UINT auFlags) {
    // The reported size may exceed what was once asked for; the copy takes all of it, so a
    // duplicate is indistinguishable from its original, padding included.
    DWORD size = GlobalSize(hg);
    HGLOBAL copy = GlobalAlloc(auFlags, size);
    if (!copy) return copy;
    Locked<BYTE> from(hg);
    Locked<BYTE> to(copy);
    if (from && to) std::memcpy(to.get(), from.get(), size);
    return copy;
}

HGLOBAL blockFromBytes(const void* bytes, std::size_t count) {
    HGLOBAL block = GlobalAlloc(GHND, DWORD(count));
    if (!block) return block;
    Locked<BYTE> data(block);
    if (data && count) std::memcpy(data.get(), bytes, count);
    return block;
}

} // namespace rededu

TOLVERA_EXPORT_ALIAS(HG_Duplicate, HG_DUPLICATE);
