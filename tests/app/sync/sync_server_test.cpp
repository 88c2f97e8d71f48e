// Whole syncs against a real CardDAV server (radicale on 127.0.0.1, its storage in a folder of
// the test's own), with a second client (python3-requests) editing the same address book between
// syncs, and a proxy that drops an answer or races a write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/core/category_file.h"
#include "app/core/database_file.h"
#include "app/sync/sync_engine.h"
#include "tests/support/carddav_server.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace tlv::carddav;
using testsupport::CardDavServer;
using testsupport::carddavPeer;
using testsupport::peerListing;

namespace {

CardDavServer* g_server = nullptr;
std::string g_whyNot;

class SyncServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_server = new CardDavServer;
        if (!g_server->start(g_whyNot)) {
            delete g_server;
            g_server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete g_server;
        g_server = nullptr;
    }

    void SetUp() override {
        if (!g_server) {
            if (testsupport::inCi())
                FAIL() << "no CardDAV server for the sync tests: " << g_whyNot;
            GTEST_SKIP() << "no CardDAV server for the sync tests: " << g_whyNot;
        }
        static int books = 0;
        m_book = g_server->makeBook("book" + std::to_string(++books) + "-" + std::to_string(getpid()));
        ASSERT_FALSE(m_book.empty());
        for (const char* ext : {"TDB", "CAT", "fns"})
            fs::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/SAMPLE." + ext, m_dir.file(std::string("SAMPLE.") + ext));
        m_database = m_dir.file("SAMPLE.TDB");
    }

    tlv::Database open() {
        tlv::Database db;
        EXPECT_EQ(tlv::openDatabase(db, m_database).status, tlv::OpenStatus::Opened);
        return db;
    }

    // Opens the database, lets `change` edit it and saves it, as the program does.
    void edit(const std::function<void(tlv::Database&)>& change) {
        tlv::Database db = open();
        change(db);
        ASSERT_TRUE(tlv::saveDatabase(db, "---").saved);
    }

    SyncResult sync(const std::string& url, const std::string& password = CardDavServer::kPassword) {
        tlv::Database db = open();
        SyncSettings settings{url, {CardDavServer::kUser, password}};
        return syncDatabase(db, tlv::loadCategoryNames(m_database), settings,
                            [](tlv::Database& d) { return tlv::saveDatabase(d, "---").saved; });
    }
    SyncResult sync() { return sync(m_book); }

    // The record whose last name is `last` (0 when none).
    int recordNamed(const tlv::Database& db, const std::string& last) {
        for (int n = 1; n <= db.recordCount(); ++n) {
            if (db.record(n).LastName == last)
                return n;
        }
        return 0;
    }

    // The card of the server whose text holds `text`; its URL.
    std::string cardHolding(const std::string& text) {
        std::string url = carddavPeer({"find", m_book, text});
        if (!url.empty() && url.back() == '\n')
            url.pop_back();
        return url;
    }

    void expectNoChange(const SyncResult& result) {
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.summary.requests, 1);
        for (const SideCounts& side : {result.summary.here, result.summary.server})
            EXPECT_EQ(side.added + side.changed + side.deleted, 0);
    }

    // The book's address through a proxy on `port`, with a first sync done through it (every
    // sync of the book then goes that way: the address is part of what a sync remembers).
    std::string firstSyncThroughAProxy(int port) {
        const std::string viaProxy = "http://127.0.0.1:" + std::to_string(port) + m_book.substr(m_book.find('/', 8));
        testsupport::FlakyProxy proxy;
        EXPECT_TRUE(proxy.start(g_server->port(), "pass", 0, port));
        EXPECT_TRUE(sync(viaProxy).ok);
        return viaProxy;
    }

    std::string stateBytes() { return testsupport::readFileBytes(syncStateName(m_database)); }

    testsupport::TempDir m_dir;
    std::string m_database;
    std::string m_book;
};

} // namespace

