// File, Sync... on the test display, against a real CardDAV server (radicale on 127.0.0.1): the
// dialog filled in as a user fills it, the progress window and its summary, a wrong password,
// and a cancelled dialog.
#include "tests/app/forms/contact_book_fixture.h"

#include <filesystem>

#include "app/core/database_file.h"
#include "app/core/text_encoding.h"
#include "app/sync/sync_state.h"
#include "platform/keys.h"
#include "tests/support/carddav_server.h"

namespace {

using testsupport::CardDavServer;

// Runs a database copy against a live CardDAV server. A modal window blocks the code that opened
// it, so the tests cannot answer it after choosing the menu item; they fill in `typed` beforehand,
// and the idle hook installed by SetUp answers from inside the modal loop and leaves the result in
// `outcome`.
class SyncWindowTest : public ContactBookTest {
protected:
    void SetUp() override {
        ContactBookTest::SetUp();
        std::string whyNot;
        // A developer's machine without the server skips these tests, while in CI the same lack is
        // a failure, so they cannot drop out of the run unseen.
        if (!m_server.start(whyNot)) {
            if (testsupport::inCi())
                FAIL() << "no CardDAV server: " << whyNot;
            GTEST_SKIP() << "no CardDAV server: " << whyNot;
        }
        m_book = m_server.makeBook("book");
        for (const char* name : {"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT"})
            std::filesystem::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/" + name, home.file(name));
        start(home.file("SAMPLE.TDB"));
        ASSERT_TRUE(started());
        // The sync's two windows answered here; every other modal window fails the test.
        host::setModalIdleHook([this](host::Form& form) { onModal(form); });
    }

    // What the user types into the dialog (nothing: the dialog is cancelled with Esc).
    struct Typed {
        std::string url, user, password;
        // The default lets a test list just the three strings; a fourth value of true takes the
        // Esc path.
        bool cancel = false;
    };

    // Called for the modal window that is open. It tells the windows apart by form name and ends
    // each known one with a key press, as a user would.
    void onModal(host::Form& form) {
        if (form.name() == "SyncForm") {
            // The picture is taken before anything is filled in, so it shows the dialog as it
            // opens.
            if (!dialogShot.empty())
                testdisplay::saveWindowPng(form.hwnd(), dialogShot.c_str(), testdisplay::Area::Window);
            if (typed.cancel) {
                testdisplay::pressKey(VK_ESCAPE);
                return;
            }
            tlv20::setText(form.control("UrlText"), "Text", typed.url);
            tlv20::setText(form.control("UserText"), "Text", typed.user);
            // Typed keys go to the control that has the focus, so the password box must get it
            // before the typing starts.
            host::setFocusTo(form.control("PasswordText"));
            testdisplay::typeText(typed.password);
            testdisplay::pressKey(VK_RETURN);
        } else if (form.name() == "SyncProgress") {
            // The summary is read while the window is still up, because the Return below dismisses
            // it.
            outcome = tlv20::textOf(form.control("Status"), "Caption");
            if (!summaryShot.empty())
                testdisplay::saveWindowPng(form.hwnd(), summaryShot.c_str(), testdisplay::Area::Window);
            testdisplay::pressKey(VK_RETURN);
        } else {
            ADD_FAILURE() << "unexpected modal window " << form.name();
            // Hiding the window after recording the failure lets the test go on instead of waiting
            // for an answer that nobody gives.
            form.hide();
        }
    }

    void syncFromTheMenu() {
        // Cleared first, so that an empty outcome afterwards means that no progress window came
        // up.
        outcome.clear();
        choose("mnuSync");
    }

    CardDavServer m_server;
    // The address of the book made for this test. Card names are appended to it directly, as in
    // "p1.vcf" below.
    std::string m_book;
    Typed typed;
    std::string outcome;
    // An empty name means that no picture is saved.
    std::string dialogShot, summaryShot;
};

} // namespace

