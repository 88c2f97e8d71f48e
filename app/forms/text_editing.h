// ETForm, Text Editing: the text of a label's text object, changed ("&Update") or made into a
// new object ("&New").
#pragma once

#include <optional>
#include <string>

namespace tlv20 {

void defineTextEditing();

struct TextEdit {
    enum Action { Update, New } action = New;
    std::string text; // lines end CR LF
};
// Shows the window modally with `current` in the box; Update only when `canUpdate`. nullopt for
// Cancel.
std::optional<TextEdit> editText(const std::string& current, bool canUpdate);

} // namespace tlv20
