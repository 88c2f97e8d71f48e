// The menu bar's keyboard on a real X server, driven by xdotool as a user drives it: Alt+R opens
// the Record menu and a letter there chooses its entry; Alt+E, then A opens the cascade "All
// Marked Records" and U chooses in it. Once on a bare X server, where SDL hands the keyboard to
// every window it shows (a menu's popup too, which then made SDL replay ALT and close the menu),
// and once under a window manager (openbox). menusdemo --log says which menus opened and which
// commands came.
//
// Without Xvfb, xdotool, openbox or xprop the test is skipped with the reason, except in CI
// (CI=true). Every process started here is bounded in time and killed at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace {

using testsupport::waitFor;

using Clock = std::chrono::steady_clock;
using testsupport::findProgram;

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class MenusXvfb : public ::testing::TestWithParam<bool> {
protected:
    bool underWindowManager() const { return GetParam(); }

    void SetUp() override {
        std::vector<std::string> tools{"Xvfb", "xdotool"};
        if (underWindowManager()) tools.insert(tools.end(), {"openbox", "xprop"});
        const std::string reason = testsupport::missingPrograms(tools, "the menus' X server test");
        if (!reason.empty()) {
            if (testsupport::inCi()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(m_server.start()) << "Xvfb did not start";
        setenv("TOLVERA_SCALE", "1", 1);
        if (underWindowManager()) {
            ASSERT_TRUE(testsupport::startWindowManager(m_windowManager)) << "openbox did not come up";
        }
        m_log = m_dir.file("menusdemo.log");
        ASSERT_TRUE(m_demo.start({TOLVERA_MENUSDEMO, "--log", m_log}));
        int rc = 0;
        const std::string found =
            testsupport::xdotool({"search", "--sync", "--onlyvisible", "--name", "Lists and menus"}, &rc);
        ASSERT_EQ(rc, 0) << "menusdemo's window did not appear";
        m_window = found.substr(0, found.find('\n'));
        testsupport::xdotool({"windowactivate", "--sync", m_window});
        testsupport::xdotool({"windowfocus", "--sync", m_window});
    }

    // Presses keys, then waits until the log has said `expected` after what it said before.
    void pressAndExpect(const std::string& keys, const std::vector<std::string>& expected) {
        const std::size_t before = linesOf(m_log).size();
        testsupport::xdotool({"key", keys});
        std::vector<std::string> said;
        const bool came = waitFor([&] {
            const std::vector<std::string> lines = linesOf(m_log);
            said.assign(lines.begin() + std::ptrdiff_t(std::min(before, lines.size())), lines.end());
            return said.size() >= expected.size();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // nothing more may follow
        const std::vector<std::string> lines = linesOf(m_log);
        said.assign(lines.begin() + std::ptrdiff_t(std::min(before, lines.size())), lines.end());
        EXPECT_TRUE(came) << keys << ": the log said too little";
        EXPECT_EQ(said, expected) << "after " << keys;
    }

    testsupport::TempDir m_dir;
    testsupport::XServer m_server;
    testsupport::ChildProcess m_windowManager;
    testsupport::ChildProcess m_demo;
    std::string m_log;
    std::string m_window;
};

} // namespace

TEST_P(MenusXvfb, AltLetterOpensTheMenuAndLettersChooseInItAndInItsCascade) {
    pressAndExpect("alt+r", {"popup &Record"});
    pressAndExpect("f", {"command 302"}); // "&Find..."
    pressAndExpect("alt+e", {"popup &Edit"});
    pressAndExpect("a", {"popup &All Marked Records"});
    pressAndExpect("u", {"command 305"}); // "&Unmark All"
    // ALT pressed and released alone enters the bar; a letter then opens its menu.
    pressAndExpect("alt", {});
    pressAndExpect("r", {"popup &Record"});
    pressAndExpect("n", {"command 301"}); // "&Next"
}

INSTANTIATE_TEST_SUITE_P(BareAndUnderWindowManager, MenusXvfb, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareServer";
                         });
