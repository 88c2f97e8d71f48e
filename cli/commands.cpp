/*
 * Loads one database file, runs one parsed command over it and gives back the exit code. Listing
 * and searching walk the same index, built under the database's companion settings. Exporting
 * works on a copy adjusted to the selection, while importing changes the loaded database itself
 * and saves it once, at the end, if records were added. Text from the core is ANSI and becomes
 * UTF-8 just before it is printed. Messages and success counts go to `err`, so `out` carries only
 * records.
 */
#include "cli/commands.h"

#include <ostream>

#include "app/core/cardfile_import.h"
#include "app/core/categories.h"
#include "app/core/category_file.h"
#include "app/core/csv_file.h"
#include "app/core/database_file.h"
#include "app/core/database_options.h"
#include "app/core/exchange.h"
#include "app/core/import_support.h"
#include "app/core/index.h"
#include "app/core/settings.h"
#include "app/core/template_file.h"
#include "app/core/text_encoding.h"
#include "app/core/vcard.h"
#include "cli/sync_command.h"
#include "platform/safe_write.h"

namespace cli {

namespace {

using tlv::Database;

// A companion list read as it is: a command that only reads writes no defaults back.
std::optional<tlv::ChoiceList> readCompanion(const std::string& database, const char* ext) {
    return tlv::readChoiceListFile(tlv::companionName(database, ext));
}

// The index choices and mode of the database's settings (the defaults when it has none).
struct IndexSettings {
    tlv::IndexChoices choices;
    tlv::IndexMode mode;
};
// A settings list that is missing or fails the check against the default table is replaced whole
// by the defaults, not mended row by row, so the choices and the mode come from one list.
IndexSettings indexSettings(const std::string& database) {
    std::optional<tlv::ChoiceList> fns = readCompanion(database, "fns");
    const std::vector<tlv::SettingRow> defaults = tlv::databaseSettingsDefaults();
    if (!fns || !tlv::matchesTable(*fns, defaults, tlv::CountRule::AtLeast))
        fns = tlv::ChoiceList(defaults);
    return {tlv::indexChoicesOf(*fns), tlv::indexModeOf(*fns)};
}

bool open(Database& db, const std::string& path, std::ostream& err) {
    tlv::OpenResult result = tlv::openDatabase(db, path);
    if (result.status != tlv::OpenStatus::Opened) {
        err << "tolvera-cli: " << tlv::utf8FromAnsi(result.message) << "\n";
        return false;
    }
    // Dropped records are a warning, not a failure: the command goes on with the records that
    // remain.
    if (result.droppedRecords > 0)
        err << "tolvera-cli: " << result.droppedRecords << " invalid records of the file were left out\n";
    return true;
}

// The records a listing or an export takes: marked or all, of one category or all; as the
// working view and the marks that the core's exports read.
Database selection(const Database& db, const Arguments& a) {
    // A copy, because the view and the marks are overwritten below and the loaded database must
    // keep its own.
    Database chosen = db;
    // Category K is bit K-1: category 3 gives 1 << 2 = 4, and 9 gives 256, which still fits in 16
    // bits. Category 0 selects the view of all categories.
    chosen.workingView = a.category ? std::uint16_t(1u << (a.category - 1)) : tlv::kAllCategories;
    // Marking every record turns an export of marked records into an export of all; with
    // markedOnly the stored marks stay and do the choosing.
    if (!a.markedOnly) {
        for (tlv::ContactRecord& r : chosen.records)
            r.Mark = "1";
    }
    return chosen;
}

// Narrows the entries in two steps: the view limits the categories while the index is built, and
// unmarked records are taken out afterwards. The copy differs from `db` only in workingView, so
// the record numbers in its entries hold for `db` too.
std::vector<tlv::IndexEntry> indexOf(const Database& db, const Arguments& a) {
    IndexSettings settings = indexSettings(a.database);
    Database view = db;
    view.workingView = a.category ? std::uint16_t(1u << (a.category - 1)) : tlv::kAllCategories;
    std::vector<tlv::IndexEntry> entries =
        tlv::buildIndex(view, settings.choices, tlv::IndexMode::SortedList, {},
                        tlv::loadDatabaseOptions(a.database).indexOrder);
    if (a.markedOnly)
        std::erase_if(entries, [&](const tlv::IndexEntry& e) { return !tlv::isMarked(db.record(e.record)); });
    return entries;
}

// The number before the tab is the one db.record() takes, so it can be given to the show command
// as it stands.
void printEntry(std::ostream& out, const tlv::IndexEntry& entry) {
    out << entry.record << '\t' << tlv::utf8FromAnsi(entry.caption) << '\n';
}

int list(const Database& db, const Arguments& a, std::ostream& out) {
    for (const tlv::IndexEntry& entry : indexOf(db, a))
        printEntry(out, entry);
    return kDone;
}

int search(const Database& db, const Arguments& a, std::ostream& out, std::ostream& err) {
    // Stays -1 until a name matches. The comparison is exact, case included, and the position
    // found is what recordMatches() is given as the place to search.
    int searchIn = -1;
    for (std::size_t i = 0; i < tlv::kSearchInNames.size(); ++i) {
        if (a.searchIn == tlv::kSearchInNames[i])
            searchIn = int(i);
    }
    if (searchIn < 0) {
        err << "tolvera-cli: --in takes one of the \"Search in\" names (see --help)\n";
        return kBadCommandLine;
    }
    const tlv::AnsiText wanted = tlv::ansiFromUnknown(a.operands[0]);
    const tlv::MatchMode mode = a.ignoreAccents ? tlv::MatchMode::IgnoreAccents : tlv::MatchMode::UpperCase;
    int found = 0;
    for (const tlv::IndexEntry& entry : indexOf(db, a)) {
        // A search text of blanks only trims to nothing and matches no record, so the command ends
        // with kNotFound instead of listing everything.
        const std::string trimmed = tlv::trimBlanks(wanted.text);
        if (!trimmed.empty() && tlv::recordMatches(db.record(entry.record), trimmed, searchIn, mode)) {
            printEntry(out, entry);
            ++found;
        }
    }
    return found ? kDone : kNotFound;
}

int show(const Database& db, const Arguments& a, std::ostream& out, std::ostream& err) {
    // 0 stands for an unusable number, since records count from 1. "12abc" makes stoi return 12
    // with used = 2, short of the 5 characters, so it becomes 0; text without a number, or one too
    // large for int, throws and ends as 0 too.
    int n = 0;
    try {
        std::size_t used = 0;
        n = std::stoi(a.operands[0], &used);
        if (used != a.operands[0].size())
            n = 0;
    } catch (...) {
        n = 0;
    }
    if (n < 1 || n > db.recordCount()) {
        err << "tolvera-cli: there is no record " << a.operands[0] << "; the records are 1 to " << db.recordCount() << "\n";
        return kBadCommandLine;
    }
    static const std::pair<const char*, tlv::Field> kShown[] = {
        {"First Name", tlv::Field::FirstName}, {"Last Name", tlv::Field::LastName},
        {"Title", tlv::Field::Title},          {"Organization", tlv::Field::Organization},
        {"Address", tlv::Field::Address},      {"City", tlv::Field::City},
        {"State", tlv::Field::State},          {"Zip Code", tlv::Field::ZipCode},
        {"Country", tlv::Field::Country},      {"Phone Number", tlv::Field::Phone},
        {"Second Phone", tlv::Field::SecondPhone}, {"Fax Number", tlv::Field::Fax},
        {"Additional Info", tlv::Field::AddInfo}, {"Notes", tlv::Field::Note},
    };
    const tlv::ContactRecord& r = db.record(n);
    for (const auto& [label, field] : kShown) {
        std::string value = tlv::utf8FromAnsi(tlv::fieldOf(r, field));
        for (std::size_t at = 0; (at = value.find("\r\n", at)) != std::string::npos; at += 2)
            value.replace(at, 2, "\n    "); // the lines after the first, indented
        out << label << ": " << value << '\n';
    }
    // A record with category 0 is named as view 1, the bit of category 1. A view without a name
    // leaves the text after the label empty.
    std::optional<std::string> member = tlv::viewName(r.Category ? r.Category : 1, categoryNames(a.database));
    out << "Categories: " << tlv::utf8FromAnsi(member.value_or("")) << '\n';
    out << "Marked: " << (tlv::isMarked(r) ? "yes" : "no") << '\n';
    return kDone;
}

std::optional<std::vector<tlv::TemplateItem>> readTemplate(const Arguments& a, std::ostream& err) {
    std::optional<std::vector<tlv::TemplateItem>> rows = tlv::readTemplateFile(a.templateFile);
    if (!rows)
        err << "tolvera-cli: Field Composer: Unable to load the file " << a.templateFile << "\n";
    return rows;
}

int exportRecords(const Database& db, const Arguments& a, std::ostream& err) {
    const std::string& path = a.operands[0];
    const Database chosen = selection(db, a);
    std::optional<std::string> failure;
    int written = 0;
    switch (a.format) {
    case Format::Text: {
        // The template is read before the output is touched, so an unreadable one leaves an
        // existing file at `path` as it was.
        auto rows = readTemplate(a, err);
        if (!rows)
            return kCannotRead;
        std::string text;
        for (const tlv::ContactRecord& r : chosen.records) {
            if (tlv::isOutgoing(r, chosen.workingView)) {
                text += tlv::compose(*rows, r, tlv::ComposeMode::Values) + "\r\n";
                ++written;
            }
        }
        if (!platform::writeFileSafely(path, text))
            failure = "Cannot open the file \"" + tlv::cleanStr(path) + "\" for output.";
        break;
    }
    case Format::Csv: failure = tlv::exportCsv(chosen, path, &written); break;
    case Format::VCard3:
    case Format::VCard4: {
        auto result = tlv::exportVCards(chosen, categoryNames(a.database), path,
                                        a.format == Format::VCard4 ? tlv::VCardVersion::V4 : tlv::VCardVersion::V3);
        failure = result.message;
        written = result.written;
        break;
    }
    default: return kBadCommandLine;
    }
    if (failure) {
        err << "tolvera-cli: " << tlv::utf8FromAnsi(*failure) << "\n";
        return kCannotWrite;
    }
    err << "tolvera-cli: " << written << (written == 1 ? " record" : " records") << " written to " << path << "\n";
    return kDone;
}

// The save comes last, so each early return leaves without saving what was added in memory.
// `failure` and `added` together settle the end: a failure with nothing added is kCannotRead,
// while a failure after some records came in is only reported and those records are still saved.
int importRecords(Database& db, const Arguments& a, std::ostream& err) {
    const std::string& path = a.operands[0];
    std::optional<std::string> failure;
    std::string report;
    int added = 0;
    switch (a.format) {
    case Format::Csv:
    case Format::Delimited: {
        // Stays empty when no template was given: the delimited import gets it like that, while
        // the CSV import first fills it by guessing the fields from the header.
        std::vector<tlv::TemplateItem> rows;
        if (!a.templateFile.empty()) {
            auto read = readTemplate(a, err);
            if (!read)
                return kCannotRead;
            rows = std::move(*read);
        }
        if (a.format == Format::Delimited) {
            tlv::ImportResult result = tlv::importDelimitedFile(db, rows, path);
            failure = result.message;
            added = result.added;
            break;
        }
        std::string text;
        if (!tlv::readFileInPieces(path, [&](std::string_view piece) { text.append(piece); })) {
            failure = "Cannot open the file \"" + tlv::cleanStr(path) + "\" for input.";
            break;
        }
        if (rows.empty())
            rows = tlv::columnTemplate(tlv::guessColumnFields(tlv::csvHeader(text)));
        tlv::CsvImportResult result = tlv::importCsv(db, rows, text);
        failure = result.import.message;
        added = result.import.added;
        report = result.report();
        break;
    }
    case Format::VCard3:
    case Format::VCard4: {
        tlv::VCardImportResult result = tlv::importVCardFile(db, categoryNames(a.database), path);
        failure = result.message;
        added = result.added;
        report = result.report.text();
        break;
    }
    case Format::Cardfile: {
        tlv::CardfileImportResult result = tlv::importCardfile(db, path);
        if (result.status == tlv::CardfileStatus::Version31)
            failure = tlv::kCardfile31Notice;
        else
            failure = result.message;
        added = result.added;
        break;
    }
    default: return kBadCommandLine;
    }
    for (std::size_t start = 0, end; start < report.size(); start = end + 1) {
        end = report.find('\n', start);
        err << "tolvera-cli: " << tlv::utf8FromAnsi(report.substr(start, end - start)) << "\n";
    }
    if (failure && added == 0) {
        err << "tolvera-cli: " << tlv::utf8FromAnsi(*failure) << "\n";
        return kCannotRead;
    }
    if (failure)
        err << "tolvera-cli: " << tlv::utf8FromAnsi(*failure) << "\n";
    // Finding nothing is not an error, but the save is skipped, so the database file is not
    // rewritten without a change.
    if (added == 0) {
        err << "tolvera-cli: no record was found in " << path << "; the database is unchanged\n";
        return kDone;
    }
    tlv::SaveResult saved = tlv::saveDatabase(db, "---");
    for (const std::string& message : saved.messages)
        err << "tolvera-cli: " << tlv::utf8FromAnsi(message) << "\n";
    if (!saved.saved)
        return kCannotWrite;
    err << "tolvera-cli: " << added << (added == 1 ? " record" : " records") << " added; " << db.recordCount()
        << " records in " << a.database << "\n";
    return kDone;
}

} // namespace

// A list with any other number of items counts as missing, so the names come from a complete list
// or not at all.
tlv::CategoryNames categoryNames(const std::string& database) {
    std::optional<tlv::ChoiceList> list = readCompanion(database, tlv::kCategoryFileExtension);
    if (!list || list->size() != tlv::kCategoryListItems)
        return {};
    return tlv::categoryNamesOf(*list);
}

// The database lives only for this call, so a command that changes it must see to the saving
// itself, as import and sync do. Search, show, export and import read operands[0] directly and
// need `a` to hold at least one operand.
int run(const Arguments& a, std::ostream& out, std::ostream& err) {
    Database db;
    if (!open(db, a.database, err))
        return kCannotRead;
    switch (a.command) {
    case Command::List: return list(db, a, out);
    case Command::Search: return search(db, a, out, err);
    case Command::Show: return show(db, a, out, err);
    case Command::Export: return exportRecords(db, a, err);
    case Command::Import: return importRecords(db, a, err);
    case Command::Sync: return syncCommand(db, a, err);
    // Help needs no database and main() answers it before calling run(), so reaching it here is
    // taken as a bad command line.
    case Command::Help: break;
    }
    return kBadCommandLine;
}

} // namespace cli
