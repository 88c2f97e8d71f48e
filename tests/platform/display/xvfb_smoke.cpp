// The X server smoke test: windemo runs under Xvfb on the SDL display, xdotool clicks and types
// into it like a user, windemo writes a screenshot of itself; then its log must show the click
// and the keys, and the screenshot the demo's colours.
//
// Without Xvfb or xdotool the test is skipped with the reason, except in CI (CI=true), where
// the tools are part of the build's dependencies and their absence is a failure. Every process
// started here is bounded in time and killed at the end, whatever happened.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::findProgram;
using testsupport::inCi;
using testsupport::readUntil;
using Child = testsupport::ChildProcess;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    unsigned rgb(int x, int y) const {
        const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
};

bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until the file holds `needle`.
bool waitForText(const std::string& path, const std::string& needle, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (readText(path).find(needle) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST(XvfbSmoke, WindemoTakesAClickAndKeysAndShowsItself) {
    const std::string xvfb = findProgram("Xvfb");
    const std::string xdotool = findProgram("xdotool");
    if (xvfb.empty() || xdotool.empty()) {
        const std::string reason = std::string("the X server smoke test needs ") +
                                   (xvfb.empty() ? "Xvfb " : "") + (xdotool.empty() ? "xdotool " : "") +
                                   "(scripts/deps.sh installs them)";
        if (inCi()) FAIL() << reason;
        GTEST_SKIP() << reason;
    }

    // Xvfb picks a free display itself and tells its number once it accepts clients.
    int displayPipe[2];
    ASSERT_EQ(pipe(displayPipe), 0);
    fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
    Child server;
    ASSERT_TRUE(server.start({xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                              "1024x768x24", "-nolisten", "tcp", "-noreset"}));
    close(displayPipe[1]);
    std::string displayNumber;
    const auto serverDeadline = Clock::now() + std::chrono::seconds(15);
    while (displayNumber.find('\n') == std::string::npos && Clock::now() < serverDeadline) {
        pollfd p{displayPipe[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buffer[32];
            const ssize_t n = read(displayPipe[0], buffer, sizeof buffer);
            if (n <= 0) break;
            displayNumber.append(buffer, std::size_t(n));
        }
    }
    close(displayPipe[0]);
    ASSERT_NE(displayNumber.find('\n'), std::string::npos) << "Xvfb did not start";
    displayNumber.erase(displayNumber.find('\n'));
    setenv("DISPLAY", (":" + displayNumber).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("TOLVERA_DISPLAY");
    setenv("TOLVERA_SCALE", "1", 1);

    testsupport::TempDir dir;
    const std::string log = dir.file("windemo.log");
    const std::string shot = dir.file("windemo.png");
    Child demo;
    ASSERT_TRUE(demo.start({TOLVERA_WINDEMO, "--log", log, "--screenshot", shot, "--timeout", "60"}));

    int status = 0;
    const std::string found =
        testsupport::runProgram({xdotool, "search", "--sync", "--onlyvisible", "--name", "Tolvera window demo"},
            std::chrono::seconds(20), status);
    ASSERT_EQ(status, 0) << "the demo's window did not appear; log:\n" << readText(log);
    const std::string window = found.substr(0, found.find('\n'));
    ASSERT_TRUE(waitForText(log, "ready", std::chrono::seconds(10)));

    auto xdo = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv{xdotool};
        argv.insert(argv.end(), args.begin(), args.end());
        int rc = 0;
        testsupport::runProgram(argv, std::chrono::seconds(10), rc);
        EXPECT_EQ(rc, 0) << "xdotool " << args.front();
    };
    // With no window manager the native window is the client area: window coordinates are client ones.
    xdo({"mousemove", "--window", window, "200", "200", "click", "1"});
    xdo({"mousemove", "--window", window, "60", "40", "click", "1"});
    xdo({"windowfocus", "--sync", window});
    xdo({"type", "--delay", "30", "Hi5"});
    xdo({"key", "F2"});
    int secondStatus = 0;
    testsupport::runProgram({xdotool, "search", "--onlyvisible", "--name", "Second window"}, std::chrono::seconds(10),
        secondStatus);
    EXPECT_EQ(secondStatus, 0) << "the second window is not on the screen";
    ASSERT_TRUE(waitForText(log, "screenshot", std::chrono::seconds(10))) << readText(log);

    const std::string text = readText(log);
    EXPECT_NE(text.find("click main left 200,200 screen 240,240"), std::string::npos) << text;
    EXPECT_NE(text.find("click red left 49,29"), std::string::npos) << text; // inside the panel's border
    const auto h = text.find("char 72"), i = text.find("char 105"), five = text.find("char 53");
    EXPECT_TRUE(h != std::string::npos && i != std::string::npos && five != std::string::npos && h < i &&
                i < five)
        << text;
    EXPECT_NE(text.find("keydown 113"), std::string::npos) << text; // F2

    Picture picture;
    ASSERT_TRUE(readPng(shot, picture)) << shot;
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 260);
    if (picture.width == 400 && picture.height == 260) {
        EXPECT_EQ(picture.rgb(70, 40), 0xC80000u);   // the red panel
        EXPECT_EQ(picture.rgb(200, 40), 0x00A000u);  // green
        EXPECT_EQ(picture.rgb(330, 40), 0x0000C8u);  // blue
        EXPECT_EQ(picture.rgb(15, 15), 0xFFFFFFu);   // the red panel's white frame
        EXPECT_EQ(picture.rgb(10, 10), 0x000000u);   // its border
        EXPECT_EQ(picture.rgb(200, 200), 0xC0C0C0u); // the main window's background
        EXPECT_EQ(picture.rgb(380, 105), 0xFFFFFFu); // the text line
        int dark = 0;                                // the text line's characters
        for (int y = 91; y < 113; ++y)
            for (int x = 11; x < 200; ++x)
                dark += picture.rgb(x, y) < 0x404040u;
        EXPECT_GT(dark, 20);
    }

    // The user moves the window: USER follows, so the same client point is elsewhere on the screen.
    xdo({"windowmove", "--sync", window, "100", "80"});
    xdo({"mousemove", "--window", window, "200", "200", "click", "1"});
    EXPECT_TRUE(waitForText(log, "click main left 200,200 screen 300,280", std::chrono::seconds(10)))
        << readText(log);

    xdo({"key", "ctrl+q"});
    EXPECT_EQ(demo.wait(std::chrono::seconds(10)), 0) << readText(log);
}
