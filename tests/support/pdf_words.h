// The words of a PDF file with their boxes, as poppler's `pdftotext -bbox` reads them (points,
// from the page's top-left corner), for tests that check where printing put its text.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// True when pdftotext is there to read PDF files.
bool havePdfToText();
std::vector<PdfWord> pdfWords(const std::string& pdf);
// The first word `text` (on `page`, or on any page for 0); nullptr when there is none.
const PdfWord* findWord(const std::vector<PdfWord>& words, const std::string& text, int page = 0);

} // namespace testsupport
