// Categories: view names, the number of defined categories, the category dialog's entries and
// result, and the assignment of categories to marked records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/record.h"

namespace tlv {

// The names of categories 1 to 9 ("" for an unnamed one).
using CategoryNames = std::array<std::string, 9>;

// -1 (all bits of a 16-bit mask) stands for all nine categories.
int normaliseView(int mask);

// The text of a mask for captions: "All", one category's name, or "1,3,5". Mask 0 beeps and
// gives nullopt (the window shows kIncorrectViewMessage).
std::optional<std::string> viewName(int mask, const CategoryNames& names);
inline constexpr const char* kIncorrectViewMessage = "Incorrect Category View";

// The position of the last named category (earlier ones may be unnamed); 0 when none is named.
int definedCategoryCount(const CategoryNames& names);

struct CategoryEntry {
    int category;        // 1 to 9
    std::string caption; // the name, or "Category " + number when unnamed
    bool selected;
};
// The category dialog's list for mask `mask` (-1 selects every entry).
std::vector<CategoryEntry> categoryDialogEntries(int mask, const CategoryNames& names);
// The dialog's result: `mask` when the list is empty (cancelled or no categories), else the sum
// of the selected categories' bits (0 when none is selected).
int categoryDialogResult(int mask, const std::vector<CategoryEntry>& entries);

inline constexpr const char* kNoCategoriesMessage =
    "You have not defined any categories for this DataBase file.  See DataBase Category Setup "
    "under the Options Menu.";

// The names are kept in the ".CAT" list (category_file.h: categoryNamesOf, loadCategoryNames).

// Gives every marked record of the working view the category set `mask`; sets DirtyFlag.
void changeMarkedCategory(Database& db, std::uint16_t mask);

} // namespace tlv
