// Keyboard translation at the display edge: SDL keys to virtual keys, and the characters of a
// US keyboard to the keys that type them (the test display types text the way a user would).
#pragma once

#include <SDL2/SDL_keyboard.h>

namespace display {

// The classic virtual-key codes the display produces.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Snapshot = 0x2C,
              Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D,
              Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F12 = 0x7B, NumLock = 0x90, Scroll = 0x91,
              Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF,
              Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE, Oem102 = 0xE2;
} // namespace vk

// The virtual key of an SDL key event, or 0 for keys the classic keyboard does not have.
// Letters and digits follow the layout (the key that types "A" is 'A'); punctuation keys are
// named by their position, as classic OEM keys are. With NumLock off the keypad is the cursor block.
int virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);

// How a US keyboard types an ASCII character: its key and whether SHIFT is held. key 0: no key.
struct KeyStroke {
    int key = 0;
    bool shift = false;
};
KeyStroke keyStrokeForChar(char c);

// The character a key types on a US keyboard (0 for none), as the test display's text for pressKey.
char charForKey(int virtualKey, bool shift);

} // namespace display
