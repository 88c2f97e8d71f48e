/*
 * Reads vCards into contact records and writes contact records as vCards. On import, text goes to
 * a VCardReader, which hands over parsed cards; a CardCollector turns them into records through a
 * CardFiller and adds them to the database in one step at the end, so a file that cannot be read
 * or holds too many cards leaves the database as it was. On export, appendVCard builds the lines
 * of one card, and exportVCards gathers cards in a buffer for a SafeFileWriter. Several choices on
 * the two sides depend on each other, such as phone types, category names and the property for
 * AddInfo, and have to be changed together.
 */
#include "app/core/vcard.h"

#include <algorithm>
#include <array>

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/import_support.h"
#include "app/core/text_encoding.h"
#include "platform/safe_write.h"

namespace tlv {

namespace {

// ---- reading values ---------------------------------------------------------------------------

// Splits at `separator` where it is not escaped by a backslash; the parts keep their escapes.
std::vector<std::string_view> splitUnescaped(std::string_view value, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            // Steps over the escaped character, so "a\;b;c" splits into "a\;b" and "c". A
            // backslash at the very end just ends the loop.
            ++i;
        } else if (value[i] == separator) {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last separator is a part too, so an empty value gives one empty part and
    // callers can count on part 0.
    parts.push_back(value.substr(start));
    return parts;
}

std::string unescaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash with nothing after it is kept as an ordinary character.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // Taking the escaped character here keeps pairs together: two backslashes followed by "n"
        // give one backslash and an "n", not a line break.
        char next = value[++i];
        switch (next) {
        case 'n':
        case 'N': out += "\r\n"; break;
        case '\\':
        case ',':
        case ';':
        case ':': out += next; break;
        default:
            // An unknown escape keeps its backslash, so text from programs that do not escape
            // backslashes, such as "C:\temp", comes through unchanged.
            out += '\\';
            out += next;
        }
    }
    return out;
}

// Component i of a structured value, its comma-separated values joined by blanks.
std::string component(const std::vector<std::string_view>& parts, std::size_t i) {
    // Writers may leave out trailing components; a missing one counts as empty.
    if (i >= parts.size())
        return {};
    std::string joined;
    // The split comes before the unescaping, since afterwards an escaped comma could not be told
    // from a separating one.
    for (std::string_view value : splitUnescaped(parts[i], ',')) {
        std::string text = trimBlanks(unescaped(value));
        if (text.empty())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += text;
    }
    return joined;
}

std::string joinedNonEmpty(std::initializer_list<std::string> pieces, std::string_view between) {
    std::string out;
    for (const std::string& piece : pieces) {
        if (piece.empty())
            continue;
        if (!out.empty())
            out += between;
        out += piece;
    }
    return out;
}

// A TEL value as it stands: a phone number is no text value, so a "\," in it (a pause in a
// dialling string) keeps its backslash, as the export writes it.
std::string phoneNumber(std::string_view value) {
    std::string number = trimBlanks(value);
    // Removes the scheme of a telephone URI, so "tel:+1-555" gives "+1-555"; the comparison
    // ignores case.
    if (upperCase(number.substr(0, 4)) == "TEL:")
        number.erase(0, 4);
    return number;
}

// Properties that carry no contact data of their own, or whose data another property gives.
bool isQuietlyIgnored(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kQuiet{
        "PRODID", "REV", "UID", "KIND", "NAME", "SOURCE", "PROFILE", "SORT-STRING", "CLIENTPIDMAP"};
    for (std::string_view quiet : kQuiet) {
        if (name == quiet)
            return true;
    }
    return false;
}

// The property under which appendVCard writes an AddInfo that is not a single e-mail address.
// Import takes its value back as the whole field.
constexpr std::string_view kAddInfoProperty = "X-TOLVERA-ADDINFO";

// Fills one record from one card. The properties may come in any order, so whatever depends on
// another property is gathered in the loop and settled after it. fill() moves the record out, so
// each card needs a filler of its own.
class CardFiller {
public:
    CardFiller(const CategoryNames& names, VCardImportReport& report) : m_names(names), m_report(report) {}

