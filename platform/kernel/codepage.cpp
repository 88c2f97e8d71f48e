// Code page 1252 to Unicode and back. Bytes 0x00-0x7F and 0xA0-0xFF are the code points of the
// same number; 0x80-0x9F carry the typographic marks and letters of the table below.
#include "platform/codepage.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// Text passes between code page 1252 and UTF-8 one code point at a time, with this table, indexed
// by byte minus 0x80, covering the range where the two numberings differ. Bytes without a
// character of their own, such as 0x81, map to the same number, so every byte survives a round
// trip. Of the two ways back from UTF-8, one gives up at the first character it cannot convert and
// the other puts a replacement there.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits go in the lead byte, then 6 bits in each byte
        // that follows.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at `pos` (advancing it); nullopt for an ill-formed one
// (overlong forms, surrogates and values above U+10FFFF included), `pos` then past its first byte.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    // Where char is signed, an uncast 0xE2 would be negative and pass for ASCII below.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    int continuation;
    char32_t cp;
    char32_t minimum;
    // minimum is the smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // Stray continuation bytes (80-BF) and leads from F8 up end here.
        return std::nullopt;
    }
    // Failures return to this point so that a broken sequence cannot swallow the next character:
    // in C3 41 only C3 is lost and 41 still decodes as "A".
    std::size_t start = pos;
    for (int i = 0; i < continuation; ++i) {
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) {
            pos = start;
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        pos = start;
        return std::nullopt;
    }
    return cp;
}

} // namespace

char32_t codePointFromCp1252(char byte) {
    // A negative char would otherwise miss the range test and convert to a huge code point.
    auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;
}

std::optional<char> cp1252FromCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return char(codePoint);
    // U+0080 is not in the table, since byte 0x80 means U+20AC, so it ends as nullopt.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint) return char(0x80 + i);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    // Only an estimate: one byte can become three, and the string then grows.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text)
        appendUtf8(out, codePointFromCp1252(c));
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // decodeUtf8 moves pos at least one byte even when it fails, so the loop ends.
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::optional<char32_t> cp = decodeUtf8(utf8, pos);
        if (!cp) return std::nullopt;
        std::optional<char> byte = cp1252FromCodePoint(*cp);
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

std::string utf8ToCp1252Lossy(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::optional<char32_t> cp = decodeUtf8(utf8, pos);
        std::optional<char> byte = cp ? cp1252FromCodePoint(*cp) : std::nullopt;
        // A valid character outside the code page costs one replacement, but a cut-off E2 82 costs
        // two, one for each byte.
        out += byte ? *byte : replacement;
    }
    return out;
}

} // namespace platform
