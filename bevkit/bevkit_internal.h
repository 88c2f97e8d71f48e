// What the library's sources share and clients do not see.
#pragma once

#include "bevkit/bevkit.h"

namespace bevkit {

// Fills (left, top, right, bottom) with a brush; empty or inverted rectangles draw nothing.
inline void fillArea(HDC hdc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r{SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
    FillRect(hdc, &r, brush);
}

// Width and height of a bitmap; 0 x 0 for a handle that is not a bitmap.
SIZE bitmapSize(HBITMAP bitmap);

// The two popup window classes, registered while the library is enabled in this process.
void registerPopupClasses(HINSTANCE module, HBRUSH background);
void unregisterPopupClasses(HINSTANCE module);

// The resource bitmaps, registered with the module when it loads.
void registerBitmaps(HINSTANCE module);

} // namespace bevkit
