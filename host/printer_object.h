// The Printer object of the host form run time: a page the program writes on with a current
// position, fonts and scale, in the printer's own device (platform/printing.h) chosen in print
// setup.
//
// Coordinates (CurrentX, CurrentY, Line, PSet, TextWidth, ScaleWidth...) are in the units of
// ScaleMode, twips unless changed, measured from the top-left corner of the printable area; the
// unprintable margin around it is pageOffsetX/Y (twips). Width and Height are the whole sheet in
// twips.
//
// A document starts with the first output and goes to the printer (or the PDF file) at EndDoc;
// KillDoc throws it away. Output after EndDoc starts a new document. A printer that cannot be
// opened or a job that cannot be handed over is a host::HostError the program can trap (484 and
// 482); a value out of range is 380.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/gdi.h"

namespace host {

// The device chosen in print setup. The printer is a name of platform::printing::printers();
// "PDF file" writes the document into outputPath. A program starts with WIN.INI's
//     [windows]
//     device=Office,,
//     device=PDF file,,/home/me/labels.pdf
// (the name before the first comma; for "PDF file" the file after the second), else "PDF file".
struct PrintSetup {
    std::string printer = "PDF file";
    std::string outputPath; // "" for "PDF file": tolvera-print.pdf in the current directory
    SHORT orientation = 1;  // DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE
    SHORT paperSize = 1;    // DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4
    SHORT copies = 1;
};
PrintSetup printSetupFromProfile();
const PrintSetup& printSetup(); // from the profile at the first call
// Takes effect with the next document; a document in progress keeps its device.
void setPrintSetup(const PrintSetup& setup);

// The classic print separators: ";" keeps the position after the text, "," moves it to the next
// print zone (14 columns of the font's average character width); NewLine ends the line.
enum class Continuation : std::uint8_t { NewLine, Semicolon, Comma };

enum class LineKind : std::uint8_t { Line, Box, FilledBox };

// ScaleMode values.
constexpr int kScaleTwips = 1;
constexpr int kScalePoints = 2;
constexpr int kScalePixels = 3;     // printer device units
constexpr int kScaleCharacters = 4; // 120 twips across, 240 down
constexpr int kScaleInches = 5;
constexpr int kScaleMillimeters = 6;
constexpr int kScaleCentimeters = 7;

class PrinterObject {
public:
    using PrintPart = std::variant<std::string, Continuation>;

    PrinterObject();
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    // ---- fonts (set on the next output) ----
    std::string fontName() const { return m_fontName; }
    void setFontName(std::string_view name);
    double fontSize() const { return m_fontSize; } // points
    void setFontSize(double points);
    bool fontBold() const { return m_bold; }
    void setFontBold(bool on);
    bool fontItalic() const { return m_italic; }
    void setFontItalic(bool on);
    bool fontUnderline() const { return m_underline; }
    void setFontUnderline(bool on);
    bool fontStrikethru() const { return m_strikethru; }
    void setFontStrikethru(bool on);

    // ---- position and scale ----
    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);
    int scaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode); // 1 to 7; 380 otherwise
    double scaleWidth() const;   // the printable area in ScaleMode units
    double scaleHeight() const;
    LONG width() const; // the sheet, twips
    LONG height() const;
    LONG pageOffsetX() const; // the unprintable margin at the left and top, twips
    LONG pageOffsetY() const;
    int page() const { return m_page; }
    COLORREF foreColor() const { return m_foreColor; }
    void setForeColor(COLORREF color) { m_foreColor = color; }
    int drawWidth() const { return m_drawWidth; } // device units
    void setDrawWidth(int width);

    // ---- output ----
    // Print a; b, c;  is  print("a", Semicolon, "b", Comma, "c", Semicolon). Numbers print as
    // classic: a blank (or the minus sign) before and a blank after.
    template <class... Items> void print(const Items&... items) {
        std::vector<PrintPart> parts;
        (parts.push_back(part(items)), ...);
        printParts(parts);
    }
    void printParts(const std::vector<PrintPart>& parts);
    double textWidth(std::string_view text);  // the longest line, ScaleMode units
    double textHeight(std::string_view text); // every line, ScaleMode units
    void line(double x1, double y1, double x2, double y2, LineKind kind = LineKind::Line);
    void line(double x1, double y1, double x2, double y2, LineKind kind, COLORREF color);
    void lineTo(double x2, double y2, LineKind kind = LineKind::Line); // from the current position
    void pset(double x, double y);
    void pset(double x, double y, COLORREF color);
    void newPage();
    void endDoc();
    void killDoc();
    bool inDocument() const { return m_inDocument; }
    // The printer's device context (made when first needed), as Printer.hDC.
    HDC hDC();

    // ---- preview ----
    // From startPreview until endPreview the Printer's documents go into page pictures of
    // `dotsPerInch` instead of to the printer: the device answers as the chosen printer's does
    // (its paper, units and printable area), and nothing is printed or written. Both throw away
    // a document in progress.
    void startPreview(int dotsPerInch);
    void endPreview();
    bool previewing() const { return m_previewDotsPerInch > 0; }
    // Ends the page in progress of a preview (a blank one when nothing was drawn) and gives its
    // picture, which the caller deletes; null outside a preview's document.
    HBITMAP takePreviewPage();

private:
    static PrintPart part(Continuation c) { return c; }
    static PrintPart part(const std::string& s) { return s; }
    static PrintPart part(std::string_view s) { return std::string(s); }
    static PrintPart part(const char* s) { return std::string(s); }
    template <class T> static PrintPart part(const T& number) requires std::is_arithmetic_v<T> {
        return numberText(double(number), std::is_integral_v<T>);
    }
    static std::string numberText(double value, bool integral);

    void ensureDevice();
    void ensureDocument();
    void ensureFont();
    void releaseDevice();
    void printText(std::string_view text);
    void newLine();
    void nextZone();
    LONG lineHeight();
    double toDevice(double units, bool vertical) const; // ScaleMode units to device units
    double fromDevice(double device, bool vertical) const;
    double unitsPerTwip(bool vertical) const;

    HDC m_dc;
    bool m_inDocument = false;
    bool m_pageDrawn = false;
    PrintSetup m_deviceSetup;
    std::string m_fontName = "Arial";
    double m_fontSize = 12;
    bool m_bold = false, m_italic = false, m_underline = false, m_strikethru = false;
    HFONT m_font;
    HFONT m_previousFont;
    bool m_fontDirty = true;
    double m_x = 0, m_y = 0; // device units
    int m_scaleMode = kScaleTwips;
    int m_page = 1;
    COLORREF m_foreColor = 0;
    int m_drawWidth = 1;
    int m_previewDotsPerInch = 0;
};

// The program's Printer.
PrinterObject& Printer();

} // namespace host
