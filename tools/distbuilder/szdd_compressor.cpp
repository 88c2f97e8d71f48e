// Greedy LZSS over hash chains: good enough for a distribution, and quick.
#include "tools/distbuilder/szdd_compressor.h"

#include <cstdint>
#include <vector>

namespace distbuilder {

namespace {

constexpr std::size_t kWindow = 4096;
constexpr std::size_t kStart = kWindow - 16; // where the decoder starts writing its window
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
// Held 18 below the window size so that, while a match is copied, the decoder's writes cannot
// reach source bytes it has still to read.
constexpr std::size_t kMaxDistance = kWindow - kMaxMatch;
constexpr int kChainLimit = 48;
constexpr std::size_t kHashSize = 1 << 15;

// Reads three bytes, so the caller must make sure that i + 2 is inside the data. Different triples
// can share a hash; the byte comparison in compressSzdd settles it.
std::size_t hashAt(std::string_view data, std::size_t i) {
    const auto b = [&](std::size_t k) { return std::uint32_t(std::uint8_t(data[i + k])); };
    return ((b(0) << 10) ^ (b(1) << 5) ^ b(2)) & (kHashSize - 1);
}

void putLength(std::string& out, std::size_t length) {
    for (int k = 0; k < 4; ++k) out += char((length >> (8 * k)) & 0xFF);
}

} // namespace

std::string compressSzdd(std::string_view data, char missingChar) {
    std::string out = std::string("SZDD\x88\xF0\x27\x33", 8) + 'A' + missingChar;
    putLength(out, data.size());

    // head holds the newest position for each hash and previous links it to the next older one; -1
    // ends a chain.
    std::vector<std::int64_t> head(kHashSize, -1);
    std::vector<std::int64_t> previous(data.size(), -1);
    auto insert = [&](std::size_t i) {
        if (i + kMinMatch > data.size()) return;
        const std::size_t h = hashAt(data, i);
        previous[i] = head[h];
        head[h] = std::int64_t(i);
    };

    std::size_t i = 0;
    while (i < data.size()) {
        // The control byte precedes the up to eight items it describes, so its place is kept and
        // filled in after them.
        const std::size_t controlAt = out.size();
        out += '\0';
        std::uint8_t control = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            std::size_t bestLength = 0, bestFrom = 0;
            if (i + kMinMatch <= data.size()) {
                int chain = 0;
                for (std::int64_t j = head[hashAt(data, i)]; j >= 0 && chain < kChainLimit; j = previous[j], ++chain) {
                    // Chains run from newest to oldest, so everything after this one is farther
                    // still.
                    if (i - std::size_t(j) > kMaxDistance) break;
                    std::size_t length = 0;
                    // A match may run past i into its own output: in seven equal letters, the
                    // first goes out as it is and the other six are one match from position 0.
                    const std::size_t limit = std::min(kMaxMatch, data.size() - i);
                    while (length < limit && data[std::size_t(j) + length] == data[i + length]) ++length;
                    if (length > bestLength) {
                        bestLength = length;
                        bestFrom = std::size_t(j);
                        if (length == kMaxMatch) break;
                    }
                }
            }
            if (bestLength >= kMinMatch) {
                // Matches name a window slot, not a distance: bestFrom 20 gives (4080 + 20) & 4095
                // = 4.
                const std::size_t position = (kStart + bestFrom) & (kWindow - 1);
                out += char(position & 0xFF);
                out += char(((position >> 4) & 0xF0) | (bestLength - kMinMatch));
                // Positions inside the match are entered too, so later matches can start there.
                for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
                i += bestLength;
            } else {
                control |= std::uint8_t(1u << bit);
                out += data[i];
                insert(i);
                ++i;
            }
        }
        out[controlAt] = char(control);
    }
    return out;
}

// Names differing only in the extension's last letter become equal; Distribution::add refuses the
// second.
std::string compressedName(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return name + "._";
    if (dot + 1 == name.size()) return name + "_";
    return name.substr(0, name.size() - 1) + "_";
}

} // namespace distbuilder