TEST_F(SyncServerTest, FirstSyncSendsTheSampleUpAndASecondTakesOneRequest) {
    const int records = open().recordCount();
    SyncResult first = sync(); // (found from the server's address: the command line's and the window's tests)
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.summary.server.added, records);
    EXPECT_EQ(first.summary.here.added, 0);
    EXPECT_EQ(first.summary.addressBook, m_book);
    EXPECT_EQ(int(peerListing(m_book).size()), records);
    EXPECT_NE(cardHolding("FN:Agn\xC3\xA8s Moreau"), "");
    EXPECT_EQ(stateBytes().find(CardDavServer::kPassword), std::string::npos);
    EXPECT_EQ(fs::status(syncStateName(m_database)).permissions() & fs::perms::others_read, fs::perms::none);

    const std::string before = testsupport::readFileBytes(m_database);
    expectNoChange(sync());
    EXPECT_EQ(testsupport::readFileBytes(m_database), before); // nothing changed: not saved again
}

TEST_F(SyncServerTest, ChangesAndDeletesOnEachSideMeet) {
    ASSERT_TRUE(sync().ok);
    edit([&](tlv::Database& db) {
        db.record(recordNamed(db, "Moreau")).Phone = "+33 4 00 00 00 00";
        tlv::UndeleteBuffer undelete;
        tlv::deleteRecord(db, undelete, recordNamed(db, "Lindqvist"));
    });
    const int records = open().recordCount();
    const std::string other = cardHolding("N:Gon\xC3\xA7" "alves");
    ASSERT_NE(other, "");
    bool ok = false;
    carddavPeer({"edit", other, "NOTE", "Met in Lisbon"}, &ok);
    ASSERT_TRUE(ok);
    const std::string moreau = cardHolding("N:Moreau");
    const std::string lindqvist = cardHolding("N:Lindqvist");
    const std::string novak = cardHolding("N:Nov\xC3\xA1k");
    ASSERT_NE(novak, "");
    carddavPeer({"delete", novak}, &ok);
    ASSERT_TRUE(ok);

    SyncResult result = sync();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.summary.here.changed, 1);
    EXPECT_EQ(result.summary.here.deleted, 1);
    EXPECT_EQ(result.summary.server.changed, 1);
    EXPECT_EQ(result.summary.server.deleted, 1);
    EXPECT_EQ(result.summary.conflicts, 0);

    tlv::Database db = open();
    EXPECT_EQ(db.recordCount(), records - 1);
    EXPECT_EQ(db.record(recordNamed(db, "Gon\xE7" "alves")).Note, "Met in Lisbon");
    EXPECT_EQ(recordNamed(db, "Nov\xE1k"), 0);
    EXPECT_NE(carddavPeer({"get", moreau}).find("+33 4 00 00 00 00"), std::string::npos);
    EXPECT_EQ(carddavPeer({"get", lindqvist}, &ok), "404\n");
    EXPECT_EQ(int(peerListing(m_book).size()), records - 1);
    expectNoChange(sync());
}

TEST_F(SyncServerTest, AContactChangedOnBothSidesKeepsBothVersions) {
    ASSERT_TRUE(sync().ok);
    const int cards = int(peerListing(m_book).size());
    edit([&](tlv::Database& db) { db.record(recordNamed(db, "Moreau")).Phone = "ours"; });
    bool ok = false;
    carddavPeer({"edit", cardHolding("N:Moreau"), "NOTE", "theirs"}, &ok);
    ASSERT_TRUE(ok);

    SyncResult result = sync();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.summary.conflicts, 1);
    EXPECT_NE(result.summary.text().find("Conflicts: 1"), std::string::npos);
    tlv::Database db = open();
    const tlv::ContactRecord& server = db.record(recordNamed(db, "Moreau"));
    EXPECT_EQ(server.Note, "theirs");
    EXPECT_NE(server.Phone, "ours");
    const int copy = recordNamed(db, "Moreau (conflict)");
    ASSERT_GT(copy, 0);
    EXPECT_EQ(db.record(copy).Phone, "ours");
    EXPECT_TRUE(tlv::isMarked(db.record(copy)));
    // The copy waits for the user; nothing else moves.
    SyncResult next = sync();
    expectNoChange(next);
    EXPECT_EQ(next.summary.notSent, 1);
    EXPECT_EQ(int(peerListing(m_book).size()), cards);
}

