// The platform's debug log: classic calls that fail quietly (a stale handle, a bad argument)
// say why here. Lines go to stderr when TOLVERA_DEBUG is set; tests can count them.
#pragma once

#include <cstddef>

namespace platform {

void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Number of lines logged since the last reset (whether printed or not).
std::size_t debugLogCount();
void resetDebugLogCount();

} // namespace platform
