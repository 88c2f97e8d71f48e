// LZCopy of a 10 MB compressed file against the floor measured in the same run, in alternating
// rounds: libmspack's own decode of the file (its default file system, output to /dev/null)
// plus a copy of the expanded bytes in 4096-byte writes, flushed and renamed. Prints the ratio
// of the medians; fails when it is above 1.5.
#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/lzexpand.h"
#include "tools/distbuilder/szdd_compressor.h"

namespace {

using Clock = std::chrono::steady_clock;
// This size serves twice: sample() cuts its text to exactly this many bytes, and lzCopy() takes
// any other count from LZCopy as a failure.
constexpr std::size_t kSize = 10 * 1024 * 1024;
constexpr std::size_t kBuffer = 4096; // what the library hands over per write

std::string sample() {
    // The fixed seed gives the same sequence in each run, so the sample and its compressed form do
    // not vary between runs.
    std::mt19937 random(42);
    const char* words[] = {"Tolvera ", "contact ", "Street ", "\r\n", "555-0199 ", "Springfield ", "ZIZED "};
    std::string text;
    text.reserve(kSize);
    while (text.size() < kSize) {
        // About one pass in seven puts a random byte before the word, which breaks up the repeats
        // the compressor can use.
        if (random() % 7 == 0) text += char(random() & 0xFF);
        text += words[random() % 7];
    }
    // The last pass can overshoot: from one byte short, a random byte plus the 12 characters of
    // "Springfield " ends 12 bytes over. The cut restores the exact length.
    text.resize(kSize);
    return text;
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Creating and destroying the decompressor count towards the time. A failed decode is only
// reported on stderr; its time still enters the median.
double libraryDecode(const std::string& compressed) {
    const auto start = Clock::now();
    msszdd_decompressor* d = mspack_create_szdd_decompressor(nullptr);
    const int result = d->decompress(d, compressed.c_str(), "/dev/null");
    mspack_destroy_szdd_decompressor(d);
    if (result != MSPACK_ERR_OK) std::fprintf(stderr, "bench_lzexpand: the library's decode failed\n");
    return seconds(start);
}

double plainCopy(const std::string& from, const std::string& to) {
    const auto start = Clock::now();
    const int in = ::open(from.c_str(), O_RDONLY);
    const std::string temporary = to + ".tmp";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buffer(kBuffer);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        if (::write(out, buffer.data(), std::size_t(n)) != n) break;
    ::fsync(out);
    ::close(out);
    ::close(in);
    // The rename comes after the flush and the close, so the final name appears only once the
    // writing is over.
    std::rename(temporary.c_str(), to.c_str());
    return seconds(start);
}

double lzCopy(const std::string& from, const std::string& to) {
    const auto start = Clock::now();
    OFSTRUCT a{}, b{};
    HFILE in = LZOpenFile(from.c_str(), &a, OF_READ);
    HFILE out = LZOpenFile(to.c_str(), &b, OF_CREATE);
    // LZCopy returns the number of expanded bytes, which must be 10,485,760 here. Both closes
    // below still fall inside the measured time.
    if (LZCopy(in, out) != LONG(kSize)) std::fprintf(stderr, "bench_lzexpand: LZCopy failed\n");
    LZClose(in);
    LZClose(out);
    return seconds(start);
}

// Takes its own copy, so sorting leaves the caller's rounds in order. With the seven rounds of
// main() it picks index 3; the list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    // The process id in the name keeps two simultaneous runs out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-lz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string original = sample();
    const std::string compressed = (dir / "SAMPLE.BI_").string();
    const std::string expanded = (dir / "expanded.bin").string();
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before a round reads it.
    std::ofstream(compressed, std::ios::binary) << distbuilder::compressSzdd(original, 'N');
    std::ofstream(expanded, std::ios::binary) << original;

    std::vector<double> ours, floor;
    for (int round = 0; round < 7; ++round) {
        ours.push_back(lzCopy(compressed, (dir / "ours.bin").string()));
        // Each function times itself, so the order in which the two operands are evaluated does
        // not affect the sum.
        floor.push_back(libraryDecode(compressed) + plainCopy(expanded, (dir / "copy.bin").string()));
    }
    std::filesystem::remove_all(dir);
    const double ratio = median(ours) / median(floor);
    std::printf("LZCopy of 10 MB: %.1f ms; library decode + plain copy: %.1f ms; ratio ours/floor = %.2f (goal <= 1.5)\n",
                median(ours) * 1e3, median(floor) * 1e3, ratio);
    return ratio <= 1.5 ? 0 : 1;
}
