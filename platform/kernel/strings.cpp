// String copying, comparison, case mapping and character classes for code page 1252.
#include "platform/strings.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/kernel/collation.h"

namespace {

// Bit flags, so one table byte can hold several: 'a' has kAlpha | kLowerCase = 5, and
// IsCharAlphaNumeric tests two flags with the single mask 9.
enum CharClass : std::uint8_t { kAlpha = 1, kUpperCase = 2, kLowerCase = 4, kDigit = 8 };

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    std::array<std::uint8_t, 256> classes{};
};

CaseTables buildCaseTables() {
    CaseTables t;
    // Every byte starts out mapped to itself, so digits, signs and letters without a partner pass
    // through case mapping unchanged.
    for (int c = 0; c < 256; ++c)
        t.upper[c] = t.lower[c] = static_cast<unsigned char>(c);
    auto pair = [&t](int lower, int upper) {
        t.upper[lower] = static_cast<unsigned char>(upper);
        t.lower[upper] = static_cast<unsigned char>(lower);
        t.classes[lower] = kAlpha | kLowerCase;
        t.classes[upper] = kAlpha | kUpperCase;
    };
    for (int c = 'a'; c <= 'z'; ++c)
        pair(c, c - 'a' + 'A');
    // These letters lie 0x20 above their capitals: 0xE9 (é) pairs with 0xC9 (É). 0xF7 is the
    // division sign and 0xD7 the multiplication sign, and pairing them would turn one into the
    // other.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) pair(c, c - 0x20);
    // These four are listed singly because their capitals are not 0x20 away.
    pair(0x9A, 0x8A); // š Š
    pair(0x9C, 0x8C); // œ Œ
    pair(0x9E, 0x8E); // ž Ž
    pair(0xFF, 0x9F); // ÿ Ÿ
    // Lower-case letters without an upper-case form in the code page: ß, ƒ, µ, ª, º.
    for (int c : {0xDF, 0x83, 0xB5, 0xAA, 0xBA})
        t.classes[c] = kAlpha | kLowerCase;
    for (int c = '0'; c <= '9'; ++c)
        t.classes[c] = kDigit;
    return t;
}

const CaseTables& caseTables() {
    // Built at the first call, so static objects of other files can use the tables before main
    // starts.
    static const CaseTables tables = buildCaseTables();
    return tables;
}

unsigned char byteOf(char c) {
    // Where char is signed, 0xE9 is -23 and would index before the start of a table.
    return static_cast<unsigned char>(c);
}

std::string_view viewOf(LPCSTR s) {
    // A string_view must not be built from a null pointer; this way the comparisons treat null
    // like an empty string.
    return s ? std::string_view(s) : std::string_view();
}

// Classic code passes a single character where a string pointer is declared, in the low word of
// a pointer whose high part is 0. No real string lies that low.
bool isPackedCharacter(LPCSTR s) {
    return reinterpret_cast<std::uintptr_t>(s) < 0x10000;
}

template <class Map> LPSTR convertInPlace(LPSTR string, const Map& map) {
    if (isPackedCharacter(string)) {
        // 'a' passed as the pointer value 0x61 comes back as 0x41, and no memory is read. Null
        // counts as character 0 and comes back as null.
        auto c = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(string) & 0xFF);
        return reinterpret_cast<LPSTR>(std::uintptr_t(map[c]));
    }
    for (char* p = string; *p; ++p)
        *p = static_cast<char>(map[byteOf(*p)]);
    return string;
}

} // namespace

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
    if (!destination) return nullptr;
    std::size_t length = source ? std::strlen(source) : 0;
    // memmove, because source and destination may overlap; the length is taken before the copy can
    // change the source. The caller must provide room for the text and its NUL.
    if (length) std::memmove(destination, source, length);
    destination[length] = '\0';
    return destination;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxChars) {
    if (!destination || maxChars <= 0) return destination;
    std::size_t count = 0;
    // maxChars includes the NUL: with 4, "abcdef" becomes "abc". No more than maxChars - 1 source
    // bytes are read, so a longer source needs no terminator.
    if (source)
        while (count < std::size_t(maxChars - 1) && source[count])
            ++count;
    if (count) std::memmove(destination, source, count);
    destination[count] = '\0';
    return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
    if (!destination) return nullptr;
    lstrcpy(destination + std::strlen(destination), source);
    return destination;
}

int lstrlen(LPCSTR string) {
    return string ? int(std::strlen(string)) : 0;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    return platform::collation::compare(viewOf(a), viewOf(b), platform::collation::CaseRule::Sensitive);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    return platform::collation::compare(viewOf(a), viewOf(b), platform::collation::CaseRule::Ignored);
}

LPSTR AnsiUpper(LPSTR string) {
    return convertInPlace(string, caseTables().upper);
}
LPSTR AnsiLower(LPSTR string) {
    return convertInPlace(string, caseTables().lower);
}
char AnsiUpper(char c) {
    return static_cast<char>(caseTables().upper[byteOf(c)]);
}
char AnsiLower(char c) {
    return static_cast<char>(caseTables().lower[byteOf(c)]);
}

UINT AnsiUpperBuff(LPSTR buffer, UINT length) {
    if (!buffer) return 0;
    // The length alone decides where to stop; a NUL inside the buffer does not end the loop.
    for (UINT i = 0; i < length; ++i)
        buffer[i] = AnsiUpper(buffer[i]);
    return length;
}

UINT AnsiLowerBuff(LPSTR buffer, UINT length) {
    if (!buffer) return 0;
    for (UINT i = 0; i < length; ++i)
        buffer[i] = AnsiLower(buffer[i]);
    return length;
}

LPSTR AnsiNext(LPCSTR current) {
    if (!current) return nullptr;
    // One character is one byte in this code page. At the NUL the pointer stays put, so repeated
    // calls do not run off the string.
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (!current) return nullptr;
    return const_cast<LPSTR>(current > start ? current - 1 : start);
}

BOOL IsCharAlpha(char c) {
    return (caseTables().classes[byteOf(c)] & kAlpha) ? TRUE : FALSE;
}
BOOL IsCharAlphaNumeric(char c) {
    return (caseTables().classes[byteOf(c)] & (kAlpha | kDigit)) ? TRUE : FALSE;
}
BOOL IsCharUpper(char c) {
    return (caseTables().classes[byteOf(c)] & kUpperCase) ? TRUE : FALSE;
}
BOOL IsCharLower(char c) {
    return (caseTables().classes[byteOf(c)] & kLowerCase) ? TRUE : FALSE;
}

char platform::accessKeyOf(LPCSTR text) {
    // A doubled '&' stands for the sign itself and is skipped as a pair: "A && B&c" gives 'C'.
    // Without a marked character, or with a lone '&' at the end, the result is 0.
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1] ? AnsiUpper(p[1]) : 0;
    }
    return 0;
}
