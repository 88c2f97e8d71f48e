// TolveraForm, the main record window ("Tolvera Book"): one record of the open database in
// fourteen fields, the menus, the toolbar, the record count, the categories of the record and
// the scroll bar through the index. It owns the Session every other window reads, and the
// operations below are what the other windows call (directly, or by setting the caption of the
// hidden label Comm).
//
// The event procedures stay thin: they read the controls, call app/core and write the controls
// back. The window's code is split by topic: tolvera_form.cpp (loading, showing a record,
// enabling), tolvera_form_fields.cpp (editing the fields), tolvera_form_records.cpp (validation,
// navigation, new, delete, undelete, marks), tolvera_form_files.cpp (the File menu's database
// operations and the autosave), tolvera_form_exchange.cpp (merging, exporting and copying
// records), tolvera_form_commands.cpp (what each menu entry and toolbar button does, the command
// channel, hover help, help topics, About).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/database_file.h"
#include "app/core/index.h"
#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class FieldComposer;
class IndexForm;
class TutorialForm;
class GlobalForm;
class FNSForm;
class ModemForm;
class DialForm;
class NotepadForm;
class LabelDesignWindow;
class FormDesignWindow;

// One record field of the window: its control, the member it shows, its caption label FL(n).
struct RecordField {
    const char* control;
    tlv::Field member;
    int label;
    bool multiLine;
};
// In the order ENTER moves through them (which is also the Tab order).
extern const std::array<RecordField, 14> kRecordFields;
const RecordField* recordFieldNamed(std::string_view control);

// Shown when the working view holds no record any more; the view becomes all categories.
inline constexpr const char* kViewEmptyMessage =
    "There are no records assigned to the current category(ies).  Switching to ALL CATEGORIES.";

// What a failed record validation does: the message, or (autosave) two beeps.
enum class OnInvalid { Message, Beep };

// A question to one of the main window's file dialogs (the common dialog controls CMD and ExportF).
struct FileQuestion {
    const char* dialog = "CMD";
    const char* title = "";
    const char* defaultExt = "";
    const char* fileName = ""; // what the name box starts with ("*.tdb")
    const char* filter = "";   // "*.tdb|*.tdb": the list shows the files of that pattern
    bool save = false; // the Save As dialog, else Open
    bool mustExist = false;
    bool nearDatabase = false; // starts where the open database is, else in the current directory
};

class TolveraForm {
public:
    explicit TolveraForm(std::string programDirectory);
    TolveraForm(const TolveraForm&) = delete;
    TolveraForm& operator=(const TolveraForm&) = delete;

    Session& session() { return m_session; }
    host::Form& form() const { return m_form; }
    HCTL control(std::string_view name, int index = -1) const { return m_form.control(name, index); }

    // The windows the main window works with; set once, before start().
    void attach(IndexForm& index, TutorialForm& tutorial);
    struct Companions {
        GlobalForm& global;
        FNSForm& fns;
        ModemForm& modem;
        DialForm& dial;
        NotepadForm& notepad;
    };
    void attachCompanions(const Companions& companions);
    void attachComposer(FieldComposer& composer) { m_composer = &composer; }
    void attachDesigners(LabelDesignWindow& labelDesign, FormDesignWindow& formDesign);
    IndexForm& indexWindow() const { return *m_index; }

    // Start-up after the loader handshake: the window loaded, "TolveraWorking" set, the global
    // settings and the index window loaded, the layout applied, the window shown, the start-up
    // database opened (`commandLine` replaces the "Autoload File" setting when not empty).
    void start(const std::string& commandLine);

    // What the main window follows after the settings windows' OK: the autosave timer and the
    // quick access entries; the field captions and the index of the database's settings.
    void globalSettingsApplied();
    void databaseSettingsApplied();

    // ---- showing a record (tolvera_form.cpp) ----
    // LoadCREC: record `n` becomes CurrentRecord and fills the fields.
    void displayRecord(int n);
    void refreshRecordCount();
    void enableRecordCommands();

    // ---- the fields (tolvera_form_fields.cpp) ----
    // The texts of the fields stored into the current record (what losing the focus does), so
    // that an operation that leaves the record sees every edit.
    void storeEdits();
    bool currentRecordValid() const;

    // ---- records (tolvera_form_records.cpp) ----
    // The validity rule on the texts of the window, after storing them; false stops the caller.
    bool validateCurrentRecord(OnInvalid onInvalid = OnInvalid::Message);
    void nextRecord();
    void previousRecord();
    void newRecord();
    void deleteRecord();
    void undeleteRecord();
    void toggleMark();
    void unmarkAll();

    // ---- database files (tolvera_form_files.cpp) ----
    void newDatabase();
    void openDatabaseWithDialog();
    // Opens F (Open database); the open database is closed only once F has been read.
    bool openDatabase(const std::string& file, tlv::OpenOrigin origin = tlv::OpenOrigin::Elsewhere);
    // Save database: "---" stands for the open file. False when nothing was saved.
    bool saveDatabase(const std::string& file);
    void saveAs();
    // Close database with the save question; false when a failed save stopped it.
    bool closeDatabase();
    void openQuickAccess(int entry);
    void refreshQuickAccess();
    void autoSaveTick();
    void setUpAutoSave();

