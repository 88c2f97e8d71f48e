// Text drawing speed: cached glyphs drawn by TextOut and DrawText into a 1024x768 colour bitmap.
// Printed against the 1,000,000 glyphs per second the layer must reach, and against a baseline
// measured in the same run: SRCCOPY of the same line, already drawn, from another bitmap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench/support/targets.h"
#include "platform/gdi.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char kLine[] = "The quick brown fox jumps over the lazy dog. 0123456789 ABCDEFGHIJK";
// sizeof counts the terminating zero, hence the subtraction. The line has 67 characters, and the
// rates below count each as one glyph, spaces included.
constexpr int kLineLength = sizeof kLine - 1;

// Owns a memory DC with a white bitmap and a font selected into it. Construction draws the test
// line once at the top left, which warms the glyph cache for the text benchmarks and gives the
// blit benchmark its source picture.
struct Surface {
    HDC dc;
    HBITMAP bitmap;
    HBITMAP old;
    HFONT font;
    HFONT oldFont;
    Surface(const char* face, int height) {
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        oldFont = SelectObject(dc, font);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        // Transparent mode leaves the background alone, so the timed calls draw only the glyphs.
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 0, 0, kLine, kLineLength); // fills the glyph cache
    }
    // The earlier bitmap and font go back into the DC first, because GDI objects should not be
    // deleted while they are selected.
    ~Surface() {
        SelectObject(dc, oldFont);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        DeleteObject(bitmap);
    }
};

void cachedTextOut(benchmark::State& state) {
    Surface s("MS Sans Serif", 13);
    int y = 0;
    for (auto _ : state) {
        TextOut(s.dc, 4, y, kLine, kLineLength);
        // Moves down one line and wraps. `y` stays below 748, so a 13-pixel line ends by row 760
        // and is not cut off by the bitmap's edge.
        y = (y + 13) % (kHeight - 20);
    }
    // Counting glyphs as items makes the library's items per second read as glyphs per second.
    state.SetItemsProcessed(state.iterations() * kLineLength);
}
BENCHMARK(cachedTextOut);

void cachedTextOutLarge(benchmark::State& state) {
    // In CreateFont a negative height asks for the character height, a positive one, as in the
    // other benchmarks, for the cell height.
    Surface s("Times New Roman", -24);
    int y = 0;
    for (auto _ : state) {
        TextOut(s.dc, 4, y, kLine, kLineLength);
        y = (y + 27) % (kHeight - 40);
    }
    state.SetItemsProcessed(state.iterations() * kLineLength);
}
BENCHMARK(cachedTextOutLarge);

void cachedDrawTextParagraph(benchmark::State& state) {
    Surface s("Arial", 13);
    std::string paragraph;
    for (int i = 0; i < 8; ++i)
        paragraph += std::string(kLine) + " ";
    int glyphs = int(paragraph.size());
    for (auto _ : state) {
        // The paragraph is 8 times 68, or 544 characters, far too long for a box 390 pixels wide,
        // so the time includes breaking it into lines.
        RECT r{10, 10, 400, kHeight};
        DrawText(s.dc, paragraph.c_str(), -1, &r, DT_WORDBREAK);
    }
    state.SetItemsProcessed(state.iterations() * glyphs);
}
BENCHMARK(cachedDrawTextParagraph);

// Baseline: copying the already drawn line's cell box from another bitmap.
void blitOfTheSameLine(benchmark::State& state) {
    Surface source("MS Sans Serif", 13);
    Surface dest("MS Sans Serif", 13);
    // GetTextExtent packs the width into the low word and the height into the high word.
    const int width = LOWORD(GetTextExtent(source.dc, kLine, kLineLength));
    int y = 0;
    for (auto _ : state) {
        // Reads the line the constructor drew at the origin of `source`. The 13 rows match the
        // font height, and `y` steps as in cachedTextOut so that both touch the same rows.
        BitBlt(dest.dc, 4, y, width, 13, source.dc, 0, 0, SRCCOPY);
        y = (y + 13) % (kHeight - 20);
    }
    state.SetItemsProcessed(state.iterations() * kLineLength);
}
BENCHMARK(blitOfTheSameLine);

// Keeps the time per iteration under each benchmark's name while the base class still prints the
// usual table. If a name is reported again, the later time replaces the earlier one.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanosecondsPerIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                nanosecondsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime(); // default unit: ns
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // A benchmark left out by a command-line filter has no entry and yields 0, which main() takes
    // as not measured.
    auto perLine = [&](const char* name) {
        auto found = recorder.nanosecondsPerIteration.find(name);
        return found == recorder.nanosecondsPerIteration.end() ? 0.0 : found->second;
    };
    const double small = perLine("cachedTextOut");
    const double large = perLine("cachedTextOutLarge");
    const double blit = perLine("blitOfTheSameLine");
    // The targets are checked only when all three benchmarks ran; otherwise the program returns 0
    // without judging anything.
    if (small > 0 && large > 0 && blit > 0) {
        // Converts nanoseconds per line into glyphs per second: 6,700 ns for 67 glyphs is
        // 10,000,000, checked below as 10.00 against 1. The target is therefore missed above
        // 67,000 ns per line.
        const double smallRate = kLineLength / (small * 1e-9);
        const double largeRate = kLineLength / (large * 1e-9);
        benchsupport::Targets targets;
        std::printf("\n");
        targets.check("cached text, 13-pixel sans", smallRate / 1e6, benchsupport::Better::Higher, 1,
                      " M glyphs/s");
        targets.check("cached text, 24-pixel serif", largeRate / 1e6, benchsupport::Better::Higher, 1,
                      " M glyphs/s");
        // This ratio has no target, so it cannot change the exit status.
        targets.report("TextOut of a line / SRCCOPY of its drawn cell box", small / blit);
        return targets.exitStatus();
    }
    return 0;
}
