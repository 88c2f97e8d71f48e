// Between the list box and the combo box that owns a drop-down list box.
#pragma once

#include "platform/types.h"

namespace user::controls {

// Notification codes (WM_COMMAND to the combo box) of a drop-down list: the user picked the
// row under the mouse or pressed ENTER; the user clicked outside or pressed ESCAPE.
constexpr unsigned kComboListPicked = 0x7F01;
constexpr unsigned kComboListCancelled = 0x7F02;

// Makes `list` behave as the drop-down list of `combo`.
void markComboList(HWND list, HWND combo);
// A drop-down opened by the mouse keeps following it until the button goes up.
void setComboListTracking(HWND list, bool tracking);

} // namespace user::controls
