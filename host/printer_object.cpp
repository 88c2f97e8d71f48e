// The Printer object: see printer_object.h.
//
// The position is kept in printer device units (600 per inch) as a double, so that twips,
// points and inches convert without drift; text goes out at the rounded device position with
// the top of the character cell at CurrentY, as on a form.
#include "host/printer_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "platform/printing.h"
#include "platform/profile.h"

namespace host {

namespace {

// Turns print, line and point calls into drawing on one device context that is opened when first
// needed. Output goes through ensureDocument, which opens the device and starts the job, and text
// also through ensureFont, which builds the font from the stored settings. The position is shared
// by text and drawing; scale units are converted on the way in and out, in toDevice and
// fromDevice. m_pageDrawn records whether the current page has output, which newPage and the page
// break in printText depend on. endDoc and killDoc release the device, so the next output opens
// one from the print setup of that moment.
constexpr int kErrPrinter = 482;            // the job could not be printed
constexpr int kErrPrinterUnavailable = 484; // the printer cannot be opened
constexpr int kErrInvalidValue = 380;
// 12 twips are 5 device units.
constexpr double kDevicePerTwip = 600.0 / 1440.0;
constexpr int kZoneColumns = 14;

} // namespace

// Splits the entry at its first two commas. In "PDF file,,/tmp/a.pdf" they are at 8 and 9, so the
// path starts at 10; further commas stay part of the path.
PrintSetup printSetupFromProfile() {
    PrintSetup setup;
    char buffer[512] = {};
    GetProfileString("windows", "device", "", buffer, int(sizeof buffer));
    const std::string entry = buffer;
    if (entry.empty()) return setup;
    const std::size_t first = entry.find(',');
    // Without a comma the whole entry is the printer's name.
    setup.printer = entry.substr(0, first);
    if (first != std::string::npos) {
        const std::size_t second = entry.find(',', first + 1);
        if (second != std::string::npos && setup.printer == platform::printing::kPdfPrinterName)
            setup.outputPath = entry.substr(second + 1);
    }
    if (setup.printer.empty()) setup.printer = platform::printing::kPdfPrinterName;
    return setup;
}

namespace {

// The profile is read once, at the first use; later changes come through setPrintSetup.
PrintSetup& setupState() {
    static PrintSetup setup = printSetupFromProfile();
    return setup;
}

// Adds the platform's reason when it has one, as in "Printer error: reason".
[[noreturn]] void fail(int number, const std::string& what) {
    const std::string& reason = platform::printing::lastError();
    throw HostError(number, reason.empty() ? what : what + ": " + reason);
}

} // namespace

const PrintSetup& printSetup() {
    return setupState();
}
void setPrintSetup(const PrintSetup& setup) {
    setupState() = setup;
    // A device made only to answer questions (the page size) goes, so that the next one is of
    // the new setup; a document in progress keeps its own.
    if (!Printer().inDocument()) Printer().killDoc();
}

PrinterObject& Printer() {
    // Never destroyed: the platform's device tables may already be gone when static objects
    // are destroyed at the program's end.
    static PrinterObject* printer = new PrinterObject;
    return *printer;
}

PrinterObject::PrinterObject() = default;

PrinterObject::~PrinterObject() {
    // A document still open when the program ends is thrown away, as a job never ended.
    if (m_inDocument && m_dc) AbortDoc(m_dc);
    m_inDocument = false;
    releaseDevice();
}

// ---- fonts ------------------------------------------------------------------------------------

void PrinterObject::setFontName(std::string_view name) {
    // LF_FACESIZE has to cover the terminating NUL too, so a name of exactly that length is
    // refused instead of being cut in ensureFont. Whether such a font exists is not checked here.
    if (name.empty() || name.size() >= LF_FACESIZE)
        throw HostError(kErrInvalidValue, standardErrorText(kErrInvalidValue));
    m_fontName = std::string(name);
    m_fontDirty = true;
}

void PrinterObject::setFontSize(double points) {
    // Written as a negation so that NaN is refused too. At the limit of 2048 points the height is
    // 17067 device units, which still fits the SHORT in LOGFONT.
    if (!(points > 0) || points > 2048)
        throw HostError(kErrInvalidValue, standardErrorText(kErrInvalidValue));
    m_fontSize = points;
    m_fontDirty = true;
}

// The style setters just store and mark; however many are called, the font is rebuilt once, by the
// next ensureFont.
void PrinterObject::setFontBold(bool on) {
    m_bold = on;
    m_fontDirty = true;
}
void PrinterObject::setFontItalic(bool on) {
    m_italic = on;
    m_fontDirty = true;
}
void PrinterObject::setFontUnderline(bool on) {
    m_underline = on;
    m_fontDirty = true;
}
void PrinterObject::setFontStrikethru(bool on) {
    m_strikethru = on;
    m_fontDirty = true;
}

void PrinterObject::setDrawWidth(int width) {
    // Counted in device units whatever the ScaleMode: 6 is a hundredth of an inch.
    if (width < 1 || width > 32767) throw HostError(kErrInvalidValue, standardErrorText(kErrInvalidValue));
    m_drawWidth = width;
}

// The device comes first because a newly opened one marks the font dirty. If the font cannot be
// made, the old one stays selected and the mark stays set, so the next call tries again.
void PrinterObject::ensureFont() {
    ensureDevice();
    if (!m_fontDirty && m_font) return;
    LOGFONT lf;
    // A negative height asks for the character height without internal leading; 12 points give
    // -100.
    lf.lfHeight = SHORT(-std::lround(m_fontSize * 600.0 / 72.0));
    lf.lfWeight = SHORT(m_bold ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = m_italic;
    lf.lfUnderline = m_underline;
    lf.lfStrikeOut = m_strikethru;
    std::strncpy(lf.lfFaceName, m_fontName.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    if (!font) throw HostError(kErrInvalidValue, "Cannot make the font " + m_fontName);
    // The new font is selected before the old one is deleted, since a font must not be deleted
    // while a device context holds it.
    HFONT previous = SelectObject(m_dc, font);
    // Only the first selection returns the context's original font; releaseDevice puts that one
    // back.
    if (!m_previousFont) m_previousFont = previous;
    if (m_font) DeleteObject(m_font);
    m_font = font;
    m_fontDirty = false;
}

// ---- the device -------------------------------------------------------------------------------

void PrinterObject::ensureDevice() {
    if (m_dc) return;
    // Works from a copy, so a later setPrintSetup cannot change the paper or file of a document in
    // progress.
    m_deviceSetup = setupState();
    DEVMODE mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode.dmOrientation = m_deviceSetup.orientation;
    mode.dmPaperSize = m_deviceSetup.paperSize;
    mode.dmCopies = m_deviceSetup.copies;
    std::strncpy(mode.dmDeviceName, m_deviceSetup.printer.c_str(), CCHDEVICENAME - 1);
    // The default file name goes into the copy alone; the print setup keeps its empty path.
    if (m_deviceSetup.printer == platform::printing::kPdfPrinterName && m_deviceSetup.outputPath.empty())
        m_deviceSetup.outputPath = "tolvera-print.pdf";
    const char* output = m_deviceSetup.outputPath.empty() ? nullptr : m_deviceSetup.outputPath.c_str();
    m_dc = m_previewDotsPerInch
               ? platform::printing::createPreviewDC(m_deviceSetup.printer.c_str(), &mode, m_previewDotsPerInch)
               : CreateDC(nullptr, m_deviceSetup.printer.c_str(), output, &mode);
    // fail throws with m_dc still null, so the next call tries to open the printer again.
    if (!m_dc) fail(kErrPrinterUnavailable, "The printer \"" + m_deviceSetup.printer + "\" is not available");
    m_fontDirty = true;
}

// Undoes ensureDevice and ensureFont in reverse: original font back, own font deleted, then the
// context. The handles are cleared so that both start afresh. An open job must be ended or aborted
// before this, as m_inDocument is not touched.
void PrinterObject::releaseDevice() {
    if (!m_dc) return;
    if (m_previousFont) SelectObject(m_dc, m_previousFont);
    if (m_font) DeleteObject(m_font);
    m_font = HFONT();
    m_previousFont = HFONT();
    DeleteDC(m_dc);
    m_dc = HDC();
    m_fontDirty = true;
}

void PrinterObject::ensureDocument() {
    ensureDevice();
    if (m_inDocument) return;
    DOCINFO info;
    info.lpszDocName = "Tolvera";
    // A preview passes no output file, as it must not write one.
    if (!m_deviceSetup.outputPath.empty() && !previewing()) info.lpszOutput = m_deviceSetup.outputPath.c_str();
    // On failure m_inDocument stays false, so the next output tries StartDoc again on the same
    // device.
    if (StartDoc(m_dc, &info) <= 0) fail(kErrPrinter, "Printer error");
    m_inDocument = true;
    m_pageDrawn = false;
}

HDC PrinterObject::hDC() {
    ensureDocument();
    // What the caller draws through the handle cannot be seen here, so the page counts as drawn
    // from now on. The handle is good until the document is ended or killed.
    m_pageDrawn = true;
    return m_dc;
}

// ---- scale ------------------------------------------------------------------------------------

double PrinterObject::unitsPerTwip(bool vertical) const {
    // The direction matters for characters alone. One inch, 1440 twips, is 72 points, 600 pixels,
    // 12 characters across or 6 down, and 25.4 millimetres.
    switch (m_scaleMode) {
    case kScalePoints: return 1.0 / 20.0;
    case kScalePixels: return kDevicePerTwip;
    case kScaleCharacters: return vertical ? 1.0 / 240.0 : 1.0 / 120.0;
    case kScaleInches: return 1.0 / 1440.0;
    case kScaleMillimeters: return 1.0 / 56.692913;
    case kScaleCentimeters: return 1.0 / 566.92913;
    default: return 1.0;
    }
}

// Goes by way of twips: 1 inch is 1440 twips and so 600 device units, and so are 2.54 centimetres.
double PrinterObject::toDevice(double units, bool vertical) const {
    return units / unitsPerTwip(vertical) * kDevicePerTwip;
}

// The inverse of toDevice: 300 device units are 720 twips, or 36 in points.
double PrinterObject::fromDevice(double device, bool vertical) const {
    return device / kDevicePerTwip * unitsPerTwip(vertical);
}

void PrinterObject::setScaleMode(int mode) {
    if (mode < kScaleTwips || mode > kScaleCentimeters)
        throw HostError(kErrInvalidValue, standardErrorText(kErrInvalidValue));
    // The position is held in device units, so a new mode does not move it; 600 reads as 1440 in
    // twips and as 1 in inches.
    m_scaleMode = mode;
}

double PrinterObject::currentX() const {
    return fromDevice(m_x, false);
}
double PrinterObject::currentY() const {
    return fromDevice(m_y, true);
}
// Needs no device and checks no range; the position may lie outside the page.
void PrinterObject::setCurrentX(double x) {
    m_x = toDevice(x, false);
}
void PrinterObject::setCurrentY(double y) {
    m_y = toDevice(y, true);
}

// Asking for a size opens the device, hence the cast, and can therefore raise 484, but it does not
// start a document. The same holds for the other size and offset getters.
double PrinterObject::scaleWidth() const {
    const_cast<PrinterObject*>(this)->ensureDevice();
    return fromDevice(GetDeviceCaps(m_dc, HORZRES), false);
}

double PrinterObject::scaleHeight() const {
    const_cast<PrinterObject*>(this)->ensureDevice();
    return fromDevice(GetDeviceCaps(m_dc, VERTRES), true);
}

LONG PrinterObject::width() const {
    const_cast<PrinterObject*>(this)->ensureDevice();
    // Always twips, whatever the ScaleMode: 5100 device units across are 12240 twips, 8.5 inches.
    return std::lround(GetDeviceCaps(m_dc, PHYSICALWIDTH) / kDevicePerTwip);
}

LONG PrinterObject::height() const {
    const_cast<PrinterObject*>(this)->ensureDevice();
    return std::lround(GetDeviceCaps(m_dc, PHYSICALHEIGHT) / kDevicePerTwip);
}

LONG PrinterObject::pageOffsetX() const {
    const_cast<PrinterObject*>(this)->ensureDevice();
    return std::lround(GetDeviceCaps(m_dc, PHYSICALOFFSETX) / kDevicePerTwip);
}

LONG PrinterObject::pageOffsetY() const {
    const_cast<PrinterObject*>(this)->ensureDevice();
    return std::lround(GetDeviceCaps(m_dc, PHYSICALOFFSETY) / kDevicePerTwip);
}

// ---- text -------------------------------------------------------------------------------------

std::string PrinterObject::numberText(double value, bool integral) {
    char buffer[64];
    if (integral)
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", std::fabs(value));
    // The sign is left out of the digits and put in front at the end, so that a leading zero can
    // be dropped first: -0.5 becomes "-.5 " and 3 becomes " 3 ". A plain 0 keeps its digit.
    std::string digits = buffer;
    // Fractions print without their leading zero: " .5 ".
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return (value < 0 ? "-" : " ") + digits + " ";
}

// Measured in the device with the current font, so it opens the device but starts no document.
LONG PrinterObject::lineHeight() {
    ensureFont();
    TEXTMETRIC tm;
    GetTextMetrics(m_dc, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

// Moves the position only; a page break waits until printText has text to place, so blank lines at
// the bottom do not eject a sheet.
void PrinterObject::newLine() {
    m_x = 0;
    m_y += lineHeight();
}

void PrinterObject::nextZone() {
    ensureFont();
    TEXTMETRIC tm;
    GetTextMetrics(m_dc, &tm);
    // At least 1, so that a zero width cannot lead to a division by zero below.
    const double zone = double(kZoneColumns) * std::max<int>(tm.tmAveCharWidth, 1);
    // Moves on even from the exact start of a zone. With an average width of 50 a zone is 700:
    // from 650 it goes to 700, from 700 to 1400.
    const double next = (std::floor(m_x / zone) + 1) * zone;
    // A zone that would start beyond the right edge becomes the start of the next line.
    if (next >= GetDeviceCaps(m_dc, HORZRES))
        newLine();
    else
        m_x = next;
}

// Draws the text line by line from the current position and leaves the position just after the
// last character. Long lines are not wrapped.
void PrinterObject::printText(std::string_view text) {
    ensureFont();
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty piece, as between two breaks, draws nothing and starts no document.
        if (!piece.empty()) {
            // The break needs a position below the top, so a line taller than the page is drawn
            // there instead of ejecting one sheet after another.
            const LONG height = lineHeight();
            // A line that would run off the bottom goes onto the next page.
            if (m_pageDrawn && m_y > 0 && m_y + height > GetDeviceCaps(m_dc, VERTRES)) newPage();
            ensureDocument();
            ensureFont();
            SIZE extent{};
            GetTextExtentPoint(m_dc, piece.data(), int(piece.size()), &extent);
            // Without this the text would paint a background over what is already on the page.
            // Mode and colour are put back because hDC() hands out the same context.
            const int oldMode = SetBkMode(m_dc, TRANSPARENT);
            const COLORREF oldColor = SetTextColor(m_dc, m_foreColor);
            TextOut(m_dc, int(std::lround(m_x)), int(std::lround(m_y)), piece.data(), int(piece.size()));
            SetTextColor(m_dc, oldColor);
            SetBkMode(m_dc, oldMode);
            m_pageDrawn = true;
            m_x += extent.cx;
        }
        if (end == std::string_view::npos) break;
        newLine();
        // CR LF is one break.
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

void PrinterObject::printParts(const std::vector<PrintPart>& parts) {
    for (const PrintPart& p : parts) {
        // A Semicolon needs no branch, since printText already leaves the position right after the
        // text.
        if (const auto* text = std::get_if<std::string>(&p))
            printText(*text);
        else if (std::get<Continuation>(p) == Continuation::Comma)
            nextZone();
        else if (std::get<Continuation>(p) == Continuation::NewLine)
            newLine();
    }
    // The line ends here unless the last part was a separator. No parts at all give an empty line.
    if (parts.empty() || std::holds_alternative<std::string>(parts.back())) newLine();
}

// Splits at the same breaks as printText, so the result matches what would be printed, but it
// starts no document.
double PrinterObject::textWidth(std::string_view text) {
    ensureFont();
    LONG widest = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        SIZE extent{};
        if (!piece.empty()) GetTextExtentPoint(m_dc, piece.data(), int(piece.size()), &extent);
        widest = std::max<LONG>(widest, extent.cx);
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return fromDevice(widest, false);
}

double PrinterObject::textHeight(std::string_view text) {
    int lines = 1;
    // A CR followed by LF is skipped and its LF counted, so "a\r\nb" is 2 lines. Empty text is 1,
    // and a break at the end adds a line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
    }
    return fromDevice(double(lineHeight()) * lines, true);
}

// ---- drawing ----------------------------------------------------------------------------------

void PrinterObject::line(double x1, double y1, double x2, double y2, LineKind kind) {
    line(x1, y1, x2, y2, kind, m_foreColor);
}

void PrinterObject::line(double x1, double y1, double x2, double y2, LineKind kind, COLORREF color) {
    ensureDocument();
    const int ax = int(std::lround(toDevice(x1, false))), ay = int(std::lround(toDevice(y1, true)));
    const int bx = int(std::lround(toDevice(x2, false))), by = int(std::lround(toDevice(y2, true)));
    HPEN pen = CreatePen(PS_SOLID, m_drawWidth, color);
    HPEN oldPen = SelectObject(m_dc, pen);
    if (kind == LineKind::Line) {
        MoveToEx(m_dc, ax, ay, nullptr);
        LineTo(m_dc, bx, by);
    } else {
        // The empty stock brush keeps what lies inside a plain box visible. It belongs to the
        // system, so only the solid brush is deleted below.
        HBRUSH brush =
            kind == LineKind::FilledBox ? CreateSolidBrush(color) : HBRUSH(GetStockObject(NULL_BRUSH));
        HBRUSH oldBrush = SelectObject(m_dc, brush);
        // Both corners belong to the box.
        Rectangle(m_dc, std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1);
        SelectObject(m_dc, oldBrush);
        if (kind == LineKind::FilledBox) DeleteObject(brush);
    }
    // The old pen goes back in before the new one is deleted, as a selected pen must not be.
    SelectObject(m_dc, oldPen);
    DeleteObject(pen);
    m_pageDrawn = true;
    // Taken from the unrounded end point, so a chain of lineTo calls does not gather rounding
    // errors.
    m_x = toDevice(x2, false);
    m_y = toDevice(y2, true);
}

void PrinterObject::lineTo(double x2, double y2, LineKind kind) {
    line(currentX(), currentY(), x2, y2, kind);
}

void PrinterObject::pset(double x, double y) {
    pset(x, y, m_foreColor);
}

void PrinterObject::pset(double x, double y, COLORREF color) {
    ensureDocument();
    const int px = int(std::lround(toDevice(x, false))), py = int(std::lround(toDevice(y, true)));
    if (m_drawWidth <= 1) {
        SetPixel(m_dc, px, py, color);
    } else {
        HBRUSH brush = CreateSolidBrush(color);
        // The right and bottom edges are not filled, so width 5 at 100 covers 98 to 102. An even
        // width reaches one unit further left and up: 4 covers 98 to 101.
        const int half = m_drawWidth / 2;
        RECT dot{SHORT(px - half), SHORT(py - half), SHORT(px - half + m_drawWidth),
                 SHORT(py - half + m_drawWidth)};
        FillRect(m_dc, &dot, brush);
        DeleteObject(brush);
    }
    m_pageDrawn = true;
    m_x = toDevice(x, false);
    m_y = toDevice(y, true);
}

// ---- pages and documents ----------------------------------------------------------------------

void PrinterObject::newPage() {
    ensureDocument();
    // A page with nothing on it yet still counts: the sheet comes out blank.
    if (!m_pageDrawn) StartPage(m_dc);
    // On failure this throws before the page number and position change.
    if (EndPage(m_dc) <= 0) fail(kErrPrinter, "Printer error");
    m_pageDrawn = false;
    ++m_page;
    m_x = m_y = 0;
}

void PrinterObject::endDoc() {
    // Does nothing without a document, not even resetting the position.
    if (!m_inDocument) return;
    const int result = EndDoc(m_dc);
    // All state is reset and the device released before a failure is raised, so the next output
    // can start a new document. Font, scale and colour settings are kept.
    m_inDocument = false;
    m_page = 1;
    m_x = m_y = 0;
    releaseDevice();
    if (result <= 0) fail(kErrPrinter, "Printer error");
}

// Also works without a document: setPrintSetup and the preview calls use it to drop a device
// opened only for measuring.
void PrinterObject::killDoc() {
    if (m_inDocument) AbortDoc(m_dc);
    m_inDocument = false;
    m_page = 1;
    m_x = m_y = 0;
    releaseDevice();
}

// ---- preview ----------------------------------------------------------------------------------

void PrinterObject::startPreview(int dotsPerInch) {
    if (dotsPerInch < 1 || dotsPerInch > 600) throw HostError(kErrInvalidValue, standardErrorText(kErrInvalidValue));
    // The device was opened for the other kind of output, so it must go before the resolution
    // changes; ensureDevice then chooses by the new value.
    killDoc();
    m_previewDotsPerInch = dotsPerInch;
}

void PrinterObject::endPreview() {
    killDoc();
    m_previewDotsPerInch = 0;
}

HBITMAP PrinterObject::takePreviewPage() {
    if (!previewing() || !m_inDocument) return HBITMAP();
    // The page must be ended before its picture can be taken. This also raises the page number and
    // puts the position back at the top left.
    newPage();
    return platform::printing::takePreviewPage(m_dc);
}

} // namespace host