TEST_F(SyncServerTest, AChangeWinsOverADeleteOnTheOtherSide) {
    ASSERT_TRUE(sync().ok);
    const int cards = int(peerListing(m_book).size());
    const std::string moreau = cardHolding("N:Moreau");
    bool ok = false;
    carddavPeer({"edit", moreau, "NOTE", "still here"}, &ok);
    ASSERT_TRUE(ok);
    carddavPeer({"delete", cardHolding("N:Gon\xC3\xA7" "alves")}, &ok);
    ASSERT_TRUE(ok);
    edit([&](tlv::Database& db) {
        db.record(recordNamed(db, "Gon\xE7" "alves")).Note = "changed here";
        tlv::UndeleteBuffer undelete;
        tlv::deleteRecord(db, undelete, recordNamed(db, "Moreau"));
    });

    SyncResult result = sync();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.summary.here.added, 1);   // Moreau back from the server
    EXPECT_EQ(result.summary.server.added, 1); // Gonçalves back on the server
    tlv::Database db = open();
    EXPECT_EQ(db.record(recordNamed(db, "Moreau")).Note, "still here");
    EXPECT_NE(cardHolding("changed here"), "");
    EXPECT_EQ(int(peerListing(m_book).size()), cards);
    expectNoChange(sync());
}

TEST_F(SyncServerTest, CardsOfAnotherClientComeInAndNamelessOnesStayOnTheServer) {
    ASSERT_TRUE(sync().ok);
    const int records = open().recordCount();
    testsupport::writeFileBytes(m_dir.file("new.vcf"),
                                "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:peer-1\r\nFN:Zo\xC3\xAB Quinn\r\nN:Quinn;Zo\xC3\xAB;;;\r\n"
                                "TEL;TYPE=cell:+1 555 0100\r\nBDAY:1990-01-01\r\nEND:VCARD\r\n");
    testsupport::writeFileBytes(m_dir.file("nameless.vcf"),
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:peer-2\r\nFN:42\r\nN:;;;;\r\nTEL:1\r\nEND:VCARD\r\n");
    bool ok = false;
    carddavPeer({"put", m_book + "peer-1.vcf", m_dir.file("new.vcf")}, &ok);
    ASSERT_TRUE(ok);
    carddavPeer({"put", m_book + "peer-2.vcf", m_dir.file("nameless.vcf")}, &ok);
    ASSERT_TRUE(ok);

    SyncResult result = sync();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.summary.here.added, 1);
    EXPECT_EQ(result.summary.keptOnServer, 1);
    tlv::Database db = open();
    EXPECT_EQ(db.recordCount(), records + 1);
    EXPECT_EQ(db.record(recordNamed(db, "Quinn")).SecondPhone, "+1 555 0100");
    expectNoChange(sync());

    // A change here keeps what the other client stored that has no field here.
    edit([&](tlv::Database& d) { d.record(recordNamed(d, "Quinn")).City = "Leeds"; });
    ASSERT_TRUE(sync().ok);
    const std::string card = carddavPeer({"get", m_book + "peer-1.vcf"});
    EXPECT_NE(card.find("BDAY:1990-01-01"), std::string::npos) << card;
    EXPECT_NE(card.find("Leeds"), std::string::npos);
    EXPECT_NE(card.find("UID:peer-1"), std::string::npos);
}

// The connection drops after the server did a write, before its answer came: nothing changes
// here, and the next sync finishes the work without a double.
TEST_F(SyncServerTest, ADroppedConnectionLeavesNoPartialStateAndTheNextSyncCompletes) {
    const int port = testsupport::freeLoopbackPort();
    const std::string viaProxy = firstSyncThroughAProxy(port);
    const int cards = int(peerListing(m_book).size());
    edit([&](tlv::Database& db) {
        db.record(recordNamed(db, "Moreau")).Phone = "1";
        db.record(recordNamed(db, "Gon\xE7" "alves")).Phone = "2";
        const int n = tlv::newRecord(db);
        db.record(n).LastName = "Newcomer";
    });
    const std::string database = testsupport::readFileBytes(m_database);
    const std::string state = stateBytes();
    // The answers of the first write (Moreau's), then of the third (Newcomer's, the second
    // being Gonçalves'): each time the server has done the write and we never hear of it.
    for (int dropped : {3, 4}) {
        testsupport::FlakyProxy proxy;
        ASSERT_TRUE(proxy.start(g_server->port(), "drop-answer", dropped, port));
        SyncResult result = sync(viaProxy);
        EXPECT_FALSE(result.ok) << proxy.log();
        EXPECT_EQ(result.failure, FailureKind::Network);
        EXPECT_EQ(testsupport::readFileBytes(m_database), database);
        EXPECT_EQ(stateBytes(), state);
    }
    testsupport::FlakyProxy proxy;
    ASSERT_TRUE(proxy.start(g_server->port(), "pass", 0, port));
    SyncResult result = sync(viaProxy);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.summary.conflicts, 0);
    EXPECT_EQ(int(peerListing(m_book).size()), cards + 1);
    EXPECT_NE(cardHolding("N:Newcomer"), "");
    EXPECT_NE(carddavPeer({"get", cardHolding("N:Moreau")}).find("TEL;TYPE=WORK,VOICE:1\r\n"), std::string::npos);
    expectNoChange(sync(viaProxy));
}

