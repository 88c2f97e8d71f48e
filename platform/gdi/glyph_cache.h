// Rendered glyphs, kept per realized font so that painting the same text again rasterises
// nothing. A realized font is one face file at one pixel size and style; its cache is keyed by
// the rendering quality and the code page 1252 byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

enum class GlyphQuality : std::uint8_t { Antialiased, Monochrome };

// Coverage of one glyph: 0 (none) to 255 (full); monochrome glyphs hold only 0 and 255.
// `left` is the offset of the first column from the pen position, `top` the distance from the
// baseline up to the first row (positive above the baseline).
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width * height, top row first
};

class GlyphCache {
public:
    const GlyphBitmap* find(GlyphQuality quality, unsigned char code) const {
        return m_slots[slot(quality, code)].get();
    }
    const GlyphBitmap& insert(GlyphQuality quality, unsigned char code, GlyphBitmap glyph);
    void clear();

private:
    static std::size_t slot(GlyphQuality quality, unsigned char code) {
        return (quality == GlyphQuality::Monochrome ? 256u : 0u) + code;
    }
    std::array<std::unique_ptr<GlyphBitmap>, 512> m_slots;
};

// Called by the font engine each time it renders a glyph outline into a bitmap.
void countGlyphRasterization();

} // namespace gdi

namespace platform::testing {

// Number of glyphs rendered from outlines since the process started (cache misses).
std::size_t glyphRasterizations();

} // namespace platform::testing
