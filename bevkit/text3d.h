// The passes of the 3D text styles, for the library's own drawing routines.
#pragma once

#include <span>

#include "platform/types.h"

namespace bevkit {

struct TextPass {
    int dx;
    int dy;
    bool fixedColour; // false: the caller's colour
    COLORREF colour;
};

// Length of a NUL-terminated text; 0 for a null pointer.
int textLength(LPCSTR text);

// The passes of a style in drawing order; empty for a style that draws nothing.
std::span<const TextPass> textPasses(SHORT style);

} // namespace bevkit
