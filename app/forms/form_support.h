// Small helpers every window of the contact book uses on its controls and forms: reading and
// writing properties with their types, centring a form, keeping a form on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/program.h"

namespace tlv20 {

std::string textOf(HCTL control, std::string_view property = "Text");
std::int32_t numberOf(HCTL control, std::string_view property);
void setText(HCTL control, std::string_view property, std::string_view text);
void setNumber(HCTL control, std::string_view property, std::int32_t value);
void setEnabled(HCTL control, bool enabled);
void setVisible(HCTL control, bool visible);
bool enabled(HCTL control);

// Sizes a form so that its client area just holds its visible controls and `margin` twips to the
// right of and below them (controls that touch the left edge, a toolbar, get no margin). Forms
// are described by their controls; the window frame around them is the window system's.
void fitClientToControls(host::Form& form, long margin);

// The hourglass pointer over every window of the program for as long as it lives.
class Hourglass {
public:
    Hourglass() { host::Screen::setMousePointer(kHourglassPointer); }
    ~Hourglass() { host::Screen::setMousePointer(0); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    static constexpr int kHourglassPointer = 11;
};

// Puts a form in the middle of the screen.
void centreOnScreen(host::Form& form);
// Moves and sizes a form to the twips given, kept inside the screen.
void placeOnScreen(host::Form& form, long left, long top, long width = -1, long height = -1);

} // namespace tlv20
