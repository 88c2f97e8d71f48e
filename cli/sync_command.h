// tolvera-cli sync: the database synced both ways with a CardDAV address book, then saved.
#pragma once

#include <iosfwd>

#include "app/core/record.h"
#include "cli/arguments.h"

namespace cli {

int syncCommand(tlv::Database& db, const Arguments& arguments, std::ostream& err);

} // namespace cli
