#include "app/forms/index_form.h"

#include "app/core/categories.h"
#include "app/core/index.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.frm.h"
#include "zized/clb.h"

namespace tlv20 {

namespace {

constexpr LONG kEntryColour = 0x000000; // black captions

// An entry as the list keeps it: a heading item with the record's mark box, tagged with the
// record number (folders, which have tag 0, come with the folder display).
WORD makeEntry(const std::string& caption, int record, bool marked) {
    WORD item = CLB_CreateSeparator(caption.c_str(), kEntryColour);
    CLB_SetTag(item, record);
    if (marked)
        CLB_SetMark(item);
    else
        CLB_SetUnmark(item);
    return item;
}

} // namespace

IndexForm::IndexForm(Session& session, std::function<void(int)> showRecord)
    : m_session(session), m_showRecord(std::move(showRecord)), m_form(host::defineForm(frm::index_form)) {
    m_form.on("Index", "ItemSelChanged", [this](host::EventArgs& a) {
        int record = a.longValue(1) ? int(CLB_GetTag(a.longValue(1))) : 0;
        if (record > 0 && record <= m_session.RecordCount()) m_showRecord(record);
    });
    m_form.on("Form", "Resize", [this](host::EventArgs&) { fillClientArea(); });
    // The window stays while a database is open: closing it only hides it (the File menu's
    // "Switch to Index Window" brings it back).
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        if (a.integer(1) == host::vbFormControlMenu) {
            a.integer(0) = 1;
            m_form.hide();
        }
    });
    m_form.on("Form", "Unload", [this](host::EventArgs&) {
        if (m_session.globalBoolean(tlv::global::SaveLayout)) m_session.saveGlobalSettings();
    });
}

HCTL IndexForm::list() const {
    return m_form.control("Index");
}

void IndexForm::load() {
    if (m_form.loaded()) return;
    m_form.load();
    const tlv::ChoiceRows& g = m_session.globalSettings;
    placeOnScreen(m_form, tlv::windowPlace(g, tlv::global::IndexLeft),
                  tlv::windowPlace(g, tlv::global::IndexTop), tlv::windowPlace(g, tlv::global::IndexWidth),
                  tlv::windowPlace(g, tlv::global::IndexHeight));
    fillClientArea();
}

void IndexForm::unload() {
    m_form.unload();
}

void IndexForm::show() {
    load();
    m_form.show();
}

void IndexForm::focus() {
    show();
    host::guarded([&] { host::setFocusTo(list()); }, [](const host::HostError&) {});
}

void IndexForm::setEnabled(bool enabled) {
    if (m_form.loaded()) m_form.set("Enabled", std::int32_t(enabled ? -1 : 0));
}

void IndexForm::fillClientArea() {
    if (!m_form.loaded()) return;
    host::moveControl(list(), 0, 0, std::get<std::int32_t>(m_form.get("ScaleWidth")),
                      std::get<std::int32_t>(m_form.get("ScaleHeight")));
}

void IndexForm::build() {
    load();
    const tlv::Database& db = m_session.db;
    tlv::setCategoryView(m_session.databaseSettings, db.workingView);
    // The entries are made in the list's own order, so that each one lands at the end of the
    // rows already placed. The list shows the sorted list; the folders of the folder display
    // are made here too once the index window shows them.
    std::vector<tlv::IndexEntry> entries =
        tlv::buildIndex(db, tlv::indexChoicesOf(m_session.databaseSettings), tlv::IndexMode::SortedList);
    HCTL index = list();
    host::setProperty(index, "ListUpdate", std::int32_t(0));
    host::setProperty(index, "RemoveAll", std::int32_t(1));
    int row = 0;
    for (const tlv::IndexEntry& entry : entries)
        host::setProperty(
            index, "List", row++,
            LONG(makeEntry(entry.caption, entry.record, tlv::isMarked(db.record(entry.record)))));
    host::setProperty(index, "ListUpdate", std::int32_t(-1));
    auto view = tlv::viewName(db.workingView, m_session.categoryNames);
    m_form.set("Caption", "Index [" + view.value_or("") + "]");
}

