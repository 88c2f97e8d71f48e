/*
 * Passes each row operation on to a ListRows made on the spot over the list control. No handle is
 * kept between calls, so the form may be unloaded and loaded again at any time.
 */
#include "app/forms/form_list_rows.h"

#include "app/forms/form_support.h"
#include "app/forms/list_rows.h"
#include "zized/clb.h"

namespace tlv20 {

namespace {
[[noreturn]] void noSuchRow() {
    // 381 is the classic runtime's "Invalid property array index".
    throw host::HostError(381, host::standardErrorText(381));
}
} // namespace

FormListRows::FormListRows(std::string form, std::string list) : m_form(std::move(form)), m_list(std::move(list)) {}

HCTL FormListRows::control() const {
    host::Form* form = host::findForm(m_form);
    return form && form->loaded() ? form->findControl(m_list) : HCTL();
}

std::size_t FormListRows::size() const {
    HCTL list = control();
    return list ? ListRows(list).size() : 0;
}

HGLOBAL FormListRows::item(std::size_t i) const {
    HCTL list = control();
    // Only a missing list is caught here; the row number is left to ListRows.
    if (!list) noSuchRow();
    return ListRows(list).item(i);
}

void FormListRows::append(HGLOBAL item) {
    HCTL list = control();
    if (!list) {
        CLB_Destroy(item.value());
        return;
    }
    ListRows(list).append(item);
}

void FormListRows::replace(std::size_t i, HGLOBAL item) {
    HCTL list = control();
    if (!list) {
        // Destroyed before the throw, because the item was handed over with the call.
        CLB_Destroy(item.value());
        noSuchRow();
    }
    ListRows(list).replace(i, item);
}

void FormListRows::fill(tlv::ChoiceList&& rows) {
    HCTL list = control();
    if (!list) {
        rows.clear();
        return;
    }
    // Updating is off while the rows change.
    setNumber(list, "ListUpdate", 0);
    ListRows(list).clear();
    rows.moveTo(*this);
    setNumber(list, "ListUpdate", -1);
    host::refreshControl(list);
}

void FormListRows::refresh() {
    if (HCTL list = control()) host::refreshControl(list);
}

} // namespace tlv20
