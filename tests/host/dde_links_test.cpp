// DDE links between two programs: the peer (dde_links_peer) serves a form as a source; the
// controls of this program link to it.
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/dde_links.h"
#include "platform/clock.h"
#include "tests/host/dde_peer.h"
#include "tests/host/forms_fixture.h"

namespace {

using ddetest::Peer;

// Each test starts a second program, the peer, which serves text boxes over DDE, and links a text
// box of this process to it. SetUp waits for the peer and loads the client form; linkTo then opens
// a link, and the tests change the peer through lines on its input and watch the box. Updates
// arrive only while this process pumps its DDE work, as boxShows does and as the peer object does
// while waiting for a line. The last test needs no peer and checks only the parsing of link text.
class DdeLinksTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // The process id and the counter keep the name unique, so a link cannot reach the peer of
        // another test or of a test run beside this one.
        application = "DdePeer" + std::to_string(getpid()) + "x" + std::to_string(++counter);
        peer = std::make_unique<Peer>(application);
        // The peer prints this only after its form has become a source; a link tried earlier could
        // find nobody serving.
        ASSERT_EQ(peer->line(), "ready");
        form = &define("Begin Form ClientForm" + std::to_string(counter) +
                       "\n Begin TextBox Box\n End\n Begin TextBox Spare\n Top = 600\n End\nEnd");
        form->load();
        box = form->control("Box");
    }
    void TearDown() override {
        // The link is closed while the peer still runs. The peer is ended next, and the base class
        // clears up the forms last.
        host::dde::setLinkMode(box, 0);
        peer.reset();
        FormsTest::TearDown();
    }
    // Pumps until the box shows `expected` (or 5 s pass).
    bool boxShows(const std::string& expected) {
        for (int i = 0; i < 500; ++i) {
            if (text(box) == expected) return true;
            host::dde::pump(10);
            testdisplay::pumpUntilIdle();
        }
        return text(box) == expected;
    }
    void linkTo(const std::string& item, int mode) {
        host::dde::setLinkTopic(box, application + "|Sheet");
        host::dde::setLinkItem(box, item);
        // The mode comes last because setting it opens the link, using the topic and item given
        // before.
        host::dde::setLinkMode(box, mode);
    }
    static inline int counter = 0;
    std::string application;
    std::unique_ptr<Peer> peer;
    host::Form* form = nullptr;
    HCTL box;
};

TEST_F(DdeLinksTest, AutomaticLinkShowsTheValueAndFollowsChanges) {
    int opened = 0;
    form->on("Box", "LinkOpen", [&](host::EventArgs&) { ++opened; });
    linkTo("Field", host::dde::vbLinkAutomatic);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(text(box), "first");
    EXPECT_EQ(host::dde::linkMode(box), host::dde::vbLinkAutomatic);
    peer->send("set Field second value");
    EXPECT_TRUE(boxShows("second value"));
    // The box is not linked to Other, so this does not show yet. The peer handles its lines in
    // order, so once "third" has arrived, Other is known to be set as well.
    peer->send("set Other unrelated");
    peer->send("set Field third");
    EXPECT_TRUE(boxShows("third"));
    // Moving the link to another item shows that one.
    host::dde::setLinkItem(box, "Other");
    EXPECT_EQ(text(box), "unrelated");
}

TEST_F(DdeLinksTest, ManualLinkChangesOnlyOnRequest) {
    linkTo("Field", host::dde::vbLinkManual);
    // A manual link opens without fetching the value.
    EXPECT_EQ(text(box), "");
    host::dde::linkRequest(box);
    EXPECT_EQ(text(box), "first");
    peer->send("set Field later");
    // The reply proves that the peer has already made the change, so an unchanged box is not just
    // a late one.
    peer->send("get Field");
    ASSERT_EQ(peer->line(), "value Field later");
    // Twenty rounds of 5 ms leave about 100 ms for an unwanted update to come in.
    for (int i = 0; i < 20; ++i) host::dde::pump(5);
    EXPECT_EQ(text(box), "first");
    host::dde::linkRequest(box);
    EXPECT_EQ(text(box), "later");
}

TEST_F(DdeLinksTest, NotifyLinkRaisesLinkNotify) {
    int notices = 0;
    form->on("Box", "LinkNotify", [&](host::EventArgs&) {
        ++notices;
        // The notice only tells of a change; the new text comes with this request.
        host::dde::linkRequest(box);
    });
    linkTo("Field", host::dde::vbLinkNotify);
    peer->send("set Field noticed");
    EXPECT_TRUE(boxShows("noticed"));
    EXPECT_GE(notices, 1);
}

