// Records in and out of other files, and out through the Field Composer: the merges of
// "&Merge DataBase with", the file outputs and the clipboard copy of "&All Marked Records", and
// "Copy &Record". The file formats and the loops are app/core's; this is what is asked, what MP
// shows meanwhile and what the window shows after.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/cardfile_import.h"
#include "app/core/csv_file.h"
#include "app/core/database_file.h"
#include "app/core/exchange.h"
#include "app/core/notepad.h"
#include "app/core/vcard.h"
#include "app/forms/cardfile_notices.h"
#include "app/forms/csv_mapping.h"
#include "app/forms/field_composer.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/message_form.h"
#include "app/forms/progress_form.h"
#include "app/forms/tolvera_form.h"

namespace tlv20 {

namespace {

constexpr const char* kCopyFailedMessage =
    "Error copy text to clipboard.  It is possible that the clipboard cannot hold the given amount of data.";

// MP while a loop works through records, from its first record on: the number of the record
// reached shown and the window events waiting handled, so that the number repaints and the
// windows still move and repaint. Both happen once a frame rather than after every record: the
// screen shows no more than that, and painting MP after each of 30,000 records took most of the
// loop's time. The program's windows take no input meanwhile, so that nothing the user does can
// change the records under the loop.
class RecordLoop {
public:
    explicit RecordLoop(std::vector<host::Form*> windows) : m_windows(std::move(windows)) {}
    ~RecordLoop() {
        if (!m_progress) return;
        if (m_reached != m_shown) m_progress->update(m_reached);
        m_progress.reset();
        for (host::Form* window : m_windows)
            if (window->loaded()) window->set("Enabled", std::int32_t(-1));
    }
    RecordLoop(const RecordLoop&) = delete;
    RecordLoop& operator=(const RecordLoop&) = delete;