    ContactRecord fill(const VCard& card) {
        // Chosen before the loop, so that the loop can count each other ADR as not kept by
        // comparing pointers.
        const VCardProperty* address = chooseAddress(card);
        std::vector<const VCardProperty*> phones;
        std::vector<std::pair<std::string, std::string>> addInfo; // property, piece
        const VCardProperty* fullName = nullptr;
        std::string keptAddInfo;
        bool hasKeptAddInfo = false;
        std::string label;
        std::string role;
        for (const VCardProperty& p : card.properties) {
            const std::string& name = p.name;
            if (name == "N") {
                // The first name takes the given and the additional names: "Doe;Jane;Mary;Dr."
                // gives the last name "Doe" and the first name "Jane Mary". Prefixes and suffixes
                // are not read.
                auto parts = splitUnescaped(p.value, ';');
                set(Field::LastName, component(parts, 0));
                set(Field::FirstName, joinedNonEmpty({component(parts, 1), component(parts, 2)}, " "));
            } else if (name == "FN") {
                // Remembered only, because an N that comes later in the card takes precedence.
                fullName = &p;
            } else if (name == "ORG") {
                std::string org;
                for (std::string_view part : splitUnescaped(p.value, ';'))
                    org = joinedNonEmpty({org, trimBlanks(unescaped(part))}, ", ");
                setOnce(Field::Organization, org, name);
            } else if (name == "TITLE") {
                setOnce(Field::Title, unescaped(p.value), name);
            } else if (name == "ROLE") {
                // A fallback for the title, used after the loop if no TITLE filled that field.
                role = unescaped(p.value);
            } else if (name == "ADR") {
                if (&p != address)
                    notKept(name);
            } else if (name == "LABEL") {
                label = unescaped(p.value);
            } else if (name == "TEL") {
                phones.push_back(&p);
            } else if (name == "NOTE") {
                // Several NOTE properties are joined, each on a new line. Text beyond the field's
                // width is cut by set() and counted there.
                std::string& note = m_record.Note;
                std::string text = unescaped(p.value);
                set(Field::Note, note.empty() ? text : note + "\r\n" + text);
            } else if (name == "CATEGORIES") {
                for (std::string_view category : splitUnescaped(p.value, ','))
                    addCategory(trimBlanks(unescaped(category)));
            } else if (name == kAddInfoProperty) {
                // This test has to stay ahead of the one for "X-", which this name would pass as
                // well.
                keptAddInfo = unescaped(p.value);
                hasKeptAddInfo = true;
            } else if (name == "EMAIL") {
                // Addresses go in front of the X- pieces but keep their own order: X-A, EMAIL 1,
                // X-B, EMAIL 2 becomes EMAIL 1, EMAIL 2, X-A, X-B. fillAddInfo takes the pieces
                // from the front, so addresses get the room first.
                addInfo.insert(addInfo.begin() + std::ptrdiff_t(m_emails++), {name, trimBlanks(unescaped(p.value))});
            } else if (name.starts_with("X-")) {
                addInfo.emplace_back(name, name + ": " + trimBlanks(unescaped(p.value)));
            } else if (!isQuietlyIgnored(name)) {
                notKept(name);
            }
        }
        if (m_record.FirstName.empty() && m_record.LastName.empty() && fullName)
            nameFromFullName(unescaped(fullName->value));
        if (m_record.Title.empty() && !role.empty())
            set(Field::Title, role);
        if (address) {
            // ADR starts with post office box, extended address and street. The street is put on
            // the first line of the field, the other two below it.
            auto parts = splitUnescaped(address->value, ';');
            set(Field::Address, joinedNonEmpty({component(parts, 2), component(parts, 1), component(parts, 0)}, "\r\n"));
            set(Field::City, component(parts, 3));
            set(Field::State, component(parts, 4));
            set(Field::ZipCode, component(parts, 5));
            set(Field::Country, component(parts, 6));
        } else if (!label.empty()) {
            set(Field::Address, label);
        }
        // Done after the loop, since the placing needs to see all the numbers of the card.
        fillPhones(phones);
        if (hasKeptAddInfo) {
            set(Field::AddInfo, keptAddInfo);
            // A kept AddInfo stands for the whole field, so the pieces gathered from other
            // properties are reported and not mixed in.
            for (const auto& piece : addInfo)
                notKept(piece.first);
        } else {
            fillAddInfo(addInfo);
        }
        return std::move(m_record);
    }

private:
    // The first work address wins wherever it stands, then the first preferred one, then the first
    // of all. Returns null when the card has no ADR.
    static const VCardProperty* chooseAddress(const VCard& card) {
        const VCardProperty* first = nullptr;
        const VCardProperty* preferred = nullptr;
        for (const VCardProperty& p : card.properties) {
            if (p.name != "ADR")
                continue;
            if (p.hasType("WORK"))
                return &p;
            // The preference may be written as a type, TYPE=PREF, or as a parameter of its own,
            // PREF=1. The parameter's value is not compared.
            const bool pref = p.hasType("PREF") || std::any_of(p.params.begin(), p.params.end(),
                                                                 [](const auto& param) { return param.first == "PREF"; });
            if (!preferred && pref)
                preferred = &p;
            if (!first)
                first = &p;
        }
        return preferred ? preferred : first;
    }

