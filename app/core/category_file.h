// The category names list of a database, kept in its ".CAT" companion as a choice-list file of 10
// rows: the red folder "Category Names", then the texts "Category 1" to "Category 9" holding the
// names (empty: unnamed). The names sit at level 1 so that the folder holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/categories.h"
#include "app/core/choice_list_file.h"

namespace tlv {

inline constexpr const char* kCategoryFileExtension = "CAT";
constexpr std::size_t kCategoryListItems = 10;
inline constexpr const char* kCategoryFolderCaption = "Category Names";

// "C:\\BOOKS\\FRIENDS.TDB" gives "C:\\BOOKS\\FRIENDS.CAT".
std::string categoryFileName(const std::string& databasePath);

// The rows of the list as a table (types, captions, levels) for checking a file read back.
std::vector<SettingRow> categoryListTable();
// The 10 default rows, made from categoryListTable's rows.
ChoiceList defaultCategoryList();

// Reads a ".CAT" file. A file that cannot be read, does not hold exactly 10 items or has an item of
// another type than the table's is replaced by the defaults, written back to `path` at once.
LoadedList loadCategoryList(const std::string& path);
// "&Ok" of the setup window; false when the file cannot be written.
bool saveCategoryList(const std::string& path, const ChoiceRows& list);

// The names held by rows 1 to 9 ("" for a row that is missing or not a text).
CategoryNames categoryNamesOf(const ChoiceRows& list);
// Gives category k (1 to 9) the name `name`; nothing for another k.
void setCategoryName(ChoiceRows& list, int k, std::string_view name);
// The names of a database's categories, read through loadCategoryList (so a damaged file is
// replaced on the way).
CategoryNames loadCategoryNames(const std::string& databasePath);

} // namespace tlv
