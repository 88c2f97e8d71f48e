// Text on the printer: the lines that TextOut, ExtTextOut, TabbedTextOut and DrawText lay out
// are placed glyph by glyph at the whole-unit advances of the screen's text engine
// (font_engine.h), and the glyphs are drawn from the same face file as outlines, so the PDF
// keeps real, searchable text whose positions are exactly those that GetTextExtent and DrawText
// measured.
//
// The face file is found again from the realized family and style through fontconfig (the text
// engine keeps its FreeType face to itself); a style the family lacks is synthesized by Cairo,
// as the engine emboldens or slants it for the screen.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "platform/codepage.h"
#include "platform/common/debug_log.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

namespace gdi::printer {

namespace {

// Couples a Cairo face with a glyph lookup for single code page 1252 bytes. An entry left at 0
// selects the font's own missing-glyph shape.
struct PrintFace {
    cairo_font_face_t* face = nullptr;
    std::array<unsigned long, 256> glyphIndex{};
};

// The library is set up on the first call only. If that fails, null is kept and each later call
// returns null too, so openFace gives up before touching FreeType.
FT_Library freeType() {
    // Lives until the process ends: Cairo may still hold faces made with it during exit.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

// Only the address of this key matters: Cairo tells user data entries apart by it.
const cairo_user_data_key_t kFaceKey{};

// Cairo calls this when the last reference to the font face goes. Cairo does not own an FT_Face
// handed to it, so this hook ties the two lifetimes together.
void doneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Asks fontconfig for the closest scalable face, opens its file and fills the glyph table. Returns
// nullopt when FreeType, the match, the file or the ownership hook fails, with everything acquired
// so far released.
std::optional<PrintFace> openFace(const std::string& family, bool bold, bool italic) {
    FT_Library library = freeType();
    if (!library) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
    // configuration rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    // The match is the nearest font, not necessarily the requested family or style, which is why
    // weight and slant are read back from it below.
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // The file string belongs to the match, so the face has to be opened before the match is
    // destroyed.
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FT_Face ftFace = nullptr;
    const bool opened = found && FT_New_Face(library, reinterpret_cast<const char*>(file), index, &ftFace) == 0;
    FcPatternDestroy(match);
    if (!opened) return std::nullopt;
    FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);

    PrintFace made;
    made.face = cairo_ft_font_face_create_for_ft_face(ftFace, FT_LOAD_NO_HINTING);
    // Once attached, the FT_Face is freed by doneFace. If attaching fails, the hook will not run,
    // so the face is freed by hand, after the Cairo face that refers to it.
    if (cairo_font_face_set_user_data(made.face, &kFaceKey, ftFace, doneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made.face);
        FT_Done_Face(ftFace);
        return std::nullopt;
    }
    // Styles are added only where the matched file falls short: bold requested and a regular file
    // found gives synthetic bold, while a demibold file is used as it is.
    unsigned synthesize = 0;
    if (bold && weight < FC_WEIGHT_DEMIBOLD) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (italic && slant == FC_SLANT_ROMAN) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize) cairo_ft_font_face_set_synthesize(made.face, synthesize);
    // Control codes keep glyph 0. A character absent from the font also ends up at 0, because
    // FT_Get_Char_Index returns that for it.
    for (int code = 0; code < 256; ++code)
        made.glyphIndex[code] =
            code < 0x20 ? 0 : FT_Get_Char_Index(ftFace, platform::codePointFromCp1252(char(code)));
    return made;
}

// The face of a realized font, opened once per family and style for the life of the program.
const PrintFace* printFace(const FontRealization& font) {
    using Key = std::tuple<std::string, bool, bool>;
    // Failures are cached as empty optionals, so a missing face is searched for and logged once.
    // Entries are never erased and map nodes do not move, so the returned pointers stay valid.
    static std::map<Key, std::optional<PrintFace>> faces;
    const bool bold = font.logFont.lfWeight >= FW_SEMIBOLD;
    const bool italic = font.logFont.lfItalic != 0;
    Key key{font.face->familyName(), bold, italic};
    auto found = faces.find(key);
    if (found == faces.end()) {
        found = faces.emplace(key, openFace(font.face->familyName(), bold, italic)).first;
        if (!found->second) platform::debugLog("printer: no face file for %s", font.face->familyName().c_str());
    }
    return found->second ? &*found->second : nullptr;
}

void fillBox(cairo_t* cr, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
}

} // namespace

