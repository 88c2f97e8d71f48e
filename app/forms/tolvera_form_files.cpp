// The File menu's database operations: New, Open, Save, Save As, Close, the quick access entries
// and the autosave. The file logic is app/core's; this is when it runs, what is asked and what
// the window shows.
//
// Nothing typed is lost: a save that fails keeps DirtyFlag and stops the close (or the exit, or
// the open of another file) that wanted it, so that the next close asks again. An open reads
// the new file before the open database is closed, so that a file that is missing or not a
// database leaves the open one as it was.
#include "app/core/category_file.h"
#include "app/core/settings.h"
#include "app/forms/fns_form.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/message_form.h"
#include "app/forms/progress_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/tolvera_form.h"

namespace tlv20 {

namespace {

constexpr const char* kCaption = "Tolvera Book";
constexpr const char* kQuickAccessUpdating = "Update according to the last four accessed files.";
constexpr std::int32_t kCancelled = 32755;
constexpr std::int32_t kOpenFlags = 0x1004; // the file must exist; no read-only box
constexpr std::int32_t kSaveFlags = 0x0004;

} // namespace

std::optional<std::string> TolveraForm::askFileName(const char* title, bool save) {
    return askFile({.title = title,
                    .defaultExt = "TDB",
                    .filter = "*.tdb|*.tdb",
                    .save = save,
                    .mustExist = !save,
                    .nearDatabase = true});
}

std::optional<std::string> TolveraForm::askFile(const FileQuestion& question) {
    HCTL dialog = control(question.dialog);
    setText(dialog, "DialogTitle", question.title);
    setText(dialog, "DefaultExt", question.defaultExt);
    setText(dialog, "Filter", question.filter);
    setText(dialog, "Filename", question.fileName);
    // The dialog starts where the open database is (or in the program directory), or in the
    // current directory.
    const std::string& open = m_session.db.fileName;
    std::string start;
    if (question.nearDatabase)
        start = open.empty() ? m_session.programDirectory : open.substr(0, open.find_last_of('/'));
    setText(dialog, "InitDir", start);
    setNumber(dialog, "Flags", question.mustExist ? kOpenFlags : kSaveFlags);
    setNumber(dialog, "CancelError", -1);
    std::optional<std::string> chosen;
    host::guarded(
        [&] {
            setNumber(dialog, "Action", question.save ? 2 : 1);
            chosen = textOf(dialog, "Filename");
        },
        [](const host::HostError& e) {
            if (e.number != kCancelled) showMessage(e.text);
        });
    if (chosen && chosen->empty()) chosen.reset();
    return chosen;
}

// ---- New, Open ---------------------------------------------------------------------------------

void TolveraForm::newDatabase() {
    if (!validateCurrentRecord()) return;
    std::optional<std::string> file = askFileName("New File...", true);
    if (!file) return;
    if (tlv::fileExists(*file) && !askYesNo(tlv::fileExistsQuestion(*file))) return;
    if (!closeDatabase()) return;
    // The one-record file replaces an existing one in a single step.
    if (std::optional<std::string> error = tlv::createDatabase(*file)) {
        showMessage(*error);
        return;
    }
    openDatabase(*file);
}

void TolveraForm::openDatabaseWithDialog() {
    if (!validateCurrentRecord()) return;
    if (std::optional<std::string> file = askFileName("Open File...", false)) openDatabase(*file);
}

bool TolveraForm::openDatabase(const std::string& file, tlv::OpenOrigin origin) {
    if (file.empty()) return false;
    // Reopening the open file reads what its save question wrote.
    if (tlv::sameFile(file, m_session.db.fileName) && !closeDatabase()) return false;

    tlv::Database fresh;
    std::optional<RecordProgress> progress;
    auto report = [&](int done) {
        if (!progress) progress.emplace();
        progress->update(done);
    };
    tlv::OpenResult result = tlv::openDatabase(fresh, file, tlv::OlderVersion::Ask, report);
    if (result.status == tlv::OpenStatus::OlderVersion) {
        if (!askYesNo(result.message)) return false;
        result = tlv::openDatabase(fresh, file, tlv::OlderVersion::Convert, report);
    }
    progress.reset();
    if (result.status != tlv::OpenStatus::Opened) {
        showMessage(result.message);
        return false;
    }
    if (!closeDatabase()) return false;
    return installDatabase(std::move(fresh), origin);
}

bool TolveraForm::installDatabase(tlv::Database&& db, tlv::OpenOrigin origin) {
    m_session.db = std::move(db);
    m_session.databaseLoaded = true;
    const std::string& path = m_session.db.fileName;
    m_form.set("Caption", std::string(kCaption) + " - " + tlv::fileTitle(path));
    setText(control("FileName"), "Caption", path);
    loadCompanions();
    applyFieldCaptions();
    enableRecordCommands();

    m_index->build();
    if (tlv::countInView(m_session.db) == 0) {
        showMessage(kViewEmptyMessage);
        m_session.db.workingView = tlv::kAllCategories;
        m_index->build();
    }
    m_index->show();
    if (std::optional<int> first = m_index->firstRecord())
        m_index->selectEntry(*first);
    else
        displayRecord(1);

    if (m_session.globalSettings.selectedChoice(tlv::global::QuickAccessMode) == kQuickAccessUpdating) {
        tlv::QuickAccessFiles files;
        for (std::size_t k = 0; k < files.size(); ++k)
            files[k] = m_session.globalSettings.fileName(tlv::global::QuickAccessFile1 + k);
        tlv::rotateQuickAccess(files, path, origin);
        for (std::size_t k = 0; k < files.size(); ++k)
            m_session.globalSettings.setFileName(tlv::global::QuickAccessFile1 + k, files[k]);
    }
    refreshQuickAccess();
    return true;
}

// The database specific settings (a damaged ".fns" is replaced by the defaults, written back)
// and the category names; the working view is the one the settings keep.
void TolveraForm::loadCompanions() {
    const std::string& path = m_session.db.fileName;
    m_fns->loadFor(path);
    m_session.categoryNames = tlv::loadCategoryNames(path);
    m_session.db.workingView =
        std::uint16_t(tlv::normaliseView(tlv::categoryViewOf(m_session.databaseSettings)));
    // A stored view of no category is said to be wrong (with its beep) and becomes all of them.
    if (!tlv::viewName(m_session.db.workingView, m_session.categoryNames)) {
        showMessage(tlv::kIncorrectViewMessage);
        m_session.db.workingView = tlv::kAllCategories;
    }
}

// ---- Save, Save As -----------------------------------------------------------------------------

void TolveraForm::showSaveMessages(const tlv::SaveResult& result) {
    for (const std::string& message : result.messages)
        showMessage(message);
}

bool TolveraForm::saveDatabase(const std::string& file) {
    if (!m_session.databaseLoaded || file.empty()) return false;
    storeEdits();
    tlv::SaveOptions options;
    options.automaticBackup = m_session.globalBoolean(tlv::global::AutomaticBackup);
    tlv::SaveResult result;
    auto save = [&] {
        Hourglass hourglass;
        m_session.saving = true;
        result = tlv::saveDatabase(m_session.db, file, options);
        m_session.saving = false;
    };
    save();
    // A file the user marked read-only is replaced only when the user says so; a No keeps the
    // changes unsaved, as any failed save does.
    if (result.readOnlyTarget) {
        if (!askYesNo("The file " + result.path + " is read-only.  Replace it anyway?")) return false;
        options.replaceReadOnly = true;
        save();
    }
    showSaveMessages(result);
    if (!result.saved) return false;
    if (std::optional<std::string> error = m_fns->saveFor(result.path)) showMessage(*error);
    return true;
}

void TolveraForm::saveAs() {
    if (!m_session.databaseLoaded || !validateCurrentRecord()) return;
    std::optional<std::string> file = askFileName("Save As...", true);
    if (!file) return;
    if (std::optional<std::string> refused = tlv::checkSaveAsName(*file)) {
        showMessage(*refused);
        return;
    }
    if (tlv::fileExists(*file) && !askYesNo(tlv::overwriteQuestion(*file))) return;
    if (!saveDatabase(*file)) return;
    m_session.DirtyFlag() = false;
    if (closeDatabase()) openDatabase(*file);
}

// ---- Close ---------------------------------------------------------------------------------------

bool TolveraForm::closeDatabase() {
    if (!m_session.databaseLoaded) return true;
    storeEdits();
    if (m_session.DirtyFlag()) {
        bool save = !m_session.globalBoolean(tlv::global::ConfirmSaving) ||
                    askYesNo(tlv::saveQuestion(m_session.db.fileName));
        if (save && !saveDatabase("---")) return false;
    }
    storeWindowLayout();
    m_session.db = tlv::Database{};
    m_session.databaseLoaded = false;
    setText(control("FileName"), "Caption", "");
    m_form.set("Caption", std::string(kCaption));
    m_index->unload();
    clearFields();
    enableRecordCommands();
    return true;
}

// ---- quick access ------------------------------------------------------------------------------

void TolveraForm::refreshQuickAccess() {
    for (int entry = 1; entry <= 4; ++entry)
        setText(control("FileMAL", entry), "Caption",
                tlv::quickAccessCaption(entry, m_session.globalSettings.fileName(
                                                   tlv::global::QuickAccessFile1 + std::size_t(entry - 1))));
}

void TolveraForm::openQuickAccess(int entry) {
    std::string name =
        m_session.globalSettings.fileName(tlv::global::QuickAccessFile1 + std::size_t(entry - 1));
    std::optional<std::string> target = tlv::quickAccessTarget(name);
    if (!target || !validateCurrentRecord()) return;
    openDatabase(*target, tlv::OpenOrigin::QuickAccessEntry);
}

// ---- autosave --------------------------------------------------------------------------------------

void TolveraForm::setUpAutoSave() {
    HCTL timer = control("SaveTimer");
    setNumber(timer, "Enabled", 0);
    setNumber(timer, "Interval", tlv::kAutoSaveTimerInterval);
    m_autoSave = tlv::AutoSaveCounter{};
    m_autoSaveLimit = tlv::autoSaveLimit(m_session.globalSettings);
    if (m_autoSaveLimit) setNumber(timer, "Enabled", -1);
}

void TolveraForm::autoSaveTick() {
    if (!m_autoSaveLimit || !m_autoSave.tick(*m_autoSaveLimit)) return;
    // Not while another window is modal (a question or message is waiting for the user), and
    // not without changes: a save then would only replace the ".BAK" of the last real change.
    if (!m_session.databaseLoaded || !system::acceptsInput(m_form)) return;
    storeEdits();
    if (!m_session.DirtyFlag()) return;
    if (!validateCurrentRecord(OnInvalid::Beep)) return;
    saveDatabase("---");
}

} // namespace tlv20
