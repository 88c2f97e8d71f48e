// Scroll bars: the "ScrollBar" control and the window scroll bars of WS_HSCROLL / WS_VSCROLL
// windows, with the functions that set and read their ranges and positions.
//
// Both kinds share one drawing and one tracking. Tracking runs on the mouse capture and a
// timer, never in a loop of its own, so that a program (and a test on the virtual clock) keeps
// its message loop while an arrow repeats or the thumb is dragged. A window scroll bar has no
// window to capture the mouse with; a hidden child of the window (class "ScrollBarTracker")
// takes the capture and the timer for the length of the drag.
#include "platform/user/controls/scrollbar.h"

#include <algorithm>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/user_controls.h"

namespace user::controls {

namespace {

constexpr LPCSTR kTrackerClass = "ScrollBarTracker";
constexpr UINT kRepeatTimer = 1;

// The state of one bar as the program set it. A bar nobody has touched runs from 0 to 100 and
// stands at 0; disabledArrows holds one bit for each arrow.
struct ScrollData {
    int minPos = 0;
    int maxPos = 100;
    int pos = 0;
    UINT disabledArrows = ESB_ENABLE_BOTH;
};

struct Entry {
    Window* window = nullptr; // guards against a reused handle
    ScrollData bars[3];       // SB_HORZ, SB_VERT, SB_CTL
};

std::unordered_map<WORD, Entry>& table() {
    static std::unordered_map<WORD, Entry> bars;
    return bars;
}

// Creates the window's entry on first use. Answers null for an unknown window and for SB_BOTH,
// which names no single bar. The pointer survives the adding of other entries, since unordered_map
// does not move its elements, but not the erasing of this one.
ScrollData* dataOf(HWND hwnd, int bar) {
    if (bar < SB_HORZ || bar > SB_CTL) return nullptr;
    Window* w = findWindow(hwnd);
    if (!w) return nullptr;
    Entry& e = table()[hwnd.value()];
    // A handle that now names another window starts with default data instead of the ranges of the
    // window before it.
    if (e.window != w) e = Entry{w, {}};
    return &e.bars[bar];
}

enum class Part : unsigned char { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// The parts of a bar in the same coordinates as the `bar` rectangle given to geometryOf: DC
// coordinates for painting, screen coordinates for tracking. The shaft and thumb numbers run along
// the bar, so y for a vertical one and x for a horizontal one.
struct Geometry {
    bool vertical = true;
    RECT bar{};
    RECT up{};
    RECT down{};
    RECT thumb{}; // empty: no thumb
    int shaftStart = 0;
    int shaftEnd = 0;
    int thumbSize = 0;
};

int along(const RECT& r, bool vertical, bool start) {
    return vertical ? (start ? r.top : r.bottom) : (start ? r.left : r.right);
}

RECT span(const Geometry& g, int from, int to) {
    return g.vertical ? RECT{g.bar.left, SHORT(from), g.bar.right, SHORT(to)}
                      : RECT{SHORT(from), g.bar.top, SHORT(to), g.bar.bottom};
}

// Both bits must be set. With one arrow disabled, the thumb and the other arrow still work.
bool wholeBarDisabled(const ScrollData& d) {
    return (d.disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH;
}

// Lays out a bar for position `pos`, which is the dragged position during a thumb drag and the
// stored one otherwise. A vertical bar 16 wide and 100 long from 0 has its shaft from 15 to 85, so
// a 16 pixel thumb can travel 54; at position 50 of 0 to 100 it starts at 15 + 27 = 42.
Geometry geometryOf(const RECT& bar, bool vertical, const ScrollData& d, int pos) {
    Geometry g;
    g.vertical = vertical;
    g.bar = bar;
    const int start = along(bar, vertical, true), end = along(bar, vertical, false);
    const int length = end - start;
    const int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // The arrows are square until the bar is too short for two of them; then they share its
    // length. A bar 16 thick and 20 long gets two arrows of 10.
    const int arrow = std::min(thick, length / 2);
    g.up = span(g, start, start + arrow);
    g.down = span(g, end - arrow, end);
    // The boxes share their black edges with the shaft.
    g.shaftStart = start + arrow - 1;
    g.shaftEnd = end - arrow + 1;
    g.thumbSize = thick;
    const int range = d.maxPos - d.minPos;
    // No thumb for an empty or reversed range, a disabled bar or a shaft that leaves less than two
    // pixels of travel. The check on the range also keeps the division below from dividing by zero
    // and gives clamp its bounds in order.
    if (range > 0 && !wholeBarDisabled(d) && g.shaftEnd - g.shaftStart >= g.thumbSize + 2) {
        const int travel = g.shaftEnd - g.shaftStart - g.thumbSize;
        // The product is taken in 64 bits, because a large range times the travel can exceed an
        // int.
        const int at =
            g.shaftStart + int((long long)(std::clamp(pos, d.minPos, d.maxPos) - d.minPos) * travel / range);
        g.thumb = span(g, at, at + g.thumbSize);
    }
    return g;
}

// The inverse of the thumb placement in geometryOf, rounded to the nearest position. With a travel
// of 54 and a range of 0 to 100, a thumb 27 pixels down the shaft gives (2700 + 27) / 54 = 50. A
// start before or past the shaft gives the minimum or the maximum.
int positionForThumb(const Geometry& g, const ScrollData& d, int thumbStart) {
    const int travel = g.shaftEnd - g.shaftStart - g.thumbSize;
    if (travel <= 0) return d.minPos;
    const int offset = std::clamp(thumbStart - g.shaftStart, 0, travel);
    const int range = d.maxPos - d.minPos;
    return d.minPos + int(((long long)offset * range + travel / 2) / travel);
}

// The order of the tests matters: at either end of its travel the thumb overlaps an arrow box by
// one pixel, and there the arrow wins. Without a thumb the shaft answers None, since there is
// nothing to page towards.
Part partAt(const Geometry& g, int x, int y) {
    POINT p{SHORT(x), SHORT(y)};
    if (!PtInRect(&g.bar, p)) return Part::None;
    if (PtInRect(&g.up, p)) return Part::LineUp;
    if (PtInRect(&g.down, p)) return Part::LineDown;
    if (IsRectEmpty(&g.thumb)) return Part::None;
    if (PtInRect(&g.thumb, p)) return Part::Thumb;
    const int v = g.vertical ? y : x;
    return v < along(g.thumb, g.vertical, true) ? Part::PageUp : Part::PageDown;
}

// ---- drawing ----------------------------------------------------------------------------------

void fill(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
    RECT rc{SHORT(l), SHORT(t), SHORT(r), SHORT(b)};
    FillRect(dc, &rc, brush);
}

// A raised box of the scroll bar (an arrow or the thumb) inside its black frame; `pressed`
// shows it pushed in.
void drawBox(HDC dc, const RECT& box, bool pressed) {
    FrameRect(dc, &box, HBRUSH(GetStockObject(BLACK_BRUSH)));
    RECT in{SHORT(box.left + 1), SHORT(box.top + 1), SHORT(box.right - 1), SHORT(box.bottom - 1)};
    if (IsRectEmpty(&in)) return;
    FillRect(dc, &in, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT), shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    // Pushed in, the box has a shadow on its top and left edges only and no highlight, which makes
    // it look sunken.
    if (pressed) {
        fill(dc, in.left, in.top, in.right, in.top + 1, shadow);
        fill(dc, in.left, in.top, in.left + 1, in.bottom, shadow);
        return;
    }
    fill(dc, in.left, in.top, in.right - 1, in.top + 1, light);
    fill(dc, in.left, in.top, in.left + 1, in.bottom - 1, light);
    fill(dc, in.left, in.bottom - 1, in.right, in.bottom, shadow);
    fill(dc, in.right - 1, in.top, in.right, in.bottom, shadow);
    // The second shadow line is left out of small boxes, where it would crowd the face.
    if (in.right - in.left > 6 && in.bottom - in.top > 6) {
        fill(dc, in.left + 1, in.bottom - 2, in.right, in.bottom - 1, shadow);
        fill(dc, in.right - 2, in.top + 1, in.right - 1, in.bottom, shadow);
    }
}

enum class Direction : unsigned char { Up, Down, Left, Right };

// Builds the triangle from one-pixel strips, starting at the tip, each two pixels wider than the
// one before. A 16 pixel box gets (16 - 1) / 4 = 3 strips, of 1, 3 and 5 pixels; a tiny box still
// gets 2.
void drawArrowGlyph(HDC dc, const RECT& box, Direction dir, bool pressed, bool disabled) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    const int rows = std::max(2, (std::min(w, h) - 1) / 4);
    // The strips have odd widths and need a centre pixel. An even box has none, so the pixel
    // before the middle is taken: 7 in a box from 0 to 16.
    int cx = box.left + w / 2 - (w % 2 == 0 ? 1 : 0), cy = box.top + h / 2 - (h % 2 == 0 ? 1 : 0);
    // The glyph moves one pixel right and down along with the pushed box.
    if (pressed) {
        ++cx;
        ++cy;
    }
    HBRUSH brush = disabled ? GetSysColorBrush(COLOR_BTNSHADOW) : HBRUSH(GetStockObject(BLACK_BRUSH));
    for (int k = 0; k < rows; ++k) {
        const int half = k;
        switch (dir) {
        case Direction::Up: {
            int y = cy - rows / 2 + k;
            fill(dc, cx - half, y, cx + half + 1, y + 1, brush);
            break;
        }
        case Direction::Down: {
            int y = cy + rows / 2 - k;
            fill(dc, cx - half, y, cx + half + 1, y + 1, brush);
            break;
        }
        case Direction::Left: {
            int x = cx - rows / 2 + k;
            fill(dc, x, cy - half, x + 1, cy + half + 1, brush);
            break;
        }
        case Direction::Right: {
            int x = cx + rows / 2 - k;
            fill(dc, x, cy - half, x + 1, cy + half + 1, brush);
            break;
        }
        }
    }
}

// What a tracking draws over the plain bar.
struct Pressed {
    Part part = Part::None;
    bool showPressed = false;
};

// Paints from back to front: frame, shaft, inverted page area, arrows, thumb. The boxes overlap
// the ends of the shaft by their shared edges, so they have to come after it.
void drawBar(HDC dc, const Geometry& g, const ScrollData& d, HBRUSH shaftBrush, Pressed pressed,
             bool disabledWindow) {
    FrameRect(dc, &g.bar, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Greys both arrows. A bar with nothing to scroll looks disabled even though no arrow bit is
    // set.
    const bool allOff = disabledWindow || wholeBarDisabled(d) || d.maxPos <= d.minPos;
    // The shaft.
    RECT shaft = span(g, g.shaftStart + 1, g.shaftEnd - 1);
    if (g.vertical)
        InflateRect(&shaft, -1, 0);
    else
        InflateRect(&shaft, 0, -1);
    if (!IsRectEmpty(&shaft)) FillRect(dc, &shaft, shaftBrush);
    // While a page area is held, the stretch between the arrow and the thumb is inverted. It needs
    // a thumb to end at, and it must follow the shaft fill, which would paint over it.
    if (!IsRectEmpty(&g.thumb) && pressed.showPressed &&
        (pressed.part == Part::PageUp || pressed.part == Part::PageDown)) {
        RECT page = pressed.part == Part::PageUp ? span(g, g.shaftStart + 1, along(g.thumb, g.vertical, true))
                                                 : span(g, along(g.thumb, g.vertical, false), g.shaftEnd - 1);
        if (g.vertical)
            InflateRect(&page, -1, 0);
        else
            InflateRect(&page, 0, -1);
        if (!IsRectEmpty(&page)) InvertRect(dc, &page);
    }
    const bool upPressed = pressed.showPressed && pressed.part == Part::LineUp;
    const bool downPressed = pressed.showPressed && pressed.part == Part::LineDown;
    drawBox(dc, g.up, upPressed);
    drawBox(dc, g.down, downPressed);
    drawArrowGlyph(dc, g.up, g.vertical ? Direction::Up : Direction::Left, upPressed,
                   allOff || (d.disabledArrows & ESB_DISABLE_LTUP));
    drawArrowGlyph(dc, g.down, g.vertical ? Direction::Down : Direction::Right, downPressed,
                   allOff || (d.disabledArrows & ESB_DISABLE_RTDN));
    // The thumb is drawn raised even while it is dragged; a disabled control shows none, though
    // the geometry may still have one.
    if (!IsRectEmpty(&g.thumb) && !disabledWindow) drawBox(dc, g.thumb, false);
}

// ---- where the bars are ------------------------------------------------------------------------

bool isControl(int bar) {
    return bar == SB_CTL;
}

// The bar in the coordinates of the DC that draws it: the control's client, or the window DC.
bool barRect(Window& w, int bar, RECT& r, bool& vertical) {
    // A control is all bar, and its direction comes from its own style. `r` and `vertical` are set
    // only when the answer is true.
    if (isControl(bar)) {
        r = {0, 0, SHORT(w.client.width()), SHORT(w.client.height())};
        vertical = (w.style & SBS_VERT) != 0;
        return true;
    }
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    if (bar == SB_VERT) {
        if (!(w.style & WS_VSCROLL)) return false;
        // A window's bar is the strip just outside the client area, and as long as that side of
        // it. That leaves the corner between two bars free.
        r = {SHORT(w.client.right), SHORT(w.client.top), SHORT(w.client.right + cx), SHORT(w.client.bottom)};
        vertical = true;
        return true;
    }
    if (!(w.style & WS_HSCROLL)) return false;
    r = {SHORT(w.client.left), SHORT(w.client.bottom), SHORT(w.client.right), SHORT(w.client.bottom + cy)};
    vertical = false;
    return true;
}

// The offset from the bar's DC coordinates to the screen.
void barOrigin(Window& w, int bar, int& x, int& y) {
    // Has to match barRect: a control's rectangle starts at its client origin, a window bar's at
    // the window's corner.
    gdi::Rect r = isControl(bar) ? clientRectOnScreen(w) : windowRectOnScreen(w);
    x = r.left;
    y = r.top;
}

// ---- tracking ---------------------------------------------------------------------------------

struct Track {
    bool active = false;
    HWND owner; // the control, or the window whose bar it is
    int bar = SB_CTL;
    HWND capture; // the control itself, or the hidden tracker
    Part part = Part::None;
    bool inPart = false;
    int grabOffset = 0; // from the thumb's start to the point where it was taken
    int startPos = 0;
    int trackPos = 0;
    int lastX = 0, lastY = 0; // screen
};

// There is one capture, so one tracking at a time serves all bars. Sending a notification can run
// program code that ends it, so `active` has to be looked at again after each one.
Track g_track;

void redrawBar(HWND owner, int bar);

// Tells the program what the user did; the stored position is not changed here. It is for the
// receiver to call SetScrollPos, otherwise the thumb is drawn at its old place once the drag is
// over.
void notify(HWND owner, int bar, UINT code, int pos) {
    Window* w = findWindow(owner);
    if (!w) return;
    bool vertical = bar == SB_VERT || (isControl(bar) && (w->style & SBS_VERT));
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    if (isControl(bar)) {
        // A control reports to its parent, or to its owner when it is not a child window, and puts
        // its own handle in the high word so that the receiver can tell controls apart. A window
        // bar reports to its own window with 0 there. The position travels in the low 16 bits.
        HWND parent = w->isChild() ? w->parent : w->owner;
        if (parent) SendMessage(parent, message, code, MAKELPARAM(WORD(SHORT(pos)), owner.value()));
    } else {
        SendMessage(owner, message, code, MAKELPARAM(WORD(SHORT(pos)), 0));
    }
}

// For the repeating parts only. The thumb would fall into the default, so callers keep it out.
UINT codeOf(Part part) {
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
    }
}

// The geometry in screen coordinates, worked out anew on each call because the program may move,
// resize or change the bar between two messages. False when the window or its bar is gone, and
// then `g` is not filled.
bool currentGeometry(HWND owner, int bar, Geometry& g, ScrollData*& d) {
    Window* w = findWindow(owner);
    if (!w) return false;
    d = dataOf(owner, bar);
    RECT r;
    bool vertical;
    if (!d || !barRect(*w, bar, r, vertical)) return false;
    int ox, oy;
    barOrigin(*w, bar, ox, oy);
    OffsetRect(&r, ox, oy);
    // During a thumb drag the thumb stands where the pointer took it, whatever position the
    // program has stored meanwhile.
    int pos = g_track.active && g_track.owner == owner && g_track.bar == bar && g_track.part == Part::Thumb
                  ? g_track.trackPos
                  : d->pos;
    g = geometryOf(r, vertical, *d, pos);
    return true;
}

// Ends the tracking, if there is one, so it can be called twice. With `notifyEnd`, a thumb drag
// reports its final position first, and every part then reports SB_ENDSCROLL.
void endTrack(bool notifyEnd) {
    if (!g_track.active) return;
    // The shared state is cleared before anything else. Releasing the capture and notifying can
    // lead back here, and the nested call must find no active tracking, or the end would be
    // reported twice.
    Track t = g_track;
    g_track = Track{};
    if (IsWindow(t.capture)) KillTimer(t.capture, kRepeatTimer);
    if (GetCapture() == t.capture) ReleaseCapture();
    if (notifyEnd && IsWindow(t.owner)) {
        if (t.part == Part::Thumb) notify(t.owner, t.bar, SB_THUMBPOSITION, t.trackPos);
        // The receiver of SB_THUMBPOSITION may have destroyed the window, hence the second look.
        if (IsWindow(t.owner)) notify(t.owner, t.bar, SB_ENDSCROLL, 0);
    }
    if (IsWindow(t.owner)) redrawBar(t.owner, t.bar);
    // Only a window bar has a tracker to destroy; for a control the capture window is the control
    // itself.
    if (!isControl(t.bar) && IsWindow(t.capture)) DestroyWindow(t.capture);
}

void trackMove(int sx, int sy) {
    if (!g_track.active) return;
    // Kept for the timer, which has to test the pointer's place without a mouse message.
    g_track.lastX = sx;
    g_track.lastY = sy;
    Geometry g;
    ScrollData* d;
    if (!currentGeometry(g_track.owner, g_track.bar, g, d)) {
        // The bar has vanished during the tracking, so there is nothing left to report on.
        endTrack(false);
        return;
    }
    if (g_track.part == Part::Thumb) {
        // Too far from the bar, the thumb goes back to where it was taken, as classic.
        const int thick = g.thumbSize;
        RECT near = g.bar;
        if (g.vertical)
            InflateRect(&near, thick * 2, thick);
        else
            InflateRect(&near, thick, thick * 2);
        int newPos = g_track.startPos;
        // For a vertical bar 16 thick, the drag holds up to 32 pixels to either side and 16 past
        // the ends. Subtracting the grab offset keeps the thumb under the point where it was taken
        // instead of jumping to the pointer.
        if (PtInRect(&near, POINT{SHORT(sx), SHORT(sy)}))
            newPos = positionForThumb(g, *d, (g.vertical ? sy : sx) - g_track.grabOffset);
        // Mouse moves that come to the same position send nothing. The new position is stored and
        // drawn before the notification, which may end the tracking.
        if (newPos != g_track.trackPos) {
            g_track.trackPos = newPos;
            HWND owner = g_track.owner;
            int bar = g_track.bar;
            redrawBar(owner, bar);
            notify(owner, bar, SB_THUMBTRACK, newPos);
        }
        return;
    }
    // Leaving the pressed part only pops it up. The tracking goes on, and coming back presses it
    // again.
    bool in = partAt(g, sx, sy) == g_track.part;
    if (in != g_track.inPart) {
        g_track.inPart = in;
        redrawBar(g_track.owner, g_track.bar);
    }
}

// Repeats the pressed arrow or page area while the pointer is on it. Off the part the timer keeps
// running but sends nothing, so the repeat resumes when the pointer returns.
void trackTimer() {
    if (!g_track.active || g_track.part == Part::Thumb) return;
    Geometry g;
    ScrollData* d;
    if (!currentGeometry(g_track.owner, g_track.bar, g, d)) {
        endTrack(false);
        return;
    }
    // A page area that the thumb has reached under the pointer stops repeating.
    g_track.inPart = partAt(g, g_track.lastX, g_track.lastY) == g_track.part;
    // Replaces the longer first delay with the repeat interval, since setting a timer with the
    // same id resets it. This comes before the notification, after which the capture window may no
    // longer exist.
    SetTimer(g_track.capture, kRepeatTimer, kScrollRepeatIntervalMs, nullptr);
    if (g_track.inPart) notify(g_track.owner, g_track.bar, codeOf(g_track.part), 0);
    // The notification usually moves the thumb, which can change what is under the pointer, but it
    // may also have ended the tracking.
    if (g_track.active) redrawBar(g_track.owner, g_track.bar);
}

// Starts a tracking at a screen point. False means that nothing was started and `capture` still
// belongs to the caller; after true, endTrack disposes of a tracker window.
bool beginTrack(HWND owner, int bar, HWND capture, int sx, int sy) {
    Geometry g;
    ScrollData* d;
    if (!currentGeometry(owner, bar, g, d)) return false;
    Part part = partAt(g, sx, sy);
    if (part == Part::None || wholeBarDisabled(*d)) return false;
    if (part == Part::LineUp && (d->disabledArrows & ESB_DISABLE_LTUP)) return false;
    if (part == Part::LineDown && (d->disabledArrows & ESB_DISABLE_RTDN)) return false;
    // A tracking still under way is finished properly first, with its notifications, before its
    // state is overwritten.
    endTrack(true);
    g_track.active = true;
    g_track.owner = owner;
    g_track.bar = bar;
    g_track.capture = capture;
    g_track.part = part;
    g_track.inPart = true;
    g_track.lastX = sx;
    g_track.lastY = sy;
    g_track.startPos = g_track.trackPos = d->pos;
    // Has a meaning for the thumb only: taken 5 pixels below its start, the thumb stays 5 pixels
    // above the pointer throughout.
    g_track.grabOffset = (g.vertical ? sy : sx) - along(g.thumb, g.vertical, true);
    SetCapture(capture);
    redrawBar(owner, bar);
    // An arrow or page area acts at once on the press, then waits for the longer delay. The thumb
    // needs no timer, as it follows the mouse.
    if (part != Part::Thumb) {
        SetTimer(capture, kRepeatTimer, kScrollRepeatDelayMs, nullptr);
        notify(owner, bar, codeOf(part), 0);
    }
    return true;
}

// Mouse and timer messages of the window that holds the capture of a tracking.
bool trackMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages count only for the window holding the capture. Everything else gets false and goes
    // on to the window's usual handling.
    if (!g_track.active || g_track.capture != hwnd) return false;
    auto toScreen = [&](int& x, int& y) {
        // The coordinates are signed: with the mouse captured, the pointer can be left of or above
        // the window.
        POINT p{SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))};
        ClientToScreen(hwnd, &p);
        x = p.x;
        y = p.y;
    };
    int x, y;
    switch (message) {
    case WM_MOUSEMOVE:
        toScreen(x, y);
        trackMove(x, y);
        return true;
    case WM_LBUTTONUP:
        toScreen(x, y);
        // The release point may differ from the last move, so it is taken into account before the
        // final position is reported.
        trackMove(x, y);
        endTrack(true);
        return true;
    case WM_TIMER:
        if (wParam != kRepeatTimer) return false;
        trackTimer();
        return true;
    case WM_CAPTURECHANGED:
        // Capturing again for the same window is no loss. When another window takes the capture,
        // the tracking ends as if the button had been released.
        if (HWND(WORD(lParam)) != hwnd) endTrack(true);
        return true;
    case WM_CANCELMODE: endTrack(true); return true;
    default: return false;
    }
}

