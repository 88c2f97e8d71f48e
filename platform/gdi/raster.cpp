// The ternary raster operations.
//
// Every one of the 256 truth tables gets its own row routine, generated from the table at
// compile time: the table is split on P, then S, into four functions of D (0, D, ~D or 1), and
// the compiler folds the constant branches, so each routine is the few bitwise operations its
// table needs, over four pixels at a time. Pattern rows have a period of 8 pixels, which is two
// vectors, so the pattern costs nothing per pixel. Results are masked to 24 bits (the high byte
// of a pixel stays 0 whatever complement the table takes).
#include "platform/gdi/raster.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace gdi {

namespace {

using V4 = std::uint32_t __attribute__((vector_size(16)));
constexpr Pixel kPixelBits = 0x00FFFFFF;

inline V4 load(const Pixel* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(Pixel* p, V4 v) {
    std::memcpy(p, &v, sizeof v);
}

// A function of D: bit 0 is its value for D = 0, bit 1 for D = 1.
template <unsigned Leaf, class T> inline T leafOf(T d) {
    if constexpr (Leaf == 0)
        return T{} & 0;
    else if constexpr (Leaf == 1)
        return ~d;
    else if constexpr (Leaf == 2)
        return d;
    else
        return ~(T{} & 0);
}

// sel ? a : b, bit by bit.
template <unsigned A, unsigned B, class T> inline T muxLeaves(T sel, T d) {
    if constexpr (A == B)
        return leafOf<A>(d);
    else {
        T a = leafOf<A>(d);
        T b = leafOf<B>(d);
        return b ^ ((a ^ b) & sel);
    }
}

template <unsigned Table, class T> inline T evalRop(T p, T s, T d) {
    T high = muxLeaves<(Table >> 6) & 3, (Table >> 4) & 3>(s, d); // P = 1
    if constexpr ((Table >> 4) == (Table & 15)) {
        (void)p;
        return high;
    } else {
        T low = muxLeaves<(Table >> 2) & 3, Table & 3>(s, d); // P = 0
        return low ^ ((high ^ low) & p);
    }
}

// d[i] = f(p8[i & 7], s[i], d[i]) for i < n.
using RowFn = void (*)(Pixel* d, const Pixel* s, const Pixel* p8, int n);

template <unsigned Table> void ropRow(Pixel* d, const Pixel* s, const Pixel* p8, int n) {
    constexpr bool useS = ropUsesSource(Table);
    constexpr bool useD = ropUsesDest(Table);
    constexpr bool useP = ropUsesPattern(Table);
    const V4 bits = {kPixelBits, kPixelBits, kPixelBits, kPixelBits};
    V4 p0{}, p1{};
    if constexpr (useP) {
        p0 = load(p8);
        p1 = load(p8 + 4);
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        V4 s0{}, s1{}, d0{}, d1{};
        if constexpr (useS) {
            s0 = load(s + i);
            s1 = load(s + i + 4);
        }
        if constexpr (useD) {
            d0 = load(d + i);
            d1 = load(d + i + 4);
        }
        store(d + i, evalRop<Table>(p0, s0, d0) & bits);
        store(d + i + 4, evalRop<Table>(p1, s1, d1) & bits);
    }
    for (; i < n; ++i) {
        Pixel pv = useP ? p8[i & 7] : 0;
        Pixel sv = useS ? s[i] : 0;
        Pixel dv = useD ? d[i] : 0;
        d[i] = evalRop<Table>(pv, sv, dv) & kPixelBits;
    }
}

template <std::size_t... I> constexpr std::array<RowFn, 256> makeRowTable(std::index_sequence<I...>) {
    return {&ropRow<unsigned(I)>...};
}
constexpr std::array<RowFn, 256> kRowFns = makeRowTable(std::make_index_sequence<256>{});

void fillRow(Pixel* d, Pixel value, int n) {
    const V4 v = {value, value, value, value};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        store(d + i, v);
        store(d + i + 4, v);
    }
    for (; i < n; ++i)
        d[i] = value;
}

// Source pixels of one row, converted to the destination's format.
void convertRow(const BlitSource& source, const Pixel* in, Pixel* out, int n) {
    if (source.convert == BlitSource::Convert::MonoToColor) {
        for (int i = 0; i < n; ++i)
            out[i] = in[i] ? source.onePixel : source.zeroPixel;
    } else {
        for (int i = 0; i < n; ++i)
            out[i] = in[i] == source.backgroundPixel ? kWhitePixel : kBlackPixel;
    }
}

bool overlaps(const Surface& dest, const Rect& rect, const BlitSource& source) {
    return source.surface == &dest &&
           !rect.intersected(rect.translated(source.offsetX, source.offsetY)).empty();
}

// One row of SRCCOPY, overlap allowed. Our own loop rather than memmove: the string-move
// instruction that memmove uses for rows of this size slows down many times over when the
// destination lies just above the source modulo 4096, which two same-sized surfaces often do.
void copyRow(Pixel* d, const Pixel* s, int n) {
    if (d > s && d < s + n) { // overlapping, destination to the right: copy from the end
        int i = n;
        for (; i >= 8; i -= 8) {
            V4 a = load(s + i - 8), b = load(s + i - 4);
            store(d + i - 8, a);
            store(d + i - 4, b);
        }
        while (i > 0) {
            --i;
            d[i] = s[i];
        }
        return;
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        V4 a = load(s + i), b = load(s + i + 4);
        store(d + i, a);
        store(d + i + 4, b);
    }
    for (; i < n; ++i)
        d[i] = s[i];
}

// SRCCOPY without conversion, rows in the order that reads every source row before it is
// overwritten (scrolling within one surface).
void copyRows(Surface& dest, const Rect& rect, const BlitSource& source) {
    const int width = rect.width();
    const bool bottomUp = source.surface == &dest && source.offsetY < 0;
    for (int k = 0; k < rect.height(); ++k) {
        int y = bottomUp ? rect.bottom - 1 - k : rect.top + k;
        const Pixel* s = source.surface->row(y + source.offsetY) + rect.left + source.offsetX;
        copyRow(dest.row(y) + rect.left, s, width);
    }
}

} // namespace

