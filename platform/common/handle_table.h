// One table per kind of handle: maps 16-bit handle values to the objects they name.
//
// Values are non-zero and stable for the object's life. A freed value goes to the back of a
// queue and is handed out again only after every value never used before has been given out,
// and then oldest first, so that a stale handle in a test names nothing for a long time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/common/debug_log.h"

namespace platform {

template <class Object> class HandleTable {
public:
    // Values below firstValue are never handed out (0 always stays free).
    explicit HandleTable(const char* kindName, std::uint16_t firstValue = 1) : m_kindName(kindName) {
        m_slots.resize(firstValue < 1 ? 1 : firstValue);
    }

    // Takes ownership of the object; returns 0 when the table is full.
    std::uint16_t add(std::unique_ptr<Object> object) {
        std::uint16_t value = 0;
        if (m_slots.size() <= 0xFFFF) {
            value = std::uint16_t(m_slots.size());
            m_slots.emplace_back();
        } else if (!m_freed.empty()) {
            value = m_freed.front();
            m_freed.pop_front();
        } else {
            debugLog("%s table is full", m_kindName);
            return 0;
        }
        m_slots[value] = std::move(object);
        ++m_live;
        return value;
    }

    // The object named by the value, or null (and a debug line) for a stale or unknown value.
    Object* find(std::uint16_t value) const {
        if (value == 0 || value >= m_slots.size() || !m_slots[value]) {
            if (value != 0) debugLog("stale or foreign %s handle 0x%04X", m_kindName, value);
            return nullptr;
        }
        return m_slots[value].get();
    }

    // True when the value names a live object; never logs.
    bool contains(std::uint16_t value) const {
        return value != 0 && value < m_slots.size() && m_slots[value] != nullptr;
    }

    // Removes and returns the object; null for a stale value.
    std::unique_ptr<Object> remove(std::uint16_t value) {
        if (!find(value)) return nullptr;
        std::unique_ptr<Object> object = std::move(m_slots[value]);
        m_freed.push_back(value);
        --m_live;
        return object;
    }

    std::size_t liveCount() const { return m_live; }

    template <class Fn> void forEach(Fn&& fn) const {
        for (std::size_t i = 1; i < m_slots.size(); ++i)
            if (m_slots[i]) fn(std::uint16_t(i), *m_slots[i]);
    }

private:
    const char* m_kindName;
    std::vector<std::unique_ptr<Object>> m_slots;
    std::deque<std::uint16_t> m_freed;
    std::size_t m_live = 0;
};

} // namespace platform
