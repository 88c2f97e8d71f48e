// The contact book's core on a 30,000-record database (about 110 MB), each against its floor:
//
//  - open: against reading the same file in reused chunks of the size open reads;
//  - save: against the same file operations (a new file beside the target, its bytes written
//    from memory where they lie ready, fsync, rename over the target, fsync of the folder);
//    and the peak memory a save adds to that of the open database, measured in a child process;
//  - the index strings built and sorted, alone and with the search texts the index window
//    builds with them: against std::sort of the same strings; the texts alone against one
//    upper-casing copy of as many bytes;
//  - Find Next without a match: against memmem over the raw record bytes, upper-cased on the fly;
//  - the comma-delimited import of the same 30,000 contacts as a whole process (importdriver)
//    against abook --convert of them, alternating; with and without saving the result.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/compose.h"
#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/index.h"
#include "bench/app/large_database.h"
#include "bench/support/compare.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 30000;
// The floor reads in chunks of this size (open reads 64 records, 236 KB, at a time).
constexpr std::size_t kChunk = 64 * 1024;

struct Sample {
    fs::path folder;
    std::string file;
    tlv::Database db = benchdata::largeDatabase(kRecords);
    Sample() {
        folder = fs::temp_directory_path() / ("tlv_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = (folder / "BIG.TDB").string();
        tlv::saveDatabase(db, file);
    }
    ~Sample() { fs::remove_all(folder); }
};

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void readInChunks(const std::string& path, std::vector<char>& chunk) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (::read(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// What a safe save must do at the least, with its bytes already in memory.
void replaceFile(const fs::path& target, const std::vector<char>& bytes) {
    std::string temp = (target.parent_path() / ".plain.XXXXXX").string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    writeAll(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
    int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
}

// The cheapest upper-casing there is (ASCII letters only), in a form compilers vectorise.
char upperAscii(char c) {
    return char(c - (std::uint8_t(c - 'a') < 26 ? 32 : 0));
}

// ---- child processes: memory ------------------------------------------------------------------

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Opens the database, builds its index and search texts, then saves it under `saveAs`: prints
// the peak after the open and after the save.
int reportPeakMemory(const char* file, const char* saveAs) {
    tlv::Database db;
    if (tlv::openDatabase(db, file).status != tlv::OpenStatus::Opened) return 1;
    auto entries = tlv::buildIndex(db, {2, 1, 0, 0}, tlv::IndexMode::SortedList);
    tlv::SearchTexts texts;
    texts.rebuild(db);
    const long opened = peakKilobytes();
    if (!tlv::saveDatabase(db, saveAs).saved) return 1;
    std::printf("%d %ld %ld\n", db.recordCount(), opened, peakKilobytes());
    return 0;
}

bool childPeaks(const char* self, const Sample& s, int& records, long& opened, long& saved) {
    std::string command = std::string("'") + self + "' --peak-memory '" + s.file + "' '" +
                          (s.folder / "COPY.TDB").string() + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return false;
    bool ok = std::fscanf(child, "%d %ld %ld", &records, &opened, &saved) == 3;
    return ::pclose(child) == 0 && ok;
}

// ---- child processes: the import ------------------------------------------------------------

const char* const kImportFields[] = {"FirstName", "LastName", "Organization", "Address", "City", "State",
                                     "ZipCode",   "Country",  "Phone",        "SecondPhone", "Fax", "Note"};

void putValue(std::string& line, const std::string& value) {
    if (!line.empty()) line += ',';
    line += '"';
    line += value;
    line += '"';
}

// Runs a program to its end with its output thrown away; false unless it exited with 0.
bool runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The contacts as a comma-delimited file in the template's order, and the same contacts in
// abook's "allcsv" columns (name, email, address, address2, city, state, zip, country, phone,
// workphone, fax, mobilephone, nick, url, notes, anniversary, groups).
void writeDelimitedFiles(const tlv::Database& db, const std::string& ours, const std::string& theirs) {
    std::string tolvera, abook;
    for (const tlv::ContactRecord& r : db.records) {
        // A line end inside the address would end abook's record: one line for both.
        std::string address = r.Address.substr(0, r.Address.find('\r'));
        std::string line;
        for (const char* field : kImportFields)
            putValue(line, std::strcmp(field, "Address") == 0 ? address : tlv::fieldOf(r, *tlv::fieldByName(field)));
        tolvera += line + "\r\n";
        line.clear();
        for (const std::string& value :
             {r.FirstName + ' ' + r.LastName, std::string(), address, std::string(), r.City, r.State, r.ZipCode,
              r.Country, r.Phone, r.SecondPhone, r.Fax, std::string(), std::string(), std::string(), r.Note,
              std::string(), std::string()})
            putValue(line, value);
        abook += line + '\n';
    }
    std::ofstream(ours, std::ios::binary) << tolvera;
    std::ofstream(theirs, std::ios::binary) << abook;
}

void compareImports(bench::Report& report, const Sample& s, const fs::path& self) {
    const fs::path driver = self.parent_path() / "importdriver";
    if (!runProgram({"abook", "--help"})) {
        report.fail("abook is not installed (scripts/deps.sh installs it): no import comparison");
        return;
    }
    // Both programs write their result into memory-backed files, so that neither pays for a disk.
    const fs::path work = fs::exists("/dev/shm") ? fs::path("/dev/shm") / s.folder.filename() : s.folder / "out";
    fs::create_directories(work);
    const std::string ours = (s.folder / "CONTACTS.TXT").string(), theirs = (s.folder / "contacts.csv").string();
    writeDelimitedFiles(s.db, ours, theirs);
    std::string fields;
    for (const char* f : kImportFields) fields += std::string(fields.empty() ? "" : ",") + f;
    const std::string ourOutput = (work / "IMPORTED.TDB").string(), theirOutput = (work / "contacts.abook").string();
    bool ok = true;
    bench::Side abook{
        "abook --convert of the same contacts, a whole process",
        [&] {
            ok = runProgram({"abook", "--convert", "--informat", "allcsv", "--infile", theirs, "--outformat",
                             "abook", "--outfile", theirOutput},
                            {"HOME=" + work.string()}) &&
                 ok;
        },
        [&] { fs::remove(theirOutput); }, // abook writes no file that is already there
    };
    const bench::Options onePerRun{.runs = 7, .batch = std::chrono::milliseconds(0)};
    // The import as the program does it: the records read into the open database. abook's side
    // also writes its converted file (about 5 MB, a few milliseconds).
    report.compare({"importdriver, a whole process: 30,000 contacts imported",
                    [&] { ok = runProgram({driver.string(), fields, ours}) && ok; }},
                   abook, bench::AtMost{1.2}, onePerRun);
    // Saving them is a save of 110 MB (3,688 bytes a record whatever it holds), timed on its own
    // above; shown here for the whole picture.
    report.compare({"importdriver, a whole process: 30,000 contacts imported and saved",
                    [&] { ok = runProgram({driver.string(), fields, ours, ourOutput}) && ok; },
                    [&] { fs::remove(ourOutput); }},
                   abook, bench::AtMost{0}, onePerRun);
    if (!ok) report.fail("an import process failed");
    fs::remove_all(work);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--peak-memory") == 0) return reportPeakMemory(argv[2], argv[3]);
    bench::Report report("bench_app");
    Sample s;
    const fs::path self = fs::canonical("/proc/self/exe");

    std::vector<char> chunk(kChunk);
    tlv::Database opened;
    report.compare({"open 30,000 records",
                    [&] {
                        if (tlv::openDatabase(opened, s.file).status != tlv::OpenStatus::Opened) report.fail("open");
                    },
                    [&] { opened = tlv::Database(); }}, // freeing the last one is not part of an open
                   {"chunked read of the file", [&] { readInChunks(s.file, chunk); }}, bench::AtMost{3});

    {
        const std::vector<char> bytes = fileBytes(s.file);
        const fs::path plain = s.folder / "PLAIN.BIN";
        report.compare({"save 30,000 records",
                        [&] {
                            if (!tlv::saveDatabase(s.db, s.file).saved) report.fail("save");
                        }},
                       {"new file, write of the ready bytes, fsync, rename, folder fsync",
                        [&] { replaceFile(plain, bytes); }},
                       bench::AtMost{2}, {.runs = 11, .batch = std::chrono::milliseconds(0)});
        fs::remove(plain);
    }
    {
        int records = 0;
        long opened = 0, saved = 0;
        if (childPeaks(argv[0], s, records, opened, saved) && records == kRecords) {
            report.figure("peak memory of the open database, its index and search texts", double(opened) / 1024, "MB");
            report.figure("peak memory a save adds to it", double(saved - opened) / 1024, "MB", 10);
        } else {
            report.fail("the memory child process did not report");
        }
    }

    {
        std::vector<std::string> strings;
        for (const auto& r : s.db.records) strings.push_back(r.LastName + " " + r.FirstName);
        report.compare({"index strings of 30,000 records built and sorted",
                        [&] {
                            auto entries = tlv::buildIndex(s.db, {2, 1, 0, 0}, tlv::IndexMode::SortedList);
                            if (entries.size() != std::size_t(kRecords)) report.fail("index");
                        }},
                       {"std::sort of the same strings",
                        [&] {
                            std::vector<std::string> copy = strings;
                            std::sort(copy.begin(), copy.end());
                        }},
                       bench::AtMost{2});
    }

    tlv::SearchTexts texts;
    texts.rebuild(s.db);
    {
        // The index window builds the search texts with its index: counted there.
        std::vector<std::string> strings;
        for (const auto& r : s.db.records) strings.push_back(r.LastName + " " + r.FirstName);
        report.compare({"index of 30,000 records built and sorted with its search texts",
                        [&] {
                            auto entries = tlv::buildIndex(s.db, {2, 1, 0, 0}, tlv::IndexMode::SortedList);
                            tlv::SearchTexts built;
                            built.rebuild(s.db);
                        }},
                       {"std::sort of the index strings",
                        [&] {
                            std::vector<std::string> copy = strings;
                            std::sort(copy.begin(), copy.end());
                        }},
                       bench::AtMost{3});
        std::size_t total = 0;
        for (int n = 1; n <= kRecords; ++n) total += texts.text(n).upper.size();
        std::vector<char> from(total, 'a'), to(total);
        report.compare({"the search texts alone (30,000 strings made)",
                        [&] {
                            tlv::SearchTexts built;
                            built.rebuild(s.db);
                        }},
                       {"one upper-casing copy of as many bytes into one buffer",
                        [&] { std::transform(from.begin(), from.end(), to.begin(), upperAscii); }},
                       bench::AtMost{0});
    }
    {
        std::vector<int> order;
        for (int i = 1; i <= kRecords; ++i) order.push_back(i);
        const std::vector<char> raw = fileBytes(s.file);
        const char needle[] = "NOWHERE TO BE FOUND";
        std::vector<char> upper(tlv::kDatabaseRecordSize);
        report.compare({"Find Next through 30,000 records without a match",
                        [&] {
                            if (tlv::findInIndex(s.db, texts, order, 0, "nowhere to be found", 0,
                                                 tlv::Direction::Forward))
                                report.fail("Find Next found what is not there");
                        }},
                       {"memmem over the raw records, upper-cased on the fly",
                        [&] {
                            std::size_t found = 0;
                            for (std::size_t at = 0; at + tlv::kDatabaseRecordSize <= raw.size();
                                 at += tlv::kDatabaseRecordSize) {
                                std::transform(raw.begin() + long(at), raw.begin() + long(at + upper.size()),
                                               upper.begin(), upperAscii);
                                found += ::memmem(upper.data(), upper.size(), needle, sizeof needle - 1) != nullptr;
                            }
                            if (found) report.fail("the raw scan found what is not there");
                        }},
                       bench::AtMost{1});
    }

    compareImports(report, s, self);
    return report.finish();
}
