// The test display's virtual clock: one for the whole process, made on the first install and
// kept, so that the time of one test never runs back behind the time of the test before.
#pragma once

#include <cstdint>

namespace display {

void installVirtualClock();
bool virtualClockInstalled();
void advanceVirtualClock(std::uint64_t ms);

} // namespace display
