/*
 * Follows label sheets from their templates to the printed page. Sheet layouts come from a glabels
 * catalogue or the built-in list; a layout becomes a form of placed labels, a plan assigns records
 * to those labels, and printing the plan gives a PDF file whose words are read back for their
 * positions. Layouts measure in inches, forms in scaled twips (1440 an inch, times 0.4 here) and
 * PDF words in points (72 an inch), so the expected values convert between the three. Printer
 * offsets from the calibration page shift the result and are kept per printer. Tests that need the
 * catalogue or the PDF tools skip when these are not installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/core/label_print.h"
#include "app/core/label_stock.h"
#include "platform/printing.h"
#include "tests/support/child_process.h"
#include "tests/support/pdf_words.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFileBytes;

// A bare number counts as points, like "72pt". A unit without a number, an unknown unit and an
// empty text give no length.
TEST(LabelStock, GlabelsLengths) {
    struct Case {
        const char* text;
        std::optional<double> inches;
    };
    const std::vector<Case> cases = {{"2.625in", 2.625}, {"25.4mm", 1.0}, {"72pt", 1.0}, {"72", 1.0},
                                     {"2.54cm", 1.0},    {"6pc", 1.0},    {"in", std::nullopt},
                                     {"3furlongs", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        std::optional<double> got = tlv::glabelsLength(c.text);
        // Asserted first, because the comparison below reads both values and would be undefined if
        // just one of them were set.
        ASSERT_EQ(got.has_value(), c.inches.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.inches, 1e-9) << c.text;
        }
    }
}

// Returns a pointer into the caller's vector, good while that vector is alive and unchanged, or
// null when no layout has the name.
const tlv::SheetLayout* layoutNamed(const std::vector<tlv::SheetLayout>& layouts, const std::string& name) {
    for (const auto& layout : layouts)
        if (layout.name == name)
            return &layout;
    return nullptr;
}

TEST(LabelStock, ReadsTheGlabelsCatalogueWhenItIsInstalled) {
    // A missing catalogue fails in CI but skips elsewhere, as the package is optional on a
    // developer's machine.
    if (!std::filesystem::exists(tlv::kGlabelsTemplateFolder)) {
        if (testsupport::inCi())
            FAIL() << "glabels-data is missing";
        GTEST_SKIP() << "glabels-data is not installed";
    }
    tlv::SheetCatalogue catalogue = tlv::loadSheetCatalogue();
    EXPECT_GT(catalogue.layouts.size(), 1000u);
    EXPECT_FALSE(layoutNamed(catalogue.layouts, "Letter 3 x 10")); // the built-ins only stand in for it
    const tlv::SheetLayout* avery = layoutNamed(catalogue.layouts, "Avery 5160");
    ASSERT_TRUE(avery);
    EXPECT_EQ(avery->description, "Address Labels");
    EXPECT_DOUBLE_EQ(avery->pageWidth, 8.5);
    EXPECT_DOUBLE_EQ(avery->labelWidth, 2.625);
    // Columns, rows, left and top of the first label, then the steps across and down. The third
    // column ends at 0.15625 + 2 * 2.78125 + 2.625 = 8.34375 in, within the 8.5 in page.
    EXPECT_EQ(avery->grids, (std::vector<tlv::LabelGrid>{{3, 10, 0.15625, 0.5, 2.78125, 1}}));
    const tlv::SheetLayout* equivalent = layoutNamed(catalogue.layouts, "Avery 8160"); // equiv="5160"
    ASSERT_TRUE(equivalent);
    // A template that names an equivalent takes over that one's grid.
    EXPECT_EQ(equivalent->grids, avery->grids);
    const tlv::SheetLayout* a4 = layoutNamed(catalogue.layouts, "Avery L7160");
    ASSERT_TRUE(a4);
    // The file gives this page in millimetres, while layouts hold inches.
    EXPECT_NEAR(a4->pageHeight, 297 / 25.4, 1e-9);
    EXPECT_EQ(a4->labelCount(), 21);
    // Some templates may be skipped, as the installed catalogue is not under the test's control;
    // on failure the first problem is shown.
    EXPECT_LT(catalogue.skipped, 50) << (catalogue.problems.empty() ? "" : catalogue.problems.front());
}

TEST(LabelStock, MalformedFilesAreCountedAndTheBuiltInsStandInForAnEmptyCatalogue) {
    TempDir dir;
    // A4 is the one paper size defined here, which is what makes "B9" below unknown.
    writeFileBytes(dir.file("paper-sizes.xml"),
                   "<Glabels-paper-sizes><Paper-size id=\"A4\" width=\"210mm\" height=\"297mm\"/></Glabels-paper-sizes>");
    // The text stops inside a tag, so the whole file is unreadable and counts as one problem.
    writeFileBytes(dir.file("broken-templates.xml"), "<Glabels-templates><Template brand=\"X\" part=\"1\"");
    // Three templates, each with one thing wrong: an unknown paper size, a column count that is
    // not a number, and an equivalent that does not exist.
    writeFileBytes(dir.file("odd-templates.xml"),
                   "<Glabels-templates>"
                   "<Template brand=\"Y\" part=\"1\" size=\"B9\"><Label-rectangle width=\"1in\" height=\"1in\">"
                   "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"0\" dy=\"0\"/></Label-rectangle></Template>"
                   "<Template brand=\"Y\" part=\"2\" size=\"A4\"><Label-rectangle width=\"1in\" height=\"1in\">"
                   "<Layout nx=\"two\" ny=\"1\" x0=\"0\" y0=\"0\"/></Label-rectangle></Template>"
                   "<Template brand=\"Y\" part=\"3\" equiv=\"9\"/>"
                   "</Glabels-templates>");
    tlv::SheetCatalogue catalogue = tlv::loadSheetCatalogue(dir.path().string());
    // One unreadable file and three bad templates. Each is counted by itself, so one bad template
    // does not stop the reading of the next.
    EXPECT_EQ(catalogue.skipped, 4);
    ASSERT_EQ(catalogue.problems.size(), 4u);
    EXPECT_EQ(catalogue.problems[0], "broken-templates.xml: not a readable glabels template file");
    EXPECT_EQ(catalogue.problems[1], "odd-templates.xml: Y 1: an unknown paper size \"B9\"");
    EXPECT_EQ(catalogue.layouts, tlv::builtInSheetLayouts());

    // The bad files stay in the folder. A single good layout is enough to keep the built-in ones
    // out.
    writeFileBytes(dir.file("good-templates.xml"),
                   "<Glabels-templates><Template brand=\"Z\" part=\"1\" size=\"A4\" _description=\"Round\">"
                   "<Label-round radius=\"10mm\"><Layout nx=\"2\" ny=\"3\" x0=\"5mm\" y0=\"5mm\" dx=\"25mm\" dy=\"25mm\"/>"
                   "</Label-round></Template></Glabels-templates>");
    catalogue = tlv::loadSheetCatalogue(dir.path().string());
    ASSERT_EQ(catalogue.layouts.size(), 1u);
    // A round label's width is its diameter, twice the 10 mm radius.
    EXPECT_NEAR(catalogue.layouts[0].labelWidth, 20 / 25.4, 1e-9);
    EXPECT_EQ(catalogue.layouts[0].labelCount(), 6);
}

TEST(LabelStock, ASheetFillsAFormRowByRow) {
    const tlv::SheetLayout sheet = tlv::builtInSheetLayouts()[0]; // Letter 3 x 10
    ASSERT_EQ(sheet.name, "Letter 3 x 10");
    tlv::FormDesign form = tlv::formFromSheet(sheet, "ADDRESS.VOF", 0.4);
    ASSERT_EQ(form.labels.size(), 30u);
    // Inches times 1440 twips times the scale 0.4, so the first label sits at 108, 288.
    EXPECT_EQ(form.labels[0], (tlv::PlacedLabel{"ADDRESS.VOF", 0.1875 * 1440 * 0.4, 0.5 * 1440 * 0.4, false}));
    // Labels fill a row before going down. Index 4 is the fifth label, one step across and one
    // step down from the first: 2.9375 in gives 1692, and 1.5 in from the top gives 864.
    EXPECT_DOUBLE_EQ(form.labels[4].left, (0.1875 + 2.75) * 1440 * 0.4); // row 2, column 2
    EXPECT_DOUBLE_EQ(form.labels[4].top, 1.5 * 1440 * 0.4);
    EXPECT_DOUBLE_EQ(form.designWidth, 8.5 * 1440 * 0.4);
    // The form file keeps them: written and read back the same.
    tlv::FormLoad back = tlv::parseFormFile(tlv::formatFormFile(form).value_or(""), "SHEET.FFO");
    EXPECT_FALSE(back.message);
    EXPECT_EQ(back.form.labels.size(), 30u);
    tlv::LabelDesign label = tlv::labelForSheet(sheet);
    EXPECT_DOUBLE_EQ(label.width, 2.625);
    EXPECT_DOUBLE_EQ(label.height, 1);
}

// The names are padded to two digits so that none is the beginning of another, as R1 would be of
// R10; the tests look for these words in the PDF text.
tlv::Database markedRecords(int n) {
    tlv::Database db;
    for (int i = 1; i <= n; ++i) {
        tlv::ContactRecord r;
        r.LastName = (i < 10 ? "R0" : "R") + std::to_string(i);
        r.Mark = "1";
        r.Category = 1;
        db.records.push_back(r);
    }
    return db;
}

// An index of all records in their own order, numbered from 1.
std::vector<int> allOf(const tlv::Database& db) {
    std::vector<int> order;
    for (int i = 1; i <= db.recordCount(); ++i)
        order.push_back(i);
    return order;
}

TEST(LabelStock, StartAtLabelSevenOnAPartUsedSheet) {
    tlv::FormDesign form = tlv::formFromSheet(tlv::builtInSheetLayouts()[0], "A.VOF", 0.4);
    tlv::Database db = markedRecords(26);
    // Labels 7 to 30 take 24 records, so the last two of the 26 go onto a second sheet.
    tlv::PrintPlan plan = tlv::planFormPrint(form.labels, allOf(db), db, tlv::MergeMethod::RecordPerLabel, 7);
    ASSERT_EQ(plan.steps.size(), 26u);
    // A step holds the page, the label, the record and whether the record is merged in; label and
    // record count from 1.
    EXPECT_EQ(plan.steps[0], (tlv::PrintStep{1, 7, 1, true}));
    EXPECT_EQ(plan.steps[23], (tlv::PrintStep{1, 30, 24, true}));
    EXPECT_EQ(plan.steps[24], (tlv::PrintStep{2, 1, 25, true})); // a new sheet starts at its first label
    EXPECT_EQ(plan.pages, 2);
    // Without merging, the one label design fills the rest of the sheet, here labels 29 and 30.
    plan = tlv::planFormPrint(form.labels, {1}, db, tlv::MergeMethod::NoMerging, 29);
    EXPECT_EQ(plan.steps, (std::vector<tlv::PrintStep>{{1, 29, 1, false}, {1, 30, 1, false}}));
    plan = tlv::planFormPrint(form.labels, {1}, db, tlv::MergeMethod::RecordPerLabel, 99); // past the end: the last
    EXPECT_EQ(plan.steps, (std::vector<tlv::PrintStep>{{1, 30, 1, true}}));
}

// Prints the plan of `form` for `db` into a PDF file and reads its words back.
std::vector<testsupport::PdfWord> printedWords(const tlv::FormDesign& form, const tlv::PrintPlan& plan,
                                               const tlv::Database& db, tlv::PrinterOffset offset,
                                               const std::string& pdf) {
    DEVMODE mode;
    // A DEVMODE is read just as far as dmFields says, here for paper size and orientation.
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, nullptr, &mode);
    EXPECT_TRUE(dc);
    DOCINFO info;
    info.lpszDocName = "Labels";
    // Sends the job to this file. The string belongs to the caller and has to outlive the job.
    info.lpszOutput = pdf.c_str();
    EXPECT_GT(StartDoc(dc, &info), 0);
    tlv::LabelDesign label = tlv::labelForSheet(tlv::builtInSheetLayouts()[0]);
    tlv::LabelObject field;
    field.Text = "LastName";
    field.FontName = "Arial";
    field.fontSize = 10;
    label.objects = {field};
    // The callback gives the same design for whatever file name the form holds, so "A.VOF" need
    // not exist on disk.
    auto message = tlv::printPlan(dc, plan, form, db, 0.4, offset, [&](const std::string&) { return label; });
    EXPECT_FALSE(message) << message.value_or("");
    // The document must be ended before its words are read, since the file is complete only then.
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    return testsupport::pdfWords(pdf);
}

TEST(LabelStock, LabelsLandOnTheSheetAndTheCalibrationMovesThem) {
    if (!testsupport::havePdfToText())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    TempDir dir;
    tlv::FormDesign form = tlv::formFromSheet(tlv::builtInSheetLayouts()[0], "A.VOF", 0.4);
    tlv::Database db = markedRecords(5);
    // Five records from label 7 on fill labels 7 to 11: R01 and R02 stand side by side, and R04 at
    // label 10 is right below R01.
    tlv::PrintPlan plan = tlv::planFormPrint(form.labels, allOf(db), db, tlv::MergeMethod::RecordPerLabel, 7);
    auto words = printedWords(form, plan, db, {}, dir.file("plain.pdf"));
    // Label 7 is row 3, column 1: 0.1875 in from the left, 2.5 in from the top (72 points an inch).
    const testsupport::PdfWord* first = testsupport::findWord(words, "R01");
    const testsupport::PdfWord* second = testsupport::findWord(words, "R02");
    const testsupport::PdfWord* fourth = testsupport::findWord(words, "R04");
    ASSERT_TRUE(first && second && fourth);
    // 0.1875 in is 13.5 points. The tolerance is wider than for the distances below, as a letter
    // does not begin exactly at the label's edge.
    EXPECT_NEAR(first->xMin, 0.1875 * 72, 1.5);
    // The label's top is at 180 points, and the word must lie just below it.
    EXPECT_GE(first->yMin, 2.5 * 72 - 0.5);
    EXPECT_LT(first->yMin, 2.5 * 72 + 4);
    // Distances between labels can be tested tightly, because the same font and inset apply to
    // both words and cancel out.
    EXPECT_NEAR(second->xMin - first->xMin, 2.75 * 72, 0.2);
    EXPECT_NEAR(fourth->yMin - first->yMin, 1 * 72, 0.2); // label 10: the next row
    EXPECT_FALSE(testsupport::findWord(words, "R06"));

    // The calibration mark belongs at 1 in, so measuring 0.9 across and 1.05 down asks for a shift
    // of 0.1 in to the right and 0.05 in up, or 7.2 and 3.6 points.
    auto moved = printedWords(form, plan, db, tlv::offsetFromCalibration(0.9, 1.05), dir.file("moved.pdf"));
    const testsupport::PdfWord* movedFirst = testsupport::findWord(moved, "R01");
    ASSERT_TRUE(movedFirst);
    EXPECT_NEAR(movedFirst->xMin - first->xMin, 0.1 * 72, 0.2);
    EXPECT_NEAR(movedFirst->yMin - first->yMin, -0.05 * 72, 0.2);
}

// The dark pixels of a strip of page 1, `left` .. `right` points across and `top` .. `bottom`
// down, rendered at 144 dots per inch; -1 when it could not be rendered.
int darkPixels(const std::string& pdf, const std::string& prefix, double left, double right, double top,
               double bottom) {
    // 144 dots an inch are two per point. The program takes whole dots, so fractions are cut off.
    const auto dots = [](double points) { return std::to_string(int(points * 2)); };
    int status = -1;
    testsupport::runProgram({"/usr/bin/pdftoppm", "-r", "144", "-gray", "-f", "1", "-l", "1", "-singlefile", "-x",
                             dots(left), "-y", dots(top), "-W", dots(right - left), "-H", dots(bottom - top), pdf,
                             prefix},
                            std::chrono::seconds(20), status);
    if (status != 0 || !std::filesystem::exists(prefix + ".pgm")) return -1;
    const std::string pgm = testsupport::readFileBytes(prefix + ".pgm");
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    // In a PGM file a single whitespace character follows the maximum value, and the pixels begin
    // right after it.
    const std::size_t start = std::size_t(header.tellg()) + 1;
    // "P5" is the binary grey format, here with one byte a pixel. The length is checked before the
    // count, so a cut-off picture gives -1.
    if (magic != "P5" || pgm.size() < start + std::size_t(width * height)) return -1;
    // The cast matters: where char is signed, white (255) would read as -1 and count as dark.
    return int(std::count_if(pgm.begin() + std::ptrdiff_t(start), pgm.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 128; }));
}

// The sheet's first column starts 0.1875 in from the paper's edge, nearer than a printer's
// quarter-inch margin: into a PDF file the label prints whole, its first letter not cut.
TEST(LabelStock, ALabelAtTheSheetsEdgePrintsWholeIntoAPdfFile) {
    if (!testsupport::havePdfToText())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    TempDir dir;
    tlv::FormDesign form = tlv::formFromSheet(tlv::builtInSheetLayouts()[0], "A.VOF", 0.4);
    tlv::Database db = markedRecords(1);
    tlv::PrintPlan plan = tlv::planFormPrint(form.labels, allOf(db), db, tlv::MergeMethod::RecordPerLabel, 1);
    auto words = printedWords(form, plan, db, {}, dir.file("edge.pdf"));
    const testsupport::PdfWord* first = testsupport::findWord(words, "R01");
    ASSERT_TRUE(first);
    // 18 points are a quarter inch. If the word began further in, the strip below would have no
    // width and the test would prove nothing.
    ASSERT_LT(first->xMin, 18);
    const std::string pdf = dir.file("edge.pdf");
    EXPECT_GT(darkPixels(pdf, dir.file("edge"), first->xMin, 18, first->yMin, first->yMax), 0)
        << "the part of the label within a quarter inch of the edge is missing";
}

// The calibration page's text (and cross) sit where the printer's current calibration puts them.
double calibrationTextLeft(tlv::PrinterOffset current, const std::string& pdf) {
    HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, nullptr, nullptr);
    DOCINFO info;
    info.lpszOutput = pdf.c_str();
    EXPECT_GT(StartDoc(dc, &info), 0);
    EXPECT_TRUE(tlv::drawCalibrationPage(dc, current));
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    auto words = testsupport::pdfWords(pdf);
    // This word of the page's text serves as the landmark whose left edge is compared between two
    // runs.
    const testsupport::PdfWord* word = testsupport::findWord(words, "calibration:");
    EXPECT_TRUE(word);
    // A missing word has already been recorded as a failure; returning 0 avoids reading through a
    // null pointer.
    return word ? word->xMin : 0;
}

TEST(LabelStock, TheCalibrationPageMovesWithTheCalibration) {
    if (!testsupport::havePdfToText())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    TempDir dir;
    double plain = calibrationTextLeft({}, dir.file("plain.pdf"));
    double moved = calibrationTextLeft({0.5, 0}, dir.file("moved.pdf"));
    // Half an inch is 36 points. Taking the difference leaves out where on the page the text
    // normally stands.
    EXPECT_NEAR(moved - plain, 36, 0.2);
}

TEST(LabelStock, PrinterOffsetsAreKeptPerPrinter) {
    TempDir dir;
    const std::string profile = dir.file("TOLVERA.INI");
    // The profile file does not exist yet, which reads as no offset.
    EXPECT_EQ(tlv::loadPrinterOffset(profile, "Office"), (tlv::PrinterOffset{0, 0}));
    // Stores 1 - 1.125 = -0.125 across and 1 - 0.9 = 0.1 down.
    ASSERT_TRUE(tlv::savePrinterOffset(profile, "Office", tlv::offsetFromCalibration(1.125, 0.9)));
    // Saving a second printer must leave the first one's entry as it was.
    ASSERT_TRUE(tlv::savePrinterOffset(profile, "PDF file", {0.25, 0}));
    EXPECT_EQ(tlv::loadPrinterOffset(profile, "Office"), (tlv::PrinterOffset{-0.125, 0.1}));
    EXPECT_EQ(tlv::loadPrinterOffset(profile, "PDF file"), (tlv::PrinterOffset{0.25, 0}));
    // One entry is not numeric and the other is a number far beyond any sheet. Both load as no
    // offset, so a damaged profile cannot push labels off the paper.
    writeFileBytes(profile, "[Printer Offsets]\r\nOffice=lots,none\r\nHome=1e300,0\r\n");
    EXPECT_EQ(tlv::loadPrinterOffset(profile, "Office"), (tlv::PrinterOffset{0, 0}));
    EXPECT_EQ(tlv::loadPrinterOffset(profile, "Home"), (tlv::PrinterOffset{0, 0}));
}

} // namespace
