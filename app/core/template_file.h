// Field Composer template files (".ELF"): the template's rows as choice items in a choice-list
// file, the hidden "Format" row last, as the Field Composer window saves and loads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/compose.h"

namespace tlv {

// Writes `rows` and the hidden "Format" row; false when the file cannot be written.
bool writeTemplateFile(const std::string& path, const std::vector<TemplateItem>& rows);
// The rows of a template file, the last hidden row removed; nullopt when it cannot be read.
std::optional<std::vector<TemplateItem>> readTemplateFile(const std::string& path);

} // namespace tlv
