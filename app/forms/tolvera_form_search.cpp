// The main window's search and mark commands: Find Next and Find Previous, Record Marking and
// deleting every marked record.
#include "app/core/index.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/mark_forms.h"
#include "app/forms/message_form.h"
#include "app/forms/tolvera_form.h"

namespace tlv20 {

namespace {

constexpr const char* kMarkedDeletedViewEmpty =
    "There are no records assigned to current working category(ies).  Switching to all Categories.";

} // namespace

void TolveraForm::findNext(tlv::Direction direction, std::string_view searchFor, int searchIn, NotFound notFound,
                           tlv::MatchMode mode) {
    if (!m_session.databaseLoaded) return;
    std::optional<tlv::SearchHit> hit;
    {
        Hourglass hourglass;
        if (!validateCurrentRecord()) return;
        hit = m_index->find(searchFor, searchIn, direction, mode);
    }
    if (!hit) {
        if (notFound == NotFound::Message)
            showMessage(tlv::kTextNotFoundMessage);
        else
            host::beep();
        return;
    }
    m_index->selectPosition(int(hit->position));
    selectFoundText(*hit);
}

// The found text selected in its field; the field takes the focus when the main window is the
// active one (from the index window the typing goes on there).
void TolveraForm::selectFoundText(const tlv::SearchHit& hit) {
    for (const RecordField& field : kRecordFields) {
        if (field.member != hit.field) continue;
        HCTL target = fieldControl(field);
        host::guarded(
            [&] {
                if (host::Screen::ActiveForm() == &m_form) host::setFocusTo(target);
                setNumber(target, "SelStart", std::int32_t(hit.start));
                setNumber(target, "SelLength", std::int32_t(hit.length));
            },
            [](const host::HostError&) {});
        return;
    }
}

void TolveraForm::rebuildIndexAfterChange(const char* message) {
    m_index->build();
    if (tlv::countInView(m_session.db) == 0) fallBackToAllCategories(message);
    if (std::optional<int> position = m_index->positionOf(m_session.CurrentRecord()))
        m_index->selectPosition(*position);
    else if (std::optional<int> first = m_index->firstRecord())
        m_index->selectEntry(*first);
    refreshRecordCount();
}

void TolveraForm::markRecords() {
    if (!m_session.databaseLoaded) return;
    storeEdits();
    std::vector<int> records;
    std::vector<std::string> captions;
    for (int position = 0; position < m_index->entryCount(); ++position)
        if (int r = m_index->recordAt(position)) {
            records.push_back(r);
            captions.push_back(m_index->captionAt(position));
        }
    std::optional<std::vector<bool>> selected = chooseMarkedRecords(m_session.db, records, captions);
    if (!selected) return;
    for (std::size_t i = 0; i < records.size(); ++i) {
        tlv::ContactRecord& record = m_session.db.record(records[i]);
        if (tlv::isMarked(record) != (*selected)[i]) {
            record.Mark = (*selected)[i] ? "1" : " ";
            m_session.DirtyFlag() = true;
        }
    }
    m_index->refreshMarks();
}

void TolveraForm::deleteAllMarked() {
    if (!m_session.databaseLoaded) return;
    if (!askYesNo(tlv::kDeleteAllMarkedQuestion)) return;
    storeEdits();
    tlv::deleteAllMarked(m_session.db);
    // Records moved into the places of the removed ones: the fields show the record now current
    // before anything (a field losing the focus) can store their texts into it.
    displayRecord(m_session.CurrentRecord());
    m_index->build();
    if (tlv::countInView(m_session.db) == 0) fallBackToAllCategories(kMarkedDeletedViewEmpty);
    if (std::optional<int> first = m_index->firstRecord())
        m_index->selectEntry(*first);
    else
        displayRecord(1);
    refreshRecordCount();
}

} // namespace tlv20
