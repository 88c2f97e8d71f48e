#include "app/sync/sync_engine.h"

#include <map>
#include <set>

#include "app/core/database_file.h"
#include "app/core/import_support.h"
#include "app/sync/sync_card.h"
#include "app/sync/sync_matching.h"

namespace tlv::carddav {

namespace {

enum class ServerSide { Unchanged, Changed, Removed };

// The card a record is synced with.
struct Link {
    std::string uid;
    std::string path;
    std::string etag;
};

// A record of the run: the database's records, then the ones the run adds.
struct Slot {
    ContactRecord record;
    std::optional<Link> link;
    bool removed = false;
};

enum class PushKind { Create, Update, Delete };
struct Push {
    PushKind kind;
    int slot = -1;      // the record (Create, Update)
    Link link;          // the card (Update, Delete; Create: its new or old path)
    std::optional<std::string> serverCard; // what the server holds now (Update)
};

std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string sideText(const SideCounts& side) {
    return count(side.added, "added", "added") + ", " + std::to_string(side.changed) + " changed, " +
           std::to_string(side.deleted) + " deleted";
}

class Run {
public:
    Run(const std::vector<ContactRecord>& records, const CategoryNames& names, const SyncState& state,
        const SyncSettings& settings, const SyncProgress& progress)
        : m_names(names), m_state(state), m_settings(settings), m_progress(progress),
          m_http({settings.credentials.user, settings.credentials.password}, HttpOptions{settings.plainHttp, settings.caFile}),
          m_client(m_http) {
        for (const ContactRecord& r : records)
            m_slots.push_back({r, std::nullopt, false});
        m_http.setCancelCheck([this] { return cancelled(); });
    }

    SyncRun go() {
        SyncRun run;
        if (!tell(SyncPhase::Connecting) || !findBook() || !compare() || !receive() || !decide() || !send() ||
            !finish()) {
            run.message = m_failure.message;
            run.failure = m_failure.kind;
            m_summary.requests = m_http.requestCount();
            run.summary = m_summary;
            return run;
        }
        run.ok = true;
        m_summary.requests = m_http.requestCount();
        m_summary.addressBook = m_book.url.text;
        run.summary = m_summary;
        run.recordsChanged = m_recordsChanged;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Slot& slot = m_slots[i];
            if (slot.removed)
                continue;
            run.records.push_back(slot.record);
            if (slot.link)
                run.state.entries.push_back({slot.link->uid, slot.link->path, slot.link->etag,
                                             int(run.records.size()), fieldDigests(slot.record), false});
        }
        for (const auto& [path, entry] : m_held)
            run.state.entries.push_back(entry);
        run.state.url = m_settings.url;
        run.state.bookUrl = m_book.url.text;
        run.state.user = m_settings.credentials.user;
        run.state.plainHttpAllowed = m_settings.plainHttp == PlainHttp::Allowed;
        run.state.syncToken = m_newToken;
        return run;
    }

private:
    bool cancelled() {
        if (!m_progress || m_progress(m_now))
            return false;
        m_wasCancelled = true;
        return true;
    }

    bool tell(SyncPhase phase, int done = 0, int total = 0) {
        m_now = {phase, done, total};
        if (cancelled())
            return fail({FailureKind::Cancelled, "The sync was cancelled."});
        return true;
    }

    bool fail(Failure failure) {
        if (m_wasCancelled)
            failure = {FailureKind::Cancelled, "The sync was cancelled."};
        m_failure = std::move(failure);
        return false;
    }

    template <typename T>
    bool take(Outcome<T>& outcome) {
        return outcome.ok() || fail(outcome.failure);
    }

    bool findBook() {
        std::string problem;
        std::optional<Url> start = parseUrl(m_settings.url, &problem);
        if (!start)
            return fail({FailureKind::Server, problem});
        if (std::optional<std::string> why = m_http.refusal(*start))
            return fail({FailureKind::Server, *why});
        m_start = *start;
        std::optional<Url> known;
        if (m_state.url == m_settings.url && !m_state.bookUrl.empty())
            known = parseUrl(m_state.bookUrl);
        if (known) {
            m_book = {*known, ""};
            m_bookRemembered = true;
        } else if (!discover()) {
            return false;
        }
        useStateOfBook();
        return true;
    }

    bool discover() {
        Outcome<AddressBook> found = m_client.discover(m_start);
        if (!take(found))
            return false;
        m_book = *found.value;
        return true;
    }

    void useStateOfBook() {
        m_entries.clear();
        m_token.clear();
        // Another address book than last time: nothing of the last sync holds for it.
        if (m_book.url.text == m_state.bookUrl) {
            m_entries = m_state.entries;
            m_token = m_state.syncToken;
        }
    }