    void set(Field field, std::string_view text) { setField(m_record, field, text, m_report.textsCut); }

    void setOnce(Field field, const std::string& text, const std::string& property) {
        // The first value that fills the field stays; a later one is counted under its property's
        // name.
        if (fieldOf(m_record, field).empty())
            set(field, text);
        else
            notKept(property);
    }

    void notKept(const std::string& property) { ++m_report.notKept[property]; }

    void nameFromFullName(const std::string& text) {
        std::string full = trimBlanks(text);
        // A company's card often has its name in FN, and appendVCard does the same for a record
        // without a person's name. Such a text must not be split into first and last name. The
        // check needs the organization, so it runs after the loop.
        if (full.empty() || full == m_record.Organization)
            return;
        // The last blank divides the name: "Mary Ann Smith" gives "Mary Ann" and "Smith". A single
        // word becomes the last name.
        std::size_t blank = full.rfind(' ');
        if (blank == std::string::npos) {
            set(Field::LastName, full);
            return;
        }
        set(Field::FirstName, full.substr(0, blank));
        set(Field::LastName, full.substr(blank + 1));
    }

    void addCategory(const std::string& category) {
        if (category.empty())
            return;
        const std::string wanted = upperCase(category);
        for (std::size_t k = 0; k < m_names.size(); ++k) {
            // A category without a name goes by its number, in the form appendVCard writes:
            // "Category 3" matches index 2 if that name is empty.
            const std::string name = m_names[k].empty() ? "CATEGORY " + std::to_string(k + 1) : upperCase(m_names[k]);
            if (name == wanted) {
                // Category k is bit k of the mask, so a category named twice in a card changes
                // nothing.
                m_record.Category = std::uint16_t(m_record.Category | (1u << k));
                return;
            }
        }
        ++m_report.unknownCategories;
    }

