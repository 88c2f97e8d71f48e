// SETUP on the test display: its sequence over a distribution made by the builder, its failures,
// its window and backdrop.
#include "setup/dialogs.h"
#include "setup/setup_window.h"
#include "tests/installer/installer_windows.h"

namespace {

using namespace installertest;

// The dialog SETUP shows when something fails: its text, and OK pressed.
struct FailureWatch {
    FailureWatch() {
        platform::dialogs::setIdleHook([this](HWND dialog) {
            char buffer[1024] = {};
            GetDlgItemText(dialog, 100, buffer, sizeof buffer);
            text = buffer;
            ++shown;
            HWND ok = GetDlgItem(dialog, setup::kCloseCommand);
            RECT r;
            GetClientRect(ok, &r);
            testdisplay::clickWindow(ok, r.right / 2, r.bottom / 2);
        });
    }
    std::string text;
    int shown = 0;
};

// SETUP's window as WinMain makes it, its sequence over the distribution.
setup::Outcome runSetup(const Environment& env, const std::string& sourceDirectory, HWND* window = nullptr) {
    const HINSTANCE instance = platform::programInstance();
    setup::registerSetupClass(instance);
    setup::registerDialogs(instance);
    const setup::SetupPaths paths{env.root.file("win"), sourceDirectory + "/"};
    setup::testing::setPaths(&paths);
    HWND main = setup::createSetupWindow(instance);
    testdisplay::pumpUntilIdle();
    setup::testing::setPaths(nullptr);
    if (window) *window = main;
    return setup::Outcome(setup::testing::lastOutcome());
}

TEST(Setup, ExpandsTheWorkingFilesReplacingOlderOnesAndStartsTheSetupProgram) {
    Environment env;
    Distribution dist(env.root);
    writeFileBytes(env.win("VBRUN300.DLL"), "an older run time");
    HWND main;
    ASSERT_EQ(runSetup(env, dist.dir, &main), setup::Outcome::Started);
    EXPECT_EQ(readFileBytes(env.win("VBRUN300.DLL")), readFileBytes(env.root.file("RUNTIME")));
    EXPECT_EQ(readFileBytes(env.win("_THREE.VBX")), readFileBytes(env.root.file("THREE")));
    EXPECT_EQ(readFileBytes(env.win("_GAUG.VBX")), readFileBytes(env.root.file("GAUGE")));
    EXPECT_EQ(readFileBytes(env.win("ZZZZ.TXT")).substr(0, 31), "\"Tolvera\",\"~/tolvera\",\"Tolvera\"");
    EXPECT_EQ(GetProp(GetDesktopWindow(), "ZYRSetupHwnd").value(), main.value());
    // The stand-in setup program ran from the Windows directory.
    ASSERT_TRUE(waitForFile(env.win("loader-started.txt")));
    EXPECT_EQ(readFileBytes(env.win("loader-started.txt")), env.win("ZYRSETUP.EXE"));
    EXPECT_EQ(platform::lz::openHandleCount(), 0u);

    // The close request ends the window (and posts the quit message).
    PostMessage(main, setup::kCloseRequest, 0, 0);
    testdisplay::pumpUntilIdle();
    EXPECT_FALSE(IsWindow(main));
}

TEST(Setup, TheCommandLineNamesTheSetupProgramAndTheDistributionDirectory) {
    EXPECT_EQ(setup::setupProgramCommandLine({"/home/jane/.config/tolvera/windows", "/media/disk1/"}),
              "/home/jane/.config/tolvera/windows/ZYRSETUP.EXE /media/disk1/");
    EXPECT_EQ(setup::setupProgramCommandLine({"/w", "/"}), "/w/ZYRSETUP.EXE /"); // a distribution at the root
    EXPECT_EQ(platform::splitCommandLine(setup::setupProgramCommandLine({"/my win", "/my disk/"})),
              (std::vector<std::string>{"/my win/ZYRSETUP.EXE", "/my disk/"}));
}

TEST(Setup, AMissingOrDamagedFileOrAFailedExpansionEndsSetupNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(const Distribution&, const Environment&)> spoil;
        const char* named;
        bool beforeTheSetupProgram;
    } cases[] = {
        {"a missing working file", [](const Distribution& d, const Environment&) { fs::remove(d.dir + "/WRKSET.003"); },
         "WRKSET.003", true},
        {"a damaged product file",
         [](const Distribution& d, const Environment&) { writeFileBytes(d.dir + "/README.TXT", "Read me!\r\n"); },
         "README.TXT", false},
        {"no file list", [](const Distribution& d, const Environment&) { fs::remove(d.dir + "/SETUP.LST"); },
         "SETUP.LST", true},
        {"a Windows directory that cannot take the script",
         [](const Distribution&, const Environment& e) { fs::create_directory(e.win("ZZZZ.TXT")); },
         "Working file 4 of 5 (WRKSET.005)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment env;
        Distribution dist(env.root);
        c.spoil(dist, env);
        FailureWatch failure;
        HWND main;
        EXPECT_EQ(runSetup(env, dist.dir, &main), setup::Outcome::Failed);
        EXPECT_EQ(failure.shown, 1);
        EXPECT_NE(failure.text.find(c.named), std::string::npos) << failure.text;
        EXPECT_FALSE(IsWindow(main));
        if (c.beforeTheSetupProgram) {
            EXPECT_FALSE(fs::exists(env.win("ZYRSETUP.EXE")));
        }
        EXPECT_FALSE(GetProp(GetDesktopWindow(), "ZYRSetupHwnd"));
    }
}

TEST(Setup, TheWindowRunsItsSequenceOnceAndASecondStartRunsItsOwn) {
    Environment env;
    // SETUP's own directory is the test's: no distribution there, so each sequence ends with the
    // failure box; what counts is how often it runs.
    FailureWatch failure;
    const HINSTANCE instance = platform::programInstance();
    setup::registerSetupClass(instance);
    setup::registerDialogs(instance);
    HWND first = setup::createSetupWindow(instance);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(failure.shown, 1);
    EXPECT_FALSE(IsWindow(first));
    MSG quit; // the first program would end here; the second is another program
    while (PeekMessage(&quit, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }

    // A window that survives its sequence (the script was started) ignores later repaints.
    setup::registerSetupClass(instance); // registered already: nothing happens
    HWND second = setup::createSetupWindow(instance);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(failure.shown, 2) << "a second start runs its own sequence";
    EXPECT_EQ(setup::testing::lastOutcome(), int(setup::Outcome::Failed));
    EXPECT_FALSE(IsWindow(second));
}

TEST(Setup, TheBackdropIsBandsOfBlueAndRepaintsDoNotRepeatTheSequence) {
    Environment env;
    Distribution dist(env.root);
    HWND main;
    ASSERT_EQ(runSetup(env, dist.dir, &main), setup::Outcome::Started);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(testdisplay::windowPixel(main, 1023, 767), RGB(0, 0, 250)); // the outer band
    EXPECT_EQ(testdisplay::windowPixel(main, 1023 - 5, 100), RGB(0, 0, 249));
    // 220 bands of 5 pixels do not reach the left edge of a 1024-pixel screen: band 204 is there.
    EXPECT_EQ(testdisplay::windowPixel(main, 0, 0), RGB(0, 0, 46));
    saveScreenshot(main, "setup-backdrop.png");
    fs::remove(env.win("ZYRSETUP.EXE"));
    InvalidateRect(main, nullptr, TRUE);
    testdisplay::pumpUntilIdle();
    EXPECT_FALSE(fs::exists(env.win("ZYRSETUP.EXE"))) << "a repaint ran the sequence again";
    DestroyWindow(main);
}

} // namespace
