// Field Composer template files (".ELF"): the template's rows as choice items in a choice-list
// file, the hidden "Format" row last, as the Field Composer window saves and loads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/compose.h"

namespace tlv {

class ChoiceRows;

// The template rows a choice list holds, in list order; a row of another kind than the
// template's (possible in files of other programs) is left out, as it composes to nothing.
std::vector<TemplateItem> templateRows(const ChoiceRows& list);
// The last hidden row of a template just read into a list (the window drops it); nullopt when
// there is none.
std::optional<std::size_t> lastHiddenRow(const ChoiceRows& list);

// Writes `rows` and the hidden "Format" row; false when the file cannot be written.
bool writeTemplateFile(const std::string& path, const std::vector<TemplateItem>& rows);
// The rows of a template file, the last hidden row removed; nullopt when it cannot be read.
std::optional<std::vector<TemplateItem>> readTemplateFile(const std::string& path);

} // namespace tlv
