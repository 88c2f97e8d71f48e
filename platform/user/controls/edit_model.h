// The text-editing model of the edit control, apart from any window: the text (code page 1252,
// CR LF line ends in multi-line text), the selection, the limit, a one-step undo that toggles as
// classic, the modified flag, word boundaries and the breaking of the text into display lines.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace user::controls {

enum class EditKind : unsigned char { SingleLine, MultiLine };

// How a change joins the undo: a step of its own, the continuation of a run of typed
// characters (a run is one step), or none (the text the program sets).
enum class UndoStep : unsigned char { New, Typing, None };

// What a replacement did: all of the text went in, part of it (the limit cut it), or nothing.
enum class InsertResult : unsigned char { Inserted, Truncated, Refused };

struct EditLine {
    int start = 0;       // index of the first character
    int length = 0;      // characters shown, without the line end
    int breakLength = 0; // CR LF (2), a soft break (0) or the end of the text (0)
};

class EditModel {
public:
    explicit EditModel(EditKind kind = EditKind::SingleLine);

    EditKind kind() const { return m_kind; }
    const std::string& text() const { return m_text; }
    int length() const { return int(m_text.size()); }

    // Replaces the whole text (no undo, not modified); the selection goes to 0, 0. The limit is
    // the user's: a program may set a longer text.
    void setText(std::string_view text);

    // The selection: the anchor stays where the selection began, the caret moves.
    int selectionStart() const { return std::min(m_anchor, m_caret); }
    int selectionEnd() const { return std::max(m_anchor, m_caret); }
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    bool hasSelection() const { return m_anchor != m_caret; }
    std::string selectedText() const;
    // Clamped to the text; a position inside a CR LF pair moves before it.
    void setSelection(int anchor, int caret);
    void moveCaret(int position, bool extend);

    // Replaces the selection with `text`: in single-line text only up to the first line end; in
    // multi-line text a lone LF or CR becomes CR LF. Beyond the limit the text is cut (Truncated)
    // or, when nothing fits, refused. The caret ends after the inserted text.
    InsertResult replaceSelection(std::string_view text, UndoStep step = UndoStep::New);
    // Backspace and Delete without a selection remove the character (or the CR LF) before or
    // after the caret; with one they remove it. False when there was nothing to remove.
    bool deleteBackward();
    bool deleteForward();

    int limit() const { return m_limit; }
    // 0 or less gives the default limit of the kind.
    void setLimit(int limit);

    bool canUndo() const { return m_undoValid; }
    // Swaps the text and selection with those before the last change (undoing an undo redoes).
    bool undo();
    void emptyUndo() { m_undoValid = false; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Word boundaries for Ctrl+arrows and double-clicks: words are runs of characters other than
    // blanks and line ends.
    int previousWordStart(int position) const;
    int nextWordStart(int position) const;
    void wordAt(int position, int& start, int& end) const;

    // ---- lines ----
    // Width of a run of characters in pixels (the control measures with its font).
    using Measure = std::function<int(const char* text, int count)>;
    // Breaks multi-line text into lines at CR LF and, with a wrap width > 0, at word ends so that
    // each line fits (a word longer than the width is broken by character). Single-line text is
    // one line.
    void layout(const Measure& measure, int wrapWidth);
    const std::vector<EditLine>& lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    int lineFromChar(int position) const;
    int lineIndex(int line) const; // -1 for a line past the end
    int lineLength(int line) const;

private:
    void rememberForUndo(UndoStep step);
    int clamp(int position) const;
    void relayoutPlain(); // lines at hard breaks only, used until a measure is given

    EditKind m_kind;
    std::string m_text;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit;
    bool m_modified = false;

    bool m_undoValid = false;
    std::string m_undoText;
    int m_undoAnchor = 0;
    int m_undoCaret = 0;
    // Characters typed in a row are one step of undo: the run ends when the caret moves otherwise.
    bool m_inTypingRun = false;
    int m_typingRunEnd = -1;

    Measure m_measure;
    int m_wrapWidth = 0;
    std::vector<EditLine> m_lines;
};

} // namespace user::controls
