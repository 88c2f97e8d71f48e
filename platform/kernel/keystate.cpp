// The key state the display feeds. One table serves GetKeyState and GetAsyncKeyState: this
// platform delivers input to the one thread that asks, so the queue's state and the keyboard's
// are the same.
#include <array>
#include <cstdint>

#include "platform/keys.h"

namespace {

struct KeyState {
    bool down = false;
    bool toggled = false;
    bool pressedSinceAsyncRead = false;
};

std::array<KeyState, 256> g_keys{};

KeyState* keyOf(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return nullptr;
    return &g_keys[std::size_t(virtualKey)];
}

constexpr std::uint16_t kDownBit = 0x8000;

} // namespace

SHORT GetKeyState(int virtualKey) {
    const KeyState* key = keyOf(virtualKey);
    if (!key) return 0;
    return SHORT((key->down ? kDownBit : 0) | (key->toggled ? 1 : 0));
}

SHORT GetAsyncKeyState(int virtualKey) {
    KeyState* key = keyOf(virtualKey);
    if (!key) return 0;
    SHORT result = SHORT((key->down ? kDownBit : 0) | (key->pressedSinceAsyncRead ? 1 : 0));
    key->pressedSinceAsyncRead = false;
    return result;
}

namespace platform::keystate {

void setKeyDown(int virtualKey, bool down) {
    KeyState* key = keyOf(virtualKey);
    if (!key) return;
    if (down && !key->down) {
        key->toggled = !key->toggled;
        key->pressedSinceAsyncRead = true;
    }
    key->down = down;
}

void setToggled(int virtualKey, bool toggled) {
    if (KeyState* key = keyOf(virtualKey)) key->toggled = toggled;
}

void reset() {
    g_keys = {};
}

} // namespace platform::keystate
