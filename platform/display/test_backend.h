// The test display: a display with no screen. Native windows are records (rectangle, visibility,
// title, the last picture presented); input is injected by tests and delivered by pumpEvents in
// the order it was injected, as a window system would.
//
// It plays a simple window manager: showing a framed window or clicking into an inactive one
// activates it (the previously active one is told first), and framed windows have a frame of
// 4 pixels at the sides and bottom and 24 at the top (caption included). Popups (borderless)
// stay above every framed window, and a raised window's owned windows come up with it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/backend.h"

namespace display {

struct TestNative {
    NativeId id = 0;
    NativeKind kind = NativeKind::Framed;
    gdi::Rect rect; // client rectangle on the screen (framed) or the whole window (borderless)
    bool visible = false;
    FrameControls controls;
    NativeId owner = 0; // as setNativeOwner last said
    std::string title;
    gdi::Surface picture; // what the last presents put on screen, in the surface's size
    int presentCount = 0;
};

class TestBackend final : public Backend {
public:
    static constexpr gdi::Rect kFrameInsets{4, 24, 4, 4};

    explicit TestBackend(int screenWidth = 1024, int screenHeight = 768);

    void setScreenSize(int width, int height);
    // With a virtual clock nothing can happen while the display waits: pumpEvents then never sleeps.
    void setNeverSleep(bool neverSleep) { m_neverSleep = neverSleep; }

    // ---- input, delivered by the next pumpEvents ----
    void injectMouseMove(int x, int y);
    void injectMouseButton(MouseButton button, Press press, int x, int y);
    void injectMouseWheel(int delta, int x, int y);
    void injectKey(int virtualKey, Press press, bool repeat = false);
    void injectText(const std::string& utf8);
    // The user moves or resizes a native window through its frame; `rect` as in nativeMoved.
    void injectUserMove(NativeId id, const gdi::Rect& rect);
    void injectCloseRequest(NativeId id);
    void injectQuit();
    // Input the user gives while the program waits for it: each action (which injects events)
    // runs when a pump finds nothing else to deliver, one per pump, as a hand moving the mouse
    // while a loop of the program's own tracks it.
    void injectWhileWaiting(std::function<void()> action);
    bool hasPendingEvents() const; // events, or actions waiting for their pump

    // ---- what is on the screen ----
    const TestNative* native(NativeId id) const;
    // Every native window, bottom of the stacking order first.
    std::vector<const TestNative*> natives() const;
    // The topmost visible native window at a screen point, or 0.
    NativeId nativeAt(int x, int y) const;
    NativeId activeNative() const { return m_active; }
    // The screen as the user would see it: the desktop in `background`, every visible window's
    // picture in stacking order. A framed window's frame is drawn by `drawFrame`, when given, just
    // before its picture (the test display has no frames of its own to show).
    using FrameDrawer = std::function<void(const TestNative&, gdi::Surface& screen)>;
    gdi::Surface screenPicture(gdi::Pixel background = 0x008080, const FrameDrawer& drawFrame = {}) const;
    CursorShape cursor() const { return m_cursor; }
    const std::vector<std::pair<int, int>>& tones() const { return m_tones; }
    int pointerX() const { return m_pointerX; }
    int pointerY() const { return m_pointerY; }
    int wakeCount() const;

    // ---- Backend ----
    int screenWidth() const override { return m_screenWidth; }
    int screenHeight() const override { return m_screenHeight; }
    NativeId createNative(NativeKind kind, const gdi::Rect& rect, const std::string& titleUtf8) override;
    void destroyNative(NativeId id) override;
    void setNativeRect(NativeId id, const gdi::Rect& rect) override;
    void showNative(NativeId id, bool visible) override;
    void setNativeTitle(NativeId id, const std::string& titleUtf8) override;
    void raiseNative(NativeId id) override;
    gdi::Rect frameInsets() const override { return kFrameInsets; }
    void present(NativeId id, const gdi::Surface& surface, const gdi::Region& dirty) override;
    void pumpEvents(EventSink& sink, int timeoutMs) override;
    void wake() override;
    void setCursor(CursorShape shape) override { m_cursor = shape; }
    std::string clipboardText() override { return m_clipboard; }
    void setClipboardText(const std::string& utf8) override { m_clipboard = utf8; }
    void beep(int frequencyHz, int milliseconds) override { m_tones.emplace_back(frequencyHz, milliseconds); }
    void setNativeFrameControls(NativeId id, const FrameControls& controls) override;
    void setNativeOwner(NativeId id, NativeId owner) override;
    void captureMouse(bool capture) override { m_mouseCaptured = capture; }
    void warpMouse(int x, int y) override;
    bool asyncKeyDown(int virtualKey) override;
    bool mouseCaptured() const { return m_mouseCaptured; }

private:
    enum class EventType : std::uint8_t {
        Move,
        Button,
        Wheel,
        Key,
        Text,
        NativeMoved,
        Close,
        Activated,
        Quit
    };
    struct Event {
        EventType type = EventType::Quit;
        int x = 0, y = 0, value = 0;
        MouseButton button = MouseButton::Left;
        Press press = Press::Down;
        bool flag = false;
        NativeId id = 0;
        gdi::Rect rect;
        std::string text;
    };

    template <class Fill> static Event makeEvent(EventType type, Fill&& fill);
    void push(Event event);
    TestNative* find(NativeId id);
    void activate(NativeId id);
    void keepPopupsOnTop();
    bool ownedBy(const TestNative& native, NativeId owner) const;
    void deliver(const Event& event, EventSink& sink);

    int m_screenWidth;
    int m_screenHeight;
    bool m_neverSleep = false;
    std::vector<TestNative> m_natives; // stacking order, bottom first; framed below borderless
    NativeId m_active = 0;
    CursorShape m_cursor = CursorShape::Arrow;
    std::string m_clipboard;
    std::vector<std::pair<int, int>> m_tones;
    bool m_mouseCaptured = false;
    int m_pointerX = 0;
    int m_pointerY = 0;
    bool m_buttonsDown[3] = {};
    bool m_keysDown[256] = {};

    // Other threads may only wake the display; the queue is guarded for that.
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeup;
    std::deque<Event> m_queue;
    std::deque<std::function<void()>> m_whileWaiting;
    int m_wakeCount = 0;
    bool m_woken = false;
};

} // namespace display
