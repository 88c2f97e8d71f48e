// gdidemo: draws the platform's test card into a bitmap and writes it as a PNG.
//   gdidemo [OUT.png]     (default build/testcard.png)
// The card shows every drawing primitive, raster operations over a pattern brush, monochrome
// and colour block transfers, and text in the system's fonts, sizes, styles and layouts.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "tools/demo_output.h"

namespace {

// The panel coordinates in the draw functions are written out by hand against this size. The
// rightmost panels end at x 990 and the lowest at y 750, which leaves a margin of 10 pixels, so a
// smaller card would cut panels off.
constexpr int kWidth = 1000;
constexpr int kHeight = 760;
// The colour behind the panels. drawMonochrome also uses it as the key colour that turns into 1
// bits.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kShadow = RGB(128, 128, 128);

// Brace initialisation refuses an implicit narrowing from int, hence the cast of each side to
// SHORT. Coordinates must fit 16 bits; the card's own reach 1000 at most.
RECT rect(int left, int top, int right, int bottom) {
    return RECT{SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
}

// Owns the memory DC, the bitmap drawn on and two fonts. Between calls the label font is the
// selected one, and the draw functions that select another put it back before they return. Pass a
// Card by reference, because its destructor deletes the handles it holds.
class Card {
public:
    Card() {
        // A null HDC asks for a memory DC compatible with the screen.
        m_dc = CreateCompatibleDC(HDC());
        // The depth is given outright because a new memory DC starts with a 1x1 monochrome bitmap,
        // and a bitmap made compatible with it would be monochrome too. With no initial bits the
        // contents are undefined until main fills the card.
        m_bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_label = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        m_title = CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                             "MS Sans Serif");
        m_oldFont = SelectObject(m_dc, m_label);
    }
    // GDI does not delete an object properly while it is selected into a DC. The original font and
    // bitmap therefore go back first, then the DC goes, and the card's own objects last.
    ~Card() {
        SelectObject(m_dc, m_oldFont);
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
        DeleteObject(m_label);
        DeleteObject(m_title);
        DeleteObject(m_bitmap);
    }

    HDC dc() const { return m_dc; }
    // Still owned by the card and still selected into its DC; main saves it before the card goes
    // out of scope.
    HBITMAP bitmap() const { return m_bitmap; }

    // FillRect leaves out the right and bottom edges, so rect(0, 0, 1000, 760) covers the card
    // exactly and a rectangle from x to x + 1 is a line one pixel wide. The brush is passed in and
    // not selected, so it can be deleted at once and the DC's own brush is untouched.
    void fill(const RECT& r, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    void frame(const RECT& r, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        ZizedRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    // A sunken panel with a bold caption above it, the way the system's windows group things.
    RECT panel(int left, int top, int right, int bottom, const char* caption) {
        // The bold font is selected for the caption alone; the label font is back before the panel
        // is painted, so callers can use label() straight away.
        SelectObject(m_dc, m_title);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, kBlack);
        TextOut(m_dc, left, top, caption, int(std::strlen(caption)));
        SelectObject(m_dc, m_label);
        RECT outer = rect(left, top + 16, right, bottom);
        fill(outer, kWhite);
        // The two shadow strips stop one pixel short of the right and bottom edges, so the far
        // corners stay white and the panel looks sunken.
        fill(rect(left, top + 16, right - 1, top + 17), kShadow);
        fill(rect(left, top + 16, left + 1, bottom - 1), kShadow);
        fill(rect(left, bottom - 1, right, bottom), kWhite);
        // The returned area lies one pixel inside the border and below the 16 pixel caption strip:
        // panel(10, 8, 330, 168) gives (11, 25, 329, 167). Callers place their contents relative
        // to it.
        return rect(left + 1, top + 17, right - 1, bottom - 1);
    }
    // Draws in whatever font is selected. The alignment is put back afterwards, but the
    // transparent mode and the black text colour stay set, so a caller that needs other colours
    // must set them again after a label.
    void label(int x, int y, const char* text, UINT align = TA_LEFT | TA_TOP) {
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, kBlack);
        UINT old = SetTextAlign(m_dc, align);
        TextOut(m_dc, x, y, text, int(std::strlen(text)));
        SetTextAlign(m_dc, old);
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HBITMAP m_oldBitmap;
    HFONT m_label;
    HFONT m_title;
    HFONT m_oldFont;
};

void drawFills(Card& card) {
    RECT area = card.panel(10, 8, 330, 168, "Fills and frames");
    HDC dc = card.dc();
    const COLORREF colors[] = {RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 255),
                               RGB(255, 255, 0), RGB(0, 128, 128), kShadow};
    // Swatches are 40 pixels wide at a pitch of 50, so the sixth spans area.left + 258 to
    // area.left + 298 and stays inside the 318 pixel wide area.
    for (int i = 0; i < 6; ++i)
        card.fill(rect(area.left + 8 + i * 50, area.top + 8, area.left + 48 + i * 50, area.top + 36),
                  colors[i]);
    const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    for (int i = 0; i < 6; ++i) {
        HBRUSH hatch = CreateHatchBrush(hatches[i], RGB(0, 0, 128));
        RECT r = rect(area.left + 8 + i * 50, area.top + 44, area.left + 48 + i * 50, area.top + 72);
        // In opaque mode the gaps of a hatch take the background colour, in transparent mode they
        // show what lies below. White is right for both, as the panel is white.
        SetBkColor(dc, kWhite);
        FillRect(dc, &r, hatch);
        DeleteObject(hatch);
        card.frame(r, kBlack);
    }
    RECT framed = rect(area.left + 8, area.top + 82, area.left + 98, area.top + 134);
    card.frame(framed, RGB(128, 0, 0));
    card.label(framed.left + 6, framed.top + 4, "ZizedRect");
    RECT inverted = rect(area.left + 108, area.top + 82, area.left + 198, area.top + 134);
    card.fill(inverted, RGB(255, 200, 0));
    card.label(inverted.left + 6, inverted.top + 4, "InvertRect");
    // Starts 22 pixels down so that the 13 pixel label, drawn at 4, is not inverted with it.
    // InvertRect flips each colour bit: RGB(255, 200, 0) becomes RGB(0, 55, 255).
    RECT inner = rect(inverted.left + 10, inverted.top + 22, inverted.right - 10, inverted.bottom - 8);
    InvertRect(dc, &inner);
    RECT focus = rect(area.left + 208, area.top + 82, area.left + 298, area.top + 134);
    card.label(focus.left + 6, focus.top + 4, "Focus rect");
    RECT focusInner = rect(focus.left + 4, focus.top + 2, focus.left + 62, focus.top + 19);
    DrawFocusRect(dc, &focusInner);
    DrawFocusRect(dc, &focus);
    // DrawFocusRect works by XOR, so the second of two identical calls restores the pixels. Both
    // calls must get the same rectangle, or traces of the first would remain.
    RECT twice = rect(focus.left + 10, focus.top + 26, focus.right - 10, focus.bottom - 8);
    DrawFocusRect(dc, &twice);
    DrawFocusRect(dc, &twice); // drawn twice: gone again
}

void drawLinesAndShapes(Card& card) {
    RECT area = card.panel(340, 8, 660, 168, "Pens, lines and shapes");
    HDC dc = card.dc();
    struct PenCase {
        int style;
        int width;
        COLORREF color;
    };
    // The dotted pen keeps a width of 1, since CreatePen's dashed and dotted styles come out solid
    // when they are wider.
    const PenCase pens[] = {{PS_SOLID, 1, kBlack},
                            {PS_DOT, 1, kBlack},
                            {PS_SOLID, 3, RGB(200, 0, 0)},
                            {PS_SOLID, 5, RGB(0, 0, 200)}};
    for (int i = 0; i < 4; ++i) {
        HPEN pen = CreatePen(pens[i].style, pens[i].width, pens[i].color);
        HPEN old = SelectObject(dc, pen);
        MoveTo(dc, area.left + 8, area.top + 10 + i * 12);
        LineTo(dc, area.left + 110, area.top + 10 + i * 12);
        // The pen has to leave the DC before it is deleted, and the next pass makes a new one.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    // A fan of one-pixel lines.
    for (int i = 0; i <= 8; ++i) {
        // LineTo moves the current position to its end point, so each ray has to return to the
        // common corner first. The rays turn from vertical at i = 0, ending at (left + 8, top +
        // 54), to horizontal at i = 8, ending at (left + 112, top + 134).
        MoveTo(dc, area.left + 8, area.top + 134);
        LineTo(dc, area.left + 8 + i * 13, area.top + 134 - (8 - i) * 10);
    }
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 128));
    HBRUSH cyan = CreateSolidBrush(RGB(128, 255, 255));
    HBRUSH pink = CreateSolidBrush(RGB(255, 160, 200));
    // Only this first selection returns the DC's original brush; the later ones return brushes
    // made here, so their results are dropped.
    HBRUSH oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, area.left + 124, area.top + 8, area.left + 184, area.top + 58);
    SelectObject(dc, cyan);
    Ellipse(dc, area.left + 194, area.top + 8, area.left + 254, area.top + 58);
    SelectObject(dc, pink);
    RoundRect(dc, area.left + 124, area.top + 70, area.left + 204, area.top + 130, 20, 20);
    SelectObject(dc, yellow);
    // The points go to every second tip, so the edges cross. Polygon closes the figure from the
    // last point to the first, and in GDI's default ALTERNATE fill mode the pentagon in the middle
    // stays unfilled.
    const POINT star[] = {{SHORT(area.left + 250), SHORT(area.top + 66)},
                          {SHORT(area.left + 262), SHORT(area.top + 102)},
                          {SHORT(area.left + 226), SHORT(area.top + 80)},
                          {SHORT(area.left + 274), SHORT(area.top + 80)},
                          {SHORT(area.left + 238), SHORT(area.top + 102)}};
    Polygon(dc, star, 5);
    // With the null brush the ellipse is an outline and the panel shows through. A stock object is
    // not deleted.
    SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
    Ellipse(dc, area.left + 264, area.top + 8, area.left + 310, area.top + 58);
    const POINT zigzag[] = {{SHORT(area.left + 220), SHORT(area.top + 130)},
                            {SHORT(area.left + 240), SHORT(area.top + 110)},
                            {SHORT(area.left + 260), SHORT(area.top + 130)},
                            {SHORT(area.left + 280), SHORT(area.top + 110)},
                            {SHORT(area.left + 300), SHORT(area.top + 130)}};
    // Unlike Polygon, Polyline neither closes nor fills: five points give four segments.
    Polyline(dc, zigzag, 5);
    // Puts the original brush back first, so that none of the three is selected when it is
    // deleted.
    SelectObject(dc, oldBrush);
    DeleteObject(yellow);
    DeleteObject(cyan);
    DeleteObject(pink);
}

