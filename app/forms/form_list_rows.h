// The rows of a form's choice list, the form and the list named and looked up at every call: the
// rows are wherever the window keeps them, and there are none while the form is not loaded. A
// settings window's list is therefore the one place its settings live; everything else reads
// them through one of these.
#pragma once

#include <string>

#include "app/core/choice_list_file.h"
#include "host/program.h"

namespace tlv20 {

class FormListRows final : public tlv::ChoiceRows {
public:
    FormListRows(std::string form, std::string list);

    // Null while the form is not loaded.
    HCTL control() const;

    std::size_t size() const override;
    // Throws host::HostError 381 for a row that does not exist.
    HGLOBAL item(std::size_t i) const override;
    // The list takes the item; with no list to take it, the item is destroyed.
    void append(HGLOBAL item) override;
    void replace(std::size_t i, HGLOBAL item) override;

    // Every row goes (with its item); then the rows of `rows` come, and the list is painted once.
    void fill(tlv::ChoiceList&& rows);
    // Paints every row again (after app/core changed values).
    void refresh();

private:
    std::string m_form;
    std::string m_list;
};

} // namespace tlv20
