// Block transfers: PatBlt, BitBlt and StretchBlt through the raster engine.
//
// Colour conversion between a monochrome and a colour bitmap, as classic:
//   colour -> monochrome: a source pixel equal to the SOURCE DC's background colour becomes 1
//     (white), every other pixel 0 (black);
//   monochrome -> colour: 0 becomes the DESTINATION DC's text colour, 1 its background colour.
// The source DC's clip does not matter; only its surface bounds do.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

bool normalizeExtent(int& position, int& extent) {
    if (extent < 0) {
        position += extent;
        extent = -extent;
    }
    return extent > 0;
}

bool mirroredExtent(int& position, int& extent) {
    if (extent < 0) {
        position += extent + 1;
        extent = -extent;
    }
    return extent > 0;
}

BOOL patBlt(DeviceContext& dc, const Rect& area, std::uint8_t table) {
    if (ropUsesSource(table)) return FALSE;
    Pattern pattern;
    if (ropUsesPattern(table) && !realizeBrush(dc, dc.state.brush, pattern)) return TRUE; // null brush
    forEachClipRect(dc, area, [&](const Rect& r) { ropRect(*dc.surface, r, table, &pattern, nullptr); });
    return TRUE;
}

// Runs `table` over `area` of dest (surface units) with source pixel = dest pixel + offset on
// `from`, which has the format of the source DC.
BOOL transfer(DeviceContext& dest, const DeviceContext& sourceDC, const Surface& from, Rect area, int offsetX,
              int offsetY, std::uint8_t table) {
    // Only where the source exists.
    area = area.intersected(from.bounds().translated(-offsetX, -offsetY));
    if (area.empty() || !dest.surface) return TRUE;

    Pattern pattern;
    if (ropUsesPattern(table) && !realizeBrush(dest, dest.state.brush, pattern)) return TRUE;

    BlitSource source;
    source.surface = &from;
    source.offsetX = offsetX;
    source.offsetY = offsetY;
    const bool destMono = dest.surface->monochrome();
    if (from.monochrome() && !destMono) {
        source.convert = BlitSource::Convert::MonoToColor;
        source.zeroPixel = toPixel(dest.state.textColor);
        source.onePixel = toPixel(dest.state.bkColor);
    } else if (!from.monochrome() && destMono) {
        source.convert = BlitSource::Convert::ColorToMono;
        source.backgroundPixel = toPixel(sourceDC.state.bkColor);
    }

    // Within one surface, the pieces of a complex clip would overwrite each other's source:
    // read the whole source area first.
    Surface staged;
    Region region = drawingRegion(dest);
    region.intersect(area);
    if (region.empty()) return TRUE;
    if (&from == dest.surface && region.rects().size() > 1 &&
        !area.intersected(area.translated(offsetX, offsetY)).empty()) {
        staged = Surface(area.width(), area.height(), from.bitsPerPixel);
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(staged.row(y), from.row(area.top + y + offsetY) + area.left + offsetX,
                        std::size_t(area.width()) * sizeof(Pixel));
        source.surface = &staged;
        source.offsetX = -area.left;
        source.offsetY = -area.top;
    }
    for (const Rect& r : region.rects())
        ropRect(*dest.surface, r, table, &pattern, &source);
    return TRUE;
}

} // namespace

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    if (dc->kind == DcKind::Printer) return printer::patBlt(*dc, x, y, width, height, rop);
    if (!normalizeExtent(x, width) || !normalizeExtent(y, height)) return TRUE;
    return patBlt(*dc, toSurfaceRect(*dc, x, y, x + width, y + height), ropTable(rop));
}

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
            DWORD rop) {
    DeviceContext* dest = findDC(destHandle);
    if (!dest) return FALSE;
    if (dest->kind == DcKind::Printer) {
        if (!ropUsesSource(ropTable(rop))) return printer::patBlt(*dest, x, y, width, height, rop);
        DeviceContext* source = findDC(sourceHandle);
        return source ? printer::stretchBlt(*dest, x, y, width, height, *source, sourceX, sourceY, width, height, rop)
                      : FALSE;
    }
    const std::uint8_t table = ropTable(rop);
    if (width < 0) {
        x += width;
        sourceX += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        sourceY += height;
        height = -height;
    }
    if (width == 0 || height == 0) return TRUE;
    if (!ropUsesSource(table)) return patBlt(*dest, toSurfaceRect(*dest, x, y, x + width, y + height), table);
    DeviceContext* source = findDC(sourceHandle);
    if (!source || !source->surface) return FALSE;
    const Rect area = toSurfaceRect(*dest, x, y, x + width, y + height);
    return transfer(*dest, *source, *source->surface, area, source->toSurfaceX(sourceX) - area.left,
                    source->toSurfaceY(sourceY) - area.top, table);
}

