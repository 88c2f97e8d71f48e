/*
 * Drives the program as a user would, and reads back what it shows. Input calls inject events into
 * the test display and then pump, so the program's handlers have run by the time the call returns.
 * Time stands on a virtual clock that advanceClock moves from timer to timer. The capture calls
 * copy the pixels a window last presented, or its own surface, into a new bitmap that the caller
 * must delete, and paint frames around framed windows. All of them reach the display through one
 * accessor, which installs the test display on first use.
 */
#include "platform/testdisplay.h"

#include <algorithm>

#include "platform/display/keymap.h"
#include "platform/display/test_backend.h"
#include "platform/display/test_frame.h"
#include "platform/display/virtual_time.h"
#include "platform/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/keys.h"
#include "platform/user/window_internal.h"

namespace testdisplay {

namespace {

display::TestBackend* current() {
    return dynamic_cast<display::TestBackend*>(display::currentBackend());
}

// Every call works on the test display; one that finds the real display in place installs the
// test display first rather than sending input to a real screen.
display::TestBackend& screen() {
    // Looked up afresh on each call, because install can replace the display.
    if (display::TestBackend* t = current()) return *t;
    install();
    return *current();
}

display::MouseButton toDisplay(Button button) {
    switch (button) {
    case Button::Right: return display::MouseButton::Right;
    case Button::Middle: return display::MouseButton::Middle;
    default: return display::MouseButton::Left;
    }
}

// The area of a window inside its top-level window's surface, and that surface as the screen
// shows it.
struct WindowPicture {
    // Borrowed from the window or from the display's record of it, so use it before pumping again;
    // null when there is nothing to show.
    const gdi::Surface* surface = nullptr;
    gdi::Rect area; // surface coordinates
};

WindowPicture pictureOf(HWND hwnd, Area area) {
    WindowPicture result;
    user::Window* w = user::windowOrNull(hwnd);
    if (!w) return result;
    user::Window& top = user::topLevelOf(*w);
    int originX = 0, originY = 0;
    user::surfaceOrigin(top, originX, originY);
    const gdi::Rect onScreen =
        area == Area::Client ? user::clientRectOnScreen(*w) : user::windowRectOnScreen(*w);
    // Screen to surface coordinates: a client area at (110, 80) in a surface whose origin is (100,
    // 50) starts at (10, 30).
    result.area = onScreen.translated(-originX, -originY);
    result.surface = top.surface.get();
    // The presented picture is preferred, as it is what a user sees. It must have the surface's
    // size, or `area` would point at the wrong pixels; after a resize that has not been presented
    // yet, the surface itself is used.
    if (const display::TestNative* n = screen().native(top.native);
        n && n->presentCount > 0 && result.surface && n->picture.width == result.surface->width &&
        n->picture.height == result.surface->height)
        result.surface = &n->picture;
    return result;
}

HBITMAP bitmapOf(const gdi::Surface& source, const gdi::Rect& area) {
    // An empty area still gives a bitmap of one pixel.
    const int width = std::max(1, area.width()), height = std::max(1, area.height());
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    gdi::BitmapObject* object = gdi::findBitmap(bitmap);
    if (!object) return bitmap;
    // Only the overlap is copied, shifted to its place in the area. For an area starting at (-4,
    // -24), source pixel (0, 0) lands at (4, 24), which leaves room for a frame.
    const gdi::Rect inside = area.intersected(source.bounds());
    for (int y = inside.top; y < inside.bottom; ++y)
        std::copy_n(source.row(y) + inside.left, inside.width(),
                    object->surface.row(y - area.top) + (inside.left - area.left));
    return bitmap;
}

// The frame the test display's window manager would draw around a framed window, into a bitmap
// of the whole window (its client area is left as it is).
void drawFrameOf(const user::Window& w, HBITMAP bitmap) {
    BITMAP info;
    GetObject(HGDIOBJ(bitmap), sizeof info, &info);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP old = SelectObject(dc, bitmap);
    const RECT whole{0, 0, SHORT(info.bmWidth), SHORT(info.bmHeight)};
    // The id is checked against 0 first because the display reports 0 when no window is active,
    // and a window without a native one would then look active.
    display::drawFrame(dc, whole, user::frameInsetsOf(w),
                       {w.text, w.style, w.native != 0 && screen().activeNative() == w.native});
    // The bitmap must leave the DC before the caller can delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Only queues the keys; the caller pumps. Releases run in reverse order, so the modifiers nest
// around the key as fingers would hold them.
void pressModifiers(unsigned modifiers, display::Press press) {
    static constexpr std::pair<unsigned, int> kKeys[] = {
        {Shift, VK_SHIFT}, {Control, VK_CONTROL}, {Alt, VK_MENU}};
    if (press == display::Press::Down) {
        for (auto [flag, key] : kKeys)
            if (modifiers & flag) screen().injectKey(key, press);
    } else {
        for (auto it = std::rbegin(kKeys); it != std::rend(kKeys); ++it)
            if (modifiers & it->first) screen().injectKey(it->second, press);
    }
}

// One character of UTF-8 text: its bytes, and its ASCII value or 0.
std::size_t nextCharacter(const std::string& text, std::size_t at, char& ascii) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length, for instance 3 for 0xE2. A stray continuation byte counts as
    // 1, so the caller's loop moves on, and the next line keeps a cut-off sequence inside the
    // text. `at` must be less than the text's size.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - at);
    ascii = lead < 0x80 ? char(lead) : 0;
    return length;
}

} // namespace

void install(int screenWidth, int screenHeight) {
    auto display = std::make_unique<display::TestBackend>(screenWidth, screenHeight);
    // Has to come before the move below, which leaves `display` empty.
    display->setNeverSleep(true);
    display::setBackend(std::move(display));
    display::installVirtualClock();
    platform::keystate::reset();
}

bool installed() {
    // Both parts are needed: a test display running on the real clock does not count.
    return current() != nullptr && display::virtualClockInstalled();
}

void setScreenSize(int width, int height) {
    screen().setScreenSize(width, height);
}

int pumpUntilIdle() {
    int dispatched = 0;
    // Handling can make the display say more (a window shown is activated); go on until both
    // the display and the queue are quiet. The bound only stops a program that never idles.
    for (int round = 0; round < 1000; ++round) {
        dispatched += user::pumpUntilIdle();
        // Pending includes the actions of injectWhileWaiting, which run one per pump, so a queued
        // drag is played to its end here.
        if (!screen().hasPendingEvents()) break;
    }
    return dispatched;
}

void advanceClock(DWORD ms) {
    DWORD remaining = ms;
    // Work already queued is handled at the old time, before the clock moves.
    pumpUntilIdle();
    while (remaining > 0) {
        const int due = user::msUntilNextTimer();
        // Stops at each timer so that it fires at its own time. With a timer every 40 ms,
        // advancing 100 takes steps of 40, 40 and 20. A negative `due` means no timer and takes
        // the rest in one step; a `due` of 0 still moves 1 ms, or the loop would not end.
        const DWORD step = due < 0 || DWORD(due) > remaining ? remaining : std::max<DWORD>(DWORD(due), 1);
        display::advanceVirtualClock(step);
        remaining -= step;
        pumpUntilIdle();
    }
}

// ---- mouse ----

void moveTo(int x, int y) {
    screen().injectMouseMove(x, y);
    pumpUntilIdle();
}

void mouseDown(int x, int y, Button button) {
    screen().injectMouseButton(toDisplay(button), display::Press::Down, x, y);
    pumpUntilIdle();
}

void mouseUp(int x, int y, Button button) {
    screen().injectMouseButton(toDisplay(button), display::Press::Up, x, y);
    pumpUntilIdle();
}

void click(int x, int y, Button button) {
    mouseDown(x, y, button);
    mouseUp(x, y, button);
}

void doubleClick(int x, int y, Button button) {
    // Nothing here advances the clock between the clicks, so two calls of click in a row give the
    // same input as this.
    click(x, y, button);
    click(x, y, button);
}

void rightClick(int x, int y) {
    click(x, y, Button::Right);
}

void drag(POINT from, POINT to, int steps, Button button) {
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    mouseDown(from.x, from.y, button);
    for (int i = 1; i <= steps; ++i)
        moveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    mouseUp(to.x, to.y, button);
}

// For programs that track the mouse in a loop of their own inside the button-down handler. There
// drag would not get past its mouseDown, as the moves and the release come only after that
// returns.
void dragTracked(POINT from, POINT to, int steps) {
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const int x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
        // The coordinates are captured by value because the action runs later, from inside a pump.
        screen().injectWhileWaiting([x, y] { screen().injectMouseMove(x, y); });
    }
    screen().injectWhileWaiting(
        [to] { screen().injectMouseButton(display::MouseButton::Left, display::Press::Up, to.x, to.y); });
    // The press comes last: it pumps, and a tracking loop started by it must find the moves and
    // the release already waiting. Without such a loop the same pump plays them after the press.
    mouseDown(from.x, from.y);
    pumpUntilIdle();
}

