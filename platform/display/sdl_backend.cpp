/*
 * Shows logical windows as native SDL windows and turns SDL's events into calls on an EventSink.
 * m_natives holds the windows by NativeId, and m_bySdlWindow leads from SDL's own window ids back
 * to them; createNative and destroyNative keep the two maps in step. Sizes and positions are
 * multiplied by m_scale on the way to SDL and divided on the way back. Pictures go through present
 * into a window's frame buffer, while input comes in through pumpEvents and handle. A Native's
 * rect holds the place last asked for or reported, which tells an echo of a caller's request from
 * a real move.
 */
#include "platform/display/sdl_backend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/display/desktop_scale.h"
#include "platform/display/keymap.h"
#include "platform/display/sound.h"
#include "platform/display/x11_hints.h"

namespace display {

namespace {


// Rounds towards minus infinity, where plain division rounds towards zero. At scale 2, -1 gives q
// = 0 with remainder -1 and unlike signs, so the result is -1; without the step down, native -1, 0
// and 1 would all fall on logical 0.
int floorDiv(int value, int divisor) {
    int q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
    return q;
}


// Shapes without a case of their own get the arrow. Hidden has no SDL cursor; setCursor deals with
// it before coming here.
SDL_SystemCursor systemCursor(CursorShape shape) {
    switch (shape) {
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::Drag: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Copies one row of 0x00RRGGBB pixels into a frame buffer row, each pixel `scale` times.
void writeRow(const gdi::Pixel* source, int count, int scale, const SDL_PixelFormat* format, void* dest,
              std::vector<Uint32>& scratch) {
    // SDL_PIXELFORMAT_RGB888 is 32 bits wide with an unused top byte, the same layout as the
    // source, so at scale 1 a row can be copied as it is.
    const bool xrgb = format->format == SDL_PIXELFORMAT_RGB888;
    const bool argb = format->format == SDL_PIXELFORMAT_ARGB8888;
    Uint32* out = static_cast<Uint32*>(dest);
    if (xrgb && scale == 1) {
        std::memcpy(out, source, std::size_t(count) * sizeof(Uint32));
        return;
    }
    // ARGB8888 differs only in the top byte, which is set to 0xFF to make the pixel opaque. At
    // scale 2 a source row A B becomes A A B B; present repeats the row itself for the vertical
    // direction.
    if (xrgb || argb) {
        const Uint32 alpha = argb ? 0xFF000000u : 0;
        for (int i = 0; i < count; ++i)
            for (int s = 0; s < scale; ++s)
                *out++ = (source[i] & 0xFFFFFF) | alpha;
        return;
    }
    // Other formats go through SDL's converter, which needs the widened row in memory first. The
    // caller passes the same scratch for row after row, so its allocation is reused.
    scratch.resize(std::size_t(count) * scale);
    Uint32* p = scratch.data();
    for (int i = 0; i < count; ++i)
        for (int s = 0; s < scale; ++s)
            *p++ = source[i];
    SDL_ConvertPixels(count * scale, 1, SDL_PIXELFORMAT_RGB888, scratch.data(), count * scale * 4,
                      format->format, dest, count * scale * format->BytesPerPixel);
}

} // namespace

int displayScaleFromEnvironment() {
    const char* tolveraScale = std::getenv("TOLVERA_SCALE");
    const char* gdkScale = std::getenv("GDK_SCALE");
    // The desktop's DPI is asked for only when neither variable gives a scale.
    const bool set = givesScale(tolveraScale) || givesScale(gdkScale);
    return displayScale(tolveraScale, gdkScale, set ? std::nullopt : desktopXftDpi());
}

SdlBackend::SdlBackend() {
    // The hints come before SDL_InitSubSystem, because SDL reads some of them while it starts.
    // This one keeps SDL from turning SIGINT and SIGTERM into SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without this, SDL adds an SDL_QUIT when the last window is closed, which handle would pass
    // on as quitRequested.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The click that gives a window the focus is delivered as a button event too, instead of being
    // swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Our surfaces are copied (and scaled) by us: the plain frame buffer (shared memory on X11)
    // is all we need, and deciding on a GL texture instead would open a GL context per process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool noDesktop = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    // A driver named in SDL_VIDEODRIVER keeps its say even without a desktop.
    if (noDesktop && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!m_videoStarted) {
        platform::debugLog("SDL video did not start (%s); trying the offscreen driver", SDL_GetError());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!m_videoStarted) {
        platform::debugLog("SDL video is not available: %s", SDL_GetError());
        return;
    }
    tolerateXErrors();
    m_scale = displayScaleFromEnvironment();
    m_wakeEvent = SDL_RegisterEvents(1);
}

// Windows and cursors belong to the video subsystem, so they go before it is shut down. closeSound
// runs even when video never started, because a beep may have opened the audio device on its own.
SdlBackend::~SdlBackend() {
    for (auto& [id, native] : m_natives)
        SDL_DestroyWindow(native.window);
    m_natives.clear();
    for (SDL_Cursor*& cursor : m_cursors)
        if (cursor) SDL_FreeCursor(cursor);
    closeSound();
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlBackend::videoDriver() const {
    // SDL can return null here too; callers get an empty string in both cases.
    const char* name = m_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

// The pointer stays good while other windows are created or destroyed, since unordered_map does
// not move its elements; it ends when this id is erased.
SdlBackend::Native* SdlBackend::find(NativeId id) {
    auto it = m_natives.find(id);
    return it == m_natives.end() ? nullptr : &it->second;
}

const SdlBackend::Native* SdlBackend::find(NativeId id) const {
    auto it = m_natives.find(id);
    return it == m_natives.end() ? nullptr : &it->second;
}

SDL_Window* SdlBackend::sdlWindow(NativeId id) const {
    const Native* n = find(id);
    return n ? n->window : nullptr;
}

// Returns 0 for a window that is not in the map. Ids start at 1, so find then gives null.
NativeId SdlBackend::idOfSdlWindow(Uint32 windowId) const {
    auto it = m_bySdlWindow.find(windowId);
    return it == m_bySdlWindow.end() ? 0 : it->second;
}

// Logical width of display 0: 1920 native pixels at scale 2 give 960. The fallback of 1024 counts
// as logical already and is not divided.
int SdlBackend::screenWidth() const {
    SDL_DisplayMode mode{};
    if (!m_videoStarted || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0) return 1024;
    return mode.w / m_scale;
}

int SdlBackend::screenHeight() const {
    SDL_DisplayMode mode{};
    if (!m_videoStarted || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.h <= 0) return 768;
    return mode.h / m_scale;
}

NativeId SdlBackend::createNative(NativeKind kind, const gdi::Rect& rect, const std::string& titleUtf8) {
    if (!m_videoStarted) return 0;
    // Created hidden, because placeUnshown has to act before the window manager frames the window.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    switch (kind) {
    case NativeKind::Framed: flags |= SDL_WINDOW_RESIZABLE; break;
    case NativeKind::Borderless:
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        break;
    case NativeKind::Plain: flags |= SDL_WINDOW_BORDERLESS; break;
    }
    const int s = m_scale;
    // Width and height are raised to at least one logical pixel, while the Native stores the rect
    // as it was asked for.
    SDL_Window* window =
        SDL_CreateWindow(titleUtf8.c_str(), rect.left * s, rect.top * s, std::max(1, rect.width()) * s,
                         std::max(1, rect.height()) * s, flags);
    if (!window) {
        platform::debugLog("SDL_CreateWindow failed: %s", SDL_GetError());
        return 0;
    }
    setTransientFor(window, nullptr);
    NativeId id = m_nextId++;
    Native& native = m_natives[id] = Native{window, kind, rect, false};
    m_bySdlWindow[SDL_GetWindowID(window)] = id;
    // For a framed window this replaces the position just given to SDL_CreateWindow.
    placeUnshown(native, rect);
    return id;
}

// A window manager puts a new window's frame, not its content, where the window is asked to go
// (the usual north-west gravity), so a framed window not shown yet is asked for the corner of
// its frame: its content then lands at `rect`, and a place stored from it comes back the same
// instead of one frame further down and right at each start. Once shown, SDL places the content.
void SdlBackend::placeUnshown(Native& native, const gdi::Rect& rect) {
    // Other kinds have no frame, a window shown before is placed by its content, and without a
    // window manager nobody adds a frame. In these cases the position set earlier stays.
    if (native.kind != NativeKind::Framed || native.shown || !windowManagerRuns(native.window)) return;
    const gdi::Rect insets = frameInsets();
    const int s = m_scale;
    // Content wanted at (100, 100) with insets of 4 and 24 at scale 2 asks for (192, 152).
    SDL_SetWindowPosition(native.window, (rect.left - insets.left) * s, (rect.top - insets.top) * s);
}

void SdlBackend::destroyNative(NativeId id) {
    Native* n = find(id);
    if (!n) return;
    // The SDL id has to be read while the window still exists. After the last erase, n points to
    // nothing.
    m_bySdlWindow.erase(SDL_GetWindowID(n->window));
    SDL_DestroyWindow(n->window);
    m_natives.erase(id);
}

void SdlBackend::setNativeRect(NativeId id, const gdi::Rect& rect) {
    Native* n = find(id);
    if (!n || rect == n->rect) return;
    const int s = m_scale;
    // Size and position are sent separately and only when changed, so a pure resize does not ask
    // for a new place as well.
    if (rect.width() != n->rect.width() || rect.height() != n->rect.height())
        SDL_SetWindowSize(n->window, std::max(1, rect.width()) * s, std::max(1, rect.height()) * s);
    if (rect.left != n->rect.left || rect.top != n->rect.top) {
        SDL_SetWindowPosition(n->window, rect.left * s, rect.top * s);
        // Before the first show this overrides the line above with the frame's corner; for a
        // window already shown it does nothing.
        placeUnshown(*n, rect);
    }
    // What USER asked for is what USER already knows: the window manager's echo of it is no news.
    n->rect = rect;
}

void SdlBackend::showNative(NativeId id, bool visible) {
    Native* n = find(id);
    if (!n || n->visible == visible) return;
    n->visible = visible;
    // A popup is first tried through showWithoutFocus; when that returns false, the ordinary SDL
    // calls below do the work.
    if (n->kind == NativeKind::Borderless && showWithoutFocus(n->window, visible)) {
        // shown is set by the first show and survives later hides, while visible follows the
        // current state. placeUnshown relies on that difference.
        if (visible) n->shown = true;
        return;
    }
    if (visible) {
        SDL_ShowWindow(n->window);
        n->shown = true;
    } else {
        SDL_HideWindow(n->window);
    }
}

void SdlBackend::setNativeTitle(NativeId id, const std::string& titleUtf8) {
    if (Native* n = find(id)) SDL_SetWindowTitle(n->window, titleUtf8.c_str());
}

void SdlBackend::raiseNative(NativeId id) {
    Native* n = find(id);
    if (!n || !n->visible) return;
    if (n->kind == NativeKind::Borderless) {
        // A popup never takes the keys from the window it serves.
        if (!raiseWithoutFocus(n->window)) SDL_RaiseWindow(n->window);
        return;
    }
    SDL_RaiseWindow(n->window);
    // Raising asks the window manager for the focus; without one nobody would give it, and the
    // keyboard would stay with no window once the window that had it went (a closed dialog).
    SDL_SetWindowInputFocus(n->window);
}

void SdlBackend::restackNative(NativeId id) {
    // SDL_RaiseWindow is only the fallback, since it may move the focus along with the stacking
    // order.
    if (Native* n = find(id); n && n->visible && !raiseWithoutFocus(n->window)) SDL_RaiseWindow(n->window);
}

void SdlBackend::setNativeFrameControls(NativeId id, const FrameControls& controls) {
    Native* n = find(id);
    if (!n || n->kind != NativeKind::Framed) return;
    SDL_SetWindowResizable(n->window, controls.resizable ? SDL_TRUE : SDL_FALSE);
    setFrameControls(n->window, controls.resizable, controls.minimizeBox, controls.maximizeBox, controls.closeBox);
}

void SdlBackend::setNativeOwner(NativeId id, NativeId owner) {
    const Native* n = find(id);
    // An owner of 0, or one that is not found, clears the relation rather than leaving the old one
    // in place.
    const Native* o = owner ? find(owner) : nullptr;
    if (n) setTransientFor(n->window, o ? o->window : nullptr);
}

gdi::Rect SdlBackend::frameInsets() const {
    // Looks for a visible framed window that reports a border and keeps its widths in m_insets, so
    // the last measured frame is still the answer once that window is hidden or gone. Borders that
    // are all zero are passed over and the earlier value stays.
    for (const auto& [id, native] : m_natives) {
        if (native.kind != NativeKind::Framed || !native.visible) continue;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(native.window, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0) {
            const int s = m_scale;
            // SDL gives native pixels; the Rect holds logical widths as left, top, right, bottom.
            // The division rounds up, so a border of 5 at scale 2 counts as 3.
            m_insets = {(left + s - 1) / s, (top + s - 1) / s, (right + s - 1) / s, (bottom + s - 1) / s};
            break;
        }
    }
    return m_insets;
}

void SdlBackend::present(NativeId id, const gdi::Surface& surface, const gdi::Region& dirty) {
    Native* n = find(id);
    if (!n || dirty.empty()) return;
    // Fetched on each call, since a change of the window's size makes SDL replace the surface; a
    // kept pointer would go stale.
    SDL_Surface* frame = SDL_GetWindowSurface(n->window);
    if (!frame) return;
    const int s = m_scale;
    // Surface and frame buffer may differ in size around a resize, so only the part both have is
    // copied. A frame 801 wide at scale 2 gives 400 logical columns, and its last native column is
    // left untouched.
    const gdi::Rect limit{0, 0, std::min(surface.width, frame->w / s),
                          std::min(surface.height, frame->h / s)};
    std::vector<SDL_Rect> updated;
    std::vector<Uint32> scratch;
    if (SDL_MUSTLOCK(frame)) SDL_LockSurface(frame);
    auto* base = static_cast<Uint8*>(frame->pixels);
    const int bytesPerPixel = frame->format->BytesPerPixel;
    for (const gdi::Rect& area : dirty.rects()) {
        const gdi::Rect r = area.intersected(limit);
        if (r.empty()) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            const gdi::Pixel* source = surface.row(y) + r.left;
            for (int sy = 0; sy < s; ++sy) {
                // Rows are stepped by pitch, which may exceed width times pixel size. At scale 2
                // with four bytes per pixel, y = 5, sy = 1 and left = 10 start 80 bytes into row
                // 11.
                void* dest =
                    base + std::size_t(y * s + sy) * frame->pitch + std::size_t(r.left) * s * bytesPerPixel;
                writeRow(source, r.width(), s, frame->format, dest, scratch);
            }
        }
        updated.push_back(SDL_Rect{r.left * s, r.top * s, r.width() * s, r.height() * s});
    }
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    // Only the copied rectangles are sent to the screen, and nothing is sent when clipping left
    // none.
    if (!updated.empty()) SDL_UpdateWindowSurfaceRects(n->window, updated.data(), int(updated.size()));
}

gdi::Rect SdlBackend::nativeLogicalRect(const Native& native) const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(native.window, &x, &y);
    SDL_GetWindowSize(native.window, &w, &h);
    const int s = m_scale;
    // The position is floored because a window can lie left of or above the origin; a size is not
    // negative, so plain division does.
    const int left = floorDiv(x, s), top = floorDiv(y, s);
    return {left, top, left + w / s, top + h / s};
}

void SdlBackend::screenPosition(Uint32 windowId, int localX, int localY, int& screenX, int& screenY) const {
    const int s = m_scale;
    // Local coordinates can be negative while the mouse is captured, hence floorDiv. The base is
    // the stored rect, not a fresh query, so the result agrees with the place USER knows for the
    // window.
    if (const Native* n = find(idOfSdlWindow(windowId))) {
        screenX = n->rect.left + floorDiv(localX, s);
        screenY = n->rect.top + floorDiv(localY, s);
        return;
    }
    // With no known window to add the local position to, the pointer's global position is taken
    // instead.
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    screenX = floorDiv(x, s);
    screenY = floorDiv(y, s);
}

bool SdlBackend::livePointer(int& x, int& y) {
    if (!m_videoStarted) return false;
    int nativeX = 0, nativeY = 0;
    // m_lastScreenX and m_lastScreenY are left alone, so a motion event that later reports this
    // spot still reaches the sink.
    SDL_GetGlobalMouseState(&nativeX, &nativeY);
    x = floorDiv(nativeX, m_scale);
    y = floorDiv(nativeY, m_scale);
    return true;
}

void SdlBackend::pumpEvents(EventSink& sink, int timeoutMs) {
    if (!m_videoStarted) return;
    SDL_Event event;
    int got = 0;
    // Only the first event may be waited for: zero polls, a negative timeout waits without limit,
    // and a positive one waits that many milliseconds.
    if (timeoutMs == 0)
        got = SDL_PollEvent(&event);
    else if (timeoutMs < 0)
        got = SDL_WaitEvent(&event);
    else
        got = SDL_WaitEventTimeout(&event, timeoutMs);
    // The rest of the queue is drained without waiting, including events added while earlier ones
    // are handled.
    while (got) {
        handle(event, sink);
        got = SDL_PollEvent(&event);
    }
}

void SdlBackend::handle(const SDL_Event& event, EventSink& sink) {
    switch (event.type) {
    case SDL_QUIT: sink.quitRequested(); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window, sink); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& k = event.key.keysym;
        // A window taking the keyboard is told of the keys already held (SDL reconciles them
        // at once): such a key was pressed before, as a repeat is. ALT still held from the
        // ALT+F4 that closed the window before it must not, once let go, open this one's menu.
        const bool heldBefore = event.key.repeat != 0 ||
                                (event.type == SDL_KEYDOWN && m_focusGainedAt != 0 &&
                                 event.key.timestamp - m_focusGainedAt <= 1);
        // A result of 0 means that the key has no virtual key, and it is dropped.
        if (int key = virtualKeyFromSdl(k.sym, k.scancode, k.mod))
            sink.key(key, event.type == SDL_KEYDOWN ? Press::Down : Press::Up, heldBefore);
        break;
    }
    case SDL_TEXTINPUT: sink.text(event.text.text); break;
    case SDL_MOUSEMOTION: {
        int x = 0, y = 0;
        screenPosition(event.motion.windowID, event.motion.x, event.motion.y, x, y);
        if (x == m_lastScreenX && y == m_lastScreenY) break; // a sub-pixel move at a display scale
        m_lastScreenX = x;
        m_lastScreenY = y;
        sink.mouseMove(x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton button;
        // Buttons other than these three leave the switch with nothing sent.
        if (event.button.button == SDL_BUTTON_LEFT)
            button = MouseButton::Left;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            button = MouseButton::Right;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            button = MouseButton::Middle;
        else
            break;
        int x = 0, y = 0;
        screenPosition(event.button.windowID, event.button.x, event.button.y, x, y);
        // A button can change at a place that no motion event told of. The move goes first, so
        // that the sink knows the pointer is there before it hears of the button.
        if (x != m_lastScreenX || y != m_lastScreenY) {
            m_lastScreenX = x;
            m_lastScreenY = y;
            sink.mouseMove(x, y);
        }
        sink.mouseButton(button, event.type == SDL_MOUSEBUTTONDOWN ? Press::Down : Press::Up, x, y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Each wheel step counts 120, so two steps give 240. Flipped scrolling arrives with
        // reversed signs, which the next line undoes. A purely horizontal turn has y = 0 and sends
        // nothing.
        int delta = event.wheel.y * 120;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        if (delta != 0) sink.mouseWheel(delta, m_lastScreenX, m_lastScreenY);
        break;
    }
    default: break; // the wake event and everything else only end the wait
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event, EventSink& sink) {
    // Events may still be queued for a window that destroyNative has removed; its id is gone from
    // m_bySdlWindow, so they end here.
    const NativeId id = idOfSdlWindow(event.windowID);
    Native* n = find(id);
    if (!n) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // Both events read the whole rectangle again, so when a move and a resize come together
        // the first one handled reports both and the second finds nothing new. The stored rect is
        // updated before the sink is called, so code running inside nativeMoved already sees the
        // new place.
        const gdi::Rect rect = nativeLogicalRect(*n);
        if (rect == n->rect) break;
        n->rect = rect;
        sink.nativeMoved(id, rect);
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        // The frame buffer still holds the last picture: put it back at once, then let USER know.
        if (SDL_GetWindowSurface(n->window)) SDL_UpdateWindowSurface(n->window);
        sink.nativeExposed(id);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A tick of 0 is raised to 1, because 0 stands for no focus gained yet.
        m_focusGainedAt = std::max<Uint32>(event.timestamp, 1);
        sink.nativeActivated(id, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: sink.nativeActivated(id, false); break;
    case SDL_WINDOWEVENT_CLOSE: sink.nativeCloseRequested(id); break;
    default: break;
    }
}

void SdlBackend::wake() {
    if (!m_videoStarted) return;
    SDL_Event event{};
    // handle does nothing with this type; its arrival alone ends a wait in pumpEvents.
    event.type = m_wakeEvent;
    SDL_PushEvent(&event); // thread-safe
}

void SdlBackend::setCursor(CursorShape shape) {
    if (!m_videoStarted || shape == m_cursorShape) return;
    if (shape == CursorShape::Hidden) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        // Showing the cursor and choosing its image are separate in SDL, so leaving Hidden has to
        // switch showing back on.
        if (m_cursorShape == CursorShape::Hidden) SDL_ShowCursor(SDL_ENABLE);
        // Cursors are made on first use and kept until the destructor frees them. The shape's
        // value is the index, so it has to stay below the size of m_cursors.
        SDL_Cursor*& cursor = m_cursors[std::size_t(shape)];
        if (!cursor) cursor = SDL_CreateSystemCursor(systemCursor(shape));
        if (cursor) SDL_SetCursor(cursor);
    }
    m_cursorShape = shape;
}

std::string SdlBackend::clipboardText() {
    if (!m_videoStarted) return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL hands over ownership of the buffer, which has to go back through SDL_free once copied.
    SDL_free(text);
    return result;
}

void SdlBackend::setClipboardText(const std::string& utf8) {
    if (m_videoStarted) SDL_SetClipboardText(utf8.c_str());
}

void SdlBackend::beep(int frequencyHz, int milliseconds) {
    // This does not depend on video: playTone starts the audio subsystem itself. Its result is
    // ignored, so a missing device only means silence.
    playTone(frequencyHz, milliseconds);
}

void SdlBackend::captureMouse(bool capture) {
    if (m_videoStarted) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::warpMouse(int x, int y) {
    if (!m_videoStarted) return;
    SDL_WarpMouseGlobal(x * m_scale, y * m_scale);
    // With the target recorded, the motion event that follows the warp maps to the same place, and
    // handle drops it instead of sending a mouseMove.
    m_lastScreenX = x;
    m_lastScreenY = y;
}

bool SdlBackend::asyncKeyDown(int virtualKey) {
    if (!m_videoStarted) return false;
    Uint32 buttonMask = 0;
    switch (virtualKey) {
    case 0x01: buttonMask = SDL_BUTTON_LMASK; break; // VK_LBUTTON
    case 0x02: buttonMask = SDL_BUTTON_RMASK; break; // VK_RBUTTON
    case 0x04: buttonMask = SDL_BUTTON_MMASK; break; // VK_MBUTTON
    default: break;
    }
    if (buttonMask) return (SDL_GetGlobalMouseState(nullptr, nullptr) & buttonMask) != 0;
    // SDL's keyboard array changes only when events are gathered. Pumping refreshes it and leaves
    // the events queued for pumpEvents.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const Uint16 modifiers = Uint16(SDL_GetModState());
    // The mapping runs only from SDL keys to virtual keys, so the held keys are mapped one by one
    // until one matches. This also covers several physical keys that share a virtual key.
    for (int scancode = 0; scancode < count; ++scancode) {
        if (!state[scancode]) continue;
        const auto sc = SDL_Scancode(scancode);
        if (virtualKeyFromSdl(SDL_GetKeyFromScancode(sc), sc, modifiers) == virtualKey) return true;
    }
    return false;
}

} // namespace display
