// ModemForm ("Modem Setup"): the modem's command strings in the choice list Con, kept in
// "MODEM.CFG" in the program directory. Loaded hidden at start-up; the dialer reads the strings
// from its list.
#pragma once

#include <string>

#include "app/core/dial_sequence.h"
#include "app/forms/form_list_rows.h"
#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class ModemForm {
public:
    explicit ModemForm(Session& session);

    host::Form& form() const { return m_form; }
    // Loads the window hidden and centred, with the list read from "MODEM.CFG" (the defaults,
    // written there at once, when it cannot be read).
    void load();
    void show();
    // The strings the dialer sends and looks for, as the list holds them now.
    tlv::ModemStrings strings() const;

private:
    void readFile();
    std::string file() const;

    Session& m_session;
    host::Form& m_form;
    FormListRows m_rows{"ModemForm", "Con"};
};

} // namespace tlv20
