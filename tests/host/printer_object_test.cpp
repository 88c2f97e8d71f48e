// The Printer object: a document printed into the "PDF file" printer and read back with
// pdftotext -bbox, pdfinfo, pdffonts and pdftoppm.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/printer_object.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

using host::Continuation;
using host::LineKind;

namespace {

constexpr double kPointsPerTwip = 1.0 / 20.0;
constexpr double kMarginPoints = 0; // a PDF file has no unprintable margin

bool havePoppler() {
    return std::system("pdftotext -v > /dev/null 2>&1") == 0;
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
    std::regex pattern(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream in(html);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, pattern))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// A part of a page as the printer's device units see it: rendered at 600 dots per inch, one
// pixel per device unit, from the printable area's corner (for a PDF file, the page's). Pixels
// are 0xRRGGBB; empty when the page could not be rendered.
struct Raster {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t((y - top) * width + (x - left))]; }
};

Raster rasterize(const std::string& pdf, const testsupport::TempDir& dir, int left, int top, int width, int height) {
    Raster r{left, top, width, height, {}};
    const std::string prefix = dir.file("page");
    const std::string command = "pdftoppm -r 600 -f 1 -l 1 -singlefile -x " + std::to_string(left) + " -y " +
                                std::to_string(top) + " -W " + std::to_string(width) + " -H " +
                                std::to_string(height) + " '" + pdf + "' '" + prefix + "'";
    if (std::system(command.c_str()) != 0) return r;
    const std::string ppm = testsupport::readFileBytes(prefix + ".ppm");
    // "P6\n<width> <height>\n255\n" and RGB triples.
    std::istringstream header(ppm);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    header >> magic >> w >> h >> maxValue;
    const std::size_t start = std::size_t(header.tellg()) + 1;
    if (magic != "P6" || w != width || h != height || ppm.size() < start + std::size_t(w * h * 3)) return r;
    for (int i = 0; i < w * h; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start + std::size_t(i) * 3);
        r.pixels.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
    return r;
}

constexpr std::uint32_t kRedPixel = 0xFF0000, kBluePixel = 0x0000FF, kGreenPixel = 0x00C000, kWhitePixel = 0xFFFFFF;

const Word* find(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// Each test prints into its own file with a fresh Printer state.
class PrinterObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::PrintSetup setup;
        setup.printer = "PDF file";
        setup.outputPath = dir.file("out.pdf");
        host::setPrintSetup(setup);
        printer().killDoc();
        printer().setScaleMode(host::kScaleTwips);
        printer().setFontName("Arial");
        printer().setFontSize(12);
        printer().setFontBold(false);
        printer().setFontItalic(false);
        printer().setFontUnderline(false);
        printer().setFontStrikethru(false);
        printer().setForeColor(RGB(0, 0, 0));
        printer().setDrawWidth(1);
    }
    void TearDown() override { printer().killDoc(); }
    host::PrinterObject& printer() { return host::Printer(); }
    std::string pdf() const { return dir.file("out.pdf"); }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(PrinterObjectTest, GeometryAndScaleModes) {
    host::PrinterObject& p = printer();
    EXPECT_EQ(p.width(), 12240);  // Letter, 8.5 in
    EXPECT_EQ(p.height(), 15840); // 11 in
    EXPECT_EQ(p.pageOffsetX(), 0); // a PDF file: the whole page is printable
    EXPECT_EQ(p.pageOffsetY(), 0);
    EXPECT_DOUBLE_EQ(p.scaleWidth(), 12240);
    EXPECT_DOUBLE_EQ(p.scaleHeight(), 15840);
    p.setScaleMode(host::kScaleInches);
    EXPECT_DOUBLE_EQ(p.scaleWidth(), 8.5);
    p.setCurrentX(1.5);
    p.setScaleMode(host::kScalePoints);
    EXPECT_DOUBLE_EQ(p.currentX(), 108.0);
    p.setScaleMode(host::kScalePixels);
    EXPECT_DOUBLE_EQ(p.scaleHeight(), 6600.0);
    p.setScaleMode(host::kScaleCharacters);
    EXPECT_DOUBLE_EQ(p.scaleWidth(), 102.0);
    EXPECT_THROW(p.setScaleMode(0), host::HostError);
    try {
        p.setScaleMode(8);
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.number, 380);
    }
    EXPECT_FALSE(p.inDocument()); // asking about the page starts no document
}

