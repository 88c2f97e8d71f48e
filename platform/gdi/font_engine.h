// The FreeType side of fonts: one face file opened at one pixel size and style, with the
// classic text metrics, whole-pixel advances for the 256 code page 1252 bytes and the cache of
// rendered glyphs. Face files are chosen by fonts.cpp; this file only opens and measures them.
//
// Advances are whole pixels taken from the hinted outlines once, at realization, and used
// for every quality, so that an extent is exactly the sum of the advances and is the same
// whether the glyphs are drawn antialiased, monochrome, on the screen or on the printer.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/gdi.h"
#include "platform/gdi/glyph_cache.h"

namespace gdi {

// How LOGFONT's lfHeight sizes the font: cell height (ascent + descent, lfHeight > 0) or
// character height (the em, lfHeight < 0), in pixels.
enum class HeightKind : std::uint8_t { Cell, Em };

struct FaceRequest {
    std::string file;
    int index = 0;
    HeightKind heightKind = HeightKind::Cell;
    int height = 13;              // pixels, > 0
    bool syntheticBold = false;   // embolden the outlines (no bold face file)
    bool syntheticItalic = false; // slant the outlines (no italic face file)
    friend auto operator<=>(const FaceRequest&, const FaceRequest&) = default;
};

// Whole-pixel metrics of a realized font. Positions are measured from the top of the cell.
struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int emSize = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineTop = 0; // first row of the underline, from the top of the cell
    int underlineThickness = 1;
    int strikeOutTop = 0; // first row of the strike-out line, from the top of the cell
    int strikeOutThickness = 1;
    bool fixedPitch = false;
};

class RealizedFont {
public:
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    int advance(unsigned char code) const { return m_advances[code]; }
    const std::array<int, 256>& advances() const { return m_advances; }
    const std::string& familyName() const { return m_familyName; }

    // The glyph of a code page 1252 byte, rendered on first use and cached after that.
    const GlyphBitmap& glyph(unsigned char code, GlyphQuality quality) {
        if (const GlyphBitmap* cached = m_cache.find(quality, code)) return *cached;
        return m_cache.insert(quality, code, rasterize(code, quality));
    }

    // Opens (or finds among those already open) the face at the size and style asked for.
    // Null when FreeType cannot load the file.
    static std::shared_ptr<RealizedFont> open(const FaceRequest& request);

    struct Private; // FreeType handles, hidden from the rest of GDI

private:
    RealizedFont() = default;
    GlyphBitmap rasterize(unsigned char code, GlyphQuality quality);

    std::unique_ptr<Private> m_private;
    FontMetrics m_metrics;
    std::array<int, 256> m_advances{};
    std::string m_familyName;
    GlyphCache m_cache;
};

} // namespace gdi

// ---- logical fonts (fonts.cpp) and text lines (text.cpp) ------------------------------------

namespace gdi {

struct FontObject;
struct DeviceContext;

// What a LOGFONT became: the face at its size, and the family bits that GetTextMetrics reports.
struct FontRealization {
    std::shared_ptr<RealizedFont> face;
    BYTE family = FF_SWISS;
    LOGFONT logFont;
    bool crisp = false; // drawn hinted and without antialiasing (fonts.cpp says when)
};

// The realization of a font object, made on first use and kept in the object. Null only when
// no font file at all can be loaded.
FontRealization* realizeFont(FontObject& font);
// The font selected in dc, or the system font when the DC has none that is alive.
FontRealization* selectedFont(const DeviceContext& dc);

// One line of text for the drawing core shared by TextOut, ExtTextOut, TabbedTextOut and
// DrawText. Coordinates are logical units of the DC.
struct TextLine {
    int x = 0; // reference point, placed by `align`
    int y = 0;
    UINT align = TA_LEFT | TA_TOP; // TA_UPDATECP is the caller's business
    UINT options = 0;              // ETO_OPAQUE, ETO_CLIPPED, with `rect`
    const RECT* rect = nullptr;
    const char* text = nullptr;
    int count = 0;
    const int* dx = nullptr;         // advances; null: the font's advances plus the character extra
    const int* underlined = nullptr; // indices of characters to underline (mnemonic prefixes)
    int underlinedCount = 0;
    bool drawTabs = true; // false: tab characters are skipped (expanded by the caller)
};

// Draws the line in the DC's colours, background mode and font; returns its width (the sum of
// the advances), or -1 when there is nothing to draw on.
int drawTextLine(DeviceContext& dc, const TextLine& line);

// Width of text in the DC's font: sum of the advances plus the character extra per character.
int textWidth(const DeviceContext& dc, const FontRealization& font, const char* text, int count);

} // namespace gdi
