// The "Edit" control, single-line and multi-line: the window around the editing model
// (edit_model.h): painting with the selection and the caret, the mouse and the keys, the
// clipboard, the scroll bars and the EM_ messages.
//
// After every change of the text the parent gets EN_UPDATE before the field repaints and
// EN_CHANGE after it, as classic.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/strings.h"
#include "user/controls/edit_model.h"
#include "user/internal.h"

namespace user::controls {

namespace {

constexpr LRESULT kDlgcWantArrows = 0x0001;
constexpr LRESULT kDlgcWantAllKeys = 0x0004;
constexpr LRESULT kDlgcHasSetSel = 0x0008;
constexpr LRESULT kDlgcWantChars = 0x0080;

constexpr UINT kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 100;
constexpr int kTabChars = 8;

struct Edit {
    HWND hwnd;
    DWORD style = 0;
    EditModel model;
    char passwordChar = 0;
    HFONT font;
    int charWidths[256] = {};
    int lineHeight = 16;
    int aveWidth = 8;
    int firstLine = 0;
    int xOffset = 0; // pixels scrolled to the left
    int goalX = -1;  // the column that up and down keep
    bool focus = false;
    bool selecting = false;
    char swallowChar = 0; // the control character of a shortcut already handled on its key

    explicit Edit(EditKind kind) : model(kind) {}
    bool multiLine() const { return model.kind() == EditKind::MultiLine; }
    bool readOnly() const { return (style & ES_READONLY) != 0; }
    bool wraps() const { return multiLine() && !(style & WS_HSCROLL) && !(style & ES_AUTOHSCROLL); }
};

std::unordered_map<WORD, std::unique_ptr<Edit>>& edits() {
    static std::unordered_map<WORD, std::unique_ptr<Edit>> map;
    return map;
}

Edit* editOf(HWND hwnd) {
    auto it = edits().find(hwnd.value());
    return it == edits().end() ? nullptr : it->second.get();
}

void notify(Edit& e, UINT code) {
    HWND parent = GetParent(e.hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(e.hwnd)), MAKELPARAM(e.hwnd.value(), WORD(code)));
}

// ---- measuring ------------------------------------------------------------------------------

HFONT effectiveFont(const Edit& e) {
    return e.font ? e.font : HFONT(GetStockObject(SYSTEM_FONT));
}

void measureFont(Edit& e) {
    HDC dc = GetDC(e.hwnd);
    HFONT old = SelectObject(dc, effectiveFont(e));
    GetCharWidth(dc, 0, 255, e.charWidths);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    e.lineHeight = std::max<int>(1, tm.tmHeight);
    e.aveWidth = std::max<int>(1, tm.tmAveCharWidth);
    SelectObject(dc, old);
    ReleaseDC(e.hwnd, dc);
}

char shown(const Edit& e, char c) {
    return e.passwordChar ? e.passwordChar : c;
}

// Width of `count` characters from a line start, tabs at every kTabChars average characters.
int widthOf(const Edit& e, const char* text, int count) {
    int x = 0;
    const int tab = kTabChars * e.aveWidth;
    for (int i = 0; i < count; ++i) {
        char c = shown(e, text[i]);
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
    InflateRect(&r, -1, 0);
    if (!e.multiLine()) {
        int h = r.bottom - r.top;
        if (h > e.lineHeight) r.top = SHORT((h - e.lineHeight) / 2);
        r.bottom = SHORT(std::min<int>(r.bottom, r.top + e.lineHeight));
    }
    if (r.right < r.left) r.right = r.left;
    return r;
}

int visibleLines(const Edit& e) {
    RECT f = formatRect(e);
    return std::max(1, (f.bottom - f.top) / e.lineHeight);
}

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
        if (room > 0) x += (align & ES_RIGHT) ? room : room / 2;
    }
    return x;
}

