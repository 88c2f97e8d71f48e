// The "Edit" control: measuring the font and the lines, the geometry of text positions, the
// scroll bars, the caret, painting with the selection, and scrolling.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/user/controls/edit_internal.h"
#include "platform/user/window_internal.h"

namespace user::controls::edit {

namespace {

constexpr int kTabChars = 8;
constexpr int kTextInset = 2; // pixels between the client edge and the text, left and right

// Draws the characters from..to of a line in pieces between tabs, since TextOut would not move to
// the tab stops. Each piece is placed by its width from the line start, not from `from`, so
// selected and plain parts of one line meet exactly. With aveWidth 8 and narrow letters, "ab",
// tab, "cd" draws "ab" at lineX and "cd" at lineX + 64.
void drawRun(const Edit& e, HDC dc, int lineX, int y, const char* text, int from, int to) {
    std::string run;
    int runStart = from;
    auto flush = [&](int end) {
        if (!run.empty()) TextOut(dc, lineX + widthOf(e, text, runStart), y, run.data(), int(run.size()));
        run.clear();
        runStart = end;
    };
    for (int i = from; i < to; ++i) {
        char c = shown(e, text[i]);
        if (c == '\t') {
            flush(i + 1);
            continue;
        }
        run += c;
    }
    flush(to);
}

} // namespace

// ---- measuring ------------------------------------------------------------------------------

HFONT effectiveFont(const Edit& e) {
    return e.font ? e.font : HFONT(GetStockObject(SYSTEM_FONT));
}

void measureFont(Edit& e) {
    HDC dc = GetDC(e.hwnd);
    HFONT old = SelectObject(dc, effectiveFont(e));
    // Fills the whole table, one width for each byte value, so widthOf needs no device context
    // later.
    GetCharWidth(dc, 0, 255, e.charWidths);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // Both values are kept at 1 or more because the line height and the tab width made from
    // aveWidth are used as divisors.
    e.lineHeight = std::max<int>(1, tm.tmHeight);
    e.aveWidth = std::max<int>(1, tm.tmAveCharWidth);
    SelectObject(dc, old);
    ReleaseDC(e.hwnd, dc);
}

// Measuring and drawing both go through here, so the positions match what is painted. With a
// password character a tab is replaced as well and no longer jumps to a tab stop.
char shown(const Edit& e, char c) {
    return e.passwordChar ? e.passwordChar : c;
}

// Width of `count` characters from a line start, tabs at every kTabChars average characters.
int widthOf(const Edit& e, const char* text, int count) {
    int x = 0;
    const int tab = kTabChars * e.aveWidth;
    for (int i = 0; i < count; ++i) {
        char c = shown(e, text[i]);
        // Moves to the next stop strictly to the right: with a tab width of 64, x 10 gives 64, and
        // x 64 gives 128.
        if (c == '\t')
            x = (x / tab + 1) * tab;
        else
            x += e.charWidths[static_cast<unsigned char>(c)];
    }
    return x;
}

RECT formatRect(const Edit& e) {
    RECT r;
    GetClientRect(e.hwnd, &r);
    // A pixel of the field inside the border, and one for the blank column that the classic
    // bitmap faces kept at the left of each character cell: the text stands as clear of the
    // border as it did on those faces, whatever the face in use.
    InflateRect(&r, -kTextInset, 0);
    // A single line is centred vertically: a client height of 24 and a line height of 16 give top
    // 4 and bottom 20. In a field lower than the line the top stays and the bottom is cut to the
    // client area.
    if (!e.multiLine()) {
        int h = r.bottom - r.top;
        if (h > e.lineHeight) r.top = SHORT((h - e.lineHeight) / 2);
        r.bottom = SHORT(std::min<int>(r.bottom, r.top + e.lineHeight));
    }
    // The inset can cross the edges of a very narrow window; the width then becomes 0 instead of
    // negative.
    if (r.right < r.left) r.right = r.left;
    return r;
}

int visibleLines(const Edit& e) {
    RECT f = formatRect(e);
    return std::max(1, (f.bottom - f.top) / e.lineHeight);
}

// The model keeps this function and calls it again on its own after text changes, so the Edit must
// stay at the same address as long as its model is used. A wrap width of 0 means breaks at CR LF
// only.
void relayout(Edit& e) {
    RECT f = formatRect(e);
    Edit* self = &e;
    e.model.layout([self](const char* t, int n) { return widthOf(*self, t, n); },
                   e.wraps() ? f.right - f.left : 0);
}

int lineWidth(const Edit& e, int line) {
    const EditLine& l = e.model.lines()[std::size_t(line)];
    return widthOf(e, e.model.text().data() + l.start, l.length);
}

// Where the text of a line starts in client coordinates, alignment and scrolling included.
int lineOriginX(const Edit& e, int line) {
    RECT f = formatRect(e);
    int x = f.left - e.xOffset;
    DWORD align = e.style & (ES_CENTER | ES_RIGHT);
    if (align) {
        int room = (f.right - f.left) - lineWidth(e, line);
        // A line wider than the field gets no alignment shift and starts at the left, so that
        // xOffset can reach all of it. With 40 pixels to spare, right alignment adds 40 and
        // centring 20.
        if (room > 0) x += (align & ES_RIGHT) ? room : room / 2;
    }
    return x;
}

void pointOfIndex(const Edit& e, int index, int& x, int& y) {
    int line = e.model.lineFromChar(index);
    // At a soft break the caret belongs to the start of the next line.
    const EditLine& l = e.model.lines()[std::size_t(line)];
    // An index inside the line end is drawn at the end of the visible characters.
    int col = std::min(index - l.start, l.length);
    x = lineOriginX(e, line) + widthOf(e, e.model.text().data() + l.start, col);
    // The result may lie outside the field when the line is scrolled away; placeCaret checks for
    // that.
    y = formatRect(e).top + (line - e.firstLine) * e.lineHeight;
}

int indexAtPoint(const Edit& e, int x, int y) {
    RECT f = formatRect(e);
    // A point above the text counts as the line before the first shown one, which lets a position
    // above the field reach hidden lines. The -1 is explicit because dividing a small negative
    // distance would round to 0.
    int line = e.firstLine + (y >= f.top ? (y - f.top) / e.lineHeight : -1);
    line = std::clamp(line, 0, e.model.lineCount() - 1);
    const EditLine& l = e.model.lines()[std::size_t(line)];
    const char* text = e.model.text().data() + l.start;
    int origin = lineOriginX(e, line);
    int before = 0;
    for (int i = 0; i < l.length; ++i) {
        int after = widthOf(e, text, i + 1);
        // The middle of a character decides: for one from 0 to 10 pixels, x 4 gives the index
        // before it and x 5 the index after it.
        if (x < origin + (before + after) / 2) return l.start + i;
        before = after;
    }
    return l.start + l.length;
}

// ---- scrolling and the caret ------------------------------------------------------------------

int maxLineWidth(const Edit& e) {
    int w = 0;
    for (int i = 0; i < e.model.lineCount(); ++i)
        w = std::max(w, lineWidth(e, i));
    return w;
}

void updateScrollBars(Edit& e) {
    if (e.style & WS_VSCROLL) {
        // The upper end is at least 1, because a range of 0 to 0 would hide the scroll bar.
        SetScrollRange(e.hwnd, SB_VERT, 0, std::max(1, e.model.lineCount() - 1), FALSE);
        SetScrollPos(e.hwnd, SB_VERT, e.firstLine, TRUE);
    }
    if (e.style & WS_HSCROLL) {
        RECT f = formatRect(e);
        SetScrollRange(e.hwnd, SB_HORZ, 0, std::max(1, maxLineWidth(e) - (f.right - f.left) / 2), FALSE);
        SetScrollPos(e.hwnd, SB_HORZ, e.xOffset, TRUE);
    }
}

void placeCaret(Edit& e) {
    if (!e.focus) return;
    int x, y;
    pointOfIndex(e, e.model.caret(), x, y);
    RECT f = formatRect(e);
    // The caret may hang below the field by up to half a line before it counts as out of view.
    // With line height 16 and bottom 100, a caret at y 90 still shows. Outside the field it is
    // parked at -100, -100 rather than hidden, so no count of hide and show calls has to be kept.
    if (y < f.top || y + e.lineHeight > f.bottom + e.lineHeight / 2 || x < f.left - 1 || x > f.right) {
        x = -100;
        y = -100;
    }
    SetCaretPos(x, y);
}

// Scrolls so that the caret shows; true when the view moved.
bool scrollCaretIntoView(Edit& e) {
    bool moved = false;
    const int line = e.model.lineFromChar(e.model.caret());
    if (e.multiLine()) {
        const int visible = visibleLines(e);
        int first = e.firstLine;
        if (line < first)
            first = line;
        else if (line >= first + visible)
            first = line - visible + 1;
        first = std::clamp(first, 0, std::max(0, e.model.lineCount() - 1));
        if (first != e.firstLine) {
            e.firstLine = first;
            moved = true;
        }
    } else {
        e.firstLine = 0;
    }
    // Wrapped text has no horizontal scrolling. Otherwise the view jumps by a third of the width
    // past the caret, so that typing at the edge does not scroll at each character: with width 90,
    // offset 0 and the caret at 100, the offset becomes 40 and the caret shows at 60.
    if (!e.wraps()) {
        RECT f = formatRect(e);
        const int width = f.right - f.left;
        const EditLine& l = e.model.lines()[std::size_t(line)];
        int x = widthOf(e, e.model.text().data() + l.start, e.model.caret() - l.start);
        int offset = e.xOffset;
        if (x < offset)
            offset = std::max(0, x - width / 3);
        else if (x > offset + width - 1)
            offset = x - width + width / 3;
        if (width <= 0) offset = 0;
        if (offset != e.xOffset) {
            e.xOffset = offset;
            moved = true;
        }
    }
    return moved;
}

// ---- painting ---------------------------------------------------------------------------------

void paint(Edit& e, HDC dc) {
    RECT client;
    GetClientRect(e.hwnd, &client);
    // The matching RestoreDC takes back the font, colours, background mode and clip set below.
    int saved = SaveDC(dc);
    HBRUSH background = GetControlBrush(e.hwnd, dc, CTLCOLOR_EDIT);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &client, background);
    const bool enabled = IsWindowEnabled(e.hwnd) != FALSE;
    // Read after GetControlBrush, so a text colour that call leaves in the device context is the
    // one used.
    const COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SelectObject(dc, effectiveFont(e));
    SetBkMode(dc, TRANSPARENT);
    RECT f = formatRect(e);
    RECT clip = f;
    // A single line may use the full client height, so glyphs taller than the line rectangle are
    // not cut off at its edges.
    if (!e.multiLine()) clip = {f.left, client.top, f.right, client.bottom};
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const bool showSelection = e.model.hasSelection() && (e.focus || (e.style & ES_NOHIDESEL));
    const int selStart = e.model.selectionStart(), selEnd = e.model.selectionEnd();
    const std::string& text = e.model.text();
    // One line more than fits, for a line partly visible at the bottom.
    const int last = std::min(e.model.lineCount(), e.firstLine + visibleLines(e) + 1);
    for (int line = e.firstLine; line < last; ++line) {
        const EditLine& l = e.model.lines()[std::size_t(line)];
        const int y = f.top + (line - e.firstLine) * e.lineHeight;
        const int x = lineOriginX(e, line);
        const char* lineText = text.data() + l.start;
        SetTextColor(dc, textColor);
        // Turns the selection into columns of this line. For a line at 10 with 5 characters and a
        // selection of 12 to 30, a is 2 and b is 5: columns 0 to 2 are drawn plain and 2 to 5
        // highlighted. Without a shown selection a and b both become the length, and the first
        // drawRun draws everything.
        int a = std::clamp(selStart - l.start, 0, l.length), b = std::clamp(selEnd - l.start, 0, l.length);
        if (!showSelection) a = b = l.length;
        drawRun(e, dc, x, y, lineText, 0, a);
        drawRun(e, dc, x, y, lineText, b, l.length);
        if (a < b) {
            RECT sel{SHORT(x + widthOf(e, lineText, a)), SHORT(y), SHORT(x + widthOf(e, lineText, b)),
                     SHORT(y + e.lineHeight)};
            FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            drawRun(e, dc, x, y, lineText, a, b);
        }
    }
    RestoreDC(dc, saved);
}

