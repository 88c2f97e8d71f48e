// makedist: builds the installation distribution from a list of what goes in it.
//
//   makedist LIST OUTPUT_DIRECTORY
//
// LIST is a text file, one entry per line, fields separated by tabs:
//   setup    PATH                               SETUP.EXE, copied as it is
//   working  N PATH                             working file N (1 run time, 2 3D controls, 3 gauge,
//                                               4 setup program), compressed into its WRKSET file
//   header   PRODUCT DESTINATION GROUP          the script's header: the product's name (the
//                                               source prompt shows it), the default destination,
//                                               the group offered when Program Manager has none
//   file     PATH NAME KIND MODE PACKING        a product file installed as NAME; PACKING is
//                                               "packed" (compressed, its last letter "_") or "plain"
//   folder   DIRECTORY KIND MODE PACKING        every file of the folder, as `file` under its own
//                                               name; a folder that is not there is skipped (said so)
//   icon     PROGRAM TITLE                      a Program Manager item for a program
//
// The output holds SETUP.EXE, WRKSET.001 to WRKSET.005 (the fifth is the installation script
// "ZZZZ.TXT", made from the entries), the product files, and SETUP.LST with the size and CRC of
// each. An output directory that holds anything but an earlier distribution is refused.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/safe_write.h"
#include "setup/manifest.h"
#include "tools/distbuilder/szdd_compressor.h"

namespace fs = std::filesystem;

namespace {

struct Failure {
    std::string text;
};

struct ProductFile {
    std::string path;
    std::string name; // installed name
    std::string kind;
    std::string mode;
    bool packed = true;
    std::string sourceName() const { return packed ? distbuilder::compressedName(name) : name; }
};

struct Icon {
    std::string program, title;
};

struct Plan {
    std::string setupProgram;
    std::map<int, std::string> working;
    std::string product = "Tolvera", destination = "~/tolvera", group = "Tolvera";
    std::vector<ProductFile> files;
    std::vector<Icon> icons;
};

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"cannot read " + path};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void need(const std::vector<std::string>& f, std::size_t count, int line) {
    if (f.size() != count) throw Failure{"list line " + std::to_string(line) + ": " + std::to_string(count) + " fields expected"};
}

Plan readPlan(const std::string& listPath) {
    Plan plan;
    std::istringstream lines(readFile(listPath));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = split(line);
        const std::string& what = f[0];
        if (what == "setup") {
            need(f, 2, number);
            plan.setupProgram = f[1];
        } else if (what == "working") {
            need(f, 3, number);
            const int n = std::stoi(f[1]);
            if (n < 1 || n > 4) throw Failure{"list line " + std::to_string(number) + ": working files are 1 to 4"};
            plan.working[n] = f[2];
        } else if (what == "header") {
            need(f, 4, number);
            plan.product = f[1];
            plan.destination = f[2];
            plan.group = f[3];
        } else if (what == "file") {
            need(f, 6, number);
            plan.files.push_back({f[1], f[2], f[3], f[4], f[5] == "packed"});
        } else if (what == "folder") {
            need(f, 5, number);
            if (!fs::is_directory(f[1])) {
                std::printf("makedist: %s is not there; the distribution goes without its files\n", f[1].c_str());
                continue;
            }
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(f[1]))
                if (entry.is_regular_file()) found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            if (found.empty()) std::printf("makedist: %s holds no files; nothing taken from it\n", f[1].c_str());
            for (const fs::path& p : found) plan.files.push_back({p.string(), p.filename().string(), f[2], f[3], f[4] == "packed"});
        } else if (what == "icon") {
            need(f, 3, number);
            plan.icons.push_back({f[1], f[2]});
        } else {
            throw Failure{"list line " + std::to_string(number) + ": unknown entry " + what};
        }
    }
    if (plan.setupProgram.empty()) throw Failure{"the list names no SETUP.EXE"};
    for (int n = 1; n <= 4; ++n)
        if (!plan.working.count(n)) throw Failure{"the list names no working file " + std::to_string(n)};
    return plan;
}

std::string quoted(const std::string& value) {
    if (value.find_first_of("\"\r\n") != std::string::npos) throw Failure{"a script value cannot hold quotes or line ends: " + value};
    return "\"" + value + "\"";
}

// The installation script, in the order the setup program reads it.
std::string makeScript(const Plan& plan) {
    const std::string eol = "\r\n";
    std::string script = quoted(plan.product) + "," + quoted(plan.destination) + "," + quoted(plan.group) + eol;
    script += std::to_string(plan.files.size()) + eol;
    for (const ProductFile& f : plan.files)
        script += quoted(f.sourceName()) + "," + quoted(f.name) + "," + quoted(f.kind) + "," + quoted(f.mode) + eol;
    script += std::to_string(plan.icons.size()) + eol;
    for (const Icon& icon : plan.icons) script += quoted(icon.program) + "," + quoted(icon.title) + eol;
    return script;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

void prepareOutput(const fs::path& out) {
    if (fs::exists(out)) {
        bool earlier = fs::exists(out / setup::kManifestName);
        bool empty = fs::is_empty(out);
        if (!empty && !earlier) throw Failure{out.string() + " holds other files; give an empty or new directory"};
        for (const auto& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
    }
    fs::create_directories(out);
}

class Distribution {
public:
    explicit Distribution(fs::path out) : m_out(std::move(out)) {}

    void add(const std::string& name, const std::string& bytes) {
        if (!m_names.insert(upper(name)).second) throw Failure{"two files of the distribution are named " + name};
        const std::string path = (m_out / name).string();
        if (!platform::writeFileSafely(path, bytes)) throw Failure{"cannot write " + path};
        if (bytes.rfind("\x7F" "ELF", 0) == 0) // SETUP.EXE is started from here as it is
            fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add);
        m_entries.push_back({name, bytes.size(), setup::crc32(bytes)});
    }
    void finish() {
        const std::string path = (m_out / setup::kManifestName).string();
        if (!platform::writeFileSafely(path, setup::formatManifest(m_entries))) throw Failure{"cannot write " + path};
    }
    std::size_t count() const { return m_entries.size(); }

private:
    fs::path m_out;
    std::set<std::string> m_names;
    std::vector<setup::ManifestEntry> m_entries;
};

char missingCharOf(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot + 1 == name.size() ? '\0' : name.back();
}

void build(const Plan& plan, const fs::path& out) {
    prepareOutput(out);
    Distribution dist(out);
    dist.add("SETUP.EXE", readFile(plan.setupProgram));
    // The setup bootstrap takes WRKSET.005 fourth (the script) and WRKSET.004 fifth.
    for (int n = 1; n <= 4; ++n) dist.add("WRKSET.00" + std::to_string(n), distbuilder::compressSzdd(readFile(plan.working.at(n)), '\0'));
    dist.add("WRKSET.005", distbuilder::compressSzdd(makeScript(plan), '\0'));
    for (const ProductFile& f : plan.files) {
        const std::string bytes = readFile(f.path);
        dist.add(f.sourceName(), f.packed ? distbuilder::compressSzdd(bytes, missingCharOf(f.name)) : bytes);
    }
    dist.finish();
    std::printf("makedist: %zu files in %s\n", dist.count() + 1, out.string().c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makedist LIST OUTPUT_DIRECTORY\n");
        return 2;
    }
    try {
        build(readPlan(argv[1]), argv[2]);
    } catch (const Failure& f) {
        std::fprintf(stderr, "makedist: %s\n", f.text.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedist: %s\n", e.what());
        return 1;
    }
    return 0;
}
