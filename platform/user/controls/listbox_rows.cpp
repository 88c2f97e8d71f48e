/*
 * Maps a row number to a block and an offset within it, and keeps that mapping true as rows come
 * and go. m_starts runs parallel to m_blocks, so insert and erase shift the starts of the later
 * blocks by one, and splitting or dropping a block changes both vectors together. Every access
 * goes through blockOf, which also moves the remembered block. The items themselves are never
 * freed here.
 */
#include "platform/user/controls/listbox_rows.h"

#include <algorithm>

namespace user::controls {

std::size_t ListBoxRows::blockOf(int index) const {
    auto inside = [&](std::size_t b) {
        return b < m_blocks.size() && index >= m_starts[b] && index < m_starts[b] + int(m_blocks[b].size());
    };
    if (inside(m_last)) return m_last;
    if (inside(m_last + 1)) return ++m_last;
    // Appending asks for the row after the last one, which no block contains, so it goes to the
    // last block.
    if (index >= m_size) return m_last = m_blocks.size() - 1;
    auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    return m_last = std::size_t(after - m_starts.begin()) - 1;
}

ListBoxItem* ListBoxRows::operator[](int index) const {
    std::size_t b = blockOf(index);
    return m_blocks[b][std::size_t(index - m_starts[b])];
}

void ListBoxRows::insert(int index, ListBoxItem* item) {
    if (m_blocks.empty()) {
        m_blocks.emplace_back();
        m_starts.push_back(0);
    }
    std::size_t b = blockOf(index);
    std::vector<ListBoxItem*>& block = m_blocks[b];
    block.insert(block.begin() + (index - m_starts[b]), item);
    ++m_size;
    for (std::size_t later = b + 1; later < m_starts.size(); ++later) ++m_starts[later];
    if (block.size() > kMaxBlock) {
        // Split in two halves, so that either can grow again before the next split.
        std::vector<ListBoxItem*> back(block.begin() + long(block.size() / 2), block.end());
        block.resize(block.size() / 2);
        // With 1025 items the front keeps 512 and the back takes 513, starting 512 rows later.
        // This reads `block` before the insertion into m_blocks below, which may invalidate that
        // reference.
        m_starts.insert(m_starts.begin() + long(b + 1), m_starts[b] + int(block.size()));
        m_blocks.insert(m_blocks.begin() + long(b + 1), std::move(back));
    }
}

ListBoxItem* ListBoxRows::erase(int index) {
    std::size_t b = blockOf(index);
    std::vector<ListBoxItem*>& block = m_blocks[b];
    ListBoxItem* item = block[std::size_t(index - m_starts[b])];
    block.erase(block.begin() + (index - m_starts[b]));
    --m_size;
    for (std::size_t later = b + 1; later < m_starts.size(); ++later) --m_starts[later];
    if (block.empty() && m_blocks.size() > 1) {
        m_blocks.erase(m_blocks.begin() + long(b));
        m_starts.erase(m_starts.begin() + long(b));
        m_last = 0;
    }
    return item;
}

} // namespace user::controls