// Raster operations: the same source (a disc on black) over a pattern-brushed background.
void drawRops(Card& card) {
    RECT area = card.panel(670, 8, 990, 388, "Raster operations over a pattern");
    HDC dc = card.dc();
    HDC source = CreateCompatibleDC(dc);
    HBITMAP sourceBitmap = CreateBitmap(60, 48, 1, 32, nullptr);
    HBITMAP oldSource = SelectObject(source, sourceBitmap);
    RECT all = rect(0, 0, 60, 48);
    // A bitmap created without bits has undefined contents, and the raster operations would show
    // them around the disc. Black is all zero bits, which leaves the background as it is under
    // SRCPAINT and SRCINVERT.
    FillRect(source, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 64, 0));
    HBRUSH oldBrush = SelectObject(source, red);
    // Without a pen the disc has no outline, so the source holds just two colours.
    HPEN oldPen = SelectObject(source, HPEN(GetStockObject(NULL_PEN)));
    Ellipse(source, 6, 2, 55, 47);
    SelectObject(source, oldPen);
    SelectObject(source, oldBrush);
    DeleteObject(red);

    // A two-colour 8x8 brick pattern for the pattern brush (rows padded to 16 bits).
    const WORD bricks[8] = {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08};
    // At one bit per pixel the pattern has no colours of its own. It takes them from the text and
    // background colours of the DC it is painted on.
    HBITMAP patternBitmap = CreateBitmap(8, 8, 1, 1, bricks);
    HBRUSH pattern = CreatePatternBrush(patternBitmap);
    SetTextColor(dc, RGB(0, 0, 160));
    SetBkColor(dc, RGB(200, 220, 255));

    struct Case {
        DWORD rop;
        const char* name;
    };
    // The order here is the order on the card, three to a row. The one operation given by its
    // numeric code is labelled with that number.
    const Case cases[] = {{SRCCOPY, "SRCCOPY"},       {SRCPAINT, "SRCPAINT"},     {SRCAND, "SRCAND"},
                          {SRCINVERT, "SRCINVERT"},   {MERGEPAINT, "MERGEPAINT"}, {MERGECOPY, "MERGECOPY"},
                          {0x00B8074A, "0xB8074A"},   {PATINVERT, "PATINVERT"},   {DSTINVERT, "DSTINVERT"},
                          {NOTSRCCOPY, "NOTSRCCOPY"}, {SRCERASE, "SRCERASE"},     {PATPAINT, "PATPAINT"}};
    for (int i = 0; i < 12; ++i) {
        // Cells fill row by row. PATINVERT, at i = 7, is in column 1 of row 2 and so starts at
        // (left + 120, top + 184).
        const int x = area.left + 20 + (i % 3) * 100;
        const int y = area.top + 6 + (i / 3) * 89;
        RECT cell = rect(x, y, x + 68, y + 56);
        // Needed in every pass: label() below leaves the text colour black, and the next pattern
        // would be painted with it.
        SetTextColor(dc, RGB(0, 0, 160));
        SetBkColor(dc, RGB(200, 220, 255));
        FillRect(dc, &cell, pattern);
        // FillRect is given its brush, but BitBlt takes the pattern operand from the brush
        // selected into the destination. The cell already holds the same pattern, so PATINVERT
        // combines it with itself and leaves black.
        HBRUSH oldCellBrush = SelectObject(dc, pattern);
        // The 60x48 source sits 4 pixels inside the 68x56 cell, which leaves a rim of untouched
        // pattern to compare with.
        BitBlt(dc, x + 4, y + 4, 60, 48, source, 0, 0, cases[i].rop);
        SelectObject(dc, oldCellBrush);
        card.frame(cell, kBlack);
        card.label(x + 34, y + 60, cases[i].name, TA_CENTER | TA_TOP);
    }
    // The source bitmap leaves its DC before either is deleted. The pattern brush was already
    // taken out of dc at the end of each pass.
    SelectObject(source, oldSource);
    DeleteDC(source);
    DeleteObject(sourceBitmap);
    DeleteObject(pattern);
    DeleteObject(patternBitmap);
}

