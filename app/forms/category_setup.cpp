/*
 * Lets the user edit the category names in a modal list and hands back what was saved.
 * setUpCategories puts the file name into g_setup, fills the list from that file and waits in the
 * modal show. The button handlers run during that wait and leave their result in g_setup.saved,
 * which is taken out once the form is hidden.
 */
#include "app/forms/category_setup.h"

#include <utility>

#include "app/core/category_file.h"
#include "app/forms/category_setup.frm.h"
#include "app/forms/form_support.h"
#include "app/forms/list_rows.h"
#include "app/forms/message_form.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

// What one showing of the window works on: the ".CAT" file, and the names "&Ok" saved.
struct Setup {
    std::string file;
    std::optional<tlv::CategoryNames> saved;
};
Setup g_setup;

// The window's list made anew from the file.
void readList(host::Form& cat) {
    ListRows rows(cat.control("CATS"));
    rows.clear();
    tlv::loadCategoryList(g_setup.file).list.moveTo(rows);
}

} // namespace

void defineCategorySetup() {
    host::Form& cat = host::defineForm(frm::category_setup);
    cat.on("Form", "Load", [&cat](host::EventArgs&) { fitClientToControls(cat, kMargin); });
    cat.on("OkButton", "Click", [&cat](host::EventArgs&) {
        ListRows rows(cat.control("CATS"));
        // A failed save keeps the window open with its edits, so the user can try again or cancel.
        if (!tlv::saveCategoryList(g_setup.file, rows)) {
            showMessage("Unable to save the category names into the file " + g_setup.file + ".");
            return;
        }
        g_setup.saved = tlv::categoryNamesOf(rows);
        cat.hide();
    });
    cat.on("CancelButton", "Click", [&cat](host::EventArgs&) {
        readList(cat);
        cat.hide();
    });
}

std::optional<tlv::CategoryNames> setUpCategories(const std::string& databasePath) {
    host::Form& cat = host::form("CatForm");
    cat.load();
    // Set before readList, which takes the file name from here; it also empties any earlier
    // result.
    g_setup = Setup{tlv::categoryFileName(databasePath), std::nullopt};
    readList(cat);
    centreOnScreen(cat);
    host::guarded([&] { host::setFocusTo(cat.control("CATS")); }, [](const host::HostError&) {});
    cat.show(host::vbModal);
    return std::exchange(g_setup.saved, std::nullopt);
}

} // namespace tlv20
