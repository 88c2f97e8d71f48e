// vCard with 30,000 contacts. Exporting them: the export against writing the same bytes through
// the same safe writer, alternating in this process; the goal is at most 3 times the floor.
// Importing them: this program's import run as a whole process against python3-vobject reading
// the same file as a whole process, in alternating runs; the goal is to take no longer.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/vcard.h"
#include "bench/app/large_database.h"
#include "bench/support/compare.h"
#include "platform/safe_write.h"

namespace {

constexpr int kRecords = 30000;
constexpr int kRounds = 5;
constexpr int kProcessRounds = 3; // python3-vobject takes about ten seconds a round

// The contact book's large database with what a card carries beyond it filled in too, names with
// letters outside ASCII (two UTF-8 bytes each in the file) and commas to escape, in three
// categories, every record marked for the export.
tlv::Database sampleDatabase() {
    tlv::Database db = benchdata::largeDatabase(kRecords);
    for (std::size_t i = 0; i < db.records.size(); ++i) {
        tlv::ContactRecord& r = db.records[i];
        if (r.FirstName == "Cyril") r.FirstName = "C\xE9line";
        if (r.FirstName == "Frank") r.FirstName = "Fran\xE7ois";
        if (r.LastName.starts_with("Kowalski")) r.LastName = "M\xFCller" + r.LastName.substr(8);
        r.Organization += ", Inc.";
        r.Title = "Manager";
        r.Country = "USA";
        r.SecondPhone = "217-556-" + std::to_string(1000 + i % 9000);
        r.AddInfo = "contact" + std::to_string(i) + "@example.com";
        tlv::toggleMark(r); // every record goes out
        r.Category = std::uint16_t(1 << (i % 3));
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

// Runs argv to its end; false when it failed.
bool runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The child of the import comparison: reads the file into a database, as the import does.
int importAsChild(const char* file) {
    tlv::Database db;
    tlv::VCardImportResult result = tlv::importVCardFile(db, names(), file);
    return result.added == kRecords ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0) return importAsChild(argv[2]);
    bench::Report report("bench_vcard");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlv_bench_vcard_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string vcf = (folder / "contacts.vcf").string();
    const std::string floorFile = (folder / "floor.vcf").string();
    const tlv::Database db = sampleDatabase();

    std::string bytes;
    for (const tlv::ContactRecord& r : db.records)
        tlv::appendVCard(r, names(), tlv::VCardVersion::V3, bytes);
    report.note("30,000 records as vCard 3.0: " + std::to_string(bytes.size() / 1000) + " kB");
    bool exported = true, written = true;
    report.compare(
        {"exportVCards, 30,000 records",
         [&] { exported &= tlv::exportVCards(db, names(), vcf, tlv::VCardVersion::V3).written == kRecords; }},
        {"writing the same bytes", [&] { written &= platform::writeFileSafely(floorFile, bytes); }},
        bench::AtMost{3}, {.runs = kRounds});
    if (!exported || !written)
        report.fail(exported ? "the floor's bytes could not be written"
                             : "the export did not write every record");

    // The import reads what the export writes, whichever comparisons run.
    if (!platform::writeFileSafely(vcf, bytes)) report.fail("the cards could not be written for the import");
    const std::string python = "/usr/bin/python3";
    const std::string vobjectRead =
        "import sys, vobject\n"
        "n = sum(1 for _ in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()))\n"
        "sys.exit(0 if n == " +
        std::to_string(kRecords) + " else 1)\n";
    if (!runProcess({python, "-c", "import vobject"})) {
        report.note("python3-vobject is not installed: the import has nothing to compare with");
        if (!runProcess({argv[0], "--import", vcf})) report.fail("the import did not read every card");
    } else {
        bool imported = true, peerRead = true;
        report.compare({"importVCardFile, 30,000 cards (a process)",
                        [&] {
                            imported &= runProcess({argv[0], "--import", vcf});
                        }},
                       {"python3-vobject reading the same file (a process)",
                        [&] {
                            peerRead &= runProcess({python, "-c", vobjectRead, vcf});
                        }},
                       bench::AtMost{1}, {.runs = kProcessRounds});
        if (!imported) report.fail("the import did not read every card");
        if (!peerRead) report.fail("python3-vobject did not read the file");
    }
    std::filesystem::remove_all(folder);
    return report.finish();
}
