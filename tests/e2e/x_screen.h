// What a user sees on the X server: the pixels of a window as it stands on the screen (its
// frame from the window manager included, and whatever lies over it), read back from the root
// window, and saved as PNG for the test's artifacts and the user guide's pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ScreenImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, row by row

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    ScreenImage crop(const ScreenRect& area) const;
    bool savePng(const std::string& path) const;
};

// The X server of DISPLAY, opened once per object.
class XScreen {
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;
    bool open() const { return m_display != nullptr; }

    // The window's own area on the screen (the client area for a window the window manager
    // framed), and the area of the top-level window holding it (the frame, when there is one).
    std::optional<ScreenRect> windowArea(unsigned long window) const;
    std::optional<ScreenRect> frameArea(unsigned long window) const;
    // The whole screen as it shows now.
    std::optional<ScreenImage> capture() const;

private:
    void* m_display = nullptr;
};

// A window id as xdotool prints it, as a number.
unsigned long windowId(const std::string& id);

} // namespace e2e
