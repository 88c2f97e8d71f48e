// IndexForm: the index window. Its list `Index` holds one entry per record of the working view,
// captioned with the record's indexing string and tagged with the record number, in the order
// of the captions. The main window's navigation, new, delete and editing go through the
// operations below; selecting an entry (by the user or through them) displays its record.
#pragma once

#include <functional>
#include <optional>

#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class IndexForm {
public:
    // `showRecord` displays a record in the main window.
    IndexForm(Session& session, std::function<void(int record)> showRecord);

    host::Form& form() const { return m_form; }
    // Loads the window hidden at the place the global settings give.
    void load();
    // Unloads it; with "Save Layout" on, the global settings are written to "Tolvera.gfg" then.
    void unload();
    void show();
    void focus();
    void setEnabled(bool enabled);

    // Rebuilds the whole list for the working view.
    void build();
    // Record r's entry in its place; nothing when r is outside the working view.
    void addEntry(int r);
    // Removes r's entry; nothing when r is outside the working view, a beep when it is missing.
    void removeEntry(int r);
    // Selects r's entry, which displays it; outside the working view: a beep and the first entry.
    void selectEntry(int r);

    int entryCount() const;
    // The record of the entry at a list position; 0 for a position that holds no record.
    int recordAt(int position) const;
    std::optional<int> positionOf(int r) const;
    void selectPosition(int position);
    // The records at the ends of the list and beside the selected entry; nullopt past an end.
    std::optional<int> firstRecord() const;
    std::optional<int> lastRecord() const;
    std::optional<int> nextRecord() const;
    std::optional<int> previousRecord() const;
    // The records of the nearest entries after and before a list position.
    std::optional<int> recordAfter(int position) const;
    std::optional<int> recordBefore(int position) const;
    // The position of the selected entry when it stands for record r, else r's position.
    std::optional<int> currentPosition(int r) const;
    // Shows the mark box of the entry at `position` checked or empty.
    void showMark(int position, bool marked);

private:
    HCTL list() const;
    int selectedPosition() const;
    std::optional<int> recordFrom(int position, int step) const;
    void fillClientArea();

    Session& m_session;
    std::function<void(int)> m_showRecord;
    host::Form& m_form;
};

} // namespace tlv20
