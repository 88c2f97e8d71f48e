/*
 * Carries text between controls through session.textDrag, which holds one drag at a time:
 * startTextDrag fills it, takeDroppedText empties it.
 */
#include "app/forms/text_drag.h"

#include <utility>

#include "app/forms/form_support.h"

namespace tlv20 {

void startTextDrag(Session& session, HCTL source, bool moves) {
    const std::string selected = textOf(source, "SelText");
    std::string text = selected.empty() ? textOf(source) : selected;
    if (text.empty()) return;
    session.textDrag = {source, std::move(text), moves};
    host::drag(source, host::vbBeginDrag);
}

std::optional<std::string> takeDroppedText(Session& session, HCTL source, HCTL target) {
    // Emptied before the checks, so a refused drop ends the drag too.
    Session::TextDrag drag = std::exchange(session.textDrag, {});
    if (!source || source != drag.source || target == source) return std::nullopt;
    if (drag.moves) {
        // The selection is looked at again at the drop; without one the whole text goes.
        if (numberOf(source, "SelLength") > 0)
            setText(source, "SelText", "");
        else
            setText(source, "Text", "");
    }
    return std::move(drag.text);
}

} // namespace tlv20