// Another client writes the card between our look and our write: the server answers 412, and
// the contact is treated as changed on both sides.
TEST_F(SyncServerTest, PreconditionFailedMakesAConflictNotALoss) {
    const int port = testsupport::freeLoopbackPort();
    const std::string viaProxy = firstSyncThroughAProxy(port);
    edit([&](tlv::Database& db) { db.record(recordNamed(db, "Moreau")).Phone = "ours"; });
    testsupport::FlakyProxy proxy;
    ASSERT_TRUE(proxy.start(g_server->port(), "race-put", 1, port));
    SyncResult result = sync(viaProxy);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_NE(proxy.log().find(" 412\n"), std::string::npos) << proxy.log();
    EXPECT_EQ(result.summary.conflicts, 1);
    EXPECT_EQ(result.summary.server.changed, 0);
    tlv::Database db = open();
    EXPECT_EQ(db.record(recordNamed(db, "Moreau")).Note, "Changed by the other client");
    EXPECT_EQ(db.record(recordNamed(db, "Moreau (conflict)")).Phone, "ours");
    expectNoChange(sync(viaProxy));
}

TEST_F(SyncServerTest, AWrongPasswordChangesNothing) {
    SyncResult result = sync(m_book, "wrong");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, FailureKind::Login);
    EXPECT_EQ(result.message, "The server refused the user name or the password.");
    EXPECT_FALSE(fs::exists(syncStateName(m_database)));
    EXPECT_TRUE(peerListing(m_book).empty());
}

// HTTPS checks the certificate: a self-signed one is refused before anything is sent, and
// trusted when the user names it.
TEST_F(SyncServerTest, HttpsChecksTheServersCertificate) {
    CardDavServer secure;
    std::string whyNot;
    if (!secure.start(whyNot, CardDavServer::Transport::Https)) {
        if (testsupport::inCi())
            FAIL() << "no HTTPS server: " << whyNot;
        GTEST_SKIP() << "no HTTPS server: " << whyNot;
    }
    tlv::Database db = open();
    const tlv::CategoryNames names = tlv::loadCategoryNames(m_database);
    auto save = [](tlv::Database& d) { return tlv::saveDatabase(d, "---").saved; };
    SyncSettings settings{secure.origin() + "/", {CardDavServer::kUser, CardDavServer::kPassword}};
    SyncResult refused = syncDatabase(db, names, settings, save);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failure, FailureKind::Network);
    EXPECT_NE(refused.message.find("certificate"), std::string::npos) << refused.message;

    settings.caFile = secure.certificate();
    SyncResult trusted = syncDatabase(db, names, settings, save);
    EXPECT_FALSE(trusted.ok); // the user has no address book there yet
    EXPECT_EQ(trusted.failure, FailureKind::Server) << trusted.message;
}

// The address book the sync file remembers is gone: the sync looks for one again from the
// address the user gave, rather than failing on the old one for good.
TEST_F(SyncServerTest, AnAddressBookThatIsGoneIsLookedForAgain) {
    SyncState state;
    state.url = g_server->origin() + "/";
    state.bookUrl = g_server->origin() + "/alice/gone/";
    state.user = CardDavServer::kUser;
    SyncRun run = runSync({}, {}, state, {state.url, {CardDavServer::kUser, CardDavServer::kPassword}});
    ASSERT_TRUE(run.ok) << run.message;
    EXPECT_NE(run.state.bookUrl, state.bookUrl);
    EXPECT_EQ(run.state.bookUrl.rfind(g_server->origin() + "/alice/", 0), 0u) << run.state.bookUrl;
}
