// The one clock of the platform: CLOCK_MONOTONIC in milliseconds, or an installed virtual clock.
#include "platform/clock.h"

#include <ctime>

#include "platform/common/debug_log.h"

namespace {

// Time queries read the installed virtual clock if there is one, otherwise the system's monotonic
// clock. This pointer does not own the clock, and at most one is installed.
platform::testing::VirtualClock* g_virtualClock = nullptr;

std::uint64_t realNowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
}

} // namespace

namespace platform {

std::uint64_t clockNowMs() {
    return g_virtualClock ? g_virtualClock->now() : realNowMs();
}
bool clockIsVirtual() {
    return g_virtualClock != nullptr;
}

} // namespace platform

DWORD GetTickCount() {
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return DWORD(platform::clockNowMs());
}
DWORD GetCurrentTime() {
    return GetTickCount();
}

namespace platform::testing {

void VirtualClock::install() {
    if (m_installed) return;
    if (g_virtualClock) {
        debugLog("a virtual clock is already installed; replacing it");
        // With its flag cleared, the replaced clock's later uninstall returns early and leaves the
        // new one in place.
        g_virtualClock->m_installed = false;
    }
    g_virtualClock = this;
    m_installed = true;
}

void VirtualClock::uninstall() {
    if (!m_installed) return;
    if (g_virtualClock == this) g_virtualClock = nullptr;
    m_installed = false;
}

} // namespace platform::testing
