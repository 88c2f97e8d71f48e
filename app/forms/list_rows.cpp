/*
 * Adapts a list control to the row interface of the core code and builds new list items from
 * template rows. Rows travel as item handles, which the control's properties carry as 32-bit
 * integers.
 */
#include "app/forms/list_rows.h"

#include "app/forms/form_support.h"
#include "zized/clb.h"

namespace tlv20 {

std::size_t ListRows::size() const {
    return std::size_t(numberOf(m_list, "ListCount"));
}

HGLOBAL ListRows::item(std::size_t i) const {
    return HGLOBAL(WORD(std::get<std::int32_t>(host::getProperty(m_list, "List", LONG(i)))));
}

void ListRows::append(HGLOBAL item) {
    // Inserting at the index equal to the current count puts the item after the last row.
    host::setProperty(m_list, "InsertList", LONG(size()), std::int32_t(item.value()));
}

void ListRows::replace(std::size_t i, HGLOBAL item) {
    // Writing List of an existing row deletes it (its item with it) and puts the new one there.
    host::setProperty(m_list, "List", LONG(i), std::int32_t(item.value()));
}

void ListRows::clear() {
    host::setProperty(m_list, "RemoveAll", std::int32_t(1));
}

WORD makeListItem(const tlv::TemplateItem& row) {
    WORD item = 0;
    switch (row.type) {
    case tlv::TemplateItemType::Separator:
        item = CLB_CreateSeparator(row.caption.c_str(), LONG(row.colour));
        break;
    case tlv::TemplateItemType::Selection:
        item = CLB_CreateRededu(row.caption.c_str(), row.choices.c_str(), row.selection);
        break;
    case tlv::TemplateItemType::Text: item = CLB_CreateText(row.caption.c_str(), row.text.c_str()); break;
    }
    // Without an item there is nothing to set a tag or flags on.
    if (!item) return item;
    CLB_SetTag(item, row.Tag);
    // The row's flags are added to those the item was created with.
    CLB_SetFlags(item, SHORT(CLB_GetFlags(item) | row.Flags));
    if (row.hidden) CLB_SetHidden(item, 1);
    return item;
}

} // namespace tlv20
