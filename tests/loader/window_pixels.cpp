// Kept apart from the tests: the X headers' names (Window, None, Bool) would meet the platform's.
#include "tests/loader/window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace loadertest {

namespace {

// Xlib's own handler ends the process on an error (a window that went meanwhile), which would
// leave the test's X server running; an error here only makes the capture empty.
bool g_failed = false;
int noteError(Display*, XErrorEvent*) {
    g_failed = true;
    return 0;
}

} // namespace

WindowPixels captureWindow(const std::string& window) {
    WindowPixels result;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return result;
    g_failed = false;
    XErrorHandler previous = XSetErrorHandler(noteError);
    const ::Window id = ::Window(std::strtoul(window.c_str(), nullptr, 10));
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, id, &attributes) && !g_failed) {
        XImage* image = XGetImage(display, id, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (image) {
            result.width = attributes.width;
            result.height = attributes.height;
            result.pixels.reserve(std::size_t(result.width) * std::size_t(result.height));
            for (int y = 0; y < result.height; ++y)
                for (int x = 0; x < result.width; ++x)
                    result.pixels.push_back(std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
            XDestroyImage(image);
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (g_failed) result = WindowPixels{};
    return result;
}

} // namespace loadertest
