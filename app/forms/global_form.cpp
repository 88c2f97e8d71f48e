#include "app/forms/global_form.h"

#include "app/core/settings.h"
#include "app/forms/form_support.h"
#include "app/forms/global_form.frm.h"
#include "app/forms/message_form.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;
constexpr SHORT kKeyEscape = 0x1B;

// The user information comes from WIN.INI and is not edited here.
bool editable(int row) {
    return row != int(tlv::global::CompanyName) && row != int(tlv::global::FullName);
}

} // namespace

GlobalForm::GlobalForm(Session& session, std::function<void()> applied)
    : m_session(session), m_applied(std::move(applied)), m_form(host::defineForm(frm::global_form)) {
    m_form.on("Form", "Load", [this](host::EventArgs&) { fitClientToControls(m_form, kMargin); });
    m_form.on("GSet", "ItemEditing", [](host::EventArgs& a) {
        if (!editable(a.integer(0))) {
            a.integer(2) = 1;
            host::beep();
        }
    });
    m_form.on("OK", "Click", [this](host::EventArgs&) { ok(); });
    // The list lives as long as the program: closing the window (its close box, Esc) hides it.
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        if (a.integer(1) != host::vbFormControlMenu) return;
        a.integer(0) = 1;
        close();
    });
    m_form.on("Form", "KeyDown", [this](host::EventArgs& a) {
        if (a.integer(0) != kKeyEscape) return;
        a.integer(0) = 0;
        close();
    });
}

void GlobalForm::load() {
    if (m_form.loaded()) return;
    m_form.load();
    centreOnScreen(m_form);
    m_session.globalSettings.fill(
        tlv::loadGlobalSettings(m_session.programFile(tlv::kGlobalSettingsFile)).list);
}

void GlobalForm::show() {
    load();
    host::guarded([&] { host::setFocusTo(m_form.control("GSet")); }, [](const host::HostError&) {});
    m_form.show(host::vbModal);
}

// Closing is OK; but the name comes from WIN.INI and cannot be typed here, so without one the
// window still closes, the settings in effect and the file left as it was.
void GlobalForm::close() {
    if (tlv::checkGlobalSettings(m_session.globalSettings)) {
        m_form.hide();
        if (m_applied) m_applied();
        return;
    }
    ok();
}

void GlobalForm::ok() {
    if (std::optional<std::string> refused = tlv::checkGlobalSettings(m_session.globalSettings)) {
        showMessage(*refused);
        return;
    }
    if (!m_session.saveGlobalSettings())
        showMessage("Unable to save the Global Settings into the file " +
                    m_session.programFile(tlv::kGlobalSettingsFile) + ".");
    m_form.hide();
    if (m_applied) m_applied();
}

} // namespace tlv20
