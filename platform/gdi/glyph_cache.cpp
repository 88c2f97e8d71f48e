/*
 * Fills and empties the slots that GlyphCache::find reads, and keeps one process-wide count of
 * rendered glyphs, read through platform::testing.
 */
#include "platform/gdi/glyph_cache.h"

namespace gdi {

namespace {
std::size_t g_rasterizations = 0;
}

const GlyphBitmap& GlyphCache::insert(GlyphQuality quality, unsigned char code, GlyphBitmap glyph) {
    auto& entry = m_slots[slot(quality, code)];
    // Replacing an occupied slot destroys its old bitmap, so earlier references to it dangle.
    entry = std::make_unique<GlyphBitmap>(std::move(glyph));
    return *entry;
}

void GlyphCache::clear() {
    for (auto& entry : m_slots)
        entry.reset();
}

void countGlyphRasterization() {
    ++g_rasterizations;
}

} // namespace gdi

namespace platform::testing {

std::size_t glyphRasterizations() {
    return gdi::g_rasterizations;
}

} // namespace platform::testing
