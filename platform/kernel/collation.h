// The sort order of code page 1252 text that lstrcmp and lstrcmpi use.
//
// Every byte has three weights, compared level by level over the whole string:
//   1. primary — the base character. The classes come in this order: control characters and
//      the five unassigned bytes, blanks (tab, line feed, vertical tab, form feed, carriage
//      return, space), punctuation and symbols (in byte order), digits 0 to 9, then the letters
//      a to z and last thorn (þ, Þ). An accented letter has the primary weight of its base
//      letter (é is an e, ç a c, ð a d, æ an a, œ an o, ß an s, ƒ an f, µ an m); a few typographic
//      marks share it with their plain form (‘ ’ ´ with ', “ ” „ with ", – — and the soft hyphen
//      with -, ‚ with the comma, ‹ › with < >, ˆ with ^, ˜ with ~, the no-break space with the
//      space, ¹ ² ³ with the digits).
//   2. secondary — the accent: none first, then acute, grave, circumflex, diaeresis, tilde,
//      ring, cedilla, caron, stroke, ligature, ordinal indicator, other.
//   3. tertiary — the case: lower before upper.
// A string that is a prefix of another (at the primary level) comes first. So "a" < "A" < "á" <
// "b", and "apple" < "Apple" < "apples": case and accents decide only between strings whose
// letters are otherwise the same. No two bytes have the same three weights, so only equal
// strings compare equal when case counts.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::collation {

struct Weights {
    std::uint8_t primary = 0; // 0 only for the terminating NUL
    std::uint8_t secondary = 0;
    std::uint8_t tertiary = 0;
};

enum class CaseRule : std::uint8_t { Sensitive, Ignored };

Weights weightsOf(unsigned char byte);

// -1, 0 or 1.
int compare(std::string_view a, std::string_view b, CaseRule rule);

} // namespace platform::collation
