/*
 * Runs one phone call from a modal window. show() prepares the number, and "DialButton" makes the
 * serial port and the dial sequence that works on it. From then on the timer polls the sequence,
 * and follow() shows its status and acts on its state after each step. Every unload of the form
 * ends in stop(), which cancels the sequence and lets go of the port.
 */
#include "app/forms/dial_form.h"

#include "app/core/dialing.h"
#include "app/core/settings.h"
#include "app/forms/dial_form.frm.h"
#include "app/forms/form_support.h"
#include "app/forms/message_form.h"
#include "app/forms/modem_form.h"
#include "app/forms/serial_control_port.h"
#include "app/forms/system_calls.h"

namespace tlv20 {

namespace {
constexpr long kMargin = 10 * 15;
} // namespace

DialForm::DialForm(Session& session, ModemForm& modem)
    : m_session(session), m_modem(modem), m_form(host::defineForm(frm::dial_form)) {
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        fitClientToControls(m_form, kMargin);
        centreOnScreen(m_form);
    });
    m_form.on("DialButton", "Click", [this](host::EventArgs&) { dial(); });
    m_form.on("CancelButton", "Click", [this](host::EventArgs&) { m_form.unload(); });
    m_form.on("DialTimer", "Timer", [this](host::EventArgs&) { tick(); });
    // However the window goes (Cancel, its close box, the end of a dial), an open port hangs up
    // and closes.
    m_form.on("Form", "Unload", [this](host::EventArgs&) { stop(); });
}

// Defined here because the header only declares SerialControlPort, and unique_ptr needs the full
// type to delete it.
DialForm::~DialForm() = default;

void DialForm::show(const std::string& text) {
    // The key is read first, as close as possible to the moment the user asked for the dialer.
    const tlv::ControlKey control =
        system::keyIsDownNow(system::kKeyControl) ? tlv::ControlKey::Down : tlv::ControlKey::Up;
    m_form.load();
    const bool smartDial = m_session.globalBoolean(tlv::global::SmartDial);
    setText(
        m_form.control("DialNum"), "Text",
        tlv::prepareDialNumber(text, smartDial, control, m_session.globalText(tlv::global::LocalAreaCode)));
    setText(m_form.control("MR"), "Caption", "");
    host::guarded([&] { host::setFocusTo(m_form.control("DialNum")); }, [](const host::HostError&) {});
    m_form.show(host::vbModal);
}

void DialForm::dial() {
    if (m_sequence && m_sequence->state() != tlv::DialState::Idle) return; // a dial is running
    // A settings list too short to hold the modem port counts as port 0.
    const int port = m_session.globalSettings.size() > tlv::global::ModemPort
                         ? m_session.globalSettings.selection(tlv::global::ModemPort)
                         : 0;
    m_port = std::make_unique<SerialControlPort>(m_form.control("DC"));
    m_sequence = std::make_unique<tlv::DialSequence>(*m_port, m_modem.strings(), port);
    m_sequence->start(textOf(m_form.control("DialNum")));
    follow();
}

void DialForm::tick() {
    // A tick may come when no sequence is there any more.
    if (!m_sequence) return;
    m_sequence->poll();
    follow();
}

void DialForm::follow() {
    HCTL timer = m_form.control("DialTimer");
    setText(m_form.control("MR"), "Caption", m_sequence->status());
    switch (m_sequence->state()) {
    case tlv::DialState::Idle:
        // Nothing was dialled (no port chosen): the window stays for another try.
        setNumber(timer, "Enabled", 0);
        if (m_sequence->message()) showMessage(*m_sequence->message());
        m_sequence.reset();
        m_port.reset();
        return;
    case tlv::DialState::AskingRedial: {
        // The timer is stopped before the question, so no tick polls the sequence while the user
        // is deciding. The nested follow() then acts on the state the answer led to and may start
        // the timer again.
        setNumber(timer, "Enabled", 0);
        const bool redial = askYesNo(tlv::kRedialQuestion);
        m_sequence->answerRedial(redial);
        follow();
        return;
    }
    case tlv::DialState::Ended: finish(); return;
    // The other states still need polling, so the timer runs on.
    default: setNumber(timer, "Enabled", -1); return;
    }
}

// The window goes; a message of the sequence (or the port failing under it) shows first, with
// the window hidden.
void DialForm::finish() {
    setNumber(m_form.control("DialTimer"), "Enabled", 0);
    // The message is copied out because unload() runs stop(), which destroys the sequence. The
    // port's failure is reported only when the sequence has no message of its own.
    std::optional<std::string> message = m_sequence->message();
    if (!message && m_port && m_port->failed()) message = tlv::kPortUnavailableMessage;
    if (message) {
        m_form.hide();
        showMessage(*message);
    }
    m_form.unload();
}

void DialForm::stop() {
    // The sequence was built on the port, so it is cancelled and dropped first. With nothing open
    // this does nothing.
    if (m_sequence) m_sequence->cancel();
    m_sequence.reset();
    m_port.reset();
}

} // namespace tlv20
