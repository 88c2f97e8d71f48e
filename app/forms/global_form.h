// GlobalForm ("Global Settings"): the settings of every database. Its choice list GSet holds them
// for the whole run (the Session reads them through it); the window only shows them for editing.
#pragma once

#include <functional>
#include <string>

#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class GlobalForm {
public:
    // `applied` runs after OK has stored edited settings, so that the main window follows them.
    GlobalForm(Session& session, std::function<void()> applied);

    host::Form& form() const { return m_form; }
    // Loads the window hidden, centred, with the list read from "Tolvera.gfg" (the defaults when
    // that file cannot be read or is not a global settings list) and the user information of
    // WIN.INI.
    void load();
    // Shows the window modally until OK takes the settings.
    void show();

private:
    void ok();
    void close();

    Session& m_session;
    std::function<void()> m_applied;
    host::Form& m_form;
};

} // namespace tlv20
