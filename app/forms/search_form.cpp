/*
 * Copies each change in the search window straight into the session, so a search started elsewhere
 * uses the same text, field and matching. The window does no searching itself: its buttons pass a
 * command to the main window through a control's caption. Cancel only hides the form, so its
 * entries are still there when it is shown again.
 */
#include "app/forms/search_form.h"

#include "app/core/index.h"
#include "app/forms/form_support.h"
#include "app/forms/search_form.frm.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

// The main window's command channel: its caption set to a command runs it.
void sendCommand(const char* command) {
    HCTL comm = host::form("TolveraForm").control("Comm");
    // Emptied first, so the same command sent twice in a row is a change of the caption both
    // times.
    setText(comm, "Caption", "");
    setText(comm, "Caption", command);
}

} // namespace

tlv::MatchMode matchModeOf(HCTL ignoreAccents) {
    return numberOf(ignoreAccents, "Value") == 1 ? tlv::MatchMode::IgnoreAccents : tlv::MatchMode::UpperCase;
}

void fillSearchInChoices(HCTL combo) {
    host::clearList(combo);
    for (const char* name : tlv::kSearchInNames)
        host::addItem(combo, name);
    // The choice is a position in kSearchInNames, so the names must be added in that order.
    setNumber(combo, "ListIndex", tlv::kSearchInAllFields);
}

void defineSearchForm(Session& session) {
    host::Form& search = host::defineForm(frm::search_form);
    search.on("Form", "Load", [&search](host::EventArgs&) {
        fitClientToControls(search, kMargin);
        fillSearchInChoices(search.control("SFS"));
    });
    search.on("SF", "Change", [&search, &session](host::EventArgs&) {
        session.searchText = textOf(search.control("SF"));
    });
    search.on("SFS", "Click", [&search, &session](host::EventArgs&) {
        // ListIndex is -1 while nothing is chosen; the session then gets 0.
        session.searchIn = std::max(0, numberOf(search.control("SFS"), "ListIndex"));
    });
    search.on("IgnoreAccents", "Click", [&search, &session](host::EventArgs&) {
        session.searchMatch = matchModeOf(search.control("IgnoreAccents"));
    });
    search.on("NextButton", "Click", [](host::EventArgs&) { sendCommand("SearchNext"); });
    search.on("PreviousButton", "Click", [](host::EventArgs&) { sendCommand("SearchPrev"); });
    search.on("CancelButton", "Click", [&search](host::EventArgs&) { search.hide(); });
}

void showSearchForm() {
    host::Form& search = host::form("SearchForm");
    // Centred only when loaded, so a window the user has moved comes back where it was.
    if (!search.loaded()) {
        search.load();
        centreOnScreen(search);
    }
    search.show();
    HCTL field = search.control("SF");
    // The old text is selected whole, so typing replaces it. Failing to get the focus is no reason
    // to stop.
    host::guarded(
        [&] {
            host::setFocusTo(field);
            setNumber(field, "SelStart", 0);
            setNumber(field, "SelLength", std::int32_t(textOf(field).size()));
        },
        [](const host::HostError&) {});
}

} // namespace tlv20
