// Label Design under a real X server, as a user works it: the window opened from the main
// window's File menu with the keys, a damaged label file refused with its message, a field placed from the field button's popup, the field
// dragged with the mouse and dropped onto the grid, the label saved through the file window, and
// the saved file read back, the font dialog opened and cancelled. The button keeps its picture
// once its popup has closed.
//
// Without Xvfb or xdotool the test is skipped with the reason, except in CI (CI=true).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/core/labels.h"
#include "tests/loader/program_home.h"
#include "tests/loader/window_pixels.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

using namespace loadertest;
using namespace std::chrono_literals;
using testsupport::xdotool;

namespace {

void run(const std::vector<std::string>& args) {
    int status = 0;
    xdotool(args, &status);
    EXPECT_EQ(status, 0) << "xdotool " << args[0];
}

std::string window(const std::string& name) { return testsupport::visibleWindow(name); }

void keys(const std::string& window, std::initializer_list<const char*> keys) {
    EXPECT_TRUE(testsupport::sendKeys(window, {keys.begin(), keys.end()})) << "xdotool key";
}

// The white label on the grey work area: the top-left pixel inside its frame, found across the
// middle of the window and then up.
bool findLabel(const WindowPixels& shot, int& left, int& top) {
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    const int y = shot.height / 2;
    for (left = 1; left < shot.width && !(shot.at(left, y) == kWhite && shot.at(left - 1, y) != kWhite); ++left) {
    }
    if (left >= shot.width) return false;
    for (top = y; top > 0 && shot.at(left + 4, top - 1) == kWhite; --top) {
    }
    return true;
}

// Whether a part of a shot has a colour beyond the greys of a button's face and frame: a picture.
bool hasColour(const WindowPixels& shot, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = shot.at(x, y);
            if ((p >> 16) != (p & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF)) return true;
        }
    return false;
}

} // namespace

TEST(LabelDesignXvfb, AFieldDraggedWithTheMouseLandsOnTheGridAndIsSaved) {
    const std::string missing = testsupport::missingPrograms({"Xvfb", "xdotool"}, "this test");
    if (!missing.empty()) {
        if (testsupport::inCi()) FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    testsupport::XServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    testsupport::ScopedEnv scale("TOLVERA_SCALE", "1");
    testsupport::ScopedEnv sound("SDL_AUDIODRIVER", "dummy");
    ProgramHome home;
    const std::string book = home.writeDatabase("BOOK.TDB", {person("Ann", "Lee")});
    testsupport::ChildProcess loader;
    ASSERT_TRUE(loader.start({home.loader(), book}));
    ASSERT_EQ(loader.wait(30s), 0);
    const std::string main = window("^Tolvera Book - BOOK.TDB$");
    ASSERT_FALSE(main.empty()) << "the main window did not appear";

    keys(main, {"F10", "f", "l"}); // File, Label Design
    const std::string designer = window("^Label Design$");
    ASSERT_FALSE(designer.empty()) << "Label Design did not open";
    std::this_thread::sleep_for(300ms); // drawn
    // A damaged label file: its message, closed with Enter, and the empty design stays.
    testsupport::writeFileBytes(home.file("BAD.VOF"), "garbage\r\n");
    run({"mousemove", "--window", designer, "42", "16", "click", "1"}); // Open
    const std::string opener = window("^Label File$");
    ASSERT_FALSE(opener.empty()) << "the file window did not open";
    run({"windowfocus", "--sync", opener});
    run({"type", "--delay", "40", "BAD"});
    keys(opener, {"Return"});
    const std::string message = window("^Tolvera Book$");
    ASSERT_FALSE(message.empty()) << "no message for the damaged file";
    keys(message, {"Return"});
    std::this_thread::sleep_for(300ms);

    int left = 0, top = 0;
    ASSERT_TRUE(findLabel(captureWindow(designer), left, top)) << "no label on the work area";

    // The field button (the fifth of the bar, 24 pixels a button) pops up the fields: FirstName
    // is the second. The field lands at the label's top-left corner.
    run({"mousemove", "--window", designer, "122", "16", "click", "1"});
    std::this_thread::sleep_for(300ms);
    keys(designer, {"Down", "Down", "Return"});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(hasColour(captureWindow(designer), 112, 7, 132, 25)) << "the field button lost its picture";

    // Dragged 30 x 17 pixels (450 x 255 twips) in steps, as a hand moves: the grid of 120 twips
    // takes it to (480, 240).
    run({"mousemove", "--window", designer, std::to_string(left + 3), std::to_string(top + 3)});
    run({"mousedown", "1"});
    for (int step = 1; step <= 5; ++step)
        run({"mousemove", "--window", designer, std::to_string(left + 3 + 6 * step),
             std::to_string(top + 3 + (17 * step) / 5)});
    run({"mouseup", "1"});

    run({"mousemove", "--window", designer, "66", "16", "click", "1"}); // Save: the file window
    const std::string chooser = window("^Label Design File$");
    ASSERT_FALSE(chooser.empty()) << "the file window did not open";
    run({"windowfocus", "--sync", chooser});
    run({"type", "--delay", "40", "DRAG"});
    keys(chooser, {"Return"});
    EXPECT_FALSE(window("^Label Design - .*DRAG.VOF$").empty()) << "the caption does not name the file";

    // The font dialog on the selected field, opened after the file window has gone, and cancelled.
    run({"mousemove", "--window", designer, "170", "16", "click", "1"});
    const std::string fonts = window("^Font$");
    EXPECT_FALSE(fonts.empty()) << "the font dialog did not open";
    if (!fonts.empty()) keys(fonts, {"Escape"});
    EXPECT_NE(runningContactBook(), 0u) << "the contact book ended";

    const tlv::LabelLoad saved = tlv::loadLabelFile(home.file("DRAG.VOF"));
    ASSERT_FALSE(saved.message) << *saved.message;
    ASSERT_EQ(saved.label.objects.size(), 1u);
    EXPECT_EQ(saved.label.objects[0].Text, "FirstName");
    EXPECT_EQ(saved.label.objects[0].left, 480);
    EXPECT_EQ(saved.label.objects[0].top, 240);
}
