// Lines and shapes with the DC's pen, brush and mix mode (SetROP2).
//
// Lines: Bresenham from the first point to the last, the last pixel left out. Pens of width 0
// or 1 draw one pixel per step and honour the dash styles (PS_DASH 18 on 6 off, PS_DOT 3 on
// 3 off, PS_DASHDOT 9-6-3-6, PS_DASHDOTDOT 9-3-3-3-3-3; gaps in the background colour when
// OPAQUE, untouched when TRANSPARENT); wider pens draw solid, a width x width square per step,
// every pixel mixed once.
//
// Shapes (Rectangle, RoundRect, Ellipse) fill the bounding box right and bottom exclusive: the
// outline is the pen's width inside the box (as PS_INSIDEFRAME) and the interior takes the
// brush. With the null pen the interior is filled one pixel short at the right and bottom, as
// classic. Curves are sampled at pixel centres.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

// d mixed with a pen pixel p through the table, bit by bit (S is 0).
inline Pixel mixPixel(std::uint8_t table, Pixel p, Pixel d) {
    auto leaf = [d](unsigned l) -> Pixel {
        switch (l & 3) {
        case 0: return 0;
        case 1: return ~d;
        case 2: return d;
        default: return ~Pixel(0);
        }
    };
    return ((p & leaf(table >> 4)) | (~p & leaf(table))) & 0x00FFFFFF;
}

struct DashStyle {
    const int* runs = nullptr;
    int count = 0;
};

DashStyle dashStyle(int style) {
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return {dash, 2};
    case PS_DOT: return {dot, 2};
    case PS_DASHDOT: return {dashDot, 4};
    case PS_DASHDOTDOT: return {dashDotDot, 6};
    default: return {};
    }
}

class PenPainter {
public:
    explicit PenPainter(DeviceContext& dc) : m_dc(dc) {
        const PenObject* pen = findPen(dc.state.pen);
        if (!pen || pen->style == PS_NULL || !dc.surface) return;
        m_active = true;
        m_pixel = surfacePixel(*dc.surface, pen->color);
        m_back = surfacePixel(*dc.surface, dc.state.bkColor);
        m_opaqueGaps = dc.state.bkMode == OPAQUE;
        m_table = ropFromMixMode(dc.state.rop2);
        m_width = std::max(1, pen->width);
        if (m_width == 1) m_dash = dashStyle(pen->style);
    }

    bool active() const { return m_active; }
    int width() const { return m_width; }

    // Surface coordinates; the end point is not drawn.
    void line(int x0, int y0, int x1, int y1) {
        if (!m_active) return;
        const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        const int steps = std::max(dx, dy);
        if (m_width == 1) {
            int err = dx - dy, x = x0, y = y0;
            for (int i = 0; i < steps; ++i) {
                plot(x, y, dashOn());
                const int e2 = 2 * err;
                if (e2 > -dy) {
                    err -= dy;
                    x += sx;
                }
                if (e2 < dx) {
                    err += dx;
                    y += sy;
                }
            }
            return;
        }
        // Wide pen: mark the squares, then mix each marked pixel once.
        const int half = m_width / 2;
        const Rect box{std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) - half + m_width,
                       std::max(y0, y1) - half + m_width};
        std::vector<unsigned char> marks(std::size_t(box.width()) * std::size_t(box.height()), 0);
        int err = dx - dy, x = x0, y = y0;
        for (int i = 0; i < steps; ++i) {
            for (int yy = 0; yy < m_width; ++yy)
                for (int xx = 0; xx < m_width; ++xx)
                    marks[std::size_t(y - half + yy - box.top) * std::size_t(box.width()) +
                          std::size_t(x - half + xx - box.left)] = 1;
            const int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
        for (int yy = 0; yy < box.height(); ++yy)
            for (int xx = 0; xx < box.width(); ++xx)
                if (marks[std::size_t(yy) * std::size_t(box.width()) + std::size_t(xx)])
                    plot(box.left + xx, box.top + yy, true);
    }

