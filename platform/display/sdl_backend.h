// The SDL2 display: one native SDL window per top-level or popup window, surfaces copied into
// the windows' frame buffers, SDL input turned into virtual keys and screen positions.
//
// The display scale (TOLVERA_SCALE, else the desktop's: desktop_scale.h) multiplies every
// native size and position; the logical pixel grid that USER sees stays the same, and input
// positions are divided back.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <string>
#include <unordered_map>

#include "platform/display/backend.h"

namespace display {

class SdlBackend final : public Backend {
public:
    // Starts SDL video. With no DISPLAY and no WAYLAND_DISPLAY, SDL's offscreen driver is used.
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL video could not start at all; every call is then a harmless no-op.
    bool usable() const { return m_videoStarted; }
    const char* videoDriver() const;

    int screenWidth() const override;
    int screenHeight() const override;
    NativeId createNative(NativeKind kind, const gdi::Rect& rect, const std::string& titleUtf8) override;
    void destroyNative(NativeId id) override;
    void setNativeRect(NativeId id, const gdi::Rect& rect) override;
    void showNative(NativeId id, bool visible) override;
    void setNativeTitle(NativeId id, const std::string& titleUtf8) override;
    void raiseNative(NativeId id) override;
    void restackNative(NativeId id) override;
    // Widths of the window manager's frame: left, top (caption included), right, bottom. Read
    // from a mapped window when the window manager tells; a typical frame until then.
    gdi::Rect frameInsets() const override;
    void present(NativeId id, const gdi::Surface& surface, const gdi::Region& dirty) override;
    void pumpEvents(EventSink& sink, int timeoutMs) override;
    void wake() override;
    void setCursor(CursorShape shape) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& utf8) override;
    void beep(int frequencyHz, int milliseconds) override;
    void setNativeFrameControls(NativeId id, const FrameControls& controls) override;
    void setNativeOwner(NativeId id, NativeId owner) override;
    void captureMouse(bool capture) override;
    void warpMouse(int x, int y) override;
    bool asyncKeyDown(int virtualKey) override;
    bool livePointer(int& x, int& y) override;
    int scale() const override { return m_scale; }

    // The native SDL window of an id (for tests and screenshots), or null.
    SDL_Window* sdlWindow(NativeId id) const;

private:
    struct Native {
        SDL_Window* window = nullptr;
        NativeKind kind = NativeKind::Framed;
        gdi::Rect rect; // logical screen rectangle as last set or reported
        bool visible = false;
        bool shown = false; // shown once: the window manager has framed it
    };

    Native* find(NativeId id);
    const Native* find(NativeId id) const;
    NativeId idOfSdlWindow(Uint32 windowId) const;
    gdi::Rect nativeLogicalRect(const Native& native) const;
    void placeUnshown(Native& native, const gdi::Rect& rect);
    void handle(const SDL_Event& event, EventSink& sink);
    void handleWindowEvent(const SDL_WindowEvent& event, EventSink& sink);
    void screenPosition(Uint32 windowId, int localX, int localY, int& screenX, int& screenY) const;

    bool m_videoStarted = false;
    int m_scale = 1;
    Uint32 m_wakeEvent = 0;
    NativeId m_nextId = 1;
    std::unordered_map<NativeId, Native> m_natives;
    std::unordered_map<Uint32, NativeId> m_bySdlWindow;
    std::array<SDL_Cursor*, 12> m_cursors{};
    CursorShape m_cursorShape = CursorShape::Arrow;
    mutable gdi::Rect m_insets{4, 24, 4, 4};
    Uint32 m_focusGainedAt = 0; // SDL's tick of the last window taking the keyboard
    int m_lastScreenX = 0;
    int m_lastScreenY = 0;
};

// The scale from TOLVERA_SCALE or the desktop (GDK_SCALE, Xft.dpi), 1 to 8.
int displayScaleFromEnvironment();

} // namespace display
