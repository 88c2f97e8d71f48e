// The rows of a window's RededuList3D as app/core reads and changes them (tlv::ChoiceRows),
// through the list's host properties: ListCount, List, InsertList, Remove.
#pragma once

#include "app/core/choice_list_file.h"
#include "app/core/compose.h"
#include "host/program.h"

namespace tlv20 {

class ListRows final : public tlv::ChoiceRows {
public:
    explicit ListRows(HCTL list) : m_list(list) {}

    std::size_t size() const override;
    HGLOBAL item(std::size_t i) const override;
    void append(HGLOBAL item) override;
    void replace(std::size_t i, HGLOBAL item) override;
    // Every row goes, with its item.
    void clear();

private:
    HCTL m_list;
};

// A template row as a list item, made with the list's item functions: the kind's item, its Tag,
// display flags and hidden state; 0 when the list module cannot make it.
WORD makeListItem(const tlv::TemplateItem& row);

} // namespace tlv20
