/*
 * Checks the Windows form of printf: its conversions, flags, widths and precision, the cap on its
 * output, and its handling of malformed formats. Most cases go through one helper, which passes
 * its variable arguments on and also compares the returned length with the text produced.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/strings.h"

namespace {

std::string format(const char* fmt, ...) {
    // The extra 64 bytes leave space behind the output limit.
    char buffer[platform::kWsprintfLimit + 64];
    va_list arguments;
    va_start(arguments, fmt);
    int length = wvsprintf(buffer, fmt, arguments);
    va_end(arguments);
    EXPECT_EQ(length, int(std::string(buffer).size()));
    return buffer;
}

TEST(Wsprintf, Conversions) {
    EXPECT_EQ(format("%d|%i|%u", 42, -7, 3000000000u), "42|-7|3000000000");
    EXPECT_EQ(format("%ld|%lu|%li", LONG(-2147483647 - 1), DWORD(4294967295u), LONG(12)),
              "-2147483648|4294967295|12");
    EXPECT_EQ(format("%x|%X|%lx|%lX", 255, 255, DWORD(0xDEADBEEF), DWORD(0xCAFE)), "ff|FF|deadbeef|CAFE");
    EXPECT_EQ(format("%c%c%c", 'a', 0xE9, 'z'), "a\xE9z");
    EXPECT_EQ(format("%s and %s", "this", "that"), "this and that");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    // The h prefix keeps the low 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535.
    EXPECT_EQ(format("%hd|%hu", 70000, -1), "4464|65535");
}

TEST(Wsprintf, WidthsFlagsAndPrecision) {
    struct Case {
        const char* fmt;
        int value;
        const char* expected;
    };
    // Sign and prefix count towards the width: -42 in %05d is "-0042", and 0xAB in %#06X is
    // "0X00AB". A minus flag overrides zero padding, and a width that is too small cuts nothing
    // off. Precision is applied first: -7 in %6.3d becomes "-007", then gets two spaces.
    for (Case c : {Case{"%5d", 42, "   42"}, Case{"%-5d|", 42, "42   |"}, Case{"%05d", 42, "00042"},
                   Case{"%05d", -42, "-0042"}, Case{"%-05d|", 42, "42   |"}, Case{"%2d", 12345, "12345"},
                   Case{"%04X", 0xAB, "00AB"}, Case{"%#x", 0xAB, "0xab"}, Case{"%#06X", 0xAB, "0X00AB"},
                   Case{"%.3d", 7, "007"}, Case{"%6.3d", -7, "  -007"}, Case{"%08lu", 1234, "00001234"}}) {
        EXPECT_EQ(format(c.fmt, c.value), c.expected) << c.fmt;
    }
    EXPECT_EQ(format("[%8s]", "abc"), "[     abc]");
    EXPECT_EQ(format("[%-8s]", "abc"), "[abc     ]");
    EXPECT_EQ(format("[%.2s]", "abc"), "[ab]");
    EXPECT_EQ(format("[%5.1s]", "abc"), "[    a]");
    EXPECT_EQ(format("[%3c]", 'x'), "[  x]");
}

TEST(Wsprintf, OutputStopsAt1024Bytes) {
    std::string longText(2000, 'x');
    char buffer[platform::kWsprintfLimit + 64];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int length = wsprintf(buffer, "%s%d", longText.c_str(), 5);
    // The limit includes the terminator, so the text is one shorter. The 2000 letters use it up
    // and nothing of the %d appears.
    EXPECT_EQ(length, platform::kWsprintfLimit - 1);
    EXPECT_EQ(buffer[platform::kWsprintfLimit - 1], '\0');
    EXPECT_EQ(buffer[platform::kWsprintfLimit], '#');
}

TEST(Wsprintf, UnknownConversionsAndATrailingPercentStandForThemselves) {
    // The percent sign is dropped and the letter stays, while a percent sign at the very end is
    // kept.
    EXPECT_EQ(format("%q"), "q");
    EXPECT_EQ(format("50%"), "50%");
}

} // namespace
