/*
 * Edits a template as rows of a list control and composes text from them for other windows. The
 * list itself holds the template; m_fileName names its file ("" for an unnamed one) and m_changed
 * marks edits not yet saved. Inserting, erasing and moving rows all end in edited(), which redraws
 * the sample and sets that mark, while newTemplate and loadTemplate clear it. Buttons call these
 * methods directly; commands arrive as the caption of the control CTL, with a path in CTLP. The
 * form is hidden on closing, so its rows outlive a showing.
 */
#include "app/forms/field_composer.h"

#include <utility>

#include "app/core/choice_list_file.h"
#include "app/core/database_file.h"
#include "app/core/template_file.h"
#include "app/forms/field_composer.frm.h"
#include "app/forms/file_chooser.h"
#include "app/forms/form_support.h"
#include "app/forms/list_rows.h"
#include "app/forms/message_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/tutorial_form.h"
#include "zized/clb.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;
constexpr const char* kCaption = "Field Composer";
constexpr const char* kDefaultTemplate = "default.elf";
constexpr const char* kPattern = "*.ELF";

// The kinds of the "FA" menu, ff(1) to ff(5).
constexpr tlv::TemplateKind kFormattingKinds[] = {tlv::TemplateKind::BlankField, tlv::TemplateKind::Character,
                                                  tlv::TemplateKind::Effect, tlv::TemplateKind::Complete,
                                                  tlv::TemplateKind::Text};

struct Hover {
    const char* control;
    HoverHelp help;
};

const Hover kHovers[] = {
    {"Button3D7", {"Insert DataBase field button", "Inserts a DataBase field."}},
    {"SpecialF", {"Formatting Button", "Inserts a formatting command."}},
    {"Button3D11", {"Erase Button", "Erases the selected line"}},
    {"Button3D3", {"Move Up Button", "Moves the currently selected item up one step."}},
    {"Button3D4", {"Move Down Button", "Moves the currently selected item down one step."}},
    {"Button3D20", {"New File Button", "Create a new Field Composer File."}},
    {"Button3D18", {"Open Button", "Opens an existing Field Composer File."}},
    {"Button3D19",
     {"Save Button",
      "Saves the current Field Composer template.  In order to save the current template under a "
      "different name, hold the control key down and click this button."}},
};

} // namespace

FieldComposer::FieldComposer(Session& session, TutorialForm& tutorial)
    : m_session(session), m_tutorial(tutorial), m_form(host::defineForm(frm::field_composer)) {
    bindEvents();
    bindHoverHelp();
}

void FieldComposer::bindEvents() {
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        fitClientToControls(m_form, kMargin);
        centreOnScreen(m_form);
        system::whenMenusClose(m_form, [this] {
            for (const char* menu : {"FR", "FA"})
                setEnabled(control(menu), true);
        });
        m_fileName.clear();
        // Without a standard template the window starts with this one format row and no file name.
        // loadTemplate clears the list first, so the row does not mix with a loaded file.
        host::setProperty(list(), "List", std::int32_t(0), std::int32_t(makeListItem(tlv::makeFormatRow())));
        const std::string standard = m_session.programFile(kDefaultTemplate);
        if (tlv::fileExists(standard)) loadTemplate(standard);
        // Cleared last, so nothing done while setting up counts as a user's edit.
        m_changed = false;
    });
    // Closing the window hides it: the template stays for the compositions.
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        // Only the close box is stopped here. An unload from code, as in closeAtProgramEnd, goes
        // through.
        if (a.integer(1) == host::vbFormControlMenu) {
            a.integer(0) = 1;
            m_form.hide();
        }
    });
    m_form.on("CList", "ItemChanged", [this](host::EventArgs&) { edited(); });
    m_form.on("CTL", "Change", [this](host::EventArgs&) { command(textOf(control("CTL"), "Caption")); });

    m_form.on("Button3D7", "Click", [this](host::EventArgs&) { popUp("FR", "FA", "Button3D7"); });
    m_form.on("SpecialF", "Click", [this](host::EventArgs&) { popUp("FA", "FR", "SpecialF"); });
    m_form.on("RF", "Click", [this](host::EventArgs& a) {
        int entry = a.index();
        // Menu entries count from 1 and the array from 0: entry 1 inserts the first field name.
        // Entries outside the range are ignored.
        if (entry >= 1 && entry <= int(tlv::kTemplateFieldNames.size()))
            insert(tlv::makeFieldItem(tlv::kTemplateFieldNames[std::size_t(entry - 1)]));
    });
    m_form.on("ff", "Click", [this](host::EventArgs& a) {
        int entry = a.index();
        if (entry >= 1 && entry <= int(std::size(kFormattingKinds)))
            insert(tlv::makeFormattingItem(kFormattingKinds[entry - 1]));
    });
    m_form.on("Button3D11", "Click", [this](host::EventArgs&) { eraseRow(); });
    m_form.on("Button3D3", "Click", [this](host::EventArgs&) { moveRow(-1); });
    m_form.on("Button3D4", "Click", [this](host::EventArgs&) { moveRow(1); });
    m_form.on("Button3D20", "Click", [this](host::EventArgs&) { newTemplate(); });
    m_form.on("Button3D18", "Click", [this](host::EventArgs&) { openTemplate(); });
    m_form.on("Button3D19", "Click", [this](host::EventArgs&) {
        if (system::keyIsDown(system::kKeyControl))
            saveTemplateAs();
        else
            saveTemplate();
    });
}

