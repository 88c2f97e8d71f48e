// The flood bar that the 3D panel and the setup gauge share: a part of a rectangle filled in
// the flood colour with the percentage written across it, the text in the background colour
// where it lies on the flood and in the flood colour elsewhere.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/gdi.h"

namespace three {

enum class FloodDirection : int {
    None = 0,
    LeftToRight = 1,
    RightToLeft = 2,
    TopToBottom = 3,
    BottomToTop = 4
};

// The flooded part of `area` for `percent` (0 to 100).
inline RECT floodedPart(const RECT& area, FloodDirection direction, int percent) {
    percent = std::clamp(percent, 0, 100);
    RECT r = area;
    const int w = area.right - area.left, h = area.bottom - area.top;
    switch (direction) {
    case FloodDirection::LeftToRight: r.right = SHORT(area.left + w * percent / 100); break;
    case FloodDirection::RightToLeft: r.left = SHORT(area.right - w * percent / 100); break;
    case FloodDirection::TopToBottom: r.bottom = SHORT(area.top + h * percent / 100); break;
    case FloodDirection::BottomToTop: r.top = SHORT(area.bottom - h * percent / 100); break;
    default: r.right = r.left; break;
    }
    return r;
}

// Draws the bar into `area`; `text` empty draws no text. The DC's font is used; every DC
// setting changed is restored.
inline void drawFlood(HDC dc, const RECT& area, FloodDirection direction, int percent, COLORREF floodColor,
                      COLORREF backColor, const std::string& text) {
    const RECT flooded = floodedPart(area, direction, percent);
    HBRUSH back = CreateSolidBrush(backColor);
    HBRUSH flood = CreateSolidBrush(floodColor);
    FillRect(dc, &area, back);
    if (!IsRectEmpty(&flooded)) FillRect(dc, &flooded, flood);
    DeleteObject(back);
    DeleteObject(flood);
    if (text.empty()) return;
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = area;
    // The text over the rest of the bar, then over the flood in the background colour.
    SetTextColor(dc, floodColor);
    DrawText(dc, text.c_str(), int(text.size()), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (!IsRectEmpty(&flooded)) {
        IntersectClipRect(dc, flooded.left, flooded.top, flooded.right, flooded.bottom);
        SetTextColor(dc, backColor);
        DrawText(dc, text.c_str(), int(text.size()), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    RestoreDC(dc, saved);
}

inline std::string percentText(int percent) {
    return std::to_string(std::clamp(percent, 0, 100)) + "%";
}

} // namespace three
