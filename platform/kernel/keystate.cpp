// The key state. Two tables: the keyboard as it is now (GetAsyncKeyState, fed by the display
// as input arrives) and the keyboard as of the last input message taken from the queue
// (GetKeyState, fed by USER as it hands out key and button messages).
#include <array>
#include <cstdint>

#include "platform/keys.h"

namespace {

struct KeyState {
    bool down = false;
    bool toggled = false;
    bool pressedSinceAsyncRead = false;
};

std::array<KeyState, 256> g_queueKeys{};
std::array<KeyState, 256> g_asyncKeys{};

KeyState* keyOf(std::array<KeyState, 256>& table, int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return nullptr;
    return &table[std::size_t(virtualKey)];
}

void change(std::array<KeyState, 256>& table, int virtualKey, bool down) {
    KeyState* key = keyOf(table, virtualKey);
    if (!key) return;
    if (down && !key->down) {
        key->toggled = !key->toggled;
        key->pressedSinceAsyncRead = true;
    }
    key->down = down;
}

constexpr std::uint16_t kDownBit = 0x8000;

} // namespace

SHORT GetKeyState(int virtualKey) {
    const KeyState* key = keyOf(g_queueKeys, virtualKey);
    if (!key) return 0;
    return SHORT((key->down ? kDownBit : 0) | (key->toggled ? 1 : 0));
}

SHORT GetAsyncKeyState(int virtualKey) {
    KeyState* key = keyOf(g_asyncKeys, virtualKey);
    if (!key) return 0;
    SHORT result = SHORT((key->down ? kDownBit : 0) | (key->pressedSinceAsyncRead ? 1 : 0));
    key->pressedSinceAsyncRead = false;
    return result;
}

namespace platform::keystate {

void setKeyDown(int virtualKey, bool down) {
    change(g_asyncKeys, virtualKey, down);
    change(g_queueKeys, virtualKey, down);
}

void setAsyncKeyDown(int virtualKey, bool down) { change(g_asyncKeys, virtualKey, down); }

void setQueueKeyDown(int virtualKey, bool down) { change(g_queueKeys, virtualKey, down); }

bool isDownNow(int virtualKey) {
    const KeyState* key = keyOf(g_asyncKeys, virtualKey);
    return key && key->down;
}

void setToggled(int virtualKey, bool toggled) {
    if (KeyState* key = keyOf(g_asyncKeys, virtualKey)) key->toggled = toggled;
    if (KeyState* key = keyOf(g_queueKeys, virtualKey)) key->toggled = toggled;
}

void reset() {
    g_queueKeys = {};
    g_asyncKeys = {};
}

} // namespace platform::keystate
