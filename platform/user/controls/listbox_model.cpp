// The list box item store: see listbox_model.h.
#include "platform/user/controls/listbox_model.h"

#include <algorithm>

#include "platform/strings.h"

namespace user::controls {

namespace {

// An index that pointed at or after `at` moves with an insertion (+1) or a removal (-1).
void shiftIndex(int& index, int at, int delta) {
    if (index < 0) return;
    if (delta > 0 && index >= at)
        index += delta;
    else if (delta < 0) {
        // The index of the removed row itself is lost rather than passed to its neighbour:
        // removing row 5 turns 5 into -1 and 6 into 5.
        if (index == at)
            index = -1;
        else if (index > at)
            index += delta;
    }
}

} // namespace

// An index of -1 appends; any other index outside 0 to count() stores nothing and returns -1.
int ListBoxModel::insert(int index, ListBoxItem newItem) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return -1;
    // In Single mode m_current alone says which row is selected, so a flag arriving with the new
    // item is dropped.
    bool selected = newItem.selected && m_mode != SelectionMode::Single;
    newItem.selected = selected;
    auto owned = std::make_unique<ListBoxItem>(std::move(newItem));
    m_items.insert(index, owned.get());
    // The store keeps raw pointers, so ownership is given up only once the insertion has
    // succeeded; an exception from it would still free the item.
    owned.release();
    if (selected) ++m_selected;
    shiftIndex(m_current, index, 1);
    shiftIndex(m_anchor, index, 1);
    if (m_caret >= index) ++m_caret;
    if (m_top > index && m_top > 0) ++m_top; // the rows on show stay on show
    return index;
}