// A bar that is not being tracked gets the default, with nothing pressed.
Pressed pressedFor(HWND owner, int bar) {
    if (!g_track.active || g_track.owner != owner || g_track.bar != bar) return {};
    return {g_track.part, g_track.inPart};
}

void paintBar(Window& w, int bar, HDC dc, HBRUSH shaftBrush) {
    RECT r;
    bool vertical;
    ScrollData* d = dataOf(w.hwnd, bar);
    if (!d || !barRect(w, bar, r, vertical)) return;
    Pressed pressed = pressedFor(w.hwnd, bar);
    // Must choose the position as currentGeometry does, or the thumb would be drawn in one place
    // and hit in another.
    int pos = pressed.part == Part::Thumb ? g_track.trackPos : d->pos;
    drawBar(dc, geometryOf(r, vertical, *d, pos), *d, shaftBrush, pressed,
            !(isControl(bar) ? enabledChain(w) : true));
}

// A control is invalidated and painted later through WM_PAINT. A window's bar lies outside the
// client area, which WM_PAINT does not cover, so it is painted at once, and only while the window
// is visible.
void redrawBar(HWND owner, int bar) {
    Window* w = findWindow(owner);
    if (!w) return;
    if (isControl(bar)) {
        InvalidateRect(owner, nullptr, FALSE);
        return;
    }
    if (!visibleChain(*w)) return;
    HDC dc = GetWindowDC(owner);
    if (!dc) return;
    paintBar(*w, bar, dc, GetSysColorBrush(COLOR_SCROLLBAR));
    ReleaseDC(owner, dc);
}

