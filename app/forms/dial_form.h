// DialForm: the dialer. It shows the number about to be dialled (cleaned up by Smart Dial),
// lets the user edit it, and on "&Dial" runs the dial sequence of app/core through its serial
// port control DC: reset, dial, the busy pause and redial, the redial question. Modal.
#pragma once

#include <memory>
#include <string>

#include "app/core/dial_sequence.h"
#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class ModemForm;
class SerialControlPort;

class DialForm {
public:
    DialForm(Session& session, ModemForm& modem);
    ~DialForm();
    DialForm(const DialForm&) = delete;
    DialForm& operator=(const DialForm&) = delete;

    host::Form& form() const { return m_form; }
    // Opens the window for `text` (the last field's selection, or its whole text) and waits
    // until it closes. CONTROL held down now keeps every digit of a long number.
    void show(const std::string& text);

private:
    void dial();
    void tick();
    // Shows what the sequence says and carries out what its state asks for.
    void follow();
    void finish();
    void stop();

    Session& m_session;
    ModemForm& m_modem;
    host::Form& m_form;
    std::unique_ptr<SerialControlPort> m_port;
    std::unique_ptr<tlv::DialSequence> m_sequence;
};

} // namespace tlv20