// Monochrome to colour through the text and background colours, and colour to monochrome by the
// background colour.
void drawMonochrome(Card& card) {
    RECT area = card.panel(10, 176, 330, 300, "Monochrome and colour");
    HDC dc = card.dc();
    static const WORD arrow[16] = {0x0000, 0x0180, 0x03C0, 0x07E0, 0x0FF0, 0x1FF8, 0x3FFC, 0x7FFE,
                                   0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x0000};
    HBITMAP mono = CreateBitmap(16, 16, 1, 1, arrow);
    HDC monoDC = CreateCompatibleDC(dc);
    HBITMAP oldMono = SelectObject(monoDC, mono);
    // Each pair is the text colour, then the background colour.
    const COLORREF pairs[][2] = {{kBlack, kWhite},
                                 {RGB(255, 0, 0), RGB(255, 255, 0)},
                                 {RGB(0, 0, 255), kFace},
                                 {kWhite, RGB(0, 128, 0)}};
    for (int i = 0; i < 4; ++i) {
        // A blit from monochrome to colour reads both colours from the destination DC, so they are
        // set on dc and not on monoDC. The second pair turns 0 bits red and 1 bits yellow.
        SetTextColor(dc, pairs[i][0]);
        SetBkColor(dc, pairs[i][1]);
        StretchBlt(dc, area.left + 8 + i * 40, area.top + 8, 32, 32, monoDC, 0, 0, 16, 16, SRCCOPY);
    }
    card.label(area.left + 8, area.top + 44, "0 bits take the text colour, 1 bits the background");

    // Colour to monochrome: pixels of the source's background colour become 1 (white).
    HDC colorDC = CreateCompatibleDC(dc);
    HBITMAP color = CreateBitmap(64, 32, 1, 32, nullptr);
    HBITMAP oldColor = SelectObject(colorDC, color);
    RECT all = rect(0, 0, 64, 32);
    HBRUSH face = CreateSolidBrush(kFace);
    FillRect(colorDC, &all, face);
    DeleteObject(face);
    SetBkMode(colorDC, TRANSPARENT);
    SetTextColor(colorDC, RGB(0, 0, 255));
    // Antialiasing would blend the letter edges with the background. Such pixels differ from the
    // background colour and would all turn black in the copy, so the glyphs are drawn without it.
    HFONT crisp =
        CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
    HFONT oldColorFont = SelectObject(colorDC, crisp);
    TextOut(colorDC, 6, 7, "Mono", 4);
    SelectObject(colorDC, oldColorFont);
    DeleteObject(crisp);
    HBITMAP monoCopy = CreateBitmap(64, 32, 1, 1, nullptr);
    HDC monoCopyDC = CreateCompatibleDC(dc);
    HBITMAP oldMonoCopy = SelectObject(monoCopyDC, monoCopy);
    // The conversion compares each pixel with the background colour of the source DC, so this must
    // match the colour the bitmap was filled with and be set before the blit. The blue letters
    // then become 0 bits and the surroundings 1 bits.
    SetBkColor(colorDC, kFace);
    BitBlt(monoCopyDC, 0, 0, 64, 32, colorDC, 0, 0, SRCCOPY);
    BitBlt(dc, area.left + 8, area.top + 64, 64, 32, colorDC, 0, 0, SRCCOPY);
    // The copy is expanded again through dc's colours. The loop above left a green background
    // there, which the 1 bits would otherwise take.
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kWhite);
    BitBlt(dc, area.left + 90, area.top + 64, 64, 32, monoCopyDC, 0, 0, SRCCOPY);
    // One pixel larger than the 64x32 copy on every side, so the frame covers none of it.
    card.frame(rect(area.left + 89, area.top + 63, area.left + 155, area.top + 97), kShadow);
    card.label(area.left + 164, area.top + 66, "colour, and as a");
    card.label(area.left + 164, area.top + 80, "monochrome copy");
    SelectObject(monoCopyDC, oldMonoCopy);
    DeleteDC(monoCopyDC);
    DeleteObject(monoCopy);
    SelectObject(colorDC, oldColor);
    DeleteDC(colorDC);
    DeleteObject(color);
    SelectObject(monoDC, oldMono);
    DeleteDC(monoDC);
    DeleteObject(mono);
}