// ---- the control --------------------------------------------------------------------------

LRESULT onControlKey(HWND hwnd, WPARAM key) {
    UINT code;
    switch (key) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
    }
    // A key press is a whole scroll in itself: the action, then SB_ENDSCROLL, unless the receiver
    // destroyed the control in between.
    notify(hwnd, SB_CTL, code, 0);
    if (IsWindow(hwnd)) notify(hwnd, SB_CTL, SB_ENDSCROLL, 0);
    return 0;
}

LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (trackMessage(hwnd, message, wParam, lParam)) return 0;
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_CREATE: {
        ScrollData* d = dataOf(hwnd, SB_CTL);
        if (d) *d = ScrollData{};
        return 0;
    }
    case WM_NCDESTROY:
        // The tracking is dropped without endTrack, so a control that is going away sends no more
        // notifications.
        if (g_track.active && g_track.owner == hwnd) g_track = Track{};
        table().erase(hwnd.value());
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = GetControlBrush(hwnd, dc, CTLCOLOR_SCROLLBAR);
        // The shaft brush is asked for first, and the system's scroll bar colour serves when none
        // is given.
        if (!brush) brush = GetSysColorBrush(COLOR_SCROLLBAR);
        paintBar(*w, SB_CTL, dc, brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Nothing is erased, because painting covers the whole control; erasing first would only
    // flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick presses arrives as one. It has
    // to act like a press, or fast clicking would lose every other step.
    case WM_LBUTTONDBLCLK: {
        if (w->style & WS_TABSTOP) SetFocus(hwnd);
        POINT p{SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))};
        ClientToScreen(hwnd, &p);
        beginTrack(hwnd, SB_CTL, hwnd, p.x, p.y);
        return 0;
    }
    case WM_KEYDOWN: return onControlKey(hwnd, wParam);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return 0x0001; // the arrows
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Knows nothing but tracking. Once endTrack has cleared the state, the messages of its own
// destruction get the default handling.
LRESULT trackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (trackMessage(hwnd, message, wParam, lParam)) return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Any bar other than SB_HORZ and SB_VERT means both. An unchanged style returns early and spares
// the window a new frame.
void setWindowBarShown(HWND hwnd, int bar, bool show) {
    Window* w = findWindow(hwnd);
    if (!w) return;
    DWORD bits = (bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) return;
    SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style));
    // The changed style alone does not resize the client area; SWP_FRAMECHANGED makes the window
    // work it out again, with or without the strip for the bar.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

