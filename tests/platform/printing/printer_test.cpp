// The printer device: documents written as PDF and read back with the poppler tools (pdfinfo,
// pdffonts, pdftotext -bbox, pdftoppm), and the hand-over to CUPS through stand-in lp and
// lpstat programs put first on PATH.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printing.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr double kPointsPerDot = 72.0 / 600.0;

bool havePoppler() {
    return std::system("pdftotext -v > /dev/null 2>&1") == 0 && std::system("pdftoppm -v > /dev/null 2>&1") == 0;
}

std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

std::vector<Word> wordsOf(const std::string& pdf) {
    const std::string html = capture("pdftotext -bbox '" + pdf + "' -");
    std::vector<Word> words;
    int page = 0;
    std::regex wordPattern(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream in(html);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, wordPattern))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

const Word* find(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// A page rendered at 72 dpi (one pixel per point), as RGB bytes.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    unsigned pixel(int x, int y) const {
        const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
        return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
    }
};

Raster render(const std::string& pdf, int page, const std::string& stem) {
    const std::string command = "pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                " -singlefile '" + pdf + "' '" + stem + "'";
    Raster raster;
    if (std::system(command.c_str()) != 0) return raster;
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> raster.width >> raster.height >> maxValue;
    in.get();
    raster.rgb.resize(std::size_t(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()), std::streamsize(raster.rgb.size()));
    return raster;
}

HFONT makeFont(const char* face, int points, int weight) {
    LOGFONT lf;
    lf.lfHeight = SHORT(-(points * 600 + 36) / 72);
    lf.lfWeight = SHORT(weight);
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

DEVMODE letterPortrait() {
    DEVMODE mode;
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = DMPAPER_LETTER;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    return mode;
}

void writeScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

// Puts a directory first on PATH for the life of the object.
class PathPrefix {
public:
    explicit PathPrefix(const std::string& dir) : m_old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (dir + ":" + m_old).c_str(), 1);
    }
    ~PathPrefix() { setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

} // namespace

TEST(PrinterDevice, GeometryOfTheLetterPage) {
    DEVMODE mode = letterPortrait();
    HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, nullptr, &mode);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 6600);
    // A PDF file has no unprintable margin: the printable area is the page.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 6600);
    POINT offset, size;
    EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(size.y, 6600);
    DeleteDC(dc);

    mode.dmOrientation = DMORIENT_LANDSCAPE;
    dc = CreateDC(nullptr, "pdf FILE", nullptr, &mode); // printer names without regard to case
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 6600);
    DeleteDC(dc);
}

