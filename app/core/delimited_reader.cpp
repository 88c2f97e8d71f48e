/*
 * Splits comma-delimited text into values and deals them out to new records in the order of the
 * template rows. DelimitedReader keeps one position that each value read moves past its separator;
 * importValues pulls values through the ValueSource interface and walks the rows in a circle,
 * starting a record at the first row. When the source runs out or the database is full, the
 * records are checked and the database is marked as changed. The delimited import then cuts the
 * new records to their field widths, and the file variant first loads the whole text.
 */
#include "app/core/delimited_reader.h"

#include <algorithm>

#include "app/core/database_file.h"
#include "app/core/import_support.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tlv {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// What a template row reads: a member, a value to drop, or nothing.
enum class RowRead { Nothing, Discard, Member };
struct RowReading {
    RowRead read = RowRead::Nothing;
    Field member = Field::FirstName;
};
// A value in its member without NUL bytes: the program's texts end at one.
void storeValue(ContactRecord& record, Field field, std::string value) {
    // remove only shifts the kept characters forward; erase then drops the leftover tail.
    value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
    fieldOf(record, field) = std::move(value);
}

// Sorts a row into one of three kinds. A caption that is neither "BLANK FIELD" nor a field name is
// a formatting row and takes no value from the source.
RowReading rowRead(const TemplateItem& row) {
    std::string caption = upperCase(row.caption);
    if (caption == "BLANK FIELD")
        return {RowRead::Discard};
    for (const char* name : kTemplateFieldNames) {
        // The lookup result is used without a test, so each name in kTemplateFieldNames must be
        // one that fieldByName knows.
        if (caption == upperCase(name))
            return {RowRead::Member, *fieldByName(name)};
    }
    return {};
}

} // namespace

// Looks ahead without moving m_at, so empty lines before further content are still read as empty
// values. The look-ahead position is mutable because this method is const.
bool DelimitedReader::atEnd() const {
    // Reading may have gone past the remembered position, so the scan resumes at whichever is
    // further on.
    m_content = std::max(m_content, m_at);
    while (m_content < m_text.size()) {
        char c = m_text[m_content];
        if (!isBlank(c) && !isLineEnd(c) && c != '\x1A')
            return false;
        ++m_content;
    }
    return true;
}

// Takes at most one separator, with CR LF as one. In "a,,b" the first value takes one comma, and
// the second is empty and takes the other.
void DelimitedReader::skipSeparator() {
    if (m_at >= m_text.size())
        return;
    if (m_text[m_at] == ',') {
        ++m_at;
    } else if (m_text[m_at] == '\r') {
        ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '\n')
            ++m_at;
    } else if (m_text[m_at] == '\n') {
        ++m_at;
    }
}

std::size_t DelimitedReader::closingQuote() {
    std::size_t from = m_at + 1;
    for (;;) {
        // An earlier search found no quote from m_noQuoteFrom on. Without this test, a text with
        // many unclosed quotes would be scanned to its end for each of them.
        if (from >= m_noQuoteFrom)
            return std::string_view::npos;
        std::size_t quote = m_text.find('"', from);
        if (quote == std::string_view::npos) {
            m_noQuoteFrom = from;
            return quote;
        }
        if (quote + 1 < m_text.size() && m_text[quote + 1] == '"') {
            from = quote + 2; // a doubled quote inside the value
            continue;
        }
        return quote;
    }
}

// Stops at the separator without taking it; readValue does that for both kinds of value.
std::string DelimitedReader::readUnquoted() {
    std::size_t start = m_at;
    while (m_at < m_text.size() && m_text[m_at] != ',' && !isLineEnd(m_text[m_at]))
        ++m_at;
    std::size_t end = m_at;
    while (end > start && isBlank(m_text[end - 1]))
        --end;
    return std::string(m_text.substr(start, end - start));
}

std::string DelimitedReader::readValue() {
    while (m_at < m_text.size() && isBlank(m_text[m_at]))
        ++m_at;
    std::string value;
    // Without a closing quote this is npos, and the value is read as unquoted with its opening
    // quote kept.
    std::size_t close = m_at < m_text.size() && m_text[m_at] == '"' ? closingQuote() : std::string_view::npos;
    if (close != std::string_view::npos) {
        value.reserve(close - m_at - 1);
        // For "a""b" in quotes, with the opening quote at 0 and the closing one at 5, the loop
        // adds a, adds the quote at 2, skips the one at 3 and adds b, giving a"b.
        for (std::size_t i = m_at + 1; i < close; ++i) {
            value += m_text[i];
            if (m_text[i] == '"')
                ++i; // the second quote of a doubled one
        }
        // Text between the closing quote and the separator is dropped, so the next value starts at
        // the right place.
        m_at = close + 1;
        while (m_at < m_text.size() && m_text[m_at] != ',' && !isLineEnd(m_text[m_at]))
            ++m_at;
    } else {
        value = readUnquoted();
    }
    skipSeparator();
    return value;
}

