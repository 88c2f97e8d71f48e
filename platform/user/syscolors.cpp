// System colours: the Windows 3.1 default scheme, and one solid brush per colour that the
// system owns (SetSysColors changes the brush's colour in place, so handles stay valid).
#include <array>

#include "platform/user/window_internal.h"

namespace {

constexpr int kColorCount = COLOR_ENDCOLORS + 1;

std::array<COLORREF, kColorCount> g_colors = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(192, 192, 192), // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 232), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};

std::array<HBRUSH, kColorCount> g_brushes{};

gdi::BrushObject* brushObject(int index) {
    if (!g_brushes[std::size_t(index)]) {
        auto brush = std::make_unique<gdi::BrushObject>();
        brush->style = BS_SOLID;
        brush->color = g_colors[std::size_t(index)];
        brush->stock = true; // DeleteObject refuses it
        g_brushes[std::size_t(index)] = HBRUSH(gdi::addObject(std::move(brush)));
    }
    return gdi::findBrush(g_brushes[std::size_t(index)]);
}

} // namespace

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kColorCount) return 0;
    return g_colors[std::size_t(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColorCount) return HBRUSH();
    brushObject(index);
    return g_brushes[std::size_t(index)];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (!indexes || !colors) return;
    for (int i = 0; i < count; ++i) {
        int index = indexes[i];
        if (index < 0 || index >= kColorCount) continue;
        g_colors[std::size_t(index)] = colors[i];
        if (gdi::BrushObject* b = g_brushes[std::size_t(index)] ? gdi::findBrush(g_brushes[std::size_t(index)]) : nullptr)
            b->color = colors[i];
    }
    std::vector<HWND> tops = user::topLevelWindows();
    for (HWND t : tops) {
        SendMessage(t, WM_SYSCOLORCHANGE, 0, 0);
        RedrawWindow(t, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}
