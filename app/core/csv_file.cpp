/*
 * Reads CSV text into contact records and writes records out as CSV. For an import,
 * guessColumnFields maps the header's columns to fields and columnTemplate turns that mapping into
 * template rows; importCsv then lets importValues draw on CsvValues, which gets its rows from
 * CsvReader, and stores the new records' fields once more through setField. Template rows must
 * follow the file's column order, since values are handed over by position and without their
 * column names. Text is converted to Windows ANSI value by value on the way in, and from ANSI to
 * UTF-8 on the way out.
 */
#include "app/core/csv_file.h"

#include <algorithm>
#include <cctype>

#include "app/core/import_support.h"
#include "app/core/text_encoding.h"
#include "platform/safe_write.h"

namespace tlv {

// importCsv walks this list too when it stores fields again, so a field missing here would be
// neither exported nor given its lines and width.
const std::array<Field, 14> kCsvFields{
    Field::FirstName, Field::LastName, Field::Title, Field::Organization, Field::Address,
    Field::City, Field::State, Field::ZipCode, Field::Country, Field::Phone,
    Field::SecondPhone, Field::Fax, Field::AddInfo, Field::Note,
};

// ---- reading ----------------------------------------------------------------------------------

CsvReader::CsvReader(std::string_view text) : m_text(text) {
    // A mark left in place would stand before the opening quote of the first field, and nextRow
    // would read that field as unquoted. m_text is a view, so the text must outlive the reader.
    if (m_text.starts_with("\xEF\xBB\xBF")) {
        m_text.remove_prefix(3);
        m_bom = true;
    }
}

// Reads from m_at and leaves it at the start of the next line. A comma always leads to another
// field, so "a," gives "a" and an empty one; the last row needs no line end.
bool CsvReader::nextRow(std::vector<std::string>& fields) {
    fields.clear();
    auto atLineEnd = [&] { return m_at < m_text.size() && (m_text[m_at] == '\r' || m_text[m_at] == '\n'); };
    // CR LF counts as one line end, as does a lone CR or LF. Call it only where atLineEnd holds,
    // since it reads m_text[m_at] without a check.
    auto skipLineEnd = [&] {
        if (m_text[m_at] == '\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n')
            ++m_at;
        ++m_at;
    };
    while (atLineEnd()) // blank lines are no rows
        skipLineEnd();
    if (m_at >= m_text.size())
        return false;
    for (;;) {
        std::string field;
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            ++m_at;
            for (;;) {
                std::size_t quote = m_text.find('"', m_at);
                if (quote == std::string_view::npos) {
                    field.append(m_text.substr(m_at));
                    m_at = m_text.size();
                    break;
                }
                field.append(m_text.substr(m_at, quote - m_at));
                m_at = quote + 1;
                // A doubled quote stands for one quote and the field goes on: "x""y"z gives x"yz,
                // with the z added by the loop after the closing quote.
                if (m_at < m_text.size() && m_text[m_at] == '"') {
                    field += '"';
                    ++m_at;
                    continue;
                }
                break;
            }
            // Text between the closing quote and the separator is kept, as most readers do.
            while (m_at < m_text.size() && m_text[m_at] != ',' && !atLineEnd())
                field += m_text[m_at++];
        } else {
            // A quote opens a quoted field only as its first character; in 5" pipe it is plain
            // text.
            while (m_at < m_text.size() && m_text[m_at] != ',' && !atLineEnd())
                field += m_text[m_at++];
        }
        fields.push_back(std::move(field));
        if (m_at < m_text.size() && m_text[m_at] == ',') {
            ++m_at;
            continue;
        }
        if (atLineEnd())
            skipLineEnd();
        return true;
    }
}

// ---- the header's names -----------------------------------------------------------------------

