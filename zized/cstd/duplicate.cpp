// HG_Duplicate as the framework exports it: ZIZED offers the copy of a memory block under that
// name itself, as its framework's functions list it. The copy is REDEDU's one, so that both
// libraries' exports behave as one.
#include "platform/module.h"
#include "rededu/rededu.h"
#include "zized/cstd/cstd.h"

extern "C" HGLOBAL HG_Duplicate(HGLOBAL hg, UINT auFlags) {
    return rededu::duplicateBlock(hg, auFlags);
}

TOLVERA_EXPORT_ALIAS(HG_Duplicate, HG_DUPLICATE);
