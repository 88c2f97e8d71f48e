// CSV files with a header row, as spreadsheets, webmail and mail programs export their address
// books: RFC 4180 (fields separated by commas, rows by line ends; a field in double quotes may
// hold commas, line ends and doubled double quotes), UTF-8 with or without its byte order mark,
// or Windows ANSI.
//
// The import goes through the comma-delimited import's engine: the header's names are mapped to
// the record fields as a Field Composer template (one row per column, "Blank Field" for a column
// that is not taken), which the mapping window shows and saves as an ".ELF" file. The reader then
// gives the engine the values of each row, so one row is one record even when rows are ragged.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/compose.h"
#include "app/core/delimited_reader.h"
#include "app/core/record.h"

namespace tlv {

// RFC 4180 rows, read from the text as it is (a leading byte order mark dropped). Blank lines
// are no rows. A quote that is never closed runs to the end of the text.
class CsvReader {
public:
    explicit CsvReader(std::string_view text);
    // The next row's fields (raw bytes); false at the end.
    bool nextRow(std::vector<std::string>& fields);
    bool hadByteOrderMark() const { return m_bom; }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_bom = false;
};

// The field a header name stands for in the common exports (Outlook, Thunderbird, Gmail and
// Google Contacts, Apple Contacts, Yahoo, plain "First Name,Last Name,..."), one column per
// field; nullopt for a column none takes. Address columns come from one address (business,
// else home, else the first).
std::vector<std::optional<Field>> guessColumnFields(const std::vector<std::string>& header);
// The template of a mapping: per column the field's row or a "Blank Field" row.
std::vector<TemplateItem> columnTemplate(const std::vector<std::optional<Field>>& columns);
// The mapping a template gives back (its field and "Blank Field" rows, in order), for the window.
std::vector<std::optional<Field>> templateColumns(const std::vector<TemplateItem>& rows);

struct CsvImportResult {
    ImportResult import;
    int raggedRows = 0;        // rows with more or fewer fields than the template reads
    int ansiValues = 0;        // values that were not UTF-8 in a file that is otherwise UTF-8
    int charactersLost = 0;    // characters without a Windows ANSI form, written as "?"
    int textsCut = 0;          // longer than their field
    std::string report() const; // what the counts mean, in sentences ("" when nothing)
};

// The header row of a CSV text, decoded to Windows ANSI (empty when there is none).
std::vector<std::string> csvHeader(std::string_view text);
// Imports every row after the header through `rows`.
CsvImportResult importCsv(Database& db, const std::vector<TemplateItem>& rows, std::string_view text,
                          const Progress& progress = {});
CsvImportResult importCsvFile(Database& db, const std::vector<TemplateItem>& rows, const std::string& path,
                              const Progress& progress = {});

// The outgoing records as CSV in UTF-8: a header of the field names, one row per record.
std::string formatCsv(const Database& db);
std::optional<std::string> exportCsv(const Database& db, const std::string& path, int* written = nullptr);

// The order of the columns the export writes (and the import's guess takes back).
extern const std::array<Field, 14> kCsvFields;

} // namespace tlv
