/*
 * Turns the words of a command line into a filled Arguments value or one error message, without
 * opening any file. A single pass over the words sorts them into options, which are checked and
 * stored at once, and positional words, which are only collected. After the pass the positional
 * words are read as command, database and operands, and then the rules that tie a command to its
 * format and template are applied. Options may therefore stand before, between or after the
 * positional words. The first problem found ends the parsing.
 */
#include "cli/arguments.h"

#include <charconv>

namespace cli {

// Kept by hand beside the parser: a new command, format or option has to be added here and in the
// tables or branches below. The UTF-8 bytes in the accent example work inside the literal because
// the letter after them is not a hexadecimal digit and so ends the escape.
const char* const kUsage =
    "Usage: tolvera-cli COMMAND FILE.TDB [ARGUMENTS] [OPTIONS]\n"
    "\n"
    "The contact book's databases without a window. Texts are shown in UTF-8.\n"
    "\n"
    "Commands:\n"
    "  list FILE.TDB                  every record in index order: number, a tab, the index text\n"
    "  search FILE.TDB TEXT           the records that hold TEXT (compared in upper case)\n"
    "      --in FIELD                 search one field (\"First Name\", \"Last Name\", \"Title\",\n"
    "                                 \"Organization\", \"Address\", \"City\", \"State\", \"ZipCode\",\n"
    "                                 \"Country\", \"Phone\", \"Fax\", \"SecondPhone\", \"AddInfo\", \"Note\");\n"
    "                                 \"All Fields\" when not given\n"
    "      --ignore-accents           compare without accents and case: \"muller\" finds \"M\xC3\xBCller\"\n"
    "  show FILE.TDB NUMBER           every field of record NUMBER\n"
    "  export FILE.TDB OUT --format F write the records to OUT (replaced whole):\n"
    "      --format text --template T.ELF   one line per record through a Field Composer template\n"
    "      --format csv               CSV with a header row, UTF-8\n"
    "      --format vcard3 | vcard4   vCard 3.0 or 4.0, UTF-8\n"
    "  import FILE.TDB IN --format F  append the records of IN and save FILE.TDB (the old file\n"
    "                                 becomes FILE.BAK):\n"
    "      --format csv [--template T.ELF]  CSV with a header row, its columns guessed from the\n"
    "                                 header's names unless the template maps them\n"
    "      --format delimited --template T.ELF  comma-delimited text read by the template\n"
    "      --format vcard             vCard 2.1, 3.0 or 4.0\n"
    "      --format cardfile          a Windows Cardfile (.CRD) file\n"
    "  sync FILE.TDB                  sync both ways with a CardDAV address book and save FILE.TDB;\n"
    "                                 what the last sync used when not given:\n"
    "      --url URL                  the address book, or its server (https://; http:// only for\n"
    "                                 127.0.0.1 and ::1 unless --allow-http)\n"
    "      --user NAME                the user name\n"
    "      --password-fd N            read the password from file descriptor N (else it is asked\n"
    "                                 for without echo); it is never taken from the command line\n"
    "      --allow-http               allow plain HTTP to another computer\n"
    "      --ca-file FILE             trust the certificates in FILE as well\n"
    "\n"
    "Options of list, search and export:\n"
    "  --marked                       only the marked records\n"
    "  --category K                   only the records of category K (1 to 9)\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  1  search: no record holds the text\n"
    "  2  the command line is not usable\n"
    "  3  a file could not be read (missing, not a Tolvera database, another format)\n"
    "  4  a file could not be written; the database is as it was\n"
    "  5  sync: the server could not be reached, refused the login or failed; the database and\n"
    "     its sync file are as they were\n"
    "Messages and import reports go to standard error.\n";

namespace {

// Names match exactly, including case, so "CSV" is unknown. Both "vcard" and "vcard3" give VCard3,
// so later checks cannot tell which was typed: export accepts "vcard" as well, and import accepts
// "vcard3" and "vcard4".
std::optional<Format> formatNamed(const std::string& name) {
    static const std::pair<const char*, Format> kFormats[] = {
        {"text", Format::Text},     {"csv", Format::Csv},       {"delimited", Format::Delimited},
        {"vcard", Format::VCard3},  {"vcard3", Format::VCard3}, {"vcard4", Format::VCard4},
        {"cardfile", Format::Cardfile},
    };
    for (const auto& [text, format] : kFormats) {
        if (name == text)
            return format;
    }
    return std::nullopt;
}

// Help is not in this table: it is reached through --help or -h, and the bare word "help" is an
// unknown command.
std::optional<Command> commandNamed(const std::string& name) {
    static const std::pair<const char*, Command> kCommands[] = {
        {"list", Command::List},     {"search", Command::Search}, {"show", Command::Show},
        {"export", Command::Export}, {"import", Command::Import}, {"sync", Command::Sync},
    };
    for (const auto& [text, command] : kCommands) {
        if (name == text)
            return command;
    }
    return std::nullopt;
}

} // namespace

// parsed.arguments is assigned only on success or for help; each failing path returns with
// parsed.error set instead. Values gathered before a failure stay in the local a and are dropped.
Parsed parseArguments(const std::vector<std::string>& args) {
    Parsed parsed;
    Arguments a;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the word after the option and moves the loop's own index past it, so it is not
        // read again as an option or operand. The word is taken whatever it looks like: "--in
        // --marked" stores "--marked" as the field. The reference arg still names the option
        // afterwards, which the branches shared by several options depend on.
        auto value = [&](const char* option) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                parsed.error = std::string(option) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // Ends the parsing at once, so "export --help" succeeds although the database and format
        // are absent. An error in an earlier word is still reported first.
        if (arg == "--help" || arg == "-h") {
            a.command = Command::Help;
            parsed.arguments = a;
            return parsed;
        } else if (arg == "--format") {
            auto text = value("--format");
            if (!text)
                return parsed;
            auto format = formatNamed(*text);
            if (!format) {
                parsed.error = "unknown format \"" + *text + "\"";
                return parsed;
            }
            a.format = *format;
        } else if (arg == "--template" || arg == "--in") {
            auto text = value(arg.c_str());
            if (!text)
                return parsed;
            (arg == "--in" ? a.searchIn : a.templateFile) = *text;
        } else if (arg == "--category") {
            auto text = value("--category");
            if (!text)
                return parsed;
            int k = 0;
            // from_chars takes leading digits and stops, so the end has to be compared as well:
            // "3x" parses as 3 but is refused for the rest. Empty text and a leading space or plus
            // sign give an error code, and "12" fails the range.
            auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), k);
            if (error != std::errc() || end != text->data() + text->size() || k < 1 || k > 9) {
                parsed.error = "--category takes a category number from 1 to 9";
                return parsed;
            }
            a.category = k;
        } else if (arg == "--url" || arg == "--user" || arg == "--ca-file") {
            auto text = value(arg.c_str());
            if (!text)
                return parsed;
            (arg == "--url" ? a.url : arg == "--user" ? a.user : a.caFile) = *text;
        } else if (arg == "--password-fd") {
            auto text = value("--password-fd");
            if (!text)
                return parsed;
            int fd = -1;
            auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), fd);
            // The sign is checked separately because from_chars accepts a minus: "-1" parses
            // cleanly and is refused only by fd < 0.
            if (error != std::errc() || end != text->data() + text->size() || fd < 0) {
                parsed.error = "--password-fd takes a file descriptor number";
                return parsed;
            }
            a.passwordFd = fd;
        } else if (arg == "--password") {
            // Has its own branch so that the user is told what to use instead of getting the
            // unknown option message.
            parsed.error = "a password is never taken from the command line; use --password-fd or the prompt";
            return parsed;
        } else if (arg == "--allow-http") {
            a.allowHttp = true;
        } else if (arg == "--ignore-accents") {
            a.ignoreAccents = true;
        } else if (arg == "--marked") {
            a.markedOnly = true;
        } else if (arg == "--") {
            // Everything after "--" is positional, even words with a leading dash. This is how a
            // search text such as "-x" can be given; options have to stand before it.
            positional.insert(positional.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here, as the length test lets it through as a positional
            // word. A negative number such as "-5" does, and is refused as an option.
            parsed.error = "unknown option \"" + arg + "\"";
            return parsed;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) {
        parsed.error = "no command given";
        return parsed;
    }
    auto command = commandNamed(positional[0]);
    if (!command) {
        parsed.error = "unknown command \"" + positional[0] + "\"";
        return parsed;
    }
    a.command = *command;
    if (positional.size() < 2) {
        parsed.error = positional[0] + " needs a database file";
        return parsed;
    }
    a.database = positional[1];
    a.operands.assign(positional.begin() + 2, positional.end());
    // List and sync work on the database alone; search, show, export and import need exactly one
    // more word: the text, the record number, the output or the input. A search text of several
    // words must be quoted to arrive as one. The record number is not checked as a number here.
    const std::size_t wanted = a.command == Command::List || a.command == Command::Sync ? 0 : 1;
    if (a.operands.size() != wanted) {
        parsed.error = positional[0] + (wanted ? " takes one argument after the database" : " takes no argument after the database");
        return parsed;
    }
    // Lists what export can write, so delimited and cardfile, valid names in themselves, are
    // refused here.
    if (a.command == Command::Export && a.format != Format::Text && a.format != Format::Csv &&
        a.format != Format::VCard3 && a.format != Format::VCard4) {
        parsed.error = "export needs --format text, csv, vcard3 or vcard4";
        return parsed;
    }
    if (a.command == Command::Import && (a.format == Format::None || a.format == Format::Text)) {
        parsed.error = "import needs --format csv, delimited, vcard or cardfile";
        return parsed;
    }
    // Tested whatever the command is, so "list" with --format text and no template fails too. For
    // csv the template stays optional and is not asked for.
    if ((a.format == Format::Text || a.format == Format::Delimited) && a.templateFile.empty()) {
        parsed.error = "--format " + std::string(a.format == Format::Text ? "text" : "delimited") + " needs --template";
        return parsed;
    }
    parsed.arguments = a;
    return parsed;
}

} // namespace cli
