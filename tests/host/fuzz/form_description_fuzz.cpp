// libFuzzer target: the form-description parser over any text. It either gives a form (whose
// controls name lines that exist) or throws HostError 380; nothing else may come out of it.
// Every property that reads as a menu shortcut is parsed as one too.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "host/host.h"
#include "host/program.h"
#include "tests/support/fuzz_support.h"

namespace {

void walk(const host::ControlDescription& control, int lines) {
    fuzzsupport::require(control.line >= 1 && control.line <= lines,
                         "a control names a line that is not there");
    for (const host::PropertyText& property : control.properties) {
        const std::string* text = std::get_if<std::string>(&property.value);
        if (!text || property.name != "Shortcut") continue;
        try {
            host::parseShortcut(*text);
        } catch (const host::HostError& e) {
            fuzzsupport::require(e.number == 380, "a shortcut refused with another number");
        }
    }
    for (const host::ControlDescription& child : control.children)
        walk(child, lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    try {
        walk(host::parseFormDescription(text), lines);
    } catch (const host::HostError& e) {
        fuzzsupport::require(e.number == 380, "a description refused with another number");
    }
    return 0;
}
