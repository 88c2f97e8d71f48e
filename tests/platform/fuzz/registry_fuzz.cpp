// libFuzzer target: the desktop registry reader over a registry file of any bytes. The
// registry must still serve properties and atoms afterwards, whatever it held.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/atoms.h"
#include "platform/kernel/desktop_registry.h"
#include "tests/support/fuzz_support.h"

namespace {

const fuzzsupport::ScratchFolder g_scratch("registry");
const bool g_pointed = setenv("TOLVERA_DESKTOP_DIR", g_scratch.path().c_str(), 1) == 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::require(g_pointed, "no scratch registry");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::writeInput(g_scratch.file("registry"), bytes);
    platform::desktop::listProperties();
    fuzzsupport::require(platform::desktop::setProperty("FuzzProperty", 42), "a property cannot be set");
    fuzzsupport::require(platform::desktop::getProperty("fuzzproperty") == 42u,
                         "a property set is not read back");
    ATOM atom = GlobalAddAtom("FuzzAtom");
    fuzzsupport::require(atom != 0 && GlobalFindAtom("FUZZATOM") == atom, "an atom added is not found");
    GlobalDeleteAtom(atom);
    return 0;
}