void drawFontSamples(Card& card) {
    RECT area = card.panel(340, 176, 660, 500, "Fonts, sizes and styles");
    HDC dc = card.dc();
    struct Sample {
        const char* face;
        // Positive heights are for the whole character cell, negative ones for the character
        // without internal leading. At 96 dpi 12 points are 12 * 96 / 72 = 16 pixels, hence -16
        // for the 12 pt samples.
        int height;
        int weight;
        BYTE italic;
        BYTE underline;
        BYTE strikeOut;
        BYTE quality;
        const char* text;
    };
    // The escapes are Windows-1252 bytes, to match ANSI_CHARSET. The literal is split after \xFC
    // because a hex escape takes in every hex digit that follows, and the b and e of the next
    // letters are such digits.
    const Sample samples[] = {
        {"MS Sans Serif", 13, FW_NORMAL, 0, 0, 0, 0, "MS Sans Serif 8 pt: The quick brown fox"},
        {"MS Sans Serif", 13, FW_BOLD, 0, 0, 0, 0, "MS Sans Serif 8 pt bold: jumps over"},
        {"Arial", -13, FW_NORMAL, 0, 0, 0, 0,
         "Arial 10 pt: \xC4rger \xFC"
         "ber \xE9t\xE9 \x80 12,50"},
        {"Arial", -16, FW_BOLD, 0, 0, 0, 0, "Arial 12 pt bold"},
        {"Arial", -21, FW_NORMAL, 1, 0, 0, 0, "Arial 16 pt italic"},
        {"Times New Roman", -16, FW_NORMAL, 0, 0, 0, 0, "Times New Roman 12 pt \x93quoted\x94"},
        {"Times New Roman", -19, FW_BOLD, 1, 0, 0, 0, "Times New Roman bold italic"},
        {"Times New Roman", -27, FW_NORMAL, 0, 0, 0, 0, "Times 20 pt Ag"},
        {"Courier New", -13, FW_NORMAL, 0, 0, 0, 0, "Courier New 10 pt: 0123456789"},
        {"Courier New", -13, FW_BOLD, 0, 0, 0, 0, "Courier New bold: iiiii WWWWW"},
        {"Arial", -15, FW_NORMAL, 0, 1, 0, 0, "Underlined text"},
        {"Arial", -15, FW_NORMAL, 0, 0, 1, 0, "Struck-out text"},
        {"Arial", -15, FW_NORMAL, 0, 0, 0, NONANTIALIASED_QUALITY, "Monochrome glyphs (no antialiasing)"},
    };
    int y = area.top + 4;
    // Runs parallel to samples, 13 entries each; a new sample needs a colour at the same position.
    const COLORREF colors[] = {kBlack, kBlack, kBlack, RGB(0, 0, 160), RGB(128, 0, 0), kBlack, RGB(0, 100, 0),
                               kBlack, kBlack, kBlack, kBlack,         RGB(160, 0, 0), kBlack};
    for (std::size_t i = 0; i < sizeof samples / sizeof samples[0]; ++i) {
        const Sample& s = samples[i];
        HFONT font = CreateFont(s.height, 0, 0, 0, s.weight, s.italic, s.underline, s.strikeOut, ANSI_CHARSET,
                                0, 0, s.quality, 0, s.face);
        HFONT old = SelectObject(dc, font);
        SetTextColor(dc, colors[i]);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, area.left + 8, y, s.text, int(std::strlen(s.text)));
        TEXTMETRIC tm;
        // Must be read while the sample's font is still selected. The next line then starts one
        // pixel below the cell, so a font 13 pixels high moves y by 14.
        GetTextMetrics(dc, &tm);
        y += tm.tmHeight + 1;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // Opaque text on a coloured band.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 128));
    SetTextColor(dc, kWhite);
    const char* opaque = " Opaque background, white on navy ";
    // The label font is selected again here. Opaque mode paints the whole text cell, so the spaces
    // at both ends of the string widen the band.
    TextOut(dc, area.left + 8, y + 2, opaque, int(std::strlen(opaque)));
    SetBkMode(dc, TRANSPARENT);
}

