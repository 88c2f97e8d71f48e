// Loading a list file of 10,000 rows into a RededuList3D through the host (its LoadList
// property) on a window of the test display, and painting the first page.
//
//  - load_and_paint: RemoveAll, then LoadList of the file and the paint that follows; the
//    RemoveAll is not counted.
//  - Baselines, in the same run: read_items, CI_ReadItem of the file's 10,000 records alone (the
//    items made and then destroyed uncounted); read_bytes, reading the file's bytes.
//  - ratio_vs_read_items: what the list adds on top of reading the records (measuring, inserting,
//    painting); ratio_vs_read_bytes against the bare file read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/files.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "rededu/rededu.h"
#include "zized/zized.h"

namespace {

constexpr int kRows = 10000;
constexpr int kPixels = 15; // twips per pixel

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct Sheet {
    HWND container;
    HCTL list = nullptr;
    std::string dir, file;

    Sheet() {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("ZIZED.VBX");
        container = host::createContainerWindow(420, 320, "RededuList3D bench");
        ShowWindow(container, SW_SHOW);
        host::ControlSpec spec;
        spec.model = "RededuList3D";
        spec.parent = container;
        spec.scope = "BenchForm";
        spec.left = 10 * kPixels;
        spec.top = 10 * kPixels;
        spec.width = 380 * kPixels;
        spec.height = 280 * kPixels;
        list = host::createControl(spec);
        testdisplay::pumpUntilIdle();

        char pattern[] = "/tmp/bench_rededulist3d_XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        file = dir + "/rows.gfg";
        // The file: text and boolean rows, with tags, written by SaveList.
        host::setProperty(list, "ListUpdate", 0);
        for (int i = 0; i < kRows; ++i) {
            const std::string caption = "Row " + std::to_string(i);
            HGLOBAL item = (i % 3 == 2) ? CI_CreateItem(caption.c_str(), CIT_BOOLEAN, i & 1, 0)
                                        : CI_CreateItem(caption.c_str(), CIT_TEXT, LPARAM("some value"), 0);
            CI_SetTag(item, i);
            host::setProperty(list, "List", i, LONG(item.value()));
        }
        host::setProperty(list, "ListUpdate", -1);
        host::setProperty(list, "SaveList", file);
        host::setProperty(list, "RemoveAll", 1);
        testdisplay::pumpUntilIdle();
    }
    ~Sheet() {
        host::destroyControl(list);
        DestroyWindow(container);
        host::unloadControlModule("ZIZED.VBX");
        std::remove(file.c_str());
        std::remove(dir.c_str());
    }
    int rows() const { return std::get<std::int32_t>(host::getProperty(list, "ListCount")); }

    double loadAndPaintNs() {
        host::setProperty(list, "RemoveAll", 1);
        testdisplay::pumpUntilIdle();
        const auto start = Clock::now();
        host::setProperty(list, "LoadList", file);
        testdisplay::pumpUntilIdle();
        return nsSince(start);
    }
    double readItemsNs() {
        std::vector<HGLOBAL> items;
        items.reserve(kRows);
        OFSTRUCT of;
        const auto start = Clock::now();
        const HFILE f = OpenFile(file.c_str(), &of, OF_READ);
        SHORT count = 0;
        _lread(f, &count, sizeof count);
        for (int k = 0; k < count; ++k)
            items.push_back(CI_ReadItem(f));
        _lclose(f);
        const double ns = nsSince(start);
        for (HGLOBAL h : items)
            CI_DestroyItem(h);
        return ns;
    }
    double readBytesNs() {
        OFSTRUCT of;
        const auto start = Clock::now();
        const HFILE f = OpenFile(file.c_str(), &of, OF_READ);
        std::vector<char> bytes(std::size_t(_llseek(f, 0, 2)));
        _llseek(f, 0, 0);
        _lread(f, bytes.data(), UINT(bytes.size()));
        _lclose(f);
        benchmark::DoNotOptimize(bytes.data());
        return nsSince(start);
    }
};

void BM_LoadListAndPaint10000(benchmark::State& state) {
    Sheet sheet;
    double loadNs = 0, itemsNs = 0, bytesNs = 0;
    for (auto _ : state) {
        loadNs += sheet.loadAndPaintNs();
        itemsNs += sheet.readItemsNs();
        bytesNs += sheet.readBytesNs();
    }
    if (sheet.rows() != kRows) state.SkipWithError("the list did not get every row");
    const double n = double(state.iterations());
    state.counters["ms_load_and_paint"] = loadNs / 1e6 / n;
    state.counters["ms_read_items"] = itemsNs / 1e6 / n;
    state.counters["ms_read_bytes"] = bytesNs / 1e6 / n;
    state.counters["ratio_vs_read_items"] = loadNs / std::max(itemsNs, 1.0);
    state.counters["ratio_vs_read_bytes"] = loadNs / std::max(bytesNs, 1.0);
    std::printf("LoadList of %d rows and first paint: %.2f ms; CI_ReadItem x %d: %.2f ms (ratio %.2f); "
                "file bytes: %.3f ms (ratio %.1f)\n",
                kRows, loadNs / 1e6 / n, kRows, itemsNs / 1e6 / n, loadNs / std::max(itemsNs, 1.0),
                bytesNs / 1e6 / n, loadNs / std::max(bytesNs, 1.0));
}

} // namespace

BENCHMARK(BM_LoadListAndPaint10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
