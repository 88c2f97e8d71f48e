// Dialing: the number shown in the dial window ("Smart Dial" letters to digits, the 11-digit
// cut, the leading 1, the local area code, the display forms), the caret notation of modem
// strings and the modem presets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tlv {

enum class ControlKey { Up, Down }; // the CONTROL key while the dial window opens

// The text for the number box. With Smart Dial off the text comes back unchanged. With it on:
// digits stay, letters become their key's digit ("Q" and "Z" are dropped with every other
// character); more than 11 digits beep and are cut to 11 unless CONTROL is down; 10 digits get a
// leading "1", and "1" + the local area code in front of 11 digits is removed; 11 digits show as
// "# (###) ###-####", 7 as "###-####".
std::string prepareDialNumber(std::string_view text, bool smartDial, ControlKey control,
                              std::string_view localAreaCode);

// A modem string as sent: "^c" is the control character of c upper-cased minus 64 ("^M" is CR);
// a "^" at the very end is dropped. A "^" before a character below "@" (which has no control
// character) is sent as it stands.
std::string decodeCaretNotation(std::string_view text);

// Row 2 ("Init String") for an entry of row 0 of the modem list; nullopt for "Current Settings"
// and unknown entries. Rows 3 to 7 always take the kPreset texts.
std::optional<std::string> modemPresetInitString(std::string_view modem);
inline constexpr const char* kPresetDialPrefix = "ATDT";
inline constexpr const char* kPresetDialSuffix = "^M";
inline constexpr const char* kPresetHangup = "ATH^M";
inline constexpr const char* kPresetOk = "OK";
inline constexpr const char* kPresetBusy = "BUSY";

} // namespace tlv
