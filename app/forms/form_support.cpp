/*
 * Reads and writes control properties as text or whole numbers, whichever type the host holds them
 * in, and sizes and places forms from such values. Flags are written as -1 for on and 0 for off,
 * and a nonzero value reads as on. The form functions take a form's measures from its own
 * properties and end in one move call; centreOnScreen only works out a corner and leaves the
 * limits to placeOnScreen.
 */
#include "app/forms/form_support.h"

#include <algorithm>

#include "app/forms/system_calls.h"

namespace tlv20 {

std::string textOf(HCTL control, std::string_view property) {
    host::Value value = host::getProperty(control, property);
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return std::to_string(std::get<double>(value));
}

// A real number loses its fraction, so 2.9 gives 2. Text goes through std::stol, which throws when
// it does not begin with a number.
std::int32_t numberOf(HCTL control, std::string_view property) {
    host::Value value = host::getProperty(control, property);
    if (auto* number = std::get_if<std::int32_t>(&value)) return *number;
    if (auto* real = std::get_if<double>(&value)) return std::int32_t(*real);
    return std::int32_t(std::stol(std::get<std::string>(value)));
}

namespace {
long formNumber(const host::Form& form, std::string_view property) {
    return std::get<std::int32_t>(form.get(property));
}
} // namespace

void setText(HCTL control, std::string_view property, std::string_view text) {
    host::setProperty(control, property, std::string(text));
}

void setNumber(HCTL control, std::string_view property, std::int32_t value) {
    host::setProperty(control, property, value);
}

void setEnabled(HCTL control, bool on) {
    // Written only when the state really changes.
    if ((numberOf(control, "Enabled") != 0) != on) setNumber(control, "Enabled", on ? -1 : 0);
}

void setVisible(HCTL control, bool on) {
    setNumber(control, "Visible", on ? -1 : 0);
}

bool enabled(HCTL control) {
    return numberOf(control, "Enabled") != 0;
}

void fitClientToControls(host::Form& form, long margin) {
    long right = 0, bottom = 0;
    for (HCTL c : form.controls()) {
        // A control without a Width property has no extent to measure and is passed over.
        if (!system::isOnForm(c, form) || host::propertyPosition(c, "Width") < 0) continue;
        if (host::propertyPosition(c, "Visible") >= 0 && numberOf(c, "Visible") == 0) continue;
        const long left = numberOf(c, "Left");
        const long extra = left > 0 ? margin : 0;
        right = std::max(right, left + numberOf(c, "Width") + extra);
        bottom = std::max(bottom, numberOf(c, "Top") + numberOf(c, "Height") + margin);
    }
    // Outer size less inner size is the frame, which is kept: Width 5000, ScaleWidth 4800 and
    // right 6000 give 6200.
    long width = formNumber(form, "Width") + right - formNumber(form, "ScaleWidth");
    long height = formNumber(form, "Height") + bottom - formNumber(form, "ScaleHeight");
    form.move(formNumber(form, "Left"), formNumber(form, "Top"), width, height);
}

void centreOnScreen(host::Form& form) {
    long width = formNumber(form, "Width");
    long height = formNumber(form, "Height");
    placeOnScreen(form, (host::Screen::Width() - width) / 2, (host::Screen::Height() - height) / 2);
}

void placeOnScreen(host::Form& form, long left, long top, long width, long height) {
    // A negative size, the default, keeps the form's present one.
    if (width < 0) width = formNumber(form, "Width");
    if (height < 0) height = formNumber(form, "Height");
    const long screenWidth = host::Screen::Width();
    const long screenHeight = host::Screen::Height();
    width = std::min(width, screenWidth);
    height = std::min(height, screenHeight);
    // The size was cut to the screen first, so the corner has a valid range: on a screen 12000
    // wide, a form 5000 wide asked to stand at 9000 lands at 7000.
    left = std::clamp(left, 0L, std::max(0L, screenWidth - width));
    top = std::clamp(top, 0L, std::max(0L, screenHeight - height));
    form.move(left, top, width, height);
}

} // namespace tlv20