    // Places the numbers in two passes. First each goes to the field its type asks for, if that is
    // still empty; then the leftover ones take the voice fields nobody claimed. With WORK a, WORK
    // b and HOME c, a goes to Phone and c to SecondPhone, and b is reported. In a single pass b
    // would have taken the place of c.
    void fillPhones(const std::vector<const VCardProperty*>& phones) {
        std::vector<const VCardProperty*> unplaced;
        for (const VCardProperty* p : phones) {
            // FAX is tested first because a fax number usually carries WORK or HOME as well and
            // would otherwise land in a voice field.
            Field wanted = p->hasType("FAX")                          ? Field::Fax
                           : p->hasType("WORK")                       ? Field::Phone
                           : p->hasType("HOME") || p->hasType("CELL") ? Field::SecondPhone
                           : m_record.Phone.empty()                   ? Field::Phone
                                                                      : Field::SecondPhone;
            if (fieldOf(m_record, wanted).empty())
                set(wanted, phoneNumber(p->value));
            else
                unplaced.push_back(p);
        }
        for (const VCardProperty* p : unplaced) {
            // A second fax number is reported rather than put where a voice number is expected.
            if (p->hasType("FAX")) {
                notKept("TEL");
            } else if (m_record.Phone.empty()) {
                set(Field::Phone, phoneNumber(p->value));
            } else if (m_record.SecondPhone.empty()) {
                set(Field::SecondPhone, phoneNumber(p->value));
            } else {
                notKept("TEL");
            }
        }
    }

    // Joins the pieces with "; " as long as they fit. A piece goes in whole or not at all, so no
    // address is cut in half, and a shorter piece after a rejected one can still find room.
    void fillAddInfo(const std::vector<std::pair<std::string, std::string>>& pieces) {
        const std::size_t width = fieldWidth(Field::AddInfo);
        std::string text;
        for (const auto& [property, piece] : pieces) {
            std::string longer = text.empty() ? piece : text + "; " + piece;
            if (piece.empty())
                continue;
            if (longer.size() <= width)
                text = std::move(longer);
            else
                notKept(property);
        }
        // The text has been kept within the width above, so this count is local and does not go
        // into the report.
        int cut = 0;
        setField(m_record, Field::AddInfo, text, cut);
    }

    // The names and the report belong to the caller and have to outlive the filler.
    const CategoryNames& m_names;
    VCardImportReport& m_report;
    ContactRecord m_record;
    // The number of addresses at the front of the gathered pieces, which is also the place for the
    // next one.
    std::size_t m_emails = 0;
};

// ---- writing ----------------------------------------------------------------------------------

// The UTF-8 bytes of every Windows ANSI byte, made once.
struct Utf8Table {
    // Four bytes are enough, as a Windows ANSI character takes at most three in UTF-8; the euro
    // sign, for one, is E2 82 AC.
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
    Utf8Table() {
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = utf8FromAnsi(std::string(1, char(b)));
            length[std::size_t(b)] = std::uint8_t(utf8.size());
            std::copy(utf8.begin(), utf8.end(), bytes[std::size_t(b)].begin());
        }
    }
};

const Utf8Table& utf8Table() {
    // Built at the first call, so a run that needs no conversion does not pay for it.
    static const Utf8Table table;
    return table;
}

void appendUtf8(char c, std::string& out) {
    const Utf8Table& table = utf8Table();
    const std::size_t b = std::uint8_t(c);
    out.append(table.bytes[b].data(), table.length[b]);
}

void appendEscaped(std::string_view ansi, std::string& out) {
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        char c = ansi[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += "\\;"; break;
        case '\r':
            // CR LF is one line break and gives one "\n"; without this step the LF would add a
            // second one. A lone CR or LF counts as a break too.
            if (i + 1 < ansi.size() && ansi[i + 1] == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default:
            // ASCII is the same byte in UTF-8 and skips the table.
            if (std::uint8_t(c) < 0x80)
                out += c;
            else
                appendUtf8(c, out);
        }
    }
}

// A TEL value: one line, no escapes (a phone number is not a text value in vCard 3.0).
void appendPhone(std::string_view ansi, std::string& out) {
    for (char c : ansi) {
        if (c == '\r' || c == '\n')
            out += ' ';
        else
            appendUtf8(c, out);
    }
}

