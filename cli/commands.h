// The commands of tolvera-cli over the contact book's core: each reads the database, does its
// work and returns the exit code; output goes to `out`, messages to `err`.
#pragma once

#include <iosfwd>
#include <string>

#include "app/core/categories.h"
#include "cli/arguments.h"

namespace cli {

enum ExitCode { kDone = 0, kNotFound = 1, kBadCommandLine = 2, kCannotRead = 3, kCannotWrite = 4, kSyncFailed = 5 };

int run(const Arguments& arguments, std::ostream& out, std::ostream& err);

// The database's category names from its ".CAT" (none named when it has none).
tlv::CategoryNames categoryNames(const std::string& database);

} // namespace cli
