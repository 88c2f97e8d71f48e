// Sort keys against lstrcmp itself: every pair of characters, then many random texts made of
// the characters that matter (case, accents, blanks, digits, marks, bytes above 127, NULs).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/core/sort_key.h"
#include "platform/strings.h"

namespace {

using namespace std::string_literals;

// Both comparisons promise only the sign of their result, so the sizes must not be compared.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// The keys get the whole strings, while lstrcmp stops at the first NUL. A key must therefore
// ignore what follows a NUL, as with "a\0b" and "a".
void expectSameOrder(const std::string& a, const std::string& b) {
    int byKeys = sign(tlv::sortKey(a).compare(tlv::sortKey(b)));
    EXPECT_EQ(byKeys, sign(lstrcmp(a.c_str(), b.c_str()))) << '"' << a << "\" against \"" << b << '"';
}

// Runs through both orders of each pair and each character against itself. Character 0 is left out
// because it would end the text.
TEST(SortKey, EveryPairOfCharactersAndTexts) {
    for (int x = 1; x < 256; ++x)
        for (int y = 1; y < 256; ++y)
            expectSameOrder(std::string(1, char(x)), std::string(1, char(y)));
    const std::string texts[] = {
        "",       "a",       "A",      "\xE1",   "b",      "apple",   "Apple",    "apples",
        "Lee Ann", "Lee  Ann", "Lee-Ann", "LeeAnn", "lee ann", "\xC4rger", "Arger",  "aerger",
        "3M",     "10",       "9",      "co-op",  "coop",   "Co\xADop", "a\0b"s,  "a"s,
        "\xDE",   "\xFE",     "z",      "\xFF",   "y",      "\x9F",    "\xA0x",   " x",
    };
    for (const std::string& a : texts)
        for (const std::string& b : texts)
            expectSameOrder(a, b);
}

TEST(SortKey, RandomTexts) {
    const std::string alphabet = "aAbBeE\xE9\xC9\xE8\xE0\xC0\xE1\xC1\xE4\xC4sS\xDF\x9A\x8Ayz "
                                 "\xA0-\xAD\x96'\x92,.019\xB9\x01\t\xFE\xDE\xFF\x9F\x81\x7F"s +
                                 std::string(1, '\0');
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(12);
    // Texts of 0 to 5 characters, short enough for equal and nearly equal pairs to turn up often.
    auto text = [&] {
        std::string t(random() % 6, ' ');
        for (char& c : t)
            c = alphabet[random() % alphabet.size()];
        return t;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string a = text(), b = text();
        if (random() % 3 == 0)
            b = a.substr(0, random() % (a.size() + 1)) + b; // share a beginning
        expectSameOrder(a, b);
        // Stops at the first pair that differs instead of reporting thousands.
        if (HasFailure())
            return;
    }
}

} // namespace
