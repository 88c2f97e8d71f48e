/*
 * Checks the keyboard mapping in both directions: SDL keys to classic virtual keys, and characters
 * to key strokes and back. The first test runs a table of key, scancode and modifiers through
 * virtualKeyFromSdl. The second feeds the result of keyStrokeForChar into charForKey and expects
 * the starting character again. No window or event is involved.
 */
#include "platform/display/keymap.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

using display::charForKey;
using display::keyStrokeForChar;
using display::virtualKeyFromSdl;

TEST(Keymap, SdlKeysBecomeClassicVirtualKeys) {
    struct Case {
        // The key says what the layout types and the scancode where the key sits. A letter goes by
        // the key; ü and é go by the place, giving VK_OEM_4 and '2'.
        SDL_Keycode key;
        SDL_Scancode scancode;
        Uint16 modifiers;
        // 0 means that there is no classic key.
        int expected;
    };
    // Left and right modifier keys share one code. The keypad's 7 depends on NumLock in the
    // modifiers: VK_NUMPAD7 with it, VK_HOME without.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_SHIFT, 'Z'},
        {SDLK_a, SDL_SCANCODE_Q, 0, 'A'}, // AZERTY: the key that types "a"
        {SDLK_7, SDL_SCANCODE_7, 0, '7'},
        {SDLK_F1, SDL_SCANCODE_F1, 0, VK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, 0, VK_F12},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, VK_RETURN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, VK_ESCAPE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, VK_BACK},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0, VK_TAB},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, VK_SPACE},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, VK_PRIOR},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, VK_NEXT},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, 0, VK_END},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 0, VK_INSERT},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, VK_DELETE},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, VK_LEFT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, VK_DOWN},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, 0, VK_MENU},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, VK_NUMPAD7},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 0, VK_HOME}, // NumLock off: the cursor block
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0, VK_INSERT},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, VK_DECIMAL},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, VK_MULTIPLY},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, VK_OEM_1},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, VK_OEM_7},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0, VK_OEM_2},
        {0xFC /* ü on a German keyboard */, SDL_SCANCODE_LEFTBRACKET, 0, VK_OEM_4},
        {0xE9 /* é on a French keyboard */, SDL_SCANCODE_2, 0, '2'},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyFromSdl(c.key, c.scancode, c.modifiers), c.expected) << "SDL key " << c.key;
}

TEST(Keymap, EveryPrintableAsciiCharacterHasAKeyThatTypesIt) {
    // Covers the 95 characters from 0x20 to 0x7E; c ends at 0x7F, which still fits a signed char.
    for (char c = ' '; c <= '~'; ++c) {
        const display::KeyStroke stroke = keyStrokeForChar(c);
        ASSERT_NE(stroke.key, 0) << "'" << c << "'";
        // Only this direction can be checked, since several keys may type one character: '3' also
        // comes from VK_NUMPAD3 below.
        EXPECT_EQ(charForKey(stroke.key, stroke.shift), c) << "'" << c << "'";
    }
    // Control characters and bytes beyond ASCII have no stroke, reported as key 0.
    EXPECT_EQ(keyStrokeForChar('\n').key, 0);
    EXPECT_EQ(keyStrokeForChar('\xE9').key, 0);
    EXPECT_EQ(charForKey(VK_RETURN, false), 0);
    EXPECT_EQ(charForKey(VK_NUMPAD3, false), '3');
}
