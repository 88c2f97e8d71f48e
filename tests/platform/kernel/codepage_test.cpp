/*
 * Checks the conversion between Windows-1252 bytes, Unicode code points and UTF-8. The round trip
 * covers each byte value, a table pins chosen characters, and the last test covers input that
 * cannot be converted. The strict conversion returns an empty optional for such input, while the
 * lossy one puts a question mark in its place.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

using platform::codePointFromCp1252;
using platform::cp1252FromCodePoint;
using platform::cp1252ToUtf8;
using platform::utf8ToCp1252;

TEST(CodePage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // The string includes the zero byte, so the conversions must go by length and not stop at a
    // terminator.
    std::string utf8 = cp1252ToUtf8(all);
    auto back = utf8ToCp1252(utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
    for (int b = 0; b < 256; ++b) {
        char32_t cp = codePointFromCp1252(char(b));
        auto byte = cp1252FromCodePoint(cp);
        ASSERT_TRUE(byte.has_value()) << b;
        EXPECT_EQ(static_cast<unsigned char>(*byte), b);
    }
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char32_t codePoint;
        const char* utf8;
    };
    // Bytes 0x80 to 0x9F are where the code page departs from Latin-1. 0x81 and 0x9D have no
    // character assigned and map to the code points of the same value.
    for (Case c :
         {Case{'A', U'A', "A"}, Case{0x80, 0x20AC, "\xE2\x82\xAC"}, Case{0x92, 0x2019, "\xE2\x80\x99"},
          Case{0x8A, 0x0160, "\xC5\xA0"}, Case{0x9F, 0x0178, "\xC5\xB8"}, Case{0xE9, 0x00E9, "\xC3\xA9"},
          Case{0xA0, 0x00A0, "\xC2\xA0"}, Case{0x81, 0x0081, "\xC2\x81"}, Case{0x9D, 0x009D, "\xC2\x9D"}}) {
        EXPECT_EQ(codePointFromCp1252(char(c.byte)), c.codePoint) << int(c.byte);
        EXPECT_EQ(cp1252ToUtf8(std::string(1, char(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageAndBadUtf8Fail) {
    EXPECT_FALSE(cp1252FromCodePoint(0x0100).has_value()); // Ā
    EXPECT_FALSE(cp1252FromCodePoint(0x0080).has_value()); // the byte 0x80 is the euro sign
    EXPECT_FALSE(cp1252FromCodePoint(0x1F600).has_value());
    EXPECT_FALSE(utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xB9").has_value()); // rupee sign
    EXPECT_FALSE(utf8ToCp1252("\xC3").has_value());                     // cut short
    EXPECT_FALSE(utf8ToCp1252("\xC0\xAF").has_value());                 // overlong '/'
    EXPECT_FALSE(utf8ToCp1252("\xED\xA0\x80").has_value());             // surrogate
    EXPECT_FALSE(utf8ToCp1252("\xFF").has_value());
    EXPECT_EQ(utf8ToCp1252("caf\xC3\xA9 \xE2\x80\x9Cok\xE2\x80\x9D"), std::string("caf\xE9 \x93ok\x94"));
    // The three bytes of the rupee sign become one question mark. The cut-short 0xC3 becomes
    // another, and the "c" after it is kept.
    EXPECT_EQ(platform::utf8ToCp1252Lossy("a\xE2\x82\xB9"
                                          "b\xC3"
                                          "c"),
              "a?b?c");
}

} // namespace
