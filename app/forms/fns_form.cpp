/*
 * Edits the settings of the open database in a modal window and moves them to and from disk.
 * loadFor fills the Session's settings list and options from the files that belong to the
 * database. ok, reached from the button or the close box, takes the check box back into the
 * options, saves while a database is loaded and then runs the callback. The settings live in the
 * window's own list, so closing hides the form instead of unloading it.
 */
#include "app/forms/fns_form.h"

#include <filesystem>

#include "app/core/database_file.h"
#include "app/core/database_options.h"
#include "app/core/settings.h"
#include "app/forms/fns_form.frm.h"
#include "app/forms/form_support.h"
#include "app/forms/message_form.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;

std::string settingsFileOf(const std::string& database) {
    return tlv::companionName(database, "fns");
}

} // namespace

FNSForm::FNSForm(Session& session, std::function<void()> applied)
    : m_session(session), m_applied(std::move(applied)), m_form(host::defineForm(frm::fns_form)) {
    m_form.on("Form", "Load", [this](host::EventArgs&) { fitClientToControls(m_form, kMargin); });
    m_form.on("OK", "Click", [this](host::EventArgs&) { ok(); });
    // The list lives while the database is open: closing the window (its close box, Esc) is OK.
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        if (a.integer(1) != host::vbFormControlMenu) return;
        a.integer(0) = 1;
        ok();
    });
}

void FNSForm::load() {
    if (m_form.loaded()) return;
    m_form.load();
    centreOnScreen(m_form);
}

void FNSForm::loadFor(const std::string& file) {
    load();
    m_session.databaseSettings.fill(tlv::loadDatabaseSettings(settingsFileOf(file)).list);
    m_session.databaseOptions = tlv::loadDatabaseOptions(file);
}

std::optional<std::string> FNSForm::saveFor(const std::string& file) const {
    const std::string settings = settingsFileOf(file);
    // A list with too few items counts as a failed write, so it does not replace the file on disk.
    // The options are then left unwritten as well.
    if (m_session.databaseSettings.size() < tlv::kDatabaseSettingsItems ||
        !tlv::writeChoiceListFile(settings, m_session.databaseSettings))
        return "Unable to save DataBase specific information into the file " + settings + ".";
    std::error_code error;
    // Default options are still written when the file exists; otherwise a setting turned off again
    // would come back from the old file.
    if (m_session.databaseOptions == tlv::DatabaseOptions{} &&
        !std::filesystem::exists(tlv::databaseOptionsName(file), error))
        return std::nullopt;
    return tlv::saveDatabaseOptions(file, m_session.databaseOptions);
}

void FNSForm::show() {
    load();
    setNumber(m_form.control("FoldIndex"), "Value",
              m_session.databaseOptions.indexOrder == tlv::SortFolding::IgnoreAccents ? 1 : 0);
    host::guarded([&] { host::setFocusTo(m_form.control("FNS")); }, [](const host::HostError&) {});
    m_form.show(host::vbModal);
}

void FNSForm::ok() {
    m_form.hide();
    // Taken over before saveFor, which writes the options from the Session.
    m_session.databaseOptions.indexOrder = numberOf(m_form.control("FoldIndex"), "Value") == 1
                                               ? tlv::SortFolding::IgnoreAccents
                                               : tlv::SortFolding::Off;
    if (m_session.databaseLoaded)
        if (std::optional<std::string> error = saveFor(m_session.db.fileName)) showMessage(*error);
    if (m_applied) m_applied();
}

} // namespace tlv20