void IndexForm::addEntry(int r) {
    const tlv::Database& db = m_session.db;
    if (r < 1 || r > db.recordCount() || !tlv::isInView(db.record(r).Category, db.workingView)) return;
    const tlv::ContactRecord& record = db.record(r);
    std::string caption =
        tlv::indexString(record, tlv::indexChoicesOf(m_session.databaseSettings), tlv::IndexMode::SortedList);
    host::setProperty(list(), "List", entryCount(), LONG(makeEntry(caption, r, tlv::isMarked(record))));
}

void IndexForm::removeEntry(int r) {
    const tlv::Database& db = m_session.db;
    if (r < 1 || r > db.recordCount() || !tlv::isInView(db.record(r).Category, db.workingView)) return;
    std::optional<int> position = positionOf(r);
    if (!position) {
        host::beep();
        return;
    }
    host::setProperty(list(), "Remove", std::int32_t(*position));
}

void IndexForm::selectEntry(int r) {
    const tlv::Database& db = m_session.db;
    std::optional<int> position;
    if (r >= 1 && r <= db.recordCount() && tlv::isInView(db.record(r).Category, db.workingView))
        position = positionOf(r);
    if (!position) {
        host::beep();
        if (entryCount() > 0) selectPosition(0);
        return;
    }
    selectPosition(*position);
}

int IndexForm::entryCount() const {
    return m_form.loaded() ? numberOf(list(), "ListCount") : 0;
}

int IndexForm::recordAt(int position) const {
    if (position < 0 || position >= entryCount()) return 0;
    return int(CLB_GetTag(std::get<std::int32_t>(host::getProperty(list(), "List", position))));
}

std::optional<int> IndexForm::positionOf(int r) const {
    if (!m_form.loaded() || r <= 0) return std::nullopt;
    host::setProperty(list(), "FindTag", std::int32_t(r));
    int position = numberOf(list(), "ReturnV");
    if (position >= entryCount()) return std::nullopt;
    return position;
}

void IndexForm::selectPosition(int position) {
    host::setProperty(list(), "ListIndex", std::int32_t(position));
}

int IndexForm::selectedPosition() const {
    return m_form.loaded() ? numberOf(list(), "ListIndex") : -1;
}

std::optional<int> IndexForm::recordFrom(int position, int step) const {
    for (int p = position; p >= 0 && p < entryCount(); p += step)
        if (int r = recordAt(p)) return r;
    return std::nullopt;
}

std::optional<int> IndexForm::firstRecord() const {
    return recordFrom(0, 1);
}
std::optional<int> IndexForm::lastRecord() const {
    return recordFrom(entryCount() - 1, -1);
}

std::optional<int> IndexForm::recordAfter(int position) const {
    return recordFrom(position + 1, 1);
}
std::optional<int> IndexForm::recordBefore(int position) const {
    return recordFrom(position - 1, -1);
}

std::optional<int> IndexForm::nextRecord() const {
    int selected = selectedPosition();
    return selected < 0 ? firstRecord() : recordAfter(selected);
}

std::optional<int> IndexForm::previousRecord() const {
    int selected = selectedPosition();
    return selected < 0 ? lastRecord() : recordBefore(selected);
}

std::optional<int> IndexForm::currentPosition(int r) const {
    int selected = selectedPosition();
    if (selected >= 0 && recordAt(selected) == r) return selected;
    return positionOf(r);
}

void IndexForm::showMark(int position, bool marked) {
    LONG item = std::get<std::int32_t>(host::getProperty(list(), "List", position));
    if (marked)
        CLB_SetMark(item);
    else
        CLB_SetUnmark(item);
    host::setProperty(list(), "ListRefresh", std::int32_t(position));
}

} // namespace tlv20