// Ends the line that starts at `lineStart` in `out`, folding it at 75 bytes without cutting a
// UTF-8 character.
void endLine(std::string& out, std::size_t lineStart) {
    constexpr std::size_t kFoldAt = 75;
    if (out.size() - lineStart > kFoldAt) {
        // The line is taken out of the buffer and put back in pieces. For 200 ASCII bytes the
        // pieces are 75, 74 and 51 bytes long; with the leading blank the second line is again 75
        // bytes.
        std::string line = out.substr(lineStart);
        out.resize(lineStart);
        std::size_t at = 0;
        std::size_t limit = kFoldAt;
        while (line.size() - at > limit) {
            std::size_t end = at + limit;
            // Bytes of the form 10xxxxxx continue a character, so the cut moves back until it
            // stands before a first byte. line[end] exists, since the loop runs only while more
            // than `limit` bytes remain.
            while (end > at && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
                --end;
            out.append(line, at, end - at);
            out += "\r\n ";
            at = end;
            limit = kFoldAt - 1; // the blank that starts a continuation counts
        }
        out.append(line, at, std::string::npos);
    }
    out += "\r\n";
}

// Decides how AddInfo is exported. An "@" without blanks or separators is enough; this does not
// check that the address is valid.
bool isOneEmailAddress(std::string_view text) {
    return text.find('@') != std::string_view::npos && text.find_first_of(" \t,;\r\n") == std::string_view::npos;
}

} // namespace

std::string VCardImportReport::text() const {
    std::string out;
    auto line = [&](int n, std::string_view what) {
        // Zero counts are left out, so the text is empty when there is nothing to report.
        if (n > 0)
            out += std::string(what) + ": " + std::to_string(n) + "\n";
    };
    line(read.charactersLost, "Characters with no Windows ANSI form, written as \"?\"");
    line(textsCut, "Texts longer than their field, cut");
    line(unknownCategories, "Category names this DataBase does not have");
    line(read.binariesSkipped, "Pictures, sounds and keys skipped");
    line(read.unterminatedCards, "Cards without END:VCARD, read up to the next card");
    line(read.foldsRepaired, "Lines without \":\" joined to the line before (folded without a blank)");
    line(read.unknownEncodings, "Values in an unknown ENCODING, skipped");
    line(read.unknownCharsets, "Values in an unknown CHARSET, read as UTF-8 or Windows ANSI");
    line(read.overlongSkipped, "Properties too long to keep, skipped");
    line(read.linesOutsideCards, "Lines outside any card, skipped");
    if (!notKept.empty()) {
        int total = 0;
        std::string names;
        for (const auto& [name, count] : notKept) {
            total += count;
            // Gives a list such as "ADR 2, TEL 1", for which the total is 3.
            names += (names.empty() ? "" : ", ") + name + " " + std::to_string(count);
        }
        out += "Values with no field in Tolvera, not kept: " + std::to_string(total) + " (" + names + ")\n";
    }
    return out;
}

ContactRecord recordFromVCard(const VCard& card, const CategoryNames& names, VCardImportReport& report) {
    // A new filler for each card, because fill() gives its record away.
    return CardFiller(names, report).fill(card);
}

namespace {

// Gathers the records of the cards as they are read, up to what the database can still take.
class CardCollector {
public:
    // The room is the number of records the database can still take. max() keeps a negative
    // difference from turning into a huge unsigned number.
    CardCollector(const Database& db, const CategoryNames& names, VCardImportReport& report, const Progress& progress)
        : m_room(std::size_t(std::max(0, kMaxRecords - db.recordCount()))), m_names(names), m_report(report),
          m_progress(progress) {}

    void operator()(VCard&& card) {
        // One card too many condemns the whole import: finish() then adds nothing. The cards that
        // follow are no longer converted.
        if (m_records.size() >= m_room) {
            m_overflow = true;
            return;
        }
        m_records.push_back(recordFromVCard(card, m_names, m_report));
        if (m_progress)
            m_progress(int(m_records.size()));
    }

