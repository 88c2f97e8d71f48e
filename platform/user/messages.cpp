// The message queue of the program: posted messages, input, then WM_PAINT, then WM_TIMER, as
// classic; SendMessage calls the window procedure at once. Waiting for work pumps the display
// (which also wakes for messages that other programs post to us).
#include <algorithm>
#include <deque>

#include "platform/clock.h"
#include "platform/common/debug_log.h"
#include "platform/keys.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Collects the program's messages and hands them out one at a time through peekInternal, which
// PeekMessage, GetMessage and WaitMessage share. Posted messages and input wait in two queues and
// quitting is a flag, while paint and timer messages are made only when nothing earlier in the
// order fits. pumpDisplay brings in new events, and waitForWork calls it when there is nothing to
// return. The capture window and the key state are settled as input is taken, not as it arrives.
// SendMessage passes by the queues and calls the window directly.
struct InputEntry {
    MSG msg;
    std::string text; // key-downs: the text typed by the key, in code page 1252
};

std::deque<MSG> g_posted;
std::deque<InputEntry> g_input;

// A mouse message is made when the mouse moves or a button changes, but the window that gets it
// is settled when the program takes it: a press whose handler took the capture gets its release
// in the capture window even when both were waiting in the queue together.
void retargetToCapture(MSG& msg) {
    // Non-client messages lie outside this range and keep their window. The wheel is left out
    // because its lParam holds screen coordinates.
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST || msg.message == WM_MOUSEWHEEL) return;
    HWND capture = GetCapture();
    if (!capture || capture == msg.hwnd) return;
    // The old lParam is relative to the old window, so the position is worked out again from the
    // screen point: pt (300, 200) with the capture window's client origin at (250, 150) gives (50,
    // 50).
    POINT pt = msg.pt;
    ScreenToClient(capture, &pt);
    msg.hwnd = capture;
    msg.lParam = MAKELPARAM(WORD(pt.x), WORD(pt.y));
}

// GetKeyState follows the messages as the program takes them (keys.h).
void noteKeyStateOf(const MSG& msg) {
    // A double click arrives in place of the second press, so it has to count as a button going
    // down.
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: platform::keystate::setQueueKeyDown(int(msg.wParam & 0xFF), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: platform::keystate::setQueueKeyDown(int(msg.wParam & 0xFF), false); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: platform::keystate::setQueueKeyDown(VK_LBUTTON, true); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: platform::keystate::setQueueKeyDown(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: platform::keystate::setQueueKeyDown(VK_RBUTTON, true); break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: platform::keystate::setQueueKeyDown(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: platform::keystate::setQueueKeyDown(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: platform::keystate::setQueueKeyDown(VK_MBUTTON, false); break;
    default: break;
    }
}

// A flag and not a queued message, so that messages posted after PostQuitMessage are still
// delivered before WM_QUIT.
bool g_quitPending = false;
int g_quitCode = 0;
DWORD g_lastTime = 0;
// Position of the last message the program took, for GetMessagePos; g_cursorPos below is the
// newest pointer position and may already be ahead of it.
POINT g_lastPos;
POINT g_cursorPos;

// A null window accepts messages for every window, and a range of 0 to 0 accepts every message.
// With a window given, messages posted to no window are passed over.
bool inFilter(const MSG& m, HWND hwnd, UINT min, UINT max) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

bool isMouseMessage(UINT m) { return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK); }

void stamp(MSG& msg) {
    msg.time = currentTime();
    msg.pt = g_cursorPos;
}

// Finds the next message that fits the filter and copies it to out. With remove false the queues,
// the quit flag and the key state keep their contents, so the same message can be found again.
bool peekInternal(MSG& out, HWND hwnd, UINT min, UINT max, bool remove) {
    takeRemoteMessages();
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (!inFilter(*it, hwnd, min, max)) continue;
        out = *it;
        if (remove) g_posted.erase(it);
        return true;
    }
    // Reached only when no posted message fits. The message range is not applied to WM_QUIT, but a
    // call for one particular window does not see it.
    if (g_quitPending && !hwnd) {
        out = MSG{};
        out.message = WM_QUIT;
        out.wParam = WPARAM(g_quitCode);
        stamp(out);
        if (remove) g_quitPending = false;
        return true;
    }
    for (auto it = g_input.begin(); it != g_input.end(); ++it) {
        // The capture is applied to a copy before filtering, so a window filter sees the real
        // receiver. The queued entry stays as it was, and the capture can still change until the
        // message is removed.
        MSG candidate = it->msg;
        retargetToCapture(candidate);
        if (!inFilter(candidate, hwnd, min, max)) continue;
        out = candidate;
        if (remove) {
            // Done only on removal; a mere look must not move GetKeyState ahead of the program.
            noteKeyStateOf(out);
            // The typed text lives in the queue entry, so it is handed over before the erase.
            if (out.message == WM_KEYDOWN || out.message == WM_SYSKEYDOWN) keyDownRemoved(out, it->text);
            g_input.erase(it);
        }
        return true;
    }
    if (min == 0 && max == 0 ? true : (WM_PAINT >= min && WM_PAINT <= max)) {
        for (int guard = 0; guard < 10000; ++guard) {
            Window* w = nextWindowToPaint();
            if (!w) break;
            if (hwnd && w->hwnd != hwnd) break;
            // Only the frame needs painting: that is done at once without a WM_PAINT, and the
            // search moves on to the next window.
            if (w->update.empty() && !w->internalPaint) {
                sendNcPaint(*w);
                continue;
            }
            // Nothing is taken from a queue here, whatever remove says. WM_PAINT comes back as
            // long as nextWindowToPaint still names the window, so a handler has to validate it.
            out = MSG{};
            out.hwnd = w->hwnd;
            out.message = WM_PAINT;
            stamp(out);
            return true;
        }
    }
    if (takeTimerMessage(out, hwnd, min, max, remove)) {
        out.pt = g_cursorPos;
        return true;
    }
    return false;
}

// Nothing to do: put the frames on screen and let the display deliver what comes next.
void waitForWork() {
    blinkCaretIfDue();
    presentFrames();
    if (pumpDisplay(0)) return;
    if (platform::clockIsVirtual()) {
        // Only the test moves the time; wait for events (a message from another program wakes).
        pumpDisplay(20);
        return;
    }
    // Sleeps at most a second, less if a timer or the caret is due sooner: with a timer in 300 ms
    // and a blink in 120 ms the wait is 120 ms. A negative answer leaves the timeout alone.
    int timeout = 1000;
    int timer = msUntilNextTimer();
    int caret = msUntilCaretBlink();
    if (timer >= 0) timeout = std::min(timeout, timer);
    if (caret >= 0) timeout = std::min(timeout, caret);
    pumpDisplay(std::max(timeout, 0));
}

} // namespace

