// What USER needs of a display: native windows for top-level and popup windows, the pixels of
// their surfaces put on screen, and input and window-manager events fed back to USER.
//
// Two back ends implement it: SDL2 (real windows) and the test display (no screen; tests inject
// input and read pixels back). Coordinates are logical screen pixels; the display scale is the
// back end's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/objects.h"
#include "platform/types.h"

namespace display {

using NativeId = std::uint32_t; // 0 = none

enum class NativeKind : std::uint8_t {
    Framed,     // a top-level window: the native window manager draws caption and frame
    Borderless, // popups: menus, drop-down lists, in-place editors, 3D popups and calendars
    Plain       // a window of its own without a frame (an unowned popup: a backdrop, a splash):
                // the window manager stacks and activates it like any other, and draws nothing
};

// What the window manager's frame of a framed window offers (from WS_THICKFRAME, WS_MINIMIZEBOX,
// WS_MAXIMIZEBOX and WS_SYSMENU); framed windows start with everything.
struct FrameControls {
    bool resizable = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool closeBox = true;
    bool operator==(const FrameControls&) const = default;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };
enum class Press : std::uint8_t { Up, Down };

// Events a back end reports; USER implements this and turns them into messages.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void mouseMove(int screenX, int screenY) = 0;
    virtual void mouseButton(MouseButton button, Press press, int screenX, int screenY) = 0;
    virtual void mouseWheel(int delta, int screenX, int screenY) = 0;
    // A key, as a virtual-key code, with its auto-repeat flag.
    virtual void key(int virtualKey, Press press, bool repeat) = 0;
    // Text typed, in UTF-8 (USER converts to code page 1252 and refuses the rest with a beep).
    // Only printable characters come this way, between the key's down and up; RETURN, TAB, BACK,
    // ESCAPE and CONTROL+letter bring no text: their WM_CHAR is TranslateMessage's to make.
    virtual void text(const std::string& utf8) = 0;
    // The user (or the window manager) moved or resized a native window: its client rectangle
    // on the screen for framed windows, its whole rectangle for borderless ones.
    virtual void nativeMoved(NativeId id, const gdi::Rect& screenRect) = 0;
    virtual void nativeCloseRequested(NativeId id) = 0;
    virtual void nativeActivated(NativeId id, bool active) = 0;
    virtual void nativeExposed(NativeId id) = 0;
    virtual void quitRequested() = 0;
};

enum class CursorShape : std::uint8_t { Arrow, IBeam, Wait, Cross, SizeAll, SizeNWSE, SizeNESW, SizeWE, SizeNS, No, Drag, Hidden };

class Backend {
public:
    virtual ~Backend() = default;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // `rect` is the client rectangle on the screen for framed windows, the whole window otherwise.
    virtual NativeId createNative(NativeKind kind, const gdi::Rect& rect, const std::string& titleUtf8) = 0;
    virtual void destroyNative(NativeId id) = 0;
    virtual void setNativeRect(NativeId id, const gdi::Rect& rect) = 0;
    virtual void showNative(NativeId id, bool visible) = 0;
    virtual void setNativeTitle(NativeId id, const std::string& titleUtf8) = 0;
    virtual void raiseNative(NativeId id) = 0;
    // Puts a window on top of the others without activating it (an owned window over its owner
    // that was just raised).
    virtual void restackNative(NativeId id) { raiseNative(id); }
    // Size of the native frame around a framed window's client area (caption included): the
    // widths of the left, top, right and bottom sides.
    virtual gdi::Rect frameInsets() const = 0;

    // Puts the surface's dirty area on screen; called once per frame per window.
    virtual void present(NativeId id, const gdi::Surface& surface, const gdi::Region& dirty) = 0;

    // Delivers pending events to the sink; waits up to timeoutMs (0: do not wait) for one.
    virtual void pumpEvents(EventSink& sink, int timeoutMs) = 0;
    // Wakes a pumpEvents that is waiting (from another thread: a message arrived by socket).
    virtual void wake() = 0;

    virtual void setCursor(CursorShape shape) = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& utf8) = 0;
    virtual void beep(int frequencyHz, int milliseconds) = 0;

    // Optional services; the defaults suit a back end that has no such thing.
    // Whether the user may resize, minimise, maximise and close a framed window through its frame.
    virtual void setNativeFrameControls(NativeId, const FrameControls&) {}
    // The window an owned window (a dialog, a popup) belongs to, so that the window manager keeps
    // it with its owner; 0 for a window of its own (a main window), which then carries no such hint.
    virtual void setNativeOwner(NativeId, NativeId) {}
    // Keeps mouse events coming to the application while a button is held outside its windows (SetCapture).
    virtual void captureMouse(bool) {}
    // Moves the pointer (SetCursorPos), in logical screen pixels.
    virtual void warpMouse(int, int) {}
    // The live state of a key, by virtual-key code (GetAsyncKeyState); false when unknown.
    virtual bool asyncKeyDown(int) { return false; }
    // Where the pointer is now, in logical screen pixels; false when only the events tell.
    virtual bool livePointer(int&, int&) { return false; }
    // The integer display scale: native pixels per logical pixel.
    virtual int scale() const { return 1; }
};

// The back end in use. By default SDL2 (the offscreen SDL driver when there is no display);
// the test display replaces it.
Backend& backend();
void setBackend(std::unique_ptr<Backend> backend);
// The back end in use, or null while none has been made (backend() would make the default one).
Backend* currentBackend();

} // namespace display
