// Loading a list file of 10,000 rows into a RededuList3D through the host (its LoadList
// property) on a window of the test display, up to the first page painted; against reading the
// file's bytes in reused chunks. Also CI_ReadItem of the file's 10,000 records alone, against
// the same read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/compare.h"
#include "host/host.h"
#include "platform/files.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "rededu/rededu.h"
#include "zized/zized.h"

namespace {

constexpr int kRows = 10000;
constexpr int kPixels = 15; // twips per pixel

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

    void clear() {
        host::setProperty(list, "RemoveAll", 1);
        testdisplay::pumpUntilIdle();
    }
    void loadAndPaint() {
        host::setProperty(list, "LoadList", file);
        testdisplay::pumpUntilIdle();
    }
    void readItems(std::vector<HGLOBAL>& items) {
        OFSTRUCT of;
        const HFILE f = OpenFile(file.c_str(), &of, OF_READ);
        SHORT count = 0;
        _lread(f, &count, sizeof count);
        for (int k = 0; k < count; ++k) items.push_back(CI_ReadItem(f));
        _lclose(f);
    }
};

void readInChunks(const std::string& path, std::vector<char>& chunk) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (::read(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
}

void destroyAll(std::vector<HGLOBAL>& items) {
    for (HGLOBAL h : items) CI_DestroyItem(h);
    items.clear();
}

} // namespace

int main() {
    bench::Report report("bench_rededulist3d");
    Sheet sheet;
    std::vector<char> chunk(64 * 1024);
    const bench::Side bytes{"reading the file's bytes in 64 KB chunks", [&] { readInChunks(sheet.file, chunk); }};
    report.compare({"LoadList of 10,000 rows and the first page painted", [&] { sheet.loadAndPaint(); },
                    [&] { sheet.clear(); }},
                   bytes, bench::AtMost{10});
    if (sheet.rows() != kRows) report.fail("the list did not get every row");
    std::vector<HGLOBAL> items;
    items.reserve(kRows);
    report.compare({"CI_ReadItem of the file's 10,000 records", [&] { sheet.readItems(items); },
                    [&] { destroyAll(items); }},
                   bytes, bench::AtMost{0});
    destroyAll(items);
    return report.finish();
}
