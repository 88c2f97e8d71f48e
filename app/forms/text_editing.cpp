/*
 * Asks for a text in a modal window and tells which button ended it. The handlers leave "U" or "N"
 * in the form's Tag and hide it; editText empties the Tag beforehand and reads it once show()
 * returns, so an empty one means Cancel.
 */
#include "app/forms/text_editing.h"

#include "app/forms/form_support.h"
#include "app/forms/text_editing.frm.h"

namespace tlv20 {

void defineTextEditing() {
    host::Form& editing = host::defineForm(frm::text_editing);
    editing.on("Update", "Click", [&editing](host::EventArgs&) {
        editing.set("Tag", std::string("U"));
        editing.hide();
    });
    editing.on("NewText", "Click", [&editing](host::EventArgs&) {
        editing.set("Tag", std::string("N"));
        editing.hide();
    });
    editing.on("CancelB", "Click", [&editing](host::EventArgs&) { editing.hide(); });
}

std::optional<TextEdit> editText(const std::string& current, bool canUpdate) {
    host::Form& editing = host::form("ETForm");
    editing.load();
    editing.set("Tag", std::string());
    setText(editing.control("Box"), "Text", current);
    setEnabled(editing.control("Update"), canUpdate);
    centreOnScreen(editing);
    editing.show(host::vbModal);
    const std::string answer = std::get<std::string>(editing.get("Tag"));
    if (answer.empty()) return std::nullopt;
    // The form is only hidden, so Box still holds the edited text.
    return TextEdit{answer == "U" ? TextEdit::Update : TextEdit::New, textOf(editing.control("Box"))};
}

} // namespace tlv20
