// GDI fills and block transfers over a 1024x768 32-bit surface against memset/memcpy of the
// same bytes, measured in the same run. Prints one "ratio A/B = X" line per pair.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/support/targets.h"
#include "platform/gdi.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Four bytes a pixel: 3,145,728 bytes. The memset and memcpy buffers use the same size, so that
// the ratios compare equal amounts of memory.
constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight * 4;

// A memory DC with its own 32-bit bitmap selected into it for as long as the object lives.
struct Surface32 {
    Surface32() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        previous = SelectObject(dc, HGDIOBJ(bitmap));
    }
    ~Surface32() {
        // The bitmap has to leave the DC before it is deleted; GDI does not delete a bitmap that
        // is still selected.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

void BM_memset(benchmark::State& state) {
    std::vector<unsigned char> buffer(kBytes);
    int value = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), ++value & 0xFF, kBytes);
        // The buffer is never read, so without these two calls the compiler could drop the memset.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}

void BM_FillRect(benchmark::State& state) {
    Surface32 s;
    HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(s.dc, &all, brush);
        benchmark::ClobberMemory();
    }
    DeleteObject(brush);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}

void BM_memcpy(benchmark::State& state) {
    // Both vectors are written when they are constructed, so their memory is already in use before
    // the first timed copy.
    std::vector<unsigned char> from(kBytes, 1), to(kBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}

void BM_BitBltSrcCopy(benchmark::State& state) {
    Surface32 from, to;
    // Gives the source defined pixels; a bitmap created from a null pointer has no defined
    // contents.
    PatBlt(from.dc, 0, 0, kWidth, kHeight, WHITENESS);
    for (auto _ : state) {
        BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}

// PSDPxax: where the source is white the destination stays, elsewhere the pattern shows.
void BM_BitBltGenericRop(benchmark::State& state) {
    Surface32 from, to;
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10));
    // The raster operation takes its pattern from the brush of the destination DC, so the hatch
    // must stay selected in to.dc for the whole loop.
    HBRUSH old = SelectObject(to.dc, hatch);
    // White bands 3 columns wide, one every 7 columns, so each row has both white source pixels
    // and the columns between them. The last band starts at 1022 and is clipped at the edge, 1024.
    for (int i = 0; i < kWidth; i += 7) {
        RECT band{SHORT(i), 0, SHORT(i + 3), kHeight};
        FillRect(from.dc, &band, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    for (auto _ : state) {
        BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, 0x00B8074A);
        benchmark::ClobberMemory();
    }
    // The hatch is released by hand here, because the destructor of the surface runs only after
    // DeleteObject.
    SelectObject(to.dc, old);
    DeleteObject(hatch);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}

// The function names are also the keys that main passes to checkRatio, so a rename has to be made
// in both places. The two benchmarks of a pair need the same unit, as their times are divided as
// they stand.
BENCHMARK(BM_memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltGenericRop)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Aggregate rows such as mean and median are passed over. With repetitions, each run
    // overwrites the one before, so the last one counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void checkRatio(benchsupport::Targets& targets, const char* label, const std::string& a,
                    const std::string& b, double target) const {
        // A pair with a missing side, for example when a filter left one benchmark out, is skipped
        // without a check, as is a baseline time of zero.
        auto ia = m_times.find(a), ib = m_times.find(b);
        if (ia == m_times.end() || ib == m_times.end() || ib->second <= 0) return;
        targets.check(label, ia->second / ib->second, benchsupport::Better::Lower, target);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchsupport::Targets targets;
    reporter.checkRatio(targets, "FillRect / memset", "BM_FillRect", "BM_memset", 2);
    reporter.checkRatio(targets, "BitBlt SRCCOPY / memcpy", "BM_BitBltSrcCopy", "BM_memcpy", 2);
    reporter.checkRatio(targets, "BitBlt 0x00B8074A / memcpy", "BM_BitBltGenericRop", "BM_memcpy", 4);
    benchmark::Shutdown();
    return targets.exitStatus();
}
