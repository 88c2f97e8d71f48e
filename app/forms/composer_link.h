// The Label Design window's way to the Field Composer: its template objects are edited there.
// This is the one place where the Field Composer window plugs in for the designers.
#pragma once

#include <functional>
#include <string>

namespace tlv20 {

class FieldComposer;

// The Field Composer the designers use; the contact book links it when it makes its windows and
// unlinks it (nullptr) when it takes them down.
void linkFieldComposer(FieldComposer* composer);

// Shows the Field Composer on the template file `path` (a new template when "") modally, with
// its file buttons disabled, and saves the template when it is closed. `closed` runs afterwards
// with the path the template was saved under ("" when nothing was saved).
void editInFieldComposer(const std::string& path, const std::function<void(const std::string& saved)>& closed);

} // namespace tlv20
