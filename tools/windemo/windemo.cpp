// windemo: two windows on the platform layer, to look at by eye and for the X server smoke test.
//
// The main window holds three painted panels and a text line that shows the typed characters;
// a second window, owned by the main one, stands beside it. Clicks and keys are logged one per line:
//   click <window> <button> <clientX>,<clientY> screen <x>,<y>
//   dblclick <window> <clientX>,<clientY>
//   keydown <virtual key>     char <code>     screenshot <path> <width>x<height>
//
//   windemo [--log FILE] [--screenshot FILE] [--shot-and-quit] [--timeout SECONDS]
//
// F2 writes the main window's client area as a PNG (default build/windemo.png); CONTROL+Q or
// closing the main window ends the program; --timeout ends it after that many seconds.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/user.h"
#include "tools/demo_output.h"

namespace {

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 260;
// Identifies the timer in WM_TIMER, where mainProc compares it with wParam.
constexpr UINT kTimeoutTimer = 1;
// Private to this program, from the range above WM_USER; main posts it to have the picture taken
// from within the message loop.
constexpr UINT kShotMessage = WM_USER + 1;

// The id becomes the child window's control ID, by which panelProc finds the color and nameOf the
// name. No panel handles are kept.
struct Panel {
    int id;
    const char* name;
    RECT rect; // in the main window's client area
    COLORREF color;
};

constexpr Panel kPanels[] = {
    {101, "red", {10, 10, 130, 70}, RGB(200, 0, 0)},
    {102, "green", {140, 10, 260, 70}, RGB(0, 160, 0)},
    {103, "blue", {270, 10, 390, 70}, RGB(0, 0, 200)},
};
constexpr RECT kTextLine = {10, 90, 390, 114};

// The state shared by the window procedures, which have no other way to reach it. parseArguments
// fills in the options, main the handles once each window exists, and the input handlers the rest.
struct Demo {
    FILE* log = stdout;
    std::string screenshotPath = demo::outputPath("windemo.png");
    bool shotAndQuit = false;
    int timeoutSeconds = 0;
    HWND main;
    HWND second;
    HWND textLine;
    std::string typed;
    POINT lastClick{-1, -1};
};

Demo g_demo;

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(g_demo.log, format, args);
    va_end(args);
    std::fputc('\n', g_demo.log);
    // Flushed after each line so that a program following the log sees an event at once, not when
    // the buffer fills.
    std::fflush(g_demo.log);
}

std::string nameOf(HWND hwnd) {
    if (hwnd == g_demo.main) return "main";
    if (hwnd == g_demo.second) return "second";
    if (hwnd == g_demo.textLine) return "text";
    // What remains should be a panel, known by its control ID. A window that matches nothing is
    // logged as "?".
    const int id = GetDlgCtrlID(hwnd);
    for (const Panel& p : kPanels)
        if (p.id == id) return p.name;
    return "?";
}

// Mouse messages pack two signed 16-bit coordinates into lParam. The cast to SHORT keeps the sign:
// a low word of 0xFFFB is -5, not 65531.
int signedLow(LPARAM l) {
    return SHORT(LOWORD(DWORD(l)));
}
int signedHigh(LPARAM l) {
    return SHORT(HIWORD(DWORD(l)));
}

void logClick(HWND hwnd, const char* button, LPARAM lParam) {
    POINT p{SHORT(signedLow(lParam)), SHORT(signedHigh(lParam))};
    // ClientToScreen changes the point in place, so it works on a copy and both positions can be
    // logged.
    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    logLine("click %s %s %d,%d screen %d,%d", nameOf(hwnd).c_str(), button, p.x, p.y, screen.x, screen.y);
}

// The callback for EnumChildWindows; returning TRUE keeps the enumeration going to the next child.
BOOL updateOne(HWND hwnd, LPARAM) {
    UpdateWindow(hwnd);
    return TRUE;
}

bool writeScreenshot() {
    // The picture must show every pending paint, children included.
    UpdateWindow(g_demo.main);
    EnumChildWindows(g_demo.main, updateOne, 0);
    RECT client;
    // A client rectangle starts at 0,0, so right and bottom are also the width and height that are
    // logged.
    GetClientRect(g_demo.main, &client);
    HDC dc = GetDC(g_demo.main);
    const BOOL saved = SaveDCAreaAsPng(dc, &client, g_demo.screenshotPath.c_str());
    ReleaseDC(g_demo.main, dc);
    if (saved)
        logLine("screenshot %s %dx%d", g_demo.screenshotPath.c_str(), client.right, client.bottom);
    else
        logLine("screenshot failed %s", g_demo.screenshotPath.c_str());
    return saved != FALSE;
}