    // A horizontal run of pen pixels (the outline of shapes).
    void span(int y, int x0, int x1) {
        if (!m_active || x1 <= x0) return;
        Pattern pattern;
        solidPattern(m_pixel, pattern);
        patternRect(m_dc, {x0, y, x1, y + 1}, pattern, m_table);
    }

private:
    bool dashOn() {
        if (!m_dash.count) return true;
        const bool on = (m_dashIndex & 1) == 0;
        if (++m_dashRun >= m_dash.runs[m_dashIndex]) {
            m_dashRun = 0;
            m_dashIndex = (m_dashIndex + 1) % m_dash.count;
        }
        return on;
    }

    void plot(int x, int y, bool on) {
        if (!on && !m_opaqueGaps) return;
        if (!pointDrawable(m_dc, x, y)) return;
        Pixel& d = m_dc.surface->row(y)[x];
        d = mixPixel(m_table, on ? m_pixel : m_back, d);
    }

    DeviceContext& m_dc;
    bool m_active = false;
    Pixel m_pixel = 0;
    Pixel m_back = 0;
    bool m_opaqueGaps = true;
    std::uint8_t m_table = 0xF0;
    int m_width = 1;
    DashStyle m_dash;
    int m_dashIndex = 0;
    int m_dashRun = 0;
};

// The pixels [x0, x1) of row y inside a rounded box [l, r) x [t, b) whose corners are quarter
// ellipses of ew x eh (0: square corners). Empty when the row is outside.
void roundedSpan(int l, int t, int r, int b, int ew, int eh, int y, int& x0, int& x1) {
    x0 = x1 = 0;
    if (y < t || y >= b || r <= l) return;
    ew = std::clamp(ew, 0, r - l);
    eh = std::clamp(eh, 0, b - t);
    const double a = ew / 2.0, bb = eh / 2.0, yc = y + 0.5;
    double dy = 0;
    if (yc < t + bb)
        dy = (t + bb) - yc;
    else if (yc > b - bb)
        dy = yc - (b - bb);
    double inset = 0;
    if (dy > 0 && bb > 0) {
        const double q = 1.0 - (dy / bb) * (dy / bb);
        inset = a - a * std::sqrt(std::max(0.0, q));
    }
    // Pixel i is inside when its centre i + 0.5 lies in [l + inset, r - inset].
    x0 = int(std::ceil(l + inset - 0.5));
    x1 = int(std::floor(r - inset - 0.5)) + 1;
    if (x1 < x0) x1 = x0;
}

// Rectangle, RoundRect and Ellipse: outline with the pen, interior with the brush.
BOOL drawRounded(HDC h, int left, int top, int right, int bottom, int ew, int eh) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    if (dc->kind == DcKind::Printer) return printer::roundedShape(*dc, left, top, right, bottom, ew, eh);
    if (!dc->surface) return TRUE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Rect box = toSurfaceRect(*dc, left, top, right, bottom);
    PenPainter pen(*dc);
    Pattern brush;
    const bool fill = realizeBrush(*dc, dc->state.brush, brush);
    const std::uint8_t table = ropFromMixMode(dc->state.rop2);
    const int w = pen.active() ? pen.width() : 0;
    if (!pen.active()) {
        box.right -= 1;
        box.bottom -= 1;
        ew = std::max(0, ew - 1);
        eh = std::max(0, eh - 1);
    }
    const Rect inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
    const int innerEw = ew > 0 ? std::max(0, ew - 2 * w) : 0;
    const int innerEh = eh > 0 ? std::max(0, eh - 2 * w) : 0;
    for (int y = box.top; y < box.bottom; ++y) {
        int o0, o1, i0 = 0, i1 = 0;
        roundedSpan(box.left, box.top, box.right, box.bottom, ew, eh, y, o0, o1);
        if (o1 <= o0) continue;
        if (!inner.empty())
            roundedSpan(inner.left, inner.top, inner.right, inner.bottom, innerEw, innerEh, y, i0, i1);
        if (i1 > i0) {
            i0 = std::max(i0, o0 + w);
            i1 = std::min(i1, o1 - w);
        }
        if (i1 > i0) {
            pen.span(y, o0, i0);
            pen.span(y, i1, o1);
            if (fill) patternRect(*dc, {i0, y, i1, y + 1}, brush, table);
        } else {
            pen.span(y, o0, o1);
        }
    }
    return TRUE;
}