DWORD currentTime() { return GetTickCount(); }

void setMessagePos(int x, int y) { g_cursorPos = {SHORT(x), SHORT(y)}; }

void postInput(const MSG& msg) {
    // Mouse moves coalesce as classic: only the newest position of a run of moves is kept.
    if (msg.message == WM_MOUSEMOVE && !g_input.empty()) {
        MSG& last = g_input.back().msg;
        // Only the last entry is compared, so a click or key between two moves keeps both, and the
        // press is still seen at its place in the path. A change of held buttons in wParam also
        // starts a new entry.
        if (last.message == WM_MOUSEMOVE && last.hwnd == msg.hwnd && last.wParam == msg.wParam) {
            last = msg;
            return;
        }
    }
    g_input.push_back({msg, {}});
}

// Searches backwards for the newest key-down still queued, stepping over mouse input. A key-up met
// first means the key is finished, and the text is refused with false. Repeated calls for one key
// append.
bool attachTextToLastKey(const std::string& cp1252) {
    for (auto it = g_input.rbegin(); it != g_input.rend(); ++it) {
        UINT m = it->msg.message;
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            it->text += cp1252;
            return true;
        }
        if (m == WM_KEYUP || m == WM_SYSKEYUP) return false;
    }
    return false;
}

bool inputPending() { return !g_input.empty(); }

// Serves loops that handle input themselves, such as runMoveLoop: posted messages stay queued, and
// text attached to a key-down is dropped.
bool takeInputMessage(MSG& msg) {
    if (g_input.empty()) return false;
    msg = g_input.front().msg;
    g_input.pop_front();
    retargetToCapture(msg);
    noteKeyStateOf(msg);
    return true;
}

// Returns whether the number of waiting messages or the quit flag changed, which tells waitForWork
// that it need not sleep.
bool pumpDisplay(int timeoutMs) {
    std::size_t before = g_input.size() + g_posted.size();
    bool quitBefore = g_quitPending;
    display::backend().pumpEvents(eventSink(), timeoutMs);
    settleActivation();
    takeRemoteMessages();
    return g_input.size() + g_posted.size() != before || g_quitPending != quitBefore;
}