// Input common to every window of the demo; true when the message was one of them.
bool handleInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handled message makes the window procedures return 0 without calling DefWindowProc.
    // Logging does not depend on which window was hit, so a new window only has to call this
    // function to be logged.
    switch (message) {
    case WM_LBUTTONDOWN: logClick(hwnd, "left", lParam); break;
    case WM_RBUTTONDOWN: logClick(hwnd, "right", lParam); break;
    case WM_MBUTTONDOWN: logClick(hwnd, "middle", lParam); break;
    // Sent in place of the second button press, and only to classes registered with CS_DBLCLKS:
    // the main window and the panels. A double click there logs "click" and then "dblclick".
    case WM_LBUTTONDBLCLK:
        logLine("dblclick %s %d,%d", nameOf(hwnd).c_str(), signedLow(lParam), signedHigh(lParam));
        break;
    case WM_KEYDOWN:
        logLine("keydown %d", int(wParam));
        if (wParam == WPARAM(VK_F2)) writeScreenshot();
        // GetKeyState sets the top bit of its result while the key is down, which makes the value
        // negative. The virtual key of a letter is its capital, whether or not Shift is held.
        if (wParam == WPARAM('Q') && GetKeyState(VK_CONTROL) < 0) PostQuitMessage(0);
        break;
    case WM_CHAR: {
        // Through unsigned char a code above 127 stays positive: 0xE9 is logged as 233 and passes
        // the test for printable characters below.
        const auto code = static_cast<unsigned char>(wParam);
        logLine("char %d", code);
        // Backspace removes the last character, if there is one. Other control codes, such as the
        // 0x11 that Ctrl+Q produces, are logged but not added to the text.
        if (code == 0x08) {
            if (!g_demo.typed.empty()) g_demo.typed.pop_back();
        } else if (code >= 0x20) {
            g_demo.typed.push_back(char(code));
        }
        // The text is shown in the text line whichever window received the key, so it is that
        // window which has to be repainted.
        InvalidateRect(g_demo.textLine, nullptr, TRUE);
        break;
    }
    default: return false;
    }
    return true;
}

LRESULT panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // Gray remains when the window's ID matches none of the panels.
        COLORREF color = RGB(128, 128, 128);
        for (const Panel& p : kPanels)
            if (p.id == GetDlgCtrlID(hwnd)) color = p.color;
        HBRUSH fill = CreateSolidBrush(color);
        // The panel class has no background brush, so this fill is what covers the whole client
        // area.
        FillRect(dc, &r, fill);
        // The brush is made anew for each paint and has to be deleted each time, or brushes would
        // pile up. The white one below is a stock object and is not deleted.
        DeleteObject(fill);
        // Moves each side in by 4 pixels, so that the white frame stands inside the colored area.
        InflateRect(&r, -4, -4);
        FrameRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    // A child does not pass the focus on by itself; this sends later typing to the main window.
    // The click still goes on to handleInput to be logged.
    if (message == WM_LBUTTONDOWN) SetFocus(g_demo.main);
    if (handleInput(hwnd, message, wParam, lParam)) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT textLineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area as painted. Without it the window would be sent WM_PAINT
        // again and again.
        HDC dc = BeginPaint(hwnd, &ps);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        const std::string line = "Typed: " + g_demo.typed;
        TextOut(dc, 4, 4, line.c_str(), int(line.size()));
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (handleInput(hwnd, message, wParam, lParam)) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Cases that return are finished here. Those that break go on to handleInput, which is how a
    // click both updates the "Last click" text and reaches the log.
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        SetBkMode(dc, TRANSPARENT);
        char text[64];
        const int n =
            std::snprintf(text, sizeof text, "Last click: %d,%d", g_demo.lastClick.x, g_demo.lastClick.y);
        TextOut(dc, 10, 130, text, n);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        g_demo.lastClick = {SHORT(signedLow(lParam)), SHORT(signedHigh(lParam))};
        // TRUE erases the background first; the text is drawn transparently and would otherwise
        // lie over the old one.
        InvalidateRect(hwnd, nullptr, TRUE);
        SetFocus(hwnd);
        break;
    case WM_TIMER:
        // The exit code 2 tells a run that timed out from one that was ended normally with 0.
        if (wParam == kTimeoutTimer) {
            logLine("timeout");
            PostQuitMessage(2);
        }
        return 0;
    case kShotMessage:
        writeScreenshot();
        if (g_demo.shotAndQuit) PostQuitMessage(0);
        return 0;
    // Closing the window leads here through DefWindowProc, which destroys it on WM_CLOSE.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    if (handleInput(hwnd, message, wParam, lParam)) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Has no WM_DESTROY case, so closing this window leaves the program running. Its yellow background
// comes from the class brush.
LRESULT secondProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (handleInput(hwnd, message, wParam, lParam)) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool registerClass(const char* name, WNDPROC proc, HBRUSH background, UINT style = 0) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