void paintWindowScrollBars(Window& w, HDC dc) {
    HBRUSH brush = GetSysColorBrush(COLOR_SCROLLBAR);
    if (w.style & WS_VSCROLL) paintBar(w, SB_VERT, dc, brush);
    if (w.style & WS_HSCROLL) paintBar(w, SB_HORZ, dc, brush);
    // With both bars shown, the corner where they meet belongs to neither and would stay
    // unpainted.
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        RECT box{SHORT(w.client.right), SHORT(w.client.bottom),
                 SHORT(w.client.right + GetSystemMetrics(SM_CXVSCROLL)),
                 SHORT(w.client.bottom + GetSystemMetrics(SM_CYHSCROLL))};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void beginWindowScrollTrack(Window& w, int hit, int sx, int sy) {
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    HWND owner = w.hwnd;
    // Created without WS_VISIBLE and with no size, so it never shows. WS_EX_NOPARENTNOTIFY keeps
    // its coming and going from the program's window.
    HWND tracker = CreateWindowEx(WS_EX_NOPARENTNOTIFY, kTrackerClass, "", WS_CHILD, 0, 0, 0, 0, owner,
                                  HMENU(), HINSTANCE(), nullptr);
    if (!tracker) return;
    if (!beginTrack(owner, bar, tracker, sx, sy)) DestroyWindow(tracker);
}

void registerScrollBarClass() {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = scrollBarProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "ScrollBar";
    RegisterClass(&wc);
    WNDCLASS tracker;
    tracker.style = CS_GLOBALCLASS;
    tracker.lpfnWndProc = trackerProc;
    tracker.lpszClassName = kTrackerClass;
    RegisterClass(&tracker);
}

} // namespace user::controls

