// The row array of a list box: pointers to its items, kept in blocks of at most a thousand, so
// that inserting or removing a row in the middle of 30,000 moves a few kilobytes rather than the
// whole array. Rows are found by number through the blocks' first row numbers; the block of the
// last lookup is tried first, so walking the rows in order costs no search.
#pragma once

#include <cstddef>
#include <vector>

namespace user::controls {

struct ListBoxItem;

class ListBoxRows {
public:
    int size() const { return m_size; }
    ListBoxItem* operator[](int index) const;
    // Inserts at `index` (0 to size()).
    void insert(int index, ListBoxItem* item);
    // Removes row `index` and returns its item.
    ListBoxItem* erase(int index);
    // Hands every item to `release` in order and empties the rows.
    template <class Release> void clear(Release release) {
        for (std::vector<ListBoxItem*>& block : m_blocks)
            for (ListBoxItem* item : block) release(item);
        m_blocks.clear();
        m_starts.clear();
        m_size = 0;
        m_last = 0;
    }

private:
    static constexpr std::size_t kMaxBlock = 1024;

    // The block holding row `index` (for index == size(), the last block).
    std::size_t blockOf(int index) const;

    std::vector<std::vector<ListBoxItem*>> m_blocks;
    std::vector<int> m_starts; // the number of each block's first row
    int m_size = 0;
    mutable std::size_t m_last = 0; // the block of the last lookup
};

} // namespace user::controls