TEST_F(SyncWindowTest, SyncFromTheFileMenuSendsTheDatabaseUpAndShowsWhatItDid) {
    const int records = session().RecordCount();
    // The address is the server's root and not the book's own, so the sync has to find the book
    // from there.
    typed = {m_server.origin() + "/", CardDavServer::kUser, CardDavServer::kPassword};
    dialogShot = testsupport::screenshotPath("sync-dialog.png");
    summaryShot = testsupport::screenshotPath("sync-summary.png");
    syncFromTheMenu();
    EXPECT_NE(outcome.find("In the address book: " + std::to_string(records) + " added, 0 changed, 0 deleted."),
              std::string::npos)
        << outcome;
    // The count is also taken from the server's side, so the summary text is not the only witness.
    EXPECT_EQ(int(testsupport::peerListing(m_book).size()), records);
    EXPECT_TRUE(std::filesystem::exists(tlv::carddav::syncStateName(home.file("SAMPLE.TDB"))));

    // A card another client adds comes in, another client's change of the record shown comes
    // into it, and the windows show both.
    const std::string shownName = text("LastName");
    const std::string shownCard = testsupport::carddavPeer({"find", m_book, "N:" + tlv::utf8FromAnsi(shownName) + ";"});
    ASSERT_FALSE(shownCard.empty());
    bool edited = false;
    // The last character of the find output is cut off. The assertion above has to come first,
    // since size() - 1 would wrap round on an empty string.
    testsupport::carddavPeer({"edit", shownCard.substr(0, shownCard.size() - 1), "NOTE", "Changed elsewhere"}, &edited);
    ASSERT_TRUE(edited);
    testsupport::writeFileBytes(home.file("peer.vcf"),
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p1\r\nN:Quinn;Zoe;;;\r\nFN:Zoe Quinn\r\nEND:VCARD\r\n");
    bool ok = false;
    testsupport::carddavPeer({"put", m_book + "p1.vcf", home.file("peer.vcf")}, &ok);
    ASSERT_TRUE(ok);
    // Without names the second sync leaves the two pictures of the first one as they are.
    dialogShot = summaryShot = "";
    typed.url = ""; // the dialog offers what the last sync used
    // This hook replaces the one from SetUp. It answers the dialog itself, typing just the
    // password so that the offered address and user name are what gets used, and hands other
    // windows on to onModal().
    host::setModalIdleHook([this](host::Form& form) {
        if (form.name() == "SyncForm") {
            EXPECT_EQ(tlv20::textOf(form.control("UrlText")), m_server.origin() + "/");
            EXPECT_EQ(tlv20::textOf(form.control("UserText")), CardDavServer::kUser);
            EXPECT_EQ(tlv20::textOf(form.control("PasswordText")), ""); // no keyring here: asked again
            host::setFocusTo(form.control("PasswordText"));
            testdisplay::typeText(CardDavServer::kPassword);
            testdisplay::pressKey(VK_RETURN);
            return;
        }
        onModal(form);
    });
    syncFromTheMenu();
    EXPECT_NE(outcome.find("In the DataBase: 1 added"), std::string::npos) << outcome;
    // The peer's new card adds one record, while its edit changes a record in place and so leaves
    // the count alone.
    EXPECT_EQ(session().RecordCount(), records + 1);
    EXPECT_EQ(caption("TOTALREC"), "Records " + std::to_string(records + 1) + "/" + std::to_string(records + 1));
    EXPECT_FALSE(session().DirtyFlag()); // saved
    EXPECT_EQ(text("LastName"), shownName);
    EXPECT_EQ(text("Note"), "Changed elsewhere");
    // The file is opened afresh from disk, which proves that the incoming note was saved and not
    // just held in the session.
    tlv::Database saved;
    ASSERT_EQ(tlv::openDatabase(saved, home.file("SAMPLE.TDB")).status, tlv::OpenStatus::Opened);
    EXPECT_EQ(saved.record(session().CurrentRecord()).Note, "Changed elsewhere");
}

TEST_F(SyncWindowTest, AWrongPasswordOrACancelledDialogChangesNothing) {
    // This time the address is the book itself; the password is the one wrong value.
    typed = {m_book, CardDavServer::kUser, "wrong"};
    syncFromTheMenu();
    EXPECT_EQ(outcome, "The server refused the user name or the password.");
    // With cancel set, the hook presses Esc before it would fill in any of the other values.
    typed = {m_server.origin() + "/", CardDavServer::kUser, "", true};
    syncFromTheMenu();
    EXPECT_EQ(outcome, ""); // no progress window
    // Neither attempt may leave a sync state file behind or put a card on the server.
    EXPECT_FALSE(std::filesystem::exists(tlv::carddav::syncStateName(home.file("SAMPLE.TDB"))));
    EXPECT_TRUE(testsupport::peerListing(m_book).empty());
    // A Basic True reads as -1, so the main window takes input again after the dialog.
    EXPECT_EQ(std::get<std::int32_t>(main().form().get("Enabled")), -1); // enabled again
}
