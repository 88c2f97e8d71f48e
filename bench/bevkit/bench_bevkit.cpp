// Frame painting speed: the default Zized3D control frame (outline, raised 1-pixel bevel, five
// light-gray border rings, inset 1-pixel inner bevel) on a 200 x 100 panel, against one FillRect
// of the same area.
#include "bench/support/compare.h"
#include "bevkit/bevkit.h"
#include "platform/gdi.h"
#include "platform/module.h"

namespace {

constexpr RECT kPanel{0, 0, 200, 100};

_Zized3D defaultPanel() {
    _Zized3D f{};
    f.frc = kPanel;
    f.Outline = 1;
    f.BevelWidth = 1;
    f.BevelOuter = bevkit::kBevelRaised;
    f.BorderWidth = 5;
    f.BevelInner = bevkit::kBevelInset | bevkit::kBevelInnerOwnWidth;
    f.InnerBevelWidth = 1;
    return f;
}

} // namespace

int main() {
    bench::Report report("bench_bevkit");
    platform::programInstance(); // starts the library
    GLEnable();
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateBitmap(kPanel.right, kPanel.bottom, 1, 32, nullptr);
    HBITMAP previous = SelectObject(dc, bitmap);
    const _Zized3D panel = defaultPanel();
    HBRUSH brush = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    // A frame draws about a dozen lines and fills; the goal keeps it within a small multiple of
    // filling the panel once.
    report.compare({"GLDrawZized3D of a 200x100 default frame", [&] { GLDrawZized3D(dc, panel); }},
                   {"FillRect of the same area", [&] { FillRect(dc, &kPanel, brush); }}, bench::AtMost{4});
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    GLDisable();
    return report.finish();
}
