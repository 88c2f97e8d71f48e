// GDI fills and block transfers over a 1024x768 32-bit surface against memset/memcpy of the
// same bytes.
#include <cstring>
#include <vector>

#include "bench/support/compare.h"
#include "platform/gdi.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight * 4;

struct Surface32 {
    Surface32() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        previous = SelectObject(dc, HGDIOBJ(bitmap));
    }
    ~Surface32() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

} // namespace

int main() {
    bench::Report report("bench_gdi");
    std::vector<unsigned char> from(kBytes, 1), to(kBytes);
    int value = 0;
    bench::Side memsetSide{"memset of as many bytes", [&] {
                               std::memset(to.data(), ++value & 0xFF, kBytes);
                               asm volatile("" : : "r"(to.data()) : "memory");
                           }};
    bench::Side memcpySide{"memcpy of as many bytes", [&] {
                               std::memcpy(to.data(), from.data(), kBytes);
                               asm volatile("" : : "r"(to.data()) : "memory");
                           }};
    {
        Surface32 s;
        HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
        const RECT all{0, 0, kWidth, kHeight};
        report.compare({"FillRect of 1024x768", [&] { FillRect(s.dc, &all, brush); }}, memsetSide, bench::AtMost{2});
        DeleteObject(brush);
    }
    {
        Surface32 source, dest;
        PatBlt(source.dc, 0, 0, kWidth, kHeight, WHITENESS);
        report.compare({"BitBlt SRCCOPY of 1024x768",
                        [&] { BitBlt(dest.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY); }},
                       memcpySide, bench::AtMost{2});
        // PSDPxax: where the source is white the destination stays, elsewhere the pattern shows.
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10));
        HBRUSH old = SelectObject(dest.dc, hatch);
        for (int i = 0; i < kWidth; i += 7) {
            RECT band{SHORT(i), 0, SHORT(i + 3), kHeight};
            FillRect(source.dc, &band, HBRUSH(GetStockObject(WHITE_BRUSH)));
        }
        report.compare({"BitBlt 0x00B8074A (pattern, source, destination) of 1024x768",
                        [&] { BitBlt(dest.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, 0x00B8074A); }},
                       memcpySide, bench::AtMost{4});
        SelectObject(dest.dc, old);
        DeleteObject(hatch);
    }
    return report.finish();
}
