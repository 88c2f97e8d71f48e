// libFuzzer target: the Cardfile reader over a file of any bytes. Every card the header counts
// (and a few numbers outside the count) is read; each index line and text must be bytes that are
// in the file, every file must be closed and every block freed afterwards.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/memory.h"
#include "zized/record_helpers.h"

namespace {

std::string scratchPath() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/cardfile-fuzz-" + std::to_string(getpid()) + ".crd";
}

const std::string kInput = scratchPath();

struct ScratchCleanup {
    ~ScratchCleanup() { unlink(kInput.c_str()); }
} scratchCleanup;

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "cardfile reader fault: %s\n", what);
    std::abort();
}

// The result as bytes; the string itself is destroyed.
std::string take(HLSTR s) {
    require(bool(s), "a null host string");
    const char* bytes = VBDerefHlstr(s);
    require(bytes != nullptr, "a stale host string");
    std::string text(bytes, VBGetHlstrLen(s));
    VBDestroyHlstr(s);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* in = std::fopen(kInput.c_str(), "wb");
    if (!in) return 0;
    if (size) std::fwrite(data, 1, size, in);
    std::fclose(in);
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    const std::size_t filesBefore = platform::testing::openFileCount();
    const platform::testing::MemoryCensus before = platform::testing::memoryCensus();
    const char* name = kInput.c_str();
    const SHORT version = CRD_Version(name);
    require(version == 30 || version == 31 || version == 0, "version");
    const SHORT count = CRD_Number(name);
    require(version != 0 || count == -1, "a count for a file that is not a card file");

    // The header's count is a 16-bit word: above 32767 it comes back negative.
    const std::size_t headerLength = version == 31 ? 9 : 5;
    const int cards = version != 0 && size >= headerLength ? int(WORD(count)) : -1;
    require(cards >= 0 || count == -1, "a count for a header cut short");

    const int last = std::min(cards, 200);
    for (int cn = -2; cn <= last + 1; ++cn) {
        std::string title = take(CRD_Index(name, SHORT(cn)));
        std::string text = take(CRD_Text(name, SHORT(cn)));
        if (cn < 0 || cn >= cards) require(title.empty() && text.empty(), "a card outside the count");
        require(title.size() <= 40, "index line longer than 40");
        require(title.find('\0') == std::string::npos, "index line with a NUL");
        require(file.find(title) != std::string_view::npos, "index line not from the file");
        require(file.find(text) != std::string_view::npos, "text not from the file");
    }
    require(take(CRD_Index(name, -32768)).empty() && take(CRD_Text(name, -32768)).empty(), "card -32768");
    if (cards <= 32767)
        require(take(CRD_Index(name, 32767)).empty() && take(CRD_Text(name, 32767)).empty(), "card 32767");
    require(platform::testing::openFileCount() == filesBefore, "a file left open");
    require(platform::testing::memoryCensus() == before, "blocks leaked or locks held");
    return 0;
}
