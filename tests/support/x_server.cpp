/*
 * Runs real programs under an X server of the test's own: XServer::start brings up Xvfb, and the
 * other functions start a window manager, find windows and type keys through xdotool.
 * XServer::start has to come first, because it changes DISPLAY in the test's own environment,
 * which is how later programs learn where to connect. Programs are looked up on each call, so
 * nothing else is shared between the functions.
 */
#include "tests/support/x_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace testsupport {

std::string missingPrograms(const std::vector<std::string>& programs, const std::string& test) {
    std::string missing;
    for (const std::string& p : programs)
        if (findProgram(p).empty()) missing += p + " ";
    if (missing.empty()) return {};
    return test + " needs " + missing + "(scripts/deps.sh installs them)";
}

std::string xdotool(const std::vector<std::string>& args, int* status) {
    std::vector<std::string> argv{findProgram("xdotool")};
    argv.insert(argv.end(), args.begin(), args.end());
    int rc = 0;
    std::string out = runProgram(argv, std::chrono::seconds(60), rc);
    if (status) *status = rc;
    return out;
}

std::string visibleWindow(const std::string& name) {
    int status = 0;
    const std::string found = xdotool({"search", "--sync", "--onlyvisible", "--name", name}, &status);
    // The search can print several ids, one to a line: "123\n456\n" gives "123". Without a
    // newline, find gives npos and substr keeps the whole text.
    return status == 0 ? found.substr(0, found.find('\n')) : std::string();
}

bool sendKeys(const std::string& window, const std::vector<std::string>& keys) {
    int focused = 0, typed = 0;
    xdotool({"windowfocus", "--sync", window}, &focused);
    std::vector<std::string> args = {"key", "--delay", "60"};
    args.insert(args.end(), keys.begin(), keys.end());
    xdotool(args, &typed);
    return focused == 0 && typed == 0;
}

bool startWindowManager(ChildProcess& windowManager) {
    if (!windowManager.start({findProgram("openbox")})) return false;
    return waitFor([] {
        int rc = 0;
        const std::string said =
            runProgram({findProgram("xprop"), "-root", "_NET_SUPPORTING_WM_CHECK"}, std::chrono::seconds(5), rc);
        return said.find("window id") != std::string::npos;
    });
}

bool XServer::start(const std::string& screen) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) return false;
    // Xvfb picks a free display itself and tells its number once it accepts clients.
    int displayPipe[2];
    if (pipe(displayPipe) != 0) return false;
    // Only the read end closes on exec; Xvfb must inherit the write end, whose number it gets as
    // an argument.
    fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
    const bool started = m_server.start({xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                                         screen, "-nolisten", "tcp", "-noreset"});
    close(displayPipe[1]);
    std::string number = started ? readUntil(displayPipe[0], "\n", std::chrono::seconds(15)) : std::string();
    close(displayPipe[0]);
    // Without the newline the number may be cut short, "1" of "12", so it counts as a failed
    // start.
    if (number.find('\n') == std::string::npos) return false;
    number.erase(number.find('\n'));
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("TOLVERA_DISPLAY");
    return true;
}

} // namespace testsupport
