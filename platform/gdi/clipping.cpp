// Regions and the clip of a DC.
//
// The application clip (SelectClipRgn and the clip-rectangle calls) is kept in device units;
// drawing lands in surface bounds ∩ visible ∩ (clip moved by the DC's origin). SaveDC keeps
// the clip with the rest of the state.
#include <algorithm>
#include <utility>

#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// Creates and combines region objects, and works out which surface pixels a DC may draw on. The
// clip of a DC is an optional region in its state: no value means no restriction, while an empty
// region lets nothing be drawn. The clip functions change only that value and then call
// drawingRegion, which combines it afresh with the visible area and the surface bounds. Rectangles
// from callers have their corners put in order first, and the int results are complexity codes, or
// ERROR for a bad handle.
constexpr Rect kEverywhere{-32768, -32768, 32767, 32767};

// Swaps reversed edges, so (10, 8, 2, 4) becomes (2, 4, 10, 8).
Rect normalized(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {left, top, right, bottom};
}

// Logical rectangle to device units.
Rect toDevice(const DeviceContext& dc, int left, int top, int right, int bottom) {
    // With a viewport origin of 4 and a window origin of 10, logical x 25 becomes 19. The DC's own
    // origin is left out here, because drawingRegion adds it when the clip is used.
    const int dx = dc.state.viewportOrg.x - dc.state.windowOrg.x;
    const int dy = dc.state.viewportOrg.y - dc.state.windowOrg.y;
    return normalized(left + dx, top + dy, right + dx, bottom + dy);
}

// The casts keep only 16 bits, so coordinates outside -32768..32767 wrap.
RECT toRECT(const Rect& r) {
    return RECT{SHORT(r.left), SHORT(r.top), SHORT(r.right), SHORT(r.bottom)};
}

HRGN addRegion(const Rect& rect) {
    auto region = std::make_unique<RegionObject>();
    region->region = Region(rect);
    return HRGN(addObject(std::move(region)));
}

} // namespace

Region drawingRegion(const DeviceContext& dc) {
    if (!dc.surface) return {};
    Region region = dc.visible;
    region.intersect(dc.surface->bounds());
    if (dc.state.clip) {
        // Moves a copy: the stored clip must stay in device units, or each call would shift it
        // further.
        Region clip = *dc.state.clip;
        clip.translate(dc.originX, dc.originY);
        region.intersect(clip);
    }
    return region;
}

Region DeviceContext::effectiveClip() const {
    return drawingRegion(*this);
}

} // namespace gdi

using namespace gdi;

// ---- regions ----------------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return addRegion(normalized(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    RegionObject* d = findRegion(dest);
    RegionObject* a = findRegion(source1);
    if (!d || !a) return ERROR;
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.complexity();
    }
    // Looked up only now because RGN_COPY ignores the second source, which may then be an invalid
    // handle.
    RegionObject* b = findRegion(source2);
    if (!b) return ERROR;
    // The result is built apart, so dest may be the same region as either source and stays
    // unchanged when the mode is unknown.
    Region result = a->region;
    switch (mode) {
    case RGN_AND: result.intersect(b->region); break;
    case RGN_OR: result.unite(b->region); break;
    case RGN_XOR: result.exclusiveOr(b->region); break;
    case RGN_DIFF: result.subtract(b->region); break;
    default: return ERROR;
    }
    d->region = std::move(result);
    return d->region.complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = findRegion(a);
    RegionObject* rb = findRegion(b);
    if (!ra || !rb) return FALSE;
    return ra->region.samePixels(rb->region) ? TRUE : FALSE;
}

int OffsetRgn(HRGN h, int dx, int dy) {
    RegionObject* r = findRegion(h);
    if (!r) return ERROR;
    r->region.translate(dx, dy);
    return r->region.complexity();
}

int GetRgnBox(HRGN h, RECT* box) {
    RegionObject* r = findRegion(h);
    if (!r || !box) return ERROR;
    *box = toRECT(r->region.bounds());
    return r->region.complexity();
}

BOOL PtInRegion(HRGN h, int x, int y) {
    RegionObject* r = findRegion(h);
    return r && r->region.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN h, const RECT* rect) {
    RegionObject* r = findRegion(h);
    if (!r || !rect) return FALSE;
    return r->region.intersects(normalized(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

void SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
    // Replaces the contents behind the handle, which stays valid. A DC that selected the region
    // earlier keeps its old clip.
    if (RegionObject* r = findRegion(h)) r->region = Region(normalized(left, top, right, bottom));
}

// ---- the clip of a DC ---------------------------------------------------------------------------

int SelectClipRgn(HDC h, HRGN region) {
    DeviceContext* dc = findDC(h);
    if (!dc) return ERROR;
    if (!region) {
        dc->state.clip.reset();
    } else {
        RegionObject* r = findRegion(region);
        if (!r) return ERROR;
        // The DC gets its own copy, so the region can be changed or deleted later without
        // affecting the clip. A bad handle has already returned, with the old clip kept.
        dc->state.clip = r->region;
    }
    return drawingRegion(*dc).complexity();
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDC(h);
    if (!dc) return ERROR;
    Rect rect = toDevice(*dc, left, top, right, bottom);
    // With no clip yet, intersecting with "everything" is just the rectangle itself.
    if (dc->state.clip)
        dc->state.clip->intersect(rect);
    else
        dc->state.clip = Region(rect);
    return drawingRegion(*dc).complexity();
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDC(h);
    if (!dc) return ERROR;
    Rect rect = toDevice(*dc, left, top, right, bottom);
    // There must be something to subtract from, so a missing clip first becomes the whole 16-bit
    // coordinate range.
    if (!dc->state.clip) dc->state.clip = Region(kEverywhere);
    dc->state.clip->subtract(rect);
    return drawingRegion(*dc).complexity();
}

int OffsetClipRgn(HDC h, int dx, int dy) {
    DeviceContext* dc = findDC(h);
    if (!dc) return ERROR;
    // The distances are applied as they are, with no origin. A missing clip has nothing to move
    // and stays missing.
    if (dc->state.clip) dc->state.clip->translate(dx, dy);
    return drawingRegion(*dc).complexity();
}

int GetClipBox(HDC h, RECT* box) {
    DeviceContext* dc = findDC(h);
    if (!dc || !box) return ERROR;
    Region region = drawingRegion(*dc);
    Rect b = region.bounds();
    if (!region.empty()) {
        // Surface to logical.
        const int dx = dc->originX + dc->state.viewportOrg.x - dc->state.windowOrg.x;
        const int dy = dc->originY + dc->state.viewportOrg.y - dc->state.windowOrg.y;
        // With a DC origin of 100, a viewport origin of 0 and a window origin of 20, dx is 80 and
        // surface x 130 is reported as 50. An empty box is not shifted.
        b = b.translated(-dx, -dy);
    }
    *box = toRECT(b);
    return region.complexity();
}

BOOL PtVisible(HDC h, int x, int y) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    return drawingRegion(*dc).contains(dc->toSurfaceX(x), dc->toSurfaceY(y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC h, const RECT* rect) {
    DeviceContext* dc = findDC(h);
    if (!dc || !rect) return FALSE;
    // Goes straight to surface units, the units of drawingRegion. The corners are put in order
    // after the mapping.
    Rect r = normalized(dc->toSurfaceX(rect->left), dc->toSurfaceY(rect->top), dc->toSurfaceX(rect->right),
                        dc->toSurfaceY(rect->bottom));
    return drawingRegion(*dc).intersects(r) ? TRUE : FALSE;
}
