// Printing: the printer device context, documents and pages, and the printers of the system.
//
// A printer DC comes from CreateDC(driver, printerName, output, devMode): the driver is not
// looked at; the printer name is one of platform::printing::printers() (without regard to case),
// which are the CUPS destinations plus the pseudo-printer "PDF file". Drawing on a printer DC
// goes to a PDF document page by page (Cairo); EndDoc hands the finished document to CUPS with
// `lp -d NAME FILE`, or renames it into place when the document goes to a file (the printer
// "PDF file", or DOCINFO.lpszOutput set for any printer).
//
// Geometry of the printer device (GetDeviceCaps):
//   - 600 device units per inch in both directions (LOGPIXELSX, LOGPIXELSY), so a twip is
//     0.41666 device units and a point 8.3333;
//   - the physical page is the paper (Letter 8.5 x 11 in by default, or what DEVMODE asks),
//     PHYSICALWIDTH x PHYSICALHEIGHT device units;
//   - the printable area is the page less an unprintable margin of 0.25 in on each side
//     (PHYSICALOFFSETX/Y = 150) for a CUPS printer, and the whole page for "PDF file" (a file
//     has no margin the paper path cannot reach); device point (0, 0) is the top-left corner of
//     the printable area, HORZRES x VERTRES is its size, and nothing is drawn outside it.
// Fonts and text extents are those of the screen's text engine at the printer's resolution, so
// a line measured with GetTextExtent or broken by DrawText on the printer DC prints exactly as
// measured.
//
// Raster operations on paper: drawing is vector drawing; the copy operations are exact, the
// AND / OR / XOR transfers of bitmaps use the PDF blend modes that give the same result on black
// and white (multiply, lighten, difference), and inversion inverts what is on the page.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

// ---- documents and pages ------------------------------------------------------------------

struct DOCINFO {
    SHORT cbSize = sizeof(DOCINFO);
    LPCSTR lpszDocName = nullptr; // the job title
    LPCSTR lpszOutput = nullptr;  // a file to write the PDF into instead of printing
};

// Print job results, as classic.
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// StartDoc returns a job number > 0; the others > 0 on success. Errors: SP_ERROR, with the
// reason in platform::printing::lastError(). EndDoc without pages still produces one blank page.
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc); // optional: drawing after StartDoc or EndPage starts a page by itself
int EndPage(HDC dc);
int EndDoc(HDC dc);    // finishes the document and prints it or writes it to its file
int AbortDoc(HDC dc);  // throws the document away; nothing is printed and no file is left

// Printer escapes of the older interface.
constexpr int NEWFRAME = 1;           // EndPage
constexpr int ABORTDOC = 2;           // AbortDoc
constexpr int QUERYESCSUPPORT = 8;    // inData: the escape number (a 16-bit int)
constexpr int SETABORTPROC = 9;       // accepted, the procedure is not called
constexpr int STARTDOC = 10;          // inData: the document name, inCount its length
constexpr int ENDDOC = 11;            // EndDoc
constexpr int GETPHYSPAGESIZE = 12;   // outData: POINT, the page size in device units
constexpr int GETPRINTINGOFFSET = 13; // outData: POINT, the unprintable margin at top-left
// > 0 on success, 0 for an escape that is not supported, SP_ERROR (< 0) on failure.
int Escape(HDC dc, int escape, int inCount, LPCSTR inData, void* outData);

// GetDeviceCaps indexes of the page (the display answers 0).
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// ---- the device mode: paper, orientation, copies --------------------------------------------

constexpr int CCHDEVICENAME = 32;
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_LEGAL = 5;
constexpr SHORT DMPAPER_A4 = 9;

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSpecVersion = 0x030A;
    WORD dmDriverVersion = 0;
    WORD dmSize = sizeof(DEVMODE);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;          // which of the following are set
    SHORT dmOrientation = DMORIENT_PORTRAIT;
    SHORT dmPaperSize = DMPAPER_LETTER;
    SHORT dmPaperLength = 0;     // tenths of a millimetre, with DM_PAPERLENGTH
    SHORT dmPaperWidth = 0;      // tenths of a millimetre, with DM_PAPERWIDTH
    SHORT dmScale = 100;
    SHORT dmCopies = 1;
};

// ---- previews -------------------------------------------------------------------------------

namespace platform::printing {

// A preview of a printer's pages: a DC that answers as the printer's own does (its paper, its
// 600-dpi units, its printable area) but draws each page into a colour bitmap of `dotsPerInch`
// (96, the screen's) instead of into a document, so that a page on screen costs a screen's worth
// of pixels. Documents and pages start and end as on the printer's DC; nothing is printed and no
// file is written. Null (and lastError) as CreateDC of the printer.
HDC createPreviewDC(LPCSTR device, const DEVMODE* mode, int dotsPerInch);
// The bitmap of the page last ended on a preview DC, the whole physical page white where nothing
// was drawn; the caller deletes it. A null handle when no page was ended since the last call.
HBITMAP takePreviewPage(HDC dc);

} // namespace platform::printing

// ---- the printers of the system -----------------------------------------------------------

namespace platform::printing {

// The pseudo-printer that writes the document into a PDF file (DOCINFO.lpszOutput, else the
// `output` argument of CreateDC).
constexpr const char* kPdfPrinterName = "PDF file";

// The CUPS destinations (`lpstat -e`), then "PDF file". Without CUPS only "PDF file".
std::vector<std::string> printers();
// The CUPS default destination (`lpstat -d`), else the first CUPS destination, else "PDF file".
std::string defaultPrinter();

// Why the last printing call of this program failed (CreateDC of a printer, StartDoc, EndDoc,
// submitDocument), in words for a message; "" after a success.
const std::string& lastError();

// Hands a finished file to the CUPS printer: `lp -d printer [-n copies] [-t title] -- file`,
// started without a shell. False (and lastError) when lp cannot be started or reports failure.
bool submitDocument(const std::string& printer, const std::string& file, const std::string& title,
                    int copies);

} // namespace platform::printing
