// The contact book with a 30,000-record database (about 110 MB): opening and saving it against
// reading and writing (and flushing) the same bytes; building and sorting the index strings
// against std::sort of the same strings; a Find Next cycling through every record without a
// match against a plain substring scan over the same texts. Each ratio is measured in this run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database_file.h"
#include "index.h"

namespace {

constexpr int kRecords = 30000;

struct Sample {
    std::filesystem::path folder;
    std::string file;
    tlv::Database db;
    Sample() {
        folder = std::filesystem::temp_directory_path() / ("tlv_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        file = (folder / "BIG.TDB").string();
        const char* first[] = {"Ann", "Bob", "Cyril", "Dana", "Eve", "Frank", "Gwen", "Hal"};
        const char* last[] = {"Lee", "Smith", "Ng", "Okafor", "Berg", "Rossi", "Kowalski", "Dubois"};
        for (int i = 0; i < kRecords; ++i) {
            tlv::ContactRecord r;
            r.FirstName = first[i % 8];
            r.LastName = std::string(last[(i / 8) % 8]) + std::to_string(i);
            r.Organization = "Company " + std::to_string(i % 997);
            r.Address = std::to_string(i) + " Main Street\r\nSuite " + std::to_string(i % 40);
            r.City = "Springfield";
            r.State = "IL";
            r.ZipCode = std::to_string(60000 + i % 999);
            r.Phone = "217-555-" + std::to_string(1000 + i % 9000);
            r.Note = "Met at the trade fair; follow up about the order of " + std::to_string(i) + " units.";
            r.Version = "2.1";
            r.Mark = " ";
            r.Category = std::uint16_t(1 << (i % 9));
            db.records.push_back(std::move(r));
        }
        tlv::saveDatabase(db, file);
    }
    ~Sample() { std::filesystem::remove_all(folder); }
};

Sample& sample() {
    static Sample s;
    return s;
}

void openDatabase(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        tlv::Database db;
        tlv::openDatabase(db, s.file);
        benchmark::DoNotOptimize(db.records.data());
    }
}
BENCHMARK(openDatabase)->Unit(benchmark::kMillisecond);

void readSameFile(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        int fd = ::open(s.file.c_str(), O_RDONLY);
        off_t size = ::lseek(fd, 0, SEEK_END);
        ::lseek(fd, 0, SEEK_SET);
        std::vector<char> bytes(static_cast<std::size_t>(size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(readSameFile)->Unit(benchmark::kMillisecond);

void saveDatabase(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        tlv::SaveResult result = tlv::saveDatabase(s.db, s.file);
        benchmark::DoNotOptimize(result.saved);
    }
}
BENCHMARK(saveDatabase)->Unit(benchmark::kMillisecond);

void writeSameBytes(benchmark::State& state) {
    Sample& s = sample();
    std::vector<char> bytes(s.db.records.size() * tlv::kDatabaseRecordSize, 'x');
    std::string path = (s.folder / "PLAIN.BIN").string();
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(writeSameBytes)->Unit(benchmark::kMillisecond);

void buildIndex(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        auto entries = tlv::buildIndex(s.db, {2, 1, 0, 0}, tlv::IndexMode::SortedList);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(buildIndex)->Unit(benchmark::kMillisecond);

void stdSortOfTheStrings(benchmark::State& state) {
    Sample& s = sample();
    std::vector<std::string> strings;
    for (const auto& r : s.db.records)
        strings.push_back(r.LastName + " " + r.FirstName);
    for (auto _ : state) {
        std::vector<std::string> copy = strings;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(stdSortOfTheStrings)->Unit(benchmark::kMillisecond);

void findNextWithoutMatch(benchmark::State& state) {
    Sample& s = sample();
    std::vector<int> order;
    for (int i = 1; i <= kRecords; ++i)
        order.push_back(i);
    for (auto _ : state) {
        auto hit = tlv::findInIndex(s.db, order, 0, "NOWHERE TO BE FOUND", 0, tlv::Direction::Forward);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(findNextWithoutMatch)->Unit(benchmark::kMillisecond);

void plainSubstringScan(benchmark::State& state) {
    Sample& s = sample();
    std::vector<std::string> texts;
    for (const auto& r : s.db.records)
        texts.push_back(tlv::upperCase(tlv::searchedText(r, 0)));
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& text : texts)
            found += text.find("NOWHERE TO BE FOUND") != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(plainSubstringScan)->Unit(benchmark::kMillisecond);

class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> time;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                time[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto ratio = [&](const char* name, const char* baseline, double limit) {
        double a = recorder.time[name], b = recorder.time[baseline];
        if (a > 0 && b > 0)
            std::printf("%-22s %.2fx %-20s (limit %.0fx): %s\n", name, a / b, baseline, limit,
                        a / b <= limit ? "met" : "MISSED");
    };
    ratio("openDatabase", "readSameFile", 3);
    ratio("saveDatabase", "writeSameBytes", 3);
    ratio("buildIndex", "stdSortOfTheStrings", 2);
    ratio("findNextWithoutMatch", "plainSubstringScan", 3);
    {
        tlv::Database db;
        tlv::openDatabase(db, sample().file);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory with %d records open (and the benchmark's own copy): %ld MB\n",
                    db.recordCount(), usage.ru_maxrss / 1024);
    }
    benchmark::Shutdown();
    return 0;
}
