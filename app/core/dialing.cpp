/*
 * Prepares the texts of a modem call with functions that keep no state between calls. One turns
 * typed text into a number in display form, one turns stored modem strings into the characters to
 * send, and one finds a modem's init string by name.
 */
#include "app/core/dialing.h"

#include "platform/clock.h"
#include "platform/strings.h"

namespace tlv {

namespace {

// The digit of a telephone key letter, or 0 for a character that is dropped.
char keyDigit(char upper) {
    // The position gives the key: "PRS" is at index 5, so its letters become '7'.
    static constexpr const char* kKeys[] = {"ABC", "DEF", "GHI", "JKL", "MNO", "PRS", "TUV", "WXY"};
    for (int i = 0; i < 8; ++i) {
        for (const char* c = kKeys[i]; *c; ++c) {
            if (*c == upper)
                return char('2' + i);
        }
    }
    return 0;
}

} // namespace

std::string prepareDialNumber(std::string_view text, bool smartDial, ControlKey control,
                              std::string_view localAreaCode) {
    if (!smartDial)
        return std::string(text);
    std::string digits;
    for (char c : text) {
        char upper = AnsiUpper(c);
        if (upper >= '0' && upper <= '9')
            digits += upper;
        else if (char digit = keyDigit(upper))
            digits += digit;
    }
    if (control == ControlKey::Up && digits.size() > 11) {
        MessageBeep(0);
        digits.resize(11);
    }
    // Must come before the area code test, which expects 11 digits. With local code "212",
    // "2125550123" becomes "12125550123", loses "1212" and shows as "555-0123".
    if (digits.size() == 10)
        digits = "1" + digits;
    if (digits.size() == 11 && digits.compare(0, 4, "1" + std::string(localAreaCode)) == 0)
        digits.erase(0, 4);
    if (digits.size() == 11)
        return digits.substr(0, 1) + " (" + digits.substr(1, 3) + ") " + digits.substr(4, 3) + "-" +
               digits.substr(7, 4);
    if (digits.size() == 7)
        return digits.substr(0, 3) + "-" + digits.substr(3, 4);
    // Any other count of digits comes back without punctuation.
    return digits;
}

std::string decodeCaretNotation(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size())
            break;
        // "^M" gives 77 - 64 = 13. The unsigned cast keeps characters above 127 from turning
        // negative.
        int code = int(std::uint8_t(AnsiUpper(text[i + 1]))) - 64;
        // Only the caret is written here; the character after it is handled by the next turn of
        // the loop.
        if (code < 0) {
            out += text[i];
            continue;
        }
        out += char(code);
        ++i;
    }
    return out;
}

std::optional<std::string> modemPresetInitString(std::string_view modem) {
    struct Preset {
        std::string_view modem;
        const char* init;
    };
    static constexpr Preset kPresets[] = {
        {"Hayes Compatible Modems", "^MATV1^M"},
        {"MultiTech Modems", "^MATQ0E1&E1&E3S0=0^M"},
        {"Intel SatisFAXtion", "^M~AT&C1&D2X4E0V"},
        {"US Robotics", "^M~ATX4E0V1^M"},
        {"Practical Peripherals", "^M~AT&C1&D2X4E0V1^M"},
    };
    for (const Preset& preset : kPresets) {
        // The match is exact, including upper and lower case.
        if (preset.modem == modem)
            return std::string(preset.init);
    }
    return std::nullopt;
}

} // namespace tlv
