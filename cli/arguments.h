// The command line of tolvera-cli: a command, its files and its options, checked before any file
// is touched. Every value is taken as text; nothing in it is run or expanded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class Command { Help, List, Search, Show, Export, Import, Sync };
enum class Format { None, Text, Csv, Delimited, VCard3, VCard4, Cardfile };

struct Arguments {
    Command command = Command::Help;
    std::string database;             // the .TDB file
    std::vector<std::string> operands; // the rest: search text, record number, the other file
    Format format = Format::None;
    std::string templateFile; // --template: a Field Composer template (.ELF)
    std::string searchIn = "All Fields";
    bool ignoreAccents = false;
    bool markedOnly = false;
    int category = 0; // --category K: only records in category K (1 to 9); 0 for all
    // sync
    std::string url;       // --url: the address book (or its server); the last sync's when not given
    std::string user;      // --user
    int passwordFd = -1;   // --password-fd N: read the password from descriptor N, not a prompt
    bool allowHttp = false; // --allow-http: plain HTTP to a server other than this computer
    std::string caFile;    // --ca-file: certificates to trust beside the system's
};

// The arguments, or the reason they are not usable (shown with the usage hint, exit code 2).
struct Parsed {
    std::optional<Arguments> arguments;
    std::string error;
};
Parsed parseArguments(const std::vector<std::string>& args);

extern const char* const kUsage; // the text of --help

} // namespace cli