void solidPattern(Pixel pixel, Pattern& pattern) {
    for (auto& row : pattern.pixels)
        for (Pixel& p : row)
            p = pixel;
    pattern.masked = false;
    pattern.solid = true;
}

std::uint8_t ropFromMixMode(int mixMode) {
    if (mixMode < R2_BLACK || mixMode > R2_WHITE) mixMode = R2_COPYPEN;
    const unsigned binary = unsigned(mixMode - 1); // bit (P << 1 | D)
    std::uint8_t table = 0;
    for (unsigned i = 0; i < 8; ++i) {
        unsigned p = (i >> 2) & 1, d = i & 1;
        if ((binary >> ((p << 1) | d)) & 1) table |= std::uint8_t(1u << i);
    }
    return table;
}

Pixel applyRop(std::uint8_t table, Pixel p, Pixel s, Pixel d) {
    Pixel result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((table >> i) & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result & kPixelBits;
}

void fillRect(Surface& dest, const Rect& rect, Pixel pixel) {
    Rect r = rect.intersected(dest.bounds());
    for (int y = r.top; y < r.bottom; ++y)
        fillRow(dest.row(y) + r.left, pixel, r.width());
}

void ropRect(Surface& dest, const Rect& rectIn, std::uint8_t table, const Pattern* pattern,
             const BlitSource* source) {
    const Rect rect = rectIn.intersected(dest.bounds());
    if (rect.empty()) return;
    const bool useS = ropUsesSource(table);
    const bool useP = ropUsesPattern(table);
    if ((useS && (!source || !source->surface)) || (useP && !pattern)) return;
    if (useS) {
        // Callers clip to the source; a rectangle reaching outside it is a programming error.
        const Rect from = rect.translated(source->offsetX, source->offsetY);
        if (from.intersected(source->surface->bounds()) != from) return;
    }
    const bool masked = useP && pattern->masked;

    // Fast paths.
    if (!masked) {
        if (table == 0xAA) return; // D
        if (table == 0x00 || table == 0xFF) {
            fillRect(dest, rect, table ? kWhitePixel : kBlackPixel);
            return;
        }
        if (table == 0xF0 && pattern->solid) {
            fillRect(dest, rect, pattern->pixels[0][0]);
            return;
        }
        if (table == 0xCC && source->convert == BlitSource::Convert::None) {
            copyRows(dest, rect, *source);
            return;
        }
    }

    const int width = rect.width();
    const RowFn rowFn = kRowFns[table];

    // The source, staged when it would be overwritten while being read.
    BlitSource staged;
    Surface stagedSurface;
    const BlitSource* src = useS ? source : nullptr;
    if (src && overlaps(dest, rect, *src)) {
        stagedSurface = Surface(width, rect.height(), dest.bitsPerPixel);
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(stagedSurface.row(y),
                        dest.row(rect.top + y + src->offsetY) + rect.left + src->offsetX,
                        std::size_t(width) * sizeof(Pixel));
        staged = *src;
        staged.surface = &stagedSurface;
        staged.offsetX = -rect.left;
        staged.offsetY = -rect.top;
        src = &staged;
    }
    std::vector<Pixel> converted;
    if (src && src->convert != BlitSource::Convert::None) converted.resize(std::size_t(width));
    std::vector<Pixel> saved;
    if (masked) saved.resize(std::size_t(width));

    Pixel p8[8] = {};
    for (int y = rect.top; y < rect.bottom; ++y) {
        Pixel* d = dest.row(y) + rect.left;
        const Pixel* s = nullptr;
        if (src) {
            s = src->surface->row(y + src->offsetY) + rect.left + src->offsetX;
            if (src->convert != BlitSource::Convert::None) {
                convertRow(*src, s, converted.data(), width);
                s = converted.data();
            }
        }
        const Pixel* maskRow = nullptr;
        if (useP) {
            const int py = (y - pattern->originY) & 7;
            for (int i = 0; i < 8; ++i)
                p8[i] = pattern->pixels[py][(rect.left + i - pattern->originX) & 7];
            maskRow = pattern->mask[py];
        }
        if (masked) std::memcpy(saved.data(), d, std::size_t(width) * sizeof(Pixel));
        rowFn(d, s, p8, width);
        if (masked) {
            for (int i = 0; i < width; ++i)
                if (!maskRow[(rect.left + i - pattern->originX) & 7]) d[i] = saved[std::size_t(i)];
        }
    }
}

void patternRect(DeviceContext& dc, const Rect& surfaceRect, const Pattern& pattern, std::uint8_t table) {
    forEachClipRect(dc, surfaceRect,
                    [&](const Rect& r) { ropRect(*dc.surface, r, table, &pattern, nullptr); });
}

} // namespace gdi