void drawAlignments(Card& card) {
    RECT area = card.panel(10, 308, 330, 500, "Text alignment");
    HDC dc = card.dc();
    HFONT font = CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HFONT old = SelectObject(dc, font);
    // For the area from 11 to 329 the guide is at x = 170. All three strings are drawn at that x,
    // and the alignment alone decides on which side they fall.
    const int guide = (area.left + area.right) / 2;
    card.fill(rect(guide, area.top + 4, guide + 1, area.top + 84), RGB(255, 0, 0));
    SetTextColor(dc, kBlack);
    SetBkMode(dc, TRANSPARENT);
    struct Case {
        UINT align;
        const char* text;
    };
    const Case cases[] = {{TA_LEFT, "TA_LEFT starts here"},
                          {TA_CENTER, "TA_CENTER on the line"},
                          {TA_RIGHT, "ends here TA_RIGHT"}};
    for (int i = 0; i < 3; ++i) {
        SetTextAlign(dc, cases[i].align | TA_TOP);
        TextOut(dc, guide, area.top + 8 + i * 24, cases[i].text, int(std::strlen(cases[i].text)));
    }
    // Vertical alignment against one guide line.
    const int baseline = area.top + 140;
    card.fill(rect(area.left + 8, baseline, area.right - 8, baseline + 1), RGB(0, 0, 255));
    const Case vertical[] = {{TA_TOP, "TA_TOP"}, {TA_BASELINE, "TA_BASELINE gjy"}, {TA_BOTTOM, "TA_BOTTOM"}};
    int x = area.left + 12;
    for (const Case& c : vertical) {
        // Here align holds a vertical flag, and the horizontal one is added. Each string gets the
        // same y, so TA_TOP hangs below the blue line, TA_BASELINE stands on it and TA_BOTTOM lies
        // above it.
        SetTextAlign(dc, c.align | TA_LEFT);
        TextOut(dc, x, baseline, c.text, int(std::strlen(c.text)));
        // GetTextExtent packs the width into the low word and the height into the high word. The
        // width is that of the font selected now, and 10 pixels separate the strings.
        x += LOWORD(GetTextExtent(dc, c.text, int(std::strlen(c.text)))) + 10;
    }
    // The last pass left TA_BOTTOM set. The next panel caption is drawn without setting an
    // alignment and would land too high.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SelectObject(dc, old);
    DeleteObject(font);
}