void pointOfIndex(const Edit& e, int index, int& x, int& y) {
    int line = e.model.lineFromChar(index);
    // At a soft break the caret belongs to the start of the next line.
    const EditLine& l = e.model.lines()[std::size_t(line)];
    int col = std::min(index - l.start, l.length);
    x = lineOriginX(e, line) + widthOf(e, e.model.text().data() + l.start, col);
    y = formatRect(e).top + (line - e.firstLine) * e.lineHeight;
}

int indexAtPoint(const Edit& e, int x, int y) {
    RECT f = formatRect(e);
    int line = e.firstLine + (y >= f.top ? (y - f.top) / e.lineHeight : -1);
    line = std::clamp(line, 0, e.model.lineCount() - 1);
    const EditLine& l = e.model.lines()[std::size_t(line)];
    const char* text = e.model.text().data() + l.start;
    int origin = lineOriginX(e, line);
    int before = 0;
    for (int i = 0; i < l.length; ++i) {
        int after = widthOf(e, text, i + 1);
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

void refresh(Edit& e) {
    InvalidateRect(e.hwnd, nullptr, FALSE);
    placeCaret(e);
}

// After a change of the text: the classic order of EN_UPDATE, the repaint, EN_CHANGE.
void textChanged(Edit& e) {
    HWND hwnd = e.hwnd;
    scrollCaretIntoView(e);
    updateScrollBars(e);
    notify(e, EN_UPDATE);
    if (!editOf(hwnd)) return;
    refresh(e);
    UpdateWindow(hwnd);
    notify(e, EN_CHANGE);
}

void selectionChanged(Edit& e) {
    scrollCaretIntoView(e);
    updateScrollBars(e);
    refresh(e);
}

void refuse(Edit& e) {
    MessageBeep(0);
    notify(e, EN_MAXTEXT);
}

// Replaces the selection as the user does; false when nothing changed.
bool userReplace(Edit& e, std::string text, UndoStep step) {
    if (e.style & ES_UPPERCASE) AnsiUpperBuff(text.data(), UINT(text.size()));
    if (e.style & ES_LOWERCASE) AnsiLowerBuff(text.data(), UINT(text.size()));
    EditModel before = e.model;
    InsertResult r = e.model.replaceSelection(text, step);
    if (r == InsertResult::Refused) {
        refuse(e);
        return false;
    }
    if (!e.multiLine() && !(e.style & ES_AUTOHSCROLL)) {
        // Without horizontal scrolling a single-line field takes only what fits.
        RECT f = formatRect(e);
        if (lineWidth(e, 0) > f.right - f.left) {
            e.model = before;
            relayout(e);
            refuse(e);
            return false;
        }
    }
    if (e.multiLine() && !(e.style & (ES_AUTOVSCROLL | WS_VSCROLL)) &&
        e.model.lineCount() > visibleLines(e) && e.model.lineCount() > before.lineCount()) {
        // Without vertical scrolling a multi-line field takes only the lines it shows.
        e.model = before;
        relayout(e);
        refuse(e);
        return false;
    }
    if (r == InsertResult::Truncated) refuse(e);
    textChanged(e);
    return true;
}

// ---- the clipboard ----------------------------------------------------------------------------

void copySelection(Edit& e) {
    if (!e.model.hasSelection() || e.passwordChar) return;
    std::string text = e.model.selectedText();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    if (!block) return;
    if (char* p = static_cast<char*>(GlobalLock(block))) {
        std::copy(text.begin(), text.end(), p);
        p[text.size()] = 0;
        GlobalUnlock(block);
    }
    if (!OpenClipboard(e.hwnd)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, HANDLE(block.value()))) GlobalFree(block);
    CloseClipboard();
}

void paste(Edit& e) {
    if (e.readOnly()) {
        MessageBeep(0);
        return;
    }
    if (!OpenClipboard(e.hwnd)) return;
    std::string text;
    bool have = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        HGLOBAL block{data.value()};
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            text = std::string(p, strnlen(p, GlobalSize(block)));
            GlobalUnlock(block);
            have = true;
        }
    }
    CloseClipboard();
    if (have) userReplace(e, text, UndoStep::New);
}