TEST_F(PrinterObjectTest, TwoPageDocumentPutsTextWhereThePositionSays) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext) are not installed";
    host::PrinterObject& p = printer();
    EXPECT_EQ(p.page(), 1);
    p.setCurrentX(1440);
    p.setCurrentY(720);
    p.print("Alpha", Continuation::Semicolon);
    const double afterAlpha = p.currentX();
    EXPECT_NEAR(afterAlpha, 1440 + p.textWidth("Alpha"), 1e-6);
    EXPECT_DOUBLE_EQ(p.currentY(), 720); // ";" keeps the line
    p.print("Beta");                     // continues the line, then a new line
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_NEAR(p.currentY(), 720 + p.textHeight("X"), 1e-6);
    p.print("Gamma", Continuation::Comma, "Delta");
    p.print(42, Continuation::Semicolon, "End");
    p.line(0, 4320, 2880, 4320);
    p.line(1440, 5760, 2880, 7200, LineKind::Box);
    p.newPage();
    EXPECT_EQ(p.page(), 2);
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 0);
    p.setFontName("Times New Roman");
    p.setFontSize(20);
    p.setFontBold(true);
    p.setCurrentX(2880);
    p.setCurrentY(2880);
    p.print("Omega");
    const double omegaWidth = p.textWidth("Omega");
    p.endDoc();
    EXPECT_EQ(p.page(), 1);
    EXPECT_FALSE(p.inDocument());

    const std::string info = capture("pdfinfo '" + pdf() + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    const std::string fonts = capture("pdffonts '" + pdf() + "'");
    EXPECT_NE(fonts.find("LiberationSerif-Bold"), std::string::npos) << fonts;

    const std::vector<Word> words = wordsOf(pdf());
    const Word* alpha = find(words, "AlphaBeta"); // ";" joins them without a blank
    const Word* gamma = find(words, "Gamma");
    const Word* delta = find(words, "Delta");
    const Word* number = find(words, "42");
    const Word* end = find(words, "End");
    const Word* omega = find(words, "Omega");
    ASSERT_TRUE(alpha && gamma && delta && number && end && omega)
        << capture("pdftotext -bbox '" + pdf() + "' -");
    EXPECT_EQ(alpha->page, 1);
    EXPECT_EQ(omega->page, 2);
    // CurrentX and CurrentY are measured from the printable area's corner, the margin beyond.
    EXPECT_NEAR(alpha->xMin, kMarginPoints + 1440 * kPointsPerTwip, 0.5);
    EXPECT_GT(alpha->yMin, kMarginPoints + 720 * kPointsPerTwip - 1);
    EXPECT_LT(alpha->yMax, kMarginPoints + 720 * kPointsPerTwip + 16);
    // The next line starts at the left edge, one text height down.
    EXPECT_NEAR(gamma->xMin, kMarginPoints, 0.5);
    EXPECT_GT(gamma->yMin, alpha->yMax - 1);
    // "," moves to the next print zone: 14 average character widths of the 12-point font.
    EXPECT_GT(delta->xMin, gamma->xMax + 10);
    EXPECT_LT(delta->xMin, kMarginPoints + 14 * 12 * 0.7);
    // Numbers print with a blank before and after; ";" keeps "End" after that blank.
    EXPECT_NEAR(number->yMin, end->yMin, 0.5);
    EXPECT_GT(end->xMin, number->xMax + 1);
    EXPECT_GT(number->yMin, gamma->yMax - 1);
    EXPECT_NEAR(omega->xMin, kMarginPoints + 2880 * kPointsPerTwip, 0.5);
    EXPECT_NEAR(omega->xMax - omega->xMin, omegaWidth * kPointsPerTwip, 1.0);
}

