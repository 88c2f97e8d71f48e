// Dragging text with the right mouse button between the record fields of the main window and
// the notepad: the drag under way is kept in the Session, so that each window takes drops from
// the other's controls. A drag carries the source's selection, or its whole text when nothing is
// selected; CONTROL held when it starts moves the text (it leaves the source at the drop).
#pragma once

#include <optional>
#include <string>

#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

// Starts dragging the text of `source`; nothing when it has none.
void startTextDrag(Session& session, HCTL source, bool moves);
// The text of the drag from `source` dropped on `target`: nullopt when no drag of ours is under
// way from there, or it is dropped where it came from. The drag ends; a moving drag's text has
// left its source.
std::optional<std::string> takeDroppedText(Session& session, HCTL source, HCTL target);

} // namespace tlv20
