// The contact book with a 30,000-record database (about 110 MB): opening and saving it against
// reading and writing (and flushing) the same bytes; building and sorting the index strings
// against std::sort of the same strings; a Find Next cycling through every record without a
// match against a plain substring scan over the same texts. Each ratio is measured in this run.
// Also: importing the same 30,000 contacts from a comma-delimited file (against abook --convert
// of them, when abook is installed), and the peak memory of a process that opens the database
// and builds its index and search texts.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/core/compose.h"
#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/index.h"
#include "bench/app/large_database.h"
#include "bench/support/targets.h"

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
        db = benchdata::largeDatabase(kRecords);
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

// The index window keeps the search texts beside the index order (made with it).
void findNextWithoutMatch(benchmark::State& state) {
    Sample& s = sample();
    std::vector<int> order;
    for (int i = 1; i <= kRecords; ++i)
        order.push_back(i);
    tlv::SearchTexts texts;
    texts.rebuild(s.db);
    for (auto _ : state) {
        auto hit = tlv::findInIndex(s.db, texts, order, 0, "NOWHERE TO BE FOUND", 0, tlv::Direction::Forward);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(findNextWithoutMatch)->Unit(benchmark::kMillisecond);

// For comparison: the same walk over the records themselves, and making the search texts.
void findNextOverTheRecords(benchmark::State& state) {
    Sample& s = sample();
    std::vector<int> order;
    for (int i = 1; i <= kRecords; ++i)
        order.push_back(i);
    for (auto _ : state) {
        auto hit = tlv::findInIndex(s.db, order, 0, "NOWHERE TO BE FOUND", 0, tlv::Direction::Forward);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(findNextOverTheRecords)->Unit(benchmark::kMillisecond);

void rebuildSearchTexts(benchmark::State& state) {
    Sample& s = sample();
    for (auto _ : state) {
        tlv::SearchTexts texts;
        texts.rebuild(s.db);
        benchmark::DoNotOptimize(texts.text(1).upper.data());
    }
}
BENCHMARK(rebuildSearchTexts)->Unit(benchmark::kMillisecond);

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

// ---- importing a comma-delimited file ---------------------------------------------------------

const char* const kImportFields[] = {"FirstName", "LastName", "Organization", "Address", "City",
                                     "State", "ZipCode", "Country", "Phone", "SecondPhone",
                                     "Fax", "Note"};

// Appends `value` in double quotes, after a comma unless it is the first of the line.
void putValue(std::string& line, const std::string& value) {
    if (!line.empty())
        line += ',';
    line += '"';
    line += value;
    line += '"';
}

// The sample's contacts as a comma-delimited file in the template's order, and the same
// contacts in abook's "allcsv" columns (name, email, address, address2, city, state, zip,
// country, phone, workphone, fax, mobilephone, nick, url, notes, anniversary, groups).
struct DelimitedSample {
    std::string tolvera;
    std::string abook;
    std::vector<tlv::TemplateItem> rows;
    DelimitedSample() {
        Sample& s = sample();
        tolvera = (s.folder / "CONTACTS.TXT").string();
        abook = (s.folder / "contacts.csv").string();
        for (const char* field : kImportFields)
            rows.push_back(tlv::makeFieldItem(field));
        std::string ours, theirs;
        for (const tlv::ContactRecord& r : s.db.records) {
            // A line end inside the address would end abook's record: one line for both.
            std::string address = r.Address.substr(0, r.Address.find('\r'));
            std::string line;
            for (const char* field : kImportFields)
                putValue(line, std::strcmp(field, "Address") == 0 ? address
                                                                  : tlv::fieldOf(r, *tlv::fieldByName(field)));
            ours += line;
            ours += "\r\n";
            line.clear();
            for (const std::string& value :
                 {r.FirstName + ' ' + r.LastName, std::string(), address, std::string(), r.City, r.State,
                  r.ZipCode, r.Country, r.Phone, r.SecondPhone, r.Fax, std::string(), std::string(),
                  std::string(), r.Note, std::string(), std::string()})
                putValue(line, value);
            theirs += line;
            theirs += '\n';
        }
        std::ofstream(tolvera, std::ios::binary) << ours;
        std::ofstream(abook, std::ios::binary) << theirs;
    }
};

DelimitedSample& delimitedSample() {
    static DelimitedSample d;
    return d;
}

void importDelimitedFile(benchmark::State& state) {
    DelimitedSample& d = delimitedSample();
    for (auto _ : state) {
        tlv::Database db;
        db.records.push_back(tlv::newDatabaseRecord(1));
        tlv::ImportResult result = tlv::importDelimitedFile(db, d.rows, d.tolvera);
        if (result.added != kRecords)
            state.SkipWithError("the import did not read every contact");
        benchmark::DoNotOptimize(db.records.data());
    }
}
BENCHMARK(importDelimitedFile)->Unit(benchmark::kMillisecond);

bool abookInstalled() {
    return std::system("abook --help >/dev/null 2>&1") == 0;
}

void abookConvert(benchmark::State& state) {
    DelimitedSample& d = delimitedSample();
    Sample& s = sample();
    std::filesystem::path output = s.folder / "contacts.abook";
    std::string command = "HOME='" + s.folder.string() + "' abook --convert --informat allcsv --infile '" +
                          d.abook + "' --outformat abook --outfile '" + output.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(output); // abook writes no file that is already there
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("abook --convert failed");
    }
}

// ---- peak memory --------------------------------------------------------------------------------

// Run as a child process: opens the database, builds its index and search texts, and prints its
// own peak memory; with an empty name only the process itself is measured.
int reportPeakMemory(const char* file) {
    tlv::Database db;
    std::vector<tlv::IndexEntry> entries;
    tlv::SearchTexts texts;
    if (*file) {
        if (tlv::openDatabase(db, file).status != tlv::OpenStatus::Opened)
            return 1;
        entries = tlv::buildIndex(db, {2, 1, 0, 0}, tlv::IndexMode::SortedList);
        texts.rebuild(db);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%d %ld\n", db.recordCount(), usage.ru_maxrss);
    return 0;
}

// The peak (kB) a child reports, or -1.
long childPeakMemory(const char* self, const std::string& file, int* records) {
    std::string command = std::string("'") + self + "' --peak-memory '" + file + "'";
    FILE* child = ::popen(command.c_str(), "r");
    long kb = -1;
    if (child) {
        if (std::fscanf(child, "%d %ld", records, &kb) != 2)
            kb = -1;
        ::pclose(child);
    }
    return kb;
}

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
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
        return reportPeakMemory(argv[2]);
    bool withAbook = abookInstalled();
    if (withAbook)
        benchmark::RegisterBenchmark("abookConvert", abookConvert)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // A limit of 0: the ratio is only reported.
    benchsupport::Targets targets;
    auto ratio = [&](const char* name, const char* baseline, double limit) {
        double a = recorder.time[name], b = recorder.time[baseline];
        if (a <= 0 || b <= 0)
            return;
        const std::string what = std::string(name) + " / " + baseline;
        if (limit > 0)
            targets.check(what, a / b, benchsupport::Better::Lower, limit);
        else
            targets.report(what, a / b);
    };
    ratio("openDatabase", "readSameFile", 3);
    ratio("saveDatabase", "writeSameBytes", 3);
    ratio("buildIndex", "stdSortOfTheStrings", 2);
    ratio("findNextWithoutMatch", "plainSubstringScan", 3);
    if (recorder.time.count("importDelimitedFile")) {
        std::printf("importing %d contacts from a comma-delimited file: %.0f ms\n", kRecords,
                    recorder.time["importDelimitedFile"]);
        if (withAbook)
            ratio("importDelimitedFile", "abookConvert", 0);
        else
            std::printf("abook is not installed: no comparison with abook --convert\n");
    }
    {
        int records = 0, none = 0;
        long open = childPeakMemory(argv[0], sample().file, &records);
        long bare = childPeakMemory(argv[0], "", &none);
        if (open > 0 && bare > 0)
            std::printf("peak memory of a process with the %d-record database open, its index and "
                        "search texts built: %ld MB (the process alone: %ld MB)\n",
                        records, open / 1024, bare / 1024);
    }
    benchmark::Shutdown();
    return targets.exitStatus();
}