TEST_F(PrinterObjectTest, KillDocLeavesNoFileAndEndDocWithoutOutputPrintsNothing) {
    host::PrinterObject& p = printer();
    p.print("thrown away");
    EXPECT_TRUE(p.inDocument());
    p.killDoc();
    EXPECT_FALSE(p.inDocument());
    p.endDoc(); // nothing to end
    EXPECT_FALSE(std::filesystem::exists(pdf()));

    // EndDoc right after NewPage gives no blank page at the end.
    p.print("one");
    p.newPage();
    p.endDoc();
    if (havePoppler()) {
        const std::string info = capture("pdfinfo '" + pdf() + "'");
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    }
}

TEST_F(PrinterObjectTest, ALineBelowTheLastOneGoesOnTheNextPage) {
    host::PrinterObject& p = printer();
    p.print("first page");
    p.setCurrentY(p.scaleHeight() - p.textHeight("x") / 2);
    p.print("overflow");
    EXPECT_EQ(p.page(), 2);
    EXPECT_NEAR(p.currentY(), p.textHeight("x"), 1e-6); // printed at the top, then one line down
    p.endDoc();
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    const std::vector<Word> words = wordsOf(pdf());
    const Word* overflow = find(words, "overflow");
    ASSERT_TRUE(overflow);
    EXPECT_EQ(overflow->page, 2);
    EXPECT_NEAR(overflow->xMin, kMarginPoints, 0.5);
    EXPECT_LT(overflow->yMin, kMarginPoints + 20);
}

TEST_F(PrinterObjectTest, MissingPrinterIsATrappableError) {
    host::PrintSetup setup;
    setup.printer = "No Such Printer 7";
    host::setPrintSetup(setup);
    try {
        printer().print("x");
        FAIL() << "printing on a missing printer went through";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.number, 484);
        EXPECT_NE(e.text.find("No Such Printer 7"), std::string::npos) << e.text;
    }
    EXPECT_FALSE(printer().inDocument());
}

TEST_F(PrinterObjectTest, TextMeasuresFollowTheFont) {
    host::PrinterObject& p = printer();
    const double plain = p.textWidth("Width");
    p.setFontSize(24);
    EXPECT_NEAR(p.textWidth("Width"), plain * 2, plain * 0.05);
    EXPECT_NEAR(p.textHeight("a\r\nb\nc"), 3 * p.textHeight("a"), 1e-6);
    EXPECT_DOUBLE_EQ(p.textWidth("short\r\nthe longer line"), p.textWidth("the longer line"));
    EXPECT_FALSE(p.inDocument());
}

