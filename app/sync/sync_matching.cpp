/*
 * Pairs remembered entries with current records in two passes that fill one shared result: exact
 * digest hits through a map first, then a greedy pick from weighted pairs for what is left. Both
 * passes set recordOfEntry and entryOfRecord together, and a negative value in either means still
 * free; this keeps the pairing one to one. The second pass has to follow the first, since it
 * collects what is still unpaired and reuses the record digests.
 */
#include "app/sync/sync_matching.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace tlv::carddav {

namespace {

// More pairs than this are not weighed field by field: the rest counts as deleted and new.
constexpr std::size_t kMostFieldComparisons = 4'000'000;

struct Share {
    int same = 0;   // fields filled in either and equal
    int filled = 0; // fields filled in either
};

Share shareOf(const FieldDigests& a, const FieldDigests& b) {
    const std::uint64_t empty = emptyFieldDigest();
    Share share;
    for (std::size_t i = 0; i + 1 < kSyncedFieldCount; ++i) { // the category set is no sign of identity
        if (a[i] == empty && b[i] == empty)
            continue;
        // A field filled on one side alone raises filled but not same, so added or cleared fields
        // lower the share.
        ++share.filled;
        share.same += a[i] == b[i];
    }
    return share;
}

bool sameIdentity(const FieldDigests& a, const FieldDigests& b) {
    return std::all_of(kIdentityDigests.begin(), kIdentityDigests.end(), [&](std::size_t i) { return a[i] == b[i]; });
}

// The pairing weight of a record for an entry: 0 for none; the identity outweighs any share.
int weightOf(const FieldDigests& entry, const FieldDigests& record) {
    const Share share = shareOf(entry, record);
    if (sameIdentity(entry, record))
        return 1000 + share.same;
    // Multiplied out to stay in integers: 4 equal of 6 filled passes (12 >= 12), 4 of 7 does not
    // (12 < 14).
    if (share.same >= 2 && share.same * 3 >= share.filled * 2)
        return share.same;
    return 0;
}

} // namespace

RecordMatch matchRecords(const std::vector<SyncEntry>& entries, const std::vector<ContactRecord>& records) {
    RecordMatch match;
    match.recordOfEntry.assign(entries.size(), -1);
    match.unchanged.assign(entries.size(), false);
    match.entryOfRecord.assign(records.size(), -1);

    std::vector<FieldDigests> digests;
    digests.reserve(records.size());
    std::map<FieldDigests, std::vector<int>> byDigests;
    for (std::size_t r = 0; r < records.size(); ++r) {
        digests.push_back(fieldDigests(records[r]));
        byDigests[digests.back()].push_back(int(r));
    }

    // 1. Digests.
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (entries[e].held)
            continue;
        auto it = byDigests.find(entries[e].digests);
        if (it == byDigests.end())
            continue;
        std::vector<int>& candidates = it->second;
        // recordNumber counts from 1 and the candidates from 0. A number of 0 becomes -1, matches
        // nothing and falls through to the first free candidate.
        auto chosen = std::find(candidates.begin(), candidates.end(), entries[e].recordNumber - 1);
        if (chosen == candidates.end())
            chosen = std::find_if(candidates.begin(), candidates.end(), [&](int r) { return match.entryOfRecord[std::size_t(r)] < 0; });
        if (chosen == candidates.end() || match.entryOfRecord[std::size_t(*chosen)] >= 0)
            continue;
        match.recordOfEntry[e] = *chosen;
        match.unchanged[e] = true;
        match.entryOfRecord[std::size_t(*chosen)] = int(e);
        // Erasing the taken record leaves an identical twin for the next entry with the same
        // digests.
        candidates.erase(chosen);
    }

    // 2. Fields, best pairs first.
    std::vector<int> leftEntries;
    std::vector<int> leftRecords;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e].held && match.recordOfEntry[e] < 0)
            leftEntries.push_back(int(e));
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (match.entryOfRecord[r] < 0)
            leftRecords.push_back(int(r));
    }
    // 2000 entries against 2000 records are still weighed; with one more on either side the rest
    // keeps its -1.
    if (leftEntries.empty() || leftRecords.empty() || leftEntries.size() * leftRecords.size() > kMostFieldComparisons)
        return match;
    struct Pair {
        int weight;
        bool atNumber;
        int record;
        int entry;
    };
    std::vector<Pair> pairs;
    for (int e : leftEntries) {
        for (int r : leftRecords) {
            const int weight = weightOf(entries[std::size_t(e)].digests, digests[std::size_t(r)]);
            if (weight > 0)
                pairs.push_back({weight, entries[std::size_t(e)].recordNumber - 1 == r, r, e});
        }
    }
    // Negated weight and atNumber put the better pair first in an ascending sort. Record and entry
    // make the order total, so the result does not depend on how std::sort treats ties.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tuple(-a.weight, !a.atNumber, a.record, a.entry) < std::tuple(-b.weight, !b.atNumber, b.record, b.entry);
    });
    for (const Pair& p : pairs) {
        if (match.recordOfEntry[std::size_t(p.entry)] >= 0 || match.entryOfRecord[std::size_t(p.record)] >= 0)
            continue;
        // unchanged stays false here, which tells the caller that this record was edited.
        match.recordOfEntry[std::size_t(p.entry)] = p.record;
        match.entryOfRecord[std::size_t(p.record)] = p.entry;
    }
    return match;
}

} // namespace tlv::carddav
