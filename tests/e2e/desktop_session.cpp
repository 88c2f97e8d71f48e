/*
 * Turns text into lists for the desktop tests: linesOf cuts program output or file text into
 * lines, and execWords works on those lines to split a desktop entry's command into the words that
 * start a process.
 */
#include "tests/e2e/desktop_session.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <thread>

namespace e2e {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> execWords(const std::string& entry) {
    std::vector<std::string> words;
    for (const std::string& line : linesOf(entry)) {
        if (!line.starts_with("Exec=")) continue;
        std::string word;
        // `any` records that a word had quotes, so an empty pair still yields an empty word, while
        // a run of blanks yields none.
        bool quoted = false, any = false;
        for (std::size_t i = 5; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted && c == '\\' && i + 1 < line.size()) {
                word += line[++i];
            } else if (c == '"') {
                quoted = !quoted;
                any = true;
            } else if (c == ' ' && !quoted) {
                if (any || !word.empty()) words.push_back(word);
                word.clear();
                any = false;
            } else {
                word += c;
            }
        }
        if (any || !word.empty()) words.push_back(word);
        // Only the first Exec line counts.
        break;
    }
    return words;
}

} // namespace e2e
