// Finding the records of the last sync again. Records carry no identifier and move when a record
// before them is deleted, so each remembered contact (its field digests, sync_state.h) is paired
// with a record of the database, one to one:
//
//  1. Digests: a record whose every synced field is what the contact's was, is that contact,
//     unchanged. Among several such records the one at the remembered number goes first.
//  2. Fields: of the contacts and records left, a record with the same index fields (first name,
//     last name, organization) is that contact, changed here; failing that, a record that shares
//     at least two fields with it and at least two thirds of the fields either of them fills
//     (a renamed contact keeps its phone and address). The best share pairs first; ties go to
//     the remembered number, then the lower one.
//  3. A contact left over was deleted here; a record left over is new here.
//
// Records that two contacts could both claim go to one; the other contact then counts as deleted
// here and its card as changed on the server only if it changed there (sync_engine.h).
#pragma once

#include <vector>

#include "app/core/record.h"
#include "app/sync/sync_state.h"

namespace tlv::carddav {

struct RecordMatch {
    std::vector<int> recordOfEntry;  // per entry: the record's index (0-based), -1 when deleted here
    std::vector<bool> unchanged;     // per entry: paired by its digests (step 1)
    std::vector<int> entryOfRecord;  // per record: the entry's index, -1 when new here
};

// Held entries (cards kept on the server only) are never paired.
RecordMatch matchRecords(const std::vector<SyncEntry>& entries, const std::vector<ContactRecord>& records);

} // namespace tlv::carddav
