// The "Edit" control: the keys (moving, selecting, deleting, the editing shortcuts, typing) and
// the mouse (selecting by dragging, with auto-scroll past the edges).
#include <algorithm>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/user.h"
#include "platform/user/controls/edit_internal.h"

namespace user::controls::edit {

// ---- keys -------------------------------------------------------------------------------------

namespace {

// SHIFT and CONTROL as the keys that reached the field say, in step with the keys that follow
// them in the queue (the key table may already be ahead of the queue).
struct Modifiers {
    bool shift = false;
    bool control = false;
};
// Shared by all fields, as one at a time has the keyboard. It is loaded on WM_SETFOCUS and then
// kept up by the key messages.
Modifiers g_modifiers;

// A "\r\n" pair counts as one step, so the caret doesn't stop inside it. In "ab\r\ncd" a step left
// from 4 goes to 2, and stepRight goes from 2 to 4.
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
    // A sideways move forgets the remembered column, so the next vertical move takes its x from
    // the new caret position.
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
        // For this one lookup the target line poses as the first visible one, so f.top falls on
        // it. The real value is restored before moveTo, whose scrolling starts from it.
        e.firstLine = line;
        index = indexAtPoint(e, e.goalX, f.top);
        e.firstLine = saveFirst;
    }
    moveTo(e, index, extend, true);
}

} // namespace

void takeModifiersFromKeyState() {
    g_modifiers = {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
}

void noteModifier(WPARAM key, bool down) {
    if (key == WPARAM(VK_SHIFT)) g_modifiers.shift = down;
    if (key == WPARAM(VK_CONTROL)) g_modifiers.control = down;
}

LRESULT onKeyDown(Edit& e, WPARAM key) {
    // Noted before the flags are read, so they already include this key.
    noteModifier(key, true);
    const bool shift = g_modifiers.shift, control = g_modifiers.control;
    if (control && !shift && (key == 'X' || key == 'C' || key == 'V' || key == 'Z')) {
        // The editing shortcuts act on the key; the control character it may also type is dropped.
        const char typed = char(key - 'A' + 1);
        // Cleared so that the direct call isn't itself dropped, then set after it so that the
        // WM_CHAR following this key is. Otherwise one Ctrl+V would paste twice.
        e.swallowChar = 0;
        onChar(e, WPARAM(static_cast<unsigned char>(typed)));
        e.swallowChar = typed;
        return 0;
    }
    const int caret = e.model.caret();
    const int line = e.model.lineFromChar(caret);
    switch (key) {
    case VK_LEFT:
        // A plain arrow with a selection collapses it to its edge on that side, rather than
        // stepping on from the caret.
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
        // One line less than a page, so a line of context stays in view: 10 visible lines move 9.
        // The minimum of 1 keeps the key working in a field one line high.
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
        // Shift+Delete cuts; with nothing selected cut() returns at once and no character is
        // deleted.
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
        // Forgotten after one character whether or not it matches, so a stale value can't drop a
        // later keystroke.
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
        // Compared as unsigned: where char is signed, 0xE9 would be -23 and an accented letter
        // would be dropped as a control code.
        if (static_cast<unsigned char>(c) < 0x20) return 0;
        break;
    }
    if (e.readOnly()) {
        MessageBeep(0);
        return 0;
    }
    // Enter goes in as the pair that stepLeft and stepRight treat as one step.
    std::string text = (c == '\r' || c == '\n') ? std::string("\r\n") : std::string(1, c);
    userReplace(e, text, UndoStep::Typing);
    return 0;
}

// ---- the mouse --------------------------------------------------------------------------------

void selectTo(Edit& e, int x, int y) {
    int index = indexAtPoint(e, x, y);
    // Skips the repaint while the pointer moves within the same character.
    if (index != e.model.caret()) {
        e.model.moveCaret(index, true);
        selectionChanged(e);
    }
}

void autoScrollStep(Edit& e) {
    POINT p;
    // The position is asked for because WM_TIMER carries none, and a mouse held still outside the
    // field sends no moves.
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
    // After scrolling, the pointer is pulled back to the edge, where newly shown text now lies, so
    // the selection grows with each step. The bottom is exclusive: in a rectangle from 0 to 200, a
    // y of 250 becomes 199.
    int x = std::clamp<int>(p.x, f.left, f.right);
    int y = std::clamp<int>(p.y, f.top, f.bottom - 1);
    selectTo(e, x, y);
}

} // namespace user::controls::edit
