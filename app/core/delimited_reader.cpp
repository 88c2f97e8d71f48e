#include "app/core/delimited_reader.h"

#include "app/core/database_file.h"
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
RowRead rowRead(const TemplateItem& row, Field& member) {
    std::string caption = upperCase(row.caption);
    if (caption == "BLANK FIELD")
        return RowRead::Discard;
    for (const char* name : kTemplateFieldNames) {
        if (caption == upperCase(name)) {
            member = *fieldByName(name);
            return RowRead::Member;
        }
    }
    return RowRead::Nothing;
}

} // namespace

bool DelimitedReader::atEnd() const {
    for (std::size_t i = m_at; i < m_text.size(); ++i) {
        char c = m_text[i];
        if (!isBlank(c) && !isLineEnd(c) && c != '\x1A')
            return false;
    }
    return true;
}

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

std::string DelimitedReader::readValue() {
    while (m_at < m_text.size() && isBlank(m_text[m_at]))
        ++m_at;
    std::string value;
    if (m_at < m_text.size() && m_text[m_at] == '"') {
        std::size_t close = m_text.find('"', m_at + 1);
        if (close == std::string_view::npos)
            close = m_text.size();
        value = std::string(m_text.substr(m_at + 1, close - m_at - 1));
        m_at = std::min(close + 1, m_text.size());
        while (m_at < m_text.size() && m_text[m_at] != ',' && !isLineEnd(m_text[m_at]))
            ++m_at;
    } else {
        std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != ',' && !isLineEnd(m_text[m_at]))
            ++m_at;
        std::size_t end = m_at;
        while (end > start && isBlank(m_text[end - 1]))
            --end;
        value = std::string(m_text.substr(start, end - start));
    }
    skipSeparator();
    return value;
}

void checkImportedRecords(Database& db) {
    for (ContactRecord& record : db.records) {
        if (record.Category == 0)
            record.Category = 1;
        if (!isValidRecord(record)) {
            record.FirstName = record.LastName = record.Organization = "Invalid";
            MessageBeep(0);
        }
    }
    if (db.records.empty())
        db.records.push_back(newDatabaseRecord(1));
}

ImportResult importDelimited(Database& db, const std::vector<TemplateItem>& rows,
                             std::string_view text, const Progress& progress) {
    ImportResult result;
    bool readsValues = false;
    for (const TemplateItem& row : rows) {
        Field member;
        readsValues = readsValues || rowRead(row, member) != RowRead::Nothing;
    }
    if (!readsValues) {
        result.message = kTemplateWithoutFieldsMessage;
        return result;
    }
    DelimitedReader reader(text);
    std::size_t k = 0;
    while (!reader.atEnd()) {
        if (k == 0) {
            if (db.recordCount() >= kMaxRecords) {
                result.message = kImportErrorMessage;
                break;
            }
            db.records.emplace_back();
            ++result.added;
            if (progress)
                progress(result.added);
        }
        Field member = Field::FirstName;
        switch (rowRead(rows[k], member)) {
        case RowRead::Discard: reader.readValue(); break;
        case RowRead::Member: fieldOf(db.records.back(), member) = reader.readValue(); break;
        case RowRead::Nothing: break;
        }
        k = (k + 1) % rows.size();
    }
    checkImportedRecords(db);
    db.DirtyFlag = true;
    return result;
}

ImportResult importDelimitedFile(Database& db, const std::vector<TemplateItem>& rows,
                                 const std::string& path, const Progress& progress) {
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
    if (file == HFILE_ERROR)
        return {0, "Cannot open the file \"" + cleanStr(path) + "\" for input."};
    LONG length = _llseek(file, 0, 2);
    std::string text(length > 0 ? std::size_t(length) : 0, '\0');
    bool ok = length >= 0 && _llseek(file, 0, 0) == 0 &&
              _hread(file, text.data(), LONG(text.size())) == LONG(text.size());
    _lclose(file);
    if (!ok)
        return {0, "Cannot open the file \"" + cleanStr(path) + "\" for input."};
    return importDelimited(db, rows, text, progress);
}

} // namespace tlv
