// HScrollBar and VScrollBar: Min, Max, Value, SmallChange, LargeChange; Change when the value
// changes, Scroll while the thumb is dragged.
#include <algorithm>

#include "host/forms_internal.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

// Per-control state, placed in the extra bytes that cbCtlExtra reserves and reached through
// dataOf. The property entries below address the fields by offset as DT_SHORT, so a field's type
// and its entry must change together.
struct ScrollData {
    SHORT min;
    SHORT max;
    SHORT value;
    SHORT smallChange;
    SHORT largeChange;
};

// Positions in properties[], which arrive as wParam in the property messages. The order must match
// that table entry for entry, and scrollProc also relies on the control's own properties starting
// at kMin.
enum : USHORT { kCtlName, kIndex, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kTag, kTabIndex, kTabStop,
                kDragMode, kMousePointer, kHwnd, kMin, kMax, kValue, kSmallChange, kLargeChange };

constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSetCheck | PF_fSaveData;
PROPINFO minimum{"Min", DT_SHORT | kData, offsetof(ScrollData, min), 0, 0, nullptr, 0};
PROPINFO maximum{"Max", DT_SHORT | kData, offsetof(ScrollData, max), 0, 32767, nullptr, 0};
PROPINFO value{"Value", DT_SHORT | kData, offsetof(ScrollData, value), 0, 0, nullptr, 0};
PROPINFO smallChange{"SmallChange", DT_SHORT | kData, offsetof(ScrollData, smallChange), 0, 1, nullptr, 0};
PROPINFO largeChange{"LargeChange", DT_SHORT | kData, offsetof(ScrollData, largeChange), 0, 1, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME, PPROPINFO_STD_INDEX,   PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,
                          PPROPINFO_STD_WIDTH,   PPROPINFO_STD_HEIGHT,  PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED,
                          PPROPINFO_STD_TAG,     PPROPINFO_STD_TABINDEX, PPROPINFO_STD_TABSTOP, PPROPINFO_STD_DRAGMODE,
                          PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND, &minimum,             &maximum,
                          &value,                &smallChange,          &largeChange,           nullptr};

// Has no parameters. The name is the same string that scrollProc passes on for SB_THUMBTRACK.
EVENTINFO scrollEvent{"Scroll", 0, 0, nullptr, nullptr, 0};
PEVENTINFO events[] = {PEVENTINFO_STD_CHANGE,  &scrollEvent,            PEVENTINFO_STD_GOTFOCUS, PEVENTINFO_STD_LOSTFOCUS,
                       PEVENTINFO_STD_KEYDOWN, PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,    PEVENTINFO_STD_DRAGDROP,
                       PEVENTINFO_STD_DRAGOVER, nullptr};

// Min may be above Max: the bar then runs the other way.
int toBar(const ScrollData& d, int v) { return d.min <= d.max ? v : d.min + d.max - v; }

// Sets the range without a redraw, then the position with one, so the bar is painted once. Windows
// gets the smaller limit first even when Min is above Max; toBar mirrors the position to match.
void applyRange(const ScrollData& d, HWND hwnd) {
    if (!hwnd) return;
    SetScrollRange(hwnd, SB_CTL, std::min(d.min, d.max), std::max(d.min, d.max), FALSE);
    SetScrollPos(hwnd, SB_CTL, toBar(d, d.value), TRUE);
}

// Takes v in property terms, not bar terms. It is an int so that value plus step cannot overflow a
// SHORT before the clamp: 32760 + 100 becomes 32767.
void moveTo(HCTL hctl, HWND hwnd, int v, const char* event) {
    ScrollData& d = dataOf<ScrollData>(hctl);
    v = std::clamp(v, int(std::min(d.min, d.max)), int(std::max(d.min, d.max)));
    bool changed = v != d.value;
    d.value = SHORT(v);
    SetScrollPos(hwnd, SB_CTL, toBar(d, v), TRUE);
    // Raised last, when both the field and the bar already show the new value. A step against the
    // end of the range changes nothing and raises nothing.
    if (changed) fire(hctl, event);
}

