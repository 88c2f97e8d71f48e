// The frame the test display's window manager would draw around a framed window, for captures of
// a whole window: the classic system's border and caption bar, so that a picture of a window
// looks like the window on a screen rather than a client area on black.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/gdi/objects.h"

namespace display {

struct FrameLook {
    std::string title; // code page 1252
    DWORD style = 0;   // WS_SYSMENU, WS_MINIMIZEBOX and WS_MAXIMIZEBOX give the caption's boxes
    bool active = false;
};

// Draws the frame into `dc` around the client area that the window's picture already holds:
// `window` is the whole window, `insets` the frame's widths at the left, top (caption included),
// right and bottom.
void drawFrame(HDC dc, const RECT& window, const gdi::Rect& insets, const FrameLook& look);

} // namespace display
