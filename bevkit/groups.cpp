// Group boxes with their caption cut into the frame, and text lines between bitmaps.
#include <algorithm>

#include "bevkit/bevkit_internal.h"
#include "platform/module.h"

using namespace bevkit;

namespace {

// Serves both as the gap on each side of the text inside the caption's box and as the distance of
// a left or right box from the edge of rc, so a left caption's text starts 8 pixels from rc.left.
constexpr int kGroupMargin = 4;

// Vertical position of a bitmap of `height` in rc: top, bottom or centred.
int placeVertically(const RECT& rc, int height, SHORT placement) {
    if (placement & kPlaceTop) return rc.top;
    if (placement & kPlaceBottom) return rc.bottom - height;
    // Neither bit set means centred, with the odd pixel going below: a height of 7 in a 20-pixel
    // rc leaves 6 pixels above and 7 below. The top bit wins when both are set.
    return (rc.bottom - rc.top - height) / 2 + rc.top;
}

} // namespace

extern "C" SHORT GLDrawGroup3D(HDC hdc, RECT rc, LPCSTR text, COLORREF rgb, SHORT TextFlags,
                               SHORT PlacementFlags, SHORT GroupFlags) {
    text = text ? text : "";
    // The measured width leaves out the offsets of the 3D passes; they move the text at most 2
    // pixels to the right, which the 4-pixel margin takes up.
    int captionWidth = GLText3DWidth(hdc, text, TextFlags) + 2 * kGroupMargin;
    int captionHeight = GLText3DHeight(hdc, text, TextFlags);

    GLLightGrayRectangle(hdc, {rc.left, rc.top, rc.right, SHORT(rc.top + captionHeight)});

    RECT frame = rc;
    // The frame's top edge runs a third of the way down the caption: a height of 13 puts it 4
    // pixels below rc.top. The caption's band is cleared beforehand because the frame's own fill
    // does not reach the strip above that edge.
    frame.top = SHORT(frame.top + captionHeight / 3);
    if (GroupFlags == kGroupEtched || GroupFlags == kGroupRidge) {
        // Two opposite one-pixel bevels make a two-pixel groove or ridge. The zeroed fields leave
        // out the outline and border, and as BevelInner carries only a style, the inside is filled
        // and the inner bevel takes BevelWidth too.
        _Zized3D f{};
        f.frc = frame;
        f.BevelWidth = 1;
        f.BevelOuter = GroupFlags == kGroupEtched ? kBevelInset : kBevelRaised;
        f.BevelInner = GroupFlags == kGroupEtched ? kBevelRaised : kBevelInset;
        GLDrawZized3D(hdc, f);
    } else {
        GLLightGrayRectangle(hdc, frame);
        if (GroupFlags == kGroupBlackLine) ZizedRect(hdc, &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }

    int captionLeft;
    if (PlacementFlags == kGroupCaptionLeft)
        captionLeft = rc.left + kGroupMargin;
    else if (PlacementFlags == kGroupCaptionRight)
        captionLeft = rc.right - captionWidth - kGroupMargin;
    else
        captionLeft = (rc.right - rc.left - captionWidth) / 2 + rc.left;
    // Has to come after the frame: this box wipes out the piece of the top edge behind the
    // caption, and the text is then drawn over it with a transparent background.
    GLLightGrayRectangle(
        hdc, {SHORT(captionLeft), rc.top, SHORT(captionLeft + captionWidth), SHORT(rc.top + captionHeight)});
    GLDrawText3D(hdc, SHORT(captionLeft + kGroupMargin), rc.top, text, rgb, TextFlags);
    return 0;
}

extern "C" SHORT GLTwoRCB3DHeight(HDC hdc, LPCSTR text, SHORT TextFlags, HBITMAP hbL, HBITMAP hbR) {
    int height = GLText3DHeight(hdc, text, TextFlags);
    if (hbL) height = std::max<int>(height, bitmapSize(hbL).cy);
    if (hbR) height = std::max<int>(height, bitmapSize(hbR).cy);
    return SHORT(height);
}

extern "C" SHORT GLDrawTwoRCB3D(HDC hdc, RECT rc, SHORT LeftMargin, SHORT RightMargin, LPCSTR text,
                                COLORREF rgb, SHORT TextFlags, HBITMAP hbL, HBITMAP hbR, SHORT bLeftMargin,
                                SHORT bRightMargin) {
    if (hbL) {
        int y = (rc.bottom - rc.top - bitmapSize(hbL).cy) / 2 + rc.top;
        GLDrawBitmap(hdc, SHORT(rc.left + bLeftMargin), SHORT(y), hbL, SRCCOPY);
    }
    if (hbR) {
        // bRightMargin counts from the right edge to the bitmap's left edge.
        int y = (rc.bottom - rc.top - bitmapSize(hbR).cy) / 2 + rc.top;
        GLDrawBitmap(hdc, SHORT(rc.right - bRightMargin), SHORT(y), hbR, SRCCOPY);
    }
    // Only the two margins keep the text clear of the bitmaps; the bitmaps' widths play no part
    // here.
    RECT textArea{SHORT(rc.left + LeftMargin), rc.top, SHORT(rc.right - RightMargin), rc.bottom};
    GLDrawFormattedText3D(hdc, textArea, text, rgb, TextFlags, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return 0;
}

extern "C" SHORT GLDrawBitmapRectangle(HDC hdc, RECT rc, HBITMAP hbmLeft, SHORT plLeftBitmap,
                                       HBITMAP hbmRight, SHORT plRightBitmap, LPCSTR text, COLORREF rgb,
                                       SHORT TextFlags, RECT Margins, WORD FormattingFlags) {
    if (hbmLeft) {
        int y = placeVertically(rc, bitmapSize(hbmLeft).cy, plLeftBitmap);
        GLDrawBitmap(hdc, rc.left, SHORT(y), hbmLeft, SRCCOPY);
    }
    if (hbmRight) {
        SIZE size = bitmapSize(hbmRight);
        int y = placeVertically(rc, size.cy, plRightBitmap);
        GLDrawBitmap(hdc, SHORT(rc.right - size.cx), SHORT(y), hbmRight, SRCCOPY);
    }
    // Margins holds four insets rather than corners, and they apply to the text alone: the bitmaps
    // stay flush with the sides of rc.
    RECT textArea{SHORT(rc.left + Margins.left), SHORT(rc.top + Margins.top), SHORT(rc.right - Margins.right),
                  SHORT(rc.bottom - Margins.bottom)};
    GLDrawFormattedText3D(hdc, textArea, text, rgb, TextFlags, FormattingFlags);
    return 0;
}

TOLVERA_EXPORT_ALIAS(GLDrawGroup3D, GLDRAWGROUP3D);
TOLVERA_EXPORT_ALIAS(GLTwoRCB3DHeight, GLTWORCB3DHEIGHT);
TOLVERA_EXPORT_ALIAS(GLDrawTwoRCB3D, GLDRAWTWORCB3D);
TOLVERA_EXPORT_ALIAS(GLDrawBitmapRectangle, GLDRAWBITMAPRECTANGLE);
