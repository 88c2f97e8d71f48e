// ZYRSETUP through its windows on the test display: whole installations driven as a user drives
// them, and what goes wrong on the way.
#include "installer/session.h"
#include "installer/zyrsetup.h"
#include "platform/dde.h"
#include "tests/installer/installer_windows.h"

namespace {

using namespace installertest;

// No SetupStandIn is made here, and that is the whole case: without SETUP's window
// startSetupProgram returns false after one tone. The tests below make one before the program
// starts.
TEST(SetupProgram, WithoutSetupsWindowItBeepsAndEnds) {
    Environment env;
    // The tone count runs on through the program, so only the difference from this reading says
    // anything.
    const int tones = testdisplay::toneCount();
    EXPECT_FALSE(installer::startSetupProgram("/media/disk1/"));
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
}

TEST(SetupProgram, AWholeInstallationThroughItsWindows) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    // The space in the folder's name is deliberate: the path must come through whole in the
    // profile, in the loader's start and inside the quotes of the desktop entry's Exec line.
    const std::string destination = env.root.file("home/Tolvera Book");
    fs::create_directories(destination); // an existing destination is accepted
    // Both files are there before the installation so that the checks at the end can tell keeping
    // from replacing: SAMPLE.TDB must still hold these words and OLD.TXT must be gone.
    writeFileBytes(destination + "/SAMPLE.TDB", "the user's own database");
    writeFileBytes(destination + "/OLD.TXT", "from an earlier version");