void wheel(int delta, int x, int y) {
    // Moves first only if the pointer is elsewhere, so that wheeling on the spot sends no extra
    // mouse move.
    if (x != screen().pointerX() || y != screen().pointerY()) screen().injectMouseMove(x, y);
    screen().injectMouseWheel(delta, x, y);
    pumpUntilIdle();
}

POINT clientToScreen(HWND hwnd, int clientX, int clientY) {
    POINT p{SHORT(clientX), SHORT(clientY)};
    if (user::Window* w = user::windowOrNull(hwnd)) {
        const gdi::Rect client = user::clientRectOnScreen(*w);
        p.x = SHORT(client.left + clientX);
        p.y = SHORT(client.top + clientY);
    }
    // A handle without a window gives the coordinates back unchanged.
    return p;
}

void moveToWindow(HWND hwnd, int clientX, int clientY) {
    const POINT p = clientToScreen(hwnd, clientX, clientY);
    moveTo(p.x, p.y);
}

void clickWindow(HWND hwnd, int clientX, int clientY, Button button) {
    const POINT p = clientToScreen(hwnd, clientX, clientY);
    click(p.x, p.y, button);
}

void doubleClickWindow(HWND hwnd, int clientX, int clientY) {
    const POINT p = clientToScreen(hwnd, clientX, clientY);
    doubleClick(p.x, p.y);
}

