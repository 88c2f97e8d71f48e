// samplegen SOURCE FOLDER: reads the sample book's source (samples/sample_contacts.txt) and writes
// FOLDER/SAMPLE.TDB, SAMPLE.fns and SAMPLE.CAT. Reports every fault of the source with its line
// and writes nothing then.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/samplegen/sample_book.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: samplegen SOURCE FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "samplegen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    samplegen::ReadResult read = samplegen::readSampleBook(source.str());
    for (const std::string& error : read.errors)
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    if (!read.errors.empty()) return 1;

    std::error_code error;
    std::filesystem::create_directories(argv[2], error);
    std::vector<std::string> failures = samplegen::writeSampleDatabase(read.book, argv[2]);
    for (const std::string& failure : failures)
        std::fprintf(stderr, "samplegen: %s\n", failure.c_str());
    if (!failures.empty()) return 1;
    std::printf("samplegen: %zu contacts in %s/%s\n", read.book.contacts.size(), argv[2],
                samplegen::kSampleDatabaseName);
    return 0;
}