// ---- scrolling by message ----------------------------------------------------------------------

void scrollLines(Edit& e, int delta) {
    if (!e.multiLine()) return;
    // The last line may scroll up to the top of the field, so the limit is the line count less
    // one, not less a page.
    int first = std::clamp(e.firstLine + delta, 0, std::max(0, e.model.lineCount() - 1));
    if (first == e.firstLine) return;
    e.firstLine = first;
    updateScrollBars(e);
    refresh(e);
}

void scrollPixels(Edit& e, int delta) {
    if (e.wraps()) return;
    int offset = std::clamp(e.xOffset + delta, 0, std::max(0, maxLineWidth(e)));
    if (offset == e.xOffset) return;
    e.xOffset = offset;
    updateScrollBars(e);
    refresh(e);
}

LRESULT onVScroll(Edit& e, UINT code, int pos) {
    const int before = e.firstLine;
    // A page keeps one line of the old view in sight.
    const int page = std::max(1, visibleLines(e) - 1);
    switch (code) {
    case SB_LINEUP: scrollLines(e, -1); break;
    case SB_LINEDOWN: scrollLines(e, 1); break;
    case SB_PAGEUP: scrollLines(e, -page); break;
    case SB_PAGEDOWN: scrollLines(e, page); break;
    case SB_TOP: scrollLines(e, -e.firstLine); break;
    // The line count is deliberately too large a step; scrollLines clamps it to the last line.
    case SB_BOTTOM: scrollLines(e, e.model.lineCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollLines(e, pos - e.firstLine); break;
    default: break;
    }
    if (e.firstLine != before) notify(e, EN_VSCROLL);
    // The number of lines really moved, negative for upwards and 0 at either end.
    return e.firstLine - before;
}

void onHScroll(Edit& e, UINT code, int pos) {
    const int before = e.xOffset;
    RECT f = formatRect(e);
    switch (code) {
    case SB_LINELEFT: scrollPixels(e, -e.aveWidth); break;
    case SB_LINERIGHT: scrollPixels(e, e.aveWidth); break;
    case SB_PAGELEFT: scrollPixels(e, -(f.right - f.left) / 2); break;
    case SB_PAGERIGHT: scrollPixels(e, (f.right - f.left) / 2); break;
    case SB_LEFT: scrollPixels(e, -e.xOffset); break;
    case SB_RIGHT: scrollPixels(e, maxLineWidth(e)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollPixels(e, pos - e.xOffset); break;
    default: break;
    }
    // The parent hears of a scroll only when the offset changed, not for a request at the end of
    // the range.
    if (e.xOffset != before) notify(e, EN_HSCROLL);
}

} // namespace user::controls::edit
