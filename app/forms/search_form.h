// SearchForm ("Search"): "Search for", "Search in" (SFS) and the buttons "Next", "Previous" and
// "&Cancel". The text and the choice are the session's (Find Next and Find Previous of the menu
// and the toolbar use them too); the buttons send "SearchNext" and "SearchPrev" through the main
// window's command channel. The window stays open until cancelled.
#pragma once

#include "app/forms/session.h"

namespace tlv20 {

void defineSearchForm(Session& session);
// Shows the window (not modally) with the focus in "Search for".
void showSearchForm();

// Fills a "Search in" combo box with the fields to search, "All Fields" chosen.
void fillSearchInChoices(HCTL combo);
// What an "Ignore accents" check box asks for.
tlv::MatchMode matchModeOf(HCTL ignoreAccents);

} // namespace tlv20
