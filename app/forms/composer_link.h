// The Label Design window's way to the Field Composer: its template objects are edited there.
// This is the one place where the Field Composer window plugs in; until it is part of the
// program the call says so.
#pragma once

#include <functional>
#include <string>

namespace tlv20 {

// Shows the Field Composer on the template file `path` (a new template when "") modally, with
// its file buttons disabled, and saves the template when it is closed. `closed` runs afterwards
// with the path the template was saved under ("" when nothing was saved).
void editInFieldComposer(const std::string& path, const std::function<void(const std::string& saved)>& closed);

} // namespace tlv20
