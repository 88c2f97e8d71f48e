// SETUP's backdrop: nested L-shaped bands of blue over the whole screen, brightest along the
// right and bottom edges.
#pragma once

#include "platform/types.h"

namespace setup {

constexpr int kBandCount = 220;

// Paints the bands for a screen of that size into the device context.
void drawBackdrop(HDC dc, int screenWidth, int screenHeight);

} // namespace setup
