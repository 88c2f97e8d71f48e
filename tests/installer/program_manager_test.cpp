// ZYRSETUP with a Program Manager that refuses: another program serves the name and answers
// nothing. In a test program apart from the ones that use the platform's own Program Manager,
// since a program holds one server of a name.
#include "installer/session.h"
#include "installer/zyrsetup.h"
#include "platform/dde.h"
#include "tests/installer/installer_windows.h"

namespace {

using namespace installertest;

TEST(SetupProgram, ARefusingProgramManagerAndACutScriptAreReported) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    // The script loses its icon count: the group window finds the end of the script.
    std::string script = readFileBytes(env.win("ZZZZ.TXT"));
    script = script.substr(0, script.rfind("1\r\n\"tolvera.exe\""));
    writeFileBytes(env.win("ZZZZ.TXT"), script);
    // Another program serves Program Manager's name and refuses everything.
    auto refusing = platform::dde::Server::start("Progman", {"ProgMan"}, {});
    ASSERT_TRUE(refusing);
    SetupStandIn setupWindow;
    User user;
    startToSourceWindow(user, dist);
    std::vector<std::string> messages;
    auto note = [&](host::Form& f) {
        messages.push_back(textOf(f, "Message", "Caption"));
        click(f, "OkButton");
    };
    user.when("SourceForm", [](host::Form& f) { click(f, "OkButton"); });
    user.when("DirForm", [&](host::Form& f) {
        typeInto(f, "Directory", env.root.file("dest"));
        click(f, "OkButton");
    });
    user.when("InstallForm", [](host::Form& f) { click(f, "StartButton"); });
    user.when("MessageForm", note); // Program Manager cannot be asked for its groups
    user.when("GroupForm", [](host::Form& f) { click(f, "AddButton"); });
    user.when("MessageForm", note); // the script ends before the icons
    ASSERT_TRUE(user.runUntilDone()) << "stuck before " << user.next();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "An error occured while attempting to communicate with Window's Program Manager. You will "
                           "need to create the icon for Tolvera yourself. ");
    EXPECT_NE(messages[1].find("incomplete or damaged"), std::string::npos) << messages[1];
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(loaded("ByeForm"));
    EXPECT_TRUE(fs::exists(env.root.file("dest/tolvera.exe"))) << "the files were copied before";
}

} // namespace
