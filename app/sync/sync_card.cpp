#include "app/sync/sync_card.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

#include "app/core/vcard.h"
#include "app/core/vcard_reader.h"
#include "app/sync/sync_state.h"

namespace tlv::carddav {

namespace {

// A property line as the card holds it (its folds kept) and its name.
struct CardLine {
    std::string raw;  // the physical lines, CR LF between them, without the last line end
    std::string name; // upper case, without a group
};

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

std::string nameOf(std::string_view unfolded) {
    std::size_t end = unfolded.find_first_of(";:");
    std::string_view name = unfolded.substr(0, end == std::string_view::npos ? unfolded.size() : end);
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    return upper(name);
}

std::vector<CardLine> cardLines(std::string_view card) {
    std::vector<CardLine> lines;
    std::string unfolded;
    auto close = [&] {
        if (!lines.empty())
            lines.back().name = nameOf(unfolded);
    };
    std::size_t start = 0;
    while (start < card.size()) {
        std::size_t end = card.find('\n', start);
        if (end == std::string_view::npos)
            end = card.size();
        std::string_view physical = card.substr(start, end - start);
        start = end + 1;
        if (physical.ends_with('\r'))
            physical.remove_suffix(1);
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty()) {
            lines.back().raw += "\r\n";
            lines.back().raw += physical;
            unfolded += physical.substr(1);
            continue;
        }
        close();
        if (physical.empty())
            continue;
        lines.push_back({std::string(physical), ""});
        unfolded = std::string(physical);
    }
    close();
    return lines;
}

std::string joined(const std::vector<CardLine>& lines) {
    std::string out;
    for (const CardLine& line : lines)
        out += line.raw + "\r\n";
    return out;
}

// The value of a card's property that the reader gives (decoded, escapes kept).
std::string propertyValue(std::string_view card, std::string_view name) {
    for (const VCard& c : readVCards(card)) {
        for (const VCardProperty& p : c.properties) {
            if (p.name == name)
                return p.value;
        }
    }
    return {};
}

// The record a card reads as, categories as given (0 for none known).
ContactRecord readRecord(std::string_view card, const CategoryNames& names) {
    std::vector<VCard> cards = readVCards(card);
    VCardImportReport report;
    return cards.empty() ? ContactRecord{} : recordFromVCard(cards.front(), names, report);
}

// The record one property line gives alone, in a card of `version`.
ContactRecord recordOfLine(const CardLine& line, const std::string& version, const CategoryNames& names) {
    return readRecord("BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + line.raw + "\r\nEND:VCARD\r\n", names);
}

struct Group {
    std::vector<Field> fields;
    bool categories = false;
    std::vector<const char*> properties;
};

const std::array<Group, 8>& groups() {
    static const std::array<Group, 8> kGroups{{
        {{Field::FirstName, Field::LastName, Field::Organization}, false, {"N", "FN"}},
        {{Field::Organization}, false, {"ORG"}},
        {{Field::Title}, false, {"TITLE"}},
        {{Field::Address, Field::City, Field::State, Field::ZipCode, Field::Country}, false, {"ADR", "LABEL"}},
        {{Field::Phone, Field::SecondPhone, Field::Fax}, false, {"TEL"}},
        {{Field::AddInfo}, false, {"EMAIL", "X-TOLVERA-ADDINFO", "X-"}},
        {{Field::Note}, false, {"NOTE"}},
        {{}, true, {"CATEGORIES"}},
    }};
    return kGroups;
}

bool inGroup(const Group& group, const std::string& name) {
    return std::any_of(group.properties.begin(), group.properties.end(), [&](const char* p) {
        const std::string_view property(p);
        return property == "X-" ? name.starts_with("X-") && name != "X-TOLVERA-ADDINFO" : name == property;
    });
}

bool groupDiffers(const Group& group, const ContactRecord& ours, const ContactRecord& theirs) {
    if (group.categories)
        return ours.Category != theirs.Category;
    return std::any_of(group.fields.begin(), group.fields.end(),
                       [&](Field f) { return fieldOf(ours, f) != fieldOf(theirs, f); });
}

// Whether a line of the server's card is one the record's fields came from, so that it goes when
// its group is written anew. Lines of a group the mapping did not read (a second address, a
// fourth number, e-mail addresses that did not fit) stay.
bool lineWasRead(const Group& group, const CardLine& line, const std::string& version, const ContactRecord& theirs,
                 bool cardHasAddress, const CategoryNames& names) {
    if (line.name == "ADR" || line.name == "LABEL") {
        if (line.name == "LABEL" && cardHasAddress)
            return false;
        const ContactRecord alone = recordOfLine(line, version, names);
        return std::all_of(group.fields.begin(), group.fields.end(),
                           [&](Field f) { return fieldOf(alone, f) == fieldOf(theirs, f); });
    }
    if (line.name == "TEL") {
        const ContactRecord alone = recordOfLine(line, version, names);
        const std::string number = !alone.Phone.empty() ? alone.Phone : !alone.SecondPhone.empty() ? alone.SecondPhone : alone.Fax;
        return !number.empty() && (number == theirs.Phone || number == theirs.SecondPhone || number == theirs.Fax);
    }
    if (line.name == "EMAIL" || (line.name.starts_with("X-") && line.name != "X-TOLVERA-ADDINFO")) {
        const ContactRecord alone = recordOfLine(line, version, names);
        return !alone.AddInfo.empty() && theirs.AddInfo.find(alone.AddInfo) != std::string::npos;
    }
    return true;
}

std::string withUid(std::string card, const std::string& uid) {
    const std::size_t version = card.find("\r\nVERSION:");
    const std::size_t lineEnd = version == std::string::npos ? std::string::npos : card.find("\r\n", version + 2);
    if (lineEnd != std::string::npos)
        card.insert(lineEnd + 2, "UID:" + uid + "\r\n");
    return card;
}

std::string mergedCard(const ContactRecord& record, const CategoryNames& names, const std::string& serverCard,
                       const std::string& version) {
    std::vector<CardLine> theirLines = cardLines(serverCard);
    const std::vector<CardLine> ourLines =
        cardLines(formatVCard(record, names, version == "4.0" ? VCardVersion::V4 : VCardVersion::V3));
    ContactRecord theirs = readRecord(serverCard, names);
    if (theirs.Category == 0) // no category known here: the record's default, as a pull gives it
        theirs.Category = 1;
    const ContactRecord ours = readRecord(joined(ourLines), names);
    const bool cardHasAddress =
        std::any_of(theirLines.begin(), theirLines.end(), [](const CardLine& l) { return l.name == "ADR"; });

    std::vector<bool> dropped(theirLines.size(), false);
    std::vector<std::pair<std::size_t, std::vector<CardLine>>> insertions; // before line index
    for (const Group& group : groups()) {
        if (!groupDiffers(group, ours, theirs))
            continue;
        std::size_t at = std::string::npos;
        for (std::size_t i = 0; i < theirLines.size(); ++i) {
            if (inGroup(group, theirLines[i].name) &&
                lineWasRead(group, theirLines[i], version, theirs, cardHasAddress, names)) {
                dropped[i] = true;
                at = std::min(at, i);
            }
        }
        std::vector<CardLine> added;
        for (const CardLine& line : ourLines) {
            if (inGroup(group, line.name))
                added.push_back(line);
        }
        if (at == std::string::npos) { // before END:VCARD
            at = theirLines.size();
            for (std::size_t i = theirLines.size(); i-- > 0;) {
                if (theirLines[i].name == "END") {
                    at = i;
                    break;
                }
            }
        }
        insertions.emplace_back(at, std::move(added));
    }
    std::string out;
    for (std::size_t i = 0; i <= theirLines.size(); ++i) {
        for (const auto& [at, lines] : insertions) {
            if (at == i)
                out += joined(lines);
        }
        if (i < theirLines.size() && !dropped[i] && theirLines[i].name != "REV")
            out += theirLines[i].raw + "\r\n";
    }
    return out;
}

} // namespace

std::string uidOfCard(std::string_view card) {
    return propertyValue(card, "UID");
}

std::optional<ContactRecord> recordOfCard(std::string_view card, const CategoryNames& names,
                                          std::uint16_t fallbackCategory) {
    ContactRecord record = readRecord(card, names);
    if (record.Category == 0)
        record.Category = fallbackCategory ? fallbackCategory : 1;
    if (!isValidRecord(record))
        return std::nullopt;
    return record;
}

bool sameSyncedFields(const ContactRecord& a, const ContactRecord& b) {
    return fieldDigests(a) == fieldDigests(b);
}

bool cardReadsAs(std::string_view card, const ContactRecord& record, const CategoryNames& names) {
    ContactRecord theirs = readRecord(card, names);
    ContactRecord ours = readRecord(formatVCard(record, names, VCardVersion::V3), names);
    if (theirs.Category == 0)
        theirs.Category = record.Category;
    if (ours.Category == 0)
        ours.Category = record.Category;
    return sameSyncedFields(theirs, ours);
}

std::string cardForRecord(const ContactRecord& record, const CategoryNames& names, const std::string& uid,
                          const std::optional<std::string>& serverCard) {
    const std::string own = formatVCard(record, names, VCardVersion::V3);
    if (!serverCard)
        return withUid(own, uid);
    const std::vector<VCard> read = readVCards(*serverCard);
    const std::string version = read.empty() ? "" : read.front().version;
    const std::vector<CardLine> lines = cardLines(*serverCard);
    const bool whole = !lines.empty() && upper(lines.front().raw) == "BEGIN:VCARD" && upper(lines.back().raw) == "END:VCARD";
    const std::string serverUid = uidOfCard(*serverCard);
    const std::string keptUid = serverUid.empty() ? uid : serverUid;
    if (whole && (version == "3.0" || version == "4.0")) {
        std::string merged = mergedCard(record, names, *serverCard, version);
        if (serverUid.empty())
            merged = withUid(merged, keptUid);
        if (cardReadsAs(merged, record, names))
            return merged;
    }
    return withUid(own, keptUid);
}

std::string newUid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = std::uint8_t(word >> (8 * k));
    }
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace tlv::carddav
