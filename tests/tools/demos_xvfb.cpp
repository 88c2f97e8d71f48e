// The demos under a real X server, driven as a user drives them: hostsample says what to try,
// Tab and Shift+Tab move the focus through its form, Alt+N (the "&Name:" label) goes back to the
// name and Alt+L presses "C&lear"; closing the last window of hostsample and of zizedgallery ends
// the program; Esc presses hostsample's Cancel button, and its fixed frame without a maximise box
// reaches the window manager's hints. hostsample's --log tells where the focus went.
//
// Without Xvfb or xdotool the test is skipped with the reason, except in CI (CI=true). Every
// process started here is bounded in time and killed at the end, whatever happened.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class DemosXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason =
            testsupport::missingPrograms({"Xvfb", "xdotool"}, "the demos' X server test");
        if (!reason.empty()) {
            if (testsupport::inCi()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(m_server.start()) << "Xvfb did not start";
        setenv("TOLVERA_SCALE", "1", 1);
    }
    static std::string xdo(const std::vector<std::string>& args, int* status = nullptr) {
        return testsupport::xdotool(args, status);
    }
    // The X window of the first visible window with that title, "" when none came.
    std::string windowNamed(const std::string& title) {
        int rc = 0;
        const std::string found = xdo({"search", "--sync", "--onlyvisible", "--name", title}, &rc);
        return rc == 0 ? found.substr(0, found.find('\n')) : std::string();
    }
    // Waits until the log has `line` after its first `from` lines.
    static bool waitForLine(const std::string& log, const std::string& line, std::size_t from = 0) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = linesOf(log);
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i] == line) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Presses keys on the keyboard (the window has the focus), then waits for the log to say
    // `expected` after what it said before.
    void pressAndExpect(const std::string& keys, const std::string& log, const std::string& expected) {
        const std::size_t before = linesOf(log).size();
        xdo({"key", keys});
        EXPECT_TRUE(waitForLine(log, expected, before))
            << keys << " should give \"" << expected << "\"; the log:\n"
            << testsupport::readFileBytes(log);
    }

    testsupport::XServer m_server;
};

} // namespace

TEST_F(DemosXvfb, HostsampleTabsThroughItsFormAndTakesItsAccessKeys) {
    testsupport::TempDir dir;
    const std::string log = dir.file("hostsample.log");
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    testsupport::ChildProcess sample;
    ASSERT_TRUE(sample.start({TOLVERA_HOSTSAMPLE, "--log", log}, out[1]));
    close(out[1]);
    const std::string said = testsupport::readUntil(out[0], "\n", std::chrono::seconds(20));
    close(out[0]);
    EXPECT_EQ(said.rfind("hostsample: Tab round the controls", 0), 0u) << "one line on what to try: " << said;

    const std::string window = windowNamed("Host Sample");
    ASSERT_FALSE(window.empty()) << "the sample's window did not appear";
    ASSERT_TRUE(waitForLine(log, "ready"));
    xdo({"windowfocus", "--sync", window});
    EXPECT_TRUE(waitForLine(log, "focus NameText")) << "the first tab stop has the focus";
    pressAndExpect("Tab", log, "focus Favourite");
    pressAndExpect("Tab", log, "focus KindOf(0)");
    pressAndExpect("shift+Tab", log, "focus Favourite");
    pressAndExpect("alt+n", log, "focus NameText");
    pressAndExpect("alt+l", log, "status Cleared");
    pressAndExpect("Escape", log, "status Cleared"); // Esc presses the Cancel button, "C&lear"

    // A fixed frame without a maximise box: the window manager is told it may move, minimise and
    // close the window, and draw its border, title, window menu and minimise box only.
    const std::string xprop = testsupport::findProgram("xprop");
    if (xprop.empty()) {
        ADD_FAILURE() << "xprop is missing (scripts/deps.sh installs x11-utils)";
    } else {
        int rc = 0;
        const std::string hints =
            testsupport::runProgram({xprop, "-id", window, "_MOTIF_WM_HINTS"}, std::chrono::seconds(10), rc);
        EXPECT_NE(hints.find("= 0x3, 0x2c, 0x3a, 0x0, 0x0"), std::string::npos) << hints;
    }

    // Closing the window ends the program.
    xdo({"key", "alt+F4"});
    EXPECT_EQ(sample.wait(std::chrono::seconds(10)), 0) << "hostsample still runs after its window closed";
}

TEST_F(DemosXvfb, ZizedgalleryEndsWhenItsWindowIsClosed) {
    testsupport::ChildProcess gallery;
    ASSERT_TRUE(gallery.start({TOLVERA_ZIZEDGALLERY}));
    const std::string window = windowNamed("ZIZED controls");
    ASSERT_FALSE(window.empty()) << "the gallery's window did not appear";
    xdo({"windowfocus", "--sync", window});
    xdo({"key", "alt+F4"});
    EXPECT_EQ(gallery.wait(std::chrono::seconds(10)), 0) << "the gallery still runs after its window closed";
}
