// Time and beeps. Every tick count, timer and timeout of the platform reads one clock: a
// monotonic real clock by default, replaced in tests by a virtual clock that only moves when
// the test advances it. (The key state, which the display feeds like the clock, is in keys.h.)
#pragma once

#include <cstdint>
#include <functional>

#include "platform/keys.h"
#include "platform/types.h"

// Milliseconds since the clock started, wrapping at 2^32 as classic.
DWORD GetTickCount();
DWORD GetCurrentTime();

// Sounds the alert of a message box type (MB_OK, MB_ICONHAND, ...; 0xFFFFFFFF the plain beep).
void MessageBeep(UINT type);
// A tone of `frequency` Hz (37 to 32767) for `duration` ms; FALSE for a frequency out of range.
BOOL Beep(DWORD frequency, DWORD duration);

namespace platform {

// The clock in milliseconds, 64 bits wide so that timers never see it wrap.
std::uint64_t clockNowMs();
// True while a virtual clock is installed: a message loop must not wait in real time for a
// timer then, because only the test moves the time.
bool clockIsVirtual();

// Every MessageBeep and successful Beep since the last reset.
std::size_t beepCount();
void resetBeepCount();
// Where beeps become sound: the display sets it (no sink: silent). Called with the pitch in Hz
// and the length in ms.
void setBeepSink(std::function<void(int frequencyHz, int milliseconds)> sink);

} // namespace platform

namespace platform::testing {

// A clock that stands still until advanced. Installing replaces the clock for the whole
// process; the destructor uninstalls it. One virtual clock at a time.
class VirtualClock {
public:
    explicit VirtualClock(std::uint64_t startMs = 0) : m_nowMs(startMs) {}
    ~VirtualClock() { uninstall(); }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void install();
    void uninstall();
    bool installed() const { return m_installed; }

    void advance(std::uint64_t ms) { m_nowMs += ms; }
    void set(std::uint64_t ms) { m_nowMs = ms; }
    std::uint64_t now() const { return m_nowMs; }

private:
    std::uint64_t m_nowMs;
    bool m_installed = false;
};

} // namespace platform::testing
