// DrawText: formats text into a rectangle. The line breaking is ours and uses the same whole-
// pixel advances as GetTextExtent, so a rectangle measured with DT_CALCRECT holds exactly the
// lines that DrawText then draws, on the screen and on the printer alike.
//
// Rules:
// - "\r\n", "\n" and "\r" each end a line; with DT_SINGLELINE they are dropped and show nothing.
//   A line break at the very end of the text starts no further line; an empty text has no line.
// - & marks a mnemonic: the next character is drawn underlined and the & is not shown; && shows
//   one &; a lone & at the end shows nothing. DT_NOPREFIX shows every & as it is.
// - DT_WORDBREAK breaks lines at blanks (spaces and tabs); the blanks at a break are not drawn.
//   A word longer than the line is not split: it stands on a line of its own and overflows to
//   the right (clipped to the rectangle unless DT_NOCLIP), as classic.
// - DT_EXPANDTABS expands tabs to stops every 8 average character widths, or every n with
//   DT_TABSTOP and n in bits 8-15 of the format (those bits then carry no other flag).
// - DT_VCENTER and DT_BOTTOM place a DT_SINGLELINE text; other texts start at the top.
// - DT_CALCRECT draws nothing: right becomes left + the widest line, bottom top + the lines'
//   height. Either way the result is the height of the text (lines x line height).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/objects.h"

namespace gdi {

namespace {

struct Cell {
    char c;
    bool underlined;
};

struct FormattedLine {
    std::string text;
    std::vector<int> advances;
    std::vector<int> underlined;
    int width = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

class Formatter {
public:
    Formatter(const DeviceContext& dc, const FontRealization& font, UINT format, int tabWidth)
        : m_face(*font.face), m_extra(dc.state.charExtra), m_format(format), m_tabWidth(tabWidth) {}

    int advance(char c, int pen) const {
        if (c == '\t' && (m_format & DT_EXPANDTABS) && m_tabWidth > 0)
            return (pen / m_tabWidth + 1) * m_tabWidth - pen;
        return m_face.advance((unsigned char)c) + m_extra;
    }

    void addLine(const std::vector<Cell>& cells, std::size_t begin, std::size_t end) {
        FormattedLine line;
        for (std::size_t i = begin; i < end; ++i) {
            if (cells[i].underlined) line.underlined.push_back(int(line.text.size()));
            int a = advance(cells[i].c, line.width);
            line.text.push_back(cells[i].c);
            line.advances.push_back(a);
            line.width += a;
        }
        m_lines.push_back(std::move(line));
    }

    void addParagraph(const std::vector<Cell>& cells, int lineWidth) {
        if (!(m_format & DT_WORDBREAK) || (m_format & DT_SINGLELINE)) {
            addLine(cells, 0, cells.size());
            return;
        }
        std::size_t pos = 0;
        const std::size_t n = cells.size();
        if (n == 0) addLine(cells, 0, 0);
        while (pos < n) {
            int pen = 0;
            std::size_t breakAt = 0; // 0: no word has ended on this line yet
            std::size_t i = pos;
            bool broke = false;
            for (; i < n; ++i) {
                const char c = cells[i].c;
                const int a = advance(c, pen);
                if (isBlank(c)) {
                    if (i > pos && !isBlank(cells[i - 1].c)) breakAt = i;
                } else if (pen + a > lineWidth && breakAt > pos) {
                    broke = true;
                    break;
                }
                pen += a;
            }
            if (!broke) {
                addLine(cells, pos, n);
                break;
            }
            addLine(cells, pos, breakAt);
            pos = breakAt;
            while (pos < n && isBlank(cells[pos].c))
                ++pos;
        }
    }

    std::vector<FormattedLine>& lines() { return m_lines; }

private:
    const RealizedFont& m_face;
    int m_extra;
    UINT m_format;
    int m_tabWidth;
    std::vector<FormattedLine> m_lines;
};

std::vector<Cell> cellsOf(const char* text, int length, bool prefixes) {
    std::vector<Cell> cells;
    cells.reserve(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (prefixes && c == '&') {
            if (i + 1 >= length) break;
            const char next = text[++i];
            cells.push_back({next, next != '&'});
            continue;
        }
        cells.push_back({c, false});
    }
    return cells;
}

} // namespace

} // namespace gdi

int DrawText(HDC h, LPCSTR text, int count, RECT* rect, UINT format) {
    gdi::DeviceContext* dc = gdi::findDC(h);
    gdi::FontRealization* font = dc ? gdi::selectedFont(*dc) : nullptr;
    if (!font || !rect) return 0;
    const int length = !text ? 0 : count < 0 ? int(std::strlen(text)) : count;

    int tabChars = 8;
    if (format & DT_TABSTOP) {
        tabChars = int((format >> 8) & 0xFF);
        if (tabChars == 0) tabChars = 8;
        format &= ~0xFF00u;
    }
    const gdi::FontMetrics& m = font->face->metrics();
    const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    const int rectWidth = rect->right - rect->left;

    gdi::Formatter formatter(*dc, *font, format, tabChars * m.aveCharWidth);
    std::vector<gdi::Cell> cells = gdi::cellsOf(text, length, !(format & DT_NOPREFIX));
    if (format & DT_SINGLELINE) {
        std::erase_if(cells, [](const gdi::Cell& cell) { return cell.c == '\r' || cell.c == '\n'; });
        if (!cells.empty()) formatter.addParagraph(cells, rectWidth);
    } else {
        std::vector<gdi::Cell> paragraph;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const char c = cells[i].c;
            if (c != '\r' && c != '\n') {
                paragraph.push_back(cells[i]);
                continue;
            }
            if (c == '\r' && i + 1 < cells.size() && cells[i + 1].c == '\n') ++i;
            formatter.addParagraph(paragraph, rectWidth);
            paragraph.clear();
        }
        if (!paragraph.empty()) formatter.addParagraph(paragraph, rectWidth);
    }

    std::vector<gdi::FormattedLine>& lines = formatter.lines();
    const int height = int(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const gdi::FormattedLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = SHORT(rect->left + widest);
        rect->bottom = SHORT(rect->top + height);
        return height;
    }

    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    for (const gdi::FormattedLine& line : lines) {
        int x = rect->left;
        if (format & DT_RIGHT)
            x = rect->right - line.width;
        else if (format & DT_CENTER)
            x = rect->left + (rectWidth - line.width) / 2;
        gdi::TextLine out;
        out.x = x;
        out.y = y;
        out.text = line.text.data();
        out.count = int(line.text.size());
        out.dx = line.advances.data();
        out.underlined = line.underlined.data();
        out.underlinedCount = int(line.underlined.size());
        out.drawTabs = !(format & DT_EXPANDTABS);
        if (!(format & DT_NOCLIP)) {
            out.options = ETO_CLIPPED;
            out.rect = rect;
        }
        if (gdi::drawTextLine(*dc, out) < 0) break;
        y += lineHeight;
    }
    return height;
}
