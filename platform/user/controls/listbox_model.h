// The item store of a list box, apart from its window: items with their text, data, height and
// selection; the top row and the layout of rows of different heights; navigation that passes
// over rows of height 0; single, multiple and extended selection.
//
// Rows of height 0 (hidden rows of a variable owner-drawn list) take no room: they are never
// the row under a point, never shown at the top, and keyboard moves pass over them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user/controls/listbox_rows.h"

namespace user::controls {

struct ListBoxItem {
    std::string text; // lists with strings
    DWORD data = 0;   // the item data (lists without strings: what LB_ADDSTRING was given)
    int height = 0;
    bool selected = false;
};

enum class SelectionMode : std::uint8_t { Single, Multiple, Extended };

class ListBoxModel {
public:
    // Row numbers travel in 16-bit signed message fields: a list holds at most this many rows.
    static constexpr int kMaxRows = 32767;

    // Answers -1, 0 or 1 as `newItem` sorts before, with or after the item at `existingIndex`.
    using Compare = std::function<int(const ListBoxItem& newItem, int existingIndex)>;

    explicit ListBoxModel(SelectionMode mode = SelectionMode::Single) : m_mode(mode) {}
    ~ListBoxModel() { clear(); }
    ListBoxModel(ListBoxModel&& other) noexcept;
    ListBoxModel& operator=(ListBoxModel&&) = delete;
    ListBoxModel(const ListBoxModel&) = delete;

    SelectionMode mode() const { return m_mode; }
    int count() const { return m_items.size(); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    bool full() const { return count() >= kMaxRows; }
    ListBoxItem& item(int index) { return *m_items[index]; }
    const ListBoxItem& item(int index) const { return *m_items[index]; }

    // Inserts at `index` (-1 or count(): the end); returns the index it got, -1 for a bad index.
    int insert(int index, ListBoxItem item);
    // Inserts after every item that does not sort after it, found by binary search.
    int insertSorted(ListBoxItem item, const Compare& compare);
    bool erase(int index);
    void clear();

    // ---- layout: client coordinates relative to the top row ----
    void setViewHeight(int height) { m_viewHeight = height; }
    int viewHeight() const { return m_viewHeight; }
    int top() const { return m_top; }
    // Clamps to [0, maxTop()]; true when the top row changed.
    bool setTop(int index);
    // The largest top row that still fills the view (the last rows all shown).
    int maxTop() const;
    // The y of row `index` relative to the top row (negative above it).
    int rowY(int index) const;
    // The row whose band holds y (relative to the view's top), -1 below the last row.
    int rowAt(int y) const;
    // The last row that is at least partly shown, -1 for an empty list.
    int lastShown() const;
    // Moves the top so that `index` is fully shown (as far as the view allows).
    bool ensureShown(int index);

    // ---- navigation over rows with room ----
    bool hasRoom(int index) const { return valid(index) && item(index).height > 0; }
    // The next row with room from `from` by `step` (+1 / -1) rows, or `from` when there is none.
    int step(int from, int step) const;
    int first() const;
    int last() const;
    // A view's worth of rows down or up from `from`.
    int pageDown(int from) const;
    int pageUp(int from) const;
    // The first row after `after` (wrapping) whose text starts with the character, case
    // ignored; -1 when none does.
    int findPrefix(int after, const std::string& prefix, bool exact) const;

    // ---- selection ----
    int caret() const { return m_caret; }
    void setCaret(int index) { m_caret = valid(index) ? index : (count() ? 0 : -1); }
    int anchor() const { return m_anchor; }
    void setAnchor(int index) { m_anchor = index; }
    // Single selection: the selected row or -1.
    int current() const { return m_current; }
    // Single selection: selects only `index` (-1: none); true when anything changed.
    bool selectOnly(int index);
    bool setSelected(int index, bool on);
    // Sets rows first..last (either order) on or off; true when anything changed.
    bool setRange(int first, int last, bool on);
    bool clearSelection(int except = -1);
    bool isSelected(int index) const;
    int selectedCount() const;
    std::vector<int> selectedItems() const;

private:
    SelectionMode m_mode;
    ListBoxRows m_items; // owns its items

    int m_viewHeight = 0;
    int m_top = 0;
    int m_caret = -1;
    int m_anchor = -1;
    int m_current = -1;
    int m_selected = 0; // multiple selection: the number of selected rows
};

} // namespace user::controls