using namespace user;
using namespace user::controls;

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    ScrollData* d = dataOf(hwnd, bar);
    if (!d) return 0;
    int old = d->pos;
    // Ordered bounds, because the program may have set a minimum above the maximum and clamp needs
    // them in order. The previous position is returned, not the clamped new one.
    d->pos = std::clamp(position, std::min(d->minPos, d->maxPos), std::max(d->minPos, d->maxPos));
    if (redraw && d->pos != old) redrawBar(hwnd, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollData* d = dataOf(hwnd, bar);
    return d ? d->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    ScrollData* d = dataOf(hwnd, bar);
    if (!d) return;
    d->minPos = minPos;
    d->maxPos = maxPos;
    // The position is pulled into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
    d->pos = std::clamp(d->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    if (!isControl(bar)) {
        // An empty range hides a window's bar; a real one brings it back.
        bool wasShown = (findWindow(hwnd)->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        setWindowBarShown(hwnd, bar, minPos != maxPos);
        // When the bar has just appeared or gone, the frame change takes care of its look; only a
        // bar that stayed as it was needs redrawing here.
        if (wasShown != (minPos != maxPos)) return;
    }
    if (redraw) redrawBar(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    ScrollData* d = dataOf(hwnd, bar);
    // Either pointer may be null. An unknown window or bar gives 0 and 0.
    if (minPos) *minPos = d ? d->minPos : 0;
    if (maxPos) *maxPos = d ? d->maxPos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!findWindow(hwnd)) return;
    // A control is a window of its own and is shown or hidden as one; the other bars are style
    // bits, and SB_BOTH sets or clears both.
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    setWindowBarShown(hwnd, bar, show != FALSE);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    if (bar == SB_BOTH) {
        // Both calls are made before the results are joined, so a change to the first bar does not
        // skip the second.
        BOOL a = EnableScrollBar(hwnd, SB_HORZ, arrows);
        BOOL b = EnableScrollBar(hwnd, SB_VERT, arrows);
        return a || b;
    }
    ScrollData* d = dataOf(hwnd, bar);
    if (!d) return FALSE;
    arrows &= ESB_DISABLE_BOTH;
    // FALSE also means that nothing changed, not just that the bar was not found.
    if (d->disabledArrows == arrows) return FALSE;
    d->disabledArrows = arrows;
    if (bar == SB_CTL && (arrows == ESB_DISABLE_BOTH || arrows == ESB_ENABLE_BOTH))
        EnableWindow(hwnd, arrows == ESB_ENABLE_BOTH);
    redrawBar(hwnd, bar);
    return TRUE;
}