void cut(Edit& e) {
    if (e.readOnly() || !e.model.hasSelection() || e.passwordChar) return;
    copySelection(e);
    userReplace(e, "", UndoStep::New);
}

void clearSelection(Edit& e) {
    if (e.readOnly() || !e.model.hasSelection()) return;
    userReplace(e, "", UndoStep::New);
}

void undo(Edit& e) {
    if (e.readOnly() || !e.model.undo()) return;
    relayout(e);
    textChanged(e);
}

// ---- painting ---------------------------------------------------------------------------------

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

void paint(Edit& e, HDC dc) {
    RECT client;
    GetClientRect(e.hwnd, &client);
    int saved = SaveDC(dc);
    HBRUSH background = GetControlBrush(e.hwnd, dc, CTLCOLOR_EDIT);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &client, background);
    const bool enabled = IsWindowEnabled(e.hwnd) != FALSE;
    const COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SelectObject(dc, effectiveFont(e));
    SetBkMode(dc, TRANSPARENT);
    RECT f = formatRect(e);
    RECT clip = f;
    if (!e.multiLine()) clip = {f.left, client.top, f.right, client.bottom};
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const bool showSelection = e.model.hasSelection() && (e.focus || (e.style & ES_NOHIDESEL));
    const int selStart = e.model.selectionStart(), selEnd = e.model.selectionEnd();
    const std::string& text = e.model.text();
    const int last = std::min(e.model.lineCount(), e.firstLine + visibleLines(e) + 1);
    for (int line = e.firstLine; line < last; ++line) {
        const EditLine& l = e.model.lines()[std::size_t(line)];
        const int y = f.top + (line - e.firstLine) * e.lineHeight;
        const int x = lineOriginX(e, line);
        const char* lineText = text.data() + l.start;
        SetTextColor(dc, textColor);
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
    const int page = std::max(1, visibleLines(e) - 1);
    switch (code) {
    case SB_LINEUP: scrollLines(e, -1); break;
    case SB_LINEDOWN: scrollLines(e, 1); break;
    case SB_PAGEUP: scrollLines(e, -page); break;
    case SB_PAGEDOWN: scrollLines(e, page); break;
    case SB_TOP: scrollLines(e, -e.firstLine); break;
    case SB_BOTTOM: scrollLines(e, e.model.lineCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollLines(e, pos - e.firstLine); break;
    default: break;
    }
    if (e.firstLine != before) notify(e, EN_VSCROLL);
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
    if (e.xOffset != before) notify(e, EN_HSCROLL);
}

// ---- keys -------------------------------------------------------------------------------------

// SHIFT and CONTROL as the keys that reached the field say, in step with the keys that follow
// them in the queue (the key table may already be ahead of the queue).
struct Modifiers {
    bool shift = false;
    bool control = false;
};
Modifiers g_modifiers;

void noteModifier(WPARAM key, bool down) {
    if (key == WPARAM(VK_SHIFT)) g_modifiers.shift = down;
    if (key == WPARAM(VK_CONTROL)) g_modifiers.control = down;
}

int stepLeft(const Edit& e, int p) {
    const std::string& t = e.model.text();
    if (p >= 2 && t[std::size_t(p - 1)] == '\n' && t[std::size_t(p - 2)] == '\r') return p - 2;
    return std::max(0, p - 1);
}

int stepRight(const Edit& e, int p) {
    const std::string& t = e.model.text();
    if (p + 1 < int(t.size()) && t[std::size_t(p)] == '\r' && t[std::size_t(p + 1)] == '\n') return p + 2;
    return std::min(int(t.size()), p + 1);
}

void moveTo(Edit& e, int position, bool extend, bool keepGoal = false) {
    e.model.moveCaret(position, extend);
    if (!keepGoal) e.goalX = -1;
    selectionChanged(e);
}

void moveVertically(Edit& e, int lines, bool extend) {
    int x, y;
    pointOfIndex(e, e.model.caret(), x, y);
    if (e.goalX < 0) e.goalX = x;
    int line = std::clamp(e.model.lineFromChar(e.model.caret()) + lines, 0, e.model.lineCount() - 1);
    RECT f = formatRect(e);
    int targetY = f.top + (line - e.firstLine) * e.lineHeight;
    int index = indexAtPoint(e, e.goalX, targetY);
    if (line < e.firstLine || line >= e.firstLine + visibleLines(e)) {
        // indexAtPoint clamps to visible lines: find the column on the line itself.
        int saveFirst = e.firstLine;
        e.firstLine = line;
        index = indexAtPoint(e, e.goalX, f.top);
        e.firstLine = saveFirst;
    }
    moveTo(e, index, extend, true);
}

LRESULT onChar(Edit& e, WPARAM wParam);

LRESULT onKeyDown(Edit& e, WPARAM key) {
    noteModifier(key, true);
    const bool shift = g_modifiers.shift, control = g_modifiers.control;
    if (control && !shift && (key == 'X' || key == 'C' || key == 'V' || key == 'Z')) {
        // The editing shortcuts act on the key; the control character it may also type is dropped.
        const char typed = char(key - 'A' + 1);
        e.swallowChar = 0;
        onChar(e, WPARAM(static_cast<unsigned char>(typed)));
        e.swallowChar = typed;
        return 0;
    }
    const int caret = e.model.caret();
    const int line = e.model.lineFromChar(caret);
    switch (key) {
    case VK_LEFT:
        if (!shift && e.model.hasSelection() && !control)
            moveTo(e, e.model.selectionStart(), false);
        else
            moveTo(e, control ? e.model.previousWordStart(caret) : stepLeft(e, caret), shift);
        return 0;
    case VK_RIGHT:
        if (!shift && e.model.hasSelection() && !control)
            moveTo(e, e.model.selectionEnd(), false);
        else
            moveTo(e, control ? e.model.nextWordStart(caret) : stepRight(e, caret), shift);
        return 0;
    case VK_UP:
        if (e.multiLine())
            moveVertically(e, -1, shift);
        else
            moveTo(e, stepLeft(e, caret), shift);
        return 0;
    case VK_DOWN:
        if (e.multiLine())
            moveVertically(e, 1, shift);
        else
            moveTo(e, stepRight(e, caret), shift);
        return 0;
    case VK_PRIOR:
        if (e.multiLine()) moveVertically(e, -std::max(1, visibleLines(e) - 1), shift);
        return 0;
    case VK_NEXT:
        if (e.multiLine()) moveVertically(e, std::max(1, visibleLines(e) - 1), shift);
        return 0;
    case VK_HOME: moveTo(e, control ? 0 : e.model.lineIndex(line), shift); return 0;
    case VK_END:
        moveTo(e, control ? e.model.length() : e.model.lineIndex(line) + e.model.lineLength(line), shift);
        return 0;
    case VK_DELETE:
        if (e.readOnly()) {
            MessageBeep(0);
            return 0;
        }
        if (shift)
            cut(e);
        else if (e.model.hasSelection())
            clearSelection(e);
        else if (caret < e.model.length()) {
            e.model.deleteForward();
            textChanged(e);
        }
        return 0;
    case VK_INSERT:
        if (control)
            copySelection(e);
        else if (shift)
            paste(e);
        return 0;
    default: return 0;
    }
}

LRESULT onChar(Edit& e, WPARAM wParam) {
    const char c = char(wParam & 0xFF);
    if (e.swallowChar) {
        char swallowed = e.swallowChar;
        e.swallowChar = 0;
        if (c == swallowed) return 0;
    }
    switch (c) {
    case 0x03: copySelection(e); return 0; // Ctrl+C
    case 0x16: paste(e); return 0;         // Ctrl+V
    case 0x18: cut(e); return 0;           // Ctrl+X
    case 0x1A: undo(e); return 0;          // Ctrl+Z
    case 0x08:                             // Backspace
        if (e.readOnly()) {
            MessageBeep(0);
            return 0;
        }
        if (e.model.hasSelection())
            clearSelection(e);
        else if (e.model.caret() > 0) {
            e.model.deleteBackward();
            textChanged(e);
        }
        return 0;
    case '\r':
    case '\n':
        if (!e.multiLine()) return 0;
        break;
    case '\t':
        if (!e.multiLine()) return 0;
        break;
    default:
        if (static_cast<unsigned char>(c) < 0x20) return 0;
        break;
    }
    if (e.readOnly()) {
        MessageBeep(0);
        return 0;
    }
    std::string text = (c == '\r' || c == '\n') ? std::string("\r\n") : std::string(1, c);
    userReplace(e, text, UndoStep::Typing);
    return 0;
}

// ---- the mouse --------------------------------------------------------------------------------

void selectTo(Edit& e, int x, int y) {
    int index = indexAtPoint(e, x, y);
    if (index != e.model.caret()) {
        e.model.moveCaret(index, true);
        selectionChanged(e);
    }
}

void autoScrollStep(Edit& e) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(e.hwnd, &p);
    RECT f = formatRect(e);
    if (e.multiLine()) {
        if (p.y < f.top)
            scrollLines(e, -1);
        else if (p.y >= f.bottom)
            scrollLines(e, 1);
    }
    if (!e.wraps()) {
        if (p.x < f.left)
            scrollPixels(e, -e.aveWidth);
        else if (p.x >= f.right)
            scrollPixels(e, e.aveWidth);
    }
    int x = std::clamp<int>(p.x, f.left, f.right);
    int y = std::clamp<int>(p.y, f.top, f.bottom - 1);
    selectTo(e, x, y);
}

