// Brushes and pens, and the realisation of a brush for the DC it draws on.
//
// Pattern pixels for a surface point (x, y) are pattern[(y - oy) & 7][(x - ox) & 7], where
// (ox, oy) is the DC's brush origin in device units (SetBrushOrg) mapped to the surface: for a
// window DC that is relative to the window's client origin, so a window's patterns line up
// with its own client area whatever its place on the screen.
#include "platform/common/debug_log.h"
#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// Turns brush and pen parameters into objects in the shared object table, and turns a brush handle
// into an 8x8 tile of pixels when a DC draws. The Create functions check their input, fill an
// object and hand its ownership to the table, returning only a handle. Nothing about the target is
// fixed then: realizeBrush reads the DC's surface format, colours, background mode and origins on
// each call, so one brush can give different pixels on different DCs.
bool hatchBit(int hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;     // "\"
    case HS_BDIAGONAL: return x + y == 7; // "/"
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

HBRUSH addBrush(std::unique_ptr<BrushObject> brush) {
    return HBRUSH(addObject(std::move(brush)));
}

} // namespace

// False means there is nothing to paint with: an unknown handle, a null brush or a DC without a
// surface. Callers must test it before they use the pattern.
bool realizeBrush(const DeviceContext& dc, HBRUSH handle, Pattern& pattern) {
    const BrushObject* brush = findBrush(handle);
    if (!brush || brush->style == BS_NULL || !dc.surface) return false;
    const bool mono = dc.surface->monochrome();
    // With a brush origin of 3 and a DC origin of 100 this is 103, so surface column 103 takes
    // pattern column 0 and column 102 takes (102 - 103) & 7 = 7.
    pattern.originX = dc.state.brushOrg.x + dc.originX;
    pattern.originY = dc.state.brushOrg.y + dc.originY;
    pattern.masked = false;
    switch (brush->style) {
    case BS_SOLID: solidPattern(surfacePixel(mono, brush->color), pattern); return true;
    case BS_HATCHED: {
        const Pixel line = surfacePixel(mono, brush->color);
        const Pixel back = surfacePixel(mono, dc.state.bkColor);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = hatchBit(brush->hatch, x, y);
                pattern.pixels[y][x] = on ? line : back;
                pattern.mask[y][x] = on ? ~Pixel(0) : 0;
            }
        // The mask is filled in either mode; this flag says whether the gaps between the lines
        // stay unpainted or get the background colour.
        pattern.masked = dc.state.bkMode == TRANSPARENT;
        pattern.solid = false;
        return true;
    }
    case BS_PATTERN: {
        const Surface& bits = brush->pattern;
        const Pixel zero = surfacePixel(mono, dc.state.textColor);
        const Pixel one = surfacePixel(mono, dc.state.bkColor);
        bool same = true;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                Pixel p = bits.row(y)[x];
                if (bits.monochrome())
                    p = p ? one : zero;
                else if (mono)
                    p = surfacePixel(true, toColorRef(p));
                pattern.pixels[y][x] = p;
                // Compared after conversion, so a two-colour bitmap also counts as solid when the
                // DC's text and background colours are equal.
                same = same && p == pattern.pixels[0][0];
            }
        pattern.solid = same;
        return true;
    }
    default: return false;
    }
}

} // namespace gdi

using namespace gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_SOLID;
    // Drops the high byte of the COLORREF: 0x02FF0000 is kept as 0x00FF0000.
    brush->color = color & 0x00FFFFFF;
    return addBrush(std::move(brush));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        platform::debugLog("CreateHatchBrush: unknown hatch %d", hatch);
        return nullptr;
    }
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_HATCHED;
    brush->color = color & 0x00FFFFFF;
    brush->hatch = hatch;
    return addBrush(std::move(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const BitmapObject* source = findBitmap(bitmap);
    // An empty bitmap must be refused, because the % below would divide by zero.
    if (!source || source->surface.width <= 0 || source->surface.height <= 0) return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_PATTERN;
    const Surface& s = source->surface;
    // The brush gets its own pixels, so the bitmap can be changed or deleted afterwards. Of a
    // larger bitmap only the top left 8x8 is used.
    brush->pattern = Surface(8, 8, s.bitsPerPixel);
    // A bitmap smaller than 8x8 repeats to fill the pattern.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            brush->pattern.row(y)[x] = s.row(y % s.height)[x % s.width];
    return addBrush(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    // For this style lbHatch carries a bitmap handle, not a hatch number.
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(WORD(lb->lbHatch)));
    case BS_NULL: {
        auto brush = std::make_unique<BrushObject>();
        brush->style = BS_NULL;
        return addBrush(std::move(brush));
    }
    default: return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        platform::debugLog("CreatePen: unknown style %d", style);
        return nullptr;
    }
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // A negative width is taken as 0, while an unknown style fails.
    pen->width = width < 0 ? 0 : width;
    pen->color = color & 0x00FFFFFF;
    return HPEN(addObject(std::move(pen)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return nullptr;
    return CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}
