// The contact book under a real X server: started through tolvera.exe as a user starts it, a
// contact typed with the keyboard (F7 for a new record, ENTER from field to field), saved with
// F2, the program left through File, Exit, and the contact then read from the file. Then the
// About box through the loader, closed with its OK button. And the index window dragged by its
// toolbar with the real pointer.
//
// Without Xvfb or xdotool the test is skipped with the reason, except in CI (CI=true). Every
// process started here is bounded in time and stopped at the end, whatever happened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "app/core/database_file.h"
#include "platform/user.h"
#include "tests/loader/program_home.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

using namespace loadertest;
using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::findProgram;

namespace {

// Xvfb on a display it picks itself.
bool startServer(ChildProcess& server, const std::string& xvfb) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    if (!server.start({xvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1024x768x24",
                       "-nolisten", "tcp", "-noreset"}))
        return false;
    close(pipeFds[1]);
    std::string number = testsupport::readUntil(pipeFds[0], "\n", 15s);
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) return false;
    number.erase(number.find('\n'));
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("TOLVERA_SCALE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

class Xdo {
public:
    explicit Xdo(std::string program) : m_program(std::move(program)) {}
    std::string run(std::vector<std::string> args, int* status = nullptr) {
        args.insert(args.begin(), m_program);
        int rc = 0;
        std::string out = testsupport::runProgram(args, 60s, rc); // a loaded machine starts programs slowly
        if (status)
            *status = rc;
        else
            EXPECT_EQ(rc, 0) << "xdotool " << args[1];
        return out;
    }
    std::string window(const std::string& name) { return testsupport::visibleWindow(name); }
    void keys(const std::string& window, std::initializer_list<const char*> keys) {
        EXPECT_TRUE(testsupport::sendKeys(window, {keys.begin(), keys.end()})) << "xdotool key";
    }
    void type(const std::string& window, const std::string& text) {
        run({"windowfocus", "--sync", window});
        run({"type", "--delay", "40", text});
    }

    // The window's place and size on the screen: X, Y, WIDTH and HEIGHT.
    int geometry(const std::string& window, const std::string& name) {
        const std::string out = run({"getwindowgeometry", "--shell", window});
        const std::size_t at = out.find(name + "=");
        return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + name.size() + 1);
    }

private:
    std::string m_program;
};

// Skips (or in CI fails) the test when the X tools are missing; else starts the server.
#define REQUIRE_X_SERVER(server, xdotool)                                                               \
    const std::string xdotool = findProgram("xdotool");                                                 \
    {                                                                                                   \
        const std::string xvfb = findProgram("Xvfb");                                                   \
        if (xvfb.empty() || xdotool.empty()) {                                                          \
            const std::string reason = "this test needs Xvfb and xdotool (scripts/deps.sh installs them)"; \
            if (testsupport::inCi()) FAIL() << reason;                                                  \
            GTEST_SKIP() << reason;                                                                     \
        }                                                                                               \
        ASSERT_TRUE(startServer(server, xvfb)) << "Xvfb did not start";                                 \
    }

} // namespace

TEST(ContactBookXvfb, AContactTypedSavedAndFoundInTheFileAndTheAboutBox) {
    ChildProcess server;
    REQUIRE_X_SERVER(server, xdotool);
    ProgramHome home;
    std::string book = home.writeDatabase("FRIENDS.TDB", {person("Ann", "Lee")});
    Xdo xdo(xdotool);

    ChildProcess loader;
    ASSERT_TRUE(loader.start({home.loader(), book}));
    // The loader ends once the start-up is done (the index window shown too): only then does the
    // user's typing go to the main window.
    ASSERT_EQ(loader.wait(30s), 0);
    std::string main = xdo.window("Tolvera Book - FRIENDS.TDB");
    ASSERT_FALSE(main.empty()) << "the main window did not appear";

    // Without a window manager the native window is the client area: a click into First Name.
    xdo.run({"mousemove", "--window", main, "150", "60", "click", "1"});
    xdo.keys(main, {"F7"});
    xdo.type(main, "Grace");
    xdo.keys(main, {"Return"});
    xdo.type(main, "Hopper");
    xdo.keys(main, {"Return", "Return"});
    xdo.type(main, "US Navy");
    xdo.keys(main, {"Return"});
    xdo.type(main, "1 Naval Yard");
    xdo.keys(main, {"F2"});
    // File, Exit from the keyboard: F10 to the menu bar, F for File, X for Exit.
    xdo.keys(main, {"F10", "f", "x"});
    EXPECT_TRUE(waitForNoContactBook(20s)) << "the contact book did not end";

    tlv::Database db;
    ASSERT_EQ(tlv::openDatabase(db, book).status, tlv::OpenStatus::Opened);
    ASSERT_EQ(db.recordCount(), 2);
    const tlv::ContactRecord& grace = db.record(2);
    EXPECT_EQ(grace.FirstName, "Grace");
    EXPECT_EQ(grace.LastName, "Hopper");
    EXPECT_EQ(grace.Organization, "US Navy");
    EXPECT_EQ(grace.Address, "1 Naval Yard");

    // The About box, as Help, About starts it: the loader again with "AboutDialog" set.
    SetProp(GetDesktopWindow(), "AboutDialog", HANDLE(1));
    ChildProcess about;
    ASSERT_TRUE(about.start({home.loader()}));
    std::string box = xdo.window("About Tolvera for Windows");
    ASSERT_FALSE(box.empty()) << "the About box did not appear";
    xdo.keys(box, {"Return"});
    EXPECT_EQ(about.wait(10s), 0);
    EXPECT_EQ(runningContactBook(), 0u);
}

// The button pressed on the index window's toolbar panel below its buttons, the pointer moved in
// steps, released: the window has moved as far as the pointer.
TEST(ContactBookXvfb, TheIndexWindowFollowsADragOfItsToolbar) {
    ChildProcess server;
    REQUIRE_X_SERVER(server, xdotool);
    ProgramHome home;
    std::string book = home.writeDatabase("FRIENDS.TDB", {person("Ann", "Lee")});
    Xdo xdo(xdotool);
    ChildProcess loader;
    ASSERT_TRUE(loader.start({home.loader(), book}));
    ASSERT_EQ(loader.wait(30s), 0);
    std::string index = xdo.window("Index \\[All\\]");
    ASSERT_FALSE(index.empty()) << "the index window did not appear";

    const int left = xdo.geometry(index, "X"), top = xdo.geometry(index, "Y");
    // Without a window manager the native window is the client area; the toolbar runs down its
    // left edge, its buttons ending above the bottom.
    const int x = left + 12, y = top + xdo.geometry(index, "HEIGHT") - 5;
    xdo.run({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        xdo.run({"mousemove", std::to_string(x + 25 * step), std::to_string(y - 20 * step), "sleep", "0.15"});
    xdo.run({"mouseup", "1", "sleep", "0.3"});
    EXPECT_EQ(xdo.geometry(index, "X") - left, 100);
    EXPECT_EQ(xdo.geometry(index, "Y") - top, -80);

    closeContactBook();
    EXPECT_TRUE(waitForNoContactBook(20s)) << "the contact book did not end";
}
