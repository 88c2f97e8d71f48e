// Form Design and the print of a form into the "PDF file" printer, read back with pdftotext
// -bbox and pdfinfo: the three merging methods, skipped labels from a form file, the index
// order, multi-line and right-aligned objects, cancel, the form error, a missing printer, the
// preview's pages, and the form files Form Design reads and writes.
#include "tests/app/forms/contact_book_fixture.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/core/label_stock.h"
#include "app/core/labels.h"
#include "app/forms/form_design.h"
#include "app/forms/label_design.h"
#include "host/printer_object.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/user.h"
#include "platform/user_controls.h"
#include "tests/support/child_process.h"
#include "tests/support/pdf_words.h"

using namespace booktest;
using testsupport::findWord;
using testsupport::PdfWord;

namespace {

constexpr double kMarginPoints = 0;      // a PDF file has no unprintable margin
constexpr double kPointsPerTwip = 0.05;

tlv::ContactRecord marked(const std::string& first, const std::string& last, const std::string& note = "") {
    tlv::ContactRecord r = person(first, last);
    r.Mark = "1";
    r.Note = note;
    return r;
}

tlv::LabelObject field(const std::string& names, double left = 0, double top = 0, std::uint32_t alignment = 0) {
    tlv::LabelObject o;
    o.Kind = tlv::kFieldObject;
    o.Text = names;
    o.FontName = "Arial";
    o.fontSize = 12;
    o.left = left;
    o.top = top;
    o.Alignment = alignment;
    return o;
}

int pdfPages(const std::string& pdf) {
    int status = -1;
    const std::string info =
        testsupport::runProgram({testsupport::findProgram("pdfinfo"), pdf}, std::chrono::seconds(30), status);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::vector<std::string> wordsOnPage(const std::vector<PdfWord>& words, int page) {
    std::vector<std::string> out;
    for (const PdfWord& w : words)
        if (w.page == page) out.push_back(w.text);
    return out;
}

} // namespace

class FormPrintingTest : public ContactBookTest {
protected:
    void SetUp() override {
        ContactBookTest::SetUp();
        host::PrintSetup setup;
        setup.printer = "PDF file";
        setup.outputPath = pdf();
        host::setPrintSetup(setup);
    }
    void TearDown() override {
        host::Printer().killDoc();
        ContactBookTest::TearDown();
    }
    std::string pdf() const { return home.file("out.pdf"); }
    void writeLabel(const std::string& name, std::vector<tlv::LabelObject> objects, double width = 3, double height = 1) {
        tlv::LabelDesign label;
        label.width = width;
        label.height = height;
        label.objects = std::move(objects);
        ASSERT_FALSE(tlv::saveLabelFile(label, home.file(name)));
    }
    // A form of labels at page picture positions given in inches (at the file's zoom).
    void writeForm(const std::string& name, const std::vector<std::pair<std::string, std::pair<double, double>>>& labels) {
        tlv::FormDesign form;
        for (const auto& [caption, at] : labels) {
            tlv::PlacedLabel placed = tlv::placedLabelFromCaption(caption);
            placed.left = at.first * 1440 * tlv20::kFileZoom;
            placed.top = at.second * 1440 * tlv20::kFileZoom;
            form.labels.push_back(placed);
        }
        ASSERT_FALSE(tlv::saveFormFile(form, home.file(name)));
    }
    void startOn(const std::vector<tlv::ContactRecord>& records) {
        start(writeDatabase("BOOK.TDB", records));
        ASSERT_TRUE(started());
    }
    tlv20::FormDesignWindow& designer() { return m_book->formDesignWindow(); }
    bool printWith(tlv::MergeMethod method) { return designer().printForm(designer().design(), method); }
    // The usual fixture: FIRST.VOF holds one FirstName field; TWO.FFO places it twice.
    void twoLabelForm() {
        writeLabel("FIRST.VOF", {field("FirstName")});
        writeForm("TWO.FFO", {{"FIRST.VOF", {0.5, 0.5}}, {"FIRST.VOF", {0.5, 2.5}}});
    }
};

TEST_F(FormPrintingTest, RecordPerLabelFillsTheLabelsAndGoesOnToANewPage) {
    twoLabelForm();
    startOn({marked("Ann", "Adams"), marked("Bob", "Brown"), marked("Cid", "Clark")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    ASSERT_EQ(designer().labels().size(), 2u);
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_EQ(pdfPages(pdf()), 2);
    const std::vector<PdfWord> words = testsupport::pdfWords(pdf());
    EXPECT_EQ(wordsOnPage(words, 1), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(wordsOnPage(words, 2), (std::vector<std::string>{"Cid"}));
    // Each label at its place on the paper (the printable area starts at the margin).
    const PdfWord* bob = findWord(words, "Bob");
    ASSERT_TRUE(bob);
    EXPECT_NEAR(bob->xMin, 0.5 * 72, 1.5);
    EXPECT_NEAR(bob->yMin, 2.5 * 72, 3);
}

TEST_F(FormPrintingTest, RecordPerFormGivesAPagePerRecordAndNoMergingPrintsTheFieldNames) {
    twoLabelForm();
    startOn({marked("Ann", "Adams"), person("Dan", "Dunn"), marked("Cid", "Clark")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerForm));
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_EQ(pdfPages(pdf()), 2); // the unmarked record prints nothing
    std::vector<PdfWord> words = testsupport::pdfWords(pdf());
    EXPECT_EQ(wordsOnPage(words, 1), (std::vector<std::string>{"Ann", "Ann"}));
    EXPECT_EQ(wordsOnPage(words, 2), (std::vector<std::string>{"Cid", "Cid"}));

    ASSERT_TRUE(printWith(tlv::MergeMethod::NoMerging));
    EXPECT_EQ(pdfPages(pdf()), 1);
    words = testsupport::pdfWords(pdf());
    EXPECT_EQ(wordsOnPage(words, 1), (std::vector<std::string>{"FirstName", "FirstName"}));
}

TEST_F(FormPrintingTest, ASkippedLabelOfAFormFileKeepsItsCaptionAndIsLeftOut) {
    writeLabel("FIRST.VOF", {field("FirstName")});
    writeForm("SKIP.FFO", {{"FIRST.VOF (Skip)", {0.5, 0.5}}, {"FIRST.VOF", {0.5, 2.5}}});
    startOn({marked("Ann", "Adams"), marked("Bob", "Brown")});
    ASSERT_TRUE(designer().load(home.file("SKIP.FFO")));
    EXPECT_EQ(std::get<std::string>(host::getProperty(designer().labelControl(0), "Caption")), "FIRST.VOF (Skip)");
    EXPECT_TRUE(designer().labels()[0].label.skip);
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_EQ(pdfPages(pdf()), 2);
    const std::vector<PdfWord> words = testsupport::pdfWords(pdf());
    const PdfWord* ann = findWord(words, "Ann", 1);
    ASSERT_TRUE(ann);
    EXPECT_NEAR(ann->yMin, 2.5 * 72, 3); // on the second label, the first one is passed over
    EXPECT_TRUE(findWord(words, "Bob", 2));

    // A right click takes the skip off again.
    designer().show();
    testdisplay::rightClickWindow(VBGetControlHwnd(designer().labelControl(0)), 4, 4);
    EXPECT_FALSE(designer().labels()[0].label.skip);
    EXPECT_TRUE(designer().changed());
}

TEST_F(FormPrintingTest, EverySkippedLabelIsTheFormErrorAndLeavesNoFile) {
    writeLabel("FIRST.VOF", {field("FirstName")});
    writeForm("ALL.FFO", {{"FIRST.VOF (Skip)", {0.5, 0.5}}});
    startOn({marked("Ann", "Adams")});
    ASSERT_TRUE(designer().load(home.file("ALL.FFO")));
    EXPECT_FALSE(printWith(tlv::MergeMethod::RecordPerLabel));
    EXPECT_EQ(shown, Shown{"message: " + std::string(tlv::kFormPrintErrorMessage)});
    EXPECT_FALSE(std::filesystem::exists(pdf()));
}

TEST_F(FormPrintingTest, ANotePrintsLineByLineAndARightAlignedFieldKeepsItsRightEdge) {
    writeLabel("NOTE.VOF", {field("Note", 720, 0), field("LastName", 0, 720, tlv::kAlignRight)}, 3, 1.5);
    writeForm("NOTE.FFO", {{"NOTE.VOF", {1, 1}}});
    startOn({marked("Ann", "Bartholomew-Whitfield", "first line\r\nsecond line")});
    ASSERT_TRUE(designer().load(home.file("NOTE.FFO")));
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    const std::vector<PdfWord> words = testsupport::pdfWords(pdf());
    const PdfWord* first = findWord(words, "first");
    const PdfWord* second = findWord(words, "second");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->xMin, 72 + 720 * kPointsPerTwip, 1.5);
    EXPECT_NEAR(second->xMin, first->xMin, 0.5);
    EXPECT_GT(second->yMin, first->yMax - 1);
    const PdfWord* last = findWord(words, "Bartholomew-Whitfield");
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->xMax, 72 + 3 * 72, 2.5); // the label's right edge
}

TEST_F(FormPrintingTest, TheWalkFollowsTheIndexOrder) {
    writeLabel("FIRST.VOF", {field("FirstName")});
    writeForm("THREE.FFO", {{"FIRST.VOF", {0.5, 0.5}}, {"FIRST.VOF", {0.5, 1.5}}, {"FIRST.VOF", {0.5, 2.5}}});
    startOn({marked("Cid", "Clark"), marked("Ann", "Adams"), marked("Bob", "Brown")});
    std::vector<std::string> indexed;
    for (int p = 0; p < index().entryCount(); ++p) {
        if (int record = index().recordAt(p)) // folder rows stand for no record
            indexed.push_back(session().db.record(record).FirstName);
    }
    ASSERT_TRUE(designer().load(home.file("THREE.FFO")));
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_EQ(wordsOnPage(testsupport::pdfWords(pdf()), 1), indexed);
    EXPECT_NE(indexed.front(), "Cid");
}

TEST_F(FormPrintingTest, CancelStopsAtTheNextLabelAndNothingIsLeft) {
    twoLabelForm();
    startOn({marked("Ann", "Adams"), marked("Bob", "Brown")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    // The click on Cancel waits in the queue; the walk takes it before its next label.
    host::Form& progress = host::form("PForm");
    progress.load();
    HWND cancel = VBGetControlHwnd(progress.control("CancelB"));
    PostMessage(progress.hwnd(), WM_COMMAND, MAKELONG(GetDlgCtrlID(cancel), BN_CLICKED), LPARAM(cancel.value()));
    EXPECT_FALSE(printWith(tlv::MergeMethod::RecordPerLabel));
    EXPECT_EQ(std::get<std::string>(host::getProperty(progress.control("Status"), "Caption")), "Cancel acknowledged");
    EXPECT_FALSE(std::filesystem::exists(pdf()));
    EXPECT_FALSE(designer().printing());
}

TEST_F(FormPrintingTest, AMissingPrinterOrLabelFileIsSaidAndNothingPrints) {
    twoLabelForm();
    startOn({marked("Ann", "Adams")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    host::PrintSetup gone;
    gone.printer = "Vanished Printer";
    host::setPrintSetup(gone);
    EXPECT_FALSE(printWith(tlv::MergeMethod::RecordPerLabel));
    EXPECT_EQ(shown, Shown{"message: " + std::string(tlv::kNoPrinterMessage)});

    // A form naming a label file that is gone: the label is left off the form, with the message.
    writeForm("GONE.FFO", {{"GONE.VOF", {0.5, 0.5}}, {"..\\..\\FIRST.VOF", {0.5, 2.5}}});
    shown.clear();
    EXPECT_FALSE(designer().load(home.file("GONE.FFO")));
    EXPECT_EQ(shown, Shown{"message: Cannot open the file " + home.file("GONE.VOF") + ".  Check filename and path."});
    ASSERT_EQ(designer().labels().size(), 1u); // a folder in a label's name stays in the program directory
}

TEST_F(FormPrintingTest, FormFilesKeepPositionsWhateverTheZoomAndTheDuplicatesFillAGrid) {
    twoLabelForm();
    startOn({marked("Ann", "Adams")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    designer().setZoom(0.7); // "4:1"
    EXPECT_EQ(std::get<std::int32_t>(host::getProperty(designer().labelControl(1), "Top")), std::lround(2.5 * 1440 * 0.7));
    designer().select(0, false);
    designer().duplicateSelected(2, 2, 0.1, 0.2);
    ASSERT_EQ(designer().labels().size(), 5u);
    const tlv::PlacedLabel& corner = designer().labels()[4].label; // row 1, column 1
    EXPECT_NEAR(corner.left, (0.5 + 3.1) * 1440 * 0.7, 1);
    EXPECT_NEAR(corner.top, (0.5 + 1.2) * 1440 * 0.7, 1);
    answer({chooseFile("GRID")});
    ASSERT_TRUE(designer().save(true)); // under a new name, as with CONTROL held
    tlv::FormLoad saved = tlv::loadFormFile(home.file("GRID.FFO"));
    ASSERT_EQ(saved.form.labels.size(), 5u);
    EXPECT_NEAR(saved.form.labels[4].left, (0.5 + 3.1) * 1440 * tlv20::kFileZoom, 1);
    designer().setZoom(0.2);
    ASSERT_TRUE(designer().load(home.file("GRID.FFO")));
    EXPECT_NEAR(designer().labels()[4].label.left, (0.5 + 3.1) * 1440 * 0.2, 1);
}

TEST_F(FormPrintingTest, ThePreviewShowsThePagesThePrintGives) {
    twoLabelForm();
    startOn({marked("Ann", "Adams"), marked("Bob", "Brown"), marked("Cid", "Clark")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    int pages = 0;
    const tlv::FormDesign form = designer().design();
    HBITMAP first = designer().previewPage(form, tlv::MergeMethod::RecordPerLabel, 1, 48, pages);
    ASSERT_TRUE(first);
    EXPECT_EQ(pages, 2);
    BITMAP info{};
    GetObject(first, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, int(8.5 * 48));
    EXPECT_EQ(info.bmHeight, 11 * 48);
    DeleteObject(first);
    EXPECT_FALSE(designer().previewPage(form, tlv::MergeMethod::RecordPerLabel, 3, 48, pages));
    EXPECT_FALSE(std::filesystem::exists(pdf())); // nothing went to the printer
    // And the printer still prints afterwards.
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    EXPECT_TRUE(std::filesystem::exists(pdf()));
}

// The print dialog's label stock entries: a sheet already used up to label 1 starts at label 2,
// and the printer's calibration (kept for the printer, shown the next time) moves every label.
TEST_F(FormPrintingTest, StartAtALabelAndThePrintersOffsetsComeFromThePrintDialog) {
    twoLabelForm();
    startOn({marked("Ann", "Adams")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    std::vector<std::pair<std::string, std::string>> shownOffsets;
    const auto answerWith = [&](const char* start, const char* x, const char* y, const char* button) {
        onModalForm = [=, &shownOffsets](host::Form& f) {
            if (f.name() != "PrintFormD") return false;
            const auto entry = [&f](const char* name) {
                return std::get<std::string>(host::getProperty(f.control(name), "Text"));
            };
            shownOffsets.emplace_back(entry("OffsetX"), entry("OffsetY"));
            host::setProperty(f.control("StartT"), "Text", std::string(start));
            host::setProperty(f.control("OffsetX"), "Text", std::string(x));
            host::setProperty(f.control("OffsetY"), "Text", std::string(y));
            host::raiseEvent(f.control(button), "Click");
            if (f.visible()) host::raiseEvent(f.control("CancelB"), "Click"); // Calibrate leaves it open
            return true;
        };
    };
    answerWith("2", "0.1", "-0.05", "PrintB");
    designer().print();
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    std::vector<PdfWord> words = testsupport::pdfWords(pdf());
    const PdfWord* ann = findWord(words, "Ann");
    ASSERT_TRUE(ann);
    EXPECT_NEAR(ann->xMin, (0.5 + 0.1) * 72, 1.5);
    EXPECT_NEAR(ann->yMin, (2.5 - 0.05) * 72, 3); // the second label

    // "x" is no number and 2 inches no offset: the offsets stay; the start is the one print's.
    answerWith("", "x", "2", "PrintB");
    designer().print();
    words = testsupport::pdfWords(pdf());
    ann = findWord(words, "Ann");
    ASSERT_TRUE(ann);
    EXPECT_NEAR(ann->yMin, (0.5 - 0.05) * 72, 3);
    EXPECT_EQ(shownOffsets, (std::vector<std::pair<std::string, std::string>>{{"0.00", "0.00"}, {"0.10", "-0.05"}}));

    // Calibrate: the page with the cross, then where the cross was measured moves the offsets on.
    bool measured = false;
    answerWith("1", "0.1", "-0.05", "CalibrateB");
    const auto answerDialog = onModalForm;
    onModalForm = [&](host::Form& f) {
        if (f.name() != "CardPosForm") return answerDialog(f);
        measured = true;
        EXPECT_EQ(std::get<std::string>(f.get("Caption")), "Calibration");
        host::setProperty(f.control("LeftBox"), "Text", std::string("0.90"));
        host::setProperty(f.control("TopBox"), "Text", std::string("1.05"));
        host::raiseEvent(f.control("OkB"), "Click");
        return true;
    };
    designer().print();
    EXPECT_TRUE(measured);
    words = testsupport::pdfWords(pdf());
    EXPECT_TRUE(findWord(words, "calibration:")) << "no calibration page";
    answerWith("1", "x", "x", "CancelB");
    designer().print();
    EXPECT_EQ(shownOffsets.back(), (std::pair<std::string, std::string>{"0.20", "-0.10"}));
}

// Label Sheet: a sheet of 3 x 10 address labels (Letter, 2.625 x 1 in) fills a new form with a new blank label of its
// size; a field put on it prints on the sheet's first two labels, the first nearer the paper's
// edge than a printer's margin.
TEST_F(FormPrintingTest, ALabelSheetFillsANewFormThatPrintsOnTheSheetsLabels) {
    startOn({marked("Ann", "Adams"), marked("Bob", "Brown")});
    choose("mnuFormDesign");
    // The catalogue's first sheet of 3 x 10 labels of 2.625 x 1 in (Avery 5160 or the built-in).
    const std::vector<tlv::SheetLayout> layouts = tlv::loadSheetCatalogue().layouts;
    std::size_t row = 0;
    while (row < layouts.size() && !(layouts[row].labelCount() == 30 && layouts[row].labelWidth == 2.625 &&
                                     layouts[row].labelHeight == 1 && layouts[row].pageWidth == 8.5))
        ++row;
    ASSERT_LT(row, layouts.size()) << "no sheet of 3 x 10 labels of 2.625 x 1 in";
    std::string chosen;
    onModalForm = [&](host::Form& f) {
        if (f.name() != "SheetForm") return false;
        HCTL list = f.control("Sheets");
        EXPECT_EQ(std::get<std::int32_t>(host::getProperty(list, "ListCount")), int(layouts.size()));
        host::setProperty(list, "ListIndex", std::int32_t(row));
        chosen = std::get<std::string>(host::getProperty(list, "Text"));
        host::raiseEvent(f.control("OkButton"), "Click");
        return true;
    };
    host::raiseEvent(designer().control("SheetB"), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_NE(chosen.find(layouts[row].name), std::string::npos) << chosen;
    ASSERT_EQ(designer().labels().size(), 30u) << chosen;
    EXPECT_EQ(designer().labels()[0].label.fileName, "SHEET1.VOF");
    tlv::LabelLoad blank = tlv::loadLabelFile(home.file("SHEET1.VOF"));
    EXPECT_EQ(blank.label.width, 2.625);
    EXPECT_EQ(blank.label.height, 1);
    EXPECT_TRUE(blank.label.objects.empty());

    writeLabel("SHEET1.VOF", {field("FirstName")}, 2.625, 1);
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    if (!testsupport::havePdfToText()) GTEST_SKIP() << "poppler-utils are not installed";
    const std::vector<PdfWord> words = testsupport::pdfWords(pdf());
    const PdfWord* ann = findWord(words, "Ann");
    const PdfWord* bob = findWord(words, "Bob");
    ASSERT_TRUE(ann && bob);
    // Where the sheet's first two labels are (the catalogue's, or the built-in 0.1875 and 0.5 in).
    const tlv::LabelGrid grid = layouts[row].grids.at(0);
    ASSERT_LT(grid.left, 0.25) << chosen;
    EXPECT_NEAR(ann->xMin, grid.left * 72, 1.5);
    EXPECT_NEAR(ann->yMin, grid.top * 72, 3);
    EXPECT_NEAR(bob->xMin - ann->xMin, grid.pitchX * 72, 1);
}

// A label edited from Form Design, its window then closed (which empties the design): the
// preview and the print load the label again and show it.
TEST_F(FormPrintingTest, AfterALabelWasEditedAndItsWindowClosedThePreviewShowsIt) {
    twoLabelForm();
    startOn({marked("Ann", "Adams")});
    ASSERT_TRUE(designer().load(home.file("TWO.FFO")));
    designer().select(0, false);
    host::Form& label = m_book->labelDesignWindow().form();
    onModalForm = [&](host::Form& f) {
        if (&f != &label) return false;
        EXPECT_EQ(m_book->labelDesignWindow().design().objects.size(), 1u);
        testdisplay::pressKey(VK_F4, testdisplay::Alt); // the window's close
        return true;
    };
    host::raiseEvent(designer().control("Button3D14"), "Click"); // New Label on a selected label: edit it
    testdisplay::pumpUntilIdle();
    ASSERT_FALSE(label.visible());
    int pages = 0;
    HBITMAP page = designer().previewPage(designer().design(), tlv::MergeMethod::RecordPerLabel, 1, 48, pages);
    ASSERT_TRUE(page);
    HDC memory = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(memory, page);
    int ink = 0;
    for (int y = 0; y < 48 * 2; ++y) // the first label's text, half an inch down
        for (int x = 0; x < 48 * 3; ++x) ink += GetPixel(memory, x, y) != RGB(255, 255, 255);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(page);
    EXPECT_GT(ink, 0) << "the preview's first label is empty";
}

// The two designers and the preview on the sample-like book: pictures in docs/
// (TOLVERA_UPDATE_DOCS=1 refreshes them).
TEST_F(FormPrintingTest, ScreenshotsOfTheDesignersAndThePreview) {
    writeLabel("ADDRESS.VOF", {field("FirstName LastName"), field("Address", 0, 270), field("City State ZipCode", 0, 540),
                               field("Phone", 0, 810, tlv::kAlignRight)},
               2.625, 1);
    writeForm("SHEET.FFO", {{"ADDRESS.VOF", {0.3, 0.5}}, {"ADDRESS.VOF", {3.05, 0.5}}, {"ADDRESS.VOF (Skip)", {5.8, 0.5}},
                            {"ADDRESS.VOF", {0.3, 1.5}}, {"ADDRESS.VOF", {3.05, 1.5}}, {"ADDRESS.VOF", {5.8, 1.5}}});
    tlv::ContactRecord ann = marked("Ann", "Adams");
    ann.Address = "12 Harbour Road";
    ann.City = "Bristol";
    ann.ZipCode = "BS1 4QA";
    ann.Phone = "555-0101";
    tlv::ContactRecord bob = marked("Bob", "Brown");
    bob.Address = "4 Mill Lane";
    bob.City = "Leeds";
    bob.Phone = "555-0199";
    startOn({ann, bob, marked("Cid", "Clark")});

    tlv20::LabelDesignWindow& label = m_book->labelDesignWindow();
    choose("mnuLabelDesign");
    ASSERT_TRUE(label.load(home.file("ADDRESS.VOF")));
    label.select(3, false);
    label.form().zorder(0);
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(testdisplay::saveWindowPng(label.form().hwnd(), testsupport::screenshotPath("label-design.png").c_str(),
                                           testdisplay::Area::Window));

    choose("mnuFormDesign");
    ASSERT_TRUE(designer().load(home.file("SHEET.FFO")));
    designer().select(0, false);
    designer().form().zorder(0);
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(testdisplay::saveWindowPng(designer().form().hwnd(), testsupport::screenshotPath("form-design.png").c_str(),
                                           testdisplay::Area::Window));

    // The print dialog asks for a preview; the preview is photographed, then closed.
    bool previewed = false;
    onModalForm = [&](host::Form& f) {
        if (f.name() == "PrintFormD") {
            host::raiseEvent(f.control("PreviewB"), "Click");
            return true;
        }
        if (f.name() == "PreviewForm") {
            previewed = true;
            testdisplay::pumpUntilIdle();
            EXPECT_EQ(std::get<std::string>(host::getProperty(f.control("PageL"), "Caption")), "Page 1 of 1");
            EXPECT_TRUE(testdisplay::saveWindowPng(f.hwnd(), testsupport::screenshotPath("print-preview.png").c_str(),
                                                   testdisplay::Area::Window));
            host::raiseEvent(f.control("CloseB"), "Click");
            return true;
        }
        return false;
    };
    host::raiseEvent(designer().control("Button3D1"), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(std::filesystem::exists(pdf()));
    ASSERT_TRUE(printWith(tlv::MergeMethod::RecordPerLabel));
    if (const char* keep = std::getenv("TOLVERA_KEEP_PDF")) std::filesystem::copy_file(pdf(), keep, std::filesystem::copy_options::overwrite_existing);
}
