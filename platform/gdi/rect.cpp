// Rectangle helpers with the classic results: an empty result of IntersectRect or UnionRect is
// set to (0, 0, 0, 0) and reported as FALSE.
#include <algorithm>

#include "platform/gdi.h"

// Inverted edges count as empty too: left 5 with right 3 is treated like a zero-width rectangle.
static bool emptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Coordinates arrive as int and are narrowed to SHORT here, which is also how OffsetRect and
// InflateRect store their int sums.
void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return;
    *rect = RECT{SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
}

void SetRectEmpty(RECT* rect) {
    if (rect) *rect = RECT{};
}

void CopyRect(RECT* dest, const RECT* source) {
    if (dest && source) *dest = *source;
}

void OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}

void InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    // A negative dx or dy shrinks the rectangle. All four sums are evaluated before SetRect
    // writes, so reading and writing the same rect is fine.
    SetRect(rect, rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy);
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // Built in a local first, so dest may be the same object as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (emptyRect(r)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // An empty input must not contribute its coordinates: the union of (0,0,0,0) and (5,5,9,9) is
    // (5,5,9,9), not (0,0,9,9).
    const bool emptyA = emptyRect(*a), emptyB = emptyRect(*b);
    if (emptyA && emptyB) {
        *dest = RECT{};
        return FALSE;
    }
    if (emptyA)
        *dest = *b;
    else if (emptyB)
        *dest = *a;
    else
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    return TRUE;
}

// a minus b when the rest is a rectangle (b covers a whole side of a); otherwise a itself.
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    RECT r = *a;
    RECT cut;
    if (emptyRect(*a)) {
        *dest = RECT{};
        return FALSE;
    }
    if (IntersectRect(&cut, a, b)) {
        // The cut spans the full width of a, so only a top or bottom strip can go. With a =
        // (0,0,10,10) and b = (0,0,10,4) the top moves to 4, giving (0,4,10,10). A cut touching
        // neither edge would leave two pieces, so r stays whole.
        if (cut.left == r.left && cut.right == r.right) {
            if (cut.top == r.top)
                r.top = cut.bottom;
            else if (cut.bottom == r.bottom)
                r.bottom = cut.top;
        } else if (cut.top == r.top && cut.bottom == r.bottom) {
            if (cut.left == r.left)
                r.left = cut.right;
            else if (cut.right == r.right)
                r.right = cut.left;
        }
    }
    // Reached when b covers a completely: the top then moves down to the bottom edge.
    if (emptyRect(r)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || emptyRect(*rect) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT p) {
    if (!rect) return FALSE;
    // Right and bottom are exclusive, so adjacent rectangles never both claim a point.
    return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? TRUE : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && *a == *b ? TRUE : FALSE;
}