    bool compare() {
        if (!tell(SyncPhase::Comparing))
            return false;
        Outcome<Changes> changes = m_client.changes(m_book, m_token);
        if (!changes.ok() && changes.failure.kind == FailureKind::Server && m_bookRemembered) {
            // The address book remembered is gone or moved: look for it again from the address.
            m_bookRemembered = false;
            if (!discover())
                return false;
            useStateOfBook();
            changes = m_client.changes(m_book, m_token);
        }
        if (!take(changes))
            return false;
        m_changes = std::move(*changes.value);
        m_newToken = m_changes.syncToken;
        std::map<std::string, std::string> reported;
        for (const Member& m : m_changes.members)
            reported[m.path] = m.etag;
        const std::set<std::string> removed(m_changes.removed.begin(), m_changes.removed.end());
        std::set<std::string> known;
        m_sides.assign(m_entries.size(), ServerSide::Unchanged);
        m_serverEtags.assign(m_entries.size(), "");
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            const SyncEntry& entry = m_entries[e];
            known.insert(entry.path);
            auto it = reported.find(entry.path);
            if (removed.count(entry.path) || (m_changes.full && it == reported.end()))
                m_sides[e] = ServerSide::Removed;
            else if (it != reported.end() && it->second != entry.etag)
                m_sides[e] = ServerSide::Changed;
            m_serverEtags[e] = it != reported.end() ? it->second : entry.etag;
        }
        for (const Member& m : m_changes.members) {
            if (!known.count(m.path))
                m_newOnServer.push_back(m.path);
        }
        m_match = matchRecords(m_entries, slotRecords());
        return true;
    }

    std::vector<ContactRecord> slotRecords() const {
        std::vector<ContactRecord> records;
        records.reserve(m_slots.size());
        for (const Slot& s : m_slots)
            records.push_back(s.record);
        return records;
    }

    bool changedHere(std::size_t e) const { return m_match.recordOfEntry[e] >= 0 && !m_match.unchanged[e]; }