    // The steps are taken in the order they are queued, and all are queued before the start
    // because the windows open while the clock is advanced. They write to locals by reference, so
    // those locals must outlive the run.
    User user;
    std::string question;
    user.when("NameF", [&](host::Form& f) {
        // This has to be looked at before anything is typed: OK is disabled while the name and
        // company are still empty.
        EXPECT_EQ(host::getProperty(f.control("OkButton"), "Enabled"), host::Value(std::int32_t(0)));
        typeInto(f, "FName", "Doe, Jane");
        typeInto(f, "Company", "Doe & Sons");
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("YesNoQuestion", [&](host::Form& f) {
        question = textOf(f, "Question", "Caption");
        click(f, "YesButton");
    });
    user.when("SourceForm", [&](host::Form& f) {
        // The program is started with a slash after the directory, and the window shows it without
        // one.
        EXPECT_EQ(textOf(f, "Directory"), dist.dir);
        EXPECT_EQ(textOf(f, "Prompt", "Caption"),
                  "Please enter the directory path name from which you are installing Tolvera.");
        click(f, "OkButton");
    });
    user.when("DirForm", [&](host::Form& f) {
        EXPECT_EQ(textOf(f, "Directory"), env.root.file("home/tolvera")); // the script's "~/tolvera"
        typeInto(f, "Directory", destination);
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("InstallForm", [&](host::Form& f) {
        EXPECT_EQ(textOf(f, "DestinationPath", "Caption"), destination);
        click(f, "StartButton");
    });
    user.when("GroupForm", [&](host::Form& f) {
        HCTL groups = f.control("Groups");
        EXPECT_EQ(host::getProperty(groups, "ListCount"), host::Value(std::int32_t(1)));
        EXPECT_EQ(textOf(f, "Groups"), "Tolvera"); // a desktop without groups gets the script's
        click(f, "AddButton");
    });

    ASSERT_TRUE(installer::startSetupProgram(dist.dir + "/"));
    host::Form& splash = host::form("ImpressForm");
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(splash.visible());
    // The splash goes by 4000, but the name window is not loaded yet. It comes with the next 1000,
    // which makes the 5000 that other tests advance in one go.
    testdisplay::advanceClock(4000);
    EXPECT_FALSE(splash.visible());
    EXPECT_FALSE(loaded("NameF"));
    testdisplay::advanceClock(1000); // the name window, modal: the user steps run inside it
    // The label shows the "&" as it is typed, not as the mark of an access key.
    EXPECT_EQ(question, "You entered that your name is Doe, Jane and that your company is Doe && Sons.  Is this "
                        "information correct?");
    // A step whose window never came would leave the queue unfinished, and the message then names
    // the window it waited for.
    ASSERT_TRUE(user.runUntilDone()) << "stuck before " << user.next();

    host::Form& bye = host::form("ByeForm");
    ASSERT_TRUE(bye.visible());
    // SETUP is told to close while the closing window is still open, before "Exit Setup" is
    // clicked. By then the desktop property that names SETUP's window must be gone too.
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "ZYRSetupHwnd"));
    EXPECT_EQ(profile("Name"), "Doe, Jane");
    EXPECT_EQ(profile("Company"), "Doe & Sons");
    EXPECT_EQ(profile("InstallDir"), destination);
    // The loader is a program of its own and may write its file a little later, so the test waits
    // for the file before reading the path in it.
    ASSERT_TRUE(waitForFile(env.win("loader-started.txt")));
    EXPECT_EQ(readFileBytes(env.win("loader-started.txt")), destination + "/tolvera.exe");

    EXPECT_EQ(readFileBytes(destination + "/BEVKIT.DLL"), readFileBytes(env.root.file("MODULE")));
    EXPECT_EQ(readFileBytes(destination + "/README.TXT"), "Read me.\r\n");
    EXPECT_EQ(readFileBytes(destination + "/SAMPLE.TDB"), "the user's own database"); // IFNOTEXIST
    EXPECT_FALSE(fs::exists(destination + "/OLD.TXT"));                               // ERASE
    const std::string entry = readFileBytes(env.root.file("data/applications/Tolvera/Tolvera.desktop"));
    EXPECT_NE(entry.find("Exec=\"" + destination + "/tolvera.exe\""), std::string::npos) << entry;

    click(bye, "ExitButton");
    testdisplay::pumpUntilIdle();
    // The script goes only when the user leaves the closing window, so this check has to follow
    // the click and the pumping of its messages.
    EXPECT_FALSE(fs::exists(env.win("ZZZZ.TXT")));
    EXPECT_FALSE(loaded("ByeForm"));
    EXPECT_EQ(platform::lz::openHandleCount(), 0u);
}

TEST(SetupProgram, AnInvalidDestinationIsRefusedAndCancelAbortsAfterTheQuestion) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    User user;
    startToSourceWindow(user, dist);
    std::string message;
    // Read after the source window is reached, so that the single tone expected at the end covers
    // the refused path and both abort questions together.
    const int tones = testdisplay::toneCount();
    user.when("SourceForm", [](host::Form& f) { click(f, "OkButton"); });
    // DirForm is queued three times because the same window comes back: first it refuses the path,
    // then Cancel is answered with No, then Cancel with Yes.
    user.when("DirForm", [&](host::Form& f) {
        typeInto(f, "Directory", env.root.file("no/such/place"));
        click(f, "OkButton");
    });
    user.when("MessageForm", [&](host::Form& f) {
        message = textOf(f, "Message", "Caption");
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("DirForm", [](host::Form& f) { click(f, "CancelButton"); });
    user.when("YesNoQuestion", [](host::Form&) { testdisplay::pressKey(VK_ESCAPE); }); // No: stays
    user.when("DirForm", [](host::Form& f) { click(f, "CancelButton"); });
    user.when("YesNoQuestion", [](host::Form& f) { click(f, "YesButton"); });
    ASSERT_TRUE(user.runUntilDone()) << "stuck before " << user.next();
    EXPECT_EQ(message, "The path you specified is invalid.  You must provide a valid directory path name.");
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
    // The refusal must leave nothing behind, not even the first folder of "no/such/place".
    EXPECT_FALSE(fs::exists(env.root.file("no")));
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(loaded("DirForm"));
}

TEST(SetupProgram, LeavingFromTheNameWindowEndsTheProgramThere) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    User user;
    user.when("NameF", [](host::Form& f) { testdisplay::userCloseWindow(f.hwnd()); });
    user.when("YesNoQuestion", [](host::Form& f) { click(f, "YesButton"); });
    ASSERT_TRUE(installer::startSetupProgram(dist.dir + "/"));
    // One advance takes the program past the splash and into the name window, where the queued
    // steps run.
    testdisplay::advanceClock(5000);
    ASSERT_TRUE(user.runUntilDone()) << "stuck before " << user.next();
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    // The check is for loaded, not visible, so a splash that was merely hidden would fail it.
    // SourceForm must not have been opened at all.
    for (const char* window : {"ImpressForm", "NameF", "SourceForm"}) EXPECT_FALSE(loaded(window)) << window;
}

TEST(SetupProgram, TheCloseBoxOfAWindowAsksAsCancelDoesAndTellsSetup) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    User user;
    std::vector<std::string> questions;
    auto closeBox = [](host::Form& f) { testdisplay::userCloseWindow(f.hwnd()); };
    // These two steps must be queued before startToSourceWindow, which starts the program itself
    // and adds its own steps behind them.
    user.when("NameF", closeBox);
    user.when("YesNoQuestion", [&](host::Form& f) {
        questions.push_back(textOf(f, "Question", "Caption"));
        closeBox(f); // the question's close box is No
    });
    startToSourceWindow(user, dist); // the name window again, then the source window
    // Answering No must not have told SETUP anything; the one request comes only after the Yes
    // below.
    EXPECT_EQ(SetupStandIn::closeRequests, 0);
    user.when("SourceForm", closeBox);
    user.when("YesNoQuestion", [&](host::Form& f) {
        questions.push_back(textOf(f, "Question", "Caption"));
        click(f, "YesButton");
    });
    ASSERT_TRUE(user.runUntilDone()) << "stuck before " << user.next();
    // Two equal entries show that the name window and the source window ask the same question.
    EXPECT_EQ(questions, std::vector<std::string>(2, "Are you sure you want to abort installation?"));
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(loaded("SourceForm"));
    EXPECT_FALSE(loaded("NameF"));
}

} // namespace