TEST(PrinterDevice, TwoPageDocumentKeepsPagesFontsAndPositions) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm) are not installed";
    testsupport::TempDir dir;
    const std::string pdf = dir.file("two pages.pdf");
    DEVMODE mode = letterPortrait();
    HDC dc = CreateDC("WINSPOOL", platform::printing::kPdfPrinterName, nullptr, &mode);
    ASSERT_TRUE(dc);
    DOCINFO info;
    info.lpszDocName = "Labels";
    info.lpszOutput = pdf.c_str();
    ASSERT_GT(StartDoc(dc, &info), 0);

    // Page 1: sans text, a black box and a red ellipse.
    ASSERT_GT(StartPage(dc), 0);
    HFONT sans = makeFont("Arial", 12, FW_NORMAL);
    HFONT oldFont = SelectObject(dc, sans);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 600, 600, "Hello Printer", 13));
    SIZE hello;
    ASSERT_TRUE(GetTextExtentPoint(dc, "Hello", 5, &hello));
    SIZE whole;
    GetTextExtentPoint(dc, "Hello Printer", 13, &whole);
    RECT box{1200, 1200, 1800, 1800};
    FillRect(dc, &box, HBRUSH(GetStockObject(BLACK_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH oldBrush = SelectObject(dc, red);
    SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
    Ellipse(dc, 2400, 1200, 3000, 1800);
    SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
    ASSERT_GT(EndPage(dc), 0);

    // Page 2 starts by itself when drawn on: a bold serif line and a line across.
    HFONT serif = makeFont("Times New Roman", 20, FW_BOLD);
    SelectObject(dc, serif);
    TextOut(dc, 1200, 3000, "Second", 6);
    HPEN thick = CreatePen(PS_SOLID, 30, RGB(0, 0, 255));
    HPEN oldPen = SelectObject(dc, thick);
    MoveToEx(dc, 0, 4000, nullptr);
    LineTo(dc, 4800, 4000);
    ASSERT_EQ(EndDoc(dc), 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    DeleteObject(sans);
    DeleteObject(serif);
    DeleteObject(red);
    DeleteObject(thick);

    const std::string pdfInfo = capture("pdfinfo '" + pdf + "'");
    EXPECT_NE(pdfInfo.find("Pages:           2"), std::string::npos) << pdfInfo;
    EXPECT_NE(pdfInfo.find("612 x 792 pts"), std::string::npos) << pdfInfo;
    EXPECT_NE(pdfInfo.find("Title:           Labels"), std::string::npos) << pdfInfo;
    const std::string fonts = capture("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSerif-Bold"), std::string::npos) << fonts;

    // Text where it was put: device (0, 0) is the page's corner; the word's width is the
    // extent that GetTextExtent measured on the same DC.
    const std::vector<Word> words = wordsOf(pdf);
    const Word* first = find(words, "Hello");
    const Word* printer = find(words, "Printer");
    const Word* second = find(words, "Second");
    ASSERT_TRUE(first && printer && second);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(second->page, 2);
    EXPECT_NEAR(first->xMin, 600 * kPointsPerDot, 0.3);
    EXPECT_NEAR(first->xMax - first->xMin, hello.cx * kPointsPerDot, 0.5);
    EXPECT_NEAR(printer->xMax, (600 + whole.cx) * kPointsPerDot, 0.5);
    EXPECT_NEAR(second->xMin, 1200 * kPointsPerDot, 0.3);
    // The line box of a 12-point font: from the top of the cell (y = 600) about one em down.
    EXPECT_GT(first->yMin, 600 * kPointsPerDot - 1.0);
    EXPECT_LT(first->yMax, 600 * kPointsPerDot + 16.0);

    const Raster one = render(pdf, 1, dir.file("page1"));
    ASSERT_EQ(one.width, 612);
    ASSERT_EQ(one.height, 792);
    EXPECT_EQ(one.pixel(180, 180), 0x000000u); // the box: 1200 .. 1800 dots = 144 .. 216 pt
    EXPECT_EQ(one.pixel(142, 180), 0xFFFFFFu);
    EXPECT_EQ(one.pixel(218, 180), 0xFFFFFFu);
    EXPECT_EQ(one.pixel(324, 180), 0xFF0000u); // the ellipse's centre
    EXPECT_EQ(one.pixel(289, 147), 0xFFFFFFu); // its bounding box's corner stays paper
    const Raster two = render(pdf, 2, dir.file("page2"));
    EXPECT_EQ(two.pixel(300, 4000 * kPointsPerDot), 0x0000FFu);
    EXPECT_EQ(two.pixel(300, 4000 * kPointsPerDot - 6), 0xFFFFFFu);
}

// A CUPS printer has an unprintable margin and nothing is drawn there; a PDF file has none, so a
// fill over everything reaches the page's edges.
TEST(PrinterDevice, DrawingStaysInsideThePrintableArea) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    testsupport::TempDir dir;
    const std::string bin = dir.file("bin");
    std::filesystem::create_directory(bin);
    writeScript(bin + "/lpstat", "case \"$1\" in -e) echo Office;; esac\n");
    PathPrefix path(bin);
    DEVMODE mode = letterPortrait();
    const auto fillEverything = [&](const char* printer, const std::string& pdf) {
        HDC dc = CreateDC(nullptr, printer, pdf.c_str(), &mode);
        ASSERT_TRUE(dc);
        DOCINFO info;
        info.lpszOutput = pdf.c_str(); // a CUPS printer's document into a file too
        ASSERT_GT(StartDoc(dc, &info), 0);
        RECT all{-600, -600, 6000, 8000};
        FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        ASSERT_EQ(EndDoc(dc), 1);
        DeleteDC(dc);
    };
    fillEverything("Office", dir.file("cups.pdf"));
    const Raster cups = render(dir.file("cups.pdf"), 1, dir.file("cups"));
    ASSERT_EQ(cups.width, 612);
    EXPECT_EQ(cups.pixel(10, 10), 0xFFFFFFu);   // in the margin (18 pt)
    EXPECT_EQ(cups.pixel(20, 20), 0x000000u);   // just inside
    EXPECT_EQ(cups.pixel(600, 780), 0xFFFFFFu); // bottom-right margin

    fillEverything(platform::printing::kPdfPrinterName, dir.file("file.pdf"));
    const Raster file = render(dir.file("file.pdf"), 1, dir.file("file"));
    ASSERT_EQ(file.width, 612);
    EXPECT_EQ(file.pixel(0, 0), 0x000000u);
    EXPECT_EQ(file.pixel(611, 791), 0x000000u);
}

// A picture drawn many times (a logo on every label of a sheet, over several pages) is stored in
// the document once; a different picture is stored as one more.
TEST(PrinterDevice, TheSamePictureIsStoredOnce) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    testsupport::TempDir dir;
    const std::string pdf = dir.file("labels.pdf");
    DEVMODE mode = letterPortrait();
    HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, pdf.c_str(), &mode);
    ASSERT_TRUE(dc);
    HDC memory = CreateCompatibleDC(HDC());
    HBITMAP logo = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, logo);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) SetPixel(memory, x, y, RGB(x * 4, y * 4, (x * y) & 0xFF)); // photo-like
    DOCINFO info;
    ASSERT_GT(StartDoc(dc, &info), 0);
    for (int label = 0; label < 60; ++label) {
        if (label == 30) EndPage(dc);
        StretchBlt(dc, 100 + (label % 3) * 1500, 100 + (label % 30 / 3) * 600, 300, 300, memory, 0, 0, 64, 64,
                   SRCCOPY);
    }
    SetPixel(memory, 5, 5, RGB(1, 2, 3)); // another picture now
    StretchBlt(dc, 100, 6000, 200, 200, memory, 0, 0, 64, 64, SRCCOPY);
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    SelectObject(memory, old);
    DeleteObject(logo);
    DeleteDC(memory);
    // pdfimages -list: two header lines, then one line per image drawn, naming its object.
    std::istringstream list(capture("pdfimages -list '" + pdf + "'"));
    std::string line;
    std::getline(list, line);
    std::getline(list, line);
    std::vector<std::string> objects;
    int drawn = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
        ++drawn;
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
    }
    EXPECT_EQ(drawn, 61);
    EXPECT_EQ(objects.size(), 2u);
}