void polyline(DeviceContext& dc, PenPainter& pen, const POINT* points, int count) {
    for (int i = 1; i < count; ++i)
        pen.line(dc.toSurfaceX(points[i - 1].x), dc.toSurfaceY(points[i - 1].y), dc.toSurfaceX(points[i].x),
                 dc.toSurfaceY(points[i].y));
}

} // namespace

DWORD MoveTo(HDC h, int x, int y) {
    DeviceContext* dc = findDC(h);
    if (!dc) return 0;
    const POINT previous = dc->state.position;
    dc->state.position = POINT{SHORT(x), SHORT(y)};
    return MAKELONG(WORD(previous.x), WORD(previous.y));
}

BOOL MoveToEx(HDC h, int x, int y, POINT* previous) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.position;
    dc->state.position = POINT{SHORT(x), SHORT(y)};
    return TRUE;
}

DWORD GetCurrentPosition(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? MAKELONG(WORD(dc->state.position.x), WORD(dc->state.position.y)) : 0;
}

BOOL LineTo(HDC h, int x, int y) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    if (dc->kind == DcKind::Printer) return printer::lineTo(*dc, x, y);
    PenPainter pen(*dc);
    pen.line(dc->toSurfaceX(dc->state.position.x), dc->toSurfaceY(dc->state.position.y), dc->toSurfaceX(x),
             dc->toSurfaceY(y));
    dc->state.position = POINT{SHORT(x), SHORT(y)};
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
    DeviceContext* dc = findDC(h);
    if (!dc || !points || count < 2) return FALSE;
    if (dc->kind == DcKind::Printer) return printer::polyline(*dc, points, count);
    PenPainter pen(*dc);
    polyline(*dc, pen, points, count);
    return TRUE;
}

// Interior by the alternate (even-odd) rule at pixel centres, then the closed outline.
BOOL Polygon(HDC h, const POINT* points, int count) {
    DeviceContext* dc = findDC(h);
    if (!dc || !points || count < 2) return FALSE;
    if (dc->kind == DcKind::Printer) return printer::polygon(*dc, points, count);
    Pattern brush;
    if (dc->surface && realizeBrush(*dc, dc->state.brush, brush)) {
        const std::uint8_t table = ropFromMixMode(dc->state.rop2);
        int minY = points[0].y, maxY = points[0].y;
        for (int i = 1; i < count; ++i) {
            minY = std::min<int>(minY, points[i].y);
            maxY = std::max<int>(maxY, points[i].y);
        }
        std::vector<double> crossings;
        for (int y = minY; y < maxY; ++y) {
            const double yc = y + 0.5;
            crossings.clear();
            for (int i = 0; i < count; ++i) {
                const POINT& a = points[i];
                const POINT& b = points[(i + 1) % count];
                if ((a.y <= yc) == (b.y <= yc)) continue;
                crossings.push_back(a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                const int x0 = int(std::ceil(crossings[k] - 0.5));
                const int x1 = int(std::ceil(crossings[k + 1] - 0.5));
                if (x1 > x0) patternRect(*dc, toSurfaceRect(*dc, x0, y, x1, y + 1), brush, table);
            }
        }
    }
    PenPainter pen(*dc);
    polyline(*dc, pen, points, count);
    const POINT closing[2] = {points[count - 1], points[0]};
    polyline(*dc, pen, closing, 2);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return drawRounded(dc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    return drawRounded(dc, left, top, right, bottom, std::max(0, ellipseWidth), std::max(0, ellipseHeight));
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return drawRounded(dc, left, top, right, bottom, std::abs(right - left), std::abs(bottom - top));
}
