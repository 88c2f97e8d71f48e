#include "app/core/sort_key.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/strings.h"

namespace tlv {

namespace {

struct Weights {
    std::array<std::uint8_t, 256> base{};
    std::array<std::uint8_t, 256> accent{};
    std::array<std::uint8_t, 256> letterCase{};
};

int compareTexts(std::initializer_list<char> a, std::initializer_list<char> b) {
    std::string left(a), right(b);
    return lstrcmp(left.c_str(), right.c_str());
}

// Every character, in lstrcmp's order, falls into runs of equal base weight, and those into
// runs of equal accent weight; the case orders what is left. Two neighbours x < y share their
// base weight exactly when x followed by the last character sorts after y followed by the first
// (only the second character then decides); they share their accent weight when x followed by
// an accented a sorts after y followed by a plain a.
Weights probeWeights() {
    std::array<char, 255> order;
    for (int b = 1; b < 256; ++b)
        order[std::size_t(b - 1)] = char(b);
    std::sort(order.begin(), order.end(), [](char x, char y) { return compareTexts({x}, {y}) < 0; });

    const char lowest = order.front();
    const char highest = order.back();
    const char plainA = 'a';
    const char accentedA = '\xE1'; // a with acute: the same base as a, another accent

    Weights weights;
    std::uint8_t base = 1, accent = 0, letterCase = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            char x = order[i - 1], y = order[i];
            if (compareTexts({x, highest}, {y, lowest}) < 0) {
                ++base;
                accent = letterCase = 0;
            } else if (compareTexts({x, accentedA}, {y, plainA}) < 0) {
                ++accent;
                letterCase = 0;
            } else {
                ++letterCase;
            }
        }
        std::size_t at = std::uint8_t(order[i]);
        weights.base[at] = base;
        weights.accent[at] = accent;
        weights.letterCase[at] = letterCase;
    }
    return weights;
}

const Weights& weights() {
    static const Weights probed = probeWeights();
    return probed;
}

} // namespace

void appendSortKey(std::string_view text, std::string& key) {
    std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    const Weights& w = weights();
    const std::size_t n = text.size();
    const std::size_t start = key.size();
    key.resize(start + 3 * n + 1);
    char* base = key.data() + start;
    char* accent = base + n + 1;
    char* letterCase = accent + n;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t c = std::uint8_t(text[i]);
        base[i] = char(w.base[c]);
        accent[i] = char(w.accent[c]);
        letterCase[i] = char(w.letterCase[c]);
    }
    base[n] = '\0';
}

std::string sortKey(std::string_view text) {
    std::string key;
    appendSortKey(text, key);
    return key;
}

} // namespace tlv
