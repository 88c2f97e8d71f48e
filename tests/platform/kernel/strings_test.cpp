/*
 * Checks the Windows string calls on single-byte text in code page 1252: bounded copy, joining,
 * length, case mapping, character classes and stepping, and the search for a label's access key.
 * Most tests run a table of inputs or a sweep over the byte values. Bytes from 0x80 up matter
 * most, because their letters do not follow the ASCII pattern.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/strings.h"

namespace {

TEST(Strings, LstrcpynCopiesAtMostNMinusOneAndAlwaysTerminates) {
    struct Case {
        const char* source;
        int maxChars;
        const char* expected;
    };
    // The limit counts the terminator: with 5, "hello" becomes four characters and a zero. With
    // 100, more than the 16-byte buffer holds, the copy must end at the source's own terminator
    // and not pad up to the limit.
    for (Case c : {Case{"hello", 6, "hello"}, Case{"hello", 5, "hell"}, Case{"hello", 1, ""},
                   Case{"hello", 100, "hello"}, Case{"", 4, ""}}) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(lstrcpyn(buffer, c.source, c.maxChars), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.source << " " << c.maxChars;
        // Nothing written past the terminator.
        EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#');
    }
    char untouched[4] = "abc";
    // A limit of 0 leaves no room even for a terminator, so nothing may be written.
    lstrcpyn(untouched, "xyz", 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST(Strings, CopyCatAndLengthHandleEmptyAndNull) {
    char buffer[32] = "";
    lstrcat(buffer, "");
    EXPECT_STREQ(buffer, "");
    lstrcat(buffer, "Tol");
    // A null source counts as an empty string, so the text built so far stays as it is.
    lstrcat(buffer, nullptr);
    lstrcat(buffer, "vera");
    EXPECT_STREQ(buffer, "Tolvera");
    EXPECT_EQ(lstrlen(buffer), 7);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_STREQ(lstrcpy(buffer, nullptr), "");
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
}

TEST(Strings, CaseMappingOfCodePage1252) {
    char text[] = "abc xyz \xE0\xE9\xFE\xF7\xDF \x9A\x9C\x9E\xFF 123";
    // The distance between the cases varies: E0 to C0 is 0x20, 9A to 8A is 0x10, and FF goes to
    // 9F. F7 is the division sign and DF the sharp s, which has no capital here, so both stay.
    AnsiUpper(text);
    EXPECT_STREQ(text, "ABC XYZ \xC0\xC9\xDE\xF7\xDF \x8A\x8C\x8E\x9F 123");
    AnsiLower(text);
    EXPECT_STREQ(text, "abc xyz \xE0\xE9\xFE\xF7\xDF \x9A\x9C\x9E\xFF 123");
    // Every pair maps both ways, and nothing else changes.
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        // The second condition leaves out lower-case letters without a capital in the code page,
        // such as DF, which cannot make the round trip.
        if (IsCharLower(ch) && AnsiUpper(ch) != ch) {
            EXPECT_TRUE(IsCharUpper(AnsiUpper(ch))) << c;
            EXPECT_EQ(AnsiLower(AnsiUpper(ch)), ch) << c;
        }
        if (!IsCharAlpha(ch)) {
            EXPECT_EQ(AnsiUpper(ch), ch) << c;
            EXPECT_EQ(AnsiLower(ch), ch) << c;
        }
    }
}

TEST(Strings, SingleCharacterInAPointer) {
    // A pointer whose upper part is zero carries a character in its low byte. The call must
    // convert that value and return it the same way, without reading memory at the address.
    LPSTR packed = reinterpret_cast<LPSTR>(std::uintptr_t(0xE9)); // é
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AnsiUpper(packed)), 0xC9u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(std::uintptr_t('Q')))),
              std::uintptr_t('q'));
}

TEST(Strings, BuffFormsConvertExactlyLengthBytes) {
    char buffer[] = "ab\0cd";
    // The length alone decides where to stop: 4 covers a, b, the zero byte and c, so d keeps its
    // case.
    EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 5), std::string("AB\0Cd", 5));
    EXPECT_EQ(AnsiLowerBuff(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0cd", 5));
}

TEST(Strings, CharacterClasses) {
    struct Case {
        unsigned char c;
        bool alpha, upper, lower, alnum;
    };
    // D7 and F7 are the multiplication and division signs, which lie in the middle of the accented
    // letters. 9F, 8A and 9C are letters below A0, where a simple range test would miss them.
    for (Case c :
         {Case{'A', 1, 1, 0, 1}, Case{'z', 1, 0, 1, 1}, Case{'5', 0, 0, 0, 1}, Case{' ', 0, 0, 0, 0},
          Case{0xC0, 1, 1, 0, 1}, Case{0xD7, 0, 0, 0, 0}, Case{0xF7, 0, 0, 0, 0}, Case{0xDF, 1, 0, 1, 1},
          Case{0xFF, 1, 0, 1, 1}, Case{0x9F, 1, 1, 0, 1}, Case{0x8A, 1, 1, 0, 1}, Case{0x9C, 1, 0, 1, 1},
          Case{0x80, 0, 0, 0, 0}, Case{0xA0, 0, 0, 0, 0}}) {
        char ch = static_cast<char>(c.c);
        EXPECT_EQ(bool(IsCharAlpha(ch)), c.alpha) << int(c.c);
        EXPECT_EQ(bool(IsCharUpper(ch)), c.upper) << int(c.c);
        EXPECT_EQ(bool(IsCharLower(ch)), c.lower) << int(c.c);
        EXPECT_EQ(bool(IsCharAlphaNumeric(ch)), c.alnum) << int(c.c);
    }
}

TEST(Strings, NextAndPrevStopAtTheEnds) {
    const char text[] = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    // text + 2 is the terminator, and stepping on from it must not leave the string.
    EXPECT_EQ(AnsiNext(text + 2), text + 2);
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text);
}

} // namespace

// A doubled ampersand stands for a literal one and is skipped as a pair, so "R&&D &Notes" gives N.
// An ampersand at the end has no character after it and gives 0. The key comes back in upper case,
// by code page 1252 for accented letters: E9 becomes C9.
TEST(Strings, AccessKeyIsTheCharacterAfterASingleAmpersand) {
    struct Case {
        const char* text;
        char key;
    };
    for (const Case& c : {Case{"&Name:", 'N'}, Case{"C&lear", 'L'}, Case{"R&&D", 0}, Case{"R&&D &Notes", 'N'},
                          Case{"Last&", 0}, Case{"", 0}, Case{nullptr, 0}, Case{"&\xE9t\xE9", '\xC9'}})
        EXPECT_EQ(platform::accessKeyOf(c.text), c.key) << (c.text ? c.text : "(null)");
}
