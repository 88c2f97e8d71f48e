// DDE links written in form descriptions: a control's link opens after Load and follows its
// source; a form whose description makes it a source serves its controls from its Load on, and
// their changes reach the clients.
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/dde_links.h"
#include "platform/dde.h"
#include "tests/host/dde_peer.h"
#include "tests/host/forms_fixture.h"

namespace {

using ddetest::Peer;

class DdeFormsTest : public FormsTest {
protected:
    void TearDown() override {
        host::App::setTitle("");
        FormsTest::TearDown();
    }
    std::string unique(const std::string& stem) { return stem + std::to_string(getpid()) + "x" + std::to_string(++counter); }
    // Pumps until `done` holds (or 5 s pass).
    template <class F> static bool pumpUntil(F&& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            host::dde::pump(10);
            testdisplay::pumpUntilIdle();
        }
        return done();
    }
    static inline int counter = 0;
};

TEST_F(DdeFormsTest, DescribedLinksOpenAfterLoadAndFollowThePeer) {
    const std::string application = unique("DdeFormsPeer");
    Peer peer(application);
    ASSERT_EQ(peer.line(), "ready");
    host::Form& f = define("Begin Form " + unique("Client") + R"(
   Begin TextBox Hot
      LinkTopic = ")" + application + R"(|Sheet"
      LinkItem  = "Field"
      LinkMode  = 1
   End
   Begin TextBox Cold
      Top       = 600
      LinkTopic = ")" + application + R"(|Sheet"
      LinkItem  = "Other"
      LinkMode  = 2
   End
   Begin TextBox Plain
      Top       = 1200
      LinkTopic = ")" + application + R"(|Sheet"
   End
End)");
    int opened = 0, closed = 0, changes = 0;
    bool openDuringLoad = true;
    f.on("Form", "Load", [&](host::EventArgs&) { openDuringLoad = host::dde::linkOpen(f.control("Hot")); });
    f.on("Hot", "LinkOpen", [&](host::EventArgs&) { ++opened; });
    f.on("Hot", "LinkClose", [&](host::EventArgs&) { ++closed; });
    f.on("Hot", "Change", [&](host::EventArgs&) { ++changes; });
    f.load();
    HCTL hot = f.control("Hot"), cold = f.control("Cold"), plain = f.control("Plain");

    // The links open after Load, not during it.
    EXPECT_FALSE(openDuringLoad);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host::dde::linkMode(hot), host::dde::vbLinkAutomatic);
    EXPECT_EQ(host::dde::linkTopic(hot), application + "|Sheet");
    EXPECT_EQ(host::dde::linkItem(hot), "Field");
    EXPECT_EQ(text(hot), "first");
    EXPECT_GE(changes, 1);
    EXPECT_EQ(host::dde::linkMode(cold), host::dde::vbLinkManual);
    EXPECT_EQ(text(cold), "");
    EXPECT_EQ(host::dde::linkMode(plain), host::dde::vbLinkNone);
    EXPECT_FALSE(host::dde::linkOpen(plain));

    peer.send("set Field from the peer");
    EXPECT_TRUE(pumpUntil([&] { return text(hot) == "from the peer"; }));

    // The manual link: LinkRequest fetches, LinkPoke writes back, LinkExecute reaches the peer.
    host::dde::linkRequest(cold);
    EXPECT_EQ(text(cold), "other");
    host::setProperty(cold, "Text", std::string("poked"));
    host::dde::linkPoke(cold);
    peer.send("get Other");
    EXPECT_EQ(peer.line(), "value Other poked");
    host::dde::linkExecute(cold, "[Open]");
    EXPECT_EQ(peer.line(), "execute [Open]");

    // LinkMode = 0 closes the link; later changes stay out.
    host::dde::setLinkMode(hot, host::dde::vbLinkNone);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(host::dde::linkOpen(hot));
    peer.send("set Field after the close");
    peer.send("get Field");
    EXPECT_EQ(peer.line(), "value Field after the close");
    for (int i = 0; i < 20; ++i) host::dde::pump(5);
    EXPECT_EQ(text(hot), "from the peer");

    // The form loaded again opens its described links again.
    ASSERT_TRUE(f.unload());
    f.load();
    hot = f.control("Hot");
    EXPECT_EQ(host::dde::linkMode(hot), host::dde::vbLinkAutomatic);
    EXPECT_EQ(text(hot), "after the close");
    host::dde::setLinkMode(hot, 0);
}

TEST_F(DdeFormsTest, DescribedLinkThatCannotOpenLeavesTheFormLoaded) {
    const std::string nobody = unique("NobodyServes");
    host::Form& f = define("Begin Form " + unique("Lonely") + R"(
   Begin TextBox Box
      LinkTopic = ")" + nobody + R"(|Sheet"
      LinkItem  = "Field"
      LinkMode  = 1
   End
   Begin TextBox Bad
      LinkTopic = "no bar"
      LinkMode  = 2
   End
End)");
    bool loadRan = false;
    f.on("Form", "Load", [&](host::EventArgs&) { loadRan = true; });
    EXPECT_EQ(raisedBy([&] { f.load(); }).number, 282); // the first failure, after both were tried
    EXPECT_TRUE(loadRan);
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(host::dde::linkMode(f.control("Box")), 0);
    EXPECT_EQ(host::dde::linkMode(f.control("Bad")), 0);
    EXPECT_EQ(raisedBy([&] { host::dde::setLinkMode(f.control("Bad"), 2); }).number, 297);

    host::Form& g = define("Begin Form " + unique("BadMode") + "\n Begin TextBox Box\n LinkMode = 7\n End\nEnd");
    EXPECT_EQ(raisedBy([&] { g.load(); }).number, 380);
    EXPECT_FALSE(g.loaded());
}

