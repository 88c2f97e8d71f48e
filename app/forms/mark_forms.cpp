/*
 * Lets the user pick records from a multiple-selection list and returns the choice without writing
 * to the database. chooseMarkedRecords fills the list, shows it modally and reads the selection;
 * the search window opened from it changes the selection of matching lines. Both windows share
 * g_marking, which is set only while the choice runs. Line i of the list stands for records[i]
 * throughout.
 */
#include "app/forms/mark_forms.h"

#include "app/core/index.h"
#include "app/forms/form_support.h"
#include "app/forms/mark_form.frm.h"
#include "app/forms/mark_search_form.frm.h"
#include "app/forms/message_form.h"
#include "app/forms/search_form.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

// What one showing of Record Marking works on.
struct Marking {
    // Both point at the caller's arguments, so they hold only until chooseMarkedRecords returns
    // and resets them.
    const tlv::Database* db = nullptr;
    const std::vector<int>* records = nullptr;
    bool accepted = false;
};
Marking g_marking;

HCTL markList() {
    return host::form("MForm").control("MarkList");
}

void selectAll(bool selected) {
    HCTL list = markList();
    const int count = numberOf(list, "ListCount");
    for (int i = 0; i < count; ++i)
        host::setProperty(list, "Selected", LONG(i), std::int32_t(selected ? -1 : 0));
}

// Mark Search's "Mark" and "Unmark": the lines whose records hold the text, (de)selected.
void selectMatching(host::Form& sm, bool selected) {
    const std::string wanted = textOf(sm.control("SF"));
    // With nothing chosen ListIndex is -1, which is taken as the first choice.
    const int searchIn = std::max(0, numberOf(sm.control("SFS"), "ListIndex"));
    const tlv::MatchMode mode = matchModeOf(sm.control("IgnoreAccents"));
    HCTL list = markList();
    bool found = false;
    for (std::size_t i = 0; i < g_marking.records->size(); ++i) {
        if (!tlv::recordMatches(g_marking.db->record((*g_marking.records)[i]), wanted, searchIn, mode)) continue;
        host::setProperty(list, "Selected", LONG(i), std::int32_t(selected ? -1 : 0));
        found = true;
    }
    // Without a match the search window stays open for another try. Lines that do not match keep
    // their state, so several searches can add up.
    if (!found) {
        showMessage(tlv::kTextNotFoundMessage);
        return;
    }
    sm.hide();
}

} // namespace

void defineMarkForms() {
    host::Form& m = host::defineForm(frm::mark_form);
    m.on("Form", "Load", [&m](host::EventArgs&) { fitClientToControls(m, kMargin); });
    m.on("SelectAllButton", "Click", [](host::EventArgs&) { selectAll(true); });
    m.on("DeselectAllButton", "Click", [](host::EventArgs&) { selectAll(false); });
    m.on("FindButton", "Click", [](host::EventArgs&) {
        host::Form& sm = host::form("SMForm");
        sm.load();
        centreOnScreen(sm);
        // Focus is a convenience; if it cannot be set, the window opens all the same.
        host::guarded([&] { host::setFocusTo(sm.control("SF")); }, [](const host::HostError&) {});
        sm.show(host::vbModal);
    });
    m.on("OkButton", "Click", [&m](host::EventArgs&) {
        g_marking.accepted = true;
        m.hide();
    });
    m.on("CancelButton", "Click", [&m](host::EventArgs&) { m.hide(); });

    host::Form& sm = host::defineForm(frm::mark_search_form);
    sm.on("Form", "Load", [&sm](host::EventArgs&) {
        fitClientToControls(sm, kMargin);
        fillSearchInChoices(sm.control("SFS"));
    });
    sm.on("MarkButton", "Click", [&sm](host::EventArgs&) { selectMatching(sm, true); });
    sm.on("UnmarkButton", "Click", [&sm](host::EventArgs&) { selectMatching(sm, false); });
    sm.on("CancelButton", "Click", [&sm](host::EventArgs&) { sm.hide(); });
}

// The captions must run parallel to the records, one for each in the same order. Cancelling gives
// nullopt, which differs from accepting with no line selected: that gives a vector of false
// values.
std::optional<std::vector<bool>> chooseMarkedRecords(const tlv::Database& db, const std::vector<int>& records,
                                                     const std::vector<std::string>& captions) {
    host::Form& m = host::form("MForm");
    m.load();
    g_marking = Marking{&db, &records, false};
    HCTL list = markList();
    setNumber(list, "Visible", 0); // filled out of sight: one paint at the end
    host::clearList(list);
    for (const std::string& caption : captions)
        host::addItem(list, caption);
    // Records already marked start out selected, so accepting without a change returns the marks
    // as they are.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (tlv::isMarked(db.record(records[i])))
            host::setProperty(list, "Selected", LONG(i), std::int32_t(-1));
    setNumber(list, "Visible", -1);
    centreOnScreen(m);
    host::guarded([&] { host::setFocusTo(list); }, [](const host::HostError&) {});
    m.show(host::vbModal);
    std::optional<std::vector<bool>> selected;
    if (g_marking.accepted) {
        // One entry for each record, in the order of `records`, not of record numbers.
        selected.emplace(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            (*selected)[i] = std::get<std::int32_t>(host::getProperty(list, "Selected", LONG(i))) != 0;
    }
    host::clearList(list);
    g_marking = Marking{};
    return selected;
}

} // namespace tlv20
