/*
 * Holds the text of an edit control with its anchor and caret, and carries out replacement,
 * deletion, undo and line breaking on it. Both deletes set up a selection and hand it to
 * replaceSelection, which applies the limit, takes the undo snapshot, edits the string and lays
 * the lines out again. Positions given from outside go through clamp, which keeps the caret from
 * resting between a CR and its LF. setText and undo rebuild the lines too, with the measure and
 * width kept from the last layout call. m_lines has at least one entry, even for empty text.
 */
#include "platform/user/controls/edit_model.h"

#include "platform/user_controls.h"

namespace user::controls {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Multi-line text keeps CR LF pairs; a lone CR or LF from outside becomes one.
std::string normaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A CR takes a following LF with it, so an existing pair is not doubled. LF followed by CR
        // counts as two line ends.
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

EditModel::EditModel(EditKind kind)
    : m_kind(kind),
      m_limit(kind == EditKind::SingleLine ? kEditDefaultLimitSingleLine : kEditDefaultLimitMultiLine) {
    relayoutPlain();
}

void EditModel::setText(std::string_view text) {
    std::string t;
    if (m_kind == EditKind::SingleLine) {
        std::size_t end = text.find_first_of("\r\n");
        t = std::string(text.substr(0, end));
    } else {
        t = normaliseLineEnds(text);
    }
    m_text = std::move(t);
    m_anchor = m_caret = 0;
    m_undoValid = false;
    m_inTypingRun = false;
    m_modified = false;
    layout(m_measure, m_wrapWidth);
}

std::string EditModel::selectedText() const {
    return m_text.substr(std::size_t(selectionStart()), std::size_t(selectionEnd() - selectionStart()));
}

// Example: in "ab", CR, LF, "c" the length is 5. Position 3 lies between CR and LF and becomes 2,
// position 4 stays, and 9 becomes 5.
int EditModel::clamp(int position) const {
    position = std::clamp(position, 0, length());
    if (position > 0 && position < length() && m_text[std::size_t(position - 1)] == '\r' &&
        m_text[std::size_t(position)] == '\n')
        --position;
    return position;
}

void EditModel::setSelection(int anchor, int caret) {
    m_anchor = clamp(anchor);
    m_caret = clamp(caret);
    m_inTypingRun = false;
}

void EditModel::moveCaret(int position, bool extend) {
    m_caret = clamp(position);
    if (!extend) m_anchor = m_caret;
    m_inTypingRun = false;
}

void EditModel::rememberForUndo(UndoStep step) {
    if (step == UndoStep::None) {
        m_undoValid = false;
        return;
    }
    // While a typing run goes on at the place where it stopped, the older snapshot stays, so one
    // undo takes back the whole run. A selection or a moved caret starts a new snapshot.
    if (step == UndoStep::Typing && m_inTypingRun && !hasSelection() && m_caret == m_typingRunEnd) return;
    m_undoText = m_text;
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_undoValid = true;
}

InsertResult EditModel::replaceSelection(std::string_view text, UndoStep step) {
    std::string insert;
    if (m_kind == EditKind::SingleLine) {
        std::size_t end = text.find_first_of("\r\n");
        insert = std::string(text.substr(0, end));
    } else {
        insert = normaliseLineEnds(text);
    }
    const int start = selectionStart(), end = selectionEnd();
    // The selected characters make room for the new ones: with limit 10, length 9 and 4 characters
    // selected, 5 may go in.
    const int room = m_limit - (length() - (end - start));
    InsertResult result = InsertResult::Inserted;
    if (int(insert.size()) > room) {
        insert.resize(std::size_t(std::max(room, 0)));
        // The cut may fall between a CR and its LF; the CR left over is dropped so that no half
        // line end enters the text.
        if (!insert.empty() && insert.back() == '\r') insert.pop_back();
        result = insert.empty() ? InsertResult::Refused : InsertResult::Truncated;
        if (result == InsertResult::Refused) return result;
    }
    // Returns before the snapshot, so a call that changes nothing keeps the earlier undo step and
    // the modified flag.
    if (insert.empty() && start == end) return InsertResult::Inserted;
    // Must come before the text and m_typingRunEnd change: it stores the old text and compares the
    // caret with the end of the previous insertion.
    rememberForUndo(step);
    m_text.replace(std::size_t(start), std::size_t(end - start), insert);
    m_anchor = m_caret = start + int(insert.size());
    m_modified = true;
    m_inTypingRun = step == UndoStep::Typing;
    m_typingRunEnd = m_caret;
    layout(m_measure, m_wrapWidth);
    return result;
}

// Without a selection the anchor moves back over one character, or two for a CR LF, and
// replaceSelection gets that range. The snapshot is taken with the moved anchor, so undo brings
// the character back selected.
bool EditModel::deleteBackward() {
    if (!hasSelection()) {
        if (m_caret == 0) return false;
        int from = m_caret - 1;
        if (from > 0 && m_text[std::size_t(from)] == '\n' && m_text[std::size_t(from - 1)] == '\r') --from;
        m_anchor = from;
    }
    replaceSelection("");
    return true;
}

bool EditModel::deleteForward() {
    if (!hasSelection()) {
        if (m_caret >= length()) return false;
        int to = m_caret + 1;
        if (m_text[std::size_t(m_caret)] == '\r' && to < length() && m_text[std::size_t(to)] == '\n') ++to;
        m_anchor = to;
    }
    replaceSelection("");
    return true;
}

void EditModel::setLimit(int limit) {
    if (limit <= 0)
        limit = m_kind == EditKind::SingleLine ? kEditDefaultLimitSingleLine : kEditDefaultLimitMultiLine;
    m_limit = limit;
}

bool EditModel::undo() {
    if (!m_undoValid) return false;
    // Swapping keeps the replaced state as the new snapshot, and m_undoValid stays set, so the
    // next call goes forward again.
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_anchor = clamp(m_anchor);
    m_caret = clamp(m_caret);
    m_modified = true;
    m_inTypingRun = false;
    layout(m_measure, m_wrapWidth);
    return true;
}

// Skips blanks to the left, line ends included, then the word before them: in "ab  cd" position 4
// gives 0.
int EditModel::previousWordStart(int position) const {
    int p = clamp(position);
    while (p > 0 && isBlank(m_text[std::size_t(p - 1)]))
        --p;
    while (p > 0 && !isBlank(m_text[std::size_t(p - 1)]))
        --p;
    return p;
}

// At a CR the step is just over the line end; elsewhere it passes the word and the spaces or tabs
// after it, stopping at a CR. In "ab  cd" position 0 gives 4.
int EditModel::nextWordStart(int position) const {
    int p = clamp(position);
    const int n = length();
    if (p < n && m_text[std::size_t(p)] == '\r') return clamp(std::min(n, p + 2));
    while (p < n && !isBlank(m_text[std::size_t(p)]))
        ++p;
    while (p < n && (m_text[std::size_t(p)] == ' ' || m_text[std::size_t(p)] == '\t'))
        ++p;
    return p;
}

void EditModel::wordAt(int position, int& start, int& end) const {
    int p = clamp(position);
    const int n = length();
    start = end = p;
    if (p < n && isBlank(m_text[std::size_t(p)]) && (p == 0 || isBlank(m_text[std::size_t(p - 1)]))) {
        // On blanks: select the run of blanks (never across a line end).
        while (start > 0 && (m_text[std::size_t(start - 1)] == ' ' || m_text[std::size_t(start - 1)] == '\t'))
            --start;
        while (end < n && (m_text[std::size_t(end)] == ' ' || m_text[std::size_t(end)] == '\t'))
            ++end;
        return;
    }
    // Also reached from the blank right after a word: in "ab cd" position 2 gives 0 to 2.
    while (start > 0 && !isBlank(m_text[std::size_t(start - 1)]))
        --start;
    while (end < n && !isBlank(m_text[std::size_t(end)]))
        ++end;
}

// Text that ends in CR LF gets an empty last line, so the caret has a line to stand on there:
// "ab", CR, LF gives lines at 0 and 4.
void EditModel::relayoutPlain() {
    m_lines.clear();
    if (m_kind == EditKind::SingleLine) {
        m_lines.push_back({0, length(), 0});
        return;
    }
    int start = 0;
    for (;;) {
        std::size_t crlf = m_text.find("\r\n", std::size_t(start));
        if (crlf == std::string::npos) {
            m_lines.push_back({start, length() - start, 0});
            return;
        }
        m_lines.push_back({start, int(crlf) - start, 2});
        start = int(crlf) + 2;
    }
}

void EditModel::layout(const Measure& measure, int wrapWidth) {
    if (&measure != &m_measure) m_measure = measure;
    m_wrapWidth = wrapWidth;
    relayoutPlain();
    if (m_kind == EditKind::SingleLine || wrapWidth <= 0 || !m_measure) return;
    std::vector<EditLine> hard;
    hard.swap(m_lines);
    for (const EditLine& h : hard) {
        int start = h.start;
        const int stop = h.start + h.length;
        if (start == stop) {
            m_lines.push_back(h);
            continue;
        }
        while (start < stop) {
            // The longest run from `start` that fits; then back to the last blank inside it.
            int fit = start;
            int width = 0;
            while (fit < stop) {
                // Measured from the line start each time, since the width of a tab depends on
                // where it stands.
                width = m_measure(m_text.data() + start, fit + 1 - start);
                if (width > wrapWidth) break;
                ++fit;
            }
            if (fit >= stop) {
                m_lines.push_back({start, stop - start, h.breakLength});
                break;
            }
            int cut = fit;
            // The character at fit may itself be the blank. With 10 pixel characters and a width
            // of 50, "aaa bbb" has fit 5 and cut 3; the lines become "aaa " and "bbb".
            while (cut > start && m_text[std::size_t(cut)] != ' ' && m_text[std::size_t(cut)] != '\t')
                --cut;
            int next;
            if (cut > start) {
                next = cut;
                while (next < stop && (m_text[std::size_t(next)] == ' ' || m_text[std::size_t(next)] == '\t'))
                    ++next;
                cut = next; // the blanks stay at the end of the line they follow
            } else {
                // At least one character is taken even when none fits, otherwise the loop would
                // not advance.
                cut = std::max(fit, start + 1); // a word wider than the line is broken by character
                next = cut;
            }
            // Only blanks were left, so this is the last piece of the hard line and must carry its
            // break length.
            if (next >= stop) {
                m_lines.push_back({start, stop - start, h.breakLength});
                break;
            }
            m_lines.push_back({start, cut - start, 0});
            start = next;
        }
    }
}

// Finds the last line that starts at or before the position, so an index at a soft break belongs
// to the following line.
int EditModel::lineFromChar(int position) const {
    position = std::clamp(position, 0, length());
    int line = 0;
    for (int i = 0; i < lineCount(); ++i) {
        if (m_lines[std::size_t(i)].start <= position)
            line = i;
        else
            break;
    }
    return line;
}

int EditModel::lineIndex(int line) const {
    if (line < 0 || line >= lineCount()) return -1;
    return m_lines[std::size_t(line)].start;
}

int EditModel::lineLength(int line) const {
    if (line < 0 || line >= lineCount()) return 0;
    return m_lines[std::size_t(line)].length;
}

} // namespace user::controls
