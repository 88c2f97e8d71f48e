/*
 * Turns records into per-field digests and keeps the sync state as a text file of one item per
 * line. Saving formats the whole state and hands it to a safe writer; loading reads the file under
 * a size cap and parses it, giving up on the whole text at the first malformed line instead of
 * returning a partial state. Formatter and parser have to change together: values are escaped so
 * that none holds a blank or a line end, which is what lets the parser split on them.
 */
#include "app/sync/sync_state.h"

#include <charconv>
#include <cstdio>

#include "app/core/database_file.h"
#include "app/core/import_support.h"
#include "platform/safe_write.h"

namespace tlv::carddav {

namespace {

constexpr std::string_view kMagic = "TOLVERA-SYNC 1";
constexpr std::size_t kLongestLine = 64 * 1024;
constexpr std::size_t kLargestFile = 64u << 20;

// The position here is the digest's index in memory and in the file. Reordering would compare
// stored digests with those of other fields, and unchanged records would look edited.
constexpr std::array<Field, kSyncedFieldCount - 1> kSyncedTexts{
    Field::FirstName, Field::LastName, Field::Address, Field::City,    Field::State,
    Field::ZipCode,   Field::Phone,    Field::Fax,     Field::AddInfo, Field::Note,
    Field::Country,   Field::SecondPhone, Field::Title, Field::Organization};

// 64-bit FNV-1a. The digests are stored between runs, so the hash has to give the same value each
// time, which std::hash does not promise.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        // Without the cast a negative char would be sign-extended and flip the upper bits, giving
        // other digests where char is signed.
        hash ^= std::uint8_t(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// An empty value is written as "-" because the parser refuses empty words; a real "-" therefore
// goes out as %2D to stay distinct.
std::string escaped(std::string_view value) {
    if (value.empty())
        return "-";
    if (value == "-")
        return "%2D";
    std::string out;
    for (char c : value) {
        const auto b = std::uint8_t(c);
        // The percent sign is escaped too, so that unescaping is exact: "a b%" becomes "a%20b%25".
        if (b <= 0x20 || b >= 0x7F || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view value) {
    if (value == "-")
        return std::string();
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        unsigned byte = 0;
        // Both digits have to be there: "%4" at the end fails (0 + 2 >= 2), "%41" passes (0 + 2 <
        // 3).
        if (i + 2 >= value.size())
            return std::nullopt;
        auto [end, error] = std::from_chars(value.data() + i + 1, value.data() + i + 3, byte, 16);
        // from_chars stops at the first character that is no hex digit, so "%4x" yields 4 without
        // an error; the end check refuses it.
        if (error != std::errc() || end != value.data() + i + 3)
            return std::nullopt;
        out += char(byte);
        i += 2;
    }
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // With <= an empty line still gives one empty word, so the caller may read the first word
    // unchecked. Doubled or trailing blanks give empty words as well.
    while (start <= line.size()) {
        std::size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos)
            blank = line.size();
        out.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return out;
}

std::optional<std::uint64_t> hexNumber(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Exactly 16 digits, as formatSyncState writes them; a shortened digest is refused instead of
    // being read as a smaller number.
    if (text.size() != 16 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

FieldDigests fieldDigests(const ContactRecord& record) {
    FieldDigests digests{};
    for (std::size_t i = 0; i < kSyncedTexts.size(); ++i)
        digests[i] = fnv1a(fieldOf(record, kSyncedTexts[i]));
    // The category takes the last slot, which shareOf leaves out of its count.
    digests[kSyncedFieldCount - 1] = fnv1a(std::to_string(record.Category));
    return digests;
}

std::uint64_t emptyFieldDigest() {
    return fnv1a("");
}

std::string syncStateName(const std::string& databasePath) {
    return companionName(databasePath, "tsy");
}

std::string formatSyncState(const SyncState& state) {
    std::string out = std::string(kMagic) + "\n";
    out += "url " + escaped(state.url) + "\n";
    out += "book " + escaped(state.bookUrl) + "\n";
    out += "user " + escaped(state.user) + "\n";
    out += std::string("plain-http ") + (state.plainHttpAllowed ? "yes" : "no") + "\n";
    out += "token " + escaped(state.syncToken) + "\n";
    for (const SyncEntry& e : state.entries) {
        // A held card has no record here, so its line carries neither a record number nor digests.
        if (e.held) {
            out += "held " + escaped(e.uid) + " " + escaped(e.path) + " " + escaped(e.etag) + "\n";
            continue;
        }
        out += "card " + escaped(e.uid) + " " + escaped(e.path) + " " + escaped(e.etag) + " " +
               std::to_string(e.recordNumber);
        for (std::uint64_t d : e.digests) {
            char hex[20];
            // Zero padding gives the fixed width that hexNumber demands; the blank in the format
            // separates the words.
            std::snprintf(hex, sizeof hex, " %016llx", static_cast<unsigned long long>(d));
            out += hex;
        }
        out += "\n";
    }
    return out;
}

std::optional<SyncState> parseSyncState(std::string_view text) {
    SyncState state;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return std::nullopt; // every line ends: a file cut short is damaged
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > kLongestLine)
            return std::nullopt;
        if (first) {
            if (line != kMagic)
                return std::nullopt;
            first = false;
            continue;
        }
        const std::vector<std::string_view> w = words(line);
        std::vector<std::string> values;
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::optional<std::string> value = unescaped(w[i]);
            // Empty words are refused separately because unescaped accepts them; an empty value
            // would have been written as "-".
            if (!value || w[i].empty())
                return std::nullopt;
            values.push_back(std::move(*value));
        }
        // The key is compared as it stands, without unescaping. A blank line has an empty key and
        // ends in the final refusal.
        const std::string_view key = w[0];
        if ((key == "url" || key == "book" || key == "user" || key == "token" || key == "plain-http") &&
            values.size() == 1) {
            if (key == "url")
                state.url = values[0];
            else if (key == "book")
                state.bookUrl = values[0];
            else if (key == "user")
                state.user = values[0];
            else if (key == "token")
                state.syncToken = values[0];
            else if (values[0] == "yes" || values[0] == "no")
                state.plainHttpAllowed = values[0] == "yes";
            else
                return std::nullopt;
        } else if (key == "held" && values.size() == 3) {
            state.entries.push_back({values[0], values[1], values[2], 0, {}, true});
        } else if (key == "card" && values.size() == 4 + kSyncedFieldCount) {
            SyncEntry entry{values[0], values[1], values[2], 0, {}, false};
            auto [numberEnd, error] =
                std::from_chars(values[3].data(), values[3].data() + values[3].size(), entry.recordNumber);
            // Refuses trailing characters ("12x"), numbers too large for the field and negative
            // ones; 0 is accepted.
            if (error != std::errc() || numberEnd != values[3].data() + values[3].size() || entry.recordNumber < 0)
                return std::nullopt;
            // The word count tested above keeps values[4 + i] within range.
            for (std::size_t i = 0; i < kSyncedFieldCount; ++i) {
                std::optional<std::uint64_t> d = hexNumber(values[4 + i]);
                if (!d)
                    return std::nullopt;
                entry.digests[i] = *d;
            }
            state.entries.push_back(std::move(entry));
        } else {
            return std::nullopt;
        }
    }
    // An empty text has no line at all, so the first-line check in the loop did not run.
    if (first)
        return std::nullopt;
    return state;
}

StateReadResult readSyncState(const std::string& path) {
    StateReadResult result;
    if (!fileExists(path))
        return result;
    std::string text;
    bool tooLarge = false;
    // The size is tested before appending, so text does not grow past the cap. Once set, tooLarge
    // stays set, even if a later, smaller piece still fits.
    const bool read = readFileInPieces(path, [&](std::string_view piece) {
        if (text.size() + piece.size() > kLargestFile)
            tooLarge = true;
        else
            text.append(piece);
    });
    std::optional<SyncState> state;
    if (read && !tooLarge)
        state = parseSyncState(text);
    // A failed read, an oversized file and a malformed text all end here.
    if (!state) {
        result.status = StateRead::Damaged;
        result.message = "The sync file " + path +
                         " cannot be read, so the DataBase was not synced.  Delete it to sync the DataBase "
                         "afresh (its contacts are then matched to the address book's by their fields).";
        return result;
    }
    result.status = StateRead::Read;
    result.state = std::move(*state);
    return result;
}

std::optional<std::string> writeSyncState(const std::string& path, const SyncState& state) {
    // Mode 0600 leaves the file to its owner, as it holds the user name and the server addresses.
    // The chain below stops at the first failure, so a partly written text is not committed.
    platform::SafeFileWriter writer(path, platform::ReadOnlyTarget::Refuse, 0600);
    if (writer.ok() && writer.write(formatSyncState(state)) && writer.commit())
        return std::nullopt;
    return "Unable to write into the file " + path + ".";
}

} // namespace tlv::carddav
