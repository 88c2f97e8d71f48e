// NotepadForm ("Tolvera Notepad"): a scratch pad beside the main window, whatever database is
// open. Its text lives in "notepad.txt" in the program directory and is written whenever the
// notepad closes or stops being the active window; its place is kept in the global settings.
#pragma once

#include <string>

#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class NotepadForm {
public:
    explicit NotepadForm(Session& session);

    host::Form& form() const { return m_form; }
    // Shows the notepad without blocking the main window (loading it first: the text of
    // "notepad.txt", the place of the settings "NX", "NY", "NW", "NH").
    void show();
    // Shows it with `text` added at the end of its text.
    void append(const std::string& text);
    // Its place into the global settings, unless it is minimised or not loaded.
    void storePlace();

private:
    void load();
    // Writes the text; false when it could not be written.
    bool saveText();
    void close();
    void fillClientArea();
    void dropOnText(HCTL source);
    std::string file() const;

    Session& m_session;
    host::Form& m_form;
};

} // namespace tlv20
