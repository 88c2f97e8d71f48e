// Text output and measurement: TextOut, ExtTextOut, TabbedTextOut, GrayString and the extent and
// metric queries. Every string is code page 1252 bytes; glyphs come from the realized font's
// cache (font_engine.h) and are blended in the text colour, or set whole on monochrome
// surfaces and for fonts that ask for NONANTIALIASED_QUALITY.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

namespace gdi {

namespace {

constexpr BYTE kTmpfVector = 0x02;
constexpr BYTE kTmpfTrueType = 0x04;
constexpr BYTE kDefaultChar = 0x1F; // below tmFirstChar: drawn as the face's missing-glyph box

// A negative count asks for the length up to the NUL; a null text has length 0 whatever the count.
int textLength(LPCSTR text, int count) {
    if (!text) return 0;
    return count < 0 ? int(std::strlen(text)) : count;
}

// dest + (color - dest) * alpha / 255 per channel, red and blue side by side in one word.
Pixel blend(Pixel dest, Pixel color, unsigned alpha) {
    // Each channel product needs at most 16 bits (255 * 255 + 128 = 65153), so red and blue do not
    // carry into each other. Adding 128 and then folding in the high byte divides by 255 with
    // rounding: colour 255 over 0 at alpha 128 gives 32768, then (32768 + 128) >> 8 = 128.
    const unsigned inverse = 255 - alpha;
    std::uint32_t redBlue = (color & 0xFF00FF) * alpha + (dest & 0xFF00FF) * inverse + 0x800080;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t green = (color & 0x00FF00) * alpha + (dest & 0x00FF00) * inverse + 0x008000;
    green = ((green + ((green >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return redBlue | green;
}

void fillClipped(Surface& surface, const std::vector<Rect>& clip, const Rect& rect, Pixel pixel) {
    if (rect.empty()) return;
    for (const Rect& c : clip) {
        Rect r = c.intersected(rect);
        if (!r.empty()) fillRect(surface, r, pixel);
    }
}

// The clip rectangles must be disjoint: a pixel covered by two of them would be blended twice and
// come out too heavy.
void drawGlyph(Surface& surface, const std::vector<Rect>& clip, const GlyphBitmap& glyph, int left, int top,
               Pixel color) {
    const Rect box{left, top, left + glyph.width, top + glyph.height};
    const bool monochrome = surface.monochrome();
    for (const Rect& c : clip) {
        Rect r = c.intersected(box);
        if (r.empty()) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            // Coverage is stored as glyph.width bytes per row, so the clipped part starts at its
            // offset from the glyph's own top left corner.
            const std::uint8_t* coverage =
                glyph.coverage.data() + std::size_t(y - top) * glyph.width + (r.left - left);
            Pixel* dest = surface.row(y) + r.left;
            for (int x = 0, n = r.width(); x < n; ++x) {
                unsigned alpha = coverage[x];
                if (alpha == 0) continue;
                // A monochrome surface cannot hold a mixture, so there any non-zero coverage sets
                // the pixel whole.
                if (alpha == 255 || monochrome)
                    dest[x] = color;
                else
                    dest[x] = blend(dest[x], color, alpha);
            }
        }
    }
}

struct Placed {
    int left;
    int top;
};

Placed placeLine(UINT align, int x, int y, int width, const FontMetrics& m) {
    Placed p{x, y};
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE below contains that of TA_BOTTOM.
    // Each therefore serves as the mask for its group, and the masked value must be compared
    // whole, not tested bit by bit.
    switch (align & TA_CENTER) {
    case TA_CENTER: p.left = x - width / 2; break;
    case TA_RIGHT: p.left = x - width; break;
    default: break;
    }
    switch (align & TA_BASELINE) {
    case TA_BASELINE: p.top = y - m.ascent; break;
    case TA_BOTTOM: p.top = y - m.height; break;
    default: break;
    }
    return p;
}

// Output through the DC's alignment, with TA_UPDATECP: the line starts at the current position,
// which then moves past the text (left-aligned) or before it (right-aligned).
BOOL outputLine(DeviceContext& dc, TextLine line) {
    const UINT align = dc.state.textAlign;
    const bool updateCurrentPosition = align & TA_UPDATECP;
    if (updateCurrentPosition) {
        line.x = dc.state.position.x;
        line.y = dc.state.position.y;
    }
    line.align = align & ~TA_UPDATECP;
    int width = drawTextLine(dc, line);
    if (width < 0) return FALSE;
    if (updateCurrentPosition) {
        // Centred text leaves the current position where it was, and y does not change in any
        // alignment.
        UINT horizontal = align & TA_CENTER;
        if (horizontal == TA_LEFT) dc.state.position.x = SHORT(dc.state.position.x + width);
        if (horizontal == TA_RIGHT) dc.state.position.x = SHORT(dc.state.position.x - width);
    }
    return TRUE;
}

// Advances with tabs expanded. Tab positions are measured from tabOrigin; `start` is the pen
// position in the same logical units. No stops: every 8 average character widths; one stop:
// every that many pixels; several: at those positions, and past the last a tab is one blank.
std::vector<int> tabbedAdvances(const DeviceContext& dc, const FontRealization& font, const char* text,
                                int count, int tabCount, const int* tabStops, int start, int tabOrigin) {
    const RealizedFont& face = *font.face;
    const int extra = dc.state.charExtra;
    int interval = 0;
    if (tabCount <= 0 || !tabStops)
        interval = 8 * face.metrics().aveCharWidth;
    else if (tabCount == 1)
        interval = tabStops[0];
    std::vector<int> advances(std::size_t(std::max(count, 0)));
    // From here on the pen is relative to tabOrigin, as the stops are; only differences go into
    // the result, so the origin drops out again.
    int pen = start - tabOrigin;
    for (int i = 0; i < count; ++i) {
        unsigned char c = (unsigned char)text[i];
        int advance = face.advance(c) + extra;
        if (c == '\t') {
            // One blank is the fallback when no stop lies beyond the pen.
            int next = pen + face.advance(' ') + extra;
            if (interval > 0) {
                // Always moves on to the next multiple, even when the pen already stands on one:
                // with an interval of 16, pen 10 goes to 16 and pen 16 goes to 32.
                next = (pen / interval + 1) * interval;
            } else if (tabCount > 1 && tabStops) {
                // Takes the first stop beyond the pen in array order, so the stops have to be in
                // ascending order for this to be the nearest one.
                for (int k = 0; k < tabCount; ++k)
                    if (tabStops[k] > pen) {
                        next = tabStops[k];
                        break;
                    }
            }
            advance = next - pen;
        }
        advances[std::size_t(i)] = advance;
        pen += advance;
    }
    return advances;
}

} // namespace

// The character extra is added after each character including the last, the same sum drawTextLine
// makes from its own advances, so measured and drawn widths agree.
int textWidth(const DeviceContext& dc, const FontRealization& font, const char* text, int count) {
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += font.face->advance((unsigned char)text[i]);
    return width + count * dc.state.charExtra;
}

// Draws one line in layers: option rectangle, text background, glyphs, then underline and
// strike-out. Returns the line's width in logical units, or -1 when there is no font or surface,
// which outputLine turns into FALSE. It neither reads nor moves the current position; that is left
// to outputLine.
int drawTextLine(DeviceContext& dc, const TextLine& line) {
    if (dc.kind == DcKind::Printer) return printer::drawTextLine(dc, line);
    FontRealization* font = selectedFont(dc);
    if (!font || !dc.surface) return -1;
    RealizedFont& face = *font->face;
    const FontMetrics& m = face.metrics();
    Surface& surface = *dc.surface;
    const int count = line.text ? std::max(line.count, 0) : 0;

    int width = 0;
    std::vector<int> ownAdvances;
    // Advances given by the caller replace both the face's widths and the character extra, and
    // must hold count entries.
    const int* advances = line.dx;
    if (!advances) {
        ownAdvances.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            ownAdvances[std::size_t(i)] = face.advance((unsigned char)line.text[i]) + dc.state.charExtra;
        advances = ownAdvances.data();
    }
    for (int i = 0; i < count; ++i)
        width += advances[i];

    // Alignment is resolved in logical units and only the resulting corner is converted;
    // everything after that works in surface pixels.
    const Placed placed = placeLine(line.align, line.x, line.y, width, m);
    const int left = dc.toSurfaceX(placed.left);
    const int top = dc.toSurfaceY(placed.top);

    const Region region = drawingRegion(dc);
    // A copy, because ETO_CLIPPED narrows it below.
    std::vector<Rect> clip = region.rects();
    const bool hasRect = line.rect != nullptr;
    const Rect optionRect =
        hasRect ? toSurfaceRect(dc, line.rect->left, line.rect->top, line.rect->right, line.rect->bottom)
                : Rect{};
    const Pixel background = surfacePixel(surface, dc.state.bkColor);
    // Filled before the clip is narrowed and without regard to the text, so a call with no
    // characters still paints the rectangle.
    if (hasRect && (line.options & ETO_OPAQUE)) fillClipped(surface, clip, optionRect, background);
    if (hasRect && (line.options & ETO_CLIPPED)) {
        // Narrowing the clip list once bounds all later drawing. Emptied entries are removed so
        // that the emptiness test below means that nothing is visible.
        for (Rect& c : clip)
            c = c.intersected(optionRect);
        std::erase_if(clip, [](const Rect& r) { return r.empty(); });
    }
    // Still returns the width, so a line that is wholly clipped away moves the current position
    // under TA_UPDATECP like a visible one. The test also guards clip.front() below.
    if (clip.empty()) return width;
    if (dc.state.bkMode == OPAQUE)
        fillClipped(surface, clip, {left, top, left + width, top + m.height}, background);

    // This bounding box only serves to skip glyphs cheaply; the exact clipping is done per
    // rectangle in drawGlyph.
    Rect clipBounds = clip.front();
    for (const Rect& c : clip) {
        clipBounds.left = std::min(clipBounds.left, c.left);
        clipBounds.top = std::min(clipBounds.top, c.top);
        clipBounds.right = std::max(clipBounds.right, c.right);
        clipBounds.bottom = std::max(clipBounds.bottom, c.bottom);
    }
    const GlyphQuality quality =
        surface.monochrome() || font->crisp ? GlyphQuality::Monochrome : GlyphQuality::Antialiased;
    const Pixel color = surfacePixel(surface, dc.state.textColor);
    const int baseline = top + m.ascent;
    // Glyphs reach at most one em beyond their cell; lines wholly outside the clip skip the walk.
    if (top + m.height + m.emSize > clipBounds.top && top - m.emSize < clipBounds.bottom) {
        int pen = left;
        for (int i = 0; i < count; ++i) {
            const unsigned char c = (unsigned char)line.text[i];
            const int advance = advances[i];
            // The margins allow for ink outside the character cell. With emSize 16 and a clip from
            // 100 to 200, pens from 69 to 215 are drawn. Blanks have no ink, and tabs are shown
            // only when drawTabs asks for it.
            if (c != ' ' && (c != '\t' || line.drawTabs) && pen + 2 * m.emSize > clipBounds.left &&
                pen - m.emSize < clipBounds.right) {
                // glyph.left is the offset from the pen to the first column of the bitmap,
                // glyph.top the height of its first row above the baseline.
                const GlyphBitmap& glyph = face.glyph(c, quality);
                if (glyph.width > 0)
                    drawGlyph(surface, clip, glyph, pen + glyph.left, baseline - glyph.top, color);
            }
            // Must run for skipped characters as well, or everything after them would shift.
            pen += advance;
        }
    }

    // Runs over the whole advance width, so blanks inside and at the end of the line are
    // underlined too.
    if (font->logFont.lfUnderline)
        fillClipped(surface, clip,
                    {left, top + m.underlineTop, left + width, top + m.underlineTop + m.underlineThickness},
                    color);
    if (font->logFont.lfStrikeOut)
        fillClipped(surface, clip,
                    {left, top + m.strikeOutTop, left + width, top + m.strikeOutTop + m.strikeOutThickness},
                    color);
    // Underlines single characters by index, each across its full advance. Indices outside the
    // text are ignored.
    for (int k = 0; k < line.underlinedCount; ++k) {
        const int index = line.underlined[k];
        if (index < 0 || index >= count) continue;
        int x = left;
        for (int i = 0; i < index; ++i)
            x += advances[i];
        fillClipped(
            surface, clip,
            {x, top + m.underlineTop, x + advances[index], top + m.underlineTop + m.underlineThickness},
            color);
    }
    return width;
}

} // namespace gdi

using gdi::DeviceContext;
using gdi::findDC;
using gdi::FontRealization;

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    gdi::TextLine line;
    line.x = x;
    line.y = y;
    line.options = options;
    line.rect = rect;
    line.text = text;
    // TextOut passes its count through UINT; converting back to int restores a negative value, so
    // -1 still means text up to the NUL.
    line.count = gdi::textLength(text, int(count));
    line.dx = dx;
    return gdi::outputLine(*dc, line);
}

BOOL TextOut(HDC h, int x, int y, LPCSTR text, int count) {
    return ExtTextOut(h, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL GetTextExtentPoint(HDC h, LPCSTR text, int count, SIZE* size) {
    DeviceContext* dc = findDC(h);
    FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font || !size) return FALSE;
    // The extent is a single line: height is that of the font, whatever the text holds, and tabs
    // count with their plain glyph advance. GetTabbedTextExtent is the one that expands them.
    const int length = gdi::textLength(text, count);
    size->cx = SHORT(gdi::textWidth(*dc, *font, text, length));
    size->cy = SHORT(font->face->metrics().height);
    return TRUE;
}

DWORD GetTextExtent(HDC h, LPCSTR text, int count) {
    SIZE size;
    if (!GetTextExtentPoint(h, text, count, &size)) return 0;
    return MAKELONG(WORD(size.cx), WORD(size.cy));
}

BOOL GetTextMetrics(HDC h, TEXTMETRIC* tm) {
    DeviceContext* dc = findDC(h);
    FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font || !tm) return FALSE;
    const gdi::FontMetrics& m = font->face->metrics();
    const LOGFONT& lf = font->logFont;
    *tm = TEXTMETRIC{};
    tm->tmHeight = SHORT(m.height);
    tm->tmAscent = SHORT(m.ascent);
    tm->tmDescent = SHORT(m.descent);
    tm->tmInternalLeading = SHORT(m.internalLeading);
    tm->tmExternalLeading = SHORT(m.externalLeading);
    tm->tmAveCharWidth = SHORT(m.aveCharWidth);
    tm->tmMaxCharWidth = SHORT(m.maxCharWidth);
    // A logical font with weight 0 leaves the choice open, so it is reported as FW_NORMAL.
    tm->tmWeight = SHORT(lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL);
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = gdi::kDefaultChar;
    tm->tmBreakChar = 0x20;
    // Despite its name, TMPF_FIXED_PITCH is set for variable pitch fonts and clear for fixed pitch
    // ones, hence the inverted test.
    tm->tmPitchAndFamily =
        BYTE((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | gdi::kTmpfVector | gdi::kTmpfTrueType | font->family);
    tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}

// The face name as the program asked for it (the realized family only when it asked for none),
// so that a program reads back what it set. Returns the number of bytes copied, without the NUL.
int GetTextFace(HDC h, int bufferSize, LPSTR faceName) {
    DeviceContext* dc = findDC(h);
    FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font || !faceName || bufferSize <= 0) return 0;
    // The length is bounded because a name that fills the whole array has no NUL.
    std::string name(font->logFont.lfFaceName, strnlen(font->logFont.lfFaceName, LF_FACESIZE));
    if (name.empty()) name = font->face->familyName();
    // Keeps one byte for the NUL: a buffer of 4 receives "Cou" from "Courier New" and the result
    // is 3.
    const std::size_t length = std::min(name.size(), std::size_t(bufferSize - 1));
    std::memcpy(faceName, name.data(), length);
    faceName[length] = '\0';
    return int(length);
}

BOOL GetCharWidth(HDC h, UINT firstChar, UINT lastChar, int* widths) {
    DeviceContext* dc = findDC(h);
    FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font || !widths || lastChar < firstChar) return FALSE;
    // widths needs lastChar - firstChar + 1 entries, 26 for 'A' to 'Z'. Codes above 0xFF have no
    // glyph in the code page and get the width of the default character. The character extra is
    // not included.
    for (UINT c = firstChar; c <= lastChar; ++c)
        widths[c - firstChar] = font->face->advance(c <= 0xFF ? (unsigned char)c : gdi::kDefaultChar);
    return TRUE;
}

int SetTextCharacterExtra(HDC h, int extra) {
    DeviceContext* dc = findDC(h);
    // Zero is a valid previous setting, so failure needs a value of its own.
    if (!dc) return int(0x80000000);
    int previous = dc->state.charExtra;
    dc->state.charExtra = extra;
    return previous;
}

DWORD GetTabbedTextExtent(HDC h, LPCSTR text, int count, int tabCount, const int* tabStops) {
    DeviceContext* dc = findDC(h);
    FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font) return 0;
    const int length = gdi::textLength(text, count);
    // Measured as if the text began at the tab origin; TabbedTextOut can give another width for
    // the same text when its start lies elsewhere relative to the stops.
    std::vector<int> advances = gdi::tabbedAdvances(*dc, *font, text, length, tabCount, tabStops, 0, 0);
    int width = 0;
    for (int a : advances)
        width += a;
    return MAKELONG(WORD(width), WORD(font->face->metrics().height));
}

