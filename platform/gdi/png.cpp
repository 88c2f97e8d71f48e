// PNG export of surfaces (libpng): 8-bit RGB, no alpha.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/gdi/raster.h"

namespace gdi {

bool savePng(const Surface& surface, const Rect& areaIn, const std::string& path) {
    const Rect area = areaIn.intersected(surface.bounds());
    if (area.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        platform::debugLog("savePng: cannot create %s", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Constructed before setjmp, so a jump back from a libpng error does not skip the vector's
    // destructor.
    std::vector<png_byte> row(std::size_t(area.width()) * 3);
    bool ok = false;
    // setjmp returns 0 on the first pass; a libpng error in the block jumps back here with a
    // nonzero value, which skips the block and goes on to the cleanup.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(area.width()), png_uint_32(area.height()), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = area.top; y < area.bottom; ++y) {
            const Pixel* px = surface.row(y) + area.left;
            for (int x = 0; x < area.width(); ++x) {
                // The casts keep the low 8 bits, so 0xFF8040 is stored as the bytes FF, 80, 40.
                row[std::size_t(x) * 3] = png_byte(px[x] >> 16);
                row[std::size_t(x) * 3 + 1] = png_byte(px[x] >> 8);
                row[std::size_t(x) * 3 + 2] = png_byte(px[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        // Set after the last libpng call in the block, so an error in any of them leaves it false.
        ok = true;
    }
    // Reached on success and failure alike; a struct that was not created is passed as a null
    // pointer.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered output, so a full disk may show up only here.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        platform::debugLog("savePng: writing %s failed", path.c_str());
        // Leaves no truncated PNG behind.
        std::remove(path.c_str());
    }
    return ok;
}

} // namespace gdi

using namespace gdi;

BOOL SaveBitmapAsPng(HBITMAP bitmap, LPCSTR path) {
    const BitmapObject* b = findBitmap(bitmap);
    // A null path must be stopped here, because savePng takes a std::string, which cannot be built
    // from null.
    if (!b || !path) return FALSE;
    return savePng(b->surface, b->surface.bounds(), path) ? TRUE : FALSE;
}

// `area` is in logical units of the DC; what the DC shows there is written, clamped to its surface.
BOOL SaveDCAreaAsPng(HDC h, const RECT* area, LPCSTR path) {
    const DeviceContext* dc = findDC(h);
    if (!dc || !dc->surface || !area || !path) return FALSE;
    return savePng(*dc->surface, toSurfaceRect(*dc, area->left, area->top, area->right, area->bottom), path)
               ? TRUE
               : FALSE;
}
