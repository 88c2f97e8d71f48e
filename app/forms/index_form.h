// IndexForm: the index window. Its list `Index` holds one entry per record of the working view,
// captioned with the record's indexing string and tagged with the record number: one sorted list,
// or entries indented under 26 letter folders "A" to "Z" (folders have tag 0, start closed and
// are hidden while empty). The main window's navigation, new, delete and editing go through the
// operations below; selecting an entry (by the user or through them) displays its record.
//
// The window also keeps, beside the list, the record of every row (so that walking, searching and
// marking need not read the list row by row) and the upper-cased search texts of the records.
//
// The window's code is split by topic: index_form.cpp (the entries, building, folders),
// index_form_keys.cpp (the toolbar, the keys typed into the list, hover help, the caption).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/index.h"
#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class TolveraForm;
class TutorialForm;

class IndexForm {
public:
    // The index of `main`'s session; hover texts go to `tutorial`.
    IndexForm(TolveraForm& main, TutorialForm& tutorial);

    host::Form& form() const { return m_form; }
    // Loads the window hidden at the place the global settings give.
    void load();
    // Unloads it; with "Save Layout" on, the global settings are written to "Tolvera.gfg" then.
    void unload();
    void show();
    void focus();
    void setEnabled(bool enabled);

    // Rebuilds the whole list for the working view, in the display mode "SwitchB" gives (folder
    // mode is given up from 150 records on).
    void build();
    // Record r's entry in its place; nothing when r is outside the working view.
    void addEntry(int r);
    // Removes r's entry; nothing when r is outside the working view, a beep when it is missing.
    void removeEntry(int r);
    // Selects r's entry (opening its folder), which displays it; outside the working view: a beep
    // and the first entry.
    void selectEntry(int r);

    tlv::IndexMode mode() const { return m_mode; }
    int entryCount() const;
    // The record of the entry at a list position; 0 for a folder or a position that holds none.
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
    // The records of the record entries in list order, and the caption of one entry.
    std::vector<int> records() const;
    std::string captionAt(int position) const;

    // Shows the mark box of the entry at `position` checked or empty.
    void showMark(int position, bool marked);
    // Every entry's mark box as its record's mark is.
    void refreshMarks();

    // Find Next / Find Previous from the entry of the current record (or, without one, from the
    // first or last entry), wrapping round, without the current entry. The hit's position is the
    // list position of its entry. From 200 entries on the caption shows how far the walk is.
    std::optional<tlv::SearchHit> find(std::string_view searchFor, int searchIn, tlv::Direction direction,
                                       tlv::MatchMode mode = tlv::MatchMode::UpperCase);

    // "Index [" + view name + "]", with " - (" + typed text + ")" while a search text is typed.
    void refreshCaption();
    const std::string& typedText() const { return m_typed; }

    // Folder mode: every folder that holds entries opened, or every folder but the current
    // record's closed.
    void openAllFolders();
    void closeAllFolders();
    // "Index List Toggle": the other display mode, the list rebuilt and the record selected again.
    void toggleDisplayMode();

private:
    // index_form.cpp
    HCTL list() const;
    HWND listWindow() const;
    int selectedPosition() const;
    std::optional<int> recordFrom(int position, int step) const;
    void fillClientArea();
    bool inView(int r) const;
    // The order of the entries: lstrcmp's, or ignoring accents as the database's options say.
    tlv::SortFolding folding() const;
    // The row before which an entry of `caption` goes: after the record entries from row `from`
    // on (up to the next folder) whose captions sort before or with it.
    int placeAmongEntries(int from, const std::string& caption) const;
    void insertFolderEntry(int r, const std::string& caption, bool marked);
    std::optional<int> folderRow(char letter) const;
    void setFolder(int row, int work);
    void showProgress(int percent);
    void hideProgress();

    // index_form_keys.cpp
    void bindToolbar();
    void bindKeys();
    void bindHoverHelp();
    void onKeyDown(SHORT& keyCode, SHORT shift);
    void onKeyPress(SHORT& keyAscii);
    void chooseView();

    TolveraForm& m_main;
    TutorialForm& m_tutorial;
    Session& m_session;
    host::Form& m_form;
    tlv::IndexMode m_mode = tlv::IndexMode::SortedList;
    // What each row of the list holds: a record number, or for a folder -1 ("A") to -26 ("Z").
    std::vector<int> m_rows;
    tlv::SearchTexts m_texts;
    bool m_textsStale = true; // made anew at the next search
    std::chrono::steady_clock::time_point m_progressPainted;
    std::string m_typed;
    int m_progressShown = -1; // the percentage Num shows while a build runs, -1 when hidden
};

} // namespace tlv20
