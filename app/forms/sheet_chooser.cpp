// The label sheet chooser: the layouts one a line, with how many labels across and down and their
// size, the first chosen.
#include "app/forms/sheet_chooser.h"

#include <algorithm>
#include <cstdio>

#include "app/forms/form_support.h"
#include "app/forms/sheet_chooser.frm.h"

namespace tlv20 {

namespace {

// In twips, 15 to a pixel at 96 dpi, so the margin is 10 pixels.
constexpr long kMargin = 10 * 15;

// "Avery 5160  Address Labels (3 x 10, 2.63 x 1.00 in)"
std::string lineOf(const tlv::SheetLayout& sheet) {
    int columns = 0, rows = 0;
    // Grids are counted as standing side by side: columns add up and the tallest gives the rows.
    // Grids of 2 x 5 and 1 x 4 read as "3 x 5".
    for (const tlv::LabelGrid& grid : sheet.grids) {
        columns += grid.columns;
        rows = std::max(rows, grid.rows);
    }
    char size[64];
    std::snprintf(size, sizeof size, " (%d x %d, %.2f x %.2f in)", columns, rows, sheet.labelWidth, sheet.labelHeight);
    return sheet.name + (sheet.description.empty() ? "" : "  " + sheet.description) + size;
}

} // namespace

void defineSheetChooser() {
    host::Form& f = host::defineForm(frm::sheet_chooser);
    f.on("Form", "Load", [&f](host::EventArgs&) { fitClientToControls(f, kMargin); });
    f.on("OkButton", "Click", [&f](host::EventArgs&) { f.hide(); });
    f.on("Sheets", "DblClick", [&f](host::EventArgs&) { f.hide(); });
    f.on("CancelButton", "Click", [&f](host::EventArgs&) {
        // OK and Cancel both only hide the form, so the selection tells them apart: -1 makes
        // chooseSheetLayout return nullopt.
        host::setProperty(f.control("Sheets"), "ListIndex", std::int32_t(-1));
        f.hide();
    });
}

std::optional<tlv::SheetLayout> chooseSheetLayout(const std::vector<tlv::SheetLayout>& layouts) {
    host::Form& f = host::form("SheetForm");
    f.load();
    HCTL list = f.control("Sheets");
    // The form is hidden, not unloaded, after a choice, so the rows of the last call may still be
    // there.
    host::clearList(list);
    for (const tlv::SheetLayout& sheet : layouts)
        host::addItem(list, lineOf(sheet));
    if (!layouts.empty()) host::setProperty(list, "ListIndex", std::int32_t(0));
    centreOnScreen(f);
    // A list that can't take the focus yet raises a host error; it is dropped so that the chooser
    // still opens.
    host::guarded([&] { host::setFocusTo(list); }, [](const host::HostError&) {});
    f.show(host::vbModal);
    const int chosen = numberOf(list, "ListIndex");
    // The row number is the index into layouts, so the list must keep the order the rows were
    // added in.
    if (chosen < 0 || std::size_t(chosen) >= layouts.size()) return std::nullopt;
    return layouts[std::size_t(chosen)];
}

} // namespace tlv20
