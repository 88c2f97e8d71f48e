// Drag and drop between controls: the Drag method (begin, end, cancel), automatic dragging of a
// control whose DragMode is 1, DragOver on whatever the pointer passes over and DragDrop where
// it is let go.
//
// While a drag lasts a hidden window of ours holds the mouse capture, so that the source and the
// controls under the pointer see no mouse events of their own; the pointer shows the drag
// cursor. The drag ends when a mouse button is released (a drop), or with the Drag method.
#include "host/forms_internal.h"
#include "platform/module.h"

namespace host {

namespace {

constexpr const char* kTrackerClass = "ThunderDragTracker";

// What the pointer is over: a control, or a form's own client area.
// A form is kept by name: it may be unloaded and forgotten while the drag lasts.
struct Target {
    HCTL control = nullptr;
    std::string form;
    bool operator==(const Target&) const = default;
    bool empty() const { return !control && form.empty(); }
    Form* formNow() const { return form.empty() ? nullptr : findForm(form); }
};

struct DragState {
    HCTL source = nullptr;
    HWND tracker;
    Target over;
    bool active = false;
};

DragState& state() {
    static DragState s;
    return s;
}

Target targetAt(POINT screen) {
    Target t;
    HWND hit = WindowFromPoint(screen);
    for (HWND w = hit; w; w = GetParent(w)) {
        if (HCTL c = VBGetHwndControl(w); c && detail::isControl(c)) {
            t.control = c;
            return t;
        }
        if (Form* f = forms::formOfWindow(w); f && f->hwnd() == w) {
            t.form = f->name();
            return t;
        }
    }
    return t;
}

// The pointer in the target's coordinates: twips for a control, the form's scale for a form.
void targetPosition(const Target& t, POINT screen, float& x, float& y) {
    POINT p = screen;
    if (t.control) {
        ScreenToClient(VBGetControlHwnd(t.control), &p);
        x = float(p.x) * 15.0f;
        y = float(p.y) * 15.0f;
        return;
    }
    Form* f = t.formNow();
    ScreenToClient(f->hwnd(), &p);
    bool pixels = std::get<std::int32_t>(f->get("ScaleMode")) == 3;
    x = float(p.x) * (pixels ? 1.0f : 15.0f);
    y = float(p.y) * (pixels ? 1.0f : 15.0f);
}

bool targetAlive(const Target& t) {
    if (t.control) return detail::isControl(t.control);
    Form* f = t.formNow();
    return f && f->loaded();
}

void raiseDragOver(const Target& t, HCTL source, POINT screen, SHORT dragState) {
    if (!targetAlive(t)) return;
    float x = 0, y = 0;
    targetPosition(t, screen, x, y);
    if (t.control) {
        forms::fire(t.control, "DragOver", {&source, &x, &y, &dragState});
    } else {
        raiseNamedEvent(t.form, "Form", -1, "DragOver", {&source, &x, &y, &dragState},
                        {ET_CTL, ET_R4, ET_R4, ET_I2});
    }
}

void raiseDragDrop(const Target& t, HCTL source, POINT screen) {
    if (!targetAlive(t)) return;
    float x = 0, y = 0;
    targetPosition(t, screen, x, y);
    if (t.control) forms::fire(t.control, "DragDrop", {&source, &x, &y});
    else raiseNamedEvent(t.form, "Form", -1, "DragDrop", {&source, &x, &y}, {ET_CTL, ET_R4, ET_R4});
}

// Ends the drag without events; the capture goes back.
void finish() {
    DragState& s = state();
    if (!s.active) return;
    s.active = false;
    s.source = nullptr;
    s.over = Target{};
    if (GetCapture() == s.tracker) ReleaseCapture();
    SetCursor(LoadCursor(HINSTANCE(), Screen::MousePointer() == 11 ? IDC_WAIT : IDC_ARROW));
}

void moved(POINT screen) {
    DragState& s = state();
    if (!s.active) return;
    if (!detail::isControl(s.source)) {
        finish();
        return;
    }
    SetCursor(LoadCursor(HINSTANCE(), IDC_DRAG));
    HCTL source = s.source;
    Target now = targetAt(screen);
    if (!(now == s.over)) {
        Target left = s.over;
        s.over = now;
        if (!left.empty()) raiseDragOver(left, source, screen, vbLeave);
        if (!now.empty()) raiseDragOver(now, source, screen, vbEnter);
    } else if (!now.empty()) {
        raiseDragOver(now, source, screen, vbOver);
    }
}

void drop(POINT screen) {
    DragState& s = state();
    if (!s.active) return;
    HCTL source = s.source;
    bool sourceAlive = detail::isControl(source);
    finish();
    if (sourceAlive) raiseDragDrop(targetAt(screen), source, screen);
}

POINT cursorNow() {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

LRESULT trackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: moved(cursorNow()); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: drop(cursorNow()); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: return 0;
    case WM_SETCURSOR: SetCursor(LoadCursor(HINSTANCE(), IDC_DRAG)); return TRUE;
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the drag is over.
        if (state().active && HWND(WORD(lParam)) != hwnd) {
            state().active = false;
            state().source = nullptr;
            state().over = Target{};
        }
        return 0;
    case WM_CANCELMODE: finish(); return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND tracker() {
    DragState& s = state();
    if (IsWindow(s.tracker)) return s.tracker;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = trackerProc;
        wc.hInstance = platform::programInstance();
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_DRAG);
        wc.lpszClassName = kTrackerClass;
        registered = RegisterClass(&wc) != 0;
    }
    s.tracker = CreateWindow(kTrackerClass, "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), platform::programInstance(), nullptr);
    return s.tracker;
}

} // namespace

void drag(HCTL source, int action) {
    if (action < vbCancel || action > vbEndDrag) throw HostError(5, "Invalid procedure call");
    DragState& s = state();
    switch (action) {
    case vbBeginDrag: {
        if (!detail::isControl(source) || !VBGetControlHwnd(source)) throw HostError(5, "Invalid procedure call");
        finish();
        HWND t = tracker();
        if (!t) throw HostError(7, "Cannot start dragging");
        s.source = source;
        s.active = true;
        s.over = Target{};
        SetCapture(t);
        SetCursor(LoadCursor(HINSTANCE(), IDC_DRAG));
        return;
    }
    case vbEndDrag:
        if (s.active && s.source == source) drop(cursorNow());
        return;
    default:
        if (s.active && s.source == source) finish();
        return;
    }
}

HCTL draggedControl() { return state().active ? state().source : nullptr; }

namespace forms {

bool startAutomaticDrag(HCTL hctl) {
    if (!detail::isControl(hctl) || hctl->numbers[STDPROP_DRAGMODE] != 1 || loading()) return false;
    drag(hctl, vbBeginDrag);
    return true;
}

} // namespace forms

} // namespace host
