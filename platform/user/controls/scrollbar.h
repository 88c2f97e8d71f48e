// USER's side of scroll bars shared with the non-client code: the window scroll bars of
// WS_HSCROLL / WS_VSCROLL windows are drawn and tracked by the scroll bar control's code.
#pragma once

#include "platform/user/window_internal.h"

namespace user::controls {

// Draws the window's own scroll bars (and the size box between them) into a window DC.
void paintWindowScrollBars(Window& window, HDC windowDc);
// WM_NCLBUTTONDOWN on HTHSCROLL or HTVSCROLL: starts tracking the bar under the screen point.
// The tracking runs on the capture and the clock; the window gets WM_HSCROLL / WM_VSCROLL.
void beginWindowScrollTrack(Window& window, int hit, int screenX, int screenY);

// Auto-repeat of arrows and page areas: the first repeat after kScrollRepeatDelayMs, then one
// every kScrollRepeatIntervalMs while the button is held.
constexpr UINT kScrollRepeatDelayMs = 400;
constexpr UINT kScrollRepeatIntervalMs = 50;

} // namespace user::controls
