// CEForm, the category dialog: the defined categories of the open database in a list, the ones
// of a mask selected; the user's selection comes back as a mask.
#pragma once

#include <optional>
#include <string_view>

#include "app/core/categories.h"

namespace tlv20 {

void defineCategoryDialog();

// Shows the dialog modally with `caption`, the entries of the categories in `mask` selected (-1
// selects all). The sum of the selected categories' bits (0 when none is selected; "&All
// Categories" selects every entry); nullopt when it was cancelled or had no category to list, in
// which case the caller keeps what it had.
std::optional<int> chooseCategories(const tlv::CategoryNames& names, int mask, std::string_view caption);

} // namespace tlv20
