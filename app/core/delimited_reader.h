// The comma-delimited text reader and the import that fills new records from it by the Field
// Composer template.
//
// Values are separated by commas or line ends (CR LF, or a lone CR or LF); each separator ends
// one value, so "a,,b" holds an empty value between "a" and "b". Blanks (spaces, tabs) before a
// value are skipped. A value that starts with a double quote runs to the closing double quote and
// may hold commas and line ends; two double quotes inside it stand for one, as spreadsheets write
// them; what follows the closing quote up to the separator is dropped. A quote that is never
// closed opens nothing: it is a character of an unquoted value, so that one stray quote cannot
// swallow the rest of the file. An unquoted value drops its trailing blanks and keeps any double
// quote inside it as a character. The text ends where only blanks, line ends and an end-of-file
// mark (0x1A) remain, so a closing line end starts no further value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/compose.h"
#include "app/core/record.h"

namespace tlv {

class DelimitedReader {
public:
    explicit DelimitedReader(std::string_view text) : m_text(text) {}
    bool atEnd() const;
    std::string readValue(); // "" at the end

private:
    void skipSeparator();
    std::string readUnquoted();
    // The closing quote of the value whose opening quote is at m_at, npos when it has none.
    std::size_t closingQuote();

    std::string_view m_text;
    std::size_t m_at = 0;
    // Where the next character that starts a value lies, once looked for, so that a long run of
    // empty lines is not scanned again for every value in it.
    mutable std::size_t m_content = 0;
    // No double quote stands at or after this position: an unclosed quote is looked for once.
    std::size_t m_noQuoteFrom = std::string_view::npos;
};

struct ImportResult {
    int added = 0;
    std::optional<std::string> message; // shown after the import, when set
};

inline constexpr const char* kDelimitedImportNotice =
    "Make sure that you have setup the correct Field Composer template to have a one-to-one "
    "maching with the file you are about to import.  If not, this operation can result in loss "
    "of data and errors.";
inline constexpr const char* kImportErrorMessage =
    "Some error has occured during this operation.  It is recommended that you will veryify that "
    "merged data.";
inline constexpr const char* kTemplateWithoutFieldsMessage =
    "The Field Composer template has no field and no Blank Field row, so no value of the file can "
    "be read.  Add a row for every value of a record to the template and import again.";

// Where the import takes its values from, one at a time: the comma-delimited reader, or another
// reader that gives its values in the same way (a CSV file with a header row, row by row).
class ValueSource {
public:
    virtual ~ValueSource() = default;
    virtual bool atEnd() const = 0;
    virtual std::string readValue() = 0;
};

// The number of values one template cycle reads: its field and "Blank Field" rows.
std::size_t valuesPerRecord(const std::vector<TemplateItem>& rows);

// The import itself over any source of values, as importDelimited describes it.
ImportResult importValues(Database& db, const std::vector<TemplateItem>& rows, ValueSource& values,
                          const Progress& progress = {});

// Appends one record per template cycle: each field row (caption compared upper-cased) takes one
// value (its NUL bytes dropped), a "Blank Field" row takes one and
// drops it, the formatting rows take none. A template with no such row is refused and adds
// nothing. An import that fills the database stops there, keeps what it read and says so. Then
// runs the invalid-record check and sets DirtyFlag. The comma-delimited import then cuts each
// text of the new records to its field's width.
ImportResult importDelimited(Database& db, const std::vector<TemplateItem>& rows,
                             std::string_view text, const Progress& progress = {});
// The same from a file; a file that cannot be opened gives its message and changes nothing.
ImportResult importDelimitedFile(Database& db, const std::vector<TemplateItem>& rows,
                                 const std::string& path, const Progress& progress = {});

// After an import: Category 0 becomes 1; an invalid record gets "Invalid" in FirstName,
// LastName and Organization with one beep, and the texts it replaced go to the start of its Note
// (replacedIndexTexts), so that nothing imported is lost; an empty database gets one "New DB"
// record.
void checkImportedRecords(Database& db);
// "Imported FirstName: ..." and so on, one line (ending CR LF) per non-empty index field.
std::string replacedIndexTexts(const ContactRecord& record);

} // namespace tlv
