// Timer: no window the user sees; raises Timer every Interval milliseconds while Enabled.
#include "host/forms_internal.h"

namespace host::forms {

namespace {

// An interval in milliseconds; 0, the default, means no ticks even while Enabled is set.
struct TimerData {
    LONG interval;
};

enum : USHORT { kCtlName, kIndex, kEnabled, kLeft, kTop, kTag, kInterval };

// Timer ids belong to a window, so Timer controls can share this number.
constexpr UINT kTimerId = 1;
PROPINFO interval{"Interval", DT_LONG | PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSetCheck | PF_fSaveData,
                  offsetof(TimerData, interval), 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME, PPROPINFO_STD_INDEX, PPROPINFO_STD_ENABLED, PPROPINFO_STD_LEFT,
                          PPROPINFO_STD_TOP,     PPROPINFO_STD_TAG,   &interval,             nullptr};

EVENTINFO timerEvent{"Timer", 0, 0, nullptr, nullptr, 0};
PEVENTINFO events[] = {&timerEvent, nullptr};

// Stops the running timer before deciding on a new one, so a change of Interval or Enabled starts
// the wait afresh. Without a window it does nothing; VBM_CREATED calls it again.
void restart(HCTL hctl, HWND hwnd) {
    if (!hwnd) return;
    KillTimer(hwnd, kTimerId);
    LONG ms = dataOf<TimerData>(hctl).interval;
    if (hctl->numbers[STDPROP_ENABLED] && ms > 0) SetTimer(hwnd, kTimerId, UINT(ms), nullptr);
}

LRESULT timerProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CREATED: restart(hctl, hwnd); return 0;
    case VBM_CHECKPROPERTY:
        if (wParam == kInterval && (lParam < 0 || lParam > 65535)) return ERR_INVALIDPROPVALUE;
        return 0;
    case VBM_SETPROPERTY:
        if (wParam == kInterval || wParam == kEnabled) {
            // Default handling runs before restart, which reads Enabled and Interval from the
            // control rather than from the message.
            VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
            restart(hctl, hwnd);
            return 0;
        }
        break;
    case WM_TIMER:
        // KillTimer leaves a WM_TIMER already in the queue, so Enabled is tested again on arrival.
        if (hctl->numbers[STDPROP_ENABLED]) fire(hctl, "Timer");
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kTimerId);
        break;
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// MODEL_fInvisAtRun keeps a set of Visible from showing the window in run mode.
MODEL model = {
    .fl = MODEL_fInvisAtRun,
    .pctlproc = timerProc,
    .cbCtlExtra = sizeof(TimerData),
    .npszDefCtlName = "Timer",
    .npszClassName = "ThunderTimer",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kEnabled,
};

} // namespace

LPMODEL timerModel() { return &model; }

} // namespace host::forms