LONG TabbedTextOut(HDC h, int x, int y, LPCSTR text, int count, int tabCount, const int* tabStops,
                   int tabOrigin) {
    DeviceContext* dc = findDC(h);
    FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font) return 0;
    const int length = gdi::textLength(text, count);
    // With TA_UPDATECP outputLine ignores x and starts at the current position, so the tabs have
    // to be expanded from there as well.
    const int start = (dc->state.textAlign & TA_UPDATECP) ? dc->state.position.x : x;
    std::vector<int> advances =
        gdi::tabbedAdvances(*dc, *font, text, length, tabCount, tabStops, start, tabOrigin);
    int width = 0;
    for (int a : advances)
        width += a;
    gdi::TextLine line;
    line.x = x;
    line.y = y;
    line.text = text;
    line.count = length;
    // These advances already include the character extra and the tab gaps. The vector must outlive
    // the outputLine call, as the line only points into it.
    line.dx = advances.data();
    // A tab is pure movement here; without this the face's glyph for the tab code would be drawn
    // in the gap.
    line.drawTabs = false;
    gdi::outputLine(*dc, line);
    return LONG(MAKELONG(WORD(width), WORD(font->face->metrics().height)));
}

// Gray text for disabled items. Without an output procedure the data is the text, drawn in the
// brush's colour (a solid brush; any other brush gives the classic gray RGB(128, 128, 128)).
// With one, the procedure draws into a white memory bitmap of width x height, and every pixel it
// touched becomes that colour on the DC.
void GrayString(HDC h, HBRUSH brush, void* outputProc, LPARAM data, int count, int x, int y, int width,
                int height) {
    DeviceContext* dc = findDC(h);
    if (!dc) return;
    COLORREF gray = RGB(128, 128, 128);
    if (gdi::BrushObject* b = gdi::findBrush(brush); b && b->style == BS_SOLID) gray = b->color;
    if (!outputProc) {
        LPCSTR text = reinterpret_cast<LPCSTR>(data);
        // Here a count of 0 also means text up to the NUL, unlike in TextOut, where it means no
        // characters.
        const int length = count == 0 ? gdi::textLength(text, -1) : gdi::textLength(text, count);
        // The DC's own colour, mode and alignment are borrowed for this one line and put back
        // right after it.
        COLORREF oldColor = dc->state.textColor;
        int oldMode = dc->state.bkMode;
        UINT oldAlign = dc->state.textAlign;
        dc->state.textColor = gray;
        dc->state.bkMode = TRANSPARENT;
        dc->state.textAlign = TA_LEFT | TA_TOP;
        gdi::TextLine line;
        line.x = x;
        line.y = y;
        line.text = text;
        line.count = length;
        RECT box{SHORT(x), SHORT(y), SHORT(x + width), SHORT(y + height)};
        // The box only clips. If either extent is missing, the text is drawn unclipped.
        if (width > 0 && height > 0) {
            line.options = ETO_CLIPPED;
            line.rect = &box;
        }
        // Called directly rather than through outputLine, so the current position is neither used
        // nor moved.
        gdi::drawTextLine(*dc, line);
        dc->state.textColor = oldColor;
        dc->state.bkMode = oldMode;
        dc->state.textAlign = oldAlign;
        return;
    }
    if (width <= 0 || height <= 0 || !dc->surface) return;
    using OutputProc = BOOL (*)(HDC, LPARAM, int);
    HDC memory = CreateCompatibleDC(h);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HBITMAP previous = SelectObject(memory, bitmap);
    RECT all{0, 0, SHORT(width), SHORT(height)};
    FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // Gives the procedure the caller's font, so that it draws and measures as it would on the
    // target DC.
    SelectObject(memory, HFONT(GetCurrentObject(h, OBJ_FONT)));
    // Black on a transparent background makes text stand out from the white fill, which is how
    // touched pixels are recognised below. Anything the procedure paints in pure white counts as
    // untouched.
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    reinterpret_cast<OutputProc>(outputProc)(memory, data, count);
    if (DeviceContext* source = findDC(memory); source && source->surface) {
        // The colour is converted for the target surface, not for the memory bitmap, since it is
        // written straight into the target's rows.
        const gdi::Pixel pixel = gdi::surfacePixel(*dc->surface, gray);
        const gdi::Region region = gdi::drawingRegion(*dc);
        const int left = dc->toSurfaceX(x), top = dc->toSurfaceY(y);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                if (source->surface->row(row)[column] == gdi::kWhitePixel) continue;
                // Writing into the row bypasses all clipping, so each pixel is checked against the
                // drawing region first. Partly covered edge pixels also receive the full colour,
                // without blending.
                if (region.contains(left + column, top + row))
                    dc->surface->row(top + row)[left + column] = pixel;
            }
    }
    // The bitmap has to be selected out before it is deleted, as GDI does not delete a bitmap that
    // is still selected into a DC.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}