LRESULT scrollProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    ScrollData& d = dataOf<ScrollData>(hctl);
    switch (msg) {
    case VBM_CREATED: applyRange(d, hwnd); return 0;
    case VBM_CHECKPROPERTY:
        // Value may lie anywhere between the two limits, whichever is larger: Min 100 and Max 0
        // accept 0 to 100.
        if (wParam == kValue && (lParam < std::min(d.min, d.max) || lParam > std::max(d.min, d.max))) return ERR_INVALIDPROPVALUE;
        if ((wParam == kSmallChange || wParam == kLargeChange) && lParam < 1) return ERR_INVALIDPROPVALUE;
        return 0;
    case VBM_SETPROPERTY:
        if (wParam == kValue) {
            // The field already holds the new value here; what remains is to move the thumb and
            // raise Change.
            SetScrollPos(hwnd, SB_CTL, toBar(d, d.value), TRUE);
            fire(hctl, "Change");
            return 0;
        }
        if (wParam == kMin || wParam == kMax) {
            SHORT lo = std::min(d.min, d.max), hi = std::max(d.min, d.max);
            // Noted before the clamp, which would hide it. With Value 80, lowering Max from 100 to
            // 50 pulls Value to 50 and raises Change.
            bool moved = d.value < lo || d.value > hi;
            d.value = std::clamp(d.value, lo, hi);
            applyRange(d, hwnd);
            if (moved) fire(hctl, "Change");
            return 0;
        }
        // SmallChange and LargeChange are read at the next scroll, so the window needs no update.
        // Standard properties go on to standardProc.
        if (wParam >= kMin) return 0;
        break;
    case VBN_HSCROLL:
    case VBN_VSCROLL: {
        // Steps follow the bar, not the number. With Min 100, Max 0, Value 50 and SmallChange 5, a
        // line down gives 45, which toBar shows at 55.
        int sign = d.min <= d.max ? 1 : -1;
        switch (LOWORD(DWORD(wParam))) {
        case SB_LINEUP: moveTo(hctl, hwnd, d.value - sign * d.smallChange, "Change"); break;
        case SB_LINEDOWN: moveTo(hctl, hwnd, d.value + sign * d.smallChange, "Change"); break;
        case SB_PAGEUP: moveTo(hctl, hwnd, d.value - sign * d.largeChange, "Change"); break;
        case SB_PAGEDOWN: moveTo(hctl, hwnd, d.value + sign * d.largeChange, "Change"); break;
        // The top is Min itself, not the smaller limit; on a reversed bar toBar puts it at the low
        // end.
        case SB_TOP: moveTo(hctl, hwnd, d.min, "Change"); break;
        case SB_BOTTOM: moveTo(hctl, hwnd, d.max, "Change"); break;
        // The thumb position comes in bar terms. toBar is its own inverse, so the same call turns
        // it back: with Min 100 and Max 0, position 30 is Value 70. The SHORT cast keeps the sign
        // for negative ranges.
        case SB_THUMBTRACK: moveTo(hctl, hwnd, toBar(d, SHORT(LOWORD(DWORD(lParam)))), "Scroll"); break;
        case SB_THUMBPOSITION: moveTo(hctl, hwnd, toBar(d, SHORT(LOWORD(DWORD(lParam)))), "Change"); break;
        default: break;
        }
        return 0;
    }
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// Both directions share the procedure, the data layout and the tables; they differ in the style
// bit and the names.
MODEL makeModel(bool vertical) {
    return MODEL{
        .fl = MODEL_fFocusOk | MODEL_fArrows,
        .pctlproc = scrollProc,
        .flWndStyle = WS_TABSTOP | (vertical ? SBS_VERT : SBS_HORZ),
        .cbCtlExtra = sizeof(ScrollData),
        .npszDefCtlName = vertical ? "VScroll" : "HScroll",
        .npszClassName = vertical ? "ThunderVScrollBar" : "ThunderHScrollBar",
        .npszParentClassName = "ScrollBar",
        .npproplist = properties,
        .npeventlist = events,
        .nDefProp = kValue,
        .nValueProp = kValue,
    };
}

MODEL horizontal = makeModel(false);
MODEL vertical = makeModel(true);

} // namespace

LPMODEL hScrollBarModel() { return &horizontal; }
LPMODEL vScrollBarModel() { return &vertical; }

} // namespace host::forms