void rightClickWindow(HWND hwnd, int clientX, int clientY) {
    const POINT p = clientToScreen(hwnd, clientX, clientY);
    rightClick(p.x, p.y);
}

void dragWindow(HWND hwnd, POINT fromClient, POINT toClient, int steps) {
    // Both ends are fixed on the screen before the press, so a window that moves during the drag
    // does not shift the target.
    drag(clientToScreen(hwnd, fromClient.x, fromClient.y), clientToScreen(hwnd, toClient.x, toClient.y),
         steps);
}

// ---- keyboard ----

void keyDown(int virtualKey) {
    // Sends the key alone, without the text it would type, and leaves it held until keyUp;
    // pressKey sends both.
    screen().injectKey(virtualKey, display::Press::Down);
    pumpUntilIdle();
}

void keyUp(int virtualKey) {
    screen().injectKey(virtualKey, display::Press::Up);
    pumpUntilIdle();
}

void pressKey(int virtualKey, unsigned modifiers) {
    display::TestBackend& s = screen();
    pressModifiers(modifiers, display::Press::Down);
    s.injectKey(virtualKey, display::Press::Down);
    // With Control or Alt held the key is a command and gives no text. Otherwise the text goes
    // between the key's press and its release, if the key has a character at all.
    if (!(modifiers & (Control | Alt)))
        if (char c = display::charForKey(virtualKey, (modifiers & Shift) != 0))
            s.injectText(std::string(1, c));
    s.injectKey(virtualKey, display::Press::Up);
    pressModifiers(modifiers, display::Press::Up);
    // The whole stroke is queued before this single pump, so its events arrive in order with the
    // modifiers still held.
    pumpUntilIdle();
}

void typeText(const std::string& utf8) {
    display::TestBackend& s = screen();
    for (std::size_t at = 0; at < utf8.size();) {
        char ascii = 0;
        const std::size_t length = nextCharacter(utf8, at, ascii);
        const display::KeyStroke stroke = display::keyStrokeForChar(ascii);
        // Return, Tab and Backspace are tested before the range of control characters, which
        // contains them. A "\r\n" pair presses Return twice.
        if (ascii == '\n' || ascii == '\r') {
            pressKey(VK_RETURN);
        } else if (ascii == '\t') {
            pressKey(VK_TAB);
        } else if (ascii == '\b') {
            pressKey(VK_BACK);
        } else if (ascii == 0x1B) {
            pressKey(VK_ESCAPE);
        } else if (ascii >= 0x01 && ascii <= 0x1A) {
            // 0x03, for example, becomes 'A' + 3 - 1 = 'C' with Control.
            pressKey('A' + ascii - 1, Control); // the other control characters, as a keyboard types them
        } else if (stroke.key != 0) {
            if (stroke.shift) s.injectKey(VK_SHIFT, display::Press::Down);
            s.injectKey(stroke.key, display::Press::Down);
            s.injectText(std::string(1, ascii));
            s.injectKey(stroke.key, display::Press::Up);
            if (stroke.shift) s.injectKey(VK_SHIFT, display::Press::Up);
            pumpUntilIdle();
        } else {
            // No key for this character: the whole UTF-8 sequence goes as text, without key
            // events.
            s.injectText(utf8.substr(at, length));
            pumpUntilIdle();
        }
        at += length;
    }
}

// ---- window manager ----

bool nativeVisible(HWND hwnd) {
    // Reads the present state without pumping; a handle with no native window counts as hidden.
    const display::TestNative* n = screen().native(user::nativeOf(hwnd));
    return n && n->visible;
}

