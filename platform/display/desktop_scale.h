// The integer display scale the desktop asks for when TOLVERA_SCALE does not say: GDK_SCALE, else
// the Xft.dpi of the X server's resources (what `xrdb -query` lists), else XSETTINGS' Xft/DPI
// (what a desktop's settings daemon announces), 96 dpi to a scale of 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace display {

// 96 dpi is 1; a dpi from three quarters of the way to the next step up rounds up (168 gives 2,
// 144 stays 1). 1 to 8.
int scaleFromDpi(double dpi);
// "Xft.dpi:\t192" among the resource lines.
std::optional<double> xftDpiFromResources(std::string_view resources);
// Xft/DPI (in 1024ths of a dot per inch) of an XSETTINGS property's bytes.
std::optional<double> xftDpiFromXSettings(std::string_view settings);
// The Xft.dpi the X server of DISPLAY gives, from its resources, else its XSETTINGS; nullopt
// without an X server.
std::optional<double> desktopXftDpi();

// The scale from the settings' texts (either may be null) and the desktop's dpi: TOLVERA_SCALE,
// then GDK_SCALE, then the dpi, else 1.
int displayScale(const char* tolveraScale, const char* gdkScale, std::optional<double> xftDpi);
// True when a scale setting's text gives a scale (so the desktop need not be asked).
bool givesScale(const char* setting);

} // namespace display
