// Frame painting speed: the default Zized3D control frame (outline, raised 1-pixel bevel,
// five light-gray border rings, inset 1-pixel inner bevel) on a 200 x 100 panel, drawn 10,000
// times, against one FillRect of the same area measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bevkit/bevkit.h"
#include "platform/gdi.h"
#include "platform/module.h"

namespace {

constexpr int kPanels = 10000;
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

struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HBITMAP previous;
    Canvas() {
        platform::programInstance(); // starts the library
        GLEnable();
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateBitmap(kPanel.right, kPanel.bottom, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        GLDisable();
    }
};

void zized3DPanel(benchmark::State& state) {
    Canvas canvas;
    _Zized3D panel = defaultPanel();
    for (auto _ : state)
        GLDrawZized3D(canvas.dc, panel);
}
BENCHMARK(zized3DPanel);

void fillRectBaseline(benchmark::State& state) {
    Canvas canvas;
    HBRUSH brush = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    for (auto _ : state)
        FillRect(canvas.dc, &kPanel, brush);
}
BENCHMARK(fillRectBaseline);

// 10,000 panels and 10,000 fills per iteration, timed side by side: the ratio is the figure.
void panelsAgainstFillRect(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Canvas canvas;
    _Zized3D panel = defaultPanel();
    HBRUSH brush = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    double panelSeconds = 0;
    double fillSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kPanels; ++i)
            GLDrawZized3D(canvas.dc, panel);
        auto middle = Clock::now();
        for (int i = 0; i < kPanels; ++i)
            FillRect(canvas.dc, &kPanel, brush);
        auto end = Clock::now();
        panelSeconds += std::chrono::duration<double>(middle - start).count();
        fillSeconds += std::chrono::duration<double>(end - middle).count();
    }
    double panels = double(state.iterations()) * kPanels;
    state.counters["us_per_panel"] = panelSeconds / panels * 1e6;
    state.counters["us_per_fillrect"] = fillSeconds / panels * 1e6;
    state.counters["panel_to_fillrect"] = fillSeconds > 0 ? panelSeconds / fillSeconds : 0;
}
BENCHMARK(panelsAgainstFillRect)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