void FieldComposer::bindHoverHelp() {
    for (const Hover& h : kHovers) {
        HoverHelp help = h.help;
        m_form.on(h.control, "MouseMove", [this, help](host::EventArgs&) { m_tutorial.explain(help); });
    }
}

void FieldComposer::load() {
    // Loading runs the Load event, which sets up the template, so a loaded form is left alone to
    // keep its rows.
    if (!m_form.loaded()) m_form.load();
}

void FieldComposer::show() {
    load();
    m_form.show();
    m_form.zorder(0);
}

// ---- the template ------------------------------------------------------------------------------

int FieldComposer::rowCount() const {
    return numberOf(list(), "ListCount");
}

int FieldComposer::selectedRow() const {
    return numberOf(list(), "ListIndex");
}

std::vector<tlv::TemplateItem> FieldComposer::rows() {
    // Loads the form if needed, so text can be composed before the window has ever been shown.
    load();
    return tlv::templateRows(ListRows(list()));
}

std::string FieldComposer::compose(const tlv::ContactRecord& record, tlv::ComposeMode mode) {
    return tlv::compose(rows(), record, mode);
}

// The sample shows every field by its name, so no record is needed for it.
void FieldComposer::refreshSample() {
    setText(control("Sample"), "Caption",
            tlv::compose(rows(), tlv::ContactRecord{}, tlv::ComposeMode::Sample));
}

void FieldComposer::edited() {
    refreshSample();
    m_changed = true;
}

void FieldComposer::insert(tlv::TemplateItem item) {
    // Formatting rows are told from field rows by their tag, and insertPlace takes that into
    // account.
    const bool formatting = item.Tag == tlv::kFormattingTag;
    // Worked out from the count and selection before the insertion. It gives the new row's
    // position, the row to select and whether to open its value for editing.
    tlv::InsertPlace place = tlv::insertPlace(rowCount(), selectedRow(), formatting);
    WORD handle = makeListItem(item);
    // No item could be made: the list is still untouched, so a beep is enough.
    if (!handle) {
        host::beep();
        return;
    }
    host::setProperty(list(), "InsertList", place.at, std::int32_t(handle));
    host::setProperty(list(), "ListIndex", std::int32_t(place.selected));
    edited();
    // Comes last, when the row is in place, selected and part of the sample.
    if (place.editValue) host::setProperty(list(), "EditItem", std::int32_t(place.at));
}

void FieldComposer::eraseRow() {
    const int selected = selectedRow();
    // No selection reads as a negative index and ends here.
    if (selected < 0 || selected >= rowCount()) return;
    host::setProperty(list(), "Remove", std::int32_t(selected));
    // rowCount() is asked again, so the next selection is chosen from the shortened list. A
    // negative answer selects nothing.
    const int next = tlv::selectedAfterErase(selected, rowCount());
    if (next >= 0) host::setProperty(list(), "ListIndex", std::int32_t(next));
    edited();
}

// The item is duplicated, its row removed and the copy put in the next place.
void FieldComposer::moveRow(int step) {
    const int selected = selectedRow();
    std::optional<int> target = tlv::moveTarget(rowCount(), selected, step);
    if (!target) return;
    // Copied before the removal, so a failed copy leaves the list as it was.
    WORD copy = CLB_Duplicate(std::get<std::int32_t>(host::getProperty(list(), "List", selected)));
    if (!copy) {
        host::beep();
        return;
    }
    host::setProperty(list(), "Remove", std::int32_t(selected));
    // The target counts in the list without the moved row. With rows A, B, C and B going to 2, the
    // removal leaves A, C and inserting at 2 gives A, C, B.
    host::setProperty(list(), "InsertList", *target, std::int32_t(copy));
    host::setProperty(list(), "ListIndex", std::int32_t(*target));
    edited();
}

// While one of the two menus is open, the other is disabled; both are on again when it closes.
void FieldComposer::popUp(const char* menu, const char* other, const char* button) {
    // A disabled menu means the other one is open, so this click is dropped.
    if (!enabled(control(menu))) return;
    setEnabled(control(other), false);
    HCTL b = control(button);
    // The menu opens at the button's lower left corner: Top 100 and Height 300 give 400.
    m_form.popupMenu(control(menu), numberOf(b, "Left"), numberOf(b, "Top") + numberOf(b, "Height"));
}

// ---- files -------------------------------------------------------------------------------------

void FieldComposer::newTemplate() {
    host::setProperty(list(), "RemoveAll", std::int32_t(1));
    m_form.set("Caption", std::string(kCaption));
    // Without a name the next save asks for a file.
    m_fileName.clear();
    setText(control("Sample"), "Caption", "");
    m_changed = false;
}