int ListBoxModel::insertSorted(ListBoxItem newItem, const Compare& compare) {
    // Items added in their order (a list filled from a sorted source) go after the last one at
    // the cost of one comparison; the search below would find the same place.
    if (count() > 0 && compare(newItem, count() - 1) >= 0) return insert(count(), std::move(newItem));
    // The rows must already be in the order of `compare`. Equal rows move `low` past them, so a
    // new item lands after its equals: C into A, C, C, E probes 2, then 3, and goes in at 3.
    int low = 0, high = count();
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (compare(newItem, middle) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return insert(low, std::move(newItem));
}

bool ListBoxModel::erase(int index) {
    if (!valid(index)) return false;
    if (item(index).selected) --m_selected;
    delete m_items.erase(index);
    shiftIndex(m_current, index, -1);
    shiftIndex(m_anchor, index, -1);
    // A caret on the removed row keeps its number and so lands on the following row. If the last
    // row went, it steps back: caret 4 of 5 rows becomes 3, and removing the sole row leaves -1.
    if (m_caret > index || m_caret >= count()) --m_caret;
    if (m_caret < 0 && count()) m_caret = 0;
    if (m_top > index) --m_top;
    m_top = std::clamp(m_top, 0, std::max(0, count() - 1));
    return true;
}

ListBoxModel::ListBoxModel(ListBoxModel&& other) noexcept
    : m_mode(other.m_mode), m_items(std::move(other.m_items)), m_viewHeight(other.m_viewHeight),
      m_top(other.m_top), m_caret(other.m_caret), m_anchor(other.m_anchor), m_current(other.m_current),
      m_selected(other.m_selected) {
    // Rows are owned through raw pointers, so the source is given an empty store and can no longer
    // reach those that now belong here.
    other.m_items = ListBoxRows();
}

// Deletes the rows and resets every index into them; the selection mode and view height stay.
void ListBoxModel::clear() {
    m_items.clear([](ListBoxItem* it) { delete it; });
    m_top = 0;
    m_caret = -1;
    m_anchor = -1;
    m_current = -1;
    m_selected = 0;
}

// ---- layout -------------------------------------------------------------------------------

int ListBoxModel::maxTop() const {
    // Walks up from the end while whole rows fit. With five rows of 20 in a view of 50, rows 4 and
    // 3 use 40 and row 2 would make 60, so the answer is 3.
    int used = 0;
    int t = count();
    while (t > 0) {
        int h = item(t - 1).height;
        if (used + h > m_viewHeight) break;
        used += h;
        --t;
    }
    // Hidden rows ahead of the top would show nothing: start on a row with room.
    while (t < count() - 1 && item(t).height == 0)
        ++t;
    // A last row taller than the view leaves t at count(); this brings it back to that row, or to
    // 0 in an empty list.
    return std::min(t, std::max(0, count() - 1));
}

bool ListBoxModel::setTop(int index) {
    int t = std::clamp(index, 0, maxTop());
    if (t == m_top) return false;
    m_top = t;
    return true;
}

// Measured from the top edge of row m_top, so rows above it are negative: with rows of 20 and
// m_top 3, row 5 is at 40 and row 1 at -40.
int ListBoxModel::rowY(int index) const {
    int y = 0;
    if (index >= m_top)
        for (int i = m_top; i < index && i < count(); ++i)
            y += item(i).height;
    else
        for (int i = std::max(index, 0); i < m_top && i < count(); ++i)
            y -= item(i).height;
    return y;
}

// The view height is not checked: a y below the view can still hit a row, and only one past the
// last row gives -1.
int ListBoxModel::rowAt(int y) const {
    if (y < 0) return -1;
    int rowTop = 0;
    for (int i = m_top; i < count(); ++i) {
        int h = item(i).height;
        if (h > 0 && y < rowTop + h) return i;
        rowTop += h;
    }
    return -1;
}

int ListBoxModel::lastShown() const {
    if (count() == 0) return -1;
    int rowTop = 0;
    int lastWithRoom = m_top;
    for (int i = m_top; i < count(); ++i) {
        // A row cut off by the bottom edge still counts: with rows of 20 in a view of 50, the
        // third starts at 40 and is included.
        if (rowTop >= m_viewHeight) break;
        if (item(i).height > 0) lastWithRoom = i;
        rowTop += item(i).height;
    }
    return lastWithRoom;
}

bool ListBoxModel::ensureShown(int index) {
    if (!valid(index)) return false;
    if (index < m_top) return setTop(index);
    int h = item(index).height;
    if (rowY(index) + h <= m_viewHeight) return false;
    // Scrolls down no further than needed, by stacking rows upwards from `index` until the view is
    // full. A row taller than the view becomes the top row itself.
    int t = index;
    int used = h;
    while (t > 0 && used + item(t - 1).height <= m_viewHeight) {
        used += item(t - 1).height;
        --t;
    }
    while (t < index && item(t).height == 0)
        ++t;
    // Reached when an oversized row is already at the top, where scrolling can't show more of it.
    if (t == m_top) return false;
    m_top = t;
    return true;
}

// ---- navigation ---------------------------------------------------------------------------

int ListBoxModel::step(int from, int by) const {
    if (count() == 0) return -1;
    if (!valid(from)) return by > 0 ? first() : last();
    for (int i = from + by; i >= 0 && i < count(); i += by)
        if (item(i).height > 0) return i;
    return from;
}

int ListBoxModel::first() const {
    for (int i = 0; i < count(); ++i)
        if (item(i).height > 0) return i;
    // With every row hidden, row 0 still serves as the answer; -1 is kept for an empty list.
    return count() ? 0 : -1;
}

int ListBoxModel::last() const {
    for (int i = count() - 1; i >= 0; --i)
        if (item(i).height > 0) return i;
    return count() ? count() - 1 : -1;
}

// The page is measured from `from`, not from m_top, and includes it: with rows of 20 in a view of
// 50, row 2 leads to row 3.
int ListBoxModel::pageDown(int from) const {
    if (!valid(from)) return first();
    int used = 0;
    int target = from;
    for (int i = from; i < count(); ++i) {
        used += item(i).height;
        if (used > m_viewHeight) break;
        if (item(i).height > 0) target = i;
    }
    // When no further row fits beside `from`, moving a single row keeps paging from getting stuck
    // on tall rows.
    return target == from ? step(from, 1) : target;
}

int ListBoxModel::pageUp(int from) const {
    if (!valid(from)) return first();
    int used = 0;
    int target = from;
    for (int i = from; i >= 0; --i) {
        used += item(i).height;
        if (used > m_viewHeight) break;
        if (item(i).height > 0) target = i;
    }
    return target == from ? step(from, -1) : target;
}

int ListBoxModel::findPrefix(int after, const std::string& prefix, bool exact) const {
    int n = count();
    if (n == 0) return -1;
    // The search wraps and looks at `after` itself last: with 5 rows and `after` 3 the order is 4,
    // 0, 1, 2, 3. A sole match is therefore found again.
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        const std::string& text = item(i).text;
        if (exact) {
            if (lstrcmpi(text.c_str(), prefix.c_str()) == 0) return i;
            continue;
        }
        // Keeps text[c] below within the string.
        if (text.size() < prefix.size()) continue;
        bool match = true;
        for (std::size_t c = 0; c < prefix.size() && match; ++c)
            match = AnsiUpper(text[c]) == AnsiUpper(prefix[c]);
        if (match) return i;
    }
    return -1;
}

