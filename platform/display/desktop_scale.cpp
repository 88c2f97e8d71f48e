/*
 * Settles one integer scale from up to three sources, where a source that gives nothing usable
 * lets the next be tried. Setting texts are reduced to a number or 0, and desktop dpi values to a
 * double or nullopt, so displayScale can choose among them without knowing why one failed.
 * desktopXftDpi opens its own short X connection and passes what it reads to the two parsers,
 * which work on plain bytes and need no X server.
 */
#include "platform/display/desktop_scale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace display {

namespace {

constexpr int kMaxScale = 8;

// A scale setting's number; 0 when it gives none. Larger ones are held at kMaxScale.
int parseScale(const char* text) {
    // The result 0 stands for "not set" and makes displayScale move on: "2.5" gives 2 and "12"
    // gives 8, while "0", "-1" and "abc" give 0. The cap is applied while the value is still a
    // long, so narrowing to int cannot overflow.
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || value < 1)
        return 0;
    return int(value < kMaxScale ? value : kMaxScale);
}

// The caller must have checked that four bytes remain at `at`. Bytes 00 00 00 02 read as 2
// big-endian and as 0x02000000 little-endian.
std::uint32_t card32(std::string_view bytes, std::size_t at, bool bigEndian) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t b = static_cast<unsigned char>(bytes[at + std::size_t(i)]);
        v |= bigEndian ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return v;
}

std::uint16_t card16(std::string_view bytes, std::size_t at, bool bigEndian) {
    std::uint16_t a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
    return std::uint16_t(bigEndian ? (a << 8) | b : (b << 8) | a);
}

// Rounds up to a multiple of four, as XSETTINGS pads names and strings: 7 gives 8, and 8 stays 8.
std::size_t padded(std::size_t n) {
    return (n + 3) & ~std::size_t(3);
}

} // namespace

int scaleFromDpi(double dpi) {
    if (!std::isfinite(dpi) || dpi <= 0)
        return 1;
    // Adding 24 before the cut moves the step to three quarters: 263 gives 287 / 96, cut to 2, and
    // 264 gives 3. Below 72 the quotient is 0 and is raised to 1.
    const int scale = int((dpi + 24) / 96);
    return scale < 1 ? 1 : scale > kMaxScale ? kMaxScale : scale;
}

std::optional<double> xftDpiFromResources(std::string_view resources) {
    std::size_t start = 0;
    while (start < resources.size()) {
        std::size_t end = resources.find('\n', start);
        std::string_view line = resources.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.starts_with("Xft.dpi:")) {
            line.remove_prefix(8);
            // from_chars does not skip leading blanks, so they must go first. It also ignores the
            // locale, so the decimal sign is a point.
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
            double dpi = 0;
            auto [ptr, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
            // A line with an unusable number does not end the search; a later Xft.dpi line can
            // still supply it.
            if (error == std::errc() && dpi > 0)
                return dpi;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<double> xftDpiFromXSettings(std::string_view s) {
    // The header is 12 bytes: the byte order, three unused bytes, a serial and the number of
    // settings at offset 8.
    if (s.size() < 12)
        return std::nullopt;
    const bool bigEndian = s[0] == 1;
    const std::uint32_t count = card32(s, 8, bigEndian);
    std::size_t at = 12;
    // The count comes from the data, so the size check also bounds the loop. With "Xft/DPI" as the
    // first record, the name starts at 16, its padding and serial end at 28, and a value of 196608
    // there gives 192 dpi.
    for (std::uint32_t i = 0; i < count && at + 4 <= s.size(); ++i) {
        const unsigned type = static_cast<unsigned char>(s[at]);
        const std::size_t nameLength = card16(s, at + 2, bigEndian);
        const std::size_t nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4; // the name, then the serial of its last change
        // Must come before substr, which throws when the start lies beyond the end.
        if (at > s.size())
            return std::nullopt;
        const std::string_view name = s.substr(nameAt, nameLength);
        if (type == 0) { // an integer
            if (at + 4 > s.size())
                return std::nullopt;
            const auto value = std::int32_t(card32(s, at, bigEndian));
            if (name == "Xft/DPI" && value > 0)
                return value / 1024.0;
            at += 4;
        } else if (type == 1) { // a string
            if (at + 4 > s.size())
                return std::nullopt;
            at += 4 + padded(card32(s, at, bigEndian));
        } else if (type == 2) { // a colour
            at += 8;
        } else {
            // The length of an unknown type's value is not known, so the next record cannot be
            // found.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<double> desktopXftDpi() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return std::nullopt;
    Display* x = XOpenDisplay(name);
    if (!x)
        return std::nullopt;
    std::optional<double> dpi;
    // This string belongs to the connection: it is not freed here and must be parsed before
    // XCloseDisplay.
    if (const char* resources = XResourceManagerString(x))
        dpi = xftDpiFromResources(resources);
    if (!dpi) {
        const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(x));
        const Window owner = XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False));
        // True asks only for an existing atom; None means that no client has ever named the
        // property, so there is nothing to read.
        const Atom property = XInternAtom(x, "_XSETTINGS_SETTINGS", True);
        if (owner != None && property != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x, owner, property, 0, 65536, False, AnyPropertyType, &type, &format, &items,
                                   &left, &data) == Success &&
                data && format == 8)
                dpi = xftDpiFromXSettings(std::string_view(reinterpret_cast<const char*>(data), items));
            // Freed outside the test above, since Xlib may return data whose format was refused.
            if (data)
                XFree(data);
        }
    }
    XCloseDisplay(x);
    return dpi;
}

bool givesScale(const char* setting) {
    return parseScale(setting) != 0;
}

int displayScale(const char* tolveraScale, const char* gdkScale, std::optional<double> xftDpi) {
    // An unusable text counts as absent: "abc", "2" and 96 dpi give 2.
    if (int s = parseScale(tolveraScale))
        return s;
    if (int s = parseScale(gdkScale))
        return s;
    return xftDpi ? scaleFromDpi(*xftDpi) : 1;
}

} // namespace display