    // Builds the result and is the one place here that changes the database. Call it after the
    // reader has finished, so that the cards and `counts` are complete. The report joins the
    // reader's counts with those the fillers made.
    VCardImportResult finish(Database& db, const VCardReadCounts& counts, const std::string& name) {
        VCardImportResult result;
        result.report.read = counts;
        result.report.textsCut = m_report.textsCut;
        result.report.unknownCategories = m_report.unknownCategories;
        result.report.notKept = m_report.notKept;
        if (m_overflow) {
            result.message = tooManyRecordsMessage(name);
            return result;
        }
        // No cards is no error: the message stays empty, nothing is added and the database is not
        // marked as changed.
        if (m_records.empty())
            return result;
        db.records.reserve(db.records.size() + m_records.size());
        for (ContactRecord& record : m_records)
            db.records.push_back(std::move(record));
        result.added = int(m_records.size());
        checkImportedRecords(db);
        db.DirtyFlag = true;
        return result;
    }

private:
    std::size_t m_room;
    const CategoryNames& m_names;
    // Shared with the fillers, which add their counts to it card by card.
    VCardImportReport& m_report;
    const Progress& m_progress;
    std::vector<ContactRecord> m_records;
    bool m_overflow = false;
};

} // namespace

VCardImportResult importVCardText(Database& db, const CategoryNames& names, std::string_view text,
                                  const std::string& name, const Progress& progress) {
    VCardImportReport report;
    CardCollector collector(db, names, report, progress);
    VCardReader reader([&](VCard&& card) { collector(std::move(card)); });
    reader.feed(text);
    // Comes before the collector's finish, so that a card the reader still holds at the end of the
    // text can be collected.
    reader.finish();
    return collector.finish(db, reader.counts(), name);
}

VCardImportResult importVCardFile(Database& db, const CategoryNames& names, const std::string& path,
                                  const Progress& progress) {
    VCardImportReport report;
    CardCollector collector(db, names, report, progress);
    VCardReader reader([&](VCard&& card) { collector(std::move(card)); });
    // On failure the function returns before the collector's finish, so records from pieces
    // already read are discarded.
    if (!readFileInPieces(path, [&](std::string_view piece) { reader.feed(piece); })) {
        VCardImportResult failed;
        failed.message = "Cannot open the file \"" + cleanStr(path) + "\" for input.";
        return failed;
    }
    reader.finish();
    return collector.finish(db, reader.counts(), path);
}