    bool receive() {
        std::vector<std::string> wanted = m_newOnServer;
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            if (m_sides[e] == ServerSide::Changed || (m_sides[e] == ServerSide::Unchanged && changedHere(e) && !m_entries[e].held))
                wanted.push_back(m_entries[e].path);
        }
        if (wanted.empty())
            return true;
        if (!tell(SyncPhase::Receiving, 0, int(wanted.size())))
            return false;
        Outcome<std::vector<Card>> cards = m_client.fetch(m_book, wanted);
        if (!take(cards))
            return false;
        for (Card& card : *cards.value)
            m_cards[card.path] = std::move(card);
        return true;
    }

    const Card* cardAt(const std::string& path) const {
        auto it = m_cards.find(path);
        return it == m_cards.end() || it->second.text.empty() ? nullptr : &it->second;
    }

    // A card the server changed or added becomes (part of) a record: the slot's record, or a new
    // slot when `slot` is -1. False when the card makes no record here (kept on the server).
    bool pull(const Card& card, int slot, const std::string& uid) {
        const std::uint16_t fallback = slot >= 0 ? m_slots[std::size_t(slot)].record.Category : 1;
        std::optional<ContactRecord> record = recordOfCard(card.text, m_names, fallback);
        const std::string cardUid = uidOfCard(card.text).empty() ? uid : uidOfCard(card.text);
        if (!record) {
            m_held[card.path] = SyncEntry{cardUid, card.path, card.etag, 0, {}, true};
            return false;
        }
        if (slot < 0) {
            m_slots.push_back({*record, Link{cardUid, card.path, card.etag}, false});
            ++m_summary.here.added;
        } else {
            Slot& s = m_slots[std::size_t(slot)];
            record->Mark = s.record.Mark;
            record->Version = s.record.Version;
            if (!sameSyncedFields(s.record, *record))
                ++m_summary.here.changed;
            s.record = std::move(*record);
            s.link = Link{cardUid, card.path, card.etag};
        }
        m_recordsChanged = true;
        return true;
    }

    // Both sides changed: the server's version becomes the record, ours a marked copy.
    void conflict(int slot, const Card& card, const std::string& uid) {
        ContactRecord ours = m_slots[std::size_t(slot)].record;
        if (cardReadsAs(card.text, ours, m_names)) { // the same change on both sides
            m_slots[std::size_t(slot)].link = Link{uid, card.path, card.etag};
            return;
        }
        const int changedBefore = m_summary.here.changed;
        if (!pull(card, slot, uid)) { // the server's version cannot be a record: ours stays, unlinked
            m_slots[std::size_t(slot)].link.reset();
            return;
        }
        m_summary.here.changed = changedBefore;
        ++m_summary.conflicts;
        Field name = !ours.LastName.empty() ? Field::LastName : !ours.FirstName.empty() ? Field::FirstName : Field::Organization;
        std::string& text = fieldOf(ours, name);
        const std::size_t mark = std::string_view(kConflictMark).size();
        if (text.size() + mark > fieldWidth(name))
            text.resize(fieldWidth(name) > mark ? fieldWidth(name) - mark : 0);
        text = trimBlanks(text) + kConflictMark;
        ours.Mark = "1";
        m_slots.push_back({ours, std::nullopt, false});
        m_recordsChanged = true;
    }

    bool decide() {
        // Held cards: dropped when gone, read again when changed.
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            const SyncEntry& entry = m_entries[e];
            if (!entry.held)
                continue;
            if (m_sides[e] == ServerSide::Unchanged)
                m_held[entry.path] = entry;
            else if (const Card* card = cardAt(entry.path))
                pull(*card, -1, entry.uid);
        }
        std::vector<int> removeSlots;
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            const SyncEntry& entry = m_entries[e];
            if (entry.held)
                continue;
            const int slot = m_match.recordOfEntry[e];
            const Link link{entry.uid, entry.path, m_serverEtags[e]};
            ServerSide side = m_sides[e];
            const Card* card = cardAt(entry.path);
            if (side == ServerSide::Changed && !card)
                side = ServerSide::Removed; // gone between the listing and the reading
            if (slot < 0) { // deleted here
                if (side == ServerSide::Unchanged)
                    m_pushes.push_back({PushKind::Delete, -1, Link{entry.uid, entry.path, entry.etag}, std::nullopt});
                else if (side == ServerSide::Changed)
                    pull(*card, -1, entry.uid); // the change wins
                continue;
            }
            if (m_match.unchanged[e]) {
                if (side == ServerSide::Unchanged)
                    m_slots[std::size_t(slot)].link = Link{entry.uid, entry.path, entry.etag};
                else if (side == ServerSide::Changed)
                    pull(*card, slot, entry.uid);
                else
                    removeSlots.push_back(slot);
                continue;
            }
            // Changed here.
            if (side == ServerSide::Unchanged) {
                m_slots[std::size_t(slot)].link = Link{entry.uid, entry.path, entry.etag};
                m_pushes.push_back({PushKind::Update, slot, Link{entry.uid, entry.path, entry.etag},
                                    card ? std::optional<std::string>(card->text) : std::nullopt});
            } else if (side == ServerSide::Changed) {
                conflict(slot, *card, entry.uid);
            } else { // removed there: the change wins and goes up again
                m_pushes.push_back({PushKind::Create, slot, Link{entry.uid, entry.path, ""}, std::nullopt});
            }
        }
        // Cards new on the server: taken for a new record that reads the same, else pulled.
        std::multimap<FieldDigests, int> newHere;
        for (std::size_t r = 0; r < m_match.entryOfRecord.size(); ++r) {
            if (m_match.entryOfRecord[r] < 0 && !m_slots[r].link)
                newHere.emplace(roundTripDigests(m_slots[r].record), int(r));
        }
        for (const std::string& path : m_newOnServer) {
            const Card* card = cardAt(path);
            if (!card)
                continue;
            bool adopted = false;
            auto [first, last] = newHere.equal_range(roundTripDigests(cardRecord(card->text)));
            for (auto it = first; it != last; ++it) {
                Slot& slot = m_slots[std::size_t(it->second)];
                if (cardReadsAs(card->text, slot.record, m_names)) {
                    slot.link = Link{uidOfCard(card->text), path, card->etag};
                    newHere.erase(it);
                    adopted = true;
                    break;
                }
            }
            if (!adopted)
                pull(*card, -1, "");
        }
        for (const auto& [digests, r] : newHere) {
            if (isConflictCopy(m_slots[std::size_t(r)].record)) {
                ++m_summary.notSent;
                continue;
            }
            const std::string uid = newUid();
            m_pushes.push_back({PushKind::Create, r, Link{uid, normalisedPath(m_book.url.path) + uid + ".vcf", ""}, std::nullopt});
        }
        // Records the server removed; a database keeps one record.
        for (int slot : removeSlots) {
            if (liveRecords() == 1) {
                m_slots[std::size_t(slot)].link.reset();
                continue;
            }
            m_slots[std::size_t(slot)].removed = true;
            ++m_summary.here.deleted;
            m_recordsChanged = true;
        }
        if (liveRecords() > kMaxRecords)
            return fail({FailureKind::Server, "The address book holds more contacts than a DataBase can hold."});
        m_summary.keptOnServer = int(m_held.size());
        return true;
    }

    int liveRecords() const {
        int live = 0;
        for (const Slot& s : m_slots)
            live += !s.removed;
        return live;
    }

    ContactRecord cardRecord(const std::string& card) const {
        std::optional<ContactRecord> record = recordOfCard(card, m_names, 1);
        return record ? *record : ContactRecord{};
    }

    // The digests of a record as its card reads back, without its categories (a card's unknown
    // categories read as none): the key under which a card new on the server finds its record.
    FieldDigests roundTripDigests(const ContactRecord& record) const {
        ContactRecord copy = record;
        copy.Category = 0;
        FieldDigests digests = fieldDigests(cardRecord(cardForRecord(copy, m_names, "x", std::nullopt)));
        digests[kSyncedFieldCount - 1] = 0;
        return digests;
    }

    bool send() {
        for (std::size_t i = 0; i < m_pushes.size(); ++i) {
            if (!tell(SyncPhase::Sending, int(i), int(m_pushes.size())) || !sendOne(m_pushes[i]))
                return false;
        }
        return true;
    }

    bool sendOne(const Push& push) {
        if (push.kind == PushKind::Delete) {
            Outcome<WriteResult> done = m_client.remove(m_book, push.link.path, push.link.etag);
            if (!take(done))
                return false;
            if (done.value->status == WriteStatus::PreconditionFailed) { // changed meanwhile: it comes back
                Outcome<Card> card = m_client.fetchOne(m_book, push.link.path);
                if (!take(card))
                    return false;
                if (!card.value->text.empty())
                    pull(*card.value, -1, push.link.uid);
                return true;
            }
            m_deleted.insert(push.link.path);
            if (done.value->status == WriteStatus::Written)
                ++m_summary.server.deleted;
            return true;
        }
        Slot& slot = m_slots[std::size_t(push.slot)];
        const std::string card = cardForRecord(slot.record, m_names, push.link.uid, push.serverCard);
        const Precondition precondition = push.kind == PushKind::Update ? Precondition::IfMatch : Precondition::IfNoneMatch;
        Outcome<WriteResult> done = m_client.put(m_book, push.link.path, card, precondition, push.link.etag);
        if (!take(done))
            return false;
        if (done.value->status == WriteStatus::PreconditionFailed) {
            // Someone wrote the card meanwhile: read it and decide again as a change on both sides.
            Outcome<Card> now = m_client.fetchOne(m_book, push.link.path);
            if (!take(now))
                return false;
            if (now.value->text.empty()) { // deleted meanwhile: ours goes up again, once
                if (push.kind == PushKind::Update)
                    return sendOne({PushKind::Create, push.slot, Link{push.link.uid, push.link.path, ""}, std::nullopt});
                slot.link.reset(); // the next sync tries again
                return true;
            }
            conflict(push.slot, *now.value, push.link.uid);
            return true;
        }
        slot.link = Link{push.link.uid, push.link.path, done.value->etag};
        m_written[push.link.path] = done.value->etag;
        ++(push.kind == PushKind::Update ? m_summary.server.changed : m_summary.server.added);
        return true;
    }

    // After writes: the new ETags and token, without taking anyone else's change for ours.
    bool finish() {
        if (m_written.empty() && m_deleted.empty())
            return true;
        bool missingEtag = false;
        for (const auto& [path, etag] : m_written)
            missingEtag = missingEtag || etag.empty();
        if (m_newToken.empty() && !missingEtag)
            return true;
        if (!tell(SyncPhase::Comparing))
            return false;
        Outcome<Changes> after = m_client.changes(m_book, m_newToken);
        if (!take(after))
            return false;
        bool foreign = false;
        std::map<std::string, std::string> etags;
        for (const Member& m : after.value->members) {
            etags[m.path] = m.etag;
            auto written = m_written.find(m.path);
            if (written == m_written.end())
                foreign = foreign || !after.value->full;
            else if (!written->second.empty() && written->second != m.etag)
                foreign = true;
        }
        for (const std::string& path : after.value->removed)
            foreign = foreign || !m_deleted.count(path);
        for (Slot& slot : m_slots) {
            if (slot.link && slot.link->etag.empty() && etags.count(slot.link->path))
                slot.link->etag = etags[slot.link->path];
        }
        if (!foreign)
            m_newToken = after.value->syncToken;
        return true;
    }

    const CategoryNames& m_names;
    const SyncState& m_state;
    const SyncSettings& m_settings;
    const SyncProgress& m_progress;
    HttpClient m_http;
    CardDavClient m_client;
    SyncProgressInfo m_now;
    bool m_wasCancelled = false;
    Failure m_failure;

    Url m_start;
    AddressBook m_book;
    bool m_bookRemembered = false; // taken from the sync file, not found this time
    std::vector<SyncEntry> m_entries;
    std::string m_token;
    std::string m_newToken;
    Changes m_changes;
    std::vector<ServerSide> m_sides;
    std::vector<std::string> m_serverEtags;
    std::vector<std::string> m_newOnServer;
    RecordMatch m_match;
    std::map<std::string, Card> m_cards;
    std::map<std::string, SyncEntry> m_held;
    std::vector<Slot> m_slots;
    std::vector<Push> m_pushes;
    std::map<std::string, std::string> m_written; // path: the ETag the PUT gave ("" for none)
    std::set<std::string> m_deleted;
    SyncSummary m_summary;
    bool m_recordsChanged = false;
};

} // namespace

