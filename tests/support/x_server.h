// An X server of a test's own: Xvfb on a display it picks itself, with DISPLAY pointed at it for
// the programs the test starts, stopped when the object goes.
#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace testsupport {

// What a test that needs these programs (on PATH) misses, as a sentence naming them and where
// they come from; "" when all are there.
std::string missingPrograms(const std::vector<std::string>& programs, const std::string& test);

// Runs xdotool (from PATH) with these arguments, bounded in time (a minute: a loaded machine
// starts programs slowly); what it printed, and its exit status in `status` when given.
std::string xdotool(const std::vector<std::string>& args, int* status = nullptr);
// The first visible window whose name matches, waiting for it; "" when none comes.
std::string visibleWindow(const std::string& name);
// Focuses the window once, then types the keys in one xdotool call: focusing it again between
// them would make X tell it of a focus change, which ends a menu mode when a busy machine lets
// SDL report it late. False when xdotool failed.
bool sendKeys(const std::string& window, const std::vector<std::string>& keys);

// Starts openbox (from PATH) on DISPLAY in `windowManager` and waits until it runs (it names its
// check window on the root window, which xprop reads). False when it did not come up.
bool startWindowManager(ChildProcess& windowManager);

class XServer {
public:
    // Starts Xvfb with a screen of that geometry and points DISPLAY at it (unsetting what would
    // send the programs elsewhere). False when it did not come up.
    bool start(const std::string& screen = "1024x768x24");
    const std::string& display() const { return m_display; }

private:
    ChildProcess m_server;
    std::string m_display;
};

} // namespace testsupport
