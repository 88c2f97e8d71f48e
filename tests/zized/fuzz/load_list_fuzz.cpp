// libFuzzer target: RededuList3D's LoadList over a file of any bytes, on a real list control.
// The list takes only whole records (never more rows than the file can hold), stays usable,
// and gives every block back when it is emptied. (The list's own code is the module's, built
// without the fuzzer's instrumentation: the run feeds it mutations of real list files.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "host/host.h"
#include "platform/memory.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "tests/support/fuzz_support.h"

namespace {

const fuzzsupport::ScratchFolder g_scratch("load-list");
const std::string g_path = g_scratch.file("FUZZ.gfg");

HCTL g_list = nullptr;
HWND g_container;

// At exit, before the platform's own tables go: the module is unloaded as a program unloads it.
void unloadList() {
    if (g_list) host::destroyControl(g_list);
    DestroyWindow(g_container);
    host::unloadControlModule("ZIZED.VBX");
}

HCTL makeList() {
    testdisplay::install();
    host::setMode(MODE_RUN);
    host::loadControlModule("ZIZED.VBX");
    HWND container = host::createContainerWindow(420, 320, "LoadList");
    g_container = container;
    host::ControlSpec spec;
    spec.model = "RededuList3D";
    spec.parent = container;
    spec.scope = "LoadListFuzz";
    spec.width = 300 * 15;
    spec.height = 200 * 15;
    HCTL list = host::createControl(spec);
    g_list = list;
    std::atexit(unloadList);
    ShowWindow(container, SW_SHOW);
    testdisplay::pumpUntilIdle();
    return list;
}

int rows(HCTL list) {
    return std::get<std::int32_t>(host::getProperty(list, "ListCount"));
}

// Loads, draws and empties the list once.
void loadDrawAndEmpty(HCTL list, std::size_t size) {
    try {
        host::setProperty(list, "LoadList", g_path);
    } catch (const host::HostError&) {
    }
    fuzzsupport::require(std::size_t(rows(list)) <= size / 292, "more rows than the file holds");
    testdisplay::pumpUntilIdle(); // the rows are drawn
    host::setProperty(list, "RemoveAll", 1);
    fuzzsupport::require(rows(list) == 0, "rows left after RemoveAll");
}

} // namespace

// The same file twice: what the first round leaves (caches made at a first drawing) the second
// must leave unchanged, or a round leaks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HCTL list = makeList();
    fuzzsupport::require(list != nullptr, "no list control");
    fuzzsupport::writeInput(g_path, std::string_view(reinterpret_cast<const char*>(data), size));
    loadDrawAndEmpty(list, size);
    const platform::testing::MemoryCensus settled = platform::testing::memoryCensus();
    loadDrawAndEmpty(list, size);
    const platform::testing::MemoryCensus now = platform::testing::memoryCensus();
    fuzzsupport::require(now == settled, "a block leaked or a lock is held after the list was emptied");
    return 0;
}