TEST_F(DdeFormsTest, DescribedSourceServesItsControlsWhileLoaded) {
    const std::string application = unique("DdeFormsSource");
    host::App::setTitle(application);
    const std::string sourceName = unique("Source");
    host::Form& source = define("Begin Form " + sourceName + R"(
   LinkTopic = "Info"
   LinkMode  = 1
   Begin TextBox Name
      Text = "Ada"
   End
   Begin TextBox Cell
      Index = 0
      Text  = "zero"
   End
   Begin TextBox Cell
      Index = 1
      Text  = "one"
   End
End)");
    std::string executed;
    source.on("Form", "LinkExecute", [&](host::EventArgs& args) {
        executed = host::hlstrText(args.string(0));
        args.integer(1) = 0;
    });
    source.load();
    EXPECT_EQ(source.get("LinkMode"), host::Value(std::int32_t(1)));
    EXPECT_EQ(source.get("LinkTopic"), host::Value(std::string("Info")));
    HCTL name = source.control("Name");

    // A client of this process through the platform's conversations.
    auto conversation = platform::dde::Conversation::connect(application, "Info");
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->request("Name"), std::optional<std::string>("Ada"));
    EXPECT_EQ(conversation->request("Cell(1)"), std::optional<std::string>("one"));
    EXPECT_EQ(conversation->request("Nothing"), std::nullopt);
    std::vector<std::string> notices;
    ASSERT_TRUE(conversation->advise("Name", platform::dde::LinkKind::Hot,
                                     [&](const std::string&, const std::optional<std::string>& v) { notices.push_back(v.value_or("?")); }));
    host::setProperty(name, "Text", std::string("Grace"));
    EXPECT_TRUE(pumpUntil([&] { return !notices.empty(); }));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "Grace");

    // A poke sets the control, an execute raises the form's LinkExecute.
    EXPECT_TRUE(conversation->poke("Cell(0)", "poked"));
    EXPECT_EQ(text(source.control("Cell", 0)), "poked");
    EXPECT_TRUE(conversation->execute("[Save]"));
    EXPECT_EQ(executed, "[Save]");

    // A control of another form linked to it in its description follows it too.
    host::Form& client = define("Begin Form " + unique("Follower") + R"(
   Begin TextBox Copy
      LinkTopic = ")" + application + R"(|Info"
      LinkItem  = "Name"
      LinkMode  = 1
   End
End)");
    client.load();
    HCTL copy = client.control("Copy");
    EXPECT_EQ(text(copy), "Grace");
    host::setProperty(name, "Text", std::string("Hopper"));
    EXPECT_TRUE(pumpUntil([&] { return text(copy) == "Hopper"; }));

    // Unloaded, the form serves no more; loaded again, it serves from its description.
    conversation.reset();
    host::dde::setLinkMode(copy, 0);
    ASSERT_TRUE(source.unload());
    EXPECT_EQ(source.get("LinkMode"), host::Value(std::int32_t(0)));
    EXPECT_FALSE(platform::dde::Conversation::connect(application, "Info", 500));
    source.load();
    conversation = platform::dde::Conversation::connect(application, "Info");
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->request("Name"), std::optional<std::string>("Ada"));
    conversation.reset();

    // The properties set by the program: a new topic, and LinkMode 0 stops serving.
    source.set("LinkTopic", std::string("Other"));
    EXPECT_TRUE(platform::dde::Conversation::connect(application, "Other"));
    source.set("LinkMode", std::int32_t(0));
    EXPECT_FALSE(platform::dde::Conversation::connect(application, "Other", 500));
    EXPECT_EQ(raisedBy([&] { source.set("LinkMode", std::int32_t(2)); }).number, 380);
}

// A source that names its items serves those alone, and with pokes refused a peer can read them
// but change nothing: not the items, not the form's other controls.
TEST_F(DdeFormsTest, ASourceThatNamesItsItemsServesOnlyThoseAndTakesNoPokes) {
    const std::string application = unique("DdeFormsNamed");
    host::App::setTitle(application);
    host::Form& source = define("Begin Form " + unique("Named") + R"(
   LinkTopic = "Info"
   LinkMode  = 1
   Begin TextBox City
      Text = "Lyon"
   End
   Begin Label Command
      Caption = ""
   End
End)");
    host::dde::setFormLinkItems(source, {"city"}, host::dde::Pokes::Refuse);
    source.load();
    auto conversation = platform::dde::Conversation::connect(application, "Info");
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->request("City"), std::optional<std::string>("Lyon"));
    EXPECT_EQ(conversation->request("Command"), std::nullopt);
    EXPECT_FALSE(conversation->advise("Command", platform::dde::LinkKind::Hot,
                                      [](const std::string&, const std::optional<std::string>&) {}));
    EXPECT_FALSE(conversation->poke("City", "Paris"));
    EXPECT_FALSE(conversation->poke("Command", "DelCREC"));
    EXPECT_EQ(text(source.control("City")), "Lyon");
    EXPECT_EQ(std::get<std::string>(host::getProperty(source.control("Command"), "Caption")), "");

    // Loaded again, it still names them.
    conversation.reset();
    ASSERT_TRUE(source.unload());
    source.load();
    conversation = platform::dde::Conversation::connect(application, "Info");
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->request("Command"), std::nullopt);
    EXPECT_EQ(conversation->request("City"), std::optional<std::string>("Lyon"));
}

} // namespace
