// Text with a 3D effect: each style draws the text up to three times at small offsets.
#include <cstring>
#include <span>

#include "bevkit/text3d.h"
#include "bevkit/bevkit_internal.h"
#include "platform/module.h"

namespace bevkit {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The passes of each style, in drawing order; the last one is in the caller's colour.
struct StylePasses {
    SHORT style;
    int count;
    TextPass passes[3];
};
constexpr StylePasses kStyles[] = {
    {kTextPlain, 1, {{0, 0, false, 0}}},
    {kTextInset, 2, {{1, 1, true, kWhite}, {0, 0, false, 0}}},
    {kTextInsetHeavy, 3, {{2, 2, true, kWhite}, {0, 0, true, kBlack}, {1, 1, false, 0}}},
    {kTextRaised, 2, {{0, 0, true, kWhite}, {1, 1, false, 0}}},
    {kTextRaisedHeavy, 3, {{2, 2, true, kBlack}, {0, 0, true, kWhite}, {1, 1, false, 0}}},
};

// Keeps the text colour and background mode of a DC and puts them back.
class TextStateSaver {
public:
    explicit TextStateSaver(HDC hdc)
        : m_hdc(hdc), m_colour(GetTextColor(hdc)), m_mode(SetBkMode(hdc, TRANSPARENT)) {}
    ~TextStateSaver() {
        SetTextColor(m_hdc, m_colour);
        SetBkMode(m_hdc, m_mode);
    }

private:
    HDC m_hdc;
    COLORREF m_colour;
    int m_mode;
};

} // namespace

int textLength(LPCSTR text) {
    return text ? int(std::strlen(text)) : 0;
}

std::span<const TextPass> textPasses(SHORT style) {
    for (const StylePasses& s : kStyles) {
        if (s.style == style) return {s.passes, std::size_t(s.count)};
    }
    return {};
}

} // namespace bevkit

using namespace bevkit;

extern "C" SHORT GLText3DWidth(HDC hdc, LPCSTR text, SHORT) {
    text = text ? text : "";
    return SHORT(LOWORD(GetTextExtent(hdc, text, textLength(text))));
}

extern "C" SHORT GLText3DHeight(HDC hdc, LPCSTR text, SHORT) {
    text = text ? text : "";
    return SHORT(HIWORD(GetTextExtent(hdc, text, textLength(text))));
}

extern "C" SHORT GLDrawText3D(HDC hdc, SHORT x, SHORT y, LPCSTR text, COLORREF rgb, SHORT flags) {
    TextStateSaver saver(hdc);
    text = text ? text : "";
    int length = textLength(text);
    for (const TextPass& pass : textPasses(flags)) {
        SetTextColor(hdc, pass.fixedColour ? pass.colour : rgb);
        TextOut(hdc, x + pass.dx, y + pass.dy, text, length);
    }
    return 0;
}

extern "C" SHORT GLDrawFormattedText3D(HDC hdc, RECT fd, LPCSTR text, COLORREF rgb, SHORT flags,
                                       WORD FormattingFlags) {
    TextStateSaver saver(hdc);
    text = text ? text : "";
    int length = textLength(text);
    UINT format = FormattingFlags;
    constexpr UINT kVertical = DT_VCENTER | DT_BOTTOM;

    // The box of all lines of the text laid out in fd's width, from fd's top-left corner.
    auto measure = [&] {
        RECT box{fd.left, fd.top, fd.right, fd.top};
        DrawText(hdc, text, length, &box, (format & ~kVertical) | DT_CALCRECT);
        return box;
    };
    // Makes fd the band of the text's height starting at `top`.
    auto placeBand = [&](RECT& box, int top) {
        int height = box.bottom - box.top;
        fd.top = SHORT(top);
        fd.bottom = SHORT(top + height);
        box.top = fd.top;
        box.bottom = fd.bottom;
    };

    // The vertical placements are done here, so that they work for wrapped text as well.
    RECT box = measure();
    if (format & DT_VCENTER) {
        format &= ~DT_VCENTER;
        box = measure();
        placeBand(box, ((fd.bottom - fd.top) - (box.bottom - box.top)) / 2 + fd.top);
    }
    if (format & DT_BOTTOM) {
        format &= ~DT_BOTTOM;
        box = measure();
        placeBand(box, fd.bottom - (box.bottom - box.top));
    }

    if (flags & kTextFocusFrame) {
        flags = SHORT(flags & ~kTextFocusFrame);
        int width = box.right - box.left;
        if (format & DT_RIGHT) {
            box.left = SHORT(fd.right - width);
            box.right = fd.right;
        } else if (format & DT_CENTER) {
            box.left = SHORT((fd.right - fd.left - width) / 2 + fd.left);
            box.right = SHORT(box.left + width);
        }
        InflateRect(&box, 2, 2);
        DrawFocusRect(hdc, &box);
    }

    for (const TextPass& pass : textPasses(flags)) {
        RECT moved = fd;
        OffsetRect(&moved, pass.dx, pass.dy);
        SetTextColor(hdc, pass.fixedColour ? pass.colour : rgb);
        DrawText(hdc, text, length, &moved, format);
    }
    return 0;
}

TOLVERA_EXPORT_ALIAS(GLText3DWidth, GLTEXT3DWIDTH);
TOLVERA_EXPORT_ALIAS(GLText3DHeight, GLTEXT3DHEIGHT);
TOLVERA_EXPORT_ALIAS(GLDrawText3D, GLDRAWTEXT3D);
TOLVERA_EXPORT_ALIAS(GLDrawFormattedText3D, GLDRAWFORMATTEDTEXT3D);
