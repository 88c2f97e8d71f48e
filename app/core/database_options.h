// Options of one database that the original settings file has no room for (its ".fns" list must
// hold exactly 23 items, or the program rebuilds it): a small text file beside the database,
// "FRIENDS.tlo" for "FRIENDS.TDB", of "Name=value" lines. A missing or unreadable file gives the
// defaults, which keep the program's own behaviour.
#pragma once

#include <optional>
#include <string>

#include "app/core/sort_key.h"

namespace tlv {

struct DatabaseOptions {
    SortFolding indexOrder = SortFolding::Off; // "FoldIndexOrder=1": accents and case folded first

    bool operator==(const DatabaseOptions&) const = default;
};

std::string databaseOptionsName(const std::string& databasePath); // the ".tlo" companion
DatabaseOptions loadDatabaseOptions(const std::string& databasePath);
// nullopt on success, else the message.
std::optional<std::string> saveDatabaseOptions(const std::string& databasePath, const DatabaseOptions& options);

} // namespace tlv
