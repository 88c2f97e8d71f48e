// _THREE.VBX: the module entry and what its two controls share.
#include "vbx/three/three.h"

#include <string>

#include "bevkit/bevkit.h"
#include "platform/module.h"

namespace three {

// When the host refuses the read, kFace stands in, so callers need no error path. A set high bit
// marks a system colour whose index is the low byte: 0x8000000F becomes GetSysColor(15), while
// 0x00FF0000 passes through as plain blue.
COLORREF colorProperty(HCTL hctl, USHORT position) {
    LONG_PTR value = 0;
    if (VBGetControlProperty(hctl, position, &value)) return kFace;
    const DWORD color = DWORD(value);
    if (color & 0x80000000u) return GetSysColor(int(color & 0xFF));
    return COLORREF(color & 0x00FFFFFF);
}

SHORT textStyleOf(BYTE font3D) {
    switch (font3D) {
    case 1: return bevkit::kTextRaised;
    case 2: return bevkit::kTextRaisedHeavy;
    case 3: return bevkit::kTextInset;
    case 4: return bevkit::kTextInsetHeavy;
    default: return bevkit::kTextPlain;
    }
}

std::string captionOf(HWND hwnd) {
    char buffer[1024];
    const int n = GetWindowText(hwnd, buffer, int(sizeof buffer));
    return std::string(buffer, std::size_t(n > 0 ? n : 0));
}

} // namespace three

namespace {

int g_attaches = 0;

} // namespace

TOLVERA_MODULE("_THREE.VBX", nullptr, nullptr);

extern "C" BOOL VBINITCC(USHORT, BOOL) {
    if (!VBRegisterModel(TOLVERA_MODULE_INSTANCE, three::panelModel())) return FALSE;
    if (!VBRegisterModel(TOLVERA_MODULE_INSTANCE, three::optionModel())) return FALSE;
    // BEVKIT's shared objects live while the module is attached.
    if (g_attaches++ == 0) GLEnable();
    return TRUE;
}

extern "C" void VBTERMCC() {
    // Only the detach that brings the count back to zero disables BEVKIT: after two attaches the
    // first detach leaves it running. The test for a positive count keeps an unmatched detach from
    // driving it negative.
    if (g_attaches > 0 && --g_attaches == 0) GLDisable();
}