namespace {

// "E-mail 1 - Value" gives "email1value".
std::string normalisedName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct Candidates {
    Field field;
    std::vector<std::string_view> names; // normalised, best first
};

// Names must be spelt as normalisedName gives them, or they never match. Order counts twice:
// earlier names win within a field, and earlier fields take columns first. "homephone" is listed
// for both phones, so it becomes Phone when no better phone name is there, and can otherwise serve
// as SecondPhone.
const std::vector<Candidates>& fieldCandidates() {
    static const std::vector<Candidates> candidates = {
        {Field::FirstName, {"firstname", "givenname", "first", "forename", "prenom", "vorname"}},
        {Field::LastName, {"lastname", "familyname", "surname", "last", "nachname"}},
        {Field::Organization, {"organization", "company", "organisation", "organization1name", "companyname", "firma"}},
        {Field::Title, {"title", "jobtitle", "organization1title", "position"}},
        {Field::Phone, {"phone", "businessphone", "workphone", "primaryphone", "phone1value", "telephone",
                        "phonenumber", "companymainphone", "homephone"}},
        {Field::SecondPhone, {"secondphone", "mobilephone", "mobilenumber", "mobile", "cellphone", "cell",
                              "homephone", "phone2value", "businessphone2", "otherphone"}},
        {Field::Fax, {"fax", "businessfax", "faxnumber", "workfax", "homefax"}},
        {Field::AddInfo, {"addinfo", "additionalinfo", "emailaddress", "email1value", "email", "primaryemail",
                          "emailaddress1", "email1emailaddress"}},
        {Field::Note, {"note", "notes", "comments", "comment"}},
    };
    return candidates;
}

// Address columns: one address's block of columns, by the prefix of their names.
const std::vector<std::vector<std::string_view>>& addressBlocks() {
    // The order is the preference, with the empty prefix last for bare names such as "city".
    // "business" and "work" share a block and so count as one address.
    static const std::vector<std::vector<std::string_view>> blocks = {
        {"business", "work"}, {"home"}, {"address1"}, {"other"}, {""}};
    return blocks;
}

const std::vector<Candidates>& addressCandidates() {
    static const std::vector<Candidates> candidates = {
        {Field::Address, {"street", "address", "streetaddress", "street1"}},
        {Field::City, {"city", "locality", "town"}},
        {Field::State, {"state", "region", "province", "stateprovince"}},
        {Field::ZipCode, {"zipcode", "zip", "postalcode", "postcode"}},
        {Field::Country, {"country", "countryregion"}},
    };
    return candidates;
}

} // namespace

std::vector<std::optional<Field>> guessColumnFields(const std::vector<std::string>& header) {
    std::vector<std::string> names;
    for (const std::string& name : header)
        names.push_back(normalisedName(name));
    std::vector<std::optional<Field>> columns(header.size());
    // Gives the field to the first free column of that name; of two "Email" columns the second
    // stays unmapped.
    auto take = [&](Field field, std::string_view wanted) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!columns[i] && names[i] == wanted) {
                columns[i] = field;
                return true;
            }
        }
        return false;
    };
    for (const Candidates& c : fieldCandidates()) {
        // A courtesy title ("Mr.") sits in "Title" where the job has its own column.
        if (c.field == Field::Title && std::find(names.begin(), names.end(), "jobtitle") != names.end()) {
            take(c.field, "jobtitle");
            continue;
        }
        for (std::string_view name : c.names) {
            if (take(c.field, name))
                break;
        }
    }
    for (const auto& block : addressBlocks()) {
        auto present = [&](std::string_view prefix, const Candidates& c) {
            for (std::string_view suffix : c.names) {
                std::string wanted = std::string(prefix) + std::string(suffix);
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (!columns[i] && names[i] == wanted)
                        return true;
            }
            return false;
        };
        // Relies on Address and City being the first two entries of addressCandidates. A block
        // with neither is passed over, so a lone "Business Country" does not keep the home address
        // out. The loop ends after the first block used, so parts of two addresses are not mixed.
        const auto& street = addressCandidates()[0];
        const auto& city = addressCandidates()[1];
        bool found = false;
        for (std::string_view prefix : block)
            found = found || present(prefix, street) || present(prefix, city);
        if (!found)
            continue;
        for (const Candidates& c : addressCandidates()) {
            bool taken = false;
            for (std::string_view prefix : block) {
                for (std::string_view suffix : c.names) {
                    if (!taken)
                        taken = take(c.field, std::string(prefix) + std::string(suffix));
                }
            }
        }
        break;
    }
    const bool named = std::any_of(columns.begin(), columns.end(), [](const std::optional<Field>& f) {
        return f == Field::FirstName || f == Field::LastName;
    });
    // A whole name goes into LastName only when neither name part was found; beside a "First Name"
    // column, "Display Name" stays unmapped.
    if (!named) {
        for (std::string_view name : {"name", "displayname", "fullname"}) {
            if (take(Field::LastName, name))
                break;
        }
    }
    return columns;
}