std::string SyncSummary::text() const {
    std::string out = "The DataBase and the address book are in step.\r\n\r\n";
    out += "In the DataBase: " + sideText(here) + ".\r\n";
    out += "In the address book: " + sideText(server) + ".\r\n";
    out += "Conflicts: " + std::to_string(conflicts);
    if (conflicts > 0)
        out += " (the server's version is the record; ours is a marked copy named \"(conflict)\")";
    out += ".";
    if (notSent > 0)
        out += "\r\n" + count(notSent, "\"(conflict)\" copy waits", "\"(conflict)\" copies wait") +
               " for you and is not sent until renamed.";
    if (keptOnServer > 0)
        out += "\r\n" + count(keptOnServer, "contact of the address book has", "contacts of the address book have") +
               " no name that can be indexed and stay on the server only.";
    return out;
}

std::string progressText(const SyncProgressInfo& info) {
    switch (info.phase) {
    case SyncPhase::Connecting: return "Connecting to the address book...";
    case SyncPhase::Comparing: return "Asking what changed...";
    case SyncPhase::Receiving: return "Receiving " + count(info.total, "contact...", "contacts...");
    case SyncPhase::Sending:
        return "Sending " + std::to_string(info.done + 1) + " of " + std::to_string(info.total) + "...";
    case SyncPhase::Saving: return "Saving the DataBase...";
    }
    return {};
}

