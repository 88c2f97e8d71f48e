// The main window's record commands: validation of the current record, Next and Previous
// through the index, New, Delete and Undelete, and the marks.
#include "app/core/record.h"
#include "app/core/settings.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/message_form.h"
#include "app/forms/tolvera_form.h"
#include "zized/clb.h"

namespace tlv20 {

namespace {

constexpr const char* kInvalidRecordMessage =
    "The current record is not valid.  At least one of the index fields (FirstName, LastName and "
    "Organizaton) must be none empty and start with a letter of the alphabet.";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete the current record?";
constexpr const char* kUndeleteEmptyMessage = "Internal error: there is no deleted record to bring back.";

void beep() {
    host::beep();
}

} // namespace

// Stores the fields first, so the check sees what was just typed. Without a database it answers
// true, so callers test databaseLoaded themselves. An invalid record gives the message or, for any
// other onInvalid, two beeps.
bool TolveraForm::validateCurrentRecord(OnInvalid onInvalid) {
    if (!m_session.databaseLoaded) return true;
    storeEdits();
    if (currentRecordValid()) return true;
    if (onInvalid == OnInvalid::Message) {
        showMessage(kInvalidRecordMessage);
    } else {
        beep();
        beep();
    }
    return false;
}

// Takes a record number, not an index position. An empty one means there is no entry to go to: one
// beep, and the selection stays.
void TolveraForm::moveTo(std::optional<int> record) {
    if (!record) {
        beep();
        return;
    }
    m_index->selectEntry(*record);
}

void TolveraForm::nextRecord() {
    if (!m_session.databaseLoaded || !validateCurrentRecord()) return;
    moveTo(m_index->nextRecord());
}

void TolveraForm::previousRecord() {
    if (!m_session.databaseLoaded || !validateCurrentRecord()) return;
    moveTo(m_index->previousRecord());
}

void TolveraForm::newRecord() {
    if (!m_session.databaseLoaded || !validateCurrentRecord()) return;
    int n = tlv::newRecord(m_session.db);
    m_index->addEntry(n);
    m_index->selectEntry(n);
    // Organization shows "NewRecord" + n in the index only: the field starts empty, and the
    // typing starts in FirstName.
    host::guarded(
        [&] {
            host::setFocusTo(control("Organization"));
            setText(control("Organization"), "Text", "");
            host::setFocusTo(control("FirstName"));
        },
        [](const host::HostError&) {});
}

void TolveraForm::fallBackToAllCategories(const char* message) {
    showMessage(message);
    // The view changes before the rebuild, so that the index is built for all categories.
    m_session.db.workingView = tlv::kAllCategories;
    m_index->build();
}

void TolveraForm::deleteRecord() {
    if (!m_session.databaseLoaded) return;
    if (m_session.RecordCount() <= 1) {
        showMessage(tlv::kDeleteRefusedMessage);
        return;
    }
    // With ConfirmDeleting off, the && stops before the question and the delete goes ahead.
    if (m_session.globalBoolean(tlv::global::ConfirmDeleting) && !askYesNo(kDeleteQuestion)) return;
    storeEdits();
    tlv::Database& db = m_session.db;
    const int n = m_session.CurrentRecord();
    const int last = m_session.RecordCount();
    // The entry after the deleted one becomes current, or the one before it when it was the
    // last entry; the last record is about to move into the deleted one's number.
    std::optional<int> position = m_index->positionOf(n);
    std::optional<int> following = position ? m_index->recordAfter(*position) : std::nullopt;
    if (!following && position) following = m_index->recordBefore(*position);
    // With 5 records, deleting 2 when record 5 follows it in the index: 5 is renumbered 2, so 2 is
    // the one to select.
    if (following == last) following = n;
    // Entries go by record number, so n and last both leave before the numbers change, and n is
    // added again for the moved record. Deleting 2 of 5 removes entries 2 and 5, then adds 2;
    // deleting 5 removes just its own.
    m_index->removeEntry(n);
    if (last != n) m_index->removeEntry(last);
    tlv::deleteRecord(db, m_session.undeleteBuffer, n);
    if (last != n) m_index->addEntry(n);
    enableRecordCommands();
    refreshRecordCount();
    // The deleted record may have been the only one in the working view. The index is then
    // rebuilt, and its first record replaces the neighbour found above.
    if (tlv::countInView(db) == 0) {
        fallBackToAllCategories(kViewEmptyMessage);
        following = m_index->firstRecord();
    }
    moveTo(following);
}

void TolveraForm::undeleteRecord() {
    if (!m_session.databaseLoaded) return;
    std::optional<tlv::UndeleteResult> result = tlv::undeleteRecord(m_session.db, m_session.undeleteBuffer);
    if (!result) {
        showMessage(kUndeleteEmptyMessage);
        return;
    }
    enableRecordCommands();
    refreshRecordCount();
    // The record is back in the database, but the working view leaves it out, so it gets no entry
    // and is not selected.
    if (!result->visible) {
        showMessage(tlv::kUndeleteHiddenMessage);
        return;
    }
    m_index->addEntry(result->number);
    m_index->selectEntry(result->number);
}

void TolveraForm::toggleMark() {
    if (!m_session.databaseLoaded) return;
    const int n = m_session.CurrentRecord();
    tlv::ContactRecord& record = m_session.db.record(n);
    tlv::toggleMark(record);
    m_session.DirtyFlag() = true;
    // A record without an entry in the index is still marked; only the display is skipped.
    if (std::optional<int> position = m_index->positionOf(n))
        m_index->showMark(*position, tlv::isMarked(record));
}

void TolveraForm::unmarkAll() {
    if (!m_session.databaseLoaded) return;
    tlv::unmarkAll(m_session.db);
    m_session.DirtyFlag() = true;
    // recordAt gives 0 for an entry that stands for no record; such entries are passed over.
    for (int position = 0; position < m_index->entryCount(); ++position)
        if (m_index->recordAt(position)) m_index->showMark(position, false);
}

} // namespace tlv20
