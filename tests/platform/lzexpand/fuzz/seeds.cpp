// Writes the LZ fuzz run's seed files into a folder: compressed texts and binaries of a few
// sizes, a plain file, a QBasic-style header and a cut file.
#include <cstdio>
#include <string>

#include "tools/distbuilder/szdd_compressor.h"

namespace {
void write(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    std::string text;
    for (int i = 0; i < 200; ++i) text += "Tolvera record " + std::to_string(i) + "\r\n";
    std::string binary;
    for (int i = 0; i < 3000; ++i) binary += char((i * 7) ^ (i >> 3));
    write(dir + "/text", distbuilder::compressSzdd(text, 'T'));
    write(dir + "/binary", distbuilder::compressSzdd(binary, 'X'));
    write(dir + "/small", distbuilder::compressSzdd("abcabcabcabc", 0));
    write(dir + "/empty", distbuilder::compressSzdd("", 0));
    write(dir + "/cut", distbuilder::compressSzdd(text, 'T').substr(0, 300));
    write(dir + "/plain", text.substr(0, 500));
    std::string qbasic = std::string("SZ \x88\xF0\x27\x33\xD1", 8) + std::string("\x20\x00\x00\x00", 4);
    write(dir + "/qbasic", qbasic + distbuilder::compressSzdd("QBasic text here ", 0).substr(14));
    return 0;
}
