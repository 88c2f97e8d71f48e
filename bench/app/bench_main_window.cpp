// The main window of the contact book on the test display, each figure against its floor
// measured in alternating runs in the same process:
//
//  - open_30000: opening a database of 30,000 records through the window (what File, Open does
//    once the file is chosen: read, companions, the index window built, the first record shown
//    and painted) against the core's open plus its index build and sort of the same file.
//    Goal: at most 3 times.
//  - next_record: Ctrl+N, the 14 fields set and the window repainted, against one FillRect of
//    the main window's client area (with the frame that presents it). Median and 99th
//    percentile over 1,000 steps. Goal: the median at most 10 times.
//  - type_character: one character typed into a field until the window shows it (reported).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/database_file.h"
#include "app/core/index.h"
#include "app/core/settings.h"
#include "app/forms/contact_book.h"
#include "app/forms/tolvera_form.h"
#include "bench/app/key_steps.h"
#include "bench/app/large_database.h"
#include "bench/support/compare.h"
#include "host/program.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRecords = 30000;
constexpr int kSteps = 1000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

std::string makeDatabase(const std::filesystem::path& folder) {
    tlv::Database db = benchdata::largeDatabase(kRecords);
    std::string file = (folder / "BIG.TDB").string();
    tlv::saveDatabase(db, file);
    return file;
}

} // namespace

int main() {
    testdisplay::install(1024, 768);
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlv_window_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "desktop");
    setenv("TOLVERA_DESKTOP_DIR", (folder / "desktop/registry").c_str(), 1);
    setenv("TOLVERA_WINDIR", folder.c_str(), 1);
    std::string file = makeDatabase(folder);
    std::string small = (folder / "SMALL.TDB").string();
    {
        tlv::Database one;
        one.records.push_back(tlv::newDatabaseRecord(1));
        one.records[0].FirstName = "Ann";
        tlv::saveDatabase(one, small);
    }
    bench::Report report("bench_main_window");
    {
        HWND loader = host::createContainerWindow(10, 10, "loader");
        SetProp(GetDesktopWindow(), "TolveraHwnd", HANDLE(loader.value()));
        tlv20::ContactBook book({folder.string(), small});
        book.start();
        tlv20::TolveraForm& main = book.mainWindow();
        testdisplay::pumpUntilIdle();

        // Opening through the window, against the core alone.
        std::vector<double> window, core;
        for (int run = 0; run < 3; ++run) {
            auto start = Clock::now();
            main.openDatabase(file);
            testdisplay::pumpUntilIdle();
            window.push_back(msSince(start));
            start = Clock::now();
            tlv::Database db;
            tlv::openDatabase(db, file);
            auto entries = tlv::buildIndex(db, {1, 2, 3, 0}, tlv::IndexMode::SortedList);
            core.push_back(msSince(start));
            main.openDatabase(small);
            testdisplay::pumpUntilIdle();
        }
        std::printf("open_30000: through the window %.1f ms, the core's open and index %.1f ms\n",
                    percentile(window, 0.5), percentile(core, 0.5));
        report.figure("open_30000 window / core (medians, alternating)",
                      percentile(window, 0.5) / percentile(core, 0.5), "x", 3.0);

        // Next record, against one FillRect of the client area.
        main.openDatabase(file);
        testdisplay::pumpUntilIdle();
        HWND hwnd = main.form().hwnd();
        testdisplay::clickWindow(VBGetControlHwnd(main.control("City")), 4, 4);
        const benchdata::KeySteps times =
            benchdata::timeKeySteps(hwnd, kSteps, [] { testdisplay::pressKey('N', testdisplay::Control); });
        const std::vector<double>& next = times.stepMs;
        const std::vector<double>& fill = times.fillMs;
        std::printf(
            "next_record: median %.3f ms, 99th percentile %.3f ms over %d steps; one FillRect %.3f ms\n",
            percentile(next, 0.5), percentile(next, 0.99), kSteps, percentile(fill, 0.5));
        report.figure("next_record / FillRect (medians, alternating)",
                      percentile(next, 0.5) / percentile(fill, 0.5), "x", 10.0);

        // One character typed into a field until it shows.
        std::vector<double> typed;
        testdisplay::clickWindow(VBGetControlHwnd(main.control("Note")), 4, 4);
        for (int k = 0; k < 200; ++k) {
            auto start = Clock::now();
            testdisplay::typeText("x");
            typed.push_back(msSince(start));
        }
        std::printf("type_character: 99th percentile %.3f ms over %zu characters\n", percentile(typed, 0.99),
                    typed.size());
        report.figure("type_character median", percentile(typed, 0.5), "ms");
    }
    std::filesystem::remove_all(folder);
    return report.finish();
}
