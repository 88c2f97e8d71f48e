// USER's painting and input path on the test display.
//
//  - Repainting an 800x600 top-level window that holds 40 child windows, each filling and
//    framing itself, up to the frame reaching the (test) screen; against one FillRect of the
//    whole area into a bitmap. Aim: 10 times the FillRect or better.
//  - A key press to its character painted and presented.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/support/targets.h"
#include "platform/gdi.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace {

// Two window procedures keep globals that record what reached them, and the benchmark bodies clear
// the counts after set-up, so that the totals can be held against the iterations run. Work is
// driven through the test display: a benchmark invalidates or types, and pumping the queue
// delivers the paints to the procedures. The reporter collects each benchmark's time by name as
// results come in, and once the runs are over sets the repaint against the fill. main returns the
// outcome of that check as the exit status.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kColumns = 8;
constexpr int kRows = 5;

long g_childPaints = 0;

LRESULT childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_childPaints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH fill = CreateSolidBrush(RGB(GetDlgCtrlID(hwnd) * 5 % 256, 128, 192));
        FillRect(dc, &r, fill);
        // The brush was never selected into the DC, so it can go as soon as the fill is done; one
        // is made per paint and would leak otherwise.
        DeleteObject(fill);
        FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1; // the paint covers everything
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string g_typed;
long g_characters = 0;

LRESULT typingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        ++g_characters;
        g_typed.push_back(char(wParam));
        // Keeps the last 40 characters, so the cost of drawing the text stops growing however many
        // iterations run.
        if (g_typed.size() > 40) g_typed.erase(0, 1);
        // TRUE has the white class background erased before the paint; without it the new string
        // would be drawn over the old one.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming and
        // the queue would not run empty.
        HDC dc = BeginPaint(hwnd, &ps);
        TextOut(dc, 4, 4, g_typed.c_str(), int(g_typed.size()));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerClasses() {
    // Two benchmarks call this, and the library may run each body several times while it looks for
    // an iteration count, so the classes are registered once per process.
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BenchTop";
    RegisterClass(&wc);
    wc.lpfnWndProc = childProc;
    // No class brush: childProc fills its whole client area itself. wc is reused, so each
    // registration must set again whatever the previous one changed.
    wc.hbrBackground = HBRUSH();
    wc.lpszClassName = "BenchChild";
    RegisterClass(&wc);
    wc.lpfnWndProc = typingProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BenchTyping";
    RegisterClass(&wc);
}

void BM_FillRectWholeArea(benchmark::State& state) {
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HBITMAP old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    const RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(dc, &all, brush);
        // Makes the compiler treat the pixels as read, so the fill cannot be dropped as unused
        // work.
        benchmark::ClobberMemory();
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
}
BENCHMARK(BM_FillRectWholeArea);

void BM_Repaint40Children(benchmark::State& state) {
    testdisplay::install();
    registerClasses();
    // A popup has no frame, so the client area is the full 800x600. It is created hidden and shown
    // once the children exist.
    HWND top = CreateWindow("BenchTop", "Bench", WS_POPUP | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight, HWND(),
                            HMENU(), HINSTANCE(), nullptr);
    const int cellWidth = kWidth / kColumns, cellHeight = kHeight / kRows;
    // Cells are 100x120 pixels. Child i = 13 lands in column 5, row 1, at (500, 120), with control
    // id 14; childProc derives its red value, 70, from that id.
    for (int i = 0; i < kColumns * kRows; ++i)
        CreateWindow("BenchChild", "", WS_CHILD | WS_VISIBLE, (i % kColumns) * cellWidth,
                     (i / kColumns) * cellHeight, cellWidth, cellHeight, top, HMENU(WORD(i + 1)), HINSTANCE(),
                     nullptr);
    ShowWindow(top, SW_SHOW);
    testdisplay::pumpUntilIdle();
    // Drops the paints of the first showing, which would push the average above 40.
    g_childPaints = 0;
    for (auto _ : state) {
        // This only marks the windows as needing paint; the painting itself happens in the pump
        // below, inside the timed round.
        RedrawWindow(top, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        testdisplay::pumpUntilIdle(); // paints every window and presents the frame
    }
    // Each round must have repainted every child: 40.
    state.counters["child paints per repaint"] = double(g_childPaints) / double(state.iterations());
    DestroyWindow(top);
    testdisplay::pumpUntilIdle();
}
BENCHMARK(BM_Repaint40Children);

void BM_KeyToPaintedCharacter(benchmark::State& state) {
    testdisplay::install();
    registerClasses();
    HWND window = CreateWindow("BenchTyping", "Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 100,
                               HWND(), HMENU(), HINSTANCE(), nullptr);
    // Keystrokes go to the window with the focus, so without this WM_CHAR would not reach
    // typingProc.
    SetFocus(window);
    testdisplay::pumpUntilIdle();
    g_characters = 0;
    for (auto _ : state)
        testdisplay::typeText("x"); // key down, character, key up, paint, present
    if (g_characters != long(state.iterations())) state.SkipWithError("not every character arrived");
    DestroyWindow(window);
    testdisplay::pumpUntilIdle();
}
BENCHMARK(BM_KeyToPaintedCharacter);

// Prints the usual table, then the ratio of the repaint to its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour is used on a terminal only, so that output sent to a file or pipe holds no escape
    // codes.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    // Aggregates such as means are left out. With repetitions, the last one's time stays in the
    // map.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark that was filtered out reads as 0 here and its line is skipped. A fill of
        // 50,000 ns and a repaint of 400,000 ns give 8, within the limit of 10.
        const double fill = m_seconds["BM_FillRectWholeArea"], repaint = m_seconds["BM_Repaint40Children"];
        if (fill > 0 && repaint > 0)
            targets.check("repaint of 40 children / one FillRect of the area", repaint / fill,
                          benchsupport::Better::Lower, 10);
        if (double key = m_seconds["BM_KeyToPaintedCharacter"]; key > 0)
            std::printf("key press to painted character: %.1f us\n", key / 1000.0);
    }

    benchsupport::Targets targets;

private:
    std::map<std::string, double> m_seconds; // in the reporter's time unit (ns)
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.targets.exitStatus();
}