bool isConflictCopy(const ContactRecord& record) {
    const std::string_view mark = std::string_view(kConflictMark).substr(1); // "(conflict)"
    return std::string_view(record.LastName).ends_with(mark) || std::string_view(record.FirstName).ends_with(mark) ||
           std::string_view(record.Organization).ends_with(mark);
}

SyncRun runSync(const std::vector<ContactRecord>& records, const CategoryNames& names, const SyncState& state,
                const SyncSettings& settings, const SyncProgress& progress) {
    return Run(records, names, state, settings, progress).go();
}

std::optional<SyncState> rememberedSync(const std::string& databasePath) {
    StateReadResult read = readSyncState(syncStateName(databasePath));
    if (read.status != StateRead::Read)
        return std::nullopt;
    return read.state;
}

SyncResult syncDatabase(Database& db, const CategoryNames& names, const SyncSettings& settings,
                        const SaveDatabase& save, const SyncProgress& progress) {
    SyncResult result;
    const std::string statePath = syncStateName(db.fileName);
    StateReadResult read = readSyncState(statePath);
    if (read.status == StateRead::Damaged) {
        result.message = read.message;
        result.failure = FailureKind::SyncFileDamaged;
        return result;
    }
    SyncRun run = runSync(db.records, names, read.state, settings, progress);
    result.summary = run.summary;
    if (!run.ok) {
        result.message = run.message;
        result.failure = run.failure;
        return result;
    }
    if (progress)
        progress({SyncPhase::Saving, 0, 0});
    if (run.recordsChanged) {
        db.records = std::move(run.records);
        db.CurrentRecord = std::min(std::max(db.CurrentRecord, 1), db.recordCount());
        db.DirtyFlag = true;
    }
    result.failure = FailureKind::NotSaved;
    if (db.DirtyFlag && !save(db)) {
        result.message = "The DataBase could not be saved, so the sync file was left as it was.  The next sync "
                         "finds what this one did.";
        return result;
    }
    if (std::optional<std::string> failed = writeSyncState(statePath, run.state)) {
        result.message = *failed;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tlv::carddav
