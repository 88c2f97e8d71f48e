#include "app/core/cardfile_import.h"

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/import_support.h"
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

std::string emptyCardsMessage(int cards) {
    return std::to_string(cards) +
           " card(s) of the file had neither an index line nor a text and were left out; a file cut "
           "short reads so.";
}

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
        result.message = tooManyRecordsMessage(path);
        return result;
    }

    std::vector<ContactRecord> cards;
    cards.reserve(static_cast<std::size_t>(n));
    int empty = 0;
    for (int i = 0; i < n; ++i) {
        std::optional<std::string> index = takeHostString(CRD_Index(path.c_str(), SHORT(i)));
        std::optional<std::string> text = takeHostString(CRD_Text(path.c_str(), SHORT(i)));
        if (!index || !text) {
            result.message = kCardfileMergeFailedMessage;
            return result;
        }
        if (progress)
            progress(i + 1);
        // The reader gives nothing for a card the file does not hold (a file cut short): such a
        // card, like one left empty, would only make an empty "Invalid" record.
        if (index->empty() && text->empty()) {
            ++empty;
            continue;
        }
        ContactRecord& card = cards.emplace_back();
        card.Organization = std::move(*index);
        card.Note = std::move(*text);
    }
    if (empty > 0)
        result.message = emptyCardsMessage(empty);
    if (cards.empty()) {
        result.status = CardfileStatus::NoCards;
        return result;
    }

    db.records.reserve(db.records.size() + cards.size());
    for (ContactRecord& card : cards)
        db.records.push_back(std::move(card));
    checkImportedRecords(db);
    db.DirtyFlag = true;
    result.status = CardfileStatus::Imported;
    result.added = int(cards.size());
    return result;
}

} // namespace tlv
