/*
 * Does set arithmetic on pixel areas held as lists of disjoint, non-empty rectangles. Subtraction
 * is the base operation: it splits each rectangle around the removed one, and union, exclusive-or
 * and pixel comparison are built on it. Because pieces never overlap, new ones can simply be
 * appended and areas simply added up. Operations that may leave a rectangle in several pieces call
 * normalize() to merge them.
 */
#include "platform/gdi/region.h"

#include <algorithm>

#include "platform/gdi.h"

namespace gdi {

// Rectangles that only touch or lie apart would give zero or negative extents; these are returned
// as the all-zero Rect.
Rect Rect::intersected(const Rect& other) const {
    Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom)};
    if (r.empty()) return {};
    return r;
}

Region::Region(const Rect& rect) {
    if (!rect.empty()) m_rects.push_back(rect);
}

Rect Region::bounds() const {
    if (m_rects.empty()) return {};
    Rect b = m_rects.front();
    for (const Rect& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const Rect& r) { return r.contains(x, y); });
}

bool Region::intersects(const Rect& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const Rect& r) { return !r.intersected(rect).empty(); });
}

void Region::normalize() {
    if (m_rects.size() < 2) return;
    // Since pieces are disjoint, their summed area equals that of the bounding box only when they
    // fill it: (0,0,5,10) and (5,0,10,10) give 50 + 50 = 100, so they become (0,0,10,10). The
    // products are taken in long long because they can exceed int.
    long long area = 0;
    for (const Rect& r : m_rects)
        area += (long long)r.width() * r.height();
    Rect b = bounds();
    if (area == (long long)b.width() * b.height()) m_rects.assign(1, b);
}

int Region::complexity() const {
    if (m_rects.empty()) return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Pieces of `a` outside `b`: at most four rectangles.
static void subtractInto(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    Rect cut = a.intersected(b);
    if (cut.empty()) {
        out.push_back(a);
        return;
    }
    // The top and bottom strips take the full width of a, the side pieces only the height of the
    // cut, so no pixel lands in two pieces. Removing (3,3,6,6) from (0,0,10,10) gives areas 30,
    // 40, 9 and 12, together 91 = 100 - 9.
    if (a.top < cut.top) out.push_back({a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out.push_back({a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) out.push_back({a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out.push_back({cut.right, cut.top, a.right, cut.bottom});
}

void Region::subtract(const Rect& rect) {
    if (rect.empty() || m_rects.empty()) return;
    std::vector<Rect> out;
    out.reserve(m_rects.size() + 4);
    for (const Rect& r : m_rects)
        subtractInto(r, rect, out);
    m_rects = std::move(out);
    normalize();
}

void Region::subtract(const Region& other) {
    for (const Rect& r : other.m_rects)
        subtract(r);
}

void Region::unite(const Rect& rect) {
    if (rect.empty()) return;
    // Keep the pieces disjoint: add only what is not covered yet.
    Region piece(rect);
    for (const Rect& r : m_rects) {
        piece.subtract(r);
        if (piece.empty()) return;
    }
    m_rects.insert(m_rects.end(), piece.m_rects.begin(), piece.m_rects.end());
    normalize();
}

void Region::unite(const Region& other) {
    for (const Rect& r : other.m_rects)
        unite(r);
}

void Region::intersect(const Rect& rect) {
    std::vector<Rect> out;
    for (const Rect& r : m_rects) {
        Rect i = r.intersected(rect);
        if (!i.empty()) out.push_back(i);
    }
    m_rects = std::move(out);
}

void Region::intersect(const Region& other) {
    std::vector<Rect> out;
    for (const Rect& a : m_rects)
        for (const Rect& b : other.m_rects) {
            Rect i = a.intersected(b);
            if (!i.empty()) out.push_back(i);
        }
    m_rects = std::move(out);
    normalize();
}

void Region::exclusiveOr(const Region& other) {
    // The part found only in other must be computed before subtract() changes this region. The two
    // differences share no pixel, so they can be joined without unite().
    Region onlyOther = other;
    onlyOther.subtract(*this);
    subtract(other);
    m_rects.insert(m_rects.end(), onlyOther.m_rects.begin(), onlyOther.m_rects.end());
    normalize();
}

void Region::translate(int dx, int dy) {
    for (Rect& r : m_rects)
        r = r.translated(dx, dy);
}

bool Region::samePixels(const Region& other) const {
    Region a = *this;
    a.subtract(other);
    if (!a.empty()) return false;
    Region b = other;
    b.subtract(*this);
    return b.empty();
}

} // namespace gdi
