// A set of pixels as disjoint rectangles: the clip of a DC, the visible area of a window, an
// update region. Coordinates are plain ints (surface or device pixels), right/bottom exclusive.
#pragma once

#include <vector>

namespace gdi {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect intersected(const Rect& other) const;
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    bool empty() const { return m_rects.empty(); }
    const std::vector<Rect>& rects() const { return m_rects; }
    Rect bounds() const;
    bool contains(int x, int y) const;
    bool intersects(const Rect& rect) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;

    void clear() { m_rects.clear(); }
    void unite(const Rect& rect);
    void unite(const Region& other);
    void intersect(const Rect& rect);
    void intersect(const Region& other);
    void subtract(const Rect& rect);
    void subtract(const Region& other);
    void exclusiveOr(const Region& other);
    void translate(int dx, int dy);

    // Same pixel set, whatever the decomposition.
    bool samePixels(const Region& other) const;

private:
    // Collapses pieces that together fill their bounding box into one rectangle, so that a
    // region that is a rectangle reports SIMPLEREGION whatever operations made it.
    void normalize();

    std::vector<Rect> m_rects; // pairwise disjoint, none empty
};

} // namespace gdi
