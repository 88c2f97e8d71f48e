// What a sync remembers between runs, in a companion file beside the database ("FRIENDS.tsy"
// for "FRIENDS.TDB"): the address book, the user name, the server's sync token, and per contact
// its UID, its card's path and ETag, and a digest of each field as it was when last synced. A
// record of a database has no place for an identifier and its number changes when a record
// before it is deleted, so records are found again by these digests (sync_matching.h).
//
// The file is text, one entry per line, its values separated by single blanks:
//
//   TOLVERA-SYNC 1
//   url URL                        the address the user gave
//   book URL                       the address book's collection found there
//   user NAME
//   plain-http yes|no              the user allowed plain HTTP for this server
//   token TOKEN                    the sync-collection token, "-" when none
//   card UID PATH ETAG NUMBER D1 ... D15
//   held UID PATH ETAG             a card that cannot be a record here (no index name)
//
// NUMBER is the record's number at the last sync (a hint when two records look alike); D1 to D15
// are 16 hexadecimal digits each, the 64-bit FNV-1a digests of FirstName, LastName, Address,
// City, State, ZipCode, Phone, Fax, AddInfo, Note, Country, SecondPhone, Title, Organization and
// the category set (its decimal number). A value is written with "%XX" for "%", blanks, control
// characters and bytes from 0x7F; an empty value is "-" (and a value "-" is "%2D"). The
// password is never here. Lines are read up to 64 KiB and the file up to 64 MiB; anything else
// makes the file damaged, and a damaged file is never overwritten by a sync.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/record.h"

namespace tlv::carddav {

constexpr std::size_t kSyncedFieldCount = 15;
using FieldDigests = std::array<std::uint64_t, kSyncedFieldCount>;

// The digests of the fields a card carries (Version and Mark are not synced).
FieldDigests fieldDigests(const ContactRecord& record);
// The digest an empty field has.
std::uint64_t emptyFieldDigest();
// The three index fields' positions among the digests (FirstName, LastName, Organization).
constexpr std::array<std::size_t, 3> kIdentityDigests{0, 1, 13};

struct SyncEntry {
    std::string uid;
    std::string path; // normalised, on the address book's server
    std::string etag;
    int recordNumber = 0;  // the record's number at the last sync (0 for a held card)
    FieldDigests digests{}; // of the record as last synced
    bool held = false;     // on the server only: the card makes no valid record here
};

struct SyncState {
    std::string url;     // the address the user gave
    std::string bookUrl; // the address book found there; "" before the first sync
    std::string user;
    bool plainHttpAllowed = false;
    std::string syncToken;
    std::vector<SyncEntry> entries;
};

// The companion name: "FRIENDS.tsy" beside "FRIENDS.TDB".
std::string syncStateName(const std::string& databasePath);

enum class StateRead { Read, Missing, Damaged };
struct StateReadResult {
    StateRead status = StateRead::Missing;
    SyncState state;
    std::string message; // for Damaged
};
StateReadResult readSyncState(const std::string& path);
// Written whole through the safe writer, readable by the user alone when new. The message on
// failure, nullopt on success.
std::optional<std::string> writeSyncState(const std::string& path, const SyncState& state);

std::string formatSyncState(const SyncState& state);
std::optional<SyncState> parseSyncState(std::string_view text);

} // namespace tlv::carddav