// Returns the sum of the advances, or -1 when no font is selected. A null text counts as empty,
// yet its opaque rectangle is still painted.
int drawTextLine(DeviceContext& dc, const TextLine& line) {
    FontRealization* font = selectedFont(dc);
    if (!font) return -1;
    const RealizedFont& face = *font->face;
    const FontMetrics& m = face.metrics();
    const int count = line.text ? std::max(line.count, 0) : 0;

    std::vector<int> advances(static_cast<std::size_t>(count));
    int width = 0;
    for (int i = 0; i < count; ++i) {
        // Caller-supplied dx values replace the whole advance, so charExtra is not added to them.
        advances[std::size_t(i)] =
            line.dx ? line.dx[i] : face.advance((unsigned char)line.text[i]) + dc.state.charExtra;
        width += advances[std::size_t(i)];
    }

    // The reference point by the alignment, as on the screen.
    int left = line.x, top = line.y;
    // TA_CENTER contains the TA_RIGHT bit, so the masked value is compared as a whole rather than
    // bit by bit. A centred line of width 101 moves left by 50.
    switch (line.align & TA_CENTER) {
    case TA_CENTER: left -= width / 2; break;
    case TA_RIGHT: left -= width; break;
    default: break;
    }
    switch (line.align & TA_BASELINE) {
    case TA_BASELINE: top -= m.ascent; break;
    case TA_BOTTOM: top -= m.height; break;
    default: break;
    }
    // Alignment is settled in logical units first. From here on, advances and metrics are added
    // unscaled to the converted point.
    left = dc.toSurfaceX(left);
    top = dc.toSurfaceY(top);

    cairo_t* cr = pageContext(dc);
    if (!cr) return width; // outside a document: measured, not drawn
    cairo_save(cr);
    applyClip(dc, cr);
    if (line.rect) {
        const int rl = dc.toSurfaceX(line.rect->left), rt = dc.toSurfaceY(line.rect->top);
        const int rr = dc.toSurfaceX(line.rect->right), rb = dc.toSurfaceY(line.rect->bottom);
        // The rectangle is filled before the clip is narrowed, and independently of bkMode. The
        // later text background can reach beyond it unless ETO_CLIPPED is set.
        if (line.options & ETO_OPAQUE) {
            setColor(cr, dc.state.bkColor);
            fillBox(cr, rl, rt, rr, rb);
        }
        if (line.options & ETO_CLIPPED) {
            cairo_rectangle(cr, rl, rt, std::max(0, rr - rl), std::max(0, rb - rt));
            cairo_clip(cr);
        }
    }
    if (dc.state.bkMode == OPAQUE) {
        setColor(cr, dc.state.bkColor);
        fillBox(cr, left, top, left + width, top + m.height);
    }

    setColor(cr, dc.state.textColor);
    const int baseline = top + m.ascent;
    // Without a face the glyphs are left out, but background, underline and strikeout are still
    // drawn and the width is returned.
    if (const PrintFace* print = printFace(*font); print && count > 0) {
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;
        int pen = left;
        for (int i = 0; i < count; ++i) {
            const unsigned char c = (unsigned char)line.text[i];
            // A skipped tab adds no glyph and no text, but the pen still moves by its advance
            // below.
            if (c != '\t' || line.drawTabs) {
                const std::string character = platform::cp1252ToUtf8(std::string_view(line.text + i, 1));
                glyphs.push_back({print->glyphIndex[c], double(pen), double(baseline)});
                // Each cluster maps one character's UTF-8 bytes to one glyph, and the byte counts
                // must add up to the whole string. The euro sign, byte 0x80, makes a cluster of 3
                // bytes and 1 glyph.
                clusters.push_back({int(character.size()), 1});
                utf8 += character;
            }
            pen += advances[std::size_t(i)];
        }
        cairo_set_font_face(cr, print->face);
        cairo_set_font_size(cr, m.emSize);
        // Hinting is off for shapes and metrics alike, so outlines are not fitted to a pixel grid.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        if (!glyphs.empty())
            cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()),
                                   clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
    }

    if (font->logFont.lfUnderline)
        fillBox(cr, left, top + m.underlineTop, left + width, top + m.underlineTop + m.underlineThickness);
    if (font->logFont.lfStrikeOut)
        fillBox(cr, left, top + m.strikeOutTop, left + width, top + m.strikeOutTop + m.strikeOutThickness);
    // Underlines single characters by index, skipping indexes outside the text. With advances 7, 5
    // and 6, index 2 gives a line from left + 12 to left + 18.
    for (int k = 0; k < line.underlinedCount; ++k) {
        const int index = line.underlined[k];
        if (index < 0 || index >= count) continue;
        int x = left;
        for (int i = 0; i < index; ++i)
            x += advances[std::size_t(i)];
        fillBox(cr, x, top + m.underlineTop, x + advances[std::size_t(index)],
                top + m.underlineTop + m.underlineThickness);
    }
    // Drops the clips, colour and font set since the save, so the next drawing on this page starts
    // from the earlier state.
    cairo_restore(cr);
    return width;
}

} // namespace gdi::printer