// Appends one complete card, so cards can follow each other in one buffer. Empty fields get no
// line, apart from FN and N, which vCard 3.0 requires.
void appendVCard(const ContactRecord& record, const CategoryNames& names, VCardVersion version, std::string& out) {
    const bool v4 = version == VCardVersion::V4;
    out += v4 ? "BEGIN:VCARD\r\nVERSION:4.0\r\n" : "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    auto text = [&](std::string_view head, std::string_view value) {
        // An offset and not a pointer, since the buffer may move as it grows; endLine needs the
        // start to measure and fold the line.
        std::size_t start = out.size();
        out += head;
        appendEscaped(value, out);
        endLine(out, start);
    };
    if (record.FirstName.empty() || record.LastName.empty()) {
        // With one name missing, the other stands alone without a stray blank. With both missing,
        // FN falls back to the organization, which nameFromFullName recognises on import.
        const std::string& one = record.FirstName.empty() ? record.LastName : record.FirstName;
        text("FN:", one.empty() ? record.Organization : one);
    } else {
        std::size_t at = out.size();
        out += "FN:";
        appendEscaped(record.FirstName, out);
        out += ' ';
        appendEscaped(record.LastName, out);
        endLine(out, at);
    }
    std::size_t start = out.size();
    out += "N:";
    appendEscaped(record.LastName, out);
    // The semicolons between components are written directly. Passed through appendEscaped they
    // would become part of the text.
    out += ';';
    appendEscaped(record.FirstName, out);
    // Leaves the additional names, prefixes and suffixes empty.
    out += ";;;";
    endLine(out, start);
    if (!record.Organization.empty())
        text("ORG:", record.Organization);
    if (!record.Title.empty())
        text("TITLE:", record.Title);
    if (!record.Address.empty() || !record.City.empty() || !record.State.empty() || !record.ZipCode.empty() ||
        !record.Country.empty()) {
        start = out.size();
        // The two semicolons leave the post office box and the extended address empty. The whole
        // address goes into the street component, with its line breaks escaped, and import takes
        // it from there.
        out += v4 ? "ADR;TYPE=work:;;" : "ADR;TYPE=WORK:;;";
        for (const std::string* part : {&record.Address, &record.City, &record.State, &record.ZipCode}) {
            appendEscaped(*part, out);
            out += ';';
        }
        appendEscaped(record.Country, out);
        endLine(out, start);
    }
    auto phone = [&](std::string_view head, const std::string& number) {
        if (number.empty())
            return;
        std::size_t at = out.size();
        out += head;
        appendPhone(number, out);
        endLine(out, at);
    };
    // The types match what fillPhones looks for: WORK leads back to Phone, HOME to SecondPhone and
    // FAX to Fax.
    phone(v4 ? "TEL;VALUE=text;TYPE=work,voice:" : "TEL;TYPE=WORK,VOICE:", record.Phone);
    phone(v4 ? "TEL;VALUE=text;TYPE=home,voice:" : "TEL;TYPE=HOME,VOICE:", record.SecondPhone);
    phone(v4 ? "TEL;VALUE=text;TYPE=work,fax:" : "TEL;TYPE=WORK,FAX:", record.Fax);
    // A single address is written as EMAIL, which other programs understand. Anything else would
    // be a wrong EMAIL value and goes out under the program's own property.
    if (isOneEmailAddress(record.AddInfo))
        text(v4 ? "EMAIL:" : "EMAIL;TYPE=INTERNET:", record.AddInfo);
    else if (!record.AddInfo.empty())
        text("X-TOLVERA-ADDINFO:", record.AddInfo);
    if (!record.Note.empty())
        text("NOTE:", record.Note);
    // The mask keeps bits that stand for no category from producing a CATEGORIES line without
    // names.
    if (record.Category & kAllCategories) {
        start = out.size();
        out += "CATEGORIES:";
        bool first = true;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (!(record.Category & (1u << k)))
                continue;
            // This comma separates two names and stays bare, while a comma inside a name is
            // escaped by appendEscaped.
            if (!first)
                out += ',';
            if (names[k].empty())
                out += "Category " + std::to_string(k + 1);
            else
                appendEscaped(names[k], out);
            first = false;
        }
        endLine(out, start);
    }
    out += "END:VCARD\r\n";
}

std::string formatVCard(const ContactRecord& record, const CategoryNames& names, VCardVersion version) {
    std::string out;
    appendVCard(record, names, version, out);
    return out;
}

VCardExportResult exportVCards(const Database& db, const CategoryNames& names, const std::string& path,
                               VCardVersion version, const Progress& progress) {
    VCardExportResult result;
    const std::string failure = "Cannot open the file \"" + cleanStr(path) + "\" for output.";
    platform::SafeFileWriter writer(path);
    if (!writer.ok()) {
        result.message = failure;
        return result;
    }
    constexpr std::size_t kChunk = 1 << 20;
    std::string buffer;
    // The extra room is for the card that takes the buffer past kChunk, so that it seldom has to
    // grow.
    buffer.reserve(kChunk + 8192);
    for (const ContactRecord& record : db.records) {
        // Records that the working view does not send out are neither written nor counted.
        if (!isOutgoing(record, db.workingView))
            continue;
        appendVCard(record, names, version, buffer);
        ++result.written;
        if (progress)
            progress(result.written);
        if (buffer.size() >= kChunk) {
            writer.write(buffer);
            buffer.clear();
        }
    }
    // Writes what has gathered since the last full chunk.
    writer.write(buffer);
    // The results of the single writes are not looked at; commit() decides about the whole file.
    // The records were counted as they were formatted, so on failure the count goes back to 0.
    if (!writer.commit()) {
        result.message = "Unable to write into the file " + path + ".";
        result.written = 0;
    }
    return result;
}

} // namespace tlv
