// The index window of the contact book on the test display, on a database of 30,000 records
// (the sorted list), each figure against its floor measured in alternating runs in one process:
//
//  - build_index: the index window rebuilt (the list filled, its first page painted) against the
//    core's index build and sort of the same records. Goal: at most 3 times.
//  - index_down: DOWN in the index (the next record selected and displayed, both windows
//    repainted), median over 1,000 steps, against one FillRect of the main window's client area
//    with the frame that presents it. Goal: the median at most 10 times.
//  - find_next_cycle: Find Next without a match, the whole index walked with its percentage in
//    the caption, against the core's Find Next over the same order. Goal: at most 1.5 times.
//  - type_search_letter: one letter typed into the index until its caption shows it (reported).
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
#include "app/forms/index_form.h"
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

} // namespace

int main() {
    testdisplay::install(1024, 768);
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlv_index_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "desktop");
    setenv("TOLVERA_DESKTOP_DIR", (folder / "desktop/registry").c_str(), 1);
    setenv("TOLVERA_WINDIR", folder.c_str(), 1);
    const std::string file = (folder / "BIG.TDB").string();
    {
        tlv::Database db = benchdata::largeDatabase(kRecords);
        tlv::saveDatabase(db, file);
    }

    bench::Report report("bench_index_window");
    {
        HWND loader = host::createContainerWindow(10, 10, "loader");
        SetProp(GetDesktopWindow(), "TolveraHwnd", HANDLE(loader.value()));
        tlv20::ContactBook book({folder.string(), file});
        book.start();
        testdisplay::pumpUntilIdle();
        tlv20::TolveraForm& main = book.mainWindow();
        tlv20::IndexForm& index = book.indexWindow();
        tlv20::Session& session = main.session();
        const tlv::IndexChoices choices = tlv::indexChoicesOf(session.databaseSettings);

        report.compare({"build_index: the index window rebuilt and painted",
                        [&] {
                            index.build();
                            testdisplay::pumpUntilIdle();
                        }},
                       {"the core's index build and sort",
                        [&] { tlv::buildIndex(session.db, choices, tlv::IndexMode::SortedList); }},
                       bench::AtMost{3});

        // DOWN in the index, against one FillRect of the main window's client area.
        index.focus();
        index.selectEntry(*index.firstRecord());
        testdisplay::pumpUntilIdle();
        HWND hwnd = main.form().hwnd();
        const benchdata::KeySteps times = benchdata::timeKeySteps(hwnd, kSteps, [] { testdisplay::pressKey(VK_DOWN); });
        const std::vector<double>& down = times.stepMs;
        const std::vector<double>& fill = times.fillMs;
        std::printf("index_down: median %.3f ms over %d steps; one FillRect %.3f ms\n", bench::median(down), kSteps,
                    bench::median(fill));
        report.figure("index_down / FillRect (medians, alternating)", bench::median(down) / bench::median(fill), "x",
                      10.0);

        // Find Next through the whole index without a match, against the core's walk.
        std::vector<int> order = index.records();
        std::size_t current = std::size_t(std::find(order.begin(), order.end(), session.CurrentRecord()) - order.begin());
        tlv::SearchTexts texts;
        texts.rebuild(session.db);
        report.compare({"find_next_cycle: Find Next through the index window, no match",
                        [&] { index.find("NO SUCH TEXT", tlv::kSearchInAllFields, tlv::Direction::Forward); }},
                       {"the core's Find Next over the same order",
                        [&] {
                            tlv::findInIndex(session.db, texts, order, current, "NO SUCH TEXT",
                                             tlv::kSearchInAllFields, tlv::Direction::Forward);
                        }},
                       bench::AtMost{1.5});

        // One letter typed into the index until the caption shows it.
        std::vector<double> typed;
        for (int k = 0; k < 200; ++k) {
            auto start = Clock::now();
            if (k % 2)
                testdisplay::pressKey(VK_BACK);
            else
                testdisplay::typeText("q");
            typed.push_back(msSince(start));
        }
        report.figure("type_search_letter median", bench::median(typed), "ms");
    }
    std::filesystem::remove_all(folder);
    return report.finish();
}
