// CSVMap, the window of a CSV import with a header row: one line per column of the file, the
// column's name beside the field it goes into, as app/core guesses it from the name; the user
// changes a line's field by its choice (double-click, or the space bar), keeps the mapping as a
// Field Composer template (".ELF" in the program directory) or imports with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/compose.h"

namespace tlv20 {

// Defines the form; once per program.
void defineCsvMapping();

// Shows the window modally over the columns of `header`. The template of the mapping (a field
// row or a "Blank Field" row per column) when the user chose Import; nullopt when cancelled.
std::optional<std::vector<tlv::TemplateItem>> chooseCsvMapping(const std::vector<std::string>& header,
                                                                const std::string& programDirectory);

} // namespace tlv20