std::vector<TemplateItem> columnTemplate(const std::vector<std::optional<Field>>& columns) {
    std::vector<TemplateItem> rows;
    for (const std::optional<Field>& field : columns)
        rows.push_back(field ? makeFieldItem(fieldName(*field)) : makeFormattingItem(TemplateKind::BlankField));
    return rows;
}

// Matches captions without regard to case. Rows such as "Text" or "Format" give no entry, so the
// result can be shorter than the rows.
std::vector<std::optional<Field>> templateColumns(const std::vector<TemplateItem>& rows) {
    std::vector<std::optional<Field>> columns;
    for (const TemplateItem& row : rows) {
        if (upperCase(row.caption) == "BLANK FIELD") {
            columns.push_back(std::nullopt);
            continue;
        }
        for (const char* name : kTemplateFieldNames) {
            if (upperCase(row.caption) == upperCase(name))
                columns.push_back(fieldByName(name));
        }
    }
    return columns;
}

// ---- importing --------------------------------------------------------------------------------

namespace {

// The values of each data row, exactly as many per row as a template cycle reads.
class CsvValues final : public ValueSource {
public:
    // Skips the header and loads the first data row at once, so that atEnd is already right before
    // the first readValue.
    CsvValues(std::string_view text, std::size_t perRecord) : m_reader(text), m_perRecord(perRecord) {
        std::vector<std::string> header;
        m_reader.nextRow(header);
        advance();
    }

    bool atEnd() const override { return m_done; }
    // With m_perRecord 3, the row "a,b" gives "a", "b" and an empty value, and a row of five gives
    // its first three. The next row is loaded as soon as the third value is taken, so atEnd can
    // turn true only between records.
    std::string readValue() override {
        std::string value = m_next < m_row.size() ? decode(m_row[m_next]) : std::string();
        if (++m_next == m_perRecord)
            advance();
        return value;
    }

    int raggedRows = 0;
    int ansiValues = 0;
    int utf8Values = 0;
    int charactersLost = 0;

private:
    void advance() {
        m_next = 0;
        m_done = !m_reader.nextRow(m_row);
        if (!m_done && m_row.size() != m_perRecord)
            ++raggedRows;
    }

    // Judges each value by itself, unless a byte order mark has settled the file as UTF-8.
    // utf8Values grows only when conversion changed the bytes, so plain ASCII values count for
    // neither encoding.
    std::string decode(const std::string& bytes) {
        if (!m_reader.hadByteOrderMark() && !isUtf8(bytes)) {
            ++ansiValues;
            return bytes;
        }
        AnsiText text = ansiFromUtf8(bytes);
        if (text.text != bytes)
            ++utf8Values;
        charactersLost += text.lost;
        return std::move(text.text);
    }

    CsvReader m_reader;
    std::size_t m_perRecord;
    std::vector<std::string> m_row;
    std::size_t m_next = 0;
    bool m_done = false;
};

} // namespace

std::vector<std::string> csvHeader(std::string_view text) {
    CsvReader reader(text);
    std::vector<std::string> header;
    reader.nextRow(header);
    // Decides the encoding per name by the same test as CsvValues::decode, so header and values
    // are read alike.
    for (std::string& name : header)
        name = reader.hadByteOrderMark() || isUtf8(name) ? ansiFromUtf8(name).text : name;
    return header;
}

