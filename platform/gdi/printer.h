// The printer device inside GDI: printer DCs draw with Cairo into a PDF document instead of into
// a pixel surface. The public drawing functions hand a printer DC (dc.kind == DcKind::Printer) to
// the functions here; a printer DC has no surface, so nothing of the raster engine touches it.
//
// Coordinates: logical units go to device units by the DC's origins as on every DC; device
// units are 1/600 inch with (0, 0) at the top-left corner of the printable area.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/objects.h"

namespace gdi::printer {

constexpr int kDotsPerInch = 600;
constexpr int kMarginDots = 150; // a printer's unprintable margin, 0.25 inch on each side

// The page of a printer DC, in device units.
struct PageGeometry {
    int physicalWidth = 8 * kDotsPerInch + kDotsPerInch / 2; // Letter
    int physicalHeight = 11 * kDotsPerInch;
    int offsetX = kMarginDots;
    int offsetY = kMarginDots;
    int printableWidth() const { return physicalWidth - 2 * offsetX; }
    int printableHeight() const { return physicalHeight - 2 * offsetY; }
};

enum class DocumentState : std::uint8_t { Idle, Open, InPage };

// Where the PDF stream of a document goes, so that a full disk is seen as such.
struct PdfSink {
    int fd = -1;
    bool failed = false;
    int error = 0;
};

// What a printer DC owns (DeviceContext::owner points at it).
struct PrinterDevice {
    std::string printerName; // as listed by printers()
    bool toFileOnly = false; // the "PDF file" printer
    bool informationOnly = false; // CreateIC: answers questions, draws nothing
    std::string defaultOutput;    // CreateDC's output argument
    PageGeometry page;
    int copies = 1;

    DocumentState state = DocumentState::Idle;
    std::string title;
    std::string finalPath;   // the file the user chose, "" when the document goes to CUPS
    std::string workingPath; // the PDF being written
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    PdfSink sink;
    int previewDotsPerInch = 0; // a preview: pages go into bitmaps of this resolution
    HBITMAP previewPage;        // the last page a preview ended, until it is taken
    int pagesDone = 0;
    int jobNumber = 0;
};

PrinterDevice* deviceOf(const DeviceContext& dc);

// Made by CreateDC / CreateIC for a printer name; null (and lastError) when there is no such
// printer or the device mode is unusable.
HDC createPrinterDC(LPCSTR device, LPCSTR output, const void* devMode, bool informationOnly);
// The DC's device, for the functions of the printing header.
PrinterDevice* printerOf(HDC h);
// Called by DeleteDC before the DC goes: an open document is aborted.
void destroyPrinterDC(DeviceContext& dc);
int deviceCaps(const DeviceContext& dc, int index);

// The Cairo context of the page being drawn, starting a page when none is open; null when the DC
// has no open document (drawing outside a document is dropped, as classic printers do).
cairo_t* pageContext(DeviceContext& dc);
// Sets the Cairo clip to the DC's printable area and application clip (device units). Call
// between cairo_save and cairo_restore.
void applyClip(DeviceContext& dc, cairo_t* cr);
void setColor(cairo_t* cr, COLORREF color);

// ---- drawing (printer_draw.cpp, printer_text.cpp) -------------------------------------------

int fillRect(DeviceContext& dc, const RECT& rect, HBRUSH brush);
int frameRect(DeviceContext& dc, const RECT& rect, HBRUSH brush);
void invertRect(DeviceContext& dc, const RECT& rect);
COLORREF setPixel(DeviceContext& dc, int x, int y, COLORREF color);
BOOL lineTo(DeviceContext& dc, int x, int y); // moves the current position too
BOOL polyline(DeviceContext& dc, const POINT* points, int count);
BOOL polygon(DeviceContext& dc, const POINT* points, int count);
BOOL roundedShape(DeviceContext& dc, int left, int top, int right, int bottom, int ellipseWidth,
                  int ellipseHeight);
BOOL patBlt(DeviceContext& dc, int x, int y, int width, int height, DWORD rop);
// Source pixels (sourceX, sourceY, sourceWidth x sourceHeight, logical units of `source`) scaled
// onto the destination rectangle; negative extents mirror.
BOOL stretchBlt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& source,
                int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
int drawTextLine(DeviceContext& dc, const TextLine& line);

} // namespace gdi::printer
