// HG_Duplicate as the framework exports it: every control library built on the framework offers
// the copy of a memory block under that name, without binding to REDEDU for it. The copy itself
// is REDEDU's, so that both exports behave as one.
#include "platform/module.h"
#include "rededu/rededu.h"
#include "zized/cstd/cstd.h"

extern "C" HGLOBAL HG_Duplicate(HGLOBAL hg, UINT auFlags) {
    return rededu::duplicateBlock(hg, auFlags);
}

TOLVERA_EXPORT_ALIAS(HG_Duplicate, HG_DUPLICATE);
