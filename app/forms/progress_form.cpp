/*
 * Ties the MP window to the life of a RecordProgress: the constructor loads, fills and shows it,
 * the destructor hides it. The form must have been defined before the first one is made.
 */
#include "app/forms/progress_form.h"

#include <string>

#include "app/forms/form_support.h"
#include "app/forms/progress_form.frm.h"

namespace tlv20 {

void defineProgressForm() {
    host::Form& mp = host::defineForm(frm::progress_form);
    mp.on("Form", "Load", [&mp](host::EventArgs&) { fitClientToControls(mp, 10 * 15); });
}

RecordProgress::RecordProgress(std::string_view shown) {
    host::Form& mp = host::form("MP");
    mp.load();
    setText(mp.control("Num"), "Caption", shown);
    centreOnScreen(mp);
    mp.show();
    // Painted now, as the caller's loop may keep the program from painting it later.
    mp.refresh();
}

RecordProgress::~RecordProgress() {
    host::form("MP").hide();
}

void RecordProgress::update(int done) {
    HCTL number = host::form("MP").control("Num");
    setText(number, "Caption", std::to_string(done));
    host::refreshControl(number);
}

} // namespace tlv20
