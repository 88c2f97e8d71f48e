/*
 * Keeps the setup values in a list control that serves as both editor and store: loading fills it
 * from the file, and the results are read back from its rows. The window's Tag carries the program
 * directory to the button handlers, so loadLabelSetup must run before the window is shown.
 */
#include "app/forms/label_setup.h"

#include "app/forms/form_support.h"
#include "app/forms/label_setup.frm.h"
#include "app/forms/list_rows.h"
#include "app/forms/message_form.h"

namespace tlv20 {

namespace {

std::string setupFile(const std::string& directory) {
    return directory + "/" + tlv::kLabelSetupFile;
}

HCTL setupList() {
    return host::form("LD").control("LB");
}

} // namespace

void defineLabelSetup() {
    host::Form& setup = host::defineForm(frm::label_setup);
    setup.on("OkB", "Click", [&setup](host::EventArgs&) {
        const std::string path = setupFile(std::get<std::string>(setup.get("Tag")));
        // A failed write is reported, yet the window closes and the edited values stay in the list
        // for this session.
        if (!tlv::writeChoiceListFile(path, ListRows(setupList()))) showMessage("Unable to save the file " + path);
        setup.hide();
    });
    setup.on("CancelB", "Click", [&setup](host::EventArgs&) {
        loadLabelSetup(std::get<std::string>(setup.get("Tag")));
        setup.hide();
    });
}

tlv::LabelSetup loadLabelSetup(const std::string& programDirectory) {
    host::Form& setup = host::form("LD");
    setup.load();
    setup.set("Tag", programDirectory);
    tlv::LoadedList loaded = tlv::loadSettingsList(setupFile(programDirectory), tlv::labelSetupDefaults(),
                                                   tlv::CountRule::Exactly, tlv::WriteBack::Yes);
    ListRows rows(setupList());
    rows.clear();
    loaded.list.moveTo(rows);
    return tlv::labelSetupOf(rows);
}

tlv::LabelSetup showLabelSetup(const std::string& programDirectory) {
    host::Form& setup = host::form("LD");
    loadLabelSetup(programDirectory);
    centreOnScreen(setup);
    setup.show(host::vbModal);
    // The modal show returns only after a button has hidden the window, so the rows are final
    // here.
    return tlv::labelSetupOf(ListRows(setupList()));
}

} // namespace tlv20
