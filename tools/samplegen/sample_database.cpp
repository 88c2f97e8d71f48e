// Writing the sample book as a database with its two companions, as the contact book writes them:
// the records through saveDatabase, the settings and the category names as choice-list files.
#include <filesystem>

#include "app/core/category_file.h"
#include "app/core/database_file.h"
#include "app/core/settings.h"
#include "tools/samplegen/sample_book.h"

namespace samplegen {

std::vector<std::string> writeSampleDatabase(const SampleBook& book, const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    const std::string path = (fs::path(folder) / kSampleDatabaseName).string();
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(tlv::backupName(path), ignored);

    tlv::Database db;
    db.records = book.contacts;
    db.fileName = path;
    tlv::SaveResult saved = tlv::saveDatabase(db, path);
    errors.insert(errors.end(), saved.messages.begin(), saved.messages.end());
    if (!saved.saved) return errors;

    // The settings a database gets when it is first opened: the defaults, category view 511.
    tlv::ChoiceList settings(tlv::databaseSettingsDefaults());
    const std::string settingsPath = tlv::companionName(path, "fns");
    if (!tlv::writeChoiceListFile(settingsPath, settings))
        errors.push_back("Unable to write " + settingsPath);

    tlv::ChoiceList categories = tlv::defaultCategoryList();
    for (int k = 1; k <= int(book.categories.size()); ++k)
        tlv::setCategoryName(categories, k, book.categories[std::size_t(k - 1)]);
    const std::string categoryPath = tlv::categoryFileName(path);
    if (!tlv::saveCategoryList(categoryPath, categories)) errors.push_back("Unable to write " + categoryPath);
    return errors;
}

} // namespace samplegen
