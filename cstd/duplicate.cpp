// HG_Duplicate as the framework exports it: every control library built on the framework offers
// the copy of a memory block under that name, without binding to REDEDU for it. The copy itself
// is REDEDU's, so that both exports behave as one.
#include "cstd/cstd.h"
#include "rededu/rededu.h"

extern "C" HGLOBAL HG_Duplicate(HGLOBAL hg, UINT auFlags) { return rededu::duplicateBlock(hg, auFlags); }

CSTD_EXPORT_ALIAS(HGLOBAL, HG_DUPLICATE, HG_Duplicate, (HGLOBAL, UINT));
