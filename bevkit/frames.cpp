// Frames, 3D rectangles and lines, gray fills and bitmap copies.
//
// Bevels are runs of one-pixel filled rectangles with the shared brushes: no pen, no new
// objects while painting.
#include <algorithm>

#include "bevkit/bevkit_internal.h"
#include "platform/module.h"

namespace bevkit {

namespace {

struct BevelBrushes {
    HBRUSH upper; // top and left edges
    HBRUSH lower; // bottom and right edges
};

// The style bit 0x01 (inset) wins over 0x04 (raised); any other non-zero style is flat.
BevelBrushes bevelBrushes(int style) {
    const SharedObjects& o = shared();
    if (style & kBevelInset) return {o.DarkGrayBrush, o.WhiteBrush};
    if (style & kBevelRaised) return {o.WhiteBrush, o.DarkGrayBrush};
    return {o.GrayBrush, o.GrayBrush};
}

// The rings of a bevel, outermost first. In each ring the top and bottom edges run the whole
// width and are drawn before the sides, so the top-right, bottom-left and bottom-right corner
// pixels belong to the lower brush.
void drawBevel(HDC hdc, const RECT& r, int width, BevelBrushes brushes) {
    for (int i = 0; i < width; ++i) {
        fillArea(hdc, r.left + i, r.top + i, r.right - i, r.top + i + 1, brushes.upper);
        fillArea(hdc, r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i, brushes.lower);
        fillArea(hdc, r.left + i, r.top + i, r.left + i + 1, r.bottom - i - 1, brushes.upper);
        fillArea(hdc, r.right - i - 1, r.top + i, r.right - i, r.bottom - i - 1, brushes.lower);
    }
}

void shrink(RECT& r, int by) {
    r.left = SHORT(r.left + by);
    r.top = SHORT(r.top + by);
    r.right = SHORT(r.right - by);
    r.bottom = SHORT(r.bottom - by);
}

// A negative width draws no ring and takes no room: the frame never paints outside frc.
int layerWidth(int width) {
    return std::max(width, 0);
}

int innerBevelWidth(const _Zized3D& f) {
    return layerWidth((f.BevelInner & kBevelInnerOwnWidth) ? f.InnerBevelWidth : f.BevelWidth);
}

} // namespace

SIZE bitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0) return {};
    return {info.bmWidth, info.bmHeight};
}

} // namespace bevkit

using namespace bevkit;

extern "C" SHORT GLDrawZized3D(HDC hdc, _Zized3D F3D) {
    const SharedObjects& o = shared();
    RECT r = F3D.frc;

    for (int i = 0; i < F3D.Outline; ++i) {
        ZizedRect(hdc, &r, o.BlackBrush);
        shrink(r, 1);
    }
    if (!(F3D.BevelInner & kBevelInnerNoFill)) FillRect(hdc, &r, o.LightGrayBrush);
    if (F3D.BevelOuter != 0) {
        int width = layerWidth(F3D.BevelWidth);
        drawBevel(hdc, r, width, bevelBrushes(F3D.BevelOuter));
        shrink(r, width);
    }
    for (int i = 0; i < F3D.BorderWidth; ++i) {
        ZizedRect(hdc, &r, o.LightGrayBrush);
        shrink(r, 1);
    }
    int innerStyle = F3D.BevelInner & ~(kBevelInnerOwnWidth | kBevelInnerNoFill);
    // Only the whole value decides whether there is an inner bevel: 0x40 alone is a flat one.
    if (F3D.BevelInner != 0) drawBevel(hdc, r, innerBevelWidth(F3D), bevelBrushes(innerStyle));
    return 0;
}

extern "C" SHORT GLZized3DMargin(_Zized3D fr) {
    int margin = layerWidth(fr.BorderWidth) + layerWidth(fr.Outline);
    if (fr.BevelInner != 0) margin += innerBevelWidth(fr);
    if (fr.BevelOuter != 0) margin += layerWidth(fr.BevelWidth);
    return SHORT(margin);
}

extern "C" SHORT GLDrawRectangle3D(HDC hdc, RECT rc, WORD flags) {
    const SharedObjects& o = shared();
    HBRUSH upper = o.GrayBrush;
    HBRUSH lower = o.WhiteBrush;
    if (flags & 0x01) std::swap(upper, lower);
    if (flags & 0x02) {
        ZizedRect(hdc, &rc, o.BlackBrush);
        shrink(rc, 1);
    }
    fillArea(hdc, rc.left, rc.top, rc.right, rc.top + 1, upper);
    fillArea(hdc, rc.left, rc.top, rc.left + 1, rc.bottom, upper);
    fillArea(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom, lower);
    fillArea(hdc, rc.right - 1, rc.top, rc.right, rc.bottom, lower);
    return 0;
}

extern "C" SHORT GLGrayRectangle(HDC hdc, RECT rc) {
    FillRect(hdc, &rc, shared().GrayBrush);
    return 0;
}

extern "C" SHORT GLLightGrayRectangle(HDC hdc, RECT rc) {
    FillRect(hdc, &rc, shared().LightGrayBrush);
    return 0;
}

extern "C" SHORT GLDrawLine3D(HDC hdc, SHORT x, SHORT y, SHORT Width, SHORT Length, SHORT Direction,
                              SHORT flags) {
    const SharedObjects& o = shared();
    int half = Width / 2; // an odd width loses a pixel
    bool vertical = Direction == 1;
    HBRUSH first = flags == 1 ? o.DarkGrayBrush : o.WhiteBrush;
    HBRUSH second = flags == 1 ? o.WhiteBrush : o.DarkGrayBrush;
    if (vertical) {
        fillArea(hdc, x, y, x + half, y + Length, first);
        fillArea(hdc, x + half, y, x + 2 * half, y + Length, second);
    } else {
        fillArea(hdc, x, y, x + Length, y + half, first);
        fillArea(hdc, x, y + half, x + Length, y + 2 * half, second);
    }
    return 0;
}

extern "C" HBITMAP GLCreateBitmap(HDC hdc, SHORT cx, SHORT cy) {
    return CreateCompatibleBitmap(hdc, cx, cy);
}

extern "C" SHORT GLDrawBitmap(HDC hdc, SHORT x, SHORT y, HBITMAP hbitmap, DWORD op) {
    SIZE size = bitmapSize(hbitmap);
    if (size.cx <= 0 || size.cy <= 0) return 0;
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory) return 0;
    HBITMAP previous = SelectObject(memory, hbitmap);
    BitBlt(hdc, x, y, size.cx, size.cy, memory, 0, 0, op);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return 0;
}

TOLVERA_EXPORT_ALIAS(GLDrawZized3D, GLDRAWFRAME3D);
TOLVERA_EXPORT_ALIAS(GLZized3DMargin, GLFRAME3DMARGIN);
TOLVERA_EXPORT_ALIAS(GLDrawRectangle3D, GLDRAWRECTANGLE3D);
TOLVERA_EXPORT_ALIAS(GLGrayRectangle, GLGRAYRECTANGLE);
TOLVERA_EXPORT_ALIAS(GLLightGrayRectangle, GLLIGHTGRAYRECTANGLE);
TOLVERA_EXPORT_ALIAS(GLDrawLine3D, GLDRAWLINE3D);
TOLVERA_EXPORT_ALIAS(GLCreateBitmap, GLCREATEBITMAP);
TOLVERA_EXPORT_ALIAS(GLDrawBitmap, GLDRAWBITMAP);