CsvImportResult importCsv(Database& db, const std::vector<TemplateItem>& rows, std::string_view text,
                          const Progress& progress) {
    CsvImportResult result;
    // With 0 values per record, readValue would never reach its count and never load another row;
    // the minimum of 1 lets the reader come to the end.
    CsvValues values(text, std::max<std::size_t>(1, valuesPerRecord(rows)));
    const std::size_t before = db.records.size();
    result.import = importValues(db, rows, values, progress);
    // The engine stores values as they come; here they get their field's lines and width.
    for (std::size_t i = before; i < db.records.size(); ++i) {
        for (Field field : kCsvFields) {
            // Copied first, because setField writes to the field the value comes from.
            std::string value = fieldOf(db.records[i], field);
            setField(db.records[i], field, value, result.textsCut);
        }
    }
    result.raggedRows = values.raggedRows;
    // ANSI values are reported only beside UTF-8 ones. With utf8Values at 0 the whole file passes
    // as ANSI and the count is dropped.
    result.ansiValues = values.utf8Values > 0 ? values.ansiValues : 0;
    result.charactersLost = values.charactersLost;
    return result;
}

CsvImportResult importCsvFile(Database& db, const std::vector<TemplateItem>& rows, const std::string& path,
                              const Progress& progress) {
    std::string text;
    // The whole file is read before the import begins, so a failed read leaves db unchanged.
    if (!readFileInPieces(path, [&](std::string_view piece) { text.append(piece); })) {
        CsvImportResult failed;
        failed.import.message = "Cannot open the file \"" + cleanStr(path) + "\" for input.";
        return failed;
    }
    return importCsv(db, rows, text, progress);
}

std::string CsvImportResult::report() const {
    std::string out;
    auto line = [&](int n, std::string_view what) {
        if (n > 0)
            out += std::string(what) + ": " + std::to_string(n) + "\n";
    };
    line(raggedRows, "Rows with another number of fields than the header (missing ones left empty, extra ones skipped)");
    line(ansiValues, "Values that were not UTF-8, read as Windows ANSI");
    line(charactersLost, "Characters with no Windows ANSI form, written as \"?\"");
    line(textsCut, "Texts longer than their field, cut");
    return out;
}

// ---- exporting --------------------------------------------------------------------------------

namespace {

void appendCsvField(std::string_view ansi, std::string& out) {
    std::string utf8 = utf8FromAnsi(ansi);
    // The characters looked for are ASCII and never occur inside a longer UTF-8 sequence, so a
    // byte search is enough. Blanks at the ends are quoted because some readers trim them. Smith,
    // "Bob" becomes "Smith, ""Bob""", which CsvReader turns back.
    const bool quoted = utf8.find_first_of(",\"\r\n") != std::string::npos ||
                        (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string formatCsv(const Database& db) {
    std::string out;
    for (std::size_t i = 0; i < kCsvFields.size(); ++i)
        out += std::string(i ? "," : "") + fieldName(kCsvFields[i]);
    out += "\r\n";
    for (const ContactRecord& record : db.records) {
        if (!isOutgoing(record, db.workingView))
            continue;
        // A record with all fields empty still gives thirteen commas, so CsvReader sees a row and
        // not a blank line to skip.
        for (std::size_t i = 0; i < kCsvFields.size(); ++i) {
            if (i)
                out += ',';
            appendCsvField(fieldOf(record, kCsvFields[i]), out);
        }
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> exportCsv(const Database& db, const std::string& path, int* written) {
    // Counts with the same isOutgoing test as formatCsv, so the number matches the rows below the
    // header. It is set before the write, and so even when the write fails.
    if (written) {
        *written = int(std::count_if(db.records.begin(), db.records.end(),
                                     [&](const ContactRecord& r) { return isOutgoing(r, db.workingView); }));
    }
    if (!platform::writeFileSafely(path, formatCsv(db)))
        return "Cannot open the file \"" + cleanStr(path) + "\" for output.";
    return std::nullopt;
}

} // namespace tlv
