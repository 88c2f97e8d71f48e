/*
 * Puts the host's property and event calls behind short functions for the setup windows. Load
 * handlers call prepareWindow to fit and place the window, and onCloseBox replaces the close box's
 * usual effect with the caller's action.
 */
#include "installer/window_helpers.h"

namespace installer {

namespace {
// The host may give a number as either type; a double loses its fraction.
LONG number(const host::Value& v) {
    return std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v) : LONG(std::get<double>(v));
}
} // namespace

void centreOnScreen(host::Form& form, LONG top) {
    const LONG width = number(form.get("Width"));
    const LONG height = number(form.get("Height"));
    form.move((host::Screen::Width() - width) / 2, top >= 0 ? top : (host::Screen::Height() - height) / 2);
}

void fitPanel(host::Form& form) {
    // A window without such a panel is left alone.
    if (HCTL panel = form.findControl("Panel"))
        host::moveControl(panel, 0, 0, number(form.get("ScaleWidth")), number(form.get("ScaleHeight")));
}

void prepareWindow(host::Form& form) {
    fitPanel(form);
    centreOnScreen(form);
}

std::string textOf(HCTL control) {
    return std::get<std::string>(host::getProperty(control, "Text"));
}

void setText(HCTL control, const std::string& text) {
    host::setProperty(control, "Text", text);
}

void setCaption(HCTL control, const std::string& caption) {
    host::setProperty(control, "Caption", caption);
}

void setLiteralCaption(HCTL control, const std::string& text) {
    std::string caption;
    for (char c : text)
        caption += c == '&' ? std::string("&&") : std::string(1, c);
    setCaption(control, caption);
}

void onCloseBox(host::Form& form, std::function<void()> action) {
    form.on("Form", "QueryUnload", [action = std::move(action)](host::EventArgs& args) {
        // Unloading from code passes through; otherwise f.unload() would be refused as well.
        if (args.integer(1) != host::vbFormControlMenu) return;
        // Refused even without an action; an action that wants the window gone unloads it itself.
        args.integer(0) = 1; // Cancel
        if (action) action();
    });
}

void setEnabled(HCTL control, bool enabled) {
    // Visual Basic's True is -1, not 1.
    host::setProperty(control, "Enabled", std::int32_t(enabled ? -1 : 0));
}

} // namespace installer
