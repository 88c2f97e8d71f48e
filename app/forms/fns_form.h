// FNSForm ("DataBase Specific Setup"): the settings of the open database, kept in the ".fns"
// beside it. Its choice list FNS holds them while the database is open (the Session reads them
// through it); the window only shows them for editing. Its check box FoldIndex shows the index
// order of the database's options (the ".tlo"), which the Session holds.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class FNSForm {
public:
    // `applied` runs after OK, so that the main window shows the new captions and index.
    FNSForm(Session& session, std::function<void()> applied);

    host::Form& form() const { return m_form; }
    // Loads the window hidden and centred, with an empty list.
    void load();
    // The list of the database `file`: its ".fns", or the defaults (written back at once) when
    // that cannot be read or is not such a list; and its options (".tlo", defaults without one).
    void loadFor(const std::string& file);
    // Writes the list to the ".fns" of `file`, and the options to its ".tlo" unless they are the
    // defaults and there is none (a database never given an option gets no file); the message to
    // show when one could not be written.
    std::optional<std::string> saveFor(const std::string& file) const;
    // Shows the window modally until OK.
    void show();

private:
    void ok();

    Session& m_session;
    std::function<void()> m_applied;
    host::Form& m_form;
};

} // namespace tlv20
