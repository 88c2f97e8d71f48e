// A list box of 50,000 owner-drawn rows on the test display.
//
//  - Fill: 50,000 LB_ADDSTRING into an owner-drawn list without strings; baseline: the same
//    item data pushed into a std::vector.
//  - Paint a page: invalidating the list and painting it (WM_DRAWITEM per shown row) up to the
//    frame on the test screen; baseline: one FillRect of the list's area into a bitmap.
//  - Scroll a page: SB_PAGEDOWN and the repaint; same baseline.
//  - Sorted insertion of 50,000 random rows through WM_COMPAREITEM: reports the compare-item
//    calls against n log2 n (a ratio near 1 or below is the binary search at work).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/gdi.h"
#include "platform/listbox.h"
#include "platform/strings.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "platform/user_controls.h"
#include <memory>

namespace {

// As many rows as a list box holds: row numbers in its messages are 16-bit.
constexpr int kRows = 32767;
// Counted by ownerProc over all lists; a benchmark that reports one of them sets it to zero first.
long g_compares = 0;
long g_draws = 0;

// Window procedure of the list's parent: an owner-drawn list sends its measure, draw and compare
// messages here.
LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // 18 pixels a row in a list 400 high makes about 22 rows a page.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18; return TRUE;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        ++g_draws;
        FillRect(dis->hDC, &dis->rcItem,
                 GetSysColorBrush((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // Room for the largest 32-bit value: 4 characters, 10 digits and the ending zero make 15.
        char text[16];
        int n = wsprintf(text, "Row %lu", dis->itemData);
        TextOut(dis->hDC, dis->rcItem.left + 2, dis->rcItem.top + 1, text, n);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        ++g_compares;
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        // Compared rather than subtracted, since an unsigned difference wraps: 1 - 2 would come
        // out as 4294967295.
        return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct Fixture {
    HWND owner;
    HWND list;
    Fixture(DWORD extraStyle) {
        testdisplay::install();
        // A window class stays registered for the life of the process, while a fixture is built
        // many times, so only the first one registers it.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = ownerProc;
            wc.lpszClassName = "BenchListOwner";
            RegisterClass(&wc);
            registered = true;
        }
        owner = CreateWindow("BenchListOwner", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500,
                             HWND(), HMENU(), HINSTANCE(), nullptr);
        // Without LBS_HASSTRINGS the list keeps the lParam of LB_ADDSTRING as the item's data
        // instead of reading it as a pointer to text. The owner must exist by now, since it
        // answers the list's WM_MEASUREITEM.
        list = CreateWindow("ListBox", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED |
                                LBS_NOINTEGRALHEIGHT | extraStyle,
                            10, 10, 300, 400, owner, HMENU(WORD(1)), HINSTANCE(), nullptr);
        // Paints the empty windows now, so that their first display does not fall into a measured
        // part.
        testdisplay::pumpUntilIdle();
    }
    ~Fixture() {
        // Destroying the owner destroys the list too, as its child.
        DestroyWindow(owner);
        testdisplay::pumpUntilIdle();
    }
    // Each row's data is its own number. No messages are pumped here; a caller that needs the list
    // painted pumps afterwards.
    void fill() {
        for (int i = 0; i < kRows; ++i)
            SendMessage(list, LB_ADDSTRING, 0, LPARAM(i));
    }
};

// Mean time of one fill over 200 fills, at the 300 x 400 size that Fixture gives its list.
double fillRectBaselineNs() {
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 400);
    HBITMAP old = SelectObject(dc, bitmap);
    RECT r{0, 0, 300, 400};
    auto start = std::chrono::steady_clock::now();
    const int n = 200;
    for (int i = 0; i < n; ++i)
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    return ns;
}

// The library's own time covers the list and the vector together; the separate figures come from
// the clock readings t0 to t2 and are reported as counters.
void BM_Fill(benchmark::State& state) {
    double listNs = 0, vectorNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(0);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        f->fill();
        auto t1 = std::chrono::steady_clock::now();
        // Nothing is reserved, so the baseline includes the vector's reallocations as it grows.
        std::vector<DWORD> v;
        for (int i = 0; i < kRows; ++i)
            v.push_back(DWORD(i));
        benchmark::DoNotOptimize(v.data());
        auto t2 = std::chrono::steady_clock::now();
        listNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        vectorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_fill"] = listNs / 1e6 / double(state.iterations());
    // Total against total, so the number of iterations cancels out; the lower bound of 1 ns
    // prevents a division by zero.
    state.counters["ratio_vs_vector"] = listNs / std::max(vectorNs, 1.0);
}

void BM_PaintPage(benchmark::State& state) {
    Fixture f(0);
    f.fill();
    testdisplay::pumpUntilIdle();
    // Cleared after the filled list has been painted, so that only the draws of the loop count.
    g_draws = 0;
    for (auto _ : state) {
        InvalidateRect(f.list, nullptr, TRUE);
        testdisplay::pumpUntilIdle();
    }
    // Each iteration repaints one page: 2,200 draws in 100 iterations would be 22 rows a page.
    double perPage = double(state.iterations());
    state.counters["rows_drawn_per_page"] = double(g_draws) / perPage;
    state.counters["baseline_fillrect_ns"] = fillRectBaselineNs();
}

void BM_ScrollPage(benchmark::State& state) {
    Fixture f(0);
    f.fill();
    testdisplay::pumpUntilIdle();
    for (auto _ : state) {
        SendMessage(f.list, WM_VSCROLL, SB_PAGEDOWN, 0);
        testdisplay::pumpUntilIdle();
        // Back to the top while at least a page is still left below, since a list at its end would
        // have nothing to scroll.
        if (SendMessage(f.list, LB_GETTOPINDEX, 0, 0) >= kRows - 100)
            SendMessage(f.list, LB_SETTOPINDEX, 0, 0);
    }
    state.counters["baseline_fillrect_ns"] = fillRectBaselineNs();
}

void BM_SortedInsertion(benchmark::State& state) {
    // A fixed seed gives the same keys in the same order each run, which keeps the number of
    // compares repeatable.
    std::mt19937 random(11);
    std::vector<DWORD> keys(kRows);
    for (DWORD& k : keys)
        k = DWORD(random());
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(LBS_SORT);
        // Set to zero after the sorted list is built and before the first insertion, so only this
        // pass is counted.
        g_compares = 0;
        state.ResumeTiming();
        for (DWORD k : keys)
            SendMessage(f->list, LB_ADDSTRING, 0, LPARAM(k));
        state.PauseTiming();
        f.reset();
        // About 491,500 for 32,767 rows. The counters are assigned, not added up, so with several
        // iterations the last pass would be the one shown.
        double nLogN = kRows * std::log2(double(kRows));
        state.counters["compare_item_calls"] = double(g_compares);
        state.counters["ratio_vs_n_log2_n"] = double(g_compares) / nLogN;
        state.ResumeTiming();
    }
}

} // namespace

// A fixed count, because the library would otherwise repeat the whole fill until its minimum time
// is reached.
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedInsertion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
