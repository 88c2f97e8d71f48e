// The pictures of every window of the setup program for the user guide. It serves Program
// Manager's group list itself, so it runs with the other tests that serve that name themselves,
// apart from the ones that use the platform's own Program Manager.
#include "installer/session.h"
#include "installer/zyrsetup.h"
#include "platform/dde.h"
#include "tests/installer/installer_windows.h"

namespace {

using namespace installertest;

// The pictures of every window for the user guide (docs/installer-*.png), with what a user sees:
// a distribution on /media/cdrom and the home folder /home/user. The windows are shown as the ones
// before them show them, without the steps that would touch those folders (the destination is not
// made, nothing is copied).
TEST(SetupProgramPictures, EveryWindowAsAUserSeesIt) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    setenv("HOME", "/home/user", 1); // read only for the default destination's "~"
    platform::dde::ServerHandlers groups;
    groups.request = [](const std::string&, const std::string& item) -> std::optional<std::string> {
        if (item != "Groups") return std::nullopt;
        return std::string("Main\r\nAccessories\r\nGames\r\nStartUp");
    };
    auto programManager = platform::dde::Server::start("Progman", {"ProgMan"}, groups);
    ASSERT_TRUE(programManager);
    User user;
    user.when("NameF", [](host::Form& f) {
        typeInto(f, "FName", "Doe, Jane");
        typeInto(f, "Company", "Doe & Sons");
        saveScreenshot(f.hwnd(), "installer-name.png");
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("YesNoQuestion", [](host::Form& f) {
        saveScreenshot(f.hwnd(), "installer-question.png");
        click(f, "YesButton");
    });
    user.when("SourceForm", [](host::Form& f) {
        EXPECT_EQ(textOf(f, "Directory"), "/media/cdrom");
        saveScreenshot(f.hwnd(), "installer-source.png");
        click(f, "OkButton");
    });
    user.when("DirForm", [](host::Form& f) {
        EXPECT_EQ(textOf(f, "Directory"), "/home/user/tolvera");
        typeInto(f, "Directory", "/proc/no/such/place");
        click(f, "OkButton");
    });
    user.when("MessageForm", [](host::Form& f) {
        saveScreenshot(f.hwnd(), "installer-message.png");
        click(f, "OkButton");
    });
    user.when("DirForm", [](host::Form& f) {
        typeInto(f, "Directory", "/home/user/Tolvera");
        saveScreenshot(f.hwnd(), "installer-destination.png");
        // What "&Ok" does once the folder is there, without making it.
        installer::session().destination = "/home/user/Tolvera";
        host::form("InstallForm").show();
        f.unload();
    });
    user.when("InstallForm", [](host::Form& f) {
        EXPECT_EQ(textOf(f, "DestinationPath", "Caption"), "/home/user/Tolvera");
        saveScreenshot(f.hwnd(), "installer-install.png");
        f.hide(); // as after the last file
        host::form("GroupForm").show();
        f.unload();
    });
    user.when("GroupForm", [](host::Form& f) {
        saveScreenshot(f.hwnd(), "installer-group.png");
        click(f, "SkipButton");
    });
    ASSERT_TRUE(installer::startSetupProgram("/media/cdrom/"));
    testdisplay::pumpUntilIdle();
    saveScreenshot(host::form("ImpressForm").hwnd(), "installer-splash.png");
    testdisplay::advanceClock(5000);
    ASSERT_TRUE(user.runUntilDone()) << "stuck before " << user.next();
    host::Form& bye = host::form("ByeForm");
    ASSERT_TRUE(bye.visible());
    saveScreenshot(bye.hwnd(), "installer-bye.png");
    click(bye, "ExitButton");
    testdisplay::pumpUntilIdle();
}

} // namespace
