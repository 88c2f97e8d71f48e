// Every LZ call over one arbitrary file: it is opened for reading, read in small steps, sought
// about, copied into a created output and named; nothing may crash, write past the stated
// length, or leave a handle open.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/lzexpand.h"

namespace {

std::string scratchDirectory() {
    char pattern[] = "/tmp/lzfuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = scratchDirectory();
    const std::string input = dir + "/INPUT.DA_";
    const std::string output = dir + "/OUTPUT.DAT";
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    OFSTRUCT ofs{};
    HFILE file = LZOpenFile(input.c_str(), &ofs, OF_READ);
    if (file >= LZ_HANDLE_BASE) {
        char buffer[97];
        long total = 0;
        for (int n; (n = LZRead(file, buffer, sizeof buffer)) > 0;) total += n;
        const LONG end = LZSeek(file, 0, 2);
        if (end >= 0 && total > end) std::abort(); // more bytes than the header states
        LZSeek(file, size > 0 ? LONG(data[0]) : 0, 0);
        LZRead(file, buffer, sizeof buffer);
        HFILE out = LZOpenFile(output.c_str(), &ofs, OF_CREATE);
        const LONG copied = LZCopy(file, out);
        LZClose(out);
        if (copied >= 0 && end >= 0 && copied != end) std::abort();
        LZClose(file);
    }
    OFSTRUCT plainOfs{};
    HFILE plain = OpenFile(input.c_str(), &plainOfs, OF_READ);
    HFILE initialised = LZInit(plain);
    if (initialised >= LZ_HANDLE_BASE)
        LZClose(initialised);
    else
        _lclose(plain);
    char name[300];
    GetExpandedName(input.c_str(), name, sizeof name);
    if (platform::lz::openHandleCount() != 0 || platform::testing::openFileCount() != 0) std::abort();
    return 0;
}
