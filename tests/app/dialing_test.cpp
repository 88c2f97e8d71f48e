/*
 * Covers the text sent to a modem: turning a typed number into the dialed one, turning caret pairs
 * into control characters, and looking up a preset's setup string. The functions are called
 * directly, and the one shared state is the platform's beep counter.
 */
#include <gtest/gtest.h>

#include "app/core/dialing.h"
#include "platform/clock.h"

namespace {

using tlv::ControlKey;

// Letters map as on a phone keypad, except that Q and Z give no digit, so "qz-call" leaves 2255.
// In smart mode with Control up, 180055512345 loses its twelfth digit with one beep; with Control
// down all twelve stay, unformatted.
TEST(DialNumber, Preparation) {
    struct Case {
        const char* text;
        bool smart;
        ControlKey control;
        const char* area;
        const char* shown;
        std::size_t beeps;
    } cases[] = {
        {"1-800-FLOWERS", true, ControlKey::Up, "", "1 (800) 356-9377", 0},
        {"1-800-FLOWERS", false, ControlKey::Up, "", "1-800-FLOWERS", 0},
        {"1 (800) 555-12345", true, ControlKey::Up, "", "1 (800) 555-1234", 1},
        {"1 (800) 555-12345", true, ControlKey::Down, "", "180055512345", 0},
        {"(212) 555-1234", true, ControlKey::Up, "212", "555-1234", 0},
        {"(212) 555-1234", true, ControlKey::Up, "415", "1 (212) 555-1234", 0},
        {"1 415 555 1234", true, ControlKey::Up, "212", "1 (415) 555-1234", 0},
        {"555-1234", true, ControlKey::Up, "212", "555-1234", 0},
        {"5551234 8", true, ControlKey::Up, "", "55512348", 0},
        {"555 12 34 89", true, ControlKey::Up, "", "555123489", 0},
        {"qz-call", true, ControlKey::Up, "", "2255", 0},
        {"pqrs tuv wxyz", true, ControlKey::Up, "", "777888999", 0},
    };
    for (const Case& c : cases) {
        // Beeps add up across calls, so without this reset the row after the beeping one would
        // fail its count.
        platform::resetBeepCount();
        EXPECT_EQ(tlv::prepareDialNumber(c.text, c.smart, c.control, c.area), c.shown) << c.text;
        EXPECT_EQ(platform::beepCount(), c.beeps) << c.text;
    }
}

TEST(DialNumber, CaretNotation) {
    EXPECT_EQ(tlv::decodeCaretNotation("^MATV1=0^M"), "\rATV1=0\r");
    EXPECT_EQ(tlv::decodeCaretNotation("ATH^m"), "ATH\r");
    // A caret at the end is dropped, while one before a digit stays as typed.
    EXPECT_EQ(tlv::decodeCaretNotation("ATZ^"), "ATZ");
    EXPECT_EQ(tlv::decodeCaretNotation("^M~AT"), "\r~AT");
    EXPECT_EQ(tlv::decodeCaretNotation("^["), "\x1B");
    EXPECT_EQ(tlv::decodeCaretNotation("^1"), "^1");
    EXPECT_EQ(tlv::decodeCaretNotation(""), "");
}

TEST(DialNumber, ModemPresets) {
    EXPECT_EQ(tlv::modemPresetInitString("US Robotics").value_or(""), "^M~ATX4E0V1^M");
    EXPECT_EQ(tlv::modemPresetInitString("Intel SatisFAXtion").value_or(""), "^M~AT&C1&D2X4E0V");
    EXPECT_FALSE(tlv::modemPresetInitString("Current Settings"));
}

} // namespace