std::string nativeTitle(HWND hwnd) {
    const display::TestNative* n = screen().native(user::nativeOf(hwnd));
    return n ? n->title : std::string();
}

BOOL userMoveWindow(HWND hwnd, const RECT& clientOnScreen) {
    const display::NativeId id = user::nativeOf(hwnd);
    if (!screen().native(id)) return FALSE;
    screen().injectUserMove(
        id, {clientOnScreen.left, clientOnScreen.top, clientOnScreen.right, clientOnScreen.bottom});
    pumpUntilIdle();
    // TRUE says that the move was delivered, not that the window kept the new rectangle.
    return TRUE;
}

BOOL userCloseWindow(HWND hwnd) {
    const display::NativeId id = user::nativeOf(hwnd);
    if (!screen().native(id)) return FALSE;
    // This asks, as a close box does. The program decides, so the window may still exist when TRUE
    // is returned.
    screen().injectCloseRequest(id);
    pumpUntilIdle();
    return TRUE;
}

int cursorShape() {
    return int(screen().cursor());
}

int toneCount() {
    return int(screen().tones().size());
}

// ---- pixels ----

HBITMAP captureWindow(HWND hwnd, Area area) {
    // Lets outstanding work finish first, so the capture shows its result.
    pumpUntilIdle();
    const WindowPicture picture = pictureOf(hwnd, area);
    if (!picture.surface) return HBITMAP();
    HBITMAP bitmap = bitmapOf(*picture.surface, picture.area);
    const user::Window* w = user::windowOrNull(hwnd);
    // The frame is not part of the picture, so it is added for a whole framed top-level window;
    // children and client captures go without.
    if (area == Area::Window && bitmap && w && !w->isChild() && w->framed) drawFrameOf(*w, bitmap);
    return bitmap;
}

BOOL saveWindowPng(HWND hwnd, const char* path, Area area) {
    HBITMAP bitmap = captureWindow(hwnd, area);
    if (!bitmap) return FALSE;
    const BOOL saved = SaveBitmapAsPng(bitmap, path);
    DeleteObject(bitmap);
    return saved;
}

COLORREF windowPixel(HWND hwnd, int x, int y, Area area) {
    // Does not pump, unlike captureWindow, so call pumpUntilIdle first if work may be outstanding.
    // No frame is drawn either.
    const WindowPicture picture = pictureOf(hwnd, area);
    if (!picture.surface || x < 0 || y < 0 || x >= picture.area.width() || y >= picture.area.height())
        return CLR_INVALID;
    const int sx = picture.area.left + x, sy = picture.area.top + y;
    // The area can reach beyond the surface, where there is no pixel to read.
    if (!picture.surface->bounds().contains(sx, sy)) return CLR_INVALID;
    return gdi::toColorRef(picture.surface->row(sy)[sx]);
}

HBITMAP captureScreen() {
    pumpUntilIdle();
    const gdi::Surface picture =
        screen().screenPicture(0x008080, [](const display::TestNative& n, gdi::Surface& onto) {
            // The display knows only native ids, so the window is looked up again; one that is
            // gone or has no frame adds nothing.
            const user::Window* w = user::windowOrNull(user::windowOfNative(n.id));
            if (!w || !w->framed) return;
            const gdi::Rect whole = user::windowRectOnScreen(*w);
            const gdi::Rect insets = user::frameInsetsOf(*w);
            HBITMAP frame =
                CreateBitmap(std::max(1, whole.width()), std::max(1, whole.height()), 1, 32, nullptr);
            drawFrameOf(*w, frame);
            // Only the frame: the client area is the window's picture, which comes next.
            const gdi::Surface& drawn = gdi::findBitmap(frame)->surface;
            // In the frame bitmap's own coordinates: a 200 by 100 window with insets 4, 24, 4, 4
            // has its client at (4, 24) to (196, 96).
            const gdi::Rect client{insets.left, insets.top, whole.width() - insets.right,
                                   whole.height() - insets.bottom};
            for (int y = 0; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x)
                    if (!client.contains(x, y) && onto.bounds().contains(whole.left + x, whole.top + y))
                        onto.row(whole.top + y)[whole.left + x] = drawn.row(y)[x];
            // Deleted only after the copy, since `drawn` refers to pixels inside this bitmap.
            DeleteObject(frame);
        });
    return bitmapOf(picture, picture.bounds());
}

BOOL saveScreenPng(const char* path) {
    HBITMAP bitmap = captureScreen();
    if (!bitmap) return FALSE;
    // The capture belongs to this function, so it is deleted whether or not the save worked.
    const BOOL saved = SaveBitmapAsPng(bitmap, path);
    DeleteObject(bitmap);
    return saved;
}

} // namespace testdisplay
