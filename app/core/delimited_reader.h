// The comma-delimited text reader and the import that fills new records from it by the Field
// Composer template.
//
// Values are separated by commas or line ends (CR LF, or a lone CR or LF); each separator ends
// one value, so "a,,b" holds an empty value between "a" and "b". Blanks (spaces, tabs) before a
// value are skipped. A value that starts with a double quote runs to the next double quote and
// may hold commas and line ends; what follows the closing quote up to the separator is dropped.
// An unquoted value drops its trailing blanks and keeps any double quote inside it as a
// character. The text ends where only blanks, line ends and an end-of-file mark (0x1A) remain,
// so a closing line end starts no further value.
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

    std::string_view m_text;
    std::size_t m_at = 0;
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

// Appends one record per template cycle: each field row (caption compared upper-cased) takes one
// value, a "Blank Field" row takes one and drops it, the formatting rows take none. A template
// with no such row is refused and adds nothing. Then runs the invalid-record check and sets
// DirtyFlag.
ImportResult importDelimited(Database& db, const std::vector<TemplateItem>& rows,
                             std::string_view text, const Progress& progress = {});
// The same from a file; a file that cannot be opened gives its message and changes nothing.
ImportResult importDelimitedFile(Database& db, const std::vector<TemplateItem>& rows,
                                 const std::string& path, const Progress& progress = {});

// After an import: Category 0 becomes 1; an invalid record gets "Invalid" in FirstName,
// LastName and Organization with one beep; an empty database gets one "New DB" record.
void checkImportedRecords(Database& db);

} // namespace tlv
