// Timers on the platform clock. A due timer yields one WM_TIMER when the queue has nothing else;
// taking the message from the queue starts the next interval, so timers never pile up.
#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

struct Timer {
    HWND hwnd;
    UINT id = 0;
    UINT interval = 1;
    // A point in time on the clockNowMs() scale, in milliseconds, not a remaining delay.
    std::uint64_t due = 0;
    TIMERPROC proc = nullptr;
};

std::vector<Timer> g_timers;
UINT g_nextId = 1;

} // namespace

bool takeTimerMessage(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    // Both bounds 0 mean no message filter; otherwise WM_TIMER must lie within the inclusive
    // range.
    if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return false;
    std::uint64_t now = platform::clockNowMs();
    Timer* best = nullptr;
    for (Timer& t : g_timers) {
        if (t.due > now || (filter && t.hwnd != filter)) continue;
        // The longest overdue timer goes first; on a tie the strict comparison keeps the earlier
        // entry.
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    msg = MSG{};
    msg.hwnd = best->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = best->id;
    msg.lParam = LPARAM(best->proc);
    msg.time = DWORD(now);
    // Counts from now, not from the old due time: due at 1000 with interval 100 but taken at 1350,
    // it is next due at 1450. A mere peek leaves it due.
    if (remove) best->due = now + best->interval;
    return true;
}

int msUntilNextTimer() {
    if (g_timers.empty()) return -1;
    std::uint64_t now = platform::clockNowMs();
    std::uint64_t next = UINT64_MAX;
    for (const Timer& t : g_timers) next = std::min(next, t.due);
    // Compared before subtracting, because the unsigned difference would wrap for an overdue
    // timer.
    return next <= now ? 0 : int(std::min<std::uint64_t>(next - now, 0x7FFFFFFF));
}

void killTimersOf(HWND hwnd) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   g_timers.end());
}

} // namespace user

using namespace user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !findWindow(hwnd)) return 0;
    UINT interval = std::max<UINT>(elapseMs, 1);
    std::uint64_t due = platform::clockNowMs() + interval;
    if (hwnd) {
        // Setting a window's timer again restarts it in place, so KillTimer has just one entry to
        // erase per window and id.
        for (Timer& t : g_timers)
            if (t.hwnd == hwnd && t.id == id) {
                t.interval = interval;
                t.due = due;
                t.proc = proc;
                return id ? id : 1;
            }
    } else {
        // Without a window the caller's id is ignored; KillTimer needs the returned one.
        id = g_nextId++;
        // Skips 0 on wrap-around, since SetTimer returns 0 for failure.
        if (g_nextId == 0) g_nextId = 1;
    }
    g_timers.push_back({hwnd, id, interval, due, proc});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto it = std::find_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == g_timers.end()) return FALSE;
    g_timers.erase(it);
    return TRUE;
}
