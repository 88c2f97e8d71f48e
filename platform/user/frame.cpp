// Top-level and popup windows on the display: one native window and one surface each. The
// surface holds what the window's native content shows (for framed windows everything inside
// the window manager's frame, for borderless ones the whole window); it reaches the screen once
// per frame, when the message loop runs out of work.
#include <algorithm>

#include "platform/codepage.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

gdi::Rect nativeRectOf(const Window& w) {
    gdi::Rect insets = frameInsetsOf(w);
    return {w.rect.left + insets.left, w.rect.top + insets.top, w.rect.right - insets.right, w.rect.bottom - insets.bottom};
}

// A frameless window that belongs to no other and does not ask to stay on top is a program's
// own window (SETUP's backdrop, a splash), not a menu or a drop-down: the window manager must
// stack it with the others, or it would cover every other program's windows.
display::NativeKind nativeKindOf(const Window& w) {
    if (w.framed) return display::NativeKind::Framed;
    if (!w.owner && !(w.exStyle & WS_EX_TOPMOST)) return display::NativeKind::Plain;
    return display::NativeKind::Borderless;
}

} // namespace

std::string titleUtf8(const std::string& cp1252) { return platform::cp1252ToUtf8(cp1252); }

void createNative(Window& w) {
    w.framed = wantsNativeFrame(w.style);
    gdi::Rect r = nativeRectOf(w);
    w.surface = std::make_unique<gdi::Surface>(std::max(1, r.width()), std::max(1, r.height()), 32);
    std::fill(w.surface->pixels.begin(), w.surface->pixels.end(), gdi::kWhitePixel);
    w.native = display::backend().createNative(nativeKindOf(w), r, titleUtf8(w.text));
    if (w.framed)
        display::backend().setNativeFrameControls(
            w.native, {.resizable = (w.style & WS_THICKFRAME) != 0,
                       .minimizeBox = (w.style & WS_MINIMIZEBOX) != 0,
                       .maximizeBox = (w.style & WS_MAXIMIZEBOX) != 0,
                       .closeBox = (w.style & WS_SYSMENU) != 0});
    const Window* owner = windowOrNull(w.owner);
    display::backend().setNativeOwner(w.native, owner ? owner->native : 0);
}

void destroyNative(Window& w) {
    // DCs still held on this window tree's surface must not draw into freed memory.
    gdi::Surface* surface = w.surface.get();
    for (HDC h : gdi::liveWindowDCs()) {
        gdi::DeviceContext& dc = *gdi::findDC(h);
        if (dc.window == w.hwnd || (surface && dc.surface == surface)) {
            dc.visible.clear();
            if (surface && dc.surface == surface) dc.surface = nullptr;
        }
    }
    if (w.native) display::backend().destroyNative(w.native);
    w.native = 0;
    w.surface.reset();
}

void syncNativeRect(Window& w) {
    if (w.native) display::backend().setNativeRect(w.native, nativeRectOf(w));
}

void syncNativeVisible(Window& w) {
    if (w.native) display::backend().showNative(w.native, (w.style & WS_VISIBLE) && !w.minimized);
}

void resizeSurface(Window& w) {
    if (!w.surface) return;
    gdi::Rect r = nativeRectOf(w);
    int width = std::max(1, r.width()), height = std::max(1, r.height());
    gdi::Surface& s = *w.surface;
    if (s.width == width && s.height == height) return;
    // The same Surface object, so that DCs of the window keep pointing at it.
    std::vector<gdi::Pixel> pixels(std::size_t(width) * height, 0xFFFFFF);
    for (int y = 0; y < std::min(height, s.height); ++y)
        std::copy_n(s.row(y), std::min(width, s.width), pixels.data() + std::size_t(y) * width);
    s.pixels = std::move(pixels);
    s.width = width;
    s.height = height;
    w.dirty = gdi::Region(s.bounds());
}

void presentFrames() {
    for (HWND h : topLevelWindows()) {
        Window* w = windowOrNull(h);
        if (!w || !w->surface || w->dirty.empty()) continue;
        w->dirty.intersect(w->surface->bounds());
        if (w->native && (w->style & WS_VISIBLE) && !w->minimized) display::backend().present(w->native, *w->surface, w->dirty);
        w->dirty.clear();
    }
}

gdi::Surface* topLevelSurface(HWND hwnd) {
    Window* w = windowOrNull(hwnd);
    return (w && !w->isChild()) ? w->surface.get() : nullptr;
}

display::NativeId nativeOf(HWND hwnd) {
    Window* w = windowOrNull(hwnd);
    return w ? topLevelOf(*w).native : 0;
}

HWND windowOfNative(display::NativeId id) {
    if (!id) return HWND();
    for (HWND h : topLevelWindows())
        if (Window* w = windowOrNull(h); w && w->native == id) return h;
    return HWND();
}

} // namespace user
