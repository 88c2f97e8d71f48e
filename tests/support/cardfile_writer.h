// A small writer of Windows Cardfile files for the reader's tests and the fuzz run's seeds:
// 3.0 files with or without card bitmaps, 3.1 files with or without embedded objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardfixture {

struct Card {
    std::string title;
    std::string text;
    std::string bitmap;  // 3.0: the bitmap bits, none when empty
    bool object = false; // 3.1: an embedded object before the text
};

enum class Version { Cardfile30, Cardfile31 };

// A card file and where its structures end, for the tests that cut it short.
struct CardFileImage {
    std::string bytes;
    std::size_t headerEnd = 0;
    std::vector<std::size_t> entryEnd;
    std::vector<std::size_t> dataEnd; // the end of the text (or of the object flag, 3.1 objects)
};

inline void putWord(std::string& out, unsigned value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}
inline void putDword(std::string& out, std::uint32_t value) {
    putWord(out, value & 0xFFFF);
    putWord(out, value >> 16);
}

inline CardFileImage writeCardFile(Version version, const std::vector<Card>& cards) {
    CardFileImage image;
    std::string& out = image.bytes;
    if (version == Version::Cardfile30) {
        out = "MGC";
    } else {
        out = "RRG";
        putDword(out, 0x12345678); // last object's identifier
    }
    putWord(out, unsigned(cards.size()));
    image.headerEnd = out.size();

    std::size_t data = out.size() + 52 * cards.size();
    std::vector<std::string> blocks;
    for (const Card& card : cards) {
        std::string block;
        std::size_t textEnd;
        if (version == Version::Cardfile30) {
            putWord(block, unsigned(card.bitmap.size()));
            if (!card.bitmap.empty()) {
                for (unsigned v : {64u, 32u, 10u, 20u})
                    putWord(block, v);
                block += card.bitmap;
            }
            putWord(block, unsigned(card.text.size()));
            block += card.text;
            textEnd = block.size();
        } else if (card.object) {
            putWord(block, 1);
            textEnd = block.size();
            block += std::string(16, '\x55'); // the object, not read
            putWord(block, unsigned(card.text.size()));
            block += card.text;
        } else {
            putWord(block, 0);
            putWord(block, unsigned(card.text.size()));
            block += card.text;
            textEnd = block.size();
        }
        std::string entry(6, '\0');
        putDword(entry, std::uint32_t(data));
        entry += '\0'; // flag byte
        std::string line = card.title.substr(0, 40);
        line.resize(41, '\0');
        entry += line;
        out += entry;
        image.entryEnd.push_back(out.size());
        image.dataEnd.push_back(data + textEnd);
        data += block.size();
        blocks.push_back(block);
    }
    for (const std::string& block : blocks)
        out += block;
    return image;
}

} // namespace cardfixture
