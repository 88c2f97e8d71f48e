/*
 * Turns a print plan into GDI calls. printPlan walks the steps, gets each label design at most
 * once per call, finds the label's corner with labelDevicePosition and passes it to printLabel,
 * which settles the texts before printLabelObjects measures, aligns and draws them. Label
 * positions are worked out in twips and rounded to device units by toDevice. The calibration
 * offset is kept in a profile file and enters a print as a shift of the label's corner. Fonts come
 * from one cache for the whole process, and FontSelection puts them into a DC and takes them out
 * again.
 */
#include "app/core/label_print.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/printing.h"
#include "platform/profile.h"

namespace tlv {

// A cross measured at 0.75 inches has to move 0.25 to the right, so the offset is positive. An
// offset already in use when the page was drawn is not part of the result.
PrinterOffset offsetFromCalibration(double measuredX, double measuredY) {
    return {kCalibrationCrossAt - measuredX, kCalibrationCrossAt - measuredY};
}

PrinterOffset loadPrinterOffset(const std::string& profilePath, const std::string& printer) {
    char value[64] = {};
    GetPrivateProfileString(kPrinterOffsetSection, printer.c_str(), "", value, int(sizeof value), profilePath.c_str());
    PrinterOffset offset;
    double x = 0, y = 0;
    // Both numbers have to be there, finite and under 10 inches, or the pair is dropped as a
    // whole: "0.1" and "12,0.1" both give 0, 0.
    if (std::sscanf(value, "%lf,%lf", &x, &y) == 2 && std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 10 &&
        std::fabs(y) < 10)
        offset = {x, y};
    return offset;
}

bool savePrinterOffset(const std::string& profilePath, const std::string& printer, PrinterOffset offset) {
    char value[64];
    std::snprintf(value, sizeof value, "%.3f,%.3f", offset.x, offset.y);
    return WritePrivateProfileString(kPrinterOffsetSection, printer.c_str(), value, profilePath.c_str()) != 0;
}

namespace {

int dotsPerInch(HDC dc) {
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    // The fallback also keeps the divisions by this value from dividing by zero.
    return dpi > 0 ? dpi : 600;
}

// Twips to the printer's device units.
int toDevice(HDC dc, double twips) {
    // 720 twips, half an inch, are 300 units at 600 dpi.
    return int(std::lround(twips * dotsPerInch(dc) / kTwipsPerInch));
}

// The fonts of label objects, made once per face, size and style: a form print asks for the
// same few fonts thousands of times. Fonts do not belong to a DC; the cache holds a few and
// deletes the oldest when full.
class LabelFonts {
public:
    ~LabelFonts() {
        for (const Entry& e : m_entries) DeleteObject(HGDIOBJ(e.font));
    }
    HFONT fontFor(const LOGFONT& wanted) {
        for (const Entry& e : m_entries)
            if (std::memcmp(&e.logFont, &wanted, sizeof wanted) == 0) return e.font;
        // Eviction goes by age, not by last use, and deletes the font at once, so that font must
        // not be selected in a DC. printLabelObjects keeps to this by ending one FontSelection
        // before it makes the next.
        if (m_entries.size() >= kKept) {
            DeleteObject(HGDIOBJ(m_entries.front().font));
            m_entries.erase(m_entries.begin());
        }
        m_entries.push_back({wanted, CreateFontIndirect(&wanted)});
        return m_entries.back().font;
    }

private:
    static constexpr std::size_t kKept = 16;
    struct Entry {
        LOGFONT logFont;
        HFONT font;
    };
    std::vector<Entry> m_entries;
};

LabelFonts& labelFonts() {
    // Never destroyed: the platform's object tables may be gone before static destructors run.
    static LabelFonts* fonts = new LabelFonts;
    return *fonts;
}

// Selects an object's font for as long as it lives. Copying is off because a copy's destructor
// would put the old font back too early.
class FontSelection {
public:
    FontSelection(HDC dc, const LabelObject& object) : m_dc(dc) {
        LOGFONT font;
        // A negative height asks GDI for the character height rather than the cell height, which
        // is what a point size means: 10 points at 600 dpi give 10 * 600 / 72, rounded to -83.
        font.lfHeight = SHORT(-std::lround(object.fontSize * dotsPerInch(dc) / 72.0));
        font.lfWeight = object.bold ? FW_BOLD : 400;
        font.lfItalic = object.italic;
        font.lfUnderline = object.underline;
        font.lfStrikeOut = object.strikethrough;
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", object.FontName.empty() ? "Arial" : object.FontName.c_str());
        m_old = SelectObject(dc, labelFonts().fontFor(font));
    }
    ~FontSelection() { SelectObject(m_dc, m_old); }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    HDC m_dc;
    HFONT m_old;
};

// Empty text gives one empty line, and "a\r\nb\r\n" gives "a", "b" and an empty one, which still
// counts towards the height of the block.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

std::string shownText(const LabelObject& object, const ContactRecord* record, const TemplateText& templateText) {
    switch (object.Kind) {
    case kFieldObject: return record ? mergeFieldObjectText(object.Text, *record) : object.Text;
    // Calling an empty std::function throws, so without templateText the object prints its own
    // Text.
    case kTemplateObject: return templateText ? templateText(object.Text, record) : object.Text;
    default: return object.Text;
    }
}

} // namespace

bool printLabelObjects(HDC dc, const LabelDesign& label, POINT origin, const std::vector<std::string>& shownTexts) {
    bool ok = true;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const double toTwips = kTwipsPerInch / dotsPerInch(dc);
    for (std::size_t i = 0; i < label.objects.size() && i < shownTexts.size(); ++i) {
        const LabelObject& object = label.objects[i];
        FontSelection font(dc, object);
        std::vector<std::string> lines = linesOf(shownTexts[i]);
        int width = 0, lineHeight = 0;
        for (const std::string& line : lines) {
            SIZE size{};
            GetTextExtentPoint(dc, line.c_str(), int(line.size()), &size);
            width = std::max(width, int(size.cx));
            lineHeight = std::max(lineHeight, int(size.cy));
        }
        // Measured sizes are in device units and go back to twips to match the object's position
        // and the label's size. The text is aligned as one block: the widest line by the tallest
        // line times the number of lines.
        Position at = applyAlignment(object.Alignment, {object.left, object.top}, label.width * kTwipsPerInch,
                                     label.height * kTwipsPerInch, width * toTwips,
                                     double(lineHeight) * double(lines.size()) * toTwips);
        const int x = origin.x + toDevice(dc, at.left); // device units of a page fit 16 bits
        int y = origin.y + toDevice(dc, at.top);
        for (const std::string& line : lines) {
            // TextOut stands before ok so that later lines are still drawn after a failure. Empty
            // lines draw nothing but still move y down.
            if (!line.empty()) ok = TextOut(dc, x, y, line.c_str(), int(line.size())) && ok;
            y += lineHeight;
        }
    }
    SetBkMode(dc, oldMode);
    return ok;
}

POINT devicePoint(HDC dc, double xTwips, double yTwips) {
    POINT at;
    // Clamping before the cast makes a far position stop at the limit, 70000 at 32767, instead of
    // wrapping round.
    at.x = SHORT(std::clamp(toDevice(dc, xTwips), -32768, 32767));
    at.y = SHORT(std::clamp(toDevice(dc, yTwips), -32768, 32767));
    return at;
}

bool drawLabelFrame(HDC dc, const LabelDesign& label, POINT origin) {
    const int right = origin.x + toDevice(dc, label.width * kTwipsPerInch);
    const int bottom = origin.y + toDevice(dc, label.height * kTwipsPerInch);
    HBRUSH oldBrush = SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
    // Rectangle leaves out its right and bottom edges, hence the added 1; the null brush keeps the
    // inside unpainted.
    const bool ok = Rectangle(dc, origin.x, origin.y, right + 1, bottom + 1);
    SelectObject(dc, oldBrush);
    return ok;
}

namespace {

bool printLabel(HDC dc, const LabelDesign& label, POINT origin, const ContactRecord* record,
                const TemplateText& templateText) {
    std::vector<std::string> shown;
    for (const LabelObject& object : label.objects)
        shown.push_back(shownText(object, record, templateText));
    return printLabelObjects(dc, label, origin, shown);
}

} // namespace

bool drawCalibrationPage(HDC dc, PrinterOffset current) {
    const int dpi = dotsPerInch(dc);
    const int margin = GetDeviceCaps(dc, PHYSICALOFFSETX), marginY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    // Device coordinates start at the printable area, so the margin is taken off. With an offset
    // of 0.1 inches, 600 dpi and a margin of 100 units the cross is at 660 - 100 = 560.
    const int cx = int(std::lround((kCalibrationCrossAt + current.x) * dpi)) - margin;
    const int cy = int(std::lround((kCalibrationCrossAt + current.y) * dpi)) - marginY;
    const int arm = dpi / 4;
    // LineTo stops before its end point, so the added 1 makes both arms equally long.
    bool ok = MoveToEx(dc, cx - arm, cy, nullptr) && LineTo(dc, cx + arm + 1, cy);
    ok = MoveToEx(dc, cx, cy - arm, nullptr) && LineTo(dc, cx, cy + arm + 1) && ok;
    LabelObject text;
    text.fontSize = 10;
    FontSelection font(dc, text);
    SetBkMode(dc, TRANSPARENT);
    const char* lines[] = {
        "Printer calibration: the centre of the cross should be 1 inch from the left and 1 inch from the top edge",
        "of the paper. Measure where it is (in inches) and enter the two numbers in the calibration window.",
    };
    int y = cy + dpi / 2;
    for (const char* line : lines) {
        ok = TextOut(dc, cx - arm, y, line, int(std::strlen(line))) && ok;
        y += dpi / 6;
    }
    return ok;
}

POINT labelDevicePosition(HDC dc, const PlacedLabel& label, double zoom, PrinterOffset offset) {
    // The margin comes in device units and is turned into twips for printerPosition: 100 units at
    // 600 dpi are 240 twips.
    const double pageOffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX) * kTwipsPerInch / dotsPerInch(dc);
    const double pageOffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY) * kTwipsPerInch / dotsPerInch(dc);
    POINT at;
    at.x = SHORT(toDevice(dc, printerPosition(label.left, zoom, pageOffsetX) + offset.x * kTwipsPerInch));
    at.y = SHORT(toDevice(dc, printerPosition(label.top, zoom, pageOffsetY) + offset.y * kTwipsPerInch));
    return at;
}

