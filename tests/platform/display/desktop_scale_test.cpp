// The display scale the desktop asks for: the settings' precedence, the dpi's rounding, the
// X resources and XSETTINGS readers, and both read from a real X server (Xvfb).
#include "platform/display/desktop_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

// After gtest: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

TEST(DesktopScale, SettingsComeFirstThenTheDesktopsDpi) {
    struct Case {
        // A null pointer stands for a variable that is not set.
        const char* tolvera;
        const char* gdk;
        std::optional<double> dpi;
        int scale;
    };
    // The first usable source wins: "3" beats "2", and "2" beats the dpi. An empty or unreadable
    // setting is passed over, so the fourth row falls through to 192 / 96 = 2. A ratio of 1.5
    // (144) still gives 1, while 1.75 (168) gives 2. Results stay within 1 to 8: 5000 dpi ends at
    // 8 and 0 dpi at 1.
    const std::vector<Case> cases = {
        {nullptr, nullptr, std::nullopt, 1}, {"3", "2", 192.0, 3},       {nullptr, "2", 96.0, 2},
        {"", "junk", 192.0, 2},              {nullptr, nullptr, 144.0, 1}, {nullptr, nullptr, 168.0, 2},
        {nullptr, nullptr, 288.0, 3},        {"12", nullptr, std::nullopt, 8}, {nullptr, nullptr, 5000.0, 8},
        {nullptr, nullptr, 0.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display::displayScale(c.tolvera, c.gdk, c.dpi), c.scale)
            << (c.tolvera ? c.tolvera : "-") << " " << (c.gdk ? c.gdk : "-") << " " << c.dpi.value_or(-1);
}

TEST(DesktopScale, ReadsXftDpiFromResources) {
    EXPECT_EQ(display::xftDpiFromResources("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
    EXPECT_EQ(display::xftDpiFromResources("Xft.dpi: 120.5"), 120.5);
    // A key without a value counts as no answer, not as 0.
    EXPECT_FALSE(display::xftDpiFromResources("Xcursor.size: 24\nXft.dpi:\n"));
    EXPECT_FALSE(display::xftDpiFromResources(""));
}

// An XSETTINGS blob: a string, a colour and the integer Xft/DPI.
std::string xsettings(bool bigEndian, std::int32_t dpi1024) {
    std::string s;
    auto card32 = [&](std::uint32_t v) {
        // For 192 * 1024 = 0x30000 this appends 00 03 00 00 in big-endian order and 00 00 03 00 in
        // little-endian order.
        for (int i = 0; i < 4; ++i)
            s += char(bigEndian ? (v >> (8 * (3 - i))) & 0xFF : (v >> (8 * i)) & 0xFF);
    };
    auto card16 = [&](std::uint16_t v) {
        s += char(bigEndian ? v >> 8 : v & 0xFF);
        s += char(bigEndian ? v & 0xFF : v >> 8);
    };
    auto name = [&](int type, const std::string& n) {
        s += char(type);
        s += '\0';
        card16(std::uint16_t(n.size()));
        s += n;
        // Pads the name to a multiple of four: 13 characters get 3 zeros, 10 get 2. The outer
        // remainder turns 4 into 0 for a length that already fits.
        s.append((4 - n.size() % 4) % 4, '\0');
        card32(7); // the serial of its last change
    };
    s += char(bigEndian ? 1 : 0);
    s.append(3, '\0');
    card32(1);
    // The number of settings; it must match the name() calls below.
    card32(3);
    name(1, "Net/ThemeName");
    // The length counts bytes, not characters: three letters and a two-byte é make 5, and 3 zeros
    // fill up to 8.
    card32(5);
    s += "Adw\xC3\xA9";
    s.append(3, '\0');
    name(2, "Gtk/Colour");
    s.append(8, '\x10');
    // Placed last, so a reader finds it only by stepping correctly over a string and a colour,
    // whose sizes differ.
    name(0, "Xft/DPI");
    card32(std::uint32_t(dpi1024));
    return s;
}

TEST(DesktopScale, ReadsXftDpiFromXSettings) {
    // The integer holds 1024ths of a dpi, so 196608 reads as 192.
    EXPECT_EQ(display::xftDpiFromXSettings(xsettings(false, 192 * 1024)), 192.0);
    EXPECT_EQ(display::xftDpiFromXSettings(xsettings(true, 144 * 1024)), 144.0);
    std::string cut = xsettings(false, 192 * 1024);
    // The cuts fall at nothing at all, one byte short of the 12-byte header, inside the padding of
    // the first name, and within the dpi value itself.
    for (std::size_t n : {std::size_t(0), std::size_t(11), std::size_t(30), cut.size() - 2})
        EXPECT_FALSE(display::xftDpiFromXSettings(cut.substr(0, n))) << n;
}

TEST(DesktopScale, AsksTheXServer) {
    // A missing Xvfb fails the test in CI but only skips it elsewhere.
    if (std::string missing = testsupport::missingPrograms({"Xvfb"}, "the desktop scale test"); !missing.empty()) {
        if (testsupport::inCi())
            FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    testsupport::XServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(x);
    const Window root = DefaultRootWindow(x);
    EXPECT_FALSE(display::desktopXftDpi());

    // A settings daemon: owns the XSETTINGS selection and keeps the settings on its window.
    const Window daemon = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x, XInternAtom(x, "_XSETTINGS_S0", False), daemon, CurrentTime);
    const std::string settings = xsettings(false, 192 * 1024);
    const Atom property = XInternAtom(x, "_XSETTINGS_SETTINGS", False);
    XChangeProperty(x, daemon, property, property, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(settings.data()), int(settings.size()));
    // Xlib buffers requests. Without this round trip the call below, which is not given this
    // connection, could look before the server has the property.
    XSync(x, False);
    EXPECT_EQ(display::desktopXftDpi(), 192.0);

    // The resources (xrdb) come first.
    const std::string resources = "Xft.dpi:\t288\n";
    // 288 differs from the daemon's 192, which stays in place, so the result shows which source
    // won.
    XChangeProperty(x, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
    XSync(x, False);
    EXPECT_EQ(display::desktopXftDpi(), 288.0);
    // Closed only after the last check, because the server destroys the daemon's window and drops
    // its selection with the connection.
    XCloseDisplay(x);
    unsetenv("DISPLAY");
}

} // namespace
