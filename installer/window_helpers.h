// Small helpers the setup program's windows share.
#pragma once

#include <string>

#include "host/program.h"

namespace installer {

// Centres the window on the screen; with `top` >= 0 only horizontally, at that top (twips).
void centreOnScreen(host::Form& form, LONG top = -1);
// Stretches the window's 3D panel ("Panel") over its whole client area.
void fitPanel(host::Form& form);
// The usual start of every window: panel fitted, window centred.
void prepareWindow(host::Form& form);

std::string textOf(HCTL control);
void setText(HCTL control, const std::string& text); // Text of a text box
void setCaption(HCTL control, const std::string& caption);
void setEnabled(HCTL control, bool enabled);

} // namespace installer
