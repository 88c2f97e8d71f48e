// A user at the X server's desktop, as the end-to-end tests drive it: windows found by their
// titles and waited for, the mouse and the keys through xdotool, the clipboard through xclip,
// and the screen read back for its pixels and saved as pictures. Every wait is a polling loop
// with a generous deadline, for a loaded machine.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/x_screen.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace e2e {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::findProgram;

constexpr int kTwipsPerPixel = 15;
// The contact book's windows draw their own menu bar at the top of the native window; the
// positions of the form descriptions count from below it.
constexpr int kMenuBar = 20;
constexpr int kListRow = 12; // a line of a list box in the dialogs' font
constexpr std::uint32_t kHighlight = 0x000080;

// A point of a window from its form description's twips.
inline int px(int twips) {
    return twips / kTwipsPerPixel;
}

std::vector<std::string> linesOf(const std::string& text);

// Generous waits (a minute unless told): the CI machine has two cores, and the programs start
// and paint in the meantime.
using testsupport::waitFor;
using testsupport::processesOf;

// The command of a desktop entry's Exec line as its words (double quotes and their escapes
// undone, as desktop entries quote them).
std::vector<std::string> execWords(const std::string& entry);

class DesktopSession {
protected:
    // The screen of DISPLAY, once the X server runs.
    bool openScreen() {
        m_screen.emplace();
        return m_screen->open();
    }
    // Before the X server goes: Xlib ends the process when a connection's server is gone.
    void closeScreen() { m_screen.reset(); }
    // Where a window is on the screen now (its client area).
    std::optional<ScreenRect> windowArea(const std::string& window) const {
        return m_screen ? m_screen->windowArea(windowId(window)) : std::nullopt;
    }

    static std::string xdo(const std::vector<std::string>& args, int* status = nullptr) {
        return testsupport::xdotool(args, status);
    }

    // The visible window whose title is exactly `title`, once it is there ("" when it did not
    // come); the step's picture of the screen is saved then.
    std::string window(const std::string& title, const std::string& picture = "") {
        std::string found;
        waitFor([&] {
            const std::vector<std::string> ids = linesOf(xdo({"search", "--onlyvisible", "--name", "^" + title + "$"}));
            if (!ids.empty() && !ids.front().empty()) found = ids.front();
            return !found.empty();
        });
        if (!found.empty() && !picture.empty()) {
            waitForQuiet();
            screenshot(picture);
        }
        return found;
    }
    // The next window of that title not met before (the installer's windows share one title).
    std::string nextWindow(const std::string& title) {
        std::string found;
        waitFor([&] {
            for (const std::string& id : linesOf(xdo({"search", "--onlyvisible", "--name", "^" + title + "$"}))) {
                if (id.empty() || m_seen.count(id)) continue;
                if (xdo({"getwindowgeometry", "--shell", id}).find("WIDTH=1024\n") != std::string::npos) continue;
                found = id;
                return true;
            }
            return false;
        });
        if (!found.empty()) m_seen.insert(found);
        return found;
    }
    bool windowGone(const std::string& title) {
        return waitFor([&] {
            int rc = 0;
            xdo({"search", "--onlyvisible", "--name", "^" + title + "$"}, &rc);
            return rc != 0;
        });
    }
    // Until the screen shows the same twice in a row: the windows have painted what they were
    // given to paint.
    void waitForQuiet() {
        std::optional<e2e::ScreenImage> last = m_screen->capture();
        waitFor(
            [&] {
                std::optional<e2e::ScreenImage> now = m_screen->capture();
                const bool same = now && last && now->pixels == last->pixels;
                last = std::move(now);
                return same;
            },
            10s);
    }
    void screenshot(const std::string& step) {
        std::optional<e2e::ScreenImage> shot = m_screen->capture();
        ASSERT_TRUE(shot);
        char name[64];
        std::snprintf(name, sizeof name, "e2e-%02d-%s.png", ++m_pictures, step.c_str());
        // The step's artifact, beside the test; only the guide's pictures go to docs/.
        EXPECT_TRUE(shot->savePng((fs::current_path() / name).string())) << name;
    }
    // A picture of one window with its frame, for the user guide (docs/ with TOLVERA_UPDATE_DOCS).
    void guidePicture(const std::string& window, const std::string& name) {
        waitForQuiet();
        std::optional<e2e::ScreenImage> shot = m_screen->capture();
        std::optional<e2e::ScreenRect> frame = m_screen->frameArea(e2e::windowId(window));
        ASSERT_TRUE(shot && frame);
        EXPECT_TRUE(shot->crop(*frame).savePng(testsupport::screenshotPath(name))) << name;
    }
    // The colour at a point of a window's client area.
    std::uint32_t pixel(const std::string& window, int x, int y) {
        waitForQuiet();
        std::optional<e2e::ScreenImage> shot = m_screen->capture();
        std::optional<e2e::ScreenRect> area = m_screen->windowArea(e2e::windowId(window));
        if (!shot || !area) return 0xFFFFFFFF;
        return shot->at(area->x + x, area->y + y);
    }

