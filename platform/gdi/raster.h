// The raster engine: brushes made ready for a DC, the ternary raster operations over rows of
// pixels, colour conversions between monochrome and colour surfaces, and the clip walk that
// every drawing call goes through. Text drawing and USER use these too.
//
// All rectangles here are surface pixels unless a name says otherwise.
#pragma once

#include <cstdint>

#include "platform/gdi/objects.h"

namespace gdi {

// A brush made ready for one DC: 8x8 pixels in the destination surface's format. `masked`
// marks a hatch brush in TRANSPARENT mode: only pixels whose mask word is non-zero are drawn.
struct Pattern {
    Pixel pixels[8][8] = {};
    Pixel mask[8][8] = {};
    bool masked = false;
    bool solid = false; // all 64 pixels equal and not masked
    int originX = 0;    // surface point where pattern pixel (0, 0) lies
    int originY = 0;
};

// The pixel a colour becomes on `surface`. On monochrome surfaces a colour whose average of red,
// green and blue is 128 or more becomes white, the rest black.
inline Pixel surfacePixel(bool monochrome, COLORREF color) {
    if (!monochrome) return toPixel(color);
    unsigned sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    return sum >= 3 * 128 ? kWhitePixel : kBlackPixel;
}
inline Pixel surfacePixel(const Surface& surface, COLORREF color) {
    return surfacePixel(surface.monochrome(), color);
}

// Prepares the brush for drawing on dc. False for a null brush or a DC without a surface.
bool realizeBrush(const DeviceContext& dc, HBRUSH brush, Pattern& pattern);
// A solid pattern of one pixel value.
void solidPattern(Pixel pixel, Pattern& pattern);

// Ternary raster operation codes: the 8-bit truth table of bits 16-23 of the classic code.
// Bit (P << 2 | S << 1 | D) of the table is the result for those input bits.
constexpr std::uint8_t ropTable(DWORD rop) {
    return std::uint8_t((rop >> 16) & 0xFF);
}
constexpr bool ropUsesSource(std::uint8_t t) {
    return ((t >> 2) ^ t) & 0x33;
}
constexpr bool ropUsesPattern(std::uint8_t t) {
    return ((t >> 4) ^ t) & 0x0F;
}
constexpr bool ropUsesDest(std::uint8_t t) {
    return ((t >> 1) ^ t) & 0x55;
}
// The ternary table that does what a binary mix mode (SetROP2, 1..16) does with the pen or brush
// as the pattern. Unknown modes act as R2_COPYPEN.
std::uint8_t ropFromMixMode(int mixMode);
// One pixel through a ternary table (the slow path for single points).
Pixel applyRop(std::uint8_t table, Pixel p, Pixel s, Pixel d);

// Where the source pixels of a block transfer come from and how they convert.
struct BlitSource {
    const Surface* surface = nullptr;
    int offsetX = 0; // source pixel = destination pixel + offset
    int offsetY = 0;
    enum class Convert : std::uint8_t { None, MonoToColor, ColorToMono } convert = Convert::None;
    Pixel zeroPixel = 0;       // MonoToColor: what a 0 bit becomes (the destination's text colour)
    Pixel onePixel = 0;        // MonoToColor: what a 1 bit becomes (the destination's background)
    Pixel backgroundPixel = 0; // ColorToMono: the source pixel that becomes 1 (source background)
};

// Runs the operation over `rect` of `dest` (already clipped). `pattern` may be null when the
// table does not use it, `source` when it does not use the source. Handles a source that is
// the destination itself, overlapping or not, as if the source were read first.
void ropRect(Surface& dest, const Rect& rect, std::uint8_t table, const Pattern* pattern,
             const BlitSource* source);

// Fills with one pixel value (fast path of PATCOPY with a solid brush).
void fillRect(Surface& dest, const Rect& rect, Pixel pixel);

// The rectangles of the DC's drawing area (visible ∩ clip ∩ surface) that meet `rect`
// (surface units), each already intersected with it.
template <class Fn> void forEachClipRect(const DeviceContext& dc, const Rect& rect, Fn&& fn);

// Surface bounds ∩ visible ∩ clip as a region (surface units).
Region drawingRegion(const DeviceContext& dc);

// True when the surface pixel may be drawn (inside surface, visible area and clip).
inline bool pointDrawable(const DeviceContext& dc, int x, int y) {
    if (!dc.surface || x < 0 || y < 0 || x >= dc.surface->width || y >= dc.surface->height) return false;
    if (!dc.visible.contains(x, y)) return false;
    return !dc.state.clip || dc.state.clip->contains(x - dc.originX, y - dc.originY);
}

// Logical rectangle to surface units (edges kept as given, so an inverted rectangle stays empty).
inline Rect toSurfaceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
    return {dc.toSurfaceX(left), dc.toSurfaceY(top), dc.toSurfaceX(right), dc.toSurfaceY(bottom)};
}

// Fills a logical rectangle of dc with a brush through a ternary table, clipped.
void patternRect(DeviceContext& dc, const Rect& surfaceRect, const Pattern& pattern, std::uint8_t table);

// ---- implementation of the template --------------------------------------------------------

template <class Fn> void forEachClipRect(const DeviceContext& dc, const Rect& rect, Fn&& fn) {
    if (!dc.surface || rect.empty()) return;
    Rect area = rect.intersected(dc.surface->bounds());
    if (area.empty()) return;
    if (!dc.state.clip) {
        for (const Rect& v : dc.visible.rects()) {
            Rect r = v.intersected(area);
            if (!r.empty()) fn(r);
        }
        return;
    }
    Region region = drawingRegion(dc);
    for (const Rect& v : region.rects()) {
        Rect r = v.intersected(area);
        if (!r.empty()) fn(r);
    }
}

} // namespace gdi
