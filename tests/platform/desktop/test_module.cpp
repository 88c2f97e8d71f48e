// A library for the module loader tests: it counts its entries and exits, checks that its
// dependency started first, and refuses to start when TESTLIB_REFUSE is set.
#include <cstdlib>

#include "platform/module.h"

extern "C" int TESTDEP_STARTED();

namespace {
int g_entries = 0;
WORD g_instance = 0;
int* g_exitCounter = nullptr;

int LibMain(HINSTANCE instance) {
    ++g_entries;
    g_instance = instance.value();
    if (std::getenv("TESTLIB_REFUSE")) return 0;
    char path[512];
    // The platform is reachable from here (it lives once, in the program).
    return TESTDEP_STARTED() == 1 && GetModuleFileName(instance, path, sizeof path) > 0 ? 1 : 0;
}

int WEP(int) {
    if (g_exitCounter) ++*g_exitCounter;
    return 1;
}
} // namespace

TOLVERA_MODULE("TESTLIB.DLL", LibMain, WEP);

extern "C" int TESTLIB_ENTRIES() { return g_entries; }
extern "C" WORD TESTLIB_INSTANCE() { return g_instance; }
extern "C" void TESTLIB_WATCHEXIT(int* counter) { g_exitCounter = counter; }
