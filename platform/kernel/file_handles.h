// The classic file-handle table, for platform code that hands an open descriptor to classic
// writers (the safe-write helper's temporary file).
#pragma once

#include "platform/types.h"

namespace platform {

// A new HFILE for `fd`, which the table now holds (and _lclose would close).
HFILE adoptDescriptor(int fd);
// Takes the descriptor back out of the table without closing it; -1 for a handle not there.
int releaseDescriptor(HFILE file);

} // namespace platform
