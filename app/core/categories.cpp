/*
 * Converts category masks, in which bit k-1 stands for category k, to captions and dialog entries,
 * and builds a mask again from the entries left selected. A mask can also be assigned to the
 * marked records of a database.
 */
#include "app/core/categories.h"

#include "platform/clock.h"

namespace tlv {

int normaliseView(int mask) {
    // 0xFFFF is -1 after a trip through an unsigned 16-bit field.
    return mask == -1 || mask == 0xFFFF ? int(kAllCategories) : mask;
}

std::optional<std::string> viewName(int mask, const CategoryNames& names) {
    mask = normaliseView(mask);
    if (mask == 0) {
        MessageBeep(0);
        return std::nullopt;
    }
    if (mask == kAllCategories)
        return std::string("All");
    for (int k = 1; k <= 9; ++k) {
        if (mask == 1 << (k - 1))
            return names[std::size_t(k - 1)];
    }
    std::string list;
    // Runs over all 16 bits, so bits above the nine named categories show by number: 0x15 gives
    // "1,3,5" and 0x200 gives "10".
    for (int k = 1; k <= 16; ++k) {
        if (mask & (1 << (k - 1))) {
            if (!list.empty())
                list += ",";
            list += std::to_string(k);
        }
    }
    return list;
}

int definedCategoryCount(const CategoryNames& names) {
    // Searches from the top, so gaps count: with only names 1 and 4 set the result is 4.
    for (int k = 9; k >= 1; --k) {
        if (!names[std::size_t(k - 1)].empty())
            return k;
    }
    return 0;
}

std::vector<CategoryEntry> categoryDialogEntries(int mask, const CategoryNames& names) {
    std::vector<CategoryEntry> entries;
    int n = definedCategoryCount(names);
    for (int k = 1; k <= n; ++k) {
        const std::string& name = names[std::size_t(k - 1)];
        entries.push_back({k, name.empty() ? "Category " + std::to_string(k) : name,
                           mask == -1 || (mask & (1 << (k - 1))) != 0});
    }
    return entries;
}

int categoryDialogResult(int mask, const std::vector<CategoryEntry>& entries) {
    if (entries.empty())
        return mask;
    int result = 0;
    for (const CategoryEntry& entry : entries) {
        // Adding equals setting bits as long as each category occurs once: entries 1 and 3 give 1
        // + 4 = 5.
        if (entry.selected)
            result += 1 << (entry.category - 1);
    }
    return result;
}

void changeMarkedCategory(Database& db, std::uint16_t mask) {
    db.DirtyFlag = true;
    for (ContactRecord& record : db.records) {
        // The new mask replaces the record's categories; it is not merged with them.
        if (isOutgoing(record, db.workingView))
            record.Category = mask;
    }
}

} // namespace tlv