// Lines, boxes and dots in the fore colour and the draw width of the moment, read back from the
// rendered page; twips on the page, device units (600 per inch) in the picture.
TEST_F(PrinterObjectTest, LinesBoxesAndDotsTakeTheForeColourAndTheDrawWidth) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftoppm) are not installed";
    host::PrinterObject& p = printer();
    p.setForeColor(RGB(255, 0, 0));
    p.setDrawWidth(30);
    p.line(1440, 1440, 2880, 1440); // device (600, 600) to (1200, 600), 30 units thick
    EXPECT_DOUBLE_EQ(p.currentX(), 2880) << "the position moves to the line's end";
    p.setForeColor(RGB(0, 0, 255));
    p.setDrawWidth(1);
    p.line(1440, 2160, 2880, 2160); // at device y 900, one unit thick
    p.setForeColor(RGB(0, 192, 0));
    p.setDrawWidth(40);
    p.pset(1440, 2880); // a 40-unit square around device (600, 1200)
    p.setDrawWidth(1);
    p.pset(2880, 2880); // one device unit at (1200, 1200)
    p.line(1440, 3600, 2880, 4320, LineKind::FilledBox, RGB(255, 0, 0)); // device (600, 1500) to (1200, 1800)
    p.setForeColor(RGB(0, 0, 255));
    p.setCurrentX(1440);
    p.setCurrentY(5040);
    p.print("Coloured"); // text takes the fore colour too
    p.endDoc();

    const Raster page = rasterize(pdf(), dir, 500, 500, 800, 1400);
    ASSERT_FALSE(page.pixels.empty()) << "pdftoppm could not render the page";
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t colour;
    } probes[] = {
        {"thick line, middle", 900, 600, kRedPixel},
        {"thick line, 14 units above", 900, 586, kRedPixel},
        {"thick line, 14 units below", 900, 614, kRedPixel},
        {"above the thick line", 900, 580, kWhitePixel},
        {"below the thick line", 900, 620, kWhitePixel},
        {"before the line starts", 580, 600, kWhitePixel},
        {"thin line", 900, 900, kBluePixel},
        {"just off the thin line", 900, 903, kWhitePixel},
        {"wide dot, centre", 600, 1200, kGreenPixel},
        {"wide dot, near its corner", 582, 1182, kGreenPixel},
        {"outside the wide dot", 625, 1200, kWhitePixel},
        {"thin dot", 1200, 1200, kGreenPixel},
        {"beside the thin dot", 1203, 1200, kWhitePixel},
        {"filled box", 900, 1650, kRedPixel},
        {"beside the filled box", 1210, 1650, kWhitePixel},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(page.at(probe.x, probe.y), probe.colour) << probe.what << std::hex << " 0x" << page.at(probe.x, probe.y);

    const Raster text = rasterize(pdf(), dir, 600, 2100, 600, 120);
    ASSERT_FALSE(text.pixels.empty());
    const auto blue = std::count(text.pixels.begin(), text.pixels.end(), kBluePixel);
    EXPECT_GT(blue, 200) << "the word is printed in blue";
}

// FontBold, FontItalic, FontUnderline and FontStrikethru shape the text printed after them.
TEST_F(PrinterObjectTest, FontStylesShapeTheTextThatFollows) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
    host::PrinterObject& p = printer();
    // One style at a time, and each word after exactly one change: the change alone must take.
    struct Style {
        const char* word;
        void (host::PrinterObject::*set)(bool);
        bool on;
    } styles[] = {
        {"Plain", nullptr, false},
        {"Heavy", &host::PrinterObject::setFontBold, true},
        {"Normal", &host::PrinterObject::setFontBold, false},
        {"Slanted", &host::PrinterObject::setFontItalic, true},
        {"Upright", &host::PrinterObject::setFontItalic, false},
        {"Underlined", &host::PrinterObject::setFontUnderline, true},
        {"Usual", &host::PrinterObject::setFontUnderline, false},
        {"Struck", &host::PrinterObject::setFontStrikethru, true},
    };
    for (const Style& s : styles) {
        if (s.set) (p.*s.set)(s.on);
        p.print(s.word);
    }
    p.endDoc();
    const std::string fonts = capture("pdffonts '" + pdf() + "'");
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-Italic"), std::string::npos) << fonts;

    // A line across the whole word: a row of the word's box (device units) that is dark from end to end.
    const std::vector<Word> words = wordsOf(pdf());
    auto ruledRows = [&](const std::string& text) {
        const Word* w = find(words, text);
        if (!w) return std::string("no word");
        const double unitsPerPoint = 600.0 / 72.0;
        const int left = int((w->xMin - kMarginPoints) * unitsPerPoint) + 2;
        const int right = int((w->xMax - kMarginPoints) * unitsPerPoint) - 2;
        const int top = int((w->yMin - kMarginPoints) * unitsPerPoint);
        const int bottom = int((w->yMax - kMarginPoints) * unitsPerPoint) + 12;
        const Raster r = rasterize(pdf(), dir, left, top, right - left, bottom - top);
        std::string rows; // "M" for a rule in the middle half of the box, "L" for one below it
        for (int y = top; y < bottom && !r.pixels.empty(); ++y) {
            int dark = 0;
            for (int x = left; x < right; ++x)
                dark += (r.at(x, y) & 0xFF) < 128;
            if (dark < (right - left) * 95 / 100) continue;
            const char where = y < top + (bottom - top) * 3 / 4 ? 'M' : 'L';
            if (rows.empty() || rows.back() != where) rows += where;
        }
        return rows;
    };
    EXPECT_EQ(ruledRows("Plain"), "");
    EXPECT_EQ(ruledRows("Underlined"), "L");
    EXPECT_EQ(ruledRows("Usual"), "");
    EXPECT_EQ(ruledRows("Struck"), "M");
}

