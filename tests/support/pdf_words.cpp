/*
 * Runs pdftotext and reads its output line by line, turning word elements into a list that
 * findWord searches in order.
 */
#include "tests/support/pdf_words.h"

#include <chrono>
#include <regex>
#include <sstream>

#include "tests/support/child_process.h"

namespace testsupport {

bool havePdfToText() {
    return !findProgram("pdftotext").empty();
}

std::vector<PdfWord> pdfWords(const std::string& pdf) {
    int status = -1;
    const std::string html =
        runProgram({findProgram("pdftotext"), "-bbox", pdf, "-"}, std::chrono::seconds(60), status);
    std::vector<PdfWord> words;
    int page = 0;
    const std::regex pattern(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream in(html);
    std::string line;
    while (std::getline(in, line)) {
        // The count goes up before the words that follow, so those after the first page element
        // get page 1.
        if (line.find("<page ") != std::string::npos)
            ++page;
        std::smatch m;
        // The captures follow the order of PdfWord's fields: four box edges, then the text.
        if (std::regex_search(line, m, pattern))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// The result points into the caller's vector, so it holds only while that vector lives unchanged.
const PdfWord* findWord(const std::vector<PdfWord>& words, const std::string& text, int page) {
    for (const PdfWord& w : words) {
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    }
    return nullptr;
}

} // namespace testsupport
