// vCard with 30,000 contacts. Importing them: this program's import run as a whole process
// against python3-vobject reading the same file as a whole process, in alternating runs; the
// goal is to be ahead. Exporting them: the export against writing the same bytes through the
// same safe writer, alternating in this process; the goal is at most 3 times the floor.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/vcard.h"
#include "platform/safe_write.h"

namespace {

constexpr int kRecords = 30000;
constexpr int kRounds = 5;
constexpr int kProcessRounds = 3; // python3-vobject takes about ten seconds a round
using Clock = std::chrono::steady_clock;

tlv::Database sampleDatabase() {
    const char* first[] = {"Ann", "Bob", "C\xE9line", "Dana", "Eve", "Fran\xE7ois", "Gwen", "Hal"};
    const char* last[] = {"Lee", "Smith", "Ng", "Okafor", "Berg", "Rossi", "M\xFCller", "Dubois"};
    tlv::Database db;
    for (int i = 0; i < kRecords; ++i) {
        tlv::ContactRecord r;
        r.FirstName = first[i % 8];
        r.LastName = std::string(last[(i / 8) % 8]) + std::to_string(i);
        r.Organization = "Company " + std::to_string(i % 997) + ", Inc.";
        r.Title = "Manager";
        r.Address = std::to_string(i) + " Main Street\r\nSuite " + std::to_string(i % 40);
        r.City = "Springfield";
        r.State = "IL";
        r.ZipCode = std::to_string(60000 + i % 999);
        r.Country = "USA";
        r.Phone = "217-555-" + std::to_string(1000 + i % 9000);
        r.SecondPhone = "217-556-" + std::to_string(1000 + i % 9000);
        r.AddInfo = "contact" + std::to_string(i) + "@example.com";
        r.Note = "Met at the trade fair; follow up about the order of " + std::to_string(i) + " units.";
        r.Mark = "1";
        r.Category = std::uint16_t(1 << (i % 3));
        db.records.push_back(std::move(r));
    }
    return db;
}

tlv::CategoryNames names() {
    tlv::CategoryNames n;
    n[0] = "Clients";
    n[1] = "Friends";
    n[2] = "Suppliers";
    return n;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs argv to its end; its wall time in seconds, or -1 when it failed.
double timedProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(start);
}

// The child of the import comparison: reads the file into a database, as the import does.
int importAsChild(const char* file) {
    tlv::Database db;
    tlv::VCardImportResult result = tlv::importVCardFile(db, names(), file);
    return result.added == kRecords ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0)
        return importAsChild(argv[2]);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlv_bench_vcard_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string vcf = (folder / "contacts.vcf").string();
    const std::string floorFile = (folder / "floor.vcf").string();
    tlv::Database db = sampleDatabase();
    int status = 0;

    // Export against the floor, alternating.
    std::vector<double> exports, floors;
    std::string bytes;
    for (const tlv::ContactRecord& r : db.records)
        tlv::appendVCard(r, names(), tlv::VCardVersion::V3, bytes);
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        tlv::VCardExportResult result = tlv::exportVCards(db, names(), vcf, tlv::VCardVersion::V3);
        exports.push_back(seconds(start));
        if (result.written != kRecords)
            status = 1;
        start = Clock::now();
        if (!platform::writeFileSafely(floorFile, bytes))
            status = 1;
        floors.push_back(seconds(start));
    }
    const double exportRatio = median(exports) / median(floors);
    std::printf("exporting %d records to vCard 3.0 (%.1f MB): %.0f ms; writing the same bytes: %.0f ms\n", kRecords,
                bytes.size() / 1e6, median(exports) * 1000, median(floors) * 1000);
    std::printf("%-24s %.2fx %-20s (limit 3x): %s\n", "exportVCards", exportRatio, "writeSameBytes",
                exportRatio <= 3 ? "met" : "MISSED");
    if (exportRatio > 3)
        status = 1;

    // Import against python3-vobject, each a whole process, alternating.
    const std::string python = "/usr/bin/python3";
    const std::string vobjectRead =
        "import sys, vobject\n"
        "n = sum(1 for _ in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()))\n"
        "sys.exit(0 if n == " + std::to_string(kRecords) + " else 1)\n";
    const bool haveVobject = timedProcess({python, "-c", "import vobject"}) >= 0;
    std::vector<double> ours, theirs;
    for (int round = 0; round < kProcessRounds; ++round) {
        ours.push_back(timedProcess({argv[0], "--import", vcf}));
        if (haveVobject)
            theirs.push_back(timedProcess({python, "-c", vobjectRead, vcf}));
    }
    if (std::count(ours.begin(), ours.end(), -1.0) > 0) {
        std::printf("the import did not read every card\n");
        status = 1;
    } else {
        std::printf("importing %d vCards (one process): %.0f ms\n", kRecords, median(ours) * 1000);
    }
    if (!haveVobject) {
        std::printf("python3-vobject is not installed: no comparison\n");
    } else if (std::count(theirs.begin(), theirs.end(), -1.0) > 0) {
        std::printf("python3-vobject did not read the file\n");
        status = 1;
    } else {
        const double ahead = median(theirs) / median(ours);
        std::printf("python3-vobject reading the same file (one process): %.0f ms\n", median(theirs) * 1000);
        std::printf("%-24s %.1fx faster than %s (goal: ahead): %s\n", "importVCardFile", ahead, "python3-vobject",
                    ahead > 1 ? "met" : "MISSED");
        if (ahead <= 1)
            status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
