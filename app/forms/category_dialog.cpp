/*
 * Lets the user pick categories from a list in a modal form. chooseCategories fills the list,
 * shows the form and reads the selection back afterwards; the buttons report only through the
 * list, which Cancel leaves empty. Line i of the list belongs to entry i throughout, so the two
 * must keep the same order.
 */
#include "app/forms/category_dialog.h"

#include "app/forms/category_dialog.frm.h"
#include "app/forms/form_support.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

host::Form& dialog() {
    return host::form("CEForm");
}

// The list's lines selected or not, as the entries say.
void selectLines(HCTL list, const std::vector<tlv::CategoryEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        host::setProperty(list, "Selected", LONG(i), std::int32_t(entries[i].selected ? -1 : 0));
}

} // namespace

void defineCategoryDialog() {
    host::Form& ce = host::defineForm(frm::category_dialog);
    ce.on("Form", "Load", [&ce](host::EventArgs&) { fitClientToControls(ce, kMargin); });
    ce.on("OkButton", "Click", [&ce](host::EventArgs&) { ce.hide(); });
    ce.on("CancelButton", "Click", [&ce](host::EventArgs&) {
        // The empty list is the sign for Cancel that chooseCategories looks for after show
        // returns.
        host::clearList(ce.control("CG"));
        ce.hide();
    });
    ce.on("AllButton", "Click", [&ce](host::EventArgs&) {
        HCTL list = ce.control("CG");
        ce.hide();
        // Selecting after hide still counts, because the form is only hidden and chooseCategories
        // reads the list later. -1 is Visual Basic's True.
        for (int i = 0; i < numberOf(list, "ListCount"); ++i)
            host::setProperty(list, "Selected", LONG(i), std::int32_t(-1));
    });
}

std::optional<int> chooseCategories(const tlv::CategoryNames& names, int mask, std::string_view caption) {
    host::Form& ce = dialog();
    ce.load();
    HCTL list = ce.control("CG");
    // OK only hides the form, so lines from the previous call may still be there.
    host::clearList(list);
    ce.set("Caption", std::string(caption));
    std::vector<tlv::CategoryEntry> entries = tlv::categoryDialogEntries(mask, names);
    for (const tlv::CategoryEntry& entry : entries)
        host::addItem(list, entry.caption);
    selectLines(list, entries);
    centreOnScreen(ce);
    // The form is not shown yet and setting the focus may fail; the error is swallowed so that the
    // dialog still opens.
    host::guarded([&] { host::setFocusTo(list); }, [](const host::HostError&) {});
    ce.show(host::vbModal);
    // Also the result when there were no entries to offer.
    if (numberOf(list, "ListCount") == 0) return std::nullopt;
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].selected = std::get<std::int32_t>(host::getProperty(list, "Selected", LONG(i))) != 0;
    return tlv::categoryDialogResult(mask, entries);
}

} // namespace tlv20
