// libFuzzer target: the profile reader over a file of any bytes. Every section, key and value
// is read; then a key of the file and a key made of the input's first bytes are written, and
// whatever write succeeds must read back as written.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "tests/support/fuzz_support.h"

namespace {

const fuzzsupport::ScratchFolder g_scratch("profile");
const std::string g_path = g_scratch.file("FUZZ.INI");

std::vector<std::string> names(const char* section) {
    std::vector<char> buffer(32768);
    int n = GetPrivateProfileString(section, nullptr, "", buffer.data(), int(buffer.size()), g_path.c_str());
    std::vector<std::string> out;
    for (int at = 0; at < n;) {
        std::string name(buffer.data() + at);
        at += int(name.size()) + 1;
        out.push_back(name);
    }
    return out;
}

std::string value(const std::string& section, const std::string& key) {
    char buffer[512];
    GetPrivateProfileString(section.c_str(), key.c_str(), "\x01missing", buffer, sizeof buffer,
                            g_path.c_str());
    return buffer;
}

void writeAndReadBack(const std::string& section, const std::string& key) {
    if (!WritePrivateProfileString(section.c_str(), key.c_str(), "Value 1", g_path.c_str())) return;
    const std::string got = value(section, key);
    if (got != "Value 1")
        std::fprintf(stderr, "[%s] %s reads back as \"%s\"\n", section.c_str(), key.c_str(), got.c_str());
    fuzzsupport::require(got == "Value 1", "a written key does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::writeInput(g_path, bytes);
    std::vector<std::string> sections = names(nullptr);
    for (const std::string& section : sections)
        for (const std::string& key : names(section.c_str()))
            value(section, key);
    GetPrivateProfileInt("Tolvera", "Port", 7, g_path.c_str());

    std::string section = sections.empty() ? std::string("Fuzz") : sections.front();
    std::vector<std::string> keys = names(section.c_str());
    if (!keys.empty() && !keys.front().empty()) writeAndReadBack(section, keys.front());
    std::string madeUp(bytes.substr(0, 12));
    madeUp = madeUp.substr(0, std::strlen(madeUp.c_str()));
    if (!madeUp.empty()) writeAndReadBack(section, madeUp);
    return 0;
}
