// The commands of tolvera-cli over the contact book's core: each reads the database, does its
// work and returns the exit code; output goes to `out`, messages to `err`.
#pragma once

#include <iosfwd>

#include "cli/arguments.h"

namespace cli {

enum ExitCode { kDone = 0, kNotFound = 1, kBadCommandLine = 2, kCannotRead = 3, kCannotWrite = 4 };

int run(const Arguments& arguments, std::ostream& out, std::ostream& err);

} // namespace cli
