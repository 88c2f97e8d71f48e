// The state every window of the contact book reads: the open database with its records, the
// current record and the working view, the unsaved-changes flag, the undelete buffer, the two
// settings lists, the category names, the loader's window and the last field. The main window
// owns the one Session; the other windows are handed a reference to it and keep nothing of
// this state themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/core/accent_fold.h"
#include "app/core/categories.h"
#include "app/core/database_file.h"
#include "app/core/database_options.h"
#include "app/core/record.h"
#include "app/core/settings.h"
#include "app/forms/form_list_rows.h"
#include "host/host.h"

namespace tlv20 {

struct Session {
    explicit Session(std::string programDirectory);

    // Where "Tolvera.gfg", "tolvera.exe", the form designs and the help file are.
    std::string programDirectory;
    std::string programFile(std::string_view name) const;

    // The open database: records 1 to RecordCount(), CurrentRecord, the working view, DirtyFlag
    // and the file name ("" while none is open).
    tlv::Database db;
    bool databaseLoaded = false;
    int RecordCount() const { return db.recordCount(); }
    int& CurrentRecord() { return db.CurrentRecord; }
    bool& DirtyFlag() { return db.DirtyFlag; }

    // The deleted records that Undelete brings back; it outlives every database.
    tlv::UndeleteBuffer undeleteBuffer;

    // The global settings ("Tolvera.gfg") for the whole run and the database specific settings
    // (the ".fns" companion) of the open database: the rows of the settings windows' lists
    // (GlobalForm's GSet, FNSForm's FNS), which are loaded hidden at start-up and hold them;
    // everything else reads them by position through these. And the category names (".CAT").
    FormListRows globalSettings{"GlobalForm", "GSet"};
    FormListRows databaseSettings{"FNSForm", "FNS"};
    tlv::CategoryNames categoryNames;
    // The open database's options beyond the ".fns" (its ".tlo"): the index order. FNSForm
    // reads and writes them beside the ".fns".
    tlv::DatabaseOptions databaseOptions;
    bool globalBoolean(std::size_t item) const {
        return item < globalSettings.size() && globalSettings.boolean(item) != 0;
    }
    std::string globalText(std::size_t item) const {
        return item < globalSettings.size() ? globalSettings.text(item) : std::string();
    }
    // Writes the global settings to "Tolvera.gfg"; false when they could not be written, or
    // when the list is not whole (its window gone), which is never written over the file.
    bool saveGlobalSettings() const;

    // The loader that started the program (it is told when the start-up is done).
    WORD loaderWindow = 0;
    // The record field that last had the focus (the dialer reads it) and its link text.
    std::string lastField;
    std::string linkText;
    // The text being dragged between the fields and the notepad (the right mouse button), and
    // the control it came from; CONTROL held at the start makes the drop move it.
    struct TextDrag {
        HCTL source = nullptr;
        std::string text;
        bool moves = false;
    } textDrag;
    // The Search window's "Search for" text and "Search in" choice; Find Next and Find Previous
    // need a text.
    std::string searchText;
    int searchIn = 0;
    // Its "Ignore accents": off, the program's own upper-case comparison.
    tlv::MatchMode searchMatch = tlv::MatchMode::UpperCase;
    // True while a save is writing: closing the program is refused meanwhile.
    bool saving = false;
};

} // namespace tlv20
