// A whole installation under a real X server, driven with xdotool as a user drives it: SETUP.EXE
// from a distribution made the way `make dist` makes it, a fresh Windows directory, home and
// applications folder, the keyboard and the mouse through every window, then the loader started
// from the destination and the contact book it starts from there showing its window, WIN.INI's
// "Tolvera" section, the desktop entry and "ZZZZ.TXT" gone. Once on a bare X server and once under
// a window manager (openbox), which stacks, frames and focuses the windows itself.
//
// Without Xvfb, xdotool, openbox or xprop the test is skipped with the reason, except in CI (CI=true).
// Every process started here is bounded in time and ended at the end, whatever happened.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace {

using testsupport::killProcessesOf;
using testsupport::processesOf;
using testsupport::waitFor;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::findProgram;
using testsupport::readFileBytes;

constexpr int kTwipsPerPixel = 15;

// A point of a window in pixels, from its form description's twips.
std::string pixels(int twips) {
    return std::to_string(twips / kTwipsPerPixel);
}

// The lines of a file, without their line ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class InstallerXvfb : public ::testing::TestWithParam<bool> {
protected:
    bool underWindowManager() const { return GetParam(); }

    void SetUp() override {
        std::vector<std::string> tools{"Xvfb", "xdotool"};
        if (underWindowManager()) tools.insert(tools.end(), {"openbox", "xprop"});
        const std::string reason = testsupport::missingPrograms(tools, "the installer's X server test");
        if (!reason.empty()) {
            if (testsupport::inCi()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(m_server.start()) << "Xvfb did not start";
        if (underWindowManager()) {
            ASSERT_TRUE(testsupport::startWindowManager(m_windowManager)) << "openbox did not come up";
        }
        for (const char* d : {"win", "home", "data", "desktop"})
            fs::create_directories(m_dir.file(d));
        fs::permissions(m_dir.file("desktop"), fs::perms::owner_all, fs::perm_options::replace);
        setenv("TOLVERA_WINDIR", win("").c_str(), 1);
        setenv("HOME", m_dir.file("home").c_str(), 1);
        setenv("XDG_DATA_HOME", m_dir.file("data").c_str(), 1);
        setenv("TOLVERA_DESKTOP_DIR", m_dir.file("desktop").c_str(), 1);
        setenv("TOLVERA_SCALE", "1", 1);
        unsetenv("TOLVERA_HOME");
    }
    void TearDown() override {
        m_setup.stop();
        for (const std::string& program :
             {win("ZYRSETUP.EXE"), destination() + "/tolvera.exe", destination() + "/TLV20.EXE"})
            killProcessesOf(program);
    }

    std::string destination() const { return m_dir.file("home/Tolvera Book"); }

    std::string win(const std::string& name) const { return m_dir.file("win/" + name); }

    static std::string xdo(const std::vector<std::string>& args, int* status = nullptr) {
        return testsupport::xdotool(args, status);
    }

    // The next window with this title that comes up: one not seen before, and not SETUP's
    // backdrop over the whole screen. "" when none came.
    std::string nextWindow(const std::string& title) {
        std::string found;
        waitFor([&] {
            for (const std::string& id :
                 linesOf(xdo({"search", "--onlyvisible", "--name", "^" + title + "$"}))) {
                if (id.empty() || m_seen.count(id)) continue;
                const std::string geometry = xdo({"getwindowgeometry", "--shell", id});
                if (geometry.find("WIDTH=1024\n") != std::string::npos) continue;
                found = id;
                return true;
            }
            return false;
        });
        if (!found.empty()) m_seen.insert(found);
        return found;
    }

    // A click at a point of the window's client area, given in twips as its form describes it.
    void clickAt(const std::string& window, int xTwips, int yTwips) {
        xdo({"mousemove", "--window", window, pixels(xTwips), pixels(yTwips), "click", "1"});
    }
    // Keys one after the other, as xdotool names them ("Home shift+End").
    void keys(const std::string& names) {
        std::vector<std::string> args{"key", "--delay", "30"};
        std::istringstream in(names);
        for (std::string name; in >> name;)
            args.push_back(name);
        xdo(args);
    }
    void type(const std::string& text) { xdo({"type", "--delay", "20", text}); }

    testsupport::XServer m_server;
    testsupport::ChildProcess m_windowManager;
    testsupport::ChildProcess m_setup;
    testsupport::TempDir m_dir;
    std::set<std::string> m_seen;
};

TEST_P(InstallerXvfb, SetupInstallsFromTheDistributionAndStartsTheLoaderFromTheDestination) {
    const std::string dist = TOLVERA_TEST_DISTRIBUTION;
    const std::string destination = this->destination();
    ASSERT_TRUE(m_setup.start({dist + "/SETUP.EXE"}));

    // The name window after the splash: the name, Tab, the company, Enter.
    const std::string name = nextWindow("ZYR Setup");
    ASSERT_FALSE(name.empty()) << "the name window did not come";
    clickAt(name, 2000, 660); // into "Last Name, First Name"
    type("Doe, Jane");
    keys("Tab");
    type("Doe & Sons");
    keys("Return");
    const std::string question = nextWindow("ZYR Setup");
    ASSERT_FALSE(question.empty()) << "the question did not come";
    keys("Return"); // Yes

    const std::string source = nextWindow("ZYR Setup");
    ASSERT_FALSE(source.empty()) << "the source window did not come";
    keys("Return"); // the distribution's directory, as SETUP gave it

    const std::string directory = nextWindow("ZYR Setup");
    ASSERT_FALSE(directory.empty()) << "the destination window did not come";
    clickAt(directory, 2000, 990);
    keys("Home shift+End Delete");
    type(destination);
    keys("Return");

    const std::string install = nextWindow("ZYR Setup");
    ASSERT_FALSE(install.empty()) << "the installation window did not come";
    clickAt(install, 2650 + 900, 2160 + 170); // "Start Installation"

    const std::string group = nextWindow("GroupSetup");
    ASSERT_FALSE(group.empty()) << "the group window did not come";
    keys("Return"); // "&Add Icon to Program Manager Gourp" with the first group

    const std::string bye = nextWindow("ZYR Setup");
    ASSERT_FALSE(bye.empty()) << "the closing window did not come";
    EXPECT_EQ(m_setup.wait(std::chrono::seconds(30)), 0) << "SETUP did not close when told";

    // The loader from the destination starts the contact book from there, which shows its window.
    std::vector<pid_t> book;
    EXPECT_TRUE(waitFor([&] {
        book = processesOf(destination + "/TLV20.EXE");
        return !book.empty();
    })) << "no contact book runs from the destination";
    if (!book.empty()) {
        int rc = 0;
        EXPECT_TRUE(waitFor([&] {
            xdo({"search", "--onlyvisible", "--pid", std::to_string(book.front()), "--name", "."}, &rc);
            return rc == 0;
        })) << "the contact book shows no window";
        kill(book.front(), SIGTERM);
    }
    const std::vector<std::string> ini = linesOf(readFileBytes(win("WIN.INI")));
    const std::vector<std::string> section{"[Tolvera]", "Name=Doe, Jane", "Company=Doe & Sons",
                                           "InstallDir=" + destination};
    EXPECT_NE(std::search(ini.begin(), ini.end(), section.begin(), section.end()), ini.end())
        << readFileBytes(win("WIN.INI"));
    const std::string entry = m_dir.file("data/applications/Tolvera/Tolvera.desktop");
    ASSERT_TRUE(fs::exists(entry)) << "no desktop entry";
    EXPECT_NE(readFileBytes(entry).find("Exec=\"" + destination + "/tolvera.exe\""), std::string::npos)
        << readFileBytes(entry);
    for (const char* file :
         {"TLV20.EXE", "ZIZED.VBX", "BEVKIT.DLL", "tolvera.html", "tolvera-main.png", "SAMPLE.TDB",
          "SAMPLE.CAT"})
        EXPECT_TRUE(fs::exists(destination + "/" + file)) << file;

    clickAt(bye, 5225 + 690, 3360 + 170); // "Exit Setup"
    EXPECT_TRUE(waitFor([&] { return !fs::exists(win("ZZZZ.TXT")); })) << "ZZZZ.TXT is still there";
    int rc = 0;
    EXPECT_TRUE(waitFor([&] {
        xdo({"search", "--onlyvisible", "--name", "^ZYR Setup$"}, &rc);
        return rc != 0;
    })) << "a window of the setup program stayed";
}

INSTANTIATE_TEST_SUITE_P(, InstallerXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderAWindowManager" : "OnABareXServer";
                         });

} // namespace