// Clipping: IntersectClipRect with a hole cut out by ExcludeClipRect, undone by RestoreDC.
void drawClipping(Card& card) {
    RECT area = card.panel(670, 396, 990, 500, "Clipping");
    HDC dc = card.dc();
    RECT clip = rect(area.left + 20, area.top + 10, area.right - 20, area.bottom - 10);
    // Drawn before the clip region is set and one pixel outside it; afterwards it would be clipped
    // away.
    card.frame(rect(clip.left - 1, clip.top - 1, clip.right + 1, clip.bottom + 1), kShadow);
    // Saves the clip region along with the colours, the background mode and the selected objects.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    ExcludeClipRect(dc, area.left + 120, area.top + 30, area.left + 200, area.top + 60);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 128));
    SetBkColor(dc, kWhite);
    // The brush is given the whole panel on purpose: what shows is the clip rectangle less the
    // 80x30 hole.
    RECT everything = area;
    FillRect(dc, &everything, hatch);
    DeleteObject(hatch);
    HFONT big = CreateFont(-44, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HFONT old = SelectObject(dc, big);
    SetTextColor(dc, RGB(160, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, area.left + 4, area.top + 14, "Clipped text", 12);
    // The font is taken out by hand so that it can be deleted before the saved state returns.
    SelectObject(dc, old);
    DeleteObject(big);
    // Without this the clip region would stay on the DC and drawFormatted, whose panel lies wholly
    // below it, would show nothing.
    RestoreDC(dc, saved);
}

// DrawText: a wrapped paragraph with its measured box outlined, the horizontal and vertical
// placements, and mnemonic prefixes.
void drawFormatted(Card& card) {
    RECT area =
        card.panel(10, 508, 990, 750, "DrawText: word wrap, DT_CALCRECT boxes, placement and & prefixes");
    HDC dc = card.dc();
    HFONT font = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HFONT serif = CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HFONT old = SelectObject(dc, font);
    SetTextColor(dc, kBlack);
    SetBkMode(dc, TRANSPARENT);
    const char* paragraph =
        "Tolvera keeps contact records in database files. The index window lists them sorted, and each "
        "record "
        "can be searched, marked, copied as text through a template and printed as a label.";
    const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    const char* names[] = {"DT_LEFT", "DT_CENTER", "DT_RIGHT"};
    for (int i = 0; i < 3; ++i) {
        // The middle column is set in the serif font, so the measuring is tried with two fonts.
        SelectObject(dc, i == 1 ? serif : font);
        RECT box = rect(area.left + 14 + i * 215, area.top + 24, area.left + 210 + i * 215, area.bottom - 26);
        // DT_CALCRECT overwrites the rectangle it is given, so it works on a copy and box keeps
        // its full 196 pixel width for the drawing.
        RECT measured = box;
        // Measures without drawing and returns the height of the wrapped text. Font and flags must
        // match those of the drawing call below, or the lines could break elsewhere than measured.
        int height = DrawText(dc, paragraph, -1, &measured, DT_WORDBREAK | DT_CALCRECT | aligns[i]);
        // Both outlines lie just outside what they stand for, so that they never touch the text.
        RECT outline = rect(box.left - 3, box.top - 3, box.right + 3, box.top + height + 3);
        card.frame(outline, RGB(0, 160, 0));
        RECT calc = rect(measured.left - 1, measured.top - 1, measured.right + 1, measured.bottom + 1);
        card.frame(calc, RGB(255, 0, 0));
        DrawText(dc, paragraph, -1, &box, DT_WORDBREAK | aligns[i]);
        // label() draws in the selected font, so the heading needs the sans serif one back after
        // the serif column.
        SelectObject(dc, font);
        card.label(box.left, area.top + 4, names[i]);
    }
    card.label(area.left + 10, area.bottom - 20,
               "Green: the width given, as high as the text; red: the DT_CALCRECT box (widest line by all "
               "the lines).");

    // Single lines placed in boxes.
    const UINT placements[] = {DT_LEFT | DT_TOP, DT_CENTER | DT_VCENTER, DT_RIGHT | DT_BOTTOM};
    const char* placementNames[] = {"left, top", "centre, vcentre", "right, bottom"};
    for (int i = 0; i < 3; ++i) {
        RECT box = rect(area.left + 660, area.top + 22 + i * 40, area.left + 820, area.top + 56 + i * 40);
        card.fill(box, RGB(235, 235, 255));
        card.frame(box, RGB(0, 0, 160));
        // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
        DrawText(dc, placementNames[i], -1, &box, DT_SINGLELINE | placements[i]);
    }
    // Mnemonic prefixes and tabs.
    const char* prefixes[] = {"&File", "&Edit", "Fish && Chips", "Sa&ve As...", "E&xit"};
    int x = area.left + 836;
    int y = area.top + 22;
    for (const char* text : prefixes) {
        RECT box = rect(x, y, area.right - 8, y + 16);
        // An ampersand underlines the character after it and is not drawn itself; a doubled one
        // prints a single ampersand, so the third entry reads Fish & Chips.
        DrawText(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER);
        y += 18;
    }
    RECT tabs = rect(x, y + 6, area.right - 8, y + 40);
    // DT_EXPANDTABS moves the text after each tab to the next tab stop, which lines up the second
    // column of both rows. The -1 means that the string ends at its terminating zero.
    DrawText(dc, "Name\tPhone\nAnn\t555-0101", -1, &tabs, DT_EXPANDTABS);
    // Both fonts are deleted next, so neither may still be selected.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteObject(serif);
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : demo::outputPath("testcard.png");
    Card card;
    // Has to come first: the new bitmap's contents are undefined, and the panels leave the gaps
    // between them unpainted.
    card.fill(rect(0, 0, kWidth, kHeight), kFace);
    drawFills(card);
    drawLinesAndShapes(card);
    drawRops(card);
    drawMonochrome(card);
    drawFontSamples(card);
    drawAlignments(card);
    drawClipping(card);
    drawFormatted(card);
    // The exit status is 1 when the file cannot be written. The path goes to standard output only
    // after a successful save.
    if (!SaveBitmapAsPng(card.bitmap(), path.c_str())) {
        std::fprintf(stderr, "gdidemo: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
