#include "app/forms/list_rows.h"

#include "app/forms/form_support.h"
#include "zized/clb.h"

namespace tlv20 {

ListRows::ListRows(std::string form, std::string list) : m_form(std::move(form)), m_list(std::move(list)) {}

HCTL ListRows::control() const {
    host::Form* form = host::findForm(m_form);
    return form && form->loaded() ? form->findControl(m_list) : HCTL();
}

std::size_t ListRows::size() const {
    HCTL list = control();
    return list ? std::size_t(numberOf(list, "ListCount")) : 0;
}

HGLOBAL ListRows::item(std::size_t i) const {
    HCTL list = control();
    if (!list) throw host::HostError(381, host::standardErrorText(381));
    return HGLOBAL(WORD(std::get<std::int32_t>(host::getProperty(list, "List", LONG(i)))));
}

void ListRows::append(HGLOBAL item) {
    HCTL list = control();
    if (!list) {
        CLB_Destroy(item.value());
        return;
    }
    host::setProperty(list, "InsertList", LONG(numberOf(list, "ListCount")), std::int32_t(item.value()));
}

void ListRows::replace(std::size_t i, HGLOBAL item) {
    HCTL list = control();
    if (!list) {
        CLB_Destroy(item.value());
        throw host::HostError(381, host::standardErrorText(381));
    }
    // Writing an existing row destroys its item and puts the new one in its place.
    host::setProperty(list, "List", LONG(i), std::int32_t(item.value()));
}

void ListRows::fill(tlv::ChoiceList&& rows) {
    HCTL list = control();
    if (!list) {
        rows.clear();
        return;
    }
    setNumber(list, "ListUpdate", 0);
    setNumber(list, "RemoveAll", 1);
    rows.moveTo(*this);
    setNumber(list, "ListUpdate", -1);
    host::refreshControl(list);
}

void ListRows::refresh() {
    if (HCTL list = control()) host::refreshControl(list);
}

} // namespace tlv20