// Goes through the whole database, not just the records an import added.
void checkImportedRecords(Database& db) {
    for (ContactRecord& record : db.records) {
        if (record.Category == 0)
            record.Category = 1;
        if (!isValidRecord(record)) {
            // The Note must be built first, because the next line overwrites the texts it keeps.
            record.Note = replacedIndexTexts(record) + record.Note;
            record.FirstName = record.LastName = record.Organization = "Invalid";
            MessageBeep(0);
        }
    }
    if (db.records.empty())
        db.records.push_back(newDatabaseRecord(1));
}

std::string replacedIndexTexts(const ContactRecord& record) {
    std::string kept;
    for (Field field : {Field::FirstName, Field::LastName, Field::Organization}) {
        const std::string& text = fieldOf(record, field);
        if (!text.empty())
            kept += "Imported " + std::string(fieldName(field)) + ": " + text + "\r\n";
    }
    return kept;
}

// Counts with the same rowRead that the import uses, so the two agree on which rows take a value.
std::size_t valuesPerRecord(const std::vector<TemplateItem>& rows) {
    std::size_t values = 0;
    for (const TemplateItem& row : rows) {
        if (rowRead(row).read != RowRead::Nothing)
            ++values;
    }
    return values;
}

ImportResult importValues(Database& db, const std::vector<TemplateItem>& rows, ValueSource& values,
                          const Progress& progress) {
    ImportResult result;
    // With no row that takes a value, the loop below would add records without ever bringing the
    // source to its end.
    if (valuesPerRecord(rows) == 0) {
        result.message = kTemplateWithoutFieldsMessage;
        return result;
    }
    // The captions are compared once per template row, not once per value.
    std::vector<RowReading> readings;
    // Keeps one reading per row at the same index, so k serves both lists.
    for (const TemplateItem& row : rows)
        readings.push_back(rowRead(row));
    std::size_t k = 0;
    // The end is tested before each row, not once per record, so a text that stops partway through
    // a cycle leaves the remaining fields of the last record empty.
    while (!values.atEnd()) {
        if (k == 0) {
            // Tested before a record is added. Leaving the loop here still runs the check and sets
            // DirtyFlag below, so the records read so far are kept.
            if (db.recordCount() >= kMaxRecords) {
                result.message = databaseFullMessage(result.added);
                break;
            }
            db.records.emplace_back();
            ++result.added;
            if (progress)
                progress(result.added);
        }
        switch (readings[k].read) {
        // The value is read and thrown away, so that the next row gets the value after it.
        case RowRead::Discard: values.readValue(); break;
        case RowRead::Member: storeValue(db.records.back(), readings[k].member, values.readValue()); break;
        case RowRead::Nothing: break;
        }
        // With three rows, k runs 0, 1, 2, 0, and each return to 0 starts a new record.
        k = (k + 1) % rows.size();
    }
    checkImportedRecords(db);
    db.DirtyFlag = true;
    return result;
}

namespace {

// Lets importValues read from a DelimitedReader. The reader holds only a view, so the text must
// outlive this object.
class DelimitedValues final : public ValueSource {
public:
    explicit DelimitedValues(std::string_view text) : m_reader(text) {}
    bool atEnd() const override { return m_reader.atEnd(); }
    std::string readValue() override { return m_reader.readValue(); }

private:
    DelimitedReader m_reader;
};

} // namespace

ImportResult importDelimited(Database& db, const std::vector<TemplateItem>& rows,
                             std::string_view text, const Progress& progress) {
    DelimitedValues values(text);
    // Marks where the new records begin, so that older ones are not cut. The cut follows the
    // invalid-record check because that check can lengthen a Note.
    const std::size_t before = db.records.size();
    ImportResult result = importValues(db, rows, values, progress);
    // A value longer than its field (a line that never ends) is cut where a save would cut it.
    for (std::size_t i = before; i < db.records.size(); ++i)
        cutToFieldWidths(db.records[i]);
    return result;
}

ImportResult importDelimitedFile(Database& db, const std::vector<TemplateItem>& rows,
                                 const std::string& path, const Progress& progress) {
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
    if (file == HFILE_ERROR)
        return {0, "Cannot open the file \"" + cleanStr(path) + "\" for input."};
    LONG length = _llseek(file, 0, 2);
    // A failed seek gives a negative length; the text is then empty and `ok` becomes false.
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    // A short read counts as a failure, so a partly read file adds no records.
    bool ok = length >= 0 && _llseek(file, 0, 0) == 0 &&
              _hread(file, text.data(), LONG(text.size())) == LONG(text.size());
    // Closed before `ok` is tested, so both outcomes release the handle.
    _lclose(file);
    if (!ok)
        return {0, kImportErrorMessage};
    return importDelimited(db, rows, text, progress);
}

} // namespace tlv