// A preview draws each page into a bitmap at the resolution asked for, with the printer's own
// units: a page of Letter at 96 dpi is 816 x 1056 pixels, and an inch of 600 units is 96 pixels.
TEST(PrinterDevice, PreviewRendersPagesAtTheResolutionAskedFor) {
    DEVMODE mode = letterPortrait();
    HDC dc = platform::printing::createPreviewDC(platform::printing::kPdfPrinterName, &mode, 96);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600) << "the DC answers as the printer's";
    DOCINFO info;
    ASSERT_GT(StartDoc(dc, &info), 0);
    RECT box{600, 1200, 1200, 1800}; // one inch square, one inch right and two down of the corner
    FillRect(dc, &box, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ASSERT_EQ(EndPage(dc), 1);
    HBITMAP first = platform::printing::takePreviewPage(dc);
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::printing::takePreviewPage(dc)) << "a page is handed over once";
    ASSERT_EQ(EndDoc(dc), 1); // nothing drawn since: EndDoc adds no page
    BITMAP bm{};
    GetObject(first, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 816);
    EXPECT_EQ(bm.bmHeight, 1056);
    HDC memory = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(memory, first);
    EXPECT_EQ(GetPixel(memory, 100, 200), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 191, 287), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 192, 250), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 150, 288), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 10, 10), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(first);

    // The next page starts on a fresh sheet.
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_EQ(EndDoc(dc), 1);
    HBITMAP blank = platform::printing::takePreviewPage(dc);
    ASSERT_TRUE(blank);
    memory = CreateCompatibleDC(HDC());
    old = SelectObject(memory, blank);
    EXPECT_EQ(GetPixel(memory, 100, 200), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(blank);
    DeleteDC(dc);
    EXPECT_FALSE(platform::printing::createPreviewDC(platform::printing::kPdfPrinterName, &mode, 0));
}

TEST(PrinterDevice, AbortedDocumentLeavesTheOldFile) {
    testsupport::TempDir dir;
    const std::string pdf = dir.file("kept.pdf");
    testsupport::writeFileBytes(pdf, "earlier");
    HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, nullptr, nullptr);
    ASSERT_TRUE(dc);
    DOCINFO info;
    info.lpszOutput = pdf.c_str();
    ASSERT_GT(StartDoc(dc, &info), 0);
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR); // one document at a time
    TextOut(dc, 0, 0, "gone", 4);
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_EQ(testsupport::readFileBytes(pdf), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // The "PDF file" printer needs a file: neither CreateDC nor the escape named one.
    const char title[] = "Escaped";
    EXPECT_EQ(Escape(dc, STARTDOC, 7, title, nullptr), SP_ERROR);
    EXPECT_NE(platform::printing::lastError().find("No file"), std::string::npos);
    DeleteDC(dc);

    // The older escapes do the work of StartDoc, EndPage and EndDoc.
    dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, pdf.c_str(), nullptr);
    SHORT asked = NEWFRAME;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
    EXPECT_GT(Escape(dc, STARTDOC, 7, title, nullptr), 0);
    TextOut(dc, 0, 0, "one", 3);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    TextOut(dc, 0, 0, "two", 3);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(dc);
    EXPECT_EQ(testsupport::readFileBytes(pdf).substr(0, 5), "%PDF-");
}

