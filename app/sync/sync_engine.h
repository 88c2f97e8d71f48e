// Two-way sync of a database with one CardDAV address book.
//
// A run asks the server what changed since the last sync, finds the records of the last sync
// again (sync_matching.h), and then, contact by contact:
//
//   here \ server   unchanged        changed                    removed
//   unchanged       -                the server's card comes    the record goes
//   changed         our card goes up both kept: the server's    ours goes up again (the change
//                   (If-Match)       as the record, ours as a   wins)
//                                    marked copy "(conflict)"
//   deleted         the card goes    the server's card comes    -
//                   (If-Match)       back (the change wins)
//
// A record new here goes up as a new card (If-None-Match: *), unless a card new on the server
// reads exactly as it does (the two are then taken for one contact: a sync that was cut off
// after its upload is finished so without doubles). A card new on the server becomes a new
// record; one that makes no valid record (no index name) stays on the server only. A change
// "both sides" that leaves both the same is no conflict. A copy whose name carries
// "(conflict)" does not go up until the user renames it.
//
// A server that answers 412 Precondition Failed to a write (someone changed or deleted the card
// meanwhile) has the card read again and the table applied once more. Any other failure stops
// the run and leaves the database and the sync file as they were; the server may then hold part
// of the run's writes, which the next run finds and finishes (the rules above make that safe).
//
// The run works on a copy of the records; the caller saves the database, and only then the sync
// file (syncDatabase does both): a sync file never names a record that the saved database does
// not hold.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/core/categories.h"
#include "app/core/record.h"
#include "app/sync/carddav_client.h"
#include "app/sync/http_client.h"
#include "app/sync/sync_state.h"

namespace tlv::carddav {

struct SyncSettings {
    std::string url; // the address the user gave: the address book, a principal or the server
    Credentials credentials;
    PlainHttp plainHttp = PlainHttp::LoopbackOnly;
    std::string caFile;
};

struct SideCounts {
    int added = 0;
    int changed = 0;
    int deleted = 0;
};

struct SyncSummary {
    SideCounts here;   // records added, changed and deleted in the database
    SideCounts server; // cards added, changed and deleted in the address book
    int conflicts = 0;   // contacts changed on both sides: a "(conflict)" copy each
    int keptOnServer = 0; // cards that make no valid record (no index name), left on the server
    int notSent = 0;      // "(conflict)" copies waiting for the user
    int requests = 0;
    std::string addressBook; // the address book's URL

    // The summary as the program shows it, lines separated by CR LF.
    std::string text() const;
};

enum class SyncPhase { Connecting, Comparing, Receiving, Sending, Saving };
struct SyncProgressInfo {
    SyncPhase phase = SyncPhase::Connecting;
    int done = 0;
    int total = 0;
};
// Called between steps and while transfers run; returning false cancels the run.
using SyncProgress = std::function<bool(const SyncProgressInfo&)>;
std::string progressText(const SyncProgressInfo& info);

struct SyncRun {
    bool ok = false;
    std::string message;   // why the run stopped
    FailureKind failure = FailureKind::Server;
    SyncSummary summary;
    std::vector<ContactRecord> records; // the database's records after the run
    SyncState state;                    // the sync file to write once they are saved
    bool recordsChanged = false;
};

// One run over `records` with the state of the last sync (an empty state for the first).
SyncRun runSync(const std::vector<ContactRecord>& records, const CategoryNames& names, const SyncState& state,
                const SyncSettings& settings, const SyncProgress& progress = {});

// The whole sync of an open database: reads its sync file, runs, puts the records into `db`,
// saves it through `save` (which returns false when the database could not be saved; `db` then
// keeps the new records in memory), and writes the sync file. On failure `db` is untouched.
struct SyncResult {
    bool ok = false;
    std::string message; // the failure, for the user
    FailureKind failure = FailureKind::Server;
    SyncSummary summary;
};
using SaveDatabase = std::function<bool(Database&)>;
SyncResult syncDatabase(Database& db, const CategoryNames& names, const SyncSettings& settings,
                        const SaveDatabase& save, const SyncProgress& progress = {});

// The settings the sync file remembers (address, user name, plain HTTP), for the dialog and
// the command line; nullopt when the database was never synced or its file cannot be read.
std::optional<SyncState> rememberedSync(const std::string& databasePath);

// A name that marks a conflict copy.
bool isConflictCopy(const ContactRecord& record);
inline constexpr const char* kConflictMark = " (conflict)";

} // namespace tlv::carddav
