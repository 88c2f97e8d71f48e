// The X server smoke test: windemo runs under Xvfb on the SDL display, xdotool clicks and types
// into it like a user, windemo writes a screenshot of itself; then its log must show the click
// and the keys, and the screenshot the demo's colours.
//
// Without Xvfb or xdotool the test is skipped with the reason, except in CI (CI=true), where
// the tools are part of the build's dependencies and their absence is a failure. Every process
// started here is bounded in time and killed at the end, whatever happened.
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
#include "tests/support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::findProgram;
using testsupport::inCi;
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
    const std::string reason = testsupport::missingPrograms({"Xvfb", "xdotool"}, "the X server smoke test");
    if (!reason.empty()) {
        if (inCi()) FAIL() << reason;
        GTEST_SKIP() << reason;
    }
    const std::string xdotool = findProgram("xdotool");
    testsupport::XServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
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
    // The window manager is told that the main window is nobody's and the second one its main's.
    const std::string xprop = findProgram("xprop");
    if (xprop.empty()) {
        ADD_FAILURE() << "xprop is missing (scripts/deps.sh installs x11-utils)";
    } else {
        auto transientFor = [&](const std::string& id) {
            int rc = 0;
            std::string out =
                testsupport::runProgram({xprop, "-id", id, "WM_TRANSIENT_FOR"}, std::chrono::seconds(10), rc);
            auto hash = out.find('#');
            return hash == std::string::npos ? std::string("none")
                                             : out.substr(out.find_first_not_of(' ', hash + 1));
        };
        const std::string second =
            testsupport::runProgram({xdotool, "search", "--onlyvisible", "--name", "Second window"},
                                    std::chrono::seconds(10), secondStatus);
        EXPECT_EQ(transientFor(window), "none");
        char mainId[32];
        std::snprintf(mainId, sizeof mainId, "0x%lx\n", std::stoul(window));
        EXPECT_EQ(transientFor(second.substr(0, second.find('\n'))), mainId);
    }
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
