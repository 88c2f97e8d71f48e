// Records in and out of other files: merging another database, appending the outgoing records
// (marked, in the working view) to a database, exporting them as composed lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/compose.h"
#include "app/core/delimited_reader.h"
#include "app/core/record.h"

namespace tlv {

// Appends every record of another database file, keeping their Category and Version, then
// runs the invalid-record check and sets DirtyFlag. On failure (message set, added 0) the
// database is unchanged.
ImportResult mergeDatabase(Database& db, const std::string& path, const Progress& progress = {});

enum class AppendStatus { Written, AskToCreate, Failed };
enum class CreateMissing { No, Yes };
struct AppendResult {
    AppendStatus status = AppendStatus::Failed;
    std::string message; // the message, or for AskToCreate the question
    int written = 0;
};
// Writes the outgoing records behind the records of `path` (each with Version "2.1", also in
// memory). A missing file is created only with CreateMissing::Yes, and only when there is a record
// to write. The ".TDB" test ignores case.
AppendResult appendOutgoing(Database& db, const std::string& path,
                            CreateMissing create = CreateMissing::No, const Progress& progress = {});

// The outgoing records in order, each Compose(record, values) followed by `after`; progress
// counts them.
std::string composeOutgoing(const Database& db, const std::vector<TemplateItem>& rows, std::string_view after,
                            const Progress& progress = {});

// Appends one line per outgoing record, Compose(record, values) + CR LF, to `path` (created when
// missing), as Windows ANSI text like the records hold it. Returns the message on failure.
std::optional<std::string> exportOutgoing(const Database& db, const std::vector<TemplateItem>& rows,
                                          const std::string& path, const Progress& progress = {});

} // namespace tlv
