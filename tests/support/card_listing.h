// The listing that comes with the real card file DOS.CRD: DOS.TXT gives for each card a line
// ".TITLE:" and its index line, a line ".TEXT:" and the number n of lines of card text, then the
// n lines. Cards of the listing compare with what the readers make of the card file.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ListedCard {
    std::string title;
    std::string text; // the lines joined by CR LF, as the card file stores them
};

inline std::vector<ListedCard> readCardListing(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        from = end + 1;
    }
    std::vector<ListedCard> cards;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(".TITLE:", 0) != 0 || lines[i + 1].rfind(".TEXT:", 0) != 0) continue;
        ListedCard card{lines[i].substr(7), ""};
        const std::size_t n = std::stoul(lines[i + 1].substr(6));
        for (std::size_t k = 0; k < n && i + 2 + k < lines.size(); ++k)
            card.text += (k ? "\r\n" : "") + lines[i + 2 + k];
        cards.push_back(card);
        i += 1 + n;
    }
    return cards;
}

} // namespace testsupport
