// The "Edit" control, single-line and multi-line: the window around the editing model
// (edit_model.h): the window procedure, the EM_ messages, changes of the text and the clipboard.
// Measuring, painting and scrolling are in edit_paint.cpp, the keys and the mouse in
// edit_input.cpp.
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
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/strings.h"
#include "platform/user/controls/edit_model.h"
#include "platform/user/window_internal.h"
#include "platform/user_controls.h"

#include "platform/user/controls/edit_internal.h"

namespace user::controls {

namespace edit {

namespace {

// Window state by handle value. An entry is made on WM_NCCREATE and erased on WM_NCDESTROY; the
// map owns the Edit, so a reference to one is good only until its window is destroyed.
std::unordered_map<WORD, std::unique_ptr<Edit>>& edits() {
    static std::unordered_map<WORD, std::unique_ptr<Edit>> map;
    return map;
}

// Gives null once the window is gone. Code that has let other windows run, by a notification or a
// change of focus, looks the handle up again here before it goes on using its Edit.
Edit* editOf(HWND hwnd) {
    auto it = edits().find(hwnd.value());
    return it == edits().end() ? nullptr : it->second.get();
}

} // namespace

// SendMessage runs the parent's handler before it returns, and that handler may change the text or
// even destroy the field. Do as much work as possible before calling this.
void notify(Edit& e, UINT code) {
    HWND parent = GetParent(e.hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(e.hwnd)), MAKELPARAM(e.hwnd.value(), WORD(code)));
}

// The background isn't erased (FALSE), and WM_ERASEBKGND below answers TRUE without drawing, so
// painting has to cover the whole field itself.
void refresh(Edit& e) {
    InvalidateRect(e.hwnd, nullptr, FALSE);
    placeCaret(e);
}

// After a change of the text: the classic order of EN_UPDATE, the repaint, EN_CHANGE.
void textChanged(Edit& e) {
    // Kept in a local because the parent may destroy the window while handling EN_UPDATE; reading
    // e.hwnd after that would touch freed memory.
    HWND hwnd = e.hwnd;
    scrollCaretIntoView(e);
    updateScrollBars(e);
    notify(e, EN_UPDATE);
    if (!editOf(hwnd)) return;
    refresh(e);
    // Paints now instead of when the queue runs dry, so the new text is on screen before the
    // parent hears EN_CHANGE. The parent may destroy the field in that last call, so callers
    // should leave e alone once this function returns.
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
    // Case is changed in this function's own copy, before the model sees it, so the stored text is
    // already folded. WM_SETTEXT and EM_REPLACESEL don't come through here and keep their text as
    // given.
    if (e.style & ES_UPPERCASE) AnsiUpperBuff(text.data(), UINT(text.size()));
    if (e.style & ES_LOWERCASE) AnsiLowerBuff(text.data(), UINT(text.size()));
    // A full copy of the model, because whether the text fits can be told only after it has been
    // inserted; the two checks below put the copy back.
    EditModel before = e.model;
    InsertResult r = e.model.replaceSelection(text, step);
    if (r == InsertResult::Refused) {
        refuse(e);
        return false;
    }
    if (!e.multiLine() && !(e.style & ES_AUTOHSCROLL)) {
        // Without horizontal scrolling a single-line field takes only what fits.
        RECT f = formatRect(e);
        // All or nothing: if the rectangle is 100 pixels wide and the new line would take 104, the
        // whole insertion is taken back, not just the last characters.
        if (lineWidth(e, 0) > f.right - f.left) {
            e.model = before;
            relayout(e);
            refuse(e);
            return false;
        }
    }
    // The comparison with the old line count lets a field that already holds too many lines still
    // be edited. With 3 visible lines and 5 in the text, a change leaving 5 or 4 passes, and one
    // making 6 is taken back.
    if (e.multiLine() && !(e.style & (ES_AUTOVSCROLL | WS_VSCROLL)) &&
        e.model.lineCount() > visibleLines(e) && e.model.lineCount() > before.lineCount()) {
        // Without vertical scrolling a multi-line field takes only the lines it shows.
        e.model = before;
        relayout(e);
        refuse(e);
        return false;
    }
    // Part of the text went in, so the user gets the beep and the parent EN_MAXTEXT, yet the
    // change is still reported as one.
    if (r == InsertResult::Truncated) refuse(e);
    textChanged(e);
    return true;
}

// ---- the clipboard ----------------------------------------------------------------------------

void copySelection(Edit& e) {
    // A password field gives nothing to the clipboard, since the model holds the real characters,
    // not the ones displayed.
    if (!e.model.hasSelection() || e.passwordChar) return;
    std::string text = e.model.selectedText();
    // One byte more than the text, for the zero that ends CF_TEXT data: 5 selected characters take
    // 6 bytes.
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
    // Once SetClipboardData succeeds the clipboard owns the block and it must not be freed here.
    // Until then it is ours, so both failure paths free it.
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
    // Tells empty text from no text at all: an empty string still goes to userReplace and replaces
    // the selection, while a clipboard without CF_TEXT leaves the field alone.
    bool have = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        HGLOBAL block{data.value()};
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            // The length is bounded by the size of the block, so data lacking a final zero can't
            // be read past its end.
            text = std::string(p, strnlen(p, GlobalSize(block)));
            GlobalUnlock(block);
            have = true;
        }
    }
    // Closed before the text is changed, because userReplace notifies the parent, which may want
    // to open the clipboard itself.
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
    // The read-only test comes first, as model.undo() already changes the text when it succeeds.
    if (e.readOnly() || !e.model.undo()) return;
    relayout(e);
    textChanged(e);
}

} // namespace edit

