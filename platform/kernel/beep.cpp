// MessageBeep and Beep: counted for tests, sounded through the sink the display sets.
#include "platform/clock.h"

#include <utility>

namespace {

std::size_t g_beeps = 0;

std::function<void(int, int)>& sink() {
    static std::function<void(int, int)> current;
    return current;
}

void sound(int frequencyHz, int milliseconds) {
    ++g_beeps;
    if (sink()) sink()(frequencyHz, milliseconds);
}

} // namespace

void MessageBeep(UINT type) {
    // Each alert has its own pitch, so that they can be told apart by ear.
    int frequency = 800;
    switch (type & 0x00F0) {
    case 0x10: frequency = 440; break;  // hand / stop
    case 0x20: frequency = 660; break;  // question
    case 0x30: frequency = 1000; break; // exclamation
    case 0x40: frequency = 880; break;  // asterisk / information
    default: break;
    }
    sound(frequency, 150);
}

BOOL Beep(DWORD frequency, DWORD duration) {
    if (frequency < 37 || frequency > 32767) return FALSE;
    sound(int(frequency), int(duration > 10000 ? 10000 : duration));
    return TRUE;
}

namespace platform {

std::size_t beepCount() {
    return g_beeps;
}
void resetBeepCount() {
    g_beeps = 0;
}
void setBeepSink(std::function<void(int frequencyHz, int milliseconds)> newSink) {
    sink() = std::move(newSink);
}

} // namespace platform
