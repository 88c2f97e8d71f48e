/*
 * Writes each message to stderr as one prefixed line behind an environment switch, counting the
 * call before testing the switch.
 */
#include "platform/common/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::size_t g_lineCount = 0;
bool printing() {
    // Read once, at the first call; later changes to the variable have no effect.
    static const bool enabled = std::getenv("TOLVERA_DEBUG") != nullptr;
    return enabled;
}
} // namespace

void debugLog(const char* format, ...) {
    ++g_lineCount;
    if (!printing()) return;
    std::va_list args;
    va_start(args, format);
    std::fputs("[platform] ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

std::size_t debugLogCount() { return g_lineCount; }
void resetDebugLogCount() { g_lineCount = 0; }

} // namespace platform
