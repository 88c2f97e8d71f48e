// Small helpers the setup program's windows share.
#pragma once

#include <functional>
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
// A label's caption that shows the text as it is: a label takes "&" for the mark of its access
// key, so a name or a path with "&" in it would lose the character and underline the next.
void setLiteralCaption(HCTL control, const std::string& text);
void setEnabled(HCTL control, bool enabled);

// The window manager's close box of the window: the window stays and `action` runs instead (the
// window's Cancel or Exit; nothing when null), so that the setup program never ends without
// telling SETUP, whose backdrop would otherwise stay over the screen.
void onCloseBox(host::Form& form, std::function<void()> action);

} // namespace installer
