// Printing a form: the print dialog PrintFormD, the progress window PForm, and the walk over
// the marked records in index order and the labels in merge order, each label printed by the
// Label Design window through its command channel. The preview draws the same walk, one page at
// a time, on the Printer's preview.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/core/label_print.h"
#include "app/forms/form_design.h"
#include "app/forms/form_design_dialogs.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/label_design.h"
#include "app/forms/message_form.h"
#include "app/forms/print_form_dialog.frm.h"
#include "app/forms/print_preview.h"
#include "app/forms/printing_progress.frm.h"
#include "app/forms/tolvera_form.h"
#include "host/printer_object.h"

namespace tlv20 {

namespace {

constexpr const char* kMethodTexts[] = {
    "Each marked record is merged with exactly one label.  If there are more marked records than labels on a form, "
    "the printing will continue on a new page.",
    "Each marked record is merged with all the labels on a form.  Hence, you would get a page for every marked "
    "record.",
    "The form is just printed without any merging.  DataBase fields in labels just print the names of the fields.",
};
// In the order of the Method option buttons and of kMethodTexts; the option's index picks from
// both, so the three have to stay in step.
constexpr tlv::MergeMethod kMethods[] = {tlv::MergeMethod::RecordPerLabel, tlv::MergeMethod::RecordPerForm,
                                         tlv::MergeMethod::NoMerging};
constexpr const char* kNothingMarkedMessage = "There are no marked records to print.";
constexpr const char* kNotApplicable = " N/A";
// The classic runtime's "Printer error". It also stands in for an error that comes without a
// number, so that 0 can mean no error.
constexpr int kPrinterError = 482;
constexpr const char* kPrinterOffsetsFile = "TOLVERA.INI";

// A number typed into an entry; nullopt for text that is none.
std::optional<double> typedNumber(HCTL entry) {
    const std::string text = textOf(entry, "Text");
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "0.25" passes, while "0.25in", an empty entry and "inf"
    // do not.
    if (text.empty() || end == text.c_str() || *end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string offsetText(double inches) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", inches);
    return text;
}

// The answer of the print dialog: print, preview, or nothing.
enum class PrintChoice { Cancel, Print, Preview };

// A number that is not negative gets a blank where the minus would stand, as Str$ does: 12 gives "
// 12" and -3 gives "-3".
std::string classicNumber(int n) {
    return (n < 0 ? "" : " ") + std::to_string(n);
}

// Painted at once, since the work that follows may run for a while before the window gets its
// turn.
void setCaption(HCTL c, const std::string& text) {
    setText(c, "Caption", text);
    host::refreshControl(c);
}

// PForm's texts.
void showStatus(const char* status) {
    setCaption(host::form("PForm").control("Status"), status);
}

} // namespace

void definePrintingWindows(bool& cancelled) {
    host::Form& dialog = host::defineForm(frm::print_form_dialog);
    // Each button leaves its answer in the Tag, "P" to print, "V" to preview, empty for Cancel,
    // and hides the dialog; that ends the modal show in askMethod, which reads the Tag.
    auto close = [&dialog](const char* answer) {
        return [&dialog, answer](host::EventArgs&) {
            dialog.set("Tag", std::string(answer));
            dialog.hide();
        };
    };
    dialog.on("PrintB", "Click", close("P"));
    dialog.on("PreviewB", "Click", close("V"));
    dialog.on("CancelB", "Click", close(""));
    dialog.on("Method", "Click", [&dialog](host::EventArgs& a) {
        setText(dialog.control("MethodText"), "Caption", kMethodTexts[std::clamp(a.index(), 0, 2)]);
    });
    host::Form& progress = host::defineForm(frm::printing_progress);
    // The handler keeps a reference, so the flag has to live as long as the window.
    progress.on("CancelB", "Click", [&cancelled](host::EventArgs&) { cancelled = true; });
    progress.on("Form", "QueryUnload", [](host::EventArgs& a) {
        // Argument 1 is the reason for unloading and argument 0 the Cancel flag: closing from the
        // window's own menu is refused, so the window stays until printForm hides it.
        if (a.integer(1) == host::vbFormControlMenu) a.integer(0) = 1;
    });
}

// The records in the order of the index window, leaving out entries that give record 0: 5, 0, 2
// becomes 5, 2. Marks are not looked at here; planFormPrint gets the database along with this
// order.
std::vector<int> FormDesignWindow::indexOrder() const {
    std::vector<int> order;
    if (!m_session.databaseLoaded) return order;
    IndexForm& index = m_main.indexWindow();
    for (int position = 0; position < index.entryCount(); ++position)
        if (int r = index.recordAt(position)) order.push_back(r);
    return order;
}

std::string FormDesignWindow::printerOffsetsFile() const {
    return m_session.programFile(kPrinterOffsetsFile);
}

// The start label (1 for text that is no label number) and the printer's offsets, which are kept
// when they are numbers of less than an inch either way.
void FormDesignWindow::readStockEntries(host::Form& dialog) {
    const std::optional<double> start = typedNumber(dialog.control("StartT"));
    // The range is checked before the cast, which cuts fractions off: 3.7 starts at label 3, while
    // 0 and 20000 start at label 1.
    m_startAtLabel = start && *start >= 1 && *start <= 10000 ? int(*start) : 1;
    const std::optional<double> x = typedNumber(dialog.control("OffsetX"));
    const std::optional<double> y = typedNumber(dialog.control("OffsetY"));
    const std::string printer = host::printSetup().printer;
    // Both offsets have to be good or neither is saved, and the file is written only when they
    // differ from what it holds.
    if (x && y && std::abs(*x) < 1 && std::abs(*y) < 1 &&
        tlv::loadPrinterOffset(printerOffsetsFile(), printer) != tlv::PrinterOffset{*x, *y})
        tlv::savePrinterOffset(printerOffsetsFile(), printer, {*x, *y});
}

// The page with the cross, printed with the offsets the printer has; then where the user measured
// the cross (the position window, captioned for it) gives the offsets from now on.
void FormDesignWindow::printCalibrationPage(host::Form& dialog) {
    // Offsets just typed into the dialog are saved first, so that the page is printed with them.
    readStockEntries(dialog);
    const std::string printerName = host::printSetup().printer;
    const tlv::PrinterOffset offset = tlv::loadPrinterOffset(printerOffsetsFile(), printerName);
    host::PrinterObject& printer = host::Printer();
    bool drawn = false;
    // Two kinds of failure are told apart: `done` is false after a host error, and `drawn` is
    // false when the page could not be drawn without one. In both cases the job is dropped.
    const bool done = host::guarded(
        [&] {
            drawn = tlv::drawCalibrationPage(printer.hDC(), offset);
            if (drawn) printer.endDoc();
        },
        [](const host::HostError&) {});
    if (!done || !drawn) {
        printer.killDoc();
        showMessage(tlv::kNoPrinterMessage);
        return;
    }
    host::Form& position = host::form("CardPosForm");
    position.load();
    // The position window is shared with Form Design, so its caption is changed for this one
    // question and put back whatever the answer.
    position.set("Caption", std::string("Calibration"));
    const std::optional<Inches> measured = askPosition({tlv::kCalibrationCrossAt, tlv::kCalibrationCrossAt});
    position.set("Caption", std::string("Position"));
    if (!measured) return;
    const tlv::PrinterOffset moved = tlv::offsetFromCalibration(measured->left, measured->top);
    // The page was printed with the old offset in force, so the cross shows only what is still
    // missing, and that is added: 0.10 stored and 0.05 found gives 0.15.
    const tlv::PrinterOffset calibrated{offset.x + moved.x, offset.y + moved.y};
    // The limit readStockEntries keeps as well: 0.95 plus 0.10 would be 1.05, and the stored
    // offset then stays.
    if (std::abs(calibrated.x) >= 1 || std::abs(calibrated.y) >= 1) return;
    setText(dialog.control("OffsetX"), "Text", offsetText(calibrated.x));
    setText(dialog.control("OffsetY"), "Text", offsetText(calibrated.y));
    tlv::savePrinterOffset(printerOffsetsFile(), printerName, calibrated);
}

std::optional<tlv::MergeMethod> FormDesignWindow::askMethod(const tlv::FormDesign& form) {
    host::Form& dialog = host::form("PrintFormD");
    dialog.load();
    // Emptied first, so that anything but Print or Preview reads as Cancel.
    dialog.set("Tag", std::string());
    setText(dialog.control("StartT"), "Text", "1");
    const tlv::PrinterOffset offset = tlv::loadPrinterOffset(printerOffsetsFile(), host::printSetup().printer);
    setText(dialog.control("OffsetX"), "Text", offsetText(offset.x));
    setText(dialog.control("OffsetY"), "Text", offsetText(offset.y));
    int chosen = 0;
    // Read before the dialog shows, to put up the text of the option already set, and again
    // afterwards for the user's choice.
    for (int k = 0; k < 3; ++k)
        if (numberOf(dialog.control("Method", k), "Value")) chosen = k;
    setText(dialog.control("MethodText"), "Caption", kMethodTexts[chosen]);
    centreOnScreen(dialog);
    dialog.show(host::vbModal);
    const std::string answer = std::get<std::string>(dialog.get("Tag"));
    for (int k = 0; k < 3; ++k)
        if (numberOf(dialog.control("Method", k), "Value")) chosen = k;
    if (answer.empty()) return std::nullopt;
    // Done for Preview as well as Print, because previewPage uses the start label and the
    // printer's offsets too. Cancel leaves both alone.
    readStockEntries(dialog);
    if (answer == "V") {
        showPrintPreview(*this, form, kMethods[chosen]);
        // The preview has been shown, and nullopt keeps the caller from printing on top of it.
        return std::nullopt;
    }
    return kMethods[chosen];
}

void FormDesignWindow::print() {
    // printForm lets events through while it works, so a second print could be asked for in the
    // middle of the first; it is ignored.
    if (m_printing) return;
    // Positions at the file's zoom, which is what printSteps reckons with, whatever zoom the page
    // picture has.
    const tlv::FormDesign form = design();
    if (std::optional<tlv::MergeMethod> method = askMethod(form)) printForm(form, *method);
}

void FormDesignWindow::printFormFile(const std::string& path) {
    if (m_printing) return;
    tlv::FormLoad loaded = tlv::loadFormFile(path);
    if (loaded.message) {
        showMessage(*loaded.message);
        return;
    }
    if (std::optional<tlv::MergeMethod> method = askMethod(loaded.form)) printForm(loaded.form, *method);
}

// Walks the plan and has the Label Design window print each label. With onlyPage 0 it prints all
// pages and starts new ones itself; with a page number it draws that page's labels and never calls
// newPage. It returns false when `progress` asks to stop and throws a HostError when a label
// fails, so callers wrap it in host::guarded.
bool FormDesignWindow::printSteps(const tlv::FormDesign& form, const tlv::PrintPlan& plan, int onlyPage,
                                  const std::function<bool(const tlv::PrintStep&)>& progress) {
    host::PrinterObject& printer = host::Printer();
    const tlv::PrinterOffset calibration = tlv::loadPrinterOffset(printerOffsetsFile(), host::printSetup().printer);
    // The calibration is in inches and the page offset in twips, 1440 to the inch: 0.05 inch takes
    // 72 twips off the offset.
    const double offsetX = printer.pageOffsetX() - calibration.x * 1440;
    const double offsetY = printer.pageOffsetY() - calibration.y * 1440;
    HCTL x = m_labelDesign.control("XL"), y = m_labelDesign.control("YL"), record = m_labelDesign.control("RL");
    HCTL mode = m_labelDesign.control("ModeL"), file = m_labelDesign.control("CLoadVo");
    host::Form& designer = m_labelDesign.form();
    int page = 1;
    for (const tlv::PrintStep& step : plan.steps) {
        if (onlyPage && step.page != onlyPage) continue;
        // The first page needs no newPage, as `page` starts at 1. Steps have to come grouped by
        // page, since each change of number starts a sheet.
        if (!onlyPage && step.page != page) {
            showStatus(" Spooling...");
            printer.newPage();
            page = step.page;
            showStatus(" Printing...");
        }
        if (!progress(step)) return false;
        // The plan counts labels from 1.
        const tlv::PlacedLabel& placed = form.labels.at(std::size_t(step.label - 1));
        // Position, record and mode go in before the file name, because the change of CLoadVo's
        // caption is what sets off the printing.
        setText(x, "Caption", std::to_string(tlv::printerPosition(placed.left, kFileZoom, offsetX)));
        setText(y, "Caption", std::to_string(tlv::printerPosition(placed.top, kFileZoom, offsetY)));
        setText(record, "Caption", std::to_string(step.record));
        setText(mode, "Caption", step.merge ? "M" : "T");
        // Assumed failed until the designer empties the Tag; anything still in it afterwards is
        // raised as a printer error.
        designer.set("Tag", std::string("failed"));
        setText(file, "Caption", ""); // the same file again fires too
        setText(file, "Caption", labelPath(placed.fileName));
        if (!std::get<std::string>(designer.get("Tag")).empty()) throw host::HostError(kPrinterError, "Printer error");
    }
    return true;
}

bool FormDesignWindow::printForm(const tlv::FormDesign& form, tlv::MergeMethod method) {
    m_printing = true;
    // A Cancel click from an earlier print must not stop this one.
    m_cancelled = false;
    host::Form& progress = host::form("PForm");
    progress.load();
    const bool merging = method != tlv::MergeMethod::NoMerging;
    const int labelCount = int(form.labels.size());
    setCaption(progress.control("MethodL"), tlv::printingCaption(method));
    setCaption(progress.control("LabelC"), "1 of " + std::to_string(labelCount));
    setCaption(progress.control("PageC"), merging ? classicNumber(1) : kNotApplicable);
    setCaption(progress.control("RecordC"), merging ? "" : kNotApplicable);
    centreOnScreen(progress);
    progress.show();
    showStatus(" Validating...");
    host::PrinterObject& printer = host::Printer();
    // The returns below all go through here, so the progress window is gone before a message
    // shows, and m_printing and the start label are reset however the print ends.
    auto finish = [&](bool printed, const char* message) {
        progress.hide();
        m_printing = false;
        m_startAtLabel = 1; // a start label is the one print's
        if (message) showMessage(message);
        return printed;
    };

    // The plan is made before anything is sent to the printer, so a plan with an error or without
    // steps ends with a message and no page.
    const tlv::PrintPlan plan = tlv::planFormPrint(form.labels, indexOrder(), m_session.db, method, m_startAtLabel);
    if (plan.error) {
        printer.killDoc();
        return finish(false, plan.error->c_str());
    }
    if (plan.steps.empty()) return finish(false, kNothingMarkedMessage);
    // Label files are read once before the job starts, so that a bad one is found before paper is
    // used. Skipped labels are not printed and need no file. No message is passed on, since
    // readLabel was not asked to be quiet.
    for (const tlv::PlacedLabel& label : form.labels)
        if (!label.skip && !readLabel(label.fileName, false)) return finish(false, nullptr);
    m_labelDesign.startPrintJob();
    m_labelDesign.form().load();

    bool walked = false;
    int error = 0;
    host::guarded(
        [&] {
            showStatus(" Printing...");
            walked = printSteps(form, plan, 0, [&](const tlv::PrintStep& step) {
                host::doEvents(); // Cancel gets its click in between labels
                if (m_cancelled) return false;
                // The counters are painted when the window's turn comes, not label by label.
                setText(progress.control("LabelC"), "Caption", std::to_string(step.label) + " of " + std::to_string(labelCount));
                if (merging) {
                    setText(progress.control("PageC"), "Caption", classicNumber(step.page));
                    setText(progress.control("RecordC"), "Caption", classicNumber(step.record));
                }
                return true;
            });
            // The job is closed only after a full walk; one that stopped early is dropped below.
            if (walked) {
                showStatus(" Spooling...");
                printer.endDoc();
            }
        },
        [&](const host::HostError& e) { error = e.number ? e.number : kPrinterError; });
    // Looked at before the error, so a print the user cancelled ends without an error message.
    if (m_cancelled) {
        showStatus("Cancel acknowledged");
        printer.killDoc();
        return finish(false, nullptr);
    }
    if (error) {
        printer.killDoc();
        // A missing printer gets its own message; other errors share the general one.
        return finish(false, error == tlv::kPrinterUnavailableError ? tlv::kNoPrinterMessage
                                                                   : tlv::kFormUnableToPrintMessage);
    }
    return finish(walked, nullptr);
}

HBITMAP FormDesignWindow::previewPage(const tlv::FormDesign& form, tlv::MergeMethod method, int page, int dotsPerInch,
                                      int& pages) {
    // The same plan as printForm makes, start label included, so the pages match the print.
    const tlv::PrintPlan plan = tlv::planFormPrint(form.labels, indexOrder(), m_session.db, method, m_startAtLabel);
    pages = plan.error ? 0 : plan.pages;
    // `pages` is already set, so the caller learns the count even when it asks for page 4 of 3 and
    // gets null.
    if (page < 1 || page > pages) return HBITMAP();
    host::PrinterObject& printer = host::Printer();
    HBITMAP bitmap;
    // Keeps print() and printFormFile() from starting while the Printer is drawing a preview.
    m_printing = true;
    host::guarded(
        [&] {
            printer.startPreview(dotsPerInch);
            m_labelDesign.form().load();
            printSteps(form, plan, page, [](const tlv::PrintStep&) { return true; });
            printer.hDC(); // a page without labels is a blank page
            bitmap = printer.takePreviewPage();
        },
        [](const host::HostError&) {});
    // Outside the guarded part, so preview mode also ends after an error; the bitmap is then still
    // null.
    printer.endPreview();
    m_printing = false;
    return bitmap;
}

} // namespace tlv20
