/*
 * Translates in two directions: SDL key events to virtual keys, and characters to US keystrokes
 * and back. Both share the punctuation table, which the SDL side searches by position and the
 * character side by key or character. Virtual keys of letters and digits equal their uppercase
 * ASCII codes, so those ranges are handled by arithmetic. The functions keep no state, and 0 means
 * that there is no key or character.
 */
#include "platform/display/keymap.h"

#include <cstring>

namespace display {

namespace {

// `key` is the virtual key of the position; `plain` and `shifted` are what it types on a US
// keyboard, 0 where it types nothing there.
struct PositionKey {
    SDL_Scancode scancode;
    int key;
    char plain;
    char shifted;
};

// The punctuation keys of a US keyboard, by position.
constexpr PositionKey kPunctuation[] = {
    {SDL_SCANCODE_SEMICOLON, vk::Oem1, ';', ':'},   {SDL_SCANCODE_EQUALS, vk::OemPlus, '=', '+'},
    {SDL_SCANCODE_COMMA, vk::OemComma, ',', '<'},   {SDL_SCANCODE_MINUS, vk::OemMinus, '-', '_'},
    {SDL_SCANCODE_PERIOD, vk::OemPeriod, '.', '>'}, {SDL_SCANCODE_SLASH, vk::Oem2, '/', '?'},
    {SDL_SCANCODE_GRAVE, vk::Oem3, '`', '~'},       {SDL_SCANCODE_LEFTBRACKET, vk::Oem4, '[', '{'},
    {SDL_SCANCODE_BACKSLASH, vk::Oem5, '\\', '|'},  {SDL_SCANCODE_RIGHTBRACKET, vk::Oem6, ']', '}'},
    {SDL_SCANCODE_APOSTROPHE, vk::Oem7, '\'', '"'}, {SDL_SCANCODE_NONUSBACKSLASH, vk::Oem102, 0, 0},
};

// Indexed by digit, so the order matters: ')' is at 0 and '(' at 9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

int keypadKey(SDL_Keycode key, bool numLock) {
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        // SDL numbers the keypad from 1 to 9 with 0 after 9, so 0 is handled in the switch. With
        // NumLock off, 7 takes entry 6, Home, and 5 gives Clear.
        int digit = int(key - SDLK_KP_1) + 1;
        if (numLock) return vk::Numpad0 + digit;
        static constexpr int kCursor[] = {vk::End,   vk::Down, vk::Next, vk::Left, vk::Clear,
                                          vk::Right, vk::Home, vk::Up,   vk::Prior};
        return kCursor[digit - 1];
    }
    switch (key) {
    case SDLK_KP_0: return numLock ? vk::Numpad0 : vk::Insert;
    case SDLK_KP_PERIOD: return numLock ? vk::Decimal : vk::Delete;
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_DIVIDE: return vk::Divide;
    // Not a keypad key; the caller goes on to its other tests.
    default: return 0;
    }
}

} // namespace

int virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers) {
    // The layout's keycode is tried before the position, so a letter wins wherever it sits: an "s"
    // on the US semicolon key gives 'S', not Oem1. SDL's letter keycodes are lowercase ASCII,
    // hence the shift to 'A'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + int(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + int(key - SDLK_F1);
    if (int k = keypadKey(key, (modifiers & KMOD_NUM) != 0)) return k;
    switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_NUMLOCKCLEAR: return vk::NumLock;
    case SDLK_SCROLLLOCK: return vk::Scroll;
    case SDLK_PRINTSCREEN: return vk::Snapshot;
    default: break;
    }
    // Layouts where a letter sits on a US punctuation key (ü, ñ...) give a keycode outside the
    // ASCII letters; the classic OEM code of that position is what programs expect.
    for (const PositionKey& p : kPunctuation)
        if (p.scancode == scancode) return p.key;
    // A letter key whose layout gives a non-ASCII keycode still is that letter's position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + int(scancode - SDL_SCANCODE_A);
    // Reached when the digit row gives something else unshifted, such as '&' on the 1 key, which
    // still becomes '1'. SDL's scancodes run from 1 to 9 and then 0, so 0 needs its own test.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + int(scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

// Characters that no US key types, such as a line feed, come back with key 0. For the others,
// charForKey with the returned key and shift gives the same character again.
KeyStroke keyStrokeForChar(char c) {
    if (c >= 'a' && c <= 'z') return {'A' + (c - 'a'), false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    if (c == ' ') return {vk::Space, false};
    // strchr also finds the terminating NUL, so `c` is tested to keep character 0 from becoming a
    // digit key. '&' is at index 7 and gives SHIFT+7; '*' gives SHIFT+8 rather than the keypad's
    // Multiply.
    if (const char* p = std::strchr(kShiftedDigits, c); p && c) return {'0' + int(p - kShiftedDigits), true};
    for (const PositionKey& p : kPunctuation) {
        // The zero tests keep the Oem102 entry, which has no characters, from matching character
        // 0.
        if (p.plain && c == p.plain) return {p.key, false};
        if (p.shifted && c == p.shifted) return {p.key, true};
    }
    return {};
}

// Keypad digits and operators ignore `shift`, while letters, the digit row and punctuation follow
// it: Oem2 gives '/' or, shifted, '?'.
char charForKey(int virtualKey, bool shift) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return char(shift ? virtualKey : virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? kShiftedDigits[virtualKey - '0'] : char(virtualKey);
    if (virtualKey == vk::Space) return ' ';
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
        return char('0' + virtualKey - vk::Numpad0);
    switch (virtualKey) {
    case vk::Multiply: return '*';
    case vk::Add: return '+';
    case vk::Subtract: return '-';
    case vk::Decimal: return '.';
    case vk::Divide: return '/';
    default: break;
    }
    for (const PositionKey& p : kPunctuation)
        if (p.key == virtualKey) return shift ? p.shifted : p.plain;
    // Keys that type no printable character, such as Return or the arrows, end here.
    return 0;
}

} // namespace display
