// Filling and framing rectangles with brushes, inversions, focus rectangles and single pixels.
// These ignore the mix mode (SetROP2), as classic.
#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

// Raster operation codes are truth tables over pattern (0xF0), source (0xCC) and destination
// (0xAA). Copying the pattern is thus 0xF0 itself, pattern XOR destination is 0xF0 ^ 0xAA = 0x5A,
// and NOT destination is 0x55.
constexpr std::uint8_t kPatCopy = 0xF0;
constexpr std::uint8_t kPatInvert = 0x5A;
constexpr std::uint8_t kDstInvert = 0x55;

void invertArea(DeviceContext& dc, const Rect& area) {
    // The result depends on the destination alone, so neither pattern nor source is passed.
    forEachClipRect(dc, area, [&](const Rect& r) { ropRect(*dc.surface, r, kDstInvert, nullptr, nullptr); });
}

} // namespace

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = findDC(h);
    if (!dc || !rect) return 0;
    if (dc->kind == DcKind::Printer) return printer::fillRect(*dc, *rect, brush);
    Pattern pattern;
    // With no pattern to paint, the result still tells a live brush (1, nothing drawn) from a
    // handle that names no brush (0).
    if (!realizeBrush(*dc, brush, pattern)) return findBrush(brush) ? 1 : 0;
    patternRect(*dc, toSurfaceRect(*dc, rect->left, rect->top, rect->right, rect->bottom), pattern, kPatCopy);
    return 1;
}

int ZizedRect(HDC h, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = findDC(h);
    if (!dc || !rect) return 0;
    if (dc->kind == DcKind::Printer) return printer::frameRect(*dc, *rect, brush);
    Pattern pattern;
    if (!realizeBrush(*dc, brush, pattern)) return findBrush(brush) ? 1 : 0;
    const Rect r = toSurfaceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.empty()) return 1;
    // The strips overlap at the corners, which is harmless because a pattern copy gives the same
    // pixel twice. A surface rectangle 10,10,20,15 gets rows 10 and 14 and columns 10 and 19:
    // right and bottom are exclusive.
    patternRect(*dc, {r.left, r.top, r.right, r.top + 1}, pattern, kPatCopy);
    patternRect(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, pattern, kPatCopy);
    patternRect(*dc, {r.left, r.top, r.left + 1, r.bottom}, pattern, kPatCopy);
    patternRect(*dc, {r.right - 1, r.top, r.right, r.bottom}, pattern, kPatCopy);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return ZizedRect(dc, rect, brush);
}

void InvertRect(HDC h, const RECT* rect) {
    DeviceContext* dc = findDC(h);
    if (!dc || !rect) return;
    if (dc->kind == DcKind::Printer) return printer::invertRect(*dc, *rect);
    invertArea(*dc, toSurfaceRect(*dc, rect->left, rect->top, rect->right, rect->bottom));
}

// Every other pixel of the one-pixel frame, starting with the top-left corner, inverted. The
// four sides share no pixel, so each frame pixel is inverted at most once and a second call
// restores the pixels exactly.
void DrawFocusRect(HDC h, const RECT* rect) {
    DeviceContext* dc = findDC(h);
    if (!dc || !rect || !dc->surface) return;
    const Rect r = toSurfaceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (r.empty()) return;
    Pattern dots;
    // XOR with white flips a pixel and XOR with black leaves it, so only cells with an even x + y
    // invert.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            dots.pixels[y][x] = ((x + y) & 1) ? kBlackPixel : kWhitePixel;
    // Anchoring the pattern at the corner makes that pixel a white cell, and gives a second call
    // on the same rectangle the same dots to undo.
    dots.originX = r.left;
    dots.originY = r.top;
    patternRect(*dc, {r.left, r.top, r.right, r.top + 1}, dots, kPatInvert);
    // At height 1 the bottom row is the top row, and a second XOR would erase the dots just drawn.
    if (r.height() > 1) patternRect(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, dots, kPatInvert);
    // The sides leave out both corner rows, so a height of 2 has nothing left for them.
    if (r.height() > 2) {
        patternRect(*dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, dots, kPatInvert);
        if (r.width() > 1)
            patternRect(*dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, dots, kPatInvert);
    }
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DeviceContext* dc = findDC(h);
    if (!dc) return CLR_INVALID;
    if (dc->kind == DcKind::Printer) return printer::setPixel(*dc, x, y, color);
    const int sx = dc->toSurfaceX(x), sy = dc->toSurfaceY(y);
    // This test has to come before the unchecked row(sy)[sx] access below.
    if (!pointDrawable(*dc, sx, sy)) return CLR_INVALID;
    // Only the three colour bytes count; the top byte of a COLORREF is dropped.
    const Pixel p = surfacePixel(*dc->surface, color & 0x00FFFFFF);
    dc->surface->row(sy)[sx] = p;
    // Returns the colour as stored in the surface's pixel format, which may differ from the one
    // asked for.
    return toColorRef(p);
}

COLORREF GetPixel(HDC h, int x, int y) {
    DeviceContext* dc = findDC(h);
    if (!dc) return CLR_INVALID;
    const int sx = dc->toSurfaceX(x), sy = dc->toSurfaceY(y);
    if (!pointDrawable(*dc, sx, sy)) return CLR_INVALID;
    return toColorRef(dc->surface->row(sy)[sx]);
}
