/*
 * Finds where X11 windows sit on the screen, takes a picture of the whole root window and writes
 * such pictures as PNG files. Window areas are in root coordinates, the same ones a capture uses,
 * so an area can be passed straight to crop to cut that window out. The connection opened in the
 * constructor serves all the queries, and without one they return an empty optional. Pixels are
 * held row by row as 0xRRGGBB.
 */
#include "tests/e2e/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace e2e {

namespace {

Display* display(void* handle) {
    return static_cast<Display*>(handle);
}

// A window that went between its id being found and being asked about is an answer (no area),
// not the end of the test, which is what Xlib's own handler makes of it.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

// Clips the area to the image first, so it may hang over an edge: with x = -10 and width = 30,
// columns 0 to 19 are kept. An area with no overlap gives the default image, which savePng refuses
// if its sizes are zero.
ScreenImage ScreenImage::crop(const ScreenRect& area) const {
    ScreenImage part;
    const int left = std::max(0, area.x), top = std::max(0, area.y);
    const int right = std::min(width, area.x + area.width), bottom = std::min(height, area.y + area.height);
    if (right <= left || bottom <= top) return part;
    part.width = right - left;
    part.height = bottom - top;
    part.pixels.reserve(std::size_t(part.width) * std::size_t(part.height));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            part.pixels.push_back(at(x, y));
    return part;
}

bool ScreenImage::savePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Reached when either structure could not be made; the destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Must be built before setjmp: a libpng error jumps back there, and the buffer is then still
    // released by the normal return.
    std::vector<png_byte> row(std::size_t(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = at(x, y);
            // The cast keeps the low eight bits, so 0x3366CC is stored as 0x33, 0x66, 0xCC.
            row[std::size_t(x) * 3] = png_byte(p >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(p >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

XScreen::XScreen() : m_display(XOpenDisplay(nullptr)) {
    // The handler applies to the whole process, not just this connection.
    XSetErrorHandler(ignoreError);
}

XScreen::~XScreen() {
    if (m_display) XCloseDisplay(display(m_display));
}

std::optional<ScreenRect> XScreen::windowArea(unsigned long window) const {
    if (!m_display) return std::nullopt;
    Display* d = display(m_display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, Window(window), &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to the root instead.
    if (!XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child)) return std::nullopt;
    return ScreenRect{x, y, attributes.width, attributes.height};
}

std::optional<ScreenRect> XScreen::frameArea(unsigned long window) const {
    if (!m_display) return std::nullopt;
    Display* d = display(m_display);
    // Up to the child of the root: the window manager's frame, or the window itself without one.
    Window current = Window(window);
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, current, &root, &parent, &children, &count)) return std::nullopt;
        // Xlib allocates the child list on each pass, though only the parent is needed.
        if (children) XFree(children);
        // A zero parent means the query started at the root itself.
        if (parent == root || parent == 0) break;
        current = parent;
    }
    return windowArea(current);
}

std::optional<ScreenImage> XScreen::capture() const {
    if (!m_display) return std::nullopt;
    Display* d = display(m_display);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, root, &attributes)) return std::nullopt;
    XImage* image = XGetImage(d, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    ScreenImage shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(std::size_t(shot.width) * std::size_t(shot.height));
    // The mask drops whatever lies above the 24 colour bits, so 0xFF112233 becomes 0x112233 and
    // equal colours compare equal.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels[std::size_t(y) * std::size_t(shot.width) + std::size_t(x)] =
                std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return shot;
}

// Reads decimal only and stops at the first other character: "42x" gives 42, and text without
// leading digits gives 0.
unsigned long windowId(const std::string& id) {
    return std::strtoul(id.c_str(), nullptr, 10);
}

} // namespace e2e
