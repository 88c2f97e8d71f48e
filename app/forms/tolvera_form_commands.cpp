// What each menu entry and toolbar button of the main window does, the command channel Comm,
// the hover help shown in the Tutorial window, the help topics, About, the programs of the
// toolbar and the quick form print menu.
#include <functional>

#include "app/core/desktop_programs.h"
#include "app/core/labels.h"
#include "app/core/settings.h"
#include "app/forms/dial_form.h"
#include "app/forms/fns_form.h"
#include "app/forms/form_design.h"
#include "app/forms/form_support.h"
#include "app/forms/global_form.h"
#include "app/forms/index_form.h"
#include "app/forms/label_design.h"
#include "app/forms/message_form.h"
#include "app/forms/modem_form.h"
#include "app/forms/notepad_form.h"
#include "app/forms/search_form.h"
#include "app/forms/sync_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/text_drag.h"
#include "app/forms/tolvera_form.h"
#include "app/forms/tutorial_form.h"

namespace tlv20 {

namespace {

constexpr const char* kCopyRecordInvalidMessage =
    "You must fill at least one of the fields FirstName, LastName or Organization before you do "
    "anything else for they are used to Index records.";
constexpr const char* kNoFormDesignsMessage = "There aren't any saved Form Design Files.";
// The quick form print menu QPRINT holds this many entries QPF(0) and up.
constexpr int kQuickPrintEntries = 16;

// The windows that come with their own parts of the program. Each one's entry below calls
// laterWindow(its name); when the window lands, that one line becomes the call that opens it.
void laterWindow(const char* window) {
    showMessage(std::string(window) + " is not available yet.");
}

using Run = std::function<void(TolveraForm&)>;
// One row of the command table: the control's name and what its Click runs. The function gets the
// window as an argument, so the same row serves the Click event and a call by name.
struct Action {
    const char* control;
    Run run;
};

// Runs only when the current record is valid (the operations that leave it).
Run validated(Run run) {
    // The check happens at each click, not when the table is built. validateCurrentRecord stores
    // the field texts first and shows its own message on failure, so a wrapped action starts with
    // the edits in the record or does not start at all.
    return [run = std::move(run)](TolveraForm& f) {
        if (f.validateCurrentRecord()) run(f);
    };
}
Run later(const char* window) {
    return [window](TolveraForm&) { laterWindow(window); };
}

} // namespace

// Fills two things from one table: the Click handlers of the form and m_commands, which
// runCommandOf searches. Actions without validated() either check the record in the method they
// call or run whatever state the record is in.
void TolveraForm::bindCommands() {
    // Every menu entry and toolbar button, and its action. A window of a later part of the
    // program plugs in here: its entries' later("...") become the calls that open it.
    const std::vector<Action> actions = {
        // File
        {"mnuNew", [](TolveraForm& f) { f.newDatabase(); }},
        {"mnuOpen", [](TolveraForm& f) { f.openDatabaseWithDialog(); }},
        {"mnuSave", [](TolveraForm& f) { f.saveDatabase("---"); }},
        {"mnuSaveAs", [](TolveraForm& f) { f.saveAs(); }},
        {"mnuClose", validated([](TolveraForm& f) { f.closeDatabase(); })},
        {"mnuFieldComposer", validated([](TolveraForm& f) { f.showFieldComposer(); })},
        {"mnuLabelDesign", [](TolveraForm& f) { f.m_labelDesign->show(); }},
        {"mnuFormDesign", [](TolveraForm& f) { f.m_formDesign->show(); }},
        {"mnuMergeTolvera", validated([](TolveraForm& f) { f.mergeDatabaseFile(); })},
        {"mnuMergeDelimited", validated([](TolveraForm& f) { f.mergeDelimitedFile(); })},
        {"mnuMergeCardFile", validated([](TolveraForm& f) { f.mergeCardFile(); })},
        {"mnuMergeCsv", validated([](TolveraForm& f) { f.mergeCsvFile(); })},
        {"mnuMergeVCard", validated([](TolveraForm& f) { f.mergeVCardFile(); })},
        {"mnuSync", validated([](TolveraForm& f) { syncWithAddressBook(f); })},
        {"mnuNotepad", [](TolveraForm& f) { f.m_notepad->show(); }},
        {"mnuSwitchIndex", [](TolveraForm& f) { f.m_index->focus(); }},
        {"mnuWorkingCategory", [](TolveraForm& f) { f.chooseWorkingView(); }},
        {"mnuExit", [](TolveraForm& f) { f.form().unload(); }},
        // Edit: the clipboard keys go to the focused field.
        {"mnuEdit",
         [](TolveraForm& f) {
             // The click on the menu title comes before its entries are seen, so Paste is enabled
             // or greyed by what the clipboard holds at that moment. Only text counts.
             setEnabled(f.control("mnuPaste"), host::Clipboard::GetFormat(host::Clipboard::vbCFText));
         }},
        {"mnuCut", [](TolveraForm&) { host::sendKeys("+{Delete}"); }},
        {"mnuCopy", [](TolveraForm&) { host::sendKeys("^{Insert}"); }},
        {"mnuPaste", [](TolveraForm&) { host::sendKeys("+{Insert}"); }},
        {"mnuCopyLink", [](TolveraForm& f) { f.copyLink(); }},
        {"mnuCopyRecord",
         [](TolveraForm& f) {
             // This entry tests with currentRecordValid instead of validated() because it shows
             // its own message. Button3D18 comes here through runCommandOf and so gives the same
             // message.
             if (!f.currentRecordValid())
                 showMessage(kCopyRecordInvalidMessage);
             else
                 f.copyRecord();
         }},
        // Record
        {"mnuRecord",
         [](TolveraForm& f) {
             // Find Next and Find Previous repeat the stored search, so they stay disabled until
             // there is a search text. The state is worked out again each time the menu opens.
             const bool searching = !f.session().searchText.empty();
             setEnabled(f.control("mnuFindNext"), searching);
             setEnabled(f.control("mnuFindPrevious"), searching);
         }},
        {"mnuPrevious", [](TolveraForm& f) { f.previousRecord(); }},
        {"mnuNext", [](TolveraForm& f) { f.nextRecord(); }},
        {"mnuDeleteRecord", [](TolveraForm& f) { f.deleteRecord(); }},
        {"mnuUndelete", [](TolveraForm& f) { f.undeleteRecord(); }},
        {"mnuNewRecord", [](TolveraForm& f) { f.newRecord(); }},
        {"mnuFind", validated([](TolveraForm&) { showSearchForm(); })},
        {"mnuFindNext", [](TolveraForm& f) { f.command("SearchNext"); }},
        {"mnuFindPrevious", [](TolveraForm& f) { f.command("SearchPrev"); }},
        {"mnuToggleMark", [](TolveraForm& f) { f.toggleMark(); }},
        {"mnuUnmarkAll", [](TolveraForm& f) { f.unmarkAll(); }},
        {"mnuMarkRecords", [](TolveraForm& f) { f.markRecords(); }},
        {"mnuMarkedDelete", [](TolveraForm& f) { f.deleteAllMarked(); }},
        {"mnuMarkedCopy", validated([](TolveraForm& f) { f.copyMarkedRecords(); })},
        {"mnuMarkedCategory", [](TolveraForm& f) { f.changeMarkedCategories(); }},
        {"mnuMarkedAppend", validated([](TolveraForm& f) { f.appendMarkedRecords(); })},
        {"mnuMarkedExport", validated([](TolveraForm& f) { f.exportMarkedRecords(); })},
        {"mnuMarkedVCard", validated([](TolveraForm& f) { f.exportMarkedVCards(); })},
        // Options
        {"mnuGlobalSettings", [](TolveraForm& f) { f.m_global->show(); }},
        {"mnuDatabaseSetup", validated([](TolveraForm& f) {
             // The record is validated first; with no database open the click then ends without
             // showing the window.
             if (f.session().databaseLoaded) f.m_fns->show();
         })},
        {"mnuCategorySetup", [](TolveraForm& f) { f.setUpCategories(); }},
        {"mnuModem", [](TolveraForm& f) { f.m_modem->show(); }},
        // Help
        {"mnuGettingStarted", [](TolveraForm& f) { f.showHelpTopic(901); }},
        {"mnuHelpComposer", [](TolveraForm& f) { f.showHelpTopic(900); }},
        {"mnuPrintingGuide", [](TolveraForm& f) { f.showHelpTopic(902); }},
        {"mnuTips", [](TolveraForm& f) { f.showHelpTopic(905); }},
        {"mnuImportingGuide", [](TolveraForm& f) { f.showHelpTopic(903); }},
        {"mnuAbout", [](TolveraForm& f) { f.showAbout(); }},
        // The toolbar, left to right.
        {"Button3D5", [](TolveraForm& f) { f.newDatabase(); }},
        {"Button3D4", [](TolveraForm& f) { f.openDatabaseWithDialog(); }},
        {"Button3D6",
         [](TolveraForm& f) {
             Hourglass hourglass;
             // The key is read while the click is being handled: with Control held the button asks
             // for a file name, otherwise it saves to the open file, which "---" stands for.
             if (system::keyIsDown(system::kKeyControl))
                 f.saveAs();
             else
                 f.saveDatabase("---");
         }},
        {"Button3D1", [](TolveraForm& f) { f.newRecord(); }},
        {"Button3D3", [](TolveraForm& f) { f.deleteRecord(); }},
        {"Button3D8", [](TolveraForm& f) { f.undeleteRecord(); }},
        {"Button3D7", validated([](TolveraForm&) { showSearchForm(); })},
        {"Button3D9", [](TolveraForm& f) { f.command("SearchNext"); }},
        {"Button3D10", [](TolveraForm& f) { f.command("SearchPrev"); }},
        {"Button3D19", validated([](TolveraForm& f) { f.showFieldComposer(); })},
        {"Button3D12", [](TolveraForm& f) { f.runCommandOf("mnuLabelDesign"); }},
        {"Button3D13", [](TolveraForm& f) { f.runCommandOf("mnuFormDesign"); }},
        {"Button3D11", [](TolveraForm& f) { f.quickFormPrint(); }},
        {"Button3D18", [](TolveraForm& f) { f.runCommandOf("mnuCopyRecord"); }},
        {"Button3D17", [](TolveraForm& f) { f.openDialer(); }},
        {"Button3D14", [](TolveraForm& f) { f.m_notepad->show(); }},
        {"Button3D15", [](TolveraForm& f) { f.runProgram(tlv::global::FileManagerIcon); }},
        {"Button3D16", [](TolveraForm& f) { f.runProgram(tlv::global::CalculatorIcon); }},
        {"Button3D2", [](TolveraForm& f) { f.m_tutorial->show(); }},
    };
    for (const Action& action : actions) {
        // The table is local and gone when this method returns, so each handler keeps its own copy
        // of the function. A reference to action.run would dangle at the first click.
        Run run = action.run;
        m_form.on(action.control, "Click", [this, run](host::EventArgs&) { run(*this); });
        // The key is the control's name, so a name listed twice would leave only the later action
        // here, while the Click handlers are bound row by row.
        m_commands[action.control] = run;
    }
    m_form.on("FileMAL", "Click", [this](host::EventArgs& a) { openQuickAccess(a.index()); });
    m_form.on("QPF", "Click", [this](host::EventArgs& a) {
        // quickFormPrint writes these captions as description, tab, file name, and the part after
        // the first tab is the file. "Letter\tL1" has its tab at 6, so substr(7) gives "L1". A
        // caption without a tab is taken whole, since npos + 1 is 0.
        const std::string entry = textOf(a.source(), "Caption");
        m_formDesign->printFormFile(m_session.programFile(entry.substr(entry.find('\t') + 1)));
    });
    // A click on MemberShip (a 3D frame, which reports the button coming up) assigns the
    // record's categories.
    m_form.on("MemberShip", "MouseUp", [this](host::EventArgs& a) {
        // Argument 0 is the mouse button, and 1 is the left one; letting go of another button over
        // the frame does nothing.
        if (a.integer(0) == 1) assignRecordCategories();
    });
    // Text dragged from a field onto the notepad button goes to the notepad.
    m_form.on("Button3D14", "DragDrop", [this](host::EventArgs& a) {
        // No result means there is nothing to add, and the notepad is left as it is.
        if (std::optional<std::string> text = takeDroppedText(m_session, a.control(0), control("Button3D14")))
            m_notepad->append(*text);
    });
}

// Lets one control run another's action, as the toolbar buttons for the design windows do, so the
// action is written once. A name that is not in the table is ignored.
void TolveraForm::runCommandOf(const std::string& control) {
    auto it = m_commands.find(control);
    if (it != m_commands.end()) it->second(*this);
}

// The words are compared exactly, including case, and an unknown word does nothing. Other windows
// rely on these spellings, so changing one here means changing its senders as well.
void TolveraForm::command(std::string_view text) {
    if (text == "SearchNext" || text == "SearchPrev") {
        // Both directions reuse the text, the field choice and the match mode kept in the session,
        // so a repeated search follows the same terms as the one that stored them.
        findNext(text == "SearchNext" ? tlv::Direction::Forward : tlv::Direction::Backward, m_session.searchText,
                 m_session.searchIn, NotFound::Message, m_session.searchMatch);
    } else if (text == "ListBox") {
        // Unlike the other words, this one checks for an open database here, before the index is
        // rebuilt.
        if (m_session.databaseLoaded) m_index->build();
    } else if (text == "DelCREC") {
        deleteRecord();
    } else if (text == "LoadCREC") {
        // Fills the fields again from the record that is already current, for a sender that has
        // changed the record or CurrentRecord itself.
        displayRecord(m_session.CurrentRecord());
    } else if (text == "NextRecord") {
        nextRecord();
    } else if (text == "PrevRecord") {
        previousRecord();
    } else if (text == "NewRecord") {
        newRecord();
    }
}

bool TolveraForm::queryExit() {
    // Comes before every check, so that a teardown cannot be held up by a message or a question.
    // The window layout is not stored on this path.
    if (m_abandoned) return true;
    // The order matters: an invalid record or a save in progress stops the exit while the database
    // is still open, and closeDatabase may then ask about saving. The layout is stored last, once
    // nothing can stop the exit any more.
    if (!validateCurrentRecord()) return false;
    if (m_session.saving) return false;
    if (!closeDatabase()) return false;
    storeWindowLayout();
    return true;
}

// ---- help, About, programs ------------------------------------------------------------------

void TolveraForm::showHelpTopic(long context) {
    // A failure of the help system reaches the user as a message and does not leave the event
    // handler as an exception.
    host::guarded([&] { host::showHelp(context); }, [](const host::HostError& e) { showMessage(e.text); });
}

// The About box is the loader's: started again with "AboutDialog" set, it shows the box.
void TolveraForm::showAbout() {
    std::string loader = m_session.programFile("tolvera.exe");
    // The property is set before the loader starts, because the new process looks for it. If the
    // start fails nobody would use it up, so the error branch removes it; otherwise the next
    // ordinary start of the loader would find it and show the box.
    system::setDesktopProperty("AboutDialog", 1);
    // The quotes keep a path with spaces together as one program name.
    host::guarded([&] { host::shell("\"" + loader + "\""); },
                  [&](const host::HostError&) {
                      system::removeDesktopProperty("AboutDialog");
                      showMessage("Unable to execute " + loader + ".");
                  });
}

// The program a setting names, or the desktop's own for the original's default (see
// app/core/desktop_programs.h); a file manager opens the open database's folder.
void TolveraForm::runProgram(std::size_t settingItem) {
    const std::string program = m_session.globalSettings.fileName(settingItem);
    // Any setting other than CalculatorIcon is treated as the file manager, so a third toolbar
    // program needs its own case here.
    const tlv::ToolbarProgram which = settingItem == tlv::global::CalculatorIcon
                                          ? tlv::ToolbarProgram::Calculator
                                          : tlv::ToolbarProgram::FileManager;
    const std::string& open = m_session.db.fileName;
    // The folder is the part before the last slash: "/data/book.tdb" gives "/data". With no
    // database open, or a file name without a slash, the program directory is used.
    const std::string folder = m_session.databaseLoaded && open.find('/') != std::string::npos
                                   ? open.substr(0, open.find_last_of('/'))
                                   : m_session.programDirectory;
    // The commands are tried in order and the first that starts ends the method. Failures on the
    // way are silent because a later command may still work; the message appears only when none
    // did, or when the list is empty.
    for (const std::string& command : tlv::toolbarProgramCommands(which, program, folder))
        if (host::guarded([&] { host::shell(command); }, [](const host::HostError&) {})) return;
    showMessage("Unable to execute " + program + ".  Check Global Settings.");
}

// The number is the last field's selection, or its whole text when nothing is selected.
void TolveraForm::openDialer() {
    // The text stays empty when lastField names no record field, for example before any field has
    // been used. The dialer opens all the same.
    std::string text;
    if (const RecordField* field = recordFieldNamed(m_session.lastField)) {
        HCTL source = fieldControl(*field);
        // With "Office 555 0100" in the field and "555 0100" selected, only the selection is
        // passed on; with nothing selected, the whole text is.
        text = textOf(source, "SelText");
        if (text.empty()) text = textOf(source);
    }
    m_dial->show(text);
}

// The link goes on the clipboard in the link format; as text too, which is what reaches other
// programs (the link format stays inside this one), to be pasted as a link there.
void TolveraForm::copyLink() {
    const std::string& link = m_session.linkText;
    // Leaves before Clear, so that a missing link does not wipe what the user has on the
    // clipboard.
    if (link.empty()) return;
    host::guarded(
        [&] {
            // Clear comes first, because it would remove either format if it ran later. Both
            // formats are then placed side by side and a program that pastes picks the one it
            // understands.
            host::Clipboard::Clear();
            host::Clipboard::SetText(link, host::Clipboard::vbCFLink);
            // Clipboard text ends with a zero character, and SetData is handed raw bytes, so the
            // terminator is added here: a link of 20 characters is passed as 21.
            host::Clipboard::SetData(host::Clipboard::vbCFText, link + std::string(1, '\0'));
        },
        [](const host::HostError& e) { showMessage(e.text); });
}

// Button3D11: the form designs of the program directory in a popup menu at the button.
void TolveraForm::quickFormPrint() {
    std::vector<std::string> entries;
    {
        // The inner block ends the hourglass before the message or the menu appears, since both
        // wait for the user.
        Hourglass hourglass;
        HCTL files = control("QFList");
        setText(files, "Path", m_session.programDirectory);
        // The list is read again on every click, so designs saved or deleted since the last one
        // are taken into account even though the path is the same.
        host::refreshFileList(files);
        // The menu has a fixed number of entries, so a directory with 20 designs offers the first
        // 16 in the order of the list.
        int count = std::min(numberOf(files, "ListCount"), kQuickPrintEntries);
        for (int i = 0; i < count; ++i) {
            std::string name = std::get<std::string>(host::getProperty(files, "List", i));
            // Each design is loaded just for its description, which is why opening the menu reads
            // up to 16 files.
            tlv::FormLoad design = tlv::loadFormFile(m_session.programFile(name));
            // The tab is a contract with the QPF click handler, which cuts the file name out
            // behind it. In a menu it also sets the name in a column of its own.
            entries.push_back(design.form.description + "\t" + name);
        }
    }
    if (entries.empty()) {
        showMessage(kNoFormDesignsMessage);
        return;
    }
    // Goes through all 16 entries, not only the used ones, because the captions and visibility of
    // an earlier click remain. With 3 designs, entries 0 to 2 are shown and 3 to 15 hidden.
    for (int i = 0; i < kQuickPrintEntries; ++i) {
        HCTL entry = control("QPF", i);
        bool used = i < int(entries.size());
        if (used) setText(entry, "Caption", entries[std::size_t(i)]);
        setVisible(entry, used);
    }
    // Below the button, which sits on the toolbar panel.
    HCTL button = control("Button3D11");
    HCTL panel = control("Panel");
    // The button's position counts from the panel and the menu's from the form, so the two are
    // added; the button's height puts the menu under it. Panel top 10, button top 30 and height
    // 330 give 370.
    m_form.popupMenu(control("QPRINT"), numberOf(panel, "Left") + numberOf(button, "Left"),
                     numberOf(panel, "Top") + numberOf(button, "Top") + numberOf(button, "Height"));
}

// ---- hover help -------------------------------------------------------------------------------

namespace {

// Ties a control to the title and text that the Tutorial window shows while the mouse is over it.
struct Hover {
    const char* control;
    HoverHelp help;
};

// Shared by the record fields except Note, which has a shorter text of its own in the table below.
constexpr const char* kFieldsText =
    "You can drag and drop text between fields using the right mouse button.  If the destination "
    "field has any text selected, only that text will be replaced with the dropped text.  If the "
    "source field has text selected only that text will be dragged.";

// The names must match controls of the form, since bindHoverHelp binds by name. A new toolbar
// button needs a row here to be explained, besides its row in bindCommands.
const Hover kHovers[] = {
    {"Button3D5", {"New File Button", "Creates a new Database file."}},
    {"Button3D4", {"Open File Button", "Opens an existing Database file."}},
    {"Button3D6",
     {"Save Button", "Saves the current file.  In order to save the current file under a different name, "
                     "hold the control key down and click this button."}},
    {"Button3D1", {"New Record Button", "Creates a new blank record."}},
    {"Button3D3",
     {"Delete Record Button", "Deletes the current record.  You may undelete the last ten deleted records by "
                              "clicking the button right next to this one."}},
    {"Button3D8",
     {"Undelete Record Button",
      "When this button is enabled, you can undelete upto the last ten deleted records."}},
    {"Button3D7",
     {"Search Button",
      "Brings up the Search Window, in which you can search for a given string in the entire database."}},
    {"Button3D9", {"Search Next Button", "Continues a search forward in the Database."}},
    {"Button3D10", {"Search Previous Button", "Continues a search going backwards in the Database."}},
    {"Button3D19", {"Field Composer Button", "Brings up the Field Composer."}},
    {"Button3D12", {"Label Design Button", "Brings up the Label Design editor."}},
    {"Button3D13", {"Form Design Button", "Brings up the Form Design editor."}},
    {"Button3D11", {"Mark Button", "Quick Form Print.  See the help topic on Short-Cuts."}},
    {"Button3D18",
     {"Copy Record Button", "Formats the current record according to the template currently loaded into the "
                            "Field Composer, and saves the resulting text to the clipboard."}},
    {"Button3D17",
     {"Dial Button", "Dials a phone number for you using your modem.  However, you must first tell Tolvera "
                     "to which communication port your modem is connected.  The dialed number is extracted "
                     "from the last field you clicked or the text selected in the last field you clicked."}},
    {"Button3D14",
     {"Tolvera Notepad Button",
      "Brings up Tolvera' Notepad.  The text in the Tolvera's Notepad is always saved.  You may also drag "
      "and drop text between Tolvera' fields and Notepad.  See the the User's Guide for more information on "
      "Inter-Field Text Dragging."}},
    {"Button3D15", {"Window's File Manager Button", "Runs Window's File Manager."}},
    {"Button3D16", {"Calculator Button", "Brings up Window's Calculator."}},
    {"TOTALREC",
     {"Total Records Button", "This button shows the number of records in the current working category over "
                              "the total number of records in the Database."}},
    {"MemberShip",
     {"MemberShip button",
      "Shows the indexes of the categories to which this record belong.  If you click this button, you will "
      "also be able to change this record's category assignment."}},
    {"Note",
     {"Fields", "You can drag and drop text between fields using the right mouse button.  See the User's "
                "Guide for more information on Inter-Field Text Dragging."}},
};

} // namespace

void TolveraForm::bindHoverHelp() {
    auto hover = [this](const char* control, HoverHelp help) {
        // The handler keeps its own copy of the help, because the HoverHelp made for a record
        // field in the loop below is a temporary that is gone before the mouse moves.
        m_form.on(control, "MouseMove", [this, help](host::EventArgs&) {
            // m_tutorial is null until attach has run, and mouse movement before that is ignored.
            if (m_tutorial) m_tutorial->explain(help);
        });
    };
    // Note is bound here from the table, and the loop over the record fields skips it, so it does
    // not get a second handler with the longer text.
    for (const Hover& h : kHovers)
        hover(h.control, h.help);
    // Every other field explains dragging as Organization does.
    for (const RecordField& field : kRecordFields)
        if (std::string_view(field.control) != "Note") hover(field.control, HoverHelp{"Fields", kFieldsText});
}

} // namespace tlv20
