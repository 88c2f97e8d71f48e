#include "app/forms/composer_link.h"

#include "app/forms/message_form.h"

namespace tlv20 {

// FIXME: the Field Composer window (CRForm) opens here once it lands: "CLEAN", CTLP = path,
// "LOAD", shown modally with its file buttons disabled, then "SAVE" and closed(path).
void editInFieldComposer(const std::string&, const std::function<void(const std::string&)>&) {
    showMessage("The Field Composer is not available yet.");
}

} // namespace tlv20
