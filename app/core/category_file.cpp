/*
 * Keeps a database's category names in a choice-list file beside it. One table describes the
 * expected rows and serves both to check a file that was read and to build the defaults that
 * replace a bad one. Names are then copied out of the rows, or set in them, by position.
 */
#include "app/core/category_file.h"

#include "app/core/database_file.h"

namespace tlv {

std::string categoryFileName(const std::string& databasePath) {
    return companionName(databasePath, kCategoryFileExtension);
}

std::vector<SettingRow> categoryListTable() {
    std::vector<SettingRow> rows(kCategoryListItems);
    // The folder takes row 0, so category k sits in row k with no offset.
    rows[0].type = SettingType::Folder;
    rows[0].caption = kCategoryFolderCaption;
    rows[0].colour = kRed;
    for (std::size_t k = 1; k < kCategoryListItems; ++k) {
        rows[k].type = SettingType::Text;
        rows[k].caption = "Category " + std::to_string(k);
        rows[k].level = 1;
    }
    return rows;
}

ChoiceList defaultCategoryList() {
    return ChoiceList(categoryListTable());
}

LoadedList loadCategoryList(const std::string& path) {
    LoadedList loaded;
    if (std::optional<ChoiceList> read = readChoiceListFile(path);
        read && matchesTable(*read, categoryListTable(), CountRule::Exactly)) {
        loaded.list = std::move(*read);
        return loaded;
    }
    loaded.list = defaultCategoryList();
    loaded.rebuilt = true;
    // A failed write only leaves `rewritten` false; the caller still gets a usable default list.
    loaded.rewritten = writeChoiceListFile(path, loaded.list);
    return loaded;
}

bool saveCategoryList(const std::string& path, const ChoiceRows& list) {
    return writeChoiceListFile(path, list);
}

CategoryNames categoryNamesOf(const ChoiceRows& list) {
    CategoryNames names;
    // Stops at the shorter of the two sizes, so names without a row stay empty.
    for (std::size_t k = 1; k <= names.size() && k < list.size(); ++k)
        names[k - 1] = list.text(k);
    return names;
}

void setCategoryName(ChoiceRows& list, int k, std::string_view name) {
    if (k >= 1 && k <= 9 && std::size_t(k) < list.size())
        list.setText(std::size_t(k), name);
}

CategoryNames loadCategoryNames(const std::string& databasePath) {
    // Asking for the names can therefore create or overwrite the ".CAT" file.
    return categoryNamesOf(loadCategoryList(categoryFileName(databasePath)).list);
}

} // namespace tlv
