// The setup program's pictures, drawn when they are needed: the splash, the product's icon and
// the help button the closing window points to.
#pragma once

#include "host/vbapi.h"

namespace installer {

// Pictures for the Picture property of a control; the caller frees them with VBFreePic once
// the control holds its own reference.
HPIC splashPicture(int width, int height);
HPIC productPicture();
HPIC helpButtonPicture();

} // namespace installer
