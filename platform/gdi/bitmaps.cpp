// Bitmaps: 1-bit monochrome and 32-bit colour.
//
// The bits of GetBitmapBits/SetBitmapBits are rows top first, each padded to a multiple of 16
// bits as classic: monochrome rows hold one bit per pixel, most significant bit leftmost, 1 for
// white; colour rows hold one 32-bit little-endian word per pixel, 0x00RRGGBB (bytes blue,
// green, red, 0). CreateBitmap also reads 24-bit rows (blue, green, red); other depths make a
// colour bitmap whose initial bits are ignored.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/gdi/objects.h"

namespace gdi {

namespace {

constexpr long long kMaxPixels = 64LL * 1024 * 1024;

int rowBytes(int width, int depth) {
    return ((width * depth + 15) / 16) * 2;
}
int rowBytes(const Surface& s) {
    return rowBytes(s.width, s.monochrome() ? 1 : 32);
}

std::vector<BYTE> encode(const Surface& s) {
    const int stride = rowBytes(s);
    std::vector<BYTE> out(std::size_t(stride) * std::size_t(s.height), 0);
    for (int y = 0; y < s.height; ++y) {
        BYTE* row = out.data() + std::size_t(y) * std::size_t(stride);
        const Pixel* px = s.row(y);
        if (s.monochrome()) {
            for (int x = 0; x < s.width; ++x)
                if (px[x]) row[x >> 3] |= BYTE(0x80 >> (x & 7));
        } else {
            std::memcpy(row, px, std::size_t(s.width) * 4);
        }
    }
    return out;
}

// Reads rows of `depth` bits per pixel (1, 24 or 32) into the surface.
void decode(Surface& s, const BYTE* bits, int depth) {
    const int stride = rowBytes(s.width, depth);
    for (int y = 0; y < s.height; ++y) {
        const BYTE* row = bits + std::size_t(y) * std::size_t(stride);
        Pixel* px = s.row(y);
        for (int x = 0; x < s.width; ++x) {
            Pixel p;
            if (depth == 1) {
                p = (row[x >> 3] & (0x80 >> (x & 7))) ? kWhitePixel : kBlackPixel;
            } else if (depth == 24) {
                const BYTE* b = row + x * 3;
                p = Pixel(b[0]) | (Pixel(b[1]) << 8) | (Pixel(b[2]) << 16);
            } else {
                std::memcpy(&p, row + x * 4, 4);
                p &= 0x00FFFFFF;
            }
            if (s.monochrome() && depth != 1) p = p ? kWhitePixel : kBlackPixel;
            px[x] = p;
        }
    }
}

HBITMAP makeBitmap(int width, int height, int bitsPerPixel) {
    if (width < 0 || height < 0 || width > 32767 || height > 32767 ||
        (long long)width * height > kMaxPixels) {
        platform::debugLog("bitmap of %dx%d refused", width, height);
        return nullptr;
    }
    auto bitmap = std::make_unique<BitmapObject>();
    if (width == 0 || height == 0)
        bitmap->surface = Surface(1, 1, 1); // as classic: a 1x1 monochrome bitmap
    else
        bitmap->surface = Surface(width, height, bitsPerPixel == 1 ? 1 : 32);
    return HBITMAP(addObject(std::move(bitmap)));
}

} // namespace

} // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    const int depth = int(planes == 0 ? 1 : planes) * int(bitsPerPixel);
    HBITMAP h = makeBitmap(width, height, depth == 1 ? 1 : 32);
    if (h && bits && width > 0 && height > 0 && (depth == 1 || depth == 24 || depth == 32))
        decode(findBitmap(h)->surface, static_cast<const BYTE*>(bits), depth);
    return h;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
    DeviceContext* dc = findDC(h);
    if (!dc) return nullptr;
    // The classic trap: a memory DC that still holds its 1x1 monochrome bitmap makes monochrome ones.
    const bool mono = dc->kind == DcKind::Memory && dc->surface && dc->surface->monochrome();
    return makeBitmap(width, height, mono ? 1 : 32);
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height) {
    return CreateCompatibleBitmap(dc, width, height);
}

LONG GetBitmapBits(HBITMAP h, LONG byteCount, void* bits) {
    BitmapObject* bitmap = findBitmap(h);
    if (!bitmap || !bits || byteCount <= 0) return 0;
    std::vector<BYTE> all = encode(bitmap->surface);
    const std::size_t n = std::min<std::size_t>(std::size_t(byteCount), all.size());
    std::memcpy(bits, all.data(), n);
    return LONG(n);
}

LONG SetBitmapBits(HBITMAP h, DWORD byteCount, const void* bits) {
    BitmapObject* bitmap = findBitmap(h);
    if (!bitmap || !bits || byteCount == 0) return 0;
    Surface& s = bitmap->surface;
    std::vector<BYTE> all = encode(s);
    const std::size_t n = std::min<std::size_t>(byteCount, all.size());
    std::memcpy(all.data(), bits, n);
    decode(s, all.data(), s.monochrome() ? 1 : 32);
    return LONG(n);
}

DWORD GetBitmapDimension(HBITMAP h) {
    // No bitmap carries a physical size here (SetBitmapDimension is not offered).
    (void)findBitmap(h);
    return 0;
}
