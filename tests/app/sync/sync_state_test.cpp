#include <gtest/gtest.h>

#include "app/sync/sync_engine.h"
#include "app/sync/sync_state.h"
#include "tests/support/temp_dir.h"

using namespace tlv::carddav;

namespace {

SyncState sampleState() {
    SyncState state;
    state.url = "https://dav.example.org/";
    state.bookUrl = "https://dav.example.org/alice/Book%20one/";
    state.user = "alice smith";
    state.plainHttpAllowed = true;
    state.syncToken = "http://radicale.org/ns/sync/abc";
    tlv::ContactRecord r;
    r.FirstName = "Ren\xE9";
    r.LastName = "-";
    r.Note = "two\r\nlines 100%";
    r.Category = 5;
    state.entries.push_back({"uid with blanks %", "/alice/Book%20one/x.vcf", "\"etag-1\"", 7, fieldDigests(r), false});
    state.entries.push_back({"", "/alice/Book%20one/held.vcf", "W/\"2\"", 0, {}, true});
    return state;
}

} // namespace

TEST(SyncState, EveryValueComesBackAsItWent) {
    const SyncState state = sampleState();
    const std::string text = formatSyncState(state);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    std::optional<SyncState> back = parseSyncState(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->url, state.url);
    EXPECT_EQ(back->bookUrl, state.bookUrl);
    EXPECT_EQ(back->user, state.user);
    EXPECT_TRUE(back->plainHttpAllowed);
    EXPECT_EQ(back->syncToken, state.syncToken);
    ASSERT_EQ(back->entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back->entries[i].uid, state.entries[i].uid);
        EXPECT_EQ(back->entries[i].path, state.entries[i].path);
        EXPECT_EQ(back->entries[i].etag, state.entries[i].etag);
        EXPECT_EQ(back->entries[i].recordNumber, state.entries[i].recordNumber);
        EXPECT_EQ(back->entries[i].digests, state.entries[i].digests);
        EXPECT_EQ(back->entries[i].held, state.entries[i].held);
    }
    EXPECT_EQ(formatSyncState(*back), text);
}

TEST(SyncState, DamagedFilesAreRefused) {
    const std::string good = formatSyncState(sampleState());
    std::string digests;
    for (int i = 0; i < 15; ++i)
        digests += " 00000000000000ff";
    const std::string cases[] = {
        "",
        "TOLVERA-SYNC 2\n",
        good.substr(0, good.size() - 1),                        // its last line end lost
        good + "card a b c 1 00\n",                              // too few digests
        good + "colour blue\n",                                  // an entry we do not know
        good + "user two words\n",                               // an unescaped blank
        good + "token %4\n",                                     // an escape cut short
        good + "plain-http maybe\n",
        good + "card u /p e -3" + digests + "\n",              // a negative record number
        good + "card u /p e 1" + digests.substr(0, digests.size() - 1) + "\n", // a digest cut short
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(parseSyncState(text)) << text;
    EXPECT_TRUE(parseSyncState(good + "card u /p e 3" + digests + "\n")); // the same, well-formed
}

// A damaged sync file stops the sync before anything is sent or written: syncing afresh over
// it would send every record again as a new contact.
TEST(SyncState, ADamagedFileStopsTheSyncAndStaysAsItIs) {
    testsupport::TempDir dir;
    tlv::Database db;
    db.fileName = dir.file("FRIENDS.TDB");
    tlv::ContactRecord r;
    r.LastName = "Smith";
    db.records.push_back(r);
    const std::string damaged = "TOLVERA-SYNC 1\ncard u /p\n";
    testsupport::writeFileBytes(dir.file("FRIENDS.tsy"), damaged);
    EXPECT_EQ(syncStateName(db.fileName), dir.file("FRIENDS.tsy"));

    bool saved = false;
    SyncResult result = syncDatabase(db, {}, {"http://127.0.0.1:9/", {"alice", "pw"}}, [&](tlv::Database&) {
        saved = true;
        return true;
    });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, FailureKind::SyncFileDamaged);
    EXPECT_EQ(result.summary.requests, 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(testsupport::readFileBytes(dir.file("FRIENDS.tsy")), damaged);
}
