#include "app/core/cardfile_import.h"

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "zized/record_helpers.h"

namespace tlv {

namespace {

// Takes over a host string that ZIZED returned: its bytes, and the string destroyed. A null
// handle (the library could not make the string) gives nullopt.
std::optional<std::string> takeHostString(HLSTR hlstr) {
    if (!hlstr)
        return std::nullopt;
    const char* bytes = VBDerefHlstr(hlstr);
    std::optional<std::string> text;
    if (bytes)
        text.emplace(bytes, VBGetHlstrLen(hlstr));
    VBDestroyHlstr(hlstr);
    return text;
}

} // namespace

CardfileImportResult importCardfile(Database& db, const std::string& path, const Progress& progress) {
    CardfileImportResult result;
    switch (CRD_Version(path.c_str())) {
    case 30:
        break;
    case 31:
        result.status = CardfileStatus::Version31;
        return result;
    case -1:
        result.status = CardfileStatus::CannotOpen;
        result.message = "Cannot find the file " + path +
                         ".  Make sure no other application is using this file.";
        return result;
    default:
        result.status = CardfileStatus::NotCardFile;
        result.message = "The file " + path + " is not a Window's Card File.";
        return result;
    }
    const int n = CRD_Number(path.c_str());
    if (n <= 0) {
        result.status = CardfileStatus::NoCards;
        return result;
    }
    // The index addresses at most kMaxRecords records (the same limit as opening a file).
    if (db.recordCount() + n > kMaxRecords) {
        result.message = "Merging the file " + path + " would give more than " +
                         std::to_string(kMaxRecords) +
                         " records, the most a Tolvera DataBase file can hold.";
        return result;
    }

    std::vector<ContactRecord> cards(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::optional<std::string> index = takeHostString(CRD_Index(path.c_str(), SHORT(i)));
        std::optional<std::string> text = takeHostString(CRD_Text(path.c_str(), SHORT(i)));
        if (!index || !text) {
            result.message = kCardfileMergeFailedMessage;
            return result;
        }
        cards[std::size_t(i)].Organization = std::move(*index);
        cards[std::size_t(i)].Note = std::move(*text);
        if (progress)
            progress(i + 1);
    }

    db.records.reserve(db.records.size() + cards.size());
    for (ContactRecord& card : cards)
        db.records.push_back(std::move(card));
    checkImportedRecords(db);
    db.DirtyFlag = true;
    result.status = CardfileStatus::Imported;
    result.added = n;
    return result;
}

} // namespace tlv