bool parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value fails this test in its own branch and so ends in the
        // usage message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--log" && hasValue) {
            // ++i steps over the value, so argv[i] in the message below is the file name.
            g_demo.log = std::fopen(argv[++i], "w");
            if (!g_demo.log) {
                std::fprintf(stderr, "windemo: cannot write %s\n", argv[i]);
                return false;
            }
        } else if (arg == "--screenshot" && hasValue) {
            g_demo.screenshotPath = argv[++i];
        } else if (arg == "--shot-and-quit") {
            g_demo.shotAndQuit = true;
        } else if (arg == "--timeout" && hasValue) {
            // atoi gives 0 for text that is not a number, and 0 means no timeout.
            g_demo.timeoutSeconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: windemo [--log FILE] [--screenshot FILE] "
                                 "[--shot-and-quit] [--timeout SECONDS]\n");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!parseArguments(argc, argv)) return 1;

    // WS_CLIPCHILDREN keeps the main window's erasing, which every left click in it causes, from
    // painting over the panels and the text line.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // A class background may be a system color instead of a brush: its index plus one, cast to the
    // handle type. The plus one keeps index 0 apart from a null handle.
    if (!registerClass("WinDemoMain", mainProc, HBRUSH(HGDIOBJ(WORD(COLOR_BTNFACE + 1))), CS_DBLCLKS) ||
        !registerClass("WinDemoPanel", panelProc, HBRUSH(), CS_DBLCLKS) ||
        !registerClass("WinDemoText", textLineProc, HBRUSH(GetStockObject(WHITE_BRUSH))) ||
        !registerClass("WinDemoSecond", secondProc, CreateSolidBrush(RGB(255, 255, 0)))) {
        std::fprintf(stderr, "windemo: cannot register the window classes\n");
        return 1;
    }

    // Starts as the client area wanted, 400 by 260, and AdjustWindowRect grows it by borders and
    // title bar. The panels and the text line are placed for that client size.
    RECT frame{40, 40, SHORT(40 + kClientWidth), SHORT(40 + kClientHeight)};
    AdjustWindowRect(&frame, style, FALSE);
    g_demo.main = CreateWindow("WinDemoMain", "Tolvera window demo", style, frame.left, frame.top,
                               frame.right - frame.left, frame.bottom - frame.top, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
    if (!g_demo.main) {
        std::fprintf(stderr, "windemo: cannot create the main window\n");
        return 1;
    }
    // The control ID travels in the menu parameter, as usual for child windows. The handles can be
    // dropped, because the children are destroyed along with the main window.
    for (const Panel& p : kPanels)
        CreateWindow("WinDemoPanel", p.name, WS_CHILD | WS_VISIBLE | WS_BORDER, p.rect.left, p.rect.top,
                     p.rect.right - p.rect.left, p.rect.bottom - p.rect.top, g_demo.main, HMENU(WORD(p.id)),
                     HINSTANCE(), nullptr);
    g_demo.textLine =
        CreateWindow("WinDemoText", "", WS_CHILD | WS_VISIBLE | WS_BORDER, kTextLine.left, kTextLine.top,
                     kTextLine.right - kTextLine.left, kTextLine.bottom - kTextLine.top, g_demo.main,
                     HMENU(WORD(110)), HINSTANCE(), nullptr);

    RECT secondFrame{480, 40, 720, 160};
    AdjustWindowRect(&secondFrame, WS_OVERLAPPEDWINDOW, FALSE);
    // Without WS_CHILD the window passed as parent is the owner: this one is a window of its own,
    // but it is destroyed when the main window is.
    g_demo.second =
        CreateWindow("WinDemoSecond", "Second window", WS_OVERLAPPEDWINDOW, secondFrame.left, secondFrame.top,
                     secondFrame.right - secondFrame.left, secondFrame.bottom - secondFrame.top, g_demo.main,
                     HMENU(), HINSTANCE(), nullptr);

    ShowWindow(g_demo.second, SW_SHOWNORMAL);
    ShowWindow(g_demo.main, SW_SHOWNORMAL);
    UpdateWindow(g_demo.main);
    // Set after both windows are shown, so that typing starts in the main window.
    SetFocus(g_demo.main);
    if (g_demo.timeoutSeconds > 0)
        SetTimer(g_demo.main, kTimeoutTimer, UINT(g_demo.timeoutSeconds) * 1000, nullptr);
    // Posted, not called, so that the picture is taken once the message loop runs.
    if (g_demo.shotAndQuit) PostMessage(g_demo.main, kShotMessage, 0, 0);
    logLine("ready");
    if (!g_demo.shotAndQuit)
        demo::sayWhatToTry("windemo",
                           "click the panels, type into the main window, F2 saves it as build/windemo.png, "
                           "Ctrl+Q ends");

    MSG msg;
    // GetMessage returns 0 for WM_QUIT, whose wParam is the value given to PostQuitMessage.
    // TranslateMessage makes the WM_CHAR messages out of key presses.
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // After Ctrl+Q or a timeout the windows still exist; after closing the main window both are
    // gone, hence the tests. Destroying the main window posts another quit message, but nothing
    // reads it and msg keeps its exit code.
    if (IsWindow(g_demo.second)) DestroyWindow(g_demo.second);
    if (IsWindow(g_demo.main)) DestroyWindow(g_demo.main);
    logLine("exit %d", int(msg.wParam));
    if (g_demo.log != stdout) std::fclose(g_demo.log);
    return int(msg.wParam);
}
