// The loader and the contact book as the user starts them, on SDL's offscreen display: the
// handshake, a second start, the About box, and contact books that end or never answer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/user.h"
#include "tests/loader/program_home.h"
#include "tests/support/child_process.h"

using namespace loadertest;
using namespace std::chrono_literals;
using testsupport::ChildProcess;

namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The programs draw on no screen of the developer's.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Starts the loader with its standard error into a pipe.
    void startLoader(const std::vector<std::string>& arguments = {}) {
        ASSERT_EQ(pipe2(m_errors, O_CLOEXEC), 0);
        std::vector<std::string> argv{home.loader()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ASSERT_TRUE(loader.start(argv, -1, m_errors[1]));
        close(m_errors[1]);
    }
    std::string loaderSays(const std::string& needle) {
        return testsupport::readUntil(m_errors[0], needle, 20s);
    }
    void TearDown() override {
        if (m_errors[0] >= 0) close(m_errors[0]);
    }

    ProgramHome home;
    ChildProcess loader;
    int m_errors[2] = {-1, -1};
};

} // namespace

TEST_F(LoaderTest, StartsTheContactBookWaitsForItAndLeavesItRunning) {
    std::string book = home.writeDatabase("BOOK.TDB", {person("Ann", "Lee")});
    startLoader({book});
    EXPECT_EQ(loader.wait(30s), 0) << "the loader ends once the contact book has told it";
    unsigned window = runningContactBook();
    EXPECT_NE(window, 0u);
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraHwnd")) << "the contact book took the loader's property";

    // A second start brings the running one forward and starts nothing.
    ChildProcess second;
    ASSERT_TRUE(second.start({home.loader()}));
    EXPECT_EQ(second.wait(10s), 0);
    EXPECT_EQ(runningContactBook(), window);
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraHwnd"));

    closeContactBook();
    EXPECT_TRUE(waitForNoContactBook(20s)) << "the contact book did not close";
}

TEST_F(LoaderTest, TheContactBookStartedWithoutTheLoaderEnds) {
    ChildProcess book;
    ASSERT_TRUE(book.start({home.file("TLV20.EXE")}));
    EXPECT_EQ(book.wait(20s), 1);
    EXPECT_EQ(runningContactBook(), 0u);
}

TEST_F(LoaderTest, AContactBookThatEndsEarlyIsReported) {
    home.replaceContactBook("exit 3");
    startLoader();
    EXPECT_NE(loaderSays("exit code 3").find("Tolvera Book ended before its window opened (exit code 3)."),
              std::string::npos);
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraHwnd"));
}

TEST_F(LoaderTest, TheLoaderGivesUpOnAContactBookThatNeverAnswers) {
    home.replaceContactBook("exec sleep 5");
    setenv("TOLVERA_LOADER_TIMEOUT_MS", "600", 1);
    startLoader();
    std::string said = loaderSays("gives up");
    unsetenv("TOLVERA_LOADER_TIMEOUT_MS");
    EXPECT_NE(said.find("did not report that its window opened within 1 seconds"), std::string::npos) << said;
}

TEST_F(LoaderTest, WithAboutDialogSetItShowsTheAboutBoxInstead) {
    home.replaceContactBook("exit 7"); // would be reported if it were started
    SetProp(GetDesktopWindow(), "AboutDialog", HANDLE(1));
    startLoader();
    for (int i = 0; i < 100 && GetProp(GetDesktopWindow(), "AboutDialog"); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "AboutDialog")) << "the loader clears the property";
    EXPECT_EQ(loader.wait(1s), -1) << "the box waits for the user";
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraHwnd"));
}
