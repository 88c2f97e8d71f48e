#include "platform/display/virtual_time.h"

#include "platform/clock.h"

namespace display {

namespace {

// The tick count at which tests begin: a machine that has been up for a while, so that nothing
// that compares with "the last time" finds a bogus match at tick 0.
constexpr std::uint64_t kStartMs = 1'000'000;

platform::testing::VirtualClock& clock() {
    static platform::testing::VirtualClock* theClock = new platform::testing::VirtualClock(kStartMs);
    return *theClock;
}

} // namespace

void installVirtualClock() {
    if (!clock().installed()) clock().install();
}

bool virtualClockInstalled() {
    return clock().installed();
}

void advanceVirtualClock(std::uint64_t ms) {
    clock().advance(ms);
}

} // namespace display
