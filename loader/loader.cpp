// tolvera.exe, the loader of the contact book. It publishes its window as the desktop property
// "TolveraHwnd", starts TLV20.EXE from its own directory with its command line, and ends when the
// contact book posts it WM_USER + 1 (its main window runs). Started with the desktop property
// "AboutDialog" set (the contact book's Help, About), it shows the About box instead.
//
// A contact book that runs already ("TolveraWorking" on the desktop) is brought to the front
// instead of a second one being started; the command line is then not used. A contact book that
// ends, or does not answer within the time allowed (TOLVERA_LOADER_TIMEOUT_MS, 60 s unless
// told), makes the loader say so and end.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "loader/about_box.h"
#include "platform/dialogs.h"
#include "platform/module.h"
#include "platform/user.h"

namespace {

constexpr const char* kLoaderClass = "TolveraLoader";
constexpr const char* kCaption = "Tolvera Book";
constexpr UINT kStartedMessage = WM_USER + 1;
constexpr UINT kPollTimer = 1;
constexpr UINT kPollMs = 200;
constexpr long kDefaultTimeoutMs = 60000;

enum class Outcome { Waiting, Started, Ended, TimedOut };
Outcome g_outcome = Outcome::Waiting;

LRESULT loaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStartedMessage) {
        g_outcome = Outcome::Started;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

long timeoutMs() {
    const char* text = std::getenv("TOLVERA_LOADER_TIMEOUT_MS");
    long value = text ? std::atol(text) : 0;
    return value > 0 ? value : kDefaultTimeoutMs;
}

void tell(const std::string& text) {
    std::fprintf(stderr, "tolvera.exe: %s\n", text.c_str());
    MessageBox(HWND(), text.c_str(), kCaption, MB_OK | MB_ICONSTOP);
}

// The window of a contact book that runs, brought to the front.
bool activateRunning() {
    HANDLE running = GetProp(GetDesktopWindow(), "TolveraWorking");
    if (!running) return false;
    return PostMessage(HWND(running.value()), RegisterWindowMessage("TolveraActivate"), 0, 0) != 0;
}

int startContactBook(int argc, char** argv) {
    WNDCLASS wc;
    wc.lpfnWndProc = loaderProc;
    wc.hInstance = platform::programInstance();
    wc.lpszClassName = kLoaderClass;
    RegisterClass(&wc);
    HWND window = CreateWindow(kLoaderClass, "tolvera.exe", WS_OVERLAPPED, 0, 0, 1, 1, HWND(), HMENU(),
                               platform::programInstance(), nullptr);
    HWND desktop = GetDesktopWindow();
    SetProp(desktop, "TolveraHwnd", HANDLE(window.value()));

    std::string program = platform::joinPath(platform::programDirectory(), "TLV20.EXE");
    std::vector<std::string> arguments{program};
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    pid_t child = platform::spawnProcess(arguments);
    if (child < 0) {
        RemoveProp(desktop, "TolveraHwnd");
        tell("Tolvera Book cannot be started: " + program + " was not found or is not a program.");
        return 1;
    }
    // The contact book's end is watched beside the message loop, which reads the result on its
    // timer; nothing else crosses between the two.
    std::atomic<int> exitCode{-1};
    std::atomic<bool> ended{false};
    std::thread([child, &exitCode, &ended] {
        exitCode = platform::waitProcess(child);
        ended = true;
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs());
    SetTimer(window, kPollTimer, kPollMs, nullptr);
    MSG msg;
    while (g_outcome == Outcome::Waiting && GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == window) {
            if (ended)
                g_outcome = Outcome::Ended;
            else if (std::chrono::steady_clock::now() >= deadline)
                g_outcome = Outcome::TimedOut;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    KillTimer(window, kPollTimer);
    if (GetProp(desktop, "TolveraHwnd") == HANDLE(window.value())) RemoveProp(desktop, "TolveraHwnd");
    DestroyWindow(window);

    switch (g_outcome) {
    case Outcome::Started: return 0;
    case Outcome::Ended:
        tell("Tolvera Book ended before its window opened (exit code " + std::to_string(exitCode.load()) +
             ").");
        return 1;
    case Outcome::TimedOut:
        tell(
            "Tolvera Book did not report that its window opened within " +
            std::to_string((timeoutMs() + 999) / 1000) +
            " seconds; the loader gives up waiting. If the window opens later, you can work in it as usual.");
        return 1;
    case Outcome::Waiting: break;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    HWND desktop = GetDesktopWindow();
    if (GetProp(desktop, "AboutDialog")) {
        RemoveProp(desktop, "AboutDialog");
        loader::showAboutBox();
        return 0;
    }
    if (activateRunning()) return 0;
    int result = startContactBook(argc, argv);
    platform::shutdownModules();
    return result;
}
