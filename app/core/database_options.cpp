/*
 * Keeps the per-database options in a small text file whose name is derived from the database
 * path. Loading starts from the defaults and changes them only for a line it recognises, while
 * saving writes the whole file anew from the options given.
 */
#include "app/core/database_options.h"

#include <string_view>

#include "app/core/database_file.h"
#include "app/core/import_support.h"
#include "platform/safe_write.h"

namespace tlv {

namespace {
constexpr std::string_view kFoldIndexOrder = "FoldIndexOrder";
}

std::string databaseOptionsName(const std::string& databasePath) {
    return companionName(databasePath, "tlo");
}

DatabaseOptions loadDatabaseOptions(const std::string& databasePath) {
    DatabaseOptions options;
    std::string text;
    // Once 64 KB are held, further pieces are dropped, which bounds the memory an oversized file
    // can take. A failed read gives the defaults, even if some pieces had arrived.
    if (!readFileInPieces(databaseOptionsName(databasePath), [&](std::string_view piece) {
            if (text.size() < 64 * 1024)
                text.append(piece);
        }))
        return options;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = trimBlanks(std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only this exact line has an effect; "=0", other names and malformed lines leave the
        // default.
        if (line == std::string(kFoldIndexOrder) + "=1")
            options.indexOrder = SortFolding::IgnoreAccents;
        // A last line without a line end has been handled by now, so the loop can stop.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return options;
}

std::optional<std::string> saveDatabaseOptions(const std::string& databasePath, const DatabaseOptions& options) {
    std::string text = std::string(kFoldIndexOrder) + (options.indexOrder == SortFolding::IgnoreAccents ? "=1" : "=0") + "\r\n";
    const std::string path = databaseOptionsName(databasePath);
    if (!platform::writeFileSafely(path, text))
        return "Unable to save DataBase specific information into the file " + path + ".";
    return std::nullopt;
}

} // namespace tlv
