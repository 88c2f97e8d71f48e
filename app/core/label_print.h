// Printing a form's labels onto a printer device context, and the printer calibration that
// moves everything by a measured X/Y offset: a calibration page with a cross one inch from the
// paper's top-left corner; the user measures where it came out and gives the two numbers, which
// are kept per printer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/labels.h"
#include "platform/gdi.h"

namespace tlv {

// How far the printer's output must move to land where it should, in inches (right and down
// are positive).
struct PrinterOffset {
    double x = 0;
    double y = 0;
    bool operator==(const PrinterOffset&) const = default;
};

// Where the calibration page's cross is drawn, in inches from the paper's top-left corner.
constexpr double kCalibrationCrossAt = 1.0;
// The offset from where the cross was measured on the paper (inches from the top-left corner).
PrinterOffset offsetFromCalibration(double measuredX, double measuredY);
// The calibration of a printer, kept in a private profile file (section "Printer Offsets", one
// key per printer, "x,y" in inches); 0, 0 for a printer never calibrated.
inline constexpr const char* kPrinterOffsetSection = "Printer Offsets";
PrinterOffset loadPrinterOffset(const std::string& profilePath, const std::string& printer);
bool savePrinterOffset(const std::string& profilePath, const std::string& printer, PrinterOffset offset);

// Draws the calibration page (a cross at kCalibrationCrossAt and what to do with it) on a
// printer DC whose document is started; the caller ends the page and the document.
bool drawCalibrationPage(HDC dc, PrinterOffset current);

// Where a placed label prints, in the device units of the printer DC (from the corner of its
// printable area): the page picture position back at zoom 1, less the unprintable margin, moved
// by the calibration.
POINT labelDevicePosition(HDC dc, const PlacedLabel& label, double zoom, PrinterOffset offset);

// The label design of a placed label's file (nullopt when it cannot be read), and the text of a
// template object for a record (Compose of its ".ELF" file).
using LabelSource = std::function<std::optional<LabelDesign>(const std::string& labelFile)>;
using TemplateText = std::function<std::string(const std::string& templateFile, const ContactRecord* record)>;

// A position in twips from the corner of the printable area, in the DC's device units.
POINT devicePoint(HDC dc, double xTwips, double yTwips);

// Prints one label at `origin` (device units of the DC, from the corner of its printable area):
// each object with its shown text (`shownTexts`, one per object in order), in its font, aligned
// on the label as measured on this DC, line under line from the object's left edge. False when
// the device failed.
bool printLabelObjects(HDC dc, const LabelDesign& label, POINT origin, const std::vector<std::string>& shownTexts);
// Draws the outline of a label of `label`'s size at `origin` (the test print's sample frame).
bool drawLabelFrame(HDC dc, const LabelDesign& label, POINT origin);

// Prints every step of the plan, a page at a time, onto a DC whose document is started (the
// caller ends it). Each object prints as the Label Design window prints it: field objects merged
// with the record (their names without merging), texts as they are, templates through
// `templateText`; its font, its alignment on the label, line under line. The message of the
// first failure, else nullopt.
std::optional<std::string> printPlan(HDC dc, const PrintPlan& plan, const FormDesign& form, const Database& db,
                                     double zoom, PrinterOffset offset, const LabelSource& labels,
                                     const TemplateText& templateText = {});

} // namespace tlv
