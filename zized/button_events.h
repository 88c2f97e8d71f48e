// The event list of the two buttons, Button3D and Check3D, which raise the same events in the
// same order.
#pragma once

#include "zized/cstd/cstd.h"

namespace zized {

enum ButtonEvent : USHORT { kClickEvent, CSTD_INPUT_EVENT_POSITIONS, CSTD_LINK_EVENT_POSITIONS, kEventCount };

inline PEVENTINFO ButtonEvents[] = {PEVENTINFO_STD_CLICK, CSTD_INPUT_EVENTS, CSTD_LINK_EVENTS, nullptr};
static_assert(sizeof ButtonEvents / sizeof ButtonEvents[0] == kEventCount + 1);

} // namespace zized