namespace {

using namespace edit;

constexpr LRESULT kDlgcWantArrows = 0x0001;
constexpr LRESULT kDlgcWantAllKeys = 0x0004;
constexpr LRESULT kDlgcHasSetSel = 0x0008;
constexpr LRESULT kDlgcWantChars = 0x0080;

constexpr UINT kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 100;

// ---- messages ----------------------------------------------------------------------------------

void setStyleBit(Edit& e, DWORD bit, bool on) {
    // Starts from the window's current style, then writes the result both to the window and to
    // e.style, the copy that the field's own code tests. Setting just one would let them drift
    // apart.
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
        // Start is in the low word and end in the high word. A start of 0xFFFF drops the selection
        // at the caret; an end of 0xFFFF means the end of the text. With 12 characters, 0 and
        // 0xFFFF select 0 to 12.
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
        // Goes straight to the model, so the read-only style, the case styles and the fitting
        // checks of userReplace don't apply to text the program inserts; the model's limit does.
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
        // The word is read as signed, so 0xFFFF becomes -1 and asks for the caret's line.
        int line = int(SHORT(WORD(wParam)));
        if (line < 0) line = m.lineFromChar(m.caret());
        return m.lineIndex(line);
    }
    case EM_LINELENGTH: {
        int index = int(SHORT(WORD(wParam)));
        if (index < 0) {
            // The characters of the selected lines that are not selected.
            int a = m.lineFromChar(m.selectionStart()), b = m.lineFromChar(m.selectionEnd());
            // Counts what is left of the selection on its first line plus what is right of it on
            // its last. On an 11-character line starting at 0, with 2 to 5 selected, that is 2 +
            // (0 + 11 - 5) = 8.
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
        // The caller puts the buffer's size in its first two bytes, low byte first (0x10, 0x00 is
        // 16), so it must be read before the copy overwrites it. No zero is added; the caller goes
        // by the returned count.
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
        // The high word counts characters, turned into pixels by the average width: 3 at a width
        // of 7 scrolls 21 pixels. Both words are signed, negative ones scrolling back.
        scrollPixels(e, SHORT(HIWORD(DWORD(lParam))) * e.aveWidth);
        return TRUE;
    case EM_GETFIRSTVISIBLELINE: return e.multiLine() ? e.firstLine : 0;
    case EM_CANUNDO: return m.canUndo();
    case EM_UNDO:
    case WM_UNDO: {
        // Asked beforehand, because undo() returns nothing and may itself change the answer.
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
        // Stored before DefWindowProc runs, so messages sent from here on find their state. Those
        // arriving earlier get the default handling below.
        edits()[hwnd.value()] = std::move(edit);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Edit* ep = editOf(hwnd);
    if (!ep) return DefWindowProc(hwnd, message, wParam, lParam);
    Edit& e = *ep;
    // Messages in this range end in onEditMessage; one it doesn't know returns 0 and doesn't reach
    // DefWindowProc.
    if (message >= EM_GETSEL && message <= EM_GETPASSWORDCHAR)
        return onEditMessage(e, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        e.style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        measureFont(e);
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        relayout(e);
        // Set directly, without textChanged, so the parent gets no EN_UPDATE or EN_CHANGE for the
        // initial text.
        e.model.setText(cs && cs->lpszName ? cs->lpszName : "");
        updateScrollBars(e);
        return 0;
    }
    // This frees the Edit that e refers to; from here on only hwnd may be used.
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
        // The caret's height is fixed when it is created, so a new line height needs a new caret.
        // Without the focus there is none of ours to replace; WM_SETFOCUS will create it with the
        // current height.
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
        // The size includes the final zero: with a size of 5, "hello" gives "hell" and a return
        // value of 4.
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
        // Shift or Control may have been pressed or released while another window had the
        // keyboard, and those messages did not come here.
        takeModifiersFromKeyState();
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
        // Asks the dialog to leave Enter to the field, which it would otherwise use for the
        // default button.
        if (e.multiLine() && (e.style & ES_WANTRETURN)) code |= kDlgcWantAllKeys;
        return code;
    }
    case WM_KEYDOWN: return onKeyDown(e, wParam);
    case WM_KEYUP: noteModifier(wParam, false); return 0;
    case WM_CHAR: return onChar(e, wParam);
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Taking the focus notifies the parent through EN_SETFOCUS, and the field may not have
        // survived it.
        if (!editOf(hwnd)) return 0;
        int index = indexAtPoint(e, SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam))));
        e.model.moveCaret(index, (wParam & MK_SHIFT) != 0);
        e.goalX = -1;
        e.selecting = true;
        // With the capture, mouse moves keep arriving when the pointer leaves the window, which
        // dragging past the edges depends on.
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
            // The height of the pointer doesn't matter in a single-line field, so there only
            // leaving by the left or right starts the auto-scroll.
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
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure.
            e.selecting = false;
            KillTimer(hwnd, kAutoScrollTimer);
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the drag ends here even though no button-up may
        // arrive.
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
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; without it, selecting a word by
    // double-click would stop working.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = editProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_IBEAM);
    wc.lpszClassName = "Edit";
    RegisterClass(&wc);
}

} // namespace user::controls