// ---- selection ----------------------------------------------------------------------------

bool ListBoxModel::selectOnly(int index) {
    if (!valid(index)) index = -1;
    if (m_mode == SelectionMode::Single) {
        if (m_current == index) return false;
        if (valid(m_current)) item(m_current).selected = false;
        m_current = index;
        if (index >= 0) item(index).selected = true;
        return true;
    }
    // The target row is spared, so choosing a row that is already the only one selected reports no
    // change.
    bool changed = clearSelection(index);
    if (index >= 0) changed |= setSelected(index, true);
    return changed;
}

bool ListBoxModel::setSelected(int index, bool on) {
    if (!valid(index)) return false;
    if (m_mode == SelectionMode::Single)
        return on ? selectOnly(index) : (m_current == index && selectOnly(-1));
    ListBoxItem& it = item(index);
    if (it.selected == on) return false;
    it.selected = on;
    m_selected += on ? 1 : -1;
    return true;
}

bool ListBoxModel::setRange(int a, int b, bool on) {
    if (count() == 0) return false;
    if (a > b) std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, count() - 1);
    bool changed = false;
    // In Single mode each call moves the selection on, so switching on a range leaves just row b
    // selected.
    for (int i = a; i <= b; ++i)
        changed |= setSelected(i, on);
    return changed;
}

bool ListBoxModel::clearSelection(int except) {
    if (m_mode == SelectionMode::Single) return except != m_current && selectOnly(-1);
    if (m_selected == 0) return false;
    bool changed = false;
    // Stops once only `except` can still be selected, sparing a walk through the rest of a long
    // list. An invalid `except` counts as unselected, so everything is cleared.
    for (int i = 0; i < count() && m_selected > (isSelected(except) ? 1 : 0); ++i)
        if (i != except) changed |= setSelected(i, false);
    return changed;
}

bool ListBoxModel::isSelected(int index) const {
    if (!valid(index)) return false;
    return m_mode == SelectionMode::Single ? index == m_current : item(index).selected;
}

int ListBoxModel::selectedCount() const {
    if (m_mode == SelectionMode::Single) return m_current >= 0 ? 1 : 0;
    return m_selected;
}

std::vector<int> ListBoxModel::selectedItems() const {
    std::vector<int> out;
    if (m_mode == SelectionMode::Single) {
        if (m_current >= 0) out.push_back(m_current);
        return out;
    }
    // Rows come out in ascending order, and the walk ends as soon as m_selected of them are found.
    for (int i = 0; i < count() && int(out.size()) < m_selected; ++i)
        if (item(i).selected) out.push_back(i);
    return out;
}

} // namespace user::controls
