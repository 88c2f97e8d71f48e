// Lines, shapes, fills and bitmaps on the printer, as Cairo vector drawing.
//
// Geometry follows the screen's rules in device units: rectangles are right and bottom
// exclusive, shapes fill their bounding box with the pen's width inside it, lines join pixel
// centres. Dash runs and brush patterns are scaled from screen pixels to printer dots (600 / 96)
// so that a dotted line or a hatch looks on paper as it does on the screen.
//
// Mix modes and raster operations: see platform/printing.h. Paper cannot be read back, so the
// operations that need the destination act through PDF blend modes that are exact on black and
// white; the rest draw as a copy.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

namespace gdi::printer {

namespace {

constexpr double kScreenToDots = double(kDotsPerInch) / 96.0;

// What a mix mode or raster operation becomes on paper.
struct Mix {
    bool draws = true;
    bool invertColor = false;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    bool fixedColor = false;
    COLORREF color = 0;
};

Mix mixFromMixMode(int mode) {
    Mix mix;
    switch (mode) {
    case R2_NOP: mix.draws = false; break;
    case R2_BLACK: mix.fixedColor = true; mix.color = RGB(0, 0, 0); break;
    case R2_WHITE: mix.fixedColor = true; mix.color = RGB(255, 255, 255); break;
    case R2_NOTCOPYPEN: mix.invertColor = true; break;
    case R2_NOT: mix.fixedColor = true; mix.color = RGB(255, 255, 255); mix.op = CAIRO_OPERATOR_DIFFERENCE; break;
    case R2_XORPEN: mix.op = CAIRO_OPERATOR_DIFFERENCE; break;
    case R2_MASKPEN: mix.op = CAIRO_OPERATOR_MULTIPLY; break;
    case R2_MERGEPEN: mix.op = CAIRO_OPERATOR_LIGHTEN; break;
    default: break; // FIXME: the other mixes need the paper's colour; they draw as R2_COPYPEN.
    }
    return mix;
}

COLORREF mixedColor(const Mix& mix, COLORREF color) {
    if (mix.fixedColor) return mix.color;
    return mix.invertColor ? (~color & 0x00FFFFFF) : color;
}

// Begins a drawing call: the page's context, saved and clipped. Null when nothing can be drawn.
class Drawing {
public:
    explicit Drawing(DeviceContext& dc) : m_cr(pageContext(dc)) {
        if (!m_cr) return;
        cairo_save(m_cr);
        applyClip(dc, m_cr);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_DEFAULT);
    }
    ~Drawing() {
        if (m_cr) cairo_restore(m_cr);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    cairo_t* cr() const { return m_cr; }
    explicit operator bool() const { return m_cr != nullptr; }

private:
    cairo_t* m_cr;
};

double deviceX(const DeviceContext& dc, int x) {
    return dc.toSurfaceX(x);
}
double deviceY(const DeviceContext& dc, int y) {
    return dc.toSurfaceY(y);
}

// The brush as a Cairo source; false for the null brush. The pattern of a hatch or bitmap brush
// is the one the screen would use (the same realisation), each pixel a screen pixel's size.
bool setBrushSource(const DeviceContext& dc, cairo_t* cr, HBRUSH handle, const Mix& mix) {
    const BrushObject* brush = findBrush(handle);
    if (!brush || brush->style == BS_NULL) return false;
    cairo_set_operator(cr, mix.op);
    if (brush->style == BS_SOLID || mix.fixedColor) {
        setColor(cr, mixedColor(mix, brush->color));
        return true;
    }
    DeviceContext probe;
    Surface colour(1, 1, 32);
    probe.surface = &colour;
    probe.state = dc.state;
    Pattern pattern;
    if (!realizeBrush(probe, handle, pattern)) return false;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) {
            Pixel p = pattern.pixels[y][x];
            if (mix.invertColor) p = ~p & 0x00FFFFFF;
            const bool shown = !pattern.masked || pattern.mask[y][x];
            row[x] = shown ? (0xFF000000u | p) : 0; // premultiplied: transparent is all zero
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_matrix_t matrix;
    // Pattern space from device space: pixel (0, 0) at the brush origin, one pixel per screen pixel.
    cairo_matrix_init_scale(&matrix, 1.0 / kScreenToDots, 1.0 / kScreenToDots);
    cairo_matrix_translate(&matrix, -dc.state.brushOrg.x, -dc.state.brushOrg.y);
    cairo_pattern_set_matrix(source, &matrix);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    return true;
}

// The pen as Cairo line settings and source; 0 for the null pen (nothing to stroke), else the
// pen's width in device units.
int setPen(const DeviceContext& dc, cairo_t* cr, const Mix& mix) {
    const PenObject* pen = findPen(dc.state.pen);
    if (!pen || pen->style == PS_NULL || !mix.draws) return 0;
    const int width = std::max(1, pen->width);
    cairo_set_operator(cr, mix.op);
    setColor(cr, mixedColor(mix, pen->color));
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double dashDot[] = {9, 6, 3, 6};
    static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const double* runs = nullptr;
    int count = 0;
    if (width == 1) {
        switch (pen->style) {
        case PS_DASH: runs = dash; count = 2; break;
        case PS_DOT: runs = dot; count = 2; break;
        case PS_DASHDOT: runs = dashDot; count = 4; break;
        case PS_DASHDOTDOT: runs = dashDotDot; count = 6; break;
        default: break;
        }
    }
    if (runs) {
        double scaled[6];
        for (int i = 0; i < count; ++i)
            scaled[i] = runs[i] * kScreenToDots;
        cairo_set_dash(cr, scaled, count, 0);
        // FIXME: gaps are left blank; OPAQUE background mode would fill them with the
        // background colour as the screen does.
    }
    return width;
}

// A rounded box path [l, r) x [t, b) with corner ellipses ew x eh (0: square corners).
void roundedPath(cairo_t* cr, double l, double t, double r, double b, double ew, double eh) {
    cairo_new_path(cr);
    ew = std::clamp(ew, 0.0, r - l);
    eh = std::clamp(eh, 0.0, b - t);
    if (ew <= 0 || eh <= 0) {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    const double rx = ew / 2, ry = eh / 2;
    auto corner = [&](double cx, double cy, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    corner(r - rx, t + ry, -M_PI / 2, 0);
    corner(r - rx, b - ry, 0, M_PI / 2);
    corner(l + rx, b - ry, M_PI / 2, M_PI);
    corner(l + rx, t + ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The bits of a source DC in `area` (surface units of the source) as a Cairo image, converted as
// a block transfer onto a colour device converts them.
cairo_surface_t* sourceImage(const DeviceContext& dest, const DeviceContext& source, const Rect& area) {
    const Surface& from = *source.surface;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.width(), area.height());
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const Pixel zero = toPixel(dest.state.textColor);
    const Pixel one = toPixel(dest.state.bkColor);
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        const int sy = area.top + y;
        for (int x = 0; x < area.width(); ++x) {
            const int sx = area.left + x;
            Pixel p = 0xFFFFFF;
            if (sx >= 0 && sy >= 0 && sx < from.width && sy < from.height) {
                p = from.row(sy)[sx];
                if (from.monochrome()) p = p ? one : zero;
            }
            row[x] = p;
        }
    }
    cairo_surface_mark_dirty(image);
    return image;
}

} // namespace

int fillRect(DeviceContext& dc, const RECT& rect, HBRUSH brush) {
    Drawing drawing(dc);
    if (!findBrush(brush)) return 0;
    if (!drawing) return 1;
    cairo_t* cr = drawing.cr();
    const double l = deviceX(dc, rect.left), t = deviceY(dc, rect.top);
    const double r = deviceX(dc, rect.right), b = deviceY(dc, rect.bottom);
    if (r <= l || b <= t) return 1;
    if (!setBrushSource(dc, cr, brush, Mix{})) return 1;
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
    return 1;
}

int frameRect(DeviceContext& dc, const RECT& rect, HBRUSH brush) {
    Drawing drawing(dc);
    if (!findBrush(brush)) return 0;
    if (!drawing) return 1;
    cairo_t* cr = drawing.cr();
    const double l = deviceX(dc, rect.left), t = deviceY(dc, rect.top);
    const double r = deviceX(dc, rect.right), b = deviceY(dc, rect.bottom);
    if (r <= l || b <= t) return 1;
    if (!setBrushSource(dc, cr, brush, Mix{})) return 1;
    cairo_rectangle(cr, l, t, r - l, b - t);
    if (r - l > 2 && b - t > 2) cairo_rectangle(cr, l + 1, t + 1, r - l - 2, b - t - 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    return 1;
}

void invertRect(DeviceContext& dc, const RECT& rect) {
    Drawing drawing(dc);
    if (!drawing) return;
    cairo_t* cr = drawing.cr();
    const double l = deviceX(dc, rect.left), t = deviceY(dc, rect.top);
    const double r = deviceX(dc, rect.right), b = deviceY(dc, rect.bottom);
    if (r <= l || b <= t) return;
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
}

COLORREF setPixel(DeviceContext& dc, int x, int y, COLORREF color) {
    Drawing drawing(dc);
    color &= 0x00FFFFFF;
    if (!drawing) return color;
    cairo_t* cr = drawing.cr();
    setColor(cr, color);
    cairo_rectangle(cr, deviceX(dc, x), deviceY(dc, y), 1, 1);
    cairo_fill(cr);
    return color;
}

BOOL lineTo(DeviceContext& dc, int x, int y) {
    {
        Drawing drawing(dc);
        if (drawing) {
            cairo_t* cr = drawing.cr();
            if (setPen(dc, cr, mixFromMixMode(dc.state.rop2)) > 0) {
                cairo_move_to(cr, deviceX(dc, dc.state.position.x) + 0.5, deviceY(dc, dc.state.position.y) + 0.5);
                cairo_line_to(cr, deviceX(dc, x) + 0.5, deviceY(dc, y) + 0.5);
                cairo_stroke(cr);
            }
        }
    }
    dc.state.position = POINT{SHORT(x), SHORT(y)};
    return TRUE;
}

BOOL polyline(DeviceContext& dc, const POINT* points, int count) {
    Drawing drawing(dc);
    if (!drawing) return TRUE;
    cairo_t* cr = drawing.cr();
    if (setPen(dc, cr, mixFromMixMode(dc.state.rop2)) == 0) return TRUE;
    cairo_move_to(cr, deviceX(dc, points[0].x) + 0.5, deviceY(dc, points[0].y) + 0.5);
    for (int i = 1; i < count; ++i)
        cairo_line_to(cr, deviceX(dc, points[i].x) + 0.5, deviceY(dc, points[i].y) + 0.5);
    cairo_stroke(cr);
    return TRUE;
}

BOOL polygon(DeviceContext& dc, const POINT* points, int count) {
    Drawing drawing(dc);
    if (!drawing) return TRUE;
    cairo_t* cr = drawing.cr();
    const Mix mix = mixFromMixMode(dc.state.rop2);
    if (!mix.draws) return TRUE;
    auto path = [&](double shift) {
        cairo_new_path(cr);
        cairo_move_to(cr, deviceX(dc, points[0].x) + shift, deviceY(dc, points[0].y) + shift);
        for (int i = 1; i < count; ++i)
            cairo_line_to(cr, deviceX(dc, points[i].x) + shift, deviceY(dc, points[i].y) + shift);
        cairo_close_path(cr);
    };
    if (setBrushSource(dc, cr, dc.state.brush, mix)) {
        path(0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    if (setPen(dc, cr, mix) > 0) {
        path(0.5);
        cairo_stroke(cr);
    }
    return TRUE;
}

BOOL roundedShape(DeviceContext& dc, int left, int top, int right, int bottom, int ew, int eh) {
    Drawing drawing(dc);
    if (!drawing) return TRUE;
    cairo_t* cr = drawing.cr();
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    double l = deviceX(dc, left), t = deviceY(dc, top), r = deviceX(dc, right), b = deviceY(dc, bottom);
    const Mix mix = mixFromMixMode(dc.state.rop2);
    if (!mix.draws) return TRUE;
    const PenObject* pen = findPen(dc.state.pen);
    const bool hasPen = pen && pen->style != PS_NULL;
    if (!hasPen) {
        // As on the screen: without a pen the interior stops one unit short at right and bottom.
        r -= 1;
        b -= 1;
        ew = std::max(0, ew - 1);
        eh = std::max(0, eh - 1);
    }
    if (r <= l || b <= t) return TRUE;
    if (setBrushSource(dc, cr, dc.state.brush, mix)) {
        roundedPath(cr, l, t, r, b, ew, eh);
        cairo_fill(cr);
    }
    if (hasPen) {
        const int w = setPen(dc, cr, mix);
        if (w > 0) {
            // The outline lies inside the box, as PS_INSIDEFRAME.
            const double half = w / 2.0;
            if (r - l > w && b - t > w) {
                roundedPath(cr, l + half, t + half, r - half, b - half, std::max(0, ew - w), std::max(0, eh - w));
                cairo_stroke(cr);
            } else {
                cairo_set_operator(cr, mix.op);
                roundedPath(cr, l, t, r, b, ew, eh);
                cairo_fill(cr);
            }
        }
    }
    return TRUE;
}

BOOL patBlt(DeviceContext& dc, int x, int y, int width, int height, DWORD rop) {
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    const std::uint8_t table = ropTable(rop);
    if (ropUsesSource(table)) return FALSE;
    Drawing drawing(dc);
    if (!drawing || width == 0 || height == 0) return TRUE;
    cairo_t* cr = drawing.cr();
    cairo_rectangle(cr, deviceX(dc, x), deviceY(dc, y), width, height);
    switch (table) {
    case 0x00: cairo_set_source_rgb(cr, 0, 0, 0); break;                                  // BLACKNESS
    case 0xFF: cairo_set_source_rgb(cr, 1, 1, 1); break;                                  // WHITENESS
    case 0xAA: cairo_new_path(cr); return TRUE;                                           // destination kept
    case 0x55: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); cairo_set_source_rgb(cr, 1, 1, 1); break;
    case 0x5A: // PATINVERT
        if (!setBrushSource(dc, cr, dc.state.brush, mixFromMixMode(R2_XORPEN))) return TRUE;
        break;
    case 0x0F: // PATCOPY inverted
        if (!setBrushSource(dc, cr, dc.state.brush, mixFromMixMode(R2_NOTCOPYPEN))) return TRUE;
        break;
    default: // PATCOPY, and the others as it
        if (!setBrushSource(dc, cr, dc.state.brush, Mix{})) return TRUE;
        break;
    }
    cairo_fill(cr);
    return TRUE;
}

BOOL stretchBlt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    if (!source.surface) return FALSE; // paper cannot be read back
    const std::uint8_t table = ropTable(rop);
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
    bool mirrorX = (width < 0) != (sourceWidth < 0);
    bool mirrorY = (height < 0) != (sourceHeight < 0);
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    if (sourceWidth < 0) {
        sourceX += sourceWidth;
        sourceWidth = -sourceWidth;
    }
    if (sourceHeight < 0) {
        sourceY += sourceHeight;
        sourceHeight = -sourceHeight;
    }
    Drawing drawing(dest);
    if (!drawing) return TRUE;
    cairo_t* cr = drawing.cr();
    const Rect area{source.toSurfaceX(sourceX), source.toSurfaceY(sourceY), source.toSurfaceX(sourceX) + sourceWidth,
                    source.toSurfaceY(sourceY) + sourceHeight};
    cairo_surface_t* image = sourceImage(dest, source, area);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Image space from device space.
    const double dx = deviceX(dest, x), dy = deviceY(dest, y);
    cairo_matrix_t matrix;
    cairo_matrix_init_identity(&matrix);
    cairo_matrix_scale(&matrix, double(sourceWidth) / width, double(sourceHeight) / height);
    cairo_matrix_translate(&matrix, -dx, -dy);
    if (mirrorX || mirrorY) {
        cairo_matrix_t mirror;
        cairo_matrix_init(&mirror, mirrorX ? -1 : 1, 0, 0, mirrorY ? -1 : 1, mirrorX ? sourceWidth : 0,
                          mirrorY ? sourceHeight : 0);
        cairo_matrix_multiply(&matrix, &matrix, &mirror);
    }
    cairo_pattern_set_matrix(pattern, &matrix);

    bool invertAfter = false;
    switch (table) {
    case 0xCC: break;                                                   // SRCCOPY
    case 0x88: cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY); break;  // SRCAND
    case 0xEE: cairo_set_operator(cr, CAIRO_OPERATOR_LIGHTEN); break;   // SRCPAINT
    case 0x66: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); break; // SRCINVERT
    case 0x33: invertAfter = true; break;                               // NOTSRCCOPY
    default: break; // FIXME: the other operations with a source draw as SRCCOPY on paper.
    }
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_rectangle(cr, dx, dy, width, height);
    cairo_fill(cr);
    if (invertAfter) {
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, dx, dy, width, height);
        cairo_fill(cr);
    }
    return TRUE;
}

} // namespace gdi::printer
