#include <gtest/gtest.h>

#include "app/sync/sync_matching.h"

using namespace tlv::carddav;
using tlv::ContactRecord;

namespace {

ContactRecord person(const char* first, const char* last, const char* phone = "", const char* city = "",
                     const char* org = "") {
    ContactRecord r;
    r.FirstName = first;
    r.LastName = last;
    r.Phone = phone;
    r.City = city;
    r.Organization = org;
    r.Category = 1;
    return r;
}

std::vector<SyncEntry> entriesOf(const std::vector<ContactRecord>& records) {
    std::vector<SyncEntry> entries;
    for (std::size_t i = 0; i < records.size(); ++i)
        entries.push_back({"u" + std::to_string(i), "/b/" + std::to_string(i), "e", int(i) + 1, fieldDigests(records[i]), false});
    return entries;
}

} // namespace

// Deleting record 1 moves the last record into its place: every contact is still found, by its
// digests, unchanged.
TEST(SyncMatching, RecordsThatMovedAreFoundByTheirDigests) {
    const std::vector<ContactRecord> synced = {person("Ann", "Lee", "1"), person("Bob", "Ray", "2"),
                                               person("Cy", "Dunn", "3"), person("Di", "Fox", "4")};
    const std::vector<SyncEntry> entries = entriesOf(synced);
    const std::vector<ContactRecord> now = {synced[3], synced[1], synced[2]};
    RecordMatch m = matchRecords(entries, now);
    EXPECT_EQ(m.recordOfEntry, (std::vector<int>{-1, 1, 2, 0}));
    EXPECT_EQ(m.unchanged, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(m.entryOfRecord, (std::vector<int>{3, 1, 2}));
}

TEST(SyncMatching, ChangedRecordsAreFoundByTheirFields) {
    struct Case {
        const char* what;
        ContactRecord before;
        ContactRecord after;
        bool paired;
    } cases[] = {
        {"a new phone number", person("Ann", "Lee", "1", "Oslo"), person("Ann", "Lee", "9", "Oslo"), true},
        {"married: a new last name", person("Ann", "Lee", "1", "Oslo"), person("Ann", "Berg", "1", "Oslo"), true},
        {"only the company in common", person("Ann", "Lee", "", "Oslo", "Acme"), person("Bo", "Ek", "", "Oslo", "Acme"), false},
        {"nothing in common but empty fields", person("Ann", "Lee"), person("Bo", "Ek"), false},
    };
    for (const Case& c : cases) {
        RecordMatch m = matchRecords(entriesOf({c.before}), {c.after});
        EXPECT_EQ(m.recordOfEntry[0] == 0, c.paired) << c.what;
        EXPECT_FALSE(m.unchanged[0]) << c.what;
    }
}

// Two records alike: each contact keeps the record at its own number, whatever order they come in.
TEST(SyncMatching, AlikeRecordsGoByTheirNumbers) {
    const std::vector<ContactRecord> synced = {person("Jo", "Kim", "1"), person("Jo", "Kim", "1"), person("Al", "Bo", "5")};
    std::vector<SyncEntry> entries = entriesOf(synced);
    std::swap(entries[0], entries[1]);
    RecordMatch m = matchRecords(entries, synced);
    EXPECT_EQ(m.recordOfEntry, (std::vector<int>{1, 0, 2}));

    // Both changed the same way: the numbers still decide.
    std::vector<ContactRecord> changed = synced;
    changed[0].Phone = changed[1].Phone = "7";
    m = matchRecords(entries, changed);
    EXPECT_EQ(m.recordOfEntry, (std::vector<int>{1, 0, 2}));

    // Held cards are never paired.
    entries[2].held = true;
    m = matchRecords(entries, synced);
    EXPECT_EQ(m.recordOfEntry[2], -1);
    EXPECT_EQ(m.entryOfRecord[2], -1);
}