    // ---- records in and out of other files (tolvera_form_exchange.cpp) ----
    // The merges of "&Merge DataBase with", the outputs of "&All Marked Records", and the Field
    // Composer's copies to the clipboard.
    void mergeDatabaseFile();
    void mergeDelimitedFile();
    void mergeCardFile();
    void mergeCsvFile(); // a header row naming the columns, mapped in CSVMap
    void mergeVCardFile();
    void appendMarkedRecords();
    void exportMarkedRecords();
    void exportMarkedVCards(); // vCard 3.0, UTF-8, the file replaced whole
    void copyMarkedRecords();
    void copyRecord();
    void showFieldComposer();

    // ---- categories (tolvera_form_categories.cpp) ----
    // "D&ataBase Category Setup...": the names of the open database's categories.
    void setUpCategories();
    // A click on MemberShip: the current record's categories through the category dialog.
    void assignRecordCategories();
    // "&Change Category..." under "&All Marked Records".
    void changeMarkedCategories();
    // "&Working Category..." (and the index window's button with CONTROL held): the working view
    // through the category dialog.
    void chooseWorkingView();
    // The working view becomes `view`: the index rebuilt for it, a new record offered when it
    // lists nothing.
    void applyWorkingView(int view);

    // ---- search and marks (tolvera_form_search.cpp) ----
    // What a search that finds nothing shows: the message, or (ENTER in the index) a beep.
    enum class NotFound { Message, Beep };
    // Find Next / Find Previous: the next record entry holding `searchFor` in the "Search in"
    // choice's text is selected, and the text found selected in its field.
    void findNext(tlv::Direction direction, std::string_view searchFor, int searchIn,
                  NotFound notFound = NotFound::Message, tlv::MatchMode mode = tlv::MatchMode::UpperCase);
    // "&Mark Records...": the marks of the index's records through Record Marking.
    void markRecords();
    // "&Delete" under "&All Marked Records", after its question.
    void deleteAllMarked();

    // ---- commands (tolvera_form_commands.cpp) ----
    // The command channel: what setting Comm's caption to `text` runs.
    void command(std::string_view text);
    // E&xit and the close box: false when the program goes on (an invalid record, a save in
    // progress, a save that failed).
    bool queryExit();
    // The program is torn down without the user's exit (an error, the end of a test): the main
    // window then unloads without validating or asking anything.
    void abandon() { m_abandoned = true; }
    // Runs what a menu entry or toolbar button does, as its Click would.
    void runCommandOf(const std::string& control);

private:
    void bindEvents();
    void bindFieldEvents();
    void bindCommands();
    void bindHoverHelp();

    // tolvera_form.cpp
    void clearFields();
    void refreshMembership();
    void refreshScrollBar();
    void showWindowLayout();
    void storeWindowLayout();
    void applyFieldCaptions();

    // tolvera_form_fields.cpp
    void fieldGotFocus(const RecordField& field);
    void storeField(const RecordField& field);
    void indexFieldChanged(const RecordField& field);
    bool enterMovesOn(HCTL from);
    bool tabMovesOn(HCTL from, bool backwards);
    void dropText(HCTL target, HCTL source);
    std::string fieldText(const RecordField& field) const;
    void setFieldText(const RecordField& field, const std::string& text);
    HCTL fieldControl(const RecordField& field) const;

    // tolvera_form_records.cpp
    void moveTo(std::optional<int> record);
    void fallBackToAllCategories(const char* message);

    // tolvera_form_files.cpp
    bool installDatabase(tlv::Database&& db, tlv::OpenOrigin origin);
    void loadCompanions();
    std::optional<std::string> askFileName(const char* title, bool save);
    std::optional<std::string> askFile(const FileQuestion& question);
    void showSaveMessages(const tlv::SaveResult& result);

    // tolvera_form_exchange.cpp
    void afterImport(bool selectCurrent);
    // The windows that take no input while a loop works through the records.
    std::vector<host::Form*> loopWindows() const;

    // tolvera_form_search.cpp
    void selectFoundText(const tlv::SearchHit& hit);
    // After a change of many records: the index rebuilt, falling back to all categories with
    // `message` when the working view is left empty, and the current record selected again.
    void rebuildIndexAfterChange(const char* message);

    // tolvera_form_commands.cpp
    void runProgram(std::size_t settingItem);
    void openDialer();
    void copyLink();
    void quickFormPrint();
    void showHelpTopic(long context);
    void showAbout();

    std::map<std::string, std::function<void(TolveraForm&)>, std::less<>> m_commands;
    Session m_session;
    host::Form& m_form;
    IndexForm* m_index = nullptr;
    TutorialForm* m_tutorial = nullptr;
    FieldComposer* m_composer = nullptr;
    LabelDesignWindow* m_labelDesign = nullptr;
    FormDesignWindow* m_formDesign = nullptr;
    tlv::AutoSaveCounter m_autoSave;
    std::optional<int> m_autoSaveLimit;
    bool m_abandoned = false;
    bool m_displaying = false; // fields are being filled from the record: no edit events
    bool m_movingScrollBar = false;
    bool m_swallowTab = false; // the Tab that left Address or Notes brings a character after it
    GlobalForm* m_global = nullptr;
    FNSForm* m_fns = nullptr;
    ModemForm* m_modem = nullptr;
    DialForm* m_dial = nullptr;
    NotepadForm* m_notepad = nullptr;
};

} // namespace tlv20
