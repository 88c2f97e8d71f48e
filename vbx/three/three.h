// _THREE.VBX: the 3D panel (SSPanel) and the 3D option button (SSOption), drawn with BEVKIT in
// the Windows 3.1 look. Shared by the two controls' sources.
#pragma once

#include <string>

#include "host/vbapi.h"
#include "platform/gdi.h"

namespace three {

LPMODEL panelModel();
LPMODEL optionModel();

// A colour property's value as a COLORREF (system colours resolved).
COLORREF colorProperty(HCTL hctl, USHORT position);
// Font3D (0 none, 1 raised light, 2 raised heavy, 3 inset light, 4 inset heavy) as BEVKIT's
// 3D text style.
SHORT textStyleOf(BYTE font3D);
// The caption of the control's window.
std::string captionOf(HWND hwnd);

constexpr COLORREF kFace = RGB(192, 192, 192);

} // namespace three
