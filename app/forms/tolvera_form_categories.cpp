// The main window's category commands: the category names of the database, the categories of
// the current record and of the marked records, and the working category view.
#include "app/core/categories.h"
#include "app/forms/category_dialog.h"
#include "app/forms/category_setup.h"
#include "app/forms/index_form.h"
#include "app/forms/message_form.h"
#include "app/forms/tolvera_form.h"

namespace tlv20 {

namespace {

constexpr const char* kAssignmentLeftViewEmpty =
    "There are no records assigned to the current category(ies).  Switching to all categories.";
constexpr const char* kOfferNewRecordQuestion =
    "The category(ies) you have selected don't have assigned records.  Would you like Tolvera to create a "
    "new record and assign it to these category(ies)?";

} // namespace

void TolveraForm::setUpCategories() {
    if (!m_session.databaseLoaded) return;
    // The qualified name reaches the free function; the plain name would find this method again.
    // No result leaves the names, the caption and the membership display as they were.
    std::optional<tlv::CategoryNames> names = tlv20::setUpCategories(m_session.db.fileName);
    if (!names) return;
    m_session.categoryNames = *names;
    m_index->refreshCaption();
    refreshMembership();
}

void TolveraForm::assignRecordCategories() {
    if (!m_session.databaseLoaded) return;
    if (tlv::definedCategoryCount(m_session.categoryNames) == 0) {
        showMessage(tlv::kNoCategoriesMessage);
        return;
    }
    if (!validateCurrentRecord()) return;
    const int n = m_session.CurrentRecord();
    tlv::ContactRecord& record = m_session.db.record(n);
    // The entry goes while the record still has its old categories and comes back at addEntry
    // after the change. A cancelled dialog passes through the same steps with record.Category
    // unchanged, so the entry is put back then too.
    m_index->removeEntry(n);
    int chosen = chooseCategories(m_session.categoryNames, record.Category, "Record Assignment")
                     .value_or(record.Category);
    // -1 has to become 0 before the cast, because std::uint16_t(-1) would store 65535.
    if (chosen == -1) chosen = 0;
    // Choosing the same categories again, say 3 over 3, does not mark the database as changed.
    if (record.Category != std::uint16_t(chosen)) m_session.DirtyFlag() = true;
    record.Category = std::uint16_t(chosen);
    m_index->addEntry(n);
    // Moving the last record of the view elsewhere empties it. The fallback runs before
    // selectEntry, so the index lists the record again when it is selected.
    if (tlv::countInView(m_session.db) == 0) fallBackToAllCategories(kAssignmentLeftViewEmpty);
    m_index->selectEntry(n);
    refreshMembership();
    refreshRecordCount();
}

void TolveraForm::changeMarkedCategories() {
    if (!m_session.databaseLoaded) return;
    if (tlv::definedCategoryCount(m_session.categoryNames) == 0) {
        showMessage(tlv::kNoCategoriesMessage);
        return;
    }
    storeEdits();
    // A cancelled dialog changes nothing (it would otherwise give every marked record no category).
    std::optional<int> chosen =
        chooseCategories(m_session.categoryNames, 0, "All Marked Records - Change Category");
    if (!chosen) return;
    tlv::changeMarkedCategory(m_session.db, std::uint16_t(*chosen));
    rebuildIndexAfterChange(kAssignmentLeftViewEmpty);
}

void TolveraForm::chooseWorkingView() {
    if (!m_session.databaseLoaded || !validateCurrentRecord()) return;
    const int view = m_session.db.workingView;
    // A cancelled dialog passes on the present view, so applyWorkingView skips the rebuild and
    // only refreshes the selection, the caption and the count.
    applyWorkingView(chooseCategories(m_session.categoryNames, view, "Working Categories").value_or(view));
}

void TolveraForm::applyWorkingView(int view) {
    if (!m_session.databaseLoaded || !validateCurrentRecord()) return;
    view = tlv::normaliseView(view);
    // A view of no category would list nothing and give a new record no category: it is refused.
    if (!tlv::viewName(view, m_session.categoryNames)) {
        showMessage(tlv::kIncorrectViewMessage);
        return;
    }
    tlv::Database& db = m_session.db;
    if (view != db.workingView) {
        // The view is stored before build and countInView, which are given no view of their own
        // and work from the database. Answering yes keeps the new view for newRecord; answering no
        // returns to all categories and builds the index a second time.
        db.workingView = std::uint16_t(view);
        m_index->build();
        if (tlv::countInView(db) == 0) {
            if (askYesNo(kOfferNewRecordQuestion)) {
                newRecord();
            } else {
                db.workingView = tlv::kAllCategories;
                m_index->build();
                host::beep();
            }
        }
    }
    m_index->selectEntry(m_session.CurrentRecord());
    m_index->refreshCaption();
    refreshRecordCount();
}

} // namespace tlv20