void removeMessagesFor(HWND hwnd) {
    g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                   g_posted.end());
    g_input.erase(std::remove_if(g_input.begin(), g_input.end(), [&](const InputEntry& e) { return e.msg.hwnd == hwnd; }),
                  g_input.end());
}

void postLocal(const MSG& msg) { g_posted.push_back(msg); }

// Dispatches everything that is ready without waiting and returns how many messages that was. The
// guard ends the loop even if handlers keep posting new ones.
int pumpUntilIdle() {
    int count = 0;
    for (int guard = 0; guard < 1000000; ++guard) {
        pumpDisplay(0);
        MSG msg;
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam)); // left for the program's own loop
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    blinkCaretIfDue();
    presentFrames();
    return count;
}

} // namespace user

using namespace user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isDesktop(hwnd)) return 0;
    if (hwnd && hwnd != HWND_BROADCAST && !handleBlock().contains(hwnd.value())) {
        // Another program's window: sending would wait on a program that may wait on us; the
        // message is posted instead and the result is 0.
        postToOtherProgram(hwnd, message, wParam, lParam);
        return 0;
    }
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops = topLevelWindows();
        // The list was taken before the first call, and a handler may destroy a window further
        // down, so each handle is looked up again.
        for (HWND t : tops)
            if (Window* w = windowOrNull(t)) send(*w, message, wParam, lParam);
        return 0;
    }
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    return send(*w, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    stamp(msg);
    // A message for no window reaches only the program's own loop, which must recognise it before
    // DispatchMessage.
    if (!hwnd) {
        postLocal(msg);
        return TRUE;
    }
    if (hwnd == HWND_BROADCAST) {
        for (HWND t : topLevelWindows()) {
            msg.hwnd = t;
            postLocal(msg);
        }
        return TRUE;
    }
    if (isDesktop(hwnd)) return FALSE;
    if (!handleBlock().contains(hwnd.value())) return postToOtherProgram(hwnd, message, wParam, lParam) ? TRUE : FALSE;
    if (!findWindow(hwnd)) return FALSE;
    postLocal(msg);
    return TRUE;
}

BOOL PostAppMessage(HTASK, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessage(HWND(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    g_quitPending = true;
    g_quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG local;
    if (!peekInternal(local, hwnd, filterMin, filterMax, false)) {
        // Give the display a chance, as a yield would.
        pumpDisplay(0);
        if (!peekInternal(local, hwnd, filterMin, filterMax, false)) {
            blinkCaretIfDue();
            presentFrames();
            return FALSE;
        }
    }
    // local is filled again here, so the message returned is the one that was really taken out.
    if (removeFlags & PM_REMOVE) peekInternal(local, hwnd, filterMin, filterMax, true);
    if (msg) *msg = local;
    g_lastTime = local.time;
    g_lastPos = local.pt;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MSG local;
    while (!peekInternal(local, hwnd, filterMin, filterMax, true)) waitForWork();
    if (msg) *msg = local;
    g_lastTime = local.time;
    g_lastPos = local.pt;
    return local.message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer set with a callback carries its address in lParam; the callback runs in place of the
    // window procedure.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, UINT(msg->wParam), GetTickCount());
        return 0;
    }
    Window* w = windowOrNull(msg->hwnd);
    if (!w) return 0;
    return send(*w, msg->message, msg->wParam, msg->lParam);
}

// Waits once at most, and can return with nothing queued when the timeout runs out.
void WaitMessage() {
    MSG local;
    if (!peekInternal(local, HWND(), 0, 0, false)) waitForWork();
}

BOOL InSendMessage() { return FALSE; }

DWORD GetMessagePos() { return MAKELONG(WORD(g_lastPos.x), WORD(g_lastPos.y)); }
LONG GetMessageTime() { return LONG(g_lastTime); }

// Reports what is waiting without taking it. Both words of the result carry the same bits, limited
// to the kinds named in flags.
DWORD GetQueueStatus(UINT flags) {
    UINT status = 0;
    if (!g_posted.empty()) status |= QS_POSTMESSAGE;
    for (const InputEntry& e : g_input) {
        UINT m = e.msg.message;
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST) status |= QS_KEY;
        else if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) status |= QS_MOUSEMOVE;
        else if (isMouseMessage(m)) status |= QS_MOUSEBUTTON;
    }
    if (nextWindowToPaint()) status |= QS_PAINT;
    if (msUntilNextTimer() == 0) status |= QS_TIMER;
    status &= flags;
    return MAKELONG(WORD(status), WORD(status));
}

BOOL GetInputState() { return inputPending() ? TRUE : FALSE; }