// ---- messages ----------------------------------------------------------------------------------

void setStyleBit(Edit& e, DWORD bit, bool on) {
    DWORD style = DWORD(GetWindowLong(e.hwnd, GWL_STYLE));
    style = on ? (style | bit) : (style & ~bit);
    SetWindowLong(e.hwnd, GWL_STYLE, LONG_PTR(style));
    e.style = style;
}

LRESULT onEditMessage(Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
    EditModel& m = e.model;
    switch (message) {
    case EM_GETSEL: return LRESULT(MAKELONG(WORD(m.selectionStart()), WORD(m.selectionEnd())));
    case EM_SETSEL: {
        int start = LOWORD(DWORD(lParam)), end = HIWORD(DWORD(lParam));
        if (start == 0xFFFF) start = end = m.caret();
        if (end == 0xFFFF || end > m.length()) end = m.length();
        m.setSelection(start, end);
        e.goalX = -1;
        selectionChanged(e);
        return TRUE;
    }
    case EM_REPLACESEL: {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        InsertResult r = m.replaceSelection(text ? text : "", UndoStep::New);
        if (r == InsertResult::Refused) {
            refuse(e);
            return 0;
        }
        if (r == InsertResult::Truncated) refuse(e);
        textChanged(e);
        return 0;
    }
    case EM_SETPASSWORDCHAR:
        if (e.multiLine()) return 0;
        e.passwordChar = char(wParam & 0xFF);
        setStyleBit(e, ES_PASSWORD, e.passwordChar != 0);
        relayout(e);
        selectionChanged(e);
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(e.passwordChar);
    case EM_LIMITTEXT: m.setLimit(int(WORD(wParam))); return 0;
    case EM_GETLINECOUNT: return m.lineCount();
    case EM_LINEINDEX: {
        int line = int(SHORT(WORD(wParam)));
        if (line < 0) line = m.lineFromChar(m.caret());
        return m.lineIndex(line);
    }
    case EM_LINELENGTH: {
        int index = int(SHORT(WORD(wParam)));
        if (index < 0) {
            // The characters of the selected lines that are not selected.
            int a = m.lineFromChar(m.selectionStart()), b = m.lineFromChar(m.selectionEnd());
            return (m.selectionStart() - m.lineIndex(a)) +
                   (m.lineIndex(b) + m.lineLength(b) - m.selectionEnd());
        }
        return m.lineLength(m.lineFromChar(index));
    }
    case EM_LINEFROMCHAR: {
        int index = int(SHORT(WORD(wParam)));
        return m.lineFromChar(index < 0 ? m.selectionStart() : index);
    }
    case EM_GETLINE: {
        int line = int(wParam);
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || line < 0 || line >= m.lineCount()) return 0;
        int size = static_cast<unsigned char>(buffer[0]) | (static_cast<unsigned char>(buffer[1]) << 8);
        int n = std::min(size, m.lineLength(line));
        std::copy_n(m.text().data() + m.lineIndex(line), n, buffer);
        return n;
    }
    case EM_SCROLL: {
        if (!e.multiLine()) return 0;
        int moved = int(onVScroll(e, UINT(wParam), 0));
        return LRESULT(MAKELONG(WORD(SHORT(moved)), TRUE));
    }
    case EM_LINESCROLL:
        scrollLines(e, SHORT(LOWORD(DWORD(lParam))));
        scrollPixels(e, SHORT(HIWORD(DWORD(lParam))) * e.aveWidth);
        return TRUE;
    case EM_GETFIRSTVISIBLELINE: return e.multiLine() ? e.firstLine : 0;
    case EM_CANUNDO: return m.canUndo();
    case EM_UNDO:
    case WM_UNDO: {
        bool could = m.canUndo();
        undo(e);
        return could;
    }
    case EM_EMPTYUNDOBUFFER: m.emptyUndo(); return 0;
    case EM_SETREADONLY: setStyleBit(e, ES_READONLY, wParam != 0); return TRUE;
    case EM_GETMODIFY: return m.modified();
    case EM_SETMODIFY: m.setModified(wParam != 0); return 0;
    case EM_GETRECT: {
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = formatRect(e);
        return 0;
    }
    case EM_GETHANDLE:
    case EM_SETHANDLE:
    case EM_FMTLINES:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETTABSTOPS:
    case EM_SETWORDBREAK:
    case EM_SETWORDBREAKPROC:
    case EM_GETWORDBREAKPROC:
    case EM_GETTHUMB: return 0; // FIXME: not needed by the system yet
    default: return 0;
    }
}

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        auto edit =
            std::make_unique<Edit>((style & ES_MULTILINE) ? EditKind::MultiLine : EditKind::SingleLine);
        edit->hwnd = hwnd;
        edit->style = style;
        if ((style & ES_PASSWORD) && !(style & ES_MULTILINE)) edit->passwordChar = '*';
        edits()[hwnd.value()] = std::move(edit);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Edit* ep = editOf(hwnd);
    if (!ep) return DefWindowProc(hwnd, message, wParam, lParam);
    Edit& e = *ep;
    if (message >= EM_GETSEL && message <= EM_GETPASSWORDCHAR)
        return onEditMessage(e, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        e.style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        measureFont(e);
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        relayout(e);
        e.model.setText(cs && cs->lpszName ? cs->lpszName : "");
        updateScrollBars(e);
        return 0;
    }
    case WM_NCDESTROY: edits().erase(hwnd.value()); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(e, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE:
        relayout(e);
        scrollCaretIntoView(e);
        updateScrollBars(e);
        refresh(e);
        return 0;
    case WM_SETFONT:
        e.font = HFONT(WORD(wParam));
        measureFont(e);
        relayout(e);
        if (e.focus) {
            DestroyCaret();
            CreateCaret(hwnd, HBITMAP(), 1, e.lineHeight);
            ShowCaret(hwnd);
        }
        scrollCaretIntoView(e);
        updateScrollBars(e);
        if (LOWORD(DWORD(lParam))) refresh(e);
        return 0;
    case WM_GETFONT: return e.font.value();
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        e.model.setText(text ? text : "");
        e.firstLine = 0;
        e.xOffset = 0;
        textChanged(e);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto buffer = reinterpret_cast<LPSTR>(lParam);
        int size = int(wParam);
        if (!buffer || size <= 0) return 0;
        int n = std::min(size - 1, e.model.length());
        std::copy_n(e.model.text().data(), n, buffer);
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return e.model.length();
    case WM_CUT: cut(e); return 0;
    case WM_COPY: copySelection(e); return 0;
    case WM_PASTE: paste(e); return 0;
    case WM_CLEAR: clearSelection(e); return 0;
    case WM_SETFOCUS:
        g_modifiers = {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
        e.focus = true;
        CreateCaret(hwnd, HBITMAP(), 1, e.lineHeight);
        placeCaret(e);
        ShowCaret(hwnd);
        refresh(e);
        notify(e, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e.focus = false;
        DestroyCaret();
        refresh(e);
        notify(e, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = kDlgcWantChars | kDlgcHasSetSel | kDlgcWantArrows;
        if (e.multiLine() && (e.style & ES_WANTRETURN)) code |= kDlgcWantAllKeys;
        return code;
    }
    case WM_KEYDOWN: return onKeyDown(e, wParam);
    case WM_KEYUP: noteModifier(wParam, false); return 0;
    case WM_CHAR: return onChar(e, wParam);
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if (!editOf(hwnd)) return 0;
        int index = indexAtPoint(e, SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam))));
        e.model.moveCaret(index, (wParam & MK_SHIFT) != 0);
        e.goalX = -1;
        e.selecting = true;
        SetCapture(hwnd);
        selectionChanged(e);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        int start, end;
        e.model.wordAt(indexAtPoint(e, SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))), start,
                       end);
        e.model.setSelection(start, end);
        selectionChanged(e);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e.selecting && GetCapture() == hwnd) {
            int x = SHORT(LOWORD(DWORD(lParam))), y = SHORT(HIWORD(DWORD(lParam)));
            RECT f = formatRect(e);
            bool outside = (e.multiLine() && (y < f.top || y >= f.bottom)) || x < f.left || x >= f.right;
            if (outside)
                SetTimer(hwnd, kAutoScrollTimer, kAutoScrollMs, nullptr);
            else
                KillTimer(hwnd, kAutoScrollTimer);
            selectTo(e, std::clamp<int>(x, f.left, f.right), e.multiLine() ? y : f.top);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kAutoScrollTimer) {
            if (e.selecting && GetCapture() == hwnd)
                autoScrollStep(e);
            else
                KillTimer(hwnd, kAutoScrollTimer);
        }
        return 0;
    case WM_LBUTTONUP:
        if (e.selecting) {
            e.selecting = false;
            KillTimer(hwnd, kAutoScrollTimer);
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (HWND(WORD(lParam)) != hwnd) {
            e.selecting = false;
            KillTimer(hwnd, kAutoScrollTimer);
        }
        return 0;
    case WM_VSCROLL: onVScroll(e, UINT(wParam), SHORT(LOWORD(DWORD(lParam)))); return 0;
    case WM_HSCROLL: onHScroll(e, UINT(wParam), SHORT(LOWORD(DWORD(lParam)))); return 0;
    case WM_ENABLE: refresh(e); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

void registerEditClass() {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = editProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    wc.lpszClassName = "Edit";
    RegisterClass(&wc);
}

} // namespace user::controls
