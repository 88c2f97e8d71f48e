// The pixels of a window on the X server that DISPLAY names, as a user sees them: for tests that
// find where a program drew something before they point the mouse at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loadertest {

struct WindowPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The window (its id as xdotool prints it) read whole; empty when it cannot be read.
WindowPixels captureWindow(const std::string& window);

} // namespace loadertest
