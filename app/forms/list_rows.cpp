#include "app/forms/list_rows.h"

#include "app/forms/form_support.h"

namespace tlv20 {

std::size_t ListRows::size() const {
    return std::size_t(numberOf(m_list, "ListCount"));
}

HGLOBAL ListRows::item(std::size_t i) const {
    return HGLOBAL(WORD(std::get<std::int32_t>(host::getProperty(m_list, "List", LONG(i)))));
}

void ListRows::append(HGLOBAL item) {
    host::setProperty(m_list, "List", LONG(size()), std::int32_t(item.value()));
}

// Writing List(i) of an existing row deletes it (its item with it) and puts the new item there.
void ListRows::replace(std::size_t i, HGLOBAL item) {
    host::setProperty(m_list, "List", LONG(i), std::int32_t(item.value()));
}

} // namespace tlv20
