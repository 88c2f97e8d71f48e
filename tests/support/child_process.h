// Other programs run by a test: found on PATH, started without a shell, bounded in time and
// killed when the test is done with them, whatever happened.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// The program's path on PATH, or "".
std::string findProgram(const std::string& name);

// True when the tests run in CI (CI=true), where a missing tool is a failure, not a skip.
bool inCi();

// A child process, killed when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts argv[0] (a path); `outputFd` becomes its stdout, /dev/null when -1; `errorFd` its
    // stderr when given (else the test's own). Descriptors without FD_CLOEXEC stay open in the
    // child.
    bool start(const std::vector<std::string>& argv, int outputFd = -1, int errorFd = -1);
    // Waits until the child ends or the time is up; its exit status, or -1 while it still runs.
    int wait(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL after 3 s.
    void stop();
    bool running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// Reads from `fd` until the text holds `needle` (empty: until the end) or the time is up.
std::string readUntil(int fd, const std::string& needle, std::chrono::milliseconds limit);

// Runs `body` in a forked copy of the test, for code that may hang (a read from a FIFO): its
// result as the exit status, or -1 when it did not finish within `limit` (it is then killed).
int runForked(const std::function<int()>& body, std::chrono::milliseconds limit);

// Runs a program to its end (killed after `limit`); what it printed, with its exit status.
std::string runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit, int& exitStatus);

// Waits for what another process does: polls `done` until it holds (true) or `limit` has passed
// (false). Generous limits cost nothing when all goes well; a busy machine starts programs slowly.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

// The processes running this program file (those a program under test started), by their ids;
// and killing them, for a test that ends early.
std::vector<pid_t> processesOf(const std::string& program);
void killProcessesOf(const std::string& program);

} // namespace testsupport
