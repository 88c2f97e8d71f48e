#include "platform/gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/codepage.h"
#include "platform/common/debug_log.h"

namespace gdi {

namespace {

// The FreeType library lives as long as the last face opened with it, whatever order static
// objects die in at exit.
struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            platform::debugLog("FreeType cannot start");
            handle = nullptr;
        }
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

std::shared_ptr<Library> library() {
    static std::shared_ptr<Library> instance = std::make_shared<Library>();
    return instance;
}

// Load flags of the outlines whose advances lay text out, and of the two renderings.
constexpr FT_Int32 kLayoutLoadFlags = FT_LOAD_TARGET_NORMAL;
constexpr FT_Int32 kMonochromeLoadFlags = FT_LOAD_TARGET_MONO;

int roundDiv(long long numerator, long long denominator) {
    if (denominator == 0) return 0;
    return int(std::llround(double(numerator) / double(denominator)));
}

} // namespace

struct RealizedFont::Private {
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    FT_Pos emboldenStrength = 0; // 26.6, 0 when not synthetic bold
    bool slant = false;
    bool bold = false; // a bold face, or a regular one emboldened
    std::array<FT_UInt, 256> glyphIndex{};
};

RealizedFont::~RealizedFont() {
    if (m_private && m_private->face) FT_Done_Face(m_private->face);
}

std::shared_ptr<RealizedFont> RealizedFont::open(const FaceRequest& request) {
    static std::map<FaceRequest, std::shared_ptr<RealizedFont>> openFaces;
    if (auto found = openFaces.find(request); found != openFaces.end()) return found->second;

    std::shared_ptr<Library> lib = library();
    if (!lib->handle) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib->handle, request.file.c_str(), request.index, &face) != 0) {
        platform::debugLog("FreeType cannot open the font file %s", request.file.c_str());
        return nullptr;
    }
    std::shared_ptr<RealizedFont> font(new RealizedFont);
    font->m_private = std::make_unique<Private>();
    Private& p = *font->m_private;
    p.library = lib;
    p.face = face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    font->m_familyName = face->family_name ? face->family_name : "";

    // Cell metrics follow the classic rule for outline fonts: the ascent and descent are the
    // font's Windows ascent and descent (OS/2 table) scaled to the em.
    const long upm = face->units_per_EM ? face->units_per_EM : 2048;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long winAscent = os2 ? os2->usWinAscent : face->ascender;
    long winDescent = os2 ? os2->usWinDescent : -face->descender;
    if (winAscent + winDescent <= 0) {
        winAscent = face->ascender;
        winDescent = face->height - face->ascender;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = upm * 9 / 10;
        winDescent = upm - winAscent;
    }
    FontMetrics& m = font->m_metrics;
    const int h = std::max(1, request.height);
    if (request.heightKind == HeightKind::Cell) {
        // Hinting works on whole pixels per em, so the em is rounded and the cell kept as asked.
        m.emSize = std::max(1, roundDiv(h * upm, winAscent + winDescent));
        m.ascent = std::clamp(roundDiv(winAscent * m.emSize, upm), 0, h);
        m.height = h;
        m.descent = h - m.ascent;
    } else {
        m.emSize = h;
        m.ascent = roundDiv(winAscent * m.emSize, upm);
        m.descent = roundDiv(winDescent * m.emSize, upm);
        m.height = m.ascent + m.descent;
    }
    m.internalLeading = std::max(0, m.height - m.emSize);
    if (hhea) {
        long gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, roundDiv(gap * m.emSize, upm));
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(m.emSize));

    if (request.syntheticBold) p.emboldenStrength = std::max<FT_Pos>(64, m.emSize * 64 / 24);
    p.slant = request.syntheticItalic;
    p.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) || request.syntheticBold;

    for (int code = 0; code < 256; ++code) {
        p.glyphIndex[code] =
            code < 0x20 ? 0 : FT_Get_Char_Index(face, platform::codePointFromCp1252(char(code)));
    }
    for (int code = 0; code < 256; ++code) {
        int advance = 0;
        if (FT_Load_Glyph(face, p.glyphIndex[code], kLayoutLoadFlags) == 0)
            advance = int((face->glyph->advance.x + 32) >> 6);
        if (p.emboldenStrength) advance += int((p.emboldenStrength + 32) >> 6);
        font->m_advances[code] = advance;
    }
    m.maxCharWidth = *std::max_element(font->m_advances.begin() + 0x20, font->m_advances.end());
    m.aveCharWidth =
        os2 && os2->xAvgCharWidth > 0 ? roundDiv(os2->xAvgCharWidth * m.emSize, upm) : font->m_advances['x'];
    if (m.aveCharWidth <= 0) m.aveCharWidth = std::max(1, font->m_advances['x']);
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);

    // Decorations: thickness from the face, at least one pixel, kept inside the cell.
    m.underlineThickness = std::max(1, roundDiv(face->underline_thickness * m.emSize, upm));
    int underlineBelow = std::max(1, roundDiv(-face->underline_position * m.emSize, upm));
    m.underlineTop = m.ascent + underlineBelow - m.underlineThickness / 2;
    m.underlineTop =
        std::clamp(m.underlineTop, m.ascent, std::max(m.ascent, m.height - m.underlineThickness));
    if (os2 && os2->yStrikeoutSize > 0) {
        m.strikeOutThickness = std::max(1, roundDiv(os2->yStrikeoutSize * m.emSize, upm));
        m.strikeOutTop = m.ascent - roundDiv(os2->yStrikeoutPosition * m.emSize, upm);
    } else {
        m.strikeOutThickness = m.underlineThickness;
        m.strikeOutTop = m.ascent - std::max(1, m.emSize * 26 / 100);
    }
    m.strikeOutTop = std::clamp(m.strikeOutTop, 0, std::max(0, m.ascent - 1));

    openFaces.emplace(request, font);
    return font;
}

GlyphBitmap RealizedFont::rasterize(unsigned char code, GlyphQuality quality) {
    GlyphBitmap out;
    Private& p = *m_private;
    FT_Face face = p.face;
    const bool mono = quality == GlyphQuality::Monochrome;
    // The monochrome hinter snaps the stems of a bold face at dialog sizes to the single pixel of
    // the regular face, and bold text no longer reads as bold: a bold face's monochrome glyphs
    // are its smooth glyphs cut at a coverage that keeps their weight.
    const bool cutFromSmooth = mono && p.bold;
    constexpr int kBoldCoverageCut = 100; // of 255
    const bool monoHinted = mono && !cutFromSmooth;
    if (FT_Load_Glyph(face, p.glyphIndex[code], monoHinted ? kMonochromeLoadFlags : kLayoutLoadFlags) != 0)
        return out;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (p.emboldenStrength) FT_Outline_EmboldenXY(&slot->outline, p.emboldenStrength, 0);
        if (p.slant) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, monoHinted ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return out;
    countGlyphRasterization();

    const FT_Bitmap& bitmap = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.coverage.assign(std::size_t(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        std::uint8_t* dest = out.coverage.data() + std::size_t(y) * out.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < out.width; ++x)
                dest[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
            for (int x = 0; x < out.width; ++x) {
                const int coverage = row[x] * 255 / levels;
                dest[x] = std::uint8_t(cutFromSmooth ? (coverage >= kBoldCoverageCut ? 255 : 0) : coverage);
            }
        }
    }
    return out;
}

} // namespace gdi