TEST_F(DdeLinksTest, ExecuteAndPokeReachTheSource) {
    linkTo("Other", host::dde::vbLinkManual);
    host::dde::linkExecute(box, "[Dial(555)]");
    EXPECT_EQ(peer->line(), "execute [Dial(555)]");
    // The peer refuses commands that begin with "refuse", and the refusal comes back as error 285.
    // It prints the command before it answers, so the line can still be read below.
    EXPECT_EQ(raisedBy([&] { host::dde::linkExecute(box, "refuse this"); }).number, 285);
    EXPECT_EQ(peer->line(), "execute refuse this");

    host::setProperty(box, "Text", std::string("poked in"));
    host::dde::linkPoke(box);
    peer->send("get Other");
    EXPECT_EQ(peer->line(), "value Other poked in");
}

TEST_F(DdeLinksTest, ErrorsOfOpeningAndUsingLinks) {
    // The checks go from no link at all (293), through a topic without a bar (297) and an
    // application nobody serves (282), to a source that lacks the item (285). A mode out of range
    // raises 380.
    EXPECT_EQ(raisedBy([&] { host::dde::linkRequest(box); }).number, 293);
    host::dde::setLinkTopic(box, "no bar here");
    EXPECT_EQ(raisedBy([&] { host::dde::setLinkMode(box, 1); }).number, 297);
    host::dde::setLinkTopic(box, "NobodyServes" + std::to_string(getpid()) + "|Sheet");
    EXPECT_EQ(raisedBy([&] { host::dde::setLinkMode(box, 1); }).number, 282);
    EXPECT_EQ(host::dde::linkMode(box), 0);
    host::dde::setLinkTopic(box, application + "|Sheet");
    host::dde::setLinkItem(box, "NoSuchControl");
    EXPECT_EQ(raisedBy([&] { host::dde::setLinkMode(box, 1); }).number, 285);
    EXPECT_EQ(raisedBy([&] { host::dde::setLinkMode(box, 4); }).number, 380);
}

TEST_F(DdeLinksTest, SourceEndingClosesTheLink) {
    int closed = 0;
    form->on("Box", "LinkClose", [&](host::EventArgs&) { ++closed; });
    linkTo("Field", host::dde::vbLinkAutomatic);
    peer->send("quit");
    // The end of the source is noticed only while pumping, so the loop pumps until the link is
    // closed or about 5 s have passed.
    for (int i = 0; i < 500 && host::dde::linkOpen(box); ++i) host::dde::pump(10);
    EXPECT_FALSE(host::dde::linkOpen(box));
    EXPECT_EQ(host::dde::linkMode(box), 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(DdeLinksTest, PasteLinkMakesAnAutomaticLink) {
    host::Clipboard::Clear();
    EXPECT_EQ(raisedBy([&] { host::dde::pasteLink(box); }).number, 294);
    // The text the peer's copyLink would give for its Field.
    host::Clipboard::SetData(host::dde::linkClipboardFormat(), application + "|Sheet!Field");
    // The text is split at the bar and the exclamation mark: the part before "!" becomes the topic
    // and "Field" the item, and the link opens at once.
    host::dde::pasteLink(box);
    EXPECT_EQ(host::dde::linkMode(box), host::dde::vbLinkAutomatic);
    EXPECT_EQ(host::dde::linkTopic(box), application + "|Sheet");
    EXPECT_EQ(host::dde::linkItem(box), "Field");
    EXPECT_EQ(text(box), "first");
    peer->send("set Field pasted");
    EXPECT_TRUE(boxShows("pasted"));
}

TEST_F(DdeLinksTest, CopyLinkNamesTheSourceControl) {
    host::App::setTitle("CopyLinkApp" + std::to_string(getpid()));
    // The copied text is put together from the application's title, this topic and the control's
    // name.
    host::dde::setFormLinkTopic(*form, "Info");
    host::dde::copyLink(form->control("Spare"));
    EXPECT_EQ(host::Clipboard::GetText(int(host::dde::linkClipboardFormat())),
              "CopyLinkApp" + std::to_string(getpid()) + "|Info!Spare");
    // The title is not part of the form, so it would otherwise stay set for later tests.
    host::App::setTitle("");
}

TEST(DdeLinkText, ParsesAndRefuses) {
    host::dde::LinkText t = host::dde::parseLinkText("Tolvera|Info!City");
    EXPECT_EQ(t.application, "Tolvera");
    EXPECT_EQ(t.topic, "Info");
    EXPECT_EQ(t.item, "City");
    // Application, topic and item must all be present and not empty, and the bar must come before
    // the exclamation mark, which the last text breaks.
    for (const char* bad : {"", "Tolvera", "Tolvera|Info", "|Info!City", "Tolvera|!City", "Tolvera|Info!", "A!b|c"})
        EXPECT_EQ(raisedBy([&] { host::dde::parseLinkText(bad); }).number, 294) << bad;
}

} // namespace