std::optional<std::string> printPlan(HDC dc, const PrintPlan& plan, const FormDesign& form, const Database& db,
                                     double zoom, PrinterOffset offset, const LabelSource& labels,
                                     const TemplateText& templateText) {
    if (plan.error)
        return plan.error;
    std::map<std::string, std::optional<LabelDesign>> designs;
    int page = 1;
    for (const PrintStep& step : plan.steps) {
        if (step.label < 1 || step.label > int(form.labels.size()))
            return kFormUnableToPrintMessage;
        // page starts at 1, so a plan that begins on page 1 ejects nothing first. The last page is
        // not ended here; that is left to the caller.
        if (step.page != page) {
            if (EndPage(dc) <= 0)
                return kFormUnableToPrintMessage;
            page = step.page;
        }
        const PlacedLabel& placed = form.labels[std::size_t(step.label - 1)];
        auto found = designs.find(placed.fileName);
        if (found == designs.end())
            found = designs.emplace(placed.fileName, labels(placed.fileName)).first;
        if (!found->second)
            return "Cannot open the file " + placed.fileName + ".  Check filename and path.";
        // Records count from 1. Without merging, or with a number outside the database, the
        // pointer is null and field objects print their own Text.
        const ContactRecord* record =
            step.merge && step.record >= 1 && step.record <= db.recordCount() ? &db.record(step.record) : nullptr;
        if (!printLabel(dc, *found->second, labelDevicePosition(dc, placed, zoom, offset), record, templateText))
            return kFormUnableToPrintMessage;
    }
    return std::nullopt;
}

} // namespace tlv