    tlv::Progress progress() {
        return [this](int done) { reach(done); };
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kFrame = std::chrono::milliseconds(15);
    // The clock is read every so many records, not after each: a record takes well under a
    // microsecond to export, and reading the clock 30,000 times cost a tenth of an export.
    static constexpr int kCallsPerLook = 64;

    void reach(int done) {
        m_reached = done;
        const bool first = !m_progress;
        if (first) {
            for (host::Form* window : m_windows)
                if (window->loaded()) window->set("Enabled", std::int32_t(0));
            m_progress.emplace("");
        } else if (++m_sinceLook < kCallsPerLook) {
            return;
        }
        m_sinceLook = 0;
        const Clock::time_point now = Clock::now();
        if (!first && now - m_shownAt < kFrame) return;
        m_shownAt = now;
        m_shown = done;
        m_progress->update(done);
        host::doEvents();
    }

    std::vector<host::Form*> m_windows;
    std::optional<RecordProgress> m_progress;
    Clock::time_point m_shownAt;
    int m_reached = 0;
    int m_shown = 0;
    int m_sinceLook = 0;
};

// A report of the core's (lines ended by LF) as the message window shows lines.
std::string asMessage(std::string_view report) {
    while (!report.empty() && report.back() == '\n')
        report.remove_suffix(1);
    std::string text;
    for (char c : report) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

} // namespace

std::vector<host::Form*> TolveraForm::loopWindows() const {
    return {&m_form, &m_index->form(), &m_composer->form()};
}

void TolveraForm::showFieldComposer() {
    m_composer->show();
}

// After an import: the index built again with the new records, the current record selected in
// it, the counts shown anew, the database changed.
void TolveraForm::afterImport(bool selectCurrent) {
    m_session.DirtyFlag() = true;
    m_index->build();
    if (selectCurrent) m_index->selectEntry(m_session.CurrentRecord());
    refreshRecordCount();
    refreshScrollBar();
}

// ---- merging ---------------------------------------------------------------------------------

void TolveraForm::mergeDatabaseFile() {
    std::optional<std::string> file = askFile({.title = "Merge Tolvera File...",
                                               .defaultExt = "TDB",
                                               .fileName = "*.tdb",
                                               .filter = "*.tdb|*.tdb",
                                               .mustExist = true});
    if (!file) return;
    tlv::ImportResult result;
    {
        RecordLoop loop(loopWindows());
        result = tlv::mergeDatabase(m_session.db, *file, loop.progress());
    }
    if (result.added > 0) afterImport(true);
    if (result.message) showMessage(*result.message);
}

void TolveraForm::mergeDelimitedFile() {
    showMessage(tlv::kDelimitedImportNotice);
    std::optional<std::string> file = askFile({.dialog = "ExportF",
                                               .title = "Merge Comma Delimted File...",
                                               .fileName = "*.txt",
                                               .filter = "*.txt|*.txt",
                                               .save = true});
    if (!file) return;
    const std::vector<tlv::TemplateItem> rows = m_composer->rows();
    tlv::ImportResult result;
    {
        Hourglass hourglass;
        RecordLoop loop(loopWindows());
        result = tlv::importDelimitedFile(m_session.db, rows, *file, loop.progress());
    }
    if (result.added > 0) afterImport(true);
    if (result.message) showMessage(*result.message);
}

void TolveraForm::mergeCardFile() {
    showCardfileNotice();
    std::optional<std::string> file = askFile({.title = "Merge Window's Card File...",
                                               .defaultExt = "CRD",
                                               .fileName = "*.CRD",
                                               .filter = "*.CRD|*.CRD",
                                               .mustExist = true});
    if (!file) return;
    tlv::CardfileImportResult result;
    {
        RecordLoop loop(loopWindows());
        result = tlv::importCardfile(m_session.db, *file, loop.progress());
    }
    if (result.status == tlv::CardfileStatus::Version31) {
        showCardfileVersionNotice();
        return;
    }
    if (result.status == tlv::CardfileStatus::Imported) afterImport(false);
    if (result.message) showMessage(*result.message);
}

// A CSV file whose first row names its columns: the columns mapped to fields in CSVMap (from the
// names' guess), then one record per row.
void TolveraForm::mergeCsvFile() {
    std::optional<std::string> file = askFile({.title = "Merge CSV File...",
                                               .defaultExt = "csv",
                                               .fileName = "*.csv",
                                               .filter = "CSV (*.csv)|*.csv|All Files (*.*)|*.*",
                                               .mustExist = true});
    if (!file) return;
    std::optional<std::string> text = tlv::loadTextFile(*file);
    if (!text) {
        showMessage("Cannot open the file \"" + *file + "\" for input.");
        return;
    }
    const std::vector<std::string> header = tlv::csvHeader(*text);
    if (header.empty()) {
        showMessage("The file " + *file + " has no header row naming its columns.");
        return;
    }
    std::optional<std::vector<tlv::TemplateItem>> rows = chooseCsvMapping(header, m_session.programDirectory);
    if (!rows) return;
    tlv::CsvImportResult result;
    {
        RecordLoop loop(loopWindows());
        result = tlv::importCsv(m_session.db, *rows, *text, loop.progress());
    }
    if (result.import.added > 0) afterImport(true);
    if (result.import.message) {
        showMessage(*result.import.message);
        return;
    }
    if (std::string report = result.report(); !report.empty()) showMessage(asMessage(report));
}

// A vCard file: one record per card, the cards' categories by the database's category names;
// what could not be kept is told after the records are in.
void TolveraForm::mergeVCardFile() {
    std::optional<std::string> file = askFile({.title = "Merge vCard File...",
                                               .defaultExt = "vcf",
                                               .fileName = "*.vcf",
                                               .filter = "vCard (*.vcf)|*.vcf|All Files (*.*)|*.*",
                                               .mustExist = true});
    if (!file) return;
    tlv::VCardImportResult result;
    {
        RecordLoop loop(loopWindows());
        result = tlv::importVCardFile(m_session.db, m_session.categoryNames, *file, loop.progress());
    }
    if (result.added > 0) afterImport(true);
    if (result.message) {
        showMessage(*result.message);
        return;
    }
    if (std::string report = result.report.text(); !report.empty()) showMessage(asMessage(report));
}

// ---- the marked records ------------------------------------------------------------------------

void TolveraForm::appendMarkedRecords() {
    std::optional<std::string> file =
        askFile({.title = "Append To...", .defaultExt = "TDB", .fileName = "*.tdb", .filter = "*.tdb|*.tdb"});
    if (!file) return;
    auto append = [&](tlv::CreateMissing create) {
        RecordLoop loop(loopWindows());
        return tlv::appendOutgoing(m_session.db, *file, create, loop.progress());
    };
    tlv::AppendResult result = append(tlv::CreateMissing::No);
    if (result.status == tlv::AppendStatus::AskToCreate) {
        if (!askYesNo(result.message)) return;
        result = append(tlv::CreateMissing::Yes);
    }
    if (result.status == tlv::AppendStatus::Failed) showMessage(result.message);
}

void TolveraForm::exportMarkedRecords() {
    std::optional<std::string> file = askFile({.dialog = "ExportF",
                                               .title = "Export to File",
                                               .fileName = "*.*",
                                               .filter = "*.*|*.*",
                                               .save = true});
    if (!file) return;
    const std::vector<tlv::TemplateItem> rows = m_composer->rows();
    std::optional<std::string> failure;
    {
        RecordLoop loop(loopWindows());
        failure = tlv::exportOutgoing(m_session.db, rows, *file, loop.progress());
    }
    if (failure) showMessage(*failure);
}

void TolveraForm::exportMarkedVCards() {
    std::optional<std::string> file = askFile({.dialog = "ExportF",
                                               .title = "Export to vCard File",
                                               .defaultExt = "vcf",
                                               .fileName = "*.vcf",
                                               .filter = "vCard (*.vcf)|*.vcf",
                                               .save = true});
    if (!file) return;
    if (tlv::fileExists(*file) && !askYesNo(tlv::fileExistsQuestion(*file))) return;
    tlv::VCardExportResult result;
    {
        RecordLoop loop(loopWindows());
        result = tlv::exportVCards(m_session.db, m_session.categoryNames, *file, tlv::VCardVersion::V3,
                                   loop.progress());
    }
    if (result.message) showMessage(*result.message);
}

// The clipboard takes the text as Windows ANSI; the platform gives it to the desktop as UTF-8.
void TolveraForm::copyMarkedRecords() {
    const std::vector<tlv::TemplateItem> rows = m_composer->rows();
    host::guarded(
        [&] {
            host::Clipboard::Clear();
            std::string text;
            {
                RecordLoop loop(loopWindows());
                text = tlv::composeOutgoing(m_session.db, rows, "", loop.progress());
            }
            if (!text.empty()) host::Clipboard::SetText(text);
        },
        [](const host::HostError&) { showMessage(kCopyFailedMessage); });
}

void TolveraForm::copyRecord() {
    if (!m_session.databaseLoaded) return;
    storeEdits();
    std::string text =
        m_composer->compose(m_session.db.record(m_session.CurrentRecord()), tlv::ComposeMode::Values);
    host::guarded(
        [&] {
            host::Clipboard::Clear();
            host::Clipboard::SetText(text);
        },
        [](const host::HostError& e) { showMessage(e.text); });
}

} // namespace tlv20
