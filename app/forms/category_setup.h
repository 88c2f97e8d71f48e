// CatForm, "DataBase Category Setup": the category names of the open database, read from its
// ".CAT" companion (missing, damaged or short: the defaults, written back) and written there by
// "&Ok"; "&Cancel" drops the edits.
#pragma once

#include <string>

#include "app/core/categories.h"

namespace tlv20 {

void defineCategorySetup();

// Shows the window modally for the database `databasePath`; the names it saved, or nullopt when
// the window was cancelled (or the file could not be written, which it said).
std::optional<tlv::CategoryNames> setUpCategories(const std::string& databasePath);

} // namespace tlv20
