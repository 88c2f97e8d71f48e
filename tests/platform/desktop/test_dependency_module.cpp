// A library that another test library links to: its entry must have run before the entry of
// the library that needs it.
#include "platform/module.h"

namespace {
int g_started = 0;
int DepMain(HINSTANCE) {
    ++g_started;
    return 1;
}
} // namespace

TOLVERA_MODULE("TESTDEP.DLL", DepMain, nullptr);

extern "C" int TESTDEP_STARTED() { return g_started; }
