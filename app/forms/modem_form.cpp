#include "app/forms/modem_form.h"

#include "app/forms/form_support.h"
#include "app/forms/modem_form.frm.h"

namespace tlv20 {

namespace {
constexpr long kMargin = 10 * 15;
} // namespace

ModemForm::ModemForm(Session& session) : m_session(session), m_form(host::defineForm(frm::modem_form)) {
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        fitClientToControls(m_form, kMargin);
        setNumber(m_form.control("Con"), "LeftMargin", tlv::kModemListCaptionWidth);
    });
    // A modem picked in row 0 fills in its strings; a string changed by hand makes row 0 say
    // "Current Settings".
    m_form.on("Con", "ItemChanged", [this](host::EventArgs& a) {
        if (a.integer(0) >= 0 && tlv::modemRowChanged(m_rows, std::size_t(a.integer(0)))) m_rows.refresh();
    });
    // Errors writing the file are not the user's to handle: the strings stay in the list.
    m_form.on("OKButton", "Click", [this](host::EventArgs&) {
        tlv::writeChoiceListFile(file(), m_rows);
        m_form.hide();
    });
    m_form.on("CancelButton", "Click", [this](host::EventArgs&) {
        readFile();
        m_form.hide();
    });
    // The list lives as long as the program: the close box is Cancel.
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        if (a.integer(1) != host::vbFormControlMenu) return;
        a.integer(0) = 1;
        readFile();
        m_form.hide();
    });
}

std::string ModemForm::file() const {
    return m_session.programFile(tlv::kModemSetupFile);
}

void ModemForm::readFile() {
    m_rows.fill(tlv::loadModemSetup(file()).list);
}

void ModemForm::load() {
    if (m_form.loaded()) return;
    m_form.load();
    centreOnScreen(m_form);
    readFile();
}

void ModemForm::show() {
    load();
    host::guarded([&] { host::setFocusTo(m_form.control("Con")); }, [](const host::HostError&) {});
    m_form.show(host::vbModeless);
}

tlv::ModemStrings ModemForm::strings() const {
    return tlv::modemStringsOf(m_rows);
}

} // namespace tlv20