TEST(PrinterDevice, MissingPrinterIsReported) {
    EXPECT_FALSE(CreateDC(nullptr, "No Such Printer 42", nullptr, nullptr));
    EXPECT_NE(platform::printing::lastError().find("No Such Printer 42"), std::string::npos);
}

TEST(PrinterDevice, DocumentGoesToCupsThroughLp) {
    testsupport::TempDir dir;
    const std::string bin = dir.file("bin");
    std::filesystem::create_directory(bin);
    const std::string log = dir.file("lp-args");
    const std::string copy = dir.file("spooled.pdf");
    writeScript(bin + "/lpstat", "case \"$1\" in -e) echo Office; echo 'Label_Printer';; "
                                 "-d) echo 'system default destination: Label_Printer';; esac\n");
    // The stand-in lp records its arguments and keeps the file; it fails when asked to.
    writeScript(bin + "/lp", "for a in \"$@\"; do echo \"$a\"; done > '" + log + "'\n"
                             "for a in \"$@\"; do f=\"$a\"; done; cp \"$f\" '" + copy + "'\n"
                             "if [ -e '" + dir.file("fail") + "' ]; then echo 'lp: Unable to print: paper jam' >&2; exit 1; fi\n");
    PathPrefix path(bin);

    const std::vector<std::string> printers = platform::printing::printers();
    ASSERT_EQ(printers, (std::vector<std::string>{"Office", "Label_Printer", "PDF file"}));
    EXPECT_EQ(platform::printing::defaultPrinter(), "Label_Printer");

    HDC dc = CreateDC(nullptr, "office", nullptr, nullptr);
    ASSERT_TRUE(dc);
    DOCINFO info;
    info.lpszDocName = "Form \"A\"; rm -rf ~";
    ASSERT_GT(StartDoc(dc, &info), 0);
    TextOut(dc, 0, 0, "spooled", 7);
    ASSERT_EQ(EndDoc(dc), 1) << platform::printing::lastError();
    std::vector<std::string> args;
    {
        std::ifstream in(log);
        for (std::string a; std::getline(in, a);)
            args.push_back(a);
    }
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[0], "-d");
    EXPECT_EQ(args[1], "Office");
    EXPECT_EQ(args[2], "-t");
    EXPECT_EQ(args[3], "Form \"A\"; rm -rf ~"); // one argument, never shell text
    EXPECT_EQ(args[4], "--");
    EXPECT_EQ(testsupport::readFileBytes(copy).substr(0, 5), "%PDF-");
    EXPECT_FALSE(std::filesystem::exists(args[5])); // the spooled working file is removed

    testsupport::writeFileBytes(dir.file("fail"), "");
    ASSERT_GT(StartDoc(dc, &info), 0);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_NE(platform::printing::lastError().find("paper jam"), std::string::npos)
        << platform::printing::lastError();
    EXPECT_NE(platform::printing::lastError().find("Office"), std::string::npos);
    DeleteDC(dc);
}

TEST(PrinterDevice, WithoutCupsOnlyThePdfPrinter) {
    testsupport::TempDir dir;
    // An empty PATH directory first and nothing else: no lpstat to be found.
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", dir.path().c_str(), 1);
    const std::vector<std::string> printers = platform::printing::printers();
    const std::string fallback = platform::printing::defaultPrinter();
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(printers, std::vector<std::string>{"PDF file"});
    EXPECT_EQ(fallback, "PDF file");
}

TEST(PrinterDevice, RealCupsPrinter) {
    const char* name = std::getenv("TOLVERA_TEST_PRINTER");
    if (!name || !*name)
        GTEST_SKIP() << "set TOLVERA_TEST_PRINTER to a configured CUPS printer to print a test page on it";
    HDC dc = CreateDC(nullptr, name, nullptr, nullptr);
    ASSERT_TRUE(dc) << platform::printing::lastError();
    DOCINFO info;
    info.lpszDocName = "Tolvera test page";
    ASSERT_GT(StartDoc(dc, &info), 0);
    TextOut(dc, 600, 600, "Tolvera test page", 17);
    EXPECT_EQ(EndDoc(dc), 1) << platform::printing::lastError();
    DeleteDC(dc);
}
