// cliptool: the platform's clipboard from the command line, to try the clipboard against the
// desktop's clipboard by hand and for the X server clipboard test.
//
//   cliptool --set HEX [--stay SECONDS]   puts the bytes (code page 1252) on the clipboard as
//                                          CF_TEXT, prints "ready", then keeps running so that the
//                                          desktop can read them (X11 asks the owner for them)
//   cliptool --get [--wait SECONDS]        prints CF_TEXT as hex (waits until there is text)
//
// The program ends after the given seconds (default 10).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clipboard.h"
#include "platform/memory.h"
#include "platform/user.h"

namespace {

constexpr UINT kEndTimer = 1;
constexpr UINT kPollTimer = 2;

enum class Mode { None, Set, Get };

struct Tool {
    Mode mode = Mode::None;
    std::string text;
    int seconds = 10;
    HWND window;
    int result = 1;
};

Tool g_tool;

bool fromHex(const char* hex, std::string& out) {
    const std::size_t n = std::strlen(hex);
    if (n % 2) return false;
    for (std::size_t i = 0; i < n; i += 2) {
        char pair[3] = {hex[i], hex[i + 1], 0};
        char* end = nullptr;
        const long value = std::strtol(pair, &end, 16);
        if (*end) return false;
        out.push_back(char(value));
    }
    return true;
}

bool putText() {
    if (!OpenClipboard(g_tool.window)) return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(g_tool.text.size() + 1));
    bool ok = false;
    if (block) {
        auto* p = static_cast<char*>(GlobalLock(block));
        std::memcpy(p, g_tool.text.c_str(), g_tool.text.size() + 1);
        GlobalUnlock(block);
        ok = bool(SetClipboardData(CF_TEXT, HANDLE(block.value())));
    }
    CloseClipboard();
    return ok;
}

// Prints CF_TEXT and returns true when there is some.
bool printText() {
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(g_tool.window)) return false;
    bool printed = false;
    HGLOBAL block(GetClipboardData(CF_TEXT).value());
    if (const auto* p = static_cast<const unsigned char*>(GlobalLock(block))) {
        for (; *p; ++p)
            std::printf("%02X", *p);
        std::printf("\n");
        std::fflush(stdout);
        printed = true;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return printed;
}

LRESULT toolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kEndTimer) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kPollTimer && g_tool.mode == Mode::Get && printText()) {
        g_tool.result = 0;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--set" && i + 1 < argc) {
            g_tool.mode = Mode::Set;
            if (!fromHex(argv[++i], g_tool.text)) return false;
        } else if (a == "--get") {
            g_tool.mode = Mode::Get;
        } else if ((a == "--stay" || a == "--wait") && i + 1 < argc) {
            g_tool.seconds = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return g_tool.mode != Mode::None && g_tool.seconds > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!parseArguments(argc, argv)) {
        std::fprintf(stderr, "usage: cliptool --set HEX [--stay SECONDS] | --get [--wait SECONDS]\n");
        return 2;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = toolProc;
    wc.lpszClassName = "ClipTool";
    if (!RegisterClass(&wc)) return 1;
    g_tool.window = CreateWindow("ClipTool", "cliptool", WS_OVERLAPPEDWINDOW, 0, 0, 100, 60, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
    if (!g_tool.window) return 1;
    SetTimer(g_tool.window, kEndTimer, UINT(g_tool.seconds) * 1000, nullptr);
    if (g_tool.mode == Mode::Set) {
        if (!putText()) {
            std::fprintf(stderr, "cliptool: cannot set the clipboard\n");
            return 1;
        }
        g_tool.result = 0;
        std::printf("ready\n");
        std::fflush(stdout);
    } else if (printText()) {
        DestroyWindow(g_tool.window);
        return 0;
    } else {
        SetTimer(g_tool.window, kPollTimer, 100, nullptr);
    }
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DestroyWindow(g_tool.window);
    return g_tool.result;
}