    void activate(const std::string& window) { xdo({"windowactivate", "--sync", window}); }
    void click(const std::string& window, int x, int y, int times = 1) {
        xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(times), "--delay", "80", "1"});
    }
    // A click at a control of a dialog, given by its form's twips (left, top, width, height).
    void clickControl(const std::string& window, int left, int top, int width, int height, int menuBar = 0) {
        click(window, px(left + width / 2), menuBar + px(top + height / 2));
    }
    void keys(const std::string& names) {
        std::vector<std::string> args{"key", "--delay", "60"};
        std::istringstream in(names);
        for (std::string name; in >> name;)
            args.push_back(name);
        xdo(args);
    }
    void type(const std::string& text) { xdo({"type", "--delay", "15", text}); }

    // Empties the desktop's clipboard (xclip owns it, holding nothing), so that what is read
    // from it next is what the program put there.
    static void clearClipboard() {
        // xclip takes the clipboard, then leaves a copy of itself serving it: output to
        // /dev/null, so that nothing waits for that copy to end.
        testsupport::ChildProcess xclip;
        if (xclip.start({findProgram("xclip"), "-selection", "clipboard", "-i", "/dev/null"})) xclip.wait(10s);
    }
    static std::string clipboardText() {
        int rc = 0;
        std::string text = testsupport::runProgram({findProgram("xclip"), "-o", "-selection", "clipboard"}, 5s, rc);
        return rc == 0 ? text : std::string();
    }
    // Clicks a button that opens the window of that title; the window's id once it is there.
    std::string clickFor(const std::string& window, int x, int y, const std::string& title) {
        activate(window);
        click(window, x, y);
        return this->window(title);
    }
    // The first point (row by row) of that colour in a part of a window's client area, given by
    // its form's twips: where a designer's label or selection begins.
    std::optional<std::pair<int, int>> firstPixel(const std::string& window, int left, int top, int width,
                                                  int height, std::uint32_t colour) {
        std::optional<std::pair<int, int>> found;
        waitFor([&] {
            std::optional<e2e::ScreenImage> shot = m_screen->capture();
            std::optional<e2e::ScreenRect> area = m_screen->windowArea(e2e::windowId(window));
            if (!shot || !area) return false;
            for (int y = px(top) + 2; y < px(top + height) - 2 && !found; ++y)
                for (int x = px(left) + 2; x < px(left + width) - 2 && !found; ++x)
                    if (shot->at(area->x + x, area->y + y) == colour) found = std::make_pair(x, y);
            return found.has_value();
        });
        if (found) waitForQuiet();
        return found;
    }
    // Every visible window, popups without a title included.
    static std::set<std::string> visibleWindows() {
        const std::vector<std::string> ids = linesOf(xdo({"search", "--onlyvisible", "--name", ".*"}));
        return {ids.begin(), ids.end()};
    }
    // A click that opens a popup menu, then its entry number `entry` (from 1) chosen with the
    // arrow keys and Enter, each key once the menu shows the one before.
    void chooseFromPopup(const std::string& window, int x, int y, int entry) {
        const std::set<std::string> before = visibleWindows();
        click(window, x, y);
        std::string popup;
        waitFor([&] {
            for (const std::string& id : visibleWindows())
                if (!id.empty() && !before.count(id)) popup = id;
            return !popup.empty();
        });
        ASSERT_FALSE(popup.empty()) << "no popup menu came";
        keys("Down");
        // An entry highlighted: the menu has the keyboard, the keys after this one go to it.
        EXPECT_TRUE(waitFor([&] {
            std::optional<e2e::ScreenImage> shot = m_screen->capture();
            std::optional<e2e::ScreenRect> area = m_screen->windowArea(e2e::windowId(popup));
            if (!shot || !area) return false;
            for (int y = area->y; y < area->y + area->height; ++y)
                if (shot->at(area->x + area->width / 2, y) == kHighlight) return true;
            return false;
        })) << "the menu took no key";
        for (int k = 1; k < entry; ++k)
            keys("Down");
        keys("Return");
    }

    // A drag with the left button, in small steps as a hand moves.
    void drag(const std::string& window, int x, int y, int dx, int dy) {
        xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "mousedown", "1"});
        for (int step = 1; step <= 4; ++step)
            xdo({"mousemove", "--window", window, std::to_string(x + dx * step / 4), std::to_string(y + dy * step / 4)});
        xdo({"mouseup", "1"});
    }

private:
    std::optional<XScreen> m_screen;
    std::set<std::string> m_seen;
    int m_pictures = 0;
};

} // namespace e2e
