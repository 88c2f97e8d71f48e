#include "app/forms/list_rows.h"

#include <cstdint>

namespace tlv20 {

std::size_t ListRows::size() const {
    return std::size_t(std::get<std::int32_t>(host::getProperty(m_list, "ListCount")));
}

HGLOBAL ListRows::item(std::size_t i) const {
    // An item handle travels in the low 16 bits.
    return HGLOBAL(WORD(std::get<std::int32_t>(host::getProperty(m_list, "List", LONG(i))) & 0xFFFF));
}

void ListRows::append(HGLOBAL item) {
    host::setProperty(m_list, "List", LONG(size()), std::int32_t(item.value()));
}

void ListRows::replace(std::size_t i, HGLOBAL item) {
    host::setProperty(m_list, "List", LONG(i), std::int32_t(item.value()));
}

void ListRows::clear() {
    host::setProperty(m_list, "RemoveAll", std::int32_t(1));
}

} // namespace tlv20