// The file is read whole before any row is shown: a file that is not a template list leaves an
// empty template, not rows made of its bytes.
void FieldComposer::loadTemplate(const std::string& file) {
    // Set before reading; when the read fails, newTemplate clears it again.
    m_fileName = file;
    host::setProperty(list(), "RemoveAll", std::int32_t(1));
    std::optional<tlv::ChoiceList> read = tlv::readChoiceListFile(file);
    if (!read) {
        showMessage("Field Composer: Unable to load the file " + file);
        newTemplate();
        return;
    }
    ListRows rows(list());
    // Updating is off while the rows go in and a hidden row is taken out, and must be switched on
    // again below.
    host::setProperty(list(), "ListUpdate", std::int32_t(0));
    read->moveTo(rows);
    if (std::optional<std::size_t> hidden = tlv::lastHiddenRow(rows))
        host::setProperty(list(), "Remove", std::int32_t(*hidden));
    host::setProperty(list(), "ListUpdate", std::int32_t(-1));
    m_form.set("Caption", std::string(kCaption) + " - " + file);
    if (rowCount() > 0) host::setProperty(list(), "ListIndex", std::int32_t(0));
    refreshSample();
    // Cleared after all the list changes, since the rows now match the file.
    m_changed = false;
}

void FieldComposer::openTemplate() {
    std::string file = chooseFile(m_session.programDirectory, ChooseFor::Open, "Composer File", kPattern);
    if (file.empty()) return;
    // Runs only once a file was chosen, so a cancelled chooser leaves the current template alone.
    newTemplate();
    loadTemplate(file);
    host::guarded([&] { host::setFocusTo(list()); }, [](const host::HostError&) {});
}

void FieldComposer::saveTemplate() {
    // This must be a copy: newTemplate clears m_fileName below, and the name is still needed for
    // the reload.
    std::string file = m_fileName;
    if (file.empty()) {
        file = chooseFile(m_session.programDirectory, ChooseFor::Save, "Save Composer File", kPattern);
        // Leaving here or at the overwrite question keeps the rows, and m_changed stays as it was.
        if (file.empty()) return;
        if (tlv::fileExists(file) && !askYesNo("The file " + file + " exits do you want overwrite it"))
            return;
    }
    bool saved =
        host::guarded([&] { host::setProperty(list(), "SaveList", file); },
                      [&](const host::HostError&) { showMessage("Unable to save the file " + file); });
    // After a failed save the rows stay in the list. After a good one the template is read back,
    // which sets the name, caption and sample from the file.
    if (!saved) return;
    newTemplate();
    loadTemplate(file);
}

void FieldComposer::saveTemplateAs() {
    // The empty name makes saveTemplate ask for a file. If it is still empty afterwards, the old
    // name returns: cancelling a save of "a.elf" keeps "a.elf" as the current file.
    std::string aside = std::exchange(m_fileName, std::string());
    saveTemplate();
    if (m_fileName.empty()) m_fileName = aside;
}

void FieldComposer::command(std::string_view text) {
    // The texts must match exactly; any other, such as the empty caption set by sendCommand, does
    // nothing.
    if (text == "CLEAN" || text == "NEW") {
        newTemplate();
    } else if (text == "LOAD") {
        loadTemplate(textOf(control("CTLP"), "Caption"));
    } else if (text == "SAVE") {
        saveTemplate();
    }
}

void FieldComposer::setFileButtonsEnabled(bool on) {
    for (const char* button : {"Button3D20", "Button3D18", "Button3D19"})
        setEnabled(control(button), on);
}

// The designers' calls go through the command channel, as any other window's would.
void FieldComposer::sendCommand(std::string_view text) {
    // Emptied first so that sending the same command twice still changes the caption and raises
    // the event each time.
    setText(control("CTL"), "Caption", "");
    setText(control("CTL"), "Caption", text);
}

std::string FieldComposer::editForDesigner(const std::string& path) {
    load();
    // Saves unsaved edits before "CLEAN" throws the current rows away.
    if (m_changed) saveTemplate();
    const bool wasShown = m_form.visible();
    // A form that is already showing cannot be shown modally, so it is hidden first and shown
    // again at the end.
    if (wasShown) m_form.hide();
    sendCommand("CLEAN");
    if (!path.empty()) {
        // The path has to be in CTLP before "LOAD" is sent, because the command reads it from
        // there.
        setText(control("CTLP"), "Caption", path);
        sendCommand("LOAD");
    }
    // With the file buttons off, the user cannot switch to another template during the designer's
    // edit.
    setFileButtonsEnabled(false);
    m_form.show(host::vbModal);
    setFileButtonsEnabled(true);
    // The close box has only hidden the form, so the rows are still there to save. A new template
    // has no name, so this asks for one; cancelling that leaves "" to return.
    sendCommand("SAVE");
    if (wasShown) show();
    return m_fileName;
}

void FieldComposer::closeAtProgramEnd() {
    if (!m_form.loaded()) return;
    // A named template is saved even when unchanged. Only one with neither a name nor edits is
    // dropped without saving.
    if (!m_fileName.empty() || m_changed) saveTemplate();
    m_form.unload();
}

} // namespace tlv20