namespace {

// Stand-in lpstat and lp first on PATH: one CUPS printer "Office"; lp keeps its arguments and
// the file, and fails while a "fail" file exists.
class StandInCups {
public:
    explicit StandInCups(const testsupport::TempDir& dir) : m_dir(dir) {
        const std::string bin = dir.file("bin");
        std::filesystem::create_directory(bin);
        script(bin + "/lpstat",
               "case \"$1\" in -e) echo Office;; -d) echo 'system default destination: Office';; esac\n");
        script(bin + "/lp", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + dir.file("lp-args") +
                                "'\n"
                                "if [ -e '" +
                                dir.file("fail") +
                                "' ]; then echo 'lp: Unable to print: paper jam' >&2; exit 1; fi\n");
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin + ":" + m_oldPath).c_str(), 1);
    }
    ~StandInCups() { setenv("PATH", m_oldPath.c_str(), 1); }
    std::string arguments() const { return testsupport::readFileBytes(m_dir.file("lp-args")); }

private:
    static void script(const std::string& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    const testsupport::TempDir& m_dir;
    std::string m_oldPath;
};

} // namespace

TEST_F(PrinterObjectTest, DocumentGoesToTheCupsPrinterOfPrintSetup) {
    StandInCups cups(dir);
    host::PrintSetup setup;
    setup.printer = "Office";
    setup.copies = 2;
    host::setPrintSetup(setup);
    printer().print("to the office");
    printer().endDoc();
    const std::string args = cups.arguments();
    EXPECT_NE(args.find("-d\nOffice\n"), std::string::npos) << args;
    EXPECT_NE(args.find("-n\n2\n"), std::string::npos) << args;

    // lp refusing the job is an error the program can report; the next document starts afresh.
    testsupport::writeFileBytes(dir.file("fail"), "");
    printer().print("jammed");
    const host::HostError error = [&] {
        try {
            printer().endDoc();
        } catch (const host::HostError& e) {
            return e;
        }
        return host::HostError(0, "");
    }();
    EXPECT_EQ(error.number, 482);
    EXPECT_NE(error.text.find("paper jam"), std::string::npos) << error.text;
    EXPECT_FALSE(printer().inDocument());
    EXPECT_EQ(printer().page(), 1);
}

// On a machine with a real CUPS printer, TOLVERA_TEST_PRINTER=NAME prints one page on it.
TEST_F(PrinterObjectTest, RealCupsPrinterWhenAsked) {
    const char* name = std::getenv("TOLVERA_TEST_PRINTER");
    if (!name) GTEST_SKIP() << "set TOLVERA_TEST_PRINTER to a CUPS printer (lpstat -e) to print a test page";
    host::PrintSetup setup;
    setup.printer = name;
    host::setPrintSetup(setup);
    printer().print("Tolvera printer test page");
    EXPECT_NO_THROW(printer().endDoc());
}

TEST(PrintSetupProfile, DeviceLineOfWinIni) {
    testsupport::TempDir windows;
    setenv("TOLVERA_WINDIR", windows.path().c_str(), 1);
    EXPECT_EQ(host::printSetupFromProfile().printer, "PDF file");
    WriteProfileString("windows", "device", "Label_Printer,,");
    EXPECT_EQ(host::printSetupFromProfile().printer, "Label_Printer");
    EXPECT_EQ(host::printSetupFromProfile().outputPath, "");
    WriteProfileString("windows", "device", "PDF file,,/tmp/labels, first.pdf");
    EXPECT_EQ(host::printSetupFromProfile().printer, "PDF file");
    EXPECT_EQ(host::printSetupFromProfile().outputPath, "/tmp/labels, first.pdf");
    unsetenv("TOLVERA_WINDIR");
}