// Nearest-pixel scaling: destination pixel i of n takes source pixel (2i + 1) * m / 2n of m,
// counted from the other end when the two extents have opposite signs (a mirror image). A
// negative extent counts back from the pixel at the given coordinate: (x, -w) covers the w
// pixels x - w + 1 .. x, so that (w - 1, -w) mirrors onto 0 .. w - 1.
// FIXME: the stretch modes that merge pixels when shrinking (BLACKONWHITE, WHITEONBLACK) drop
// pixels like COLORONCOLOR; merging them would keep thin lines of shrunk monochrome pictures.
BOOL StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    if (width == sourceWidth && height == sourceHeight)
        return BitBlt(destHandle, x, y, width, height, sourceHandle, sourceX, sourceY, rop);
    DeviceContext* dest = findDC(destHandle);
    if (!dest) return FALSE;
    if (dest->kind == DcKind::Printer) {
        if (!ropUsesSource(ropTable(rop))) return printer::patBlt(*dest, x, y, width, height, rop);
        DeviceContext* source = findDC(sourceHandle);
        return source ? printer::stretchBlt(*dest, x, y, width, height, *source, sourceX, sourceY, sourceWidth,
                                            sourceHeight, rop)
                      : FALSE;
    }
    const std::uint8_t table = ropTable(rop);
    const bool mirrorX = (width < 0) != (sourceWidth < 0);
    const bool mirrorY = (height < 0) != (sourceHeight < 0);
    if (!mirroredExtent(x, width) || !mirroredExtent(y, height)) return TRUE;
    const Rect area = toSurfaceRect(*dest, x, y, x + width, y + height);
    if (!ropUsesSource(table)) return patBlt(*dest, area, table);
    DeviceContext* source = findDC(sourceHandle);
    if (!source || !source->surface) return FALSE;
    if (!mirroredExtent(sourceX, sourceWidth) || !mirroredExtent(sourceY, sourceHeight)) return TRUE;
    const Surface& from = *source->surface;
    const int left = source->toSurfaceX(sourceX), top = source->toSurfaceY(sourceY);

    // Scale only the part of the destination that can be drawn.
    const Rect box = drawingRegion(*dest).bounds().intersected(area);
    if (box.empty()) return TRUE;
    Surface scaled(box.width(), box.height(), from.bitsPerPixel);
    std::vector<int> columns(std::size_t(box.width()));
    for (int i = 0; i < box.width(); ++i) {
        const int di = box.left + i - area.left;
        int si = int((2LL * di + 1) * sourceWidth / (2LL * width));
        if (mirrorX) si = sourceWidth - 1 - si;
        columns[std::size_t(i)] = left + si;
    }
    // The part of `scaled` whose source lies inside the source surface.
    int firstColumn = -1, lastColumn = -1;
    for (int i = 0; i < box.width(); ++i) {
        const int c = columns[std::size_t(i)];
        if (c >= 0 && c < from.width) {
            if (firstColumn < 0) firstColumn = i;
            lastColumn = i;
        }
    }
    int firstRow = -1, lastRow = -1;
    for (int j = 0; j < box.height(); ++j) {
        const int dj = box.top + j - area.top;
        int sj = int((2LL * dj + 1) * sourceHeight / (2LL * height));
        if (mirrorY) sj = sourceHeight - 1 - sj;
        const int r = top + sj;
        if (r < 0 || r >= from.height) continue;
        if (firstRow < 0) firstRow = j;
        lastRow = j;
        const Pixel* in = from.row(r);
        Pixel* out = scaled.row(j);
        for (int i = 0; i < box.width(); ++i) {
            const int c = columns[std::size_t(i)];
            out[i] = (c >= 0 && c < from.width) ? in[c] : 0;
        }
    }
    if (firstColumn < 0 || firstRow < 0) return TRUE;
    // Source columns and rows are monotonic, so the inside part is one rectangle.
    const Rect valid{firstColumn, firstRow, lastColumn + 1, lastRow + 1};
    return transfer(*dest, *source, scaled, valid.translated(box.left, box.top), -box.left, -box.top, table);
}
