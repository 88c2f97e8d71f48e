// The index window: loading and placing it, building the list in either display mode, adding,
// removing and selecting entries, the folders, the marks and the search walk.
#include "app/forms/index_form.h"

#include <algorithm>
#include <chrono>

#include "app/core/categories.h"
#include "app/core/settings.h"
#include "app/core/sort_key.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.frm.h"
#include "app/forms/tolvera_form.h"
#include "zized/clb.h"

namespace tlv20 {

namespace {

constexpr LONG kEntryColour = 0x000000;  // black captions
constexpr LONG kFolderColour = 0x800000; // dark blue folder letters
constexpr SHORT kOpenFlag = 0x08;        // a folder's open mark
constexpr int kProgressFrom = 50;        // records from which a build shows its progress
constexpr int kLetters = 26;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// An entry as the list keeps it: a heading item with the record's mark box, tagged with the
// record number.
WORD makeEntry(const std::string& caption, int record, bool marked) {
    WORD item = CLB_CreateSeparator(caption.c_str(), kEntryColour);
    // The tag leads from a list item back to its record: the selection handler reads it to know
    // what to display, and the editing handler takes a nonzero tag as the sign of a record entry.
    CLB_SetTag(item, record);
    if (marked)
        CLB_SetMark(item);
    else
        CLB_SetUnmark(item);
    return item;
}

// An entry inside a folder: indented, and hidden while the folder is closed.
WORD makeFolderEntry(const std::string& caption, int record, bool marked, bool folderOpen) {
    WORD item = makeEntry(caption, record, marked);
    CLB_SetLevel(item, 1);
    // The hidden state has to agree with the folder's open mark at the moment the entry is made,
    // so the caller passes that mark in.
    CLB_SetHidden(item, folderOpen ? 0 : 1);
    return item;
}

// A letter folder, closed, hidden while it holds no entry.
WORD makeFolder(char letter, bool empty) {
    const char caption[2] = {letter, 0};
    WORD item = CLB_CreateFolder(caption, kFolderColour);
    // Only the open bit is cleared and the other flags stay as they are: 0x0C would become 0x04.
    CLB_SetFlags(item, SHORT(CLB_GetFlags(item) & ~kOpenFlag));
    CLB_SetHidden(item, empty ? 1 : 0);
    return item;
}

// Folder rows share m_rows with record numbers, so a folder is coded as a negative number: A is
// -1, C is -3, Z is -26. Record numbers start at 1, which leaves the sign to tell the two apart.
int folderCode(char letter) {
    return -(letter - 'A' + 1);
}
bool isFolderRow(int row) {
    return row < 0;
}

std::string captionOf(LONG item) {
    // The string handle belongs to this function once it is returned. The text is copied out
    // before the handle is destroyed.
    HLSTR caption = CLB_GetCaption(item);
    std::string text = host::hlstrText(caption);
    VBDestroyHlstr(caption);
    return text;
}

} // namespace

// The handlers capture this, so the object must stay at its address for as long as the form can
// raise events.
IndexForm::IndexForm(TolveraForm& main, TutorialForm& tutorial)
    : m_main(main), m_tutorial(tutorial), m_session(main.session()), m_form(host::defineForm(frm::index_form)) {
    m_form.on("Index", "ItemSelChanged", [this](host::EventArgs& a) {
        // A zero item handle means there is no item to ask for a tag. The range check then drops
        // folders, whose tag is no record number, and numbers beyond the present record count.
        int record = a.longValue(1) ? int(CLB_GetTag(a.longValue(1))) : 0;
        if (record > 0 && record <= m_session.RecordCount()) m_main.displayRecord(record);
    });
    // Folders open and close in the list itself; record entries are not edited in place.
    m_form.on("Index", "ItemEditing", [](host::EventArgs& a) {
        if (CLB_GetTag(a.longValue(1)) != 0) a.integer(2) = 1;
    });
    m_form.on("Form", "Resize", [this](host::EventArgs&) { fillClientArea(); });
    // The window stays while a database is open: closing it only hides it (the File menu's
    // "Switch to Index Window" brings it back).
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        // Only a close from the control box is cancelled and turned into hiding. Other reasons
        // pass, so unload() can still take the window down.
        if (a.integer(1) == host::vbFormControlMenu) {
            a.integer(0) = 1;
            m_form.hide();
        }
    });
    m_form.on("Form", "Unload", [this](host::EventArgs&) {
        // The rows describe items of the list in this window, so they are dropped together with
        // it.
        m_rows.clear();
        if (m_session.globalBoolean(tlv::global::SaveLayout)) m_session.saveGlobalSettings();
    });
    bindToolbar();
    bindKeys();
    bindHoverHelp();
}

HCTL IndexForm::list() const {
    return m_form.control("Index");
}

HWND IndexForm::listWindow() const {
    // The property is read as a signed number. Going through WORD keeps just the low 16 bits, so a
    // handle that reads as -32768 becomes 0x8000 and is not sign-extended.
    return HWND(WORD(numberOf(list(), "hWnd")));
}

void IndexForm::load() {
    // A second call changes nothing, so callers may load freely and a window the user has moved
    // keeps its place.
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
    // The window is shown first and then given the focus. If the host refuses the focus, the error
    // is swallowed and the window simply stays shown without it.
    host::guarded([&] { host::setFocusTo(list()); }, [](const host::HostError&) {});
}

void IndexForm::setEnabled(bool enabled) {
    if (m_form.loaded()) m_form.set("Enabled", std::int32_t(enabled ? -1 : 0));
}

// The toolbar keeps the left edge at its width; the list takes the rest.
void IndexForm::fillClientArea() {
    if (!m_form.loaded()) return;
    const int width = std::get<std::int32_t>(m_form.get("ScaleWidth"));
    const int height = std::get<std::int32_t>(m_form.get("ScaleHeight"));
    HCTL panel = m_form.control("Panel");
    const int toolbar = numberOf(panel, "Width");
    host::moveControl(panel, 0, 0, toolbar, std::max(height, 0));
    // The sizes stop at zero: with a toolbar 500 wide in a client area of 300, the list gets width
    // 0 and not -200.
    host::moveControl(list(), toolbar, 0, std::max(width - toolbar, 0), std::max(height, 0));
}

// Record numbers run from 1 to recordCount(). The range is tested first because the record is read
// right after it, and the answer follows the record's present category and the working view.
bool IndexForm::inView(int r) const {
    const tlv::Database& db = m_session.db;
    return r >= 1 && r <= db.recordCount() && tlv::isInView(db.record(r).Category, db.workingView);
}

// ---- building ---------------------------------------------------------------------------------

// The percentage is painted at most every kProgressInterval, so that showing it costs the build
// next to nothing.
void IndexForm::showProgress(int percent) {
    using Clock = std::chrono::steady_clock;
    if (percent == m_progressShown) return;
    const auto now = Clock::now();
    // m_progressShown is -1 while nothing is shown, so the first call of a build always paints.
    // Later ones are dropped until the interval has passed, which means the last percentage
    // painted may be below 100.
    if (m_progressShown >= 0 && now - m_progressPainted < kProgressInterval) return;
    m_progressPainted = now;
    HCTL processing = m_form.control("Processing");
    HCTL number = m_form.control("Num");
    if (m_progressShown < 0) {
        setText(processing, "Caption", "Building Indexing System");
        setVisible(processing, true);
        setVisible(number, true);
        host::zorderControl(processing);
        host::zorderControl(number);
        // The controls are refreshed explicitly, here and below, because the build runs on without
        // returning to the message loop that would paint them.
        host::refreshControl(processing);
    }
    m_progressShown = percent;
    setText(number, "Caption", std::to_string(percent) + "%");
    host::refreshControl(number);
}

void IndexForm::hideProgress() {
    // Resetting to -1 makes the next showProgress() set up both controls again. Without a progress
    // display on screen this call does nothing, so build() can make it unconditionally.
    if (m_progressShown < 0) return;
    m_progressShown = -1;
    setVisible(m_form.control("Processing"), false);
    setVisible(m_form.control("Num"), false);
}

void IndexForm::build() {
    load();
    tlv::Database& db = m_session.db;
    tlv::ChoiceRows& fns = m_session.databaseSettings;
    tlv::setCategoryView(fns, db.workingView);
    // From the record limit on, folder mode is switched off in the settings themselves, before
    // m_mode is taken from them, so that both agree afterwards.
    if (tlv::indexModeOf(fns) == tlv::IndexMode::Folders && db.recordCount() >= tlv::kFolderModeRecordLimit)
        fns.setBoolean(tlv::fns::FolderMode, 0);
    // The mode is remembered for the single-entry methods, which must treat the rows in the way
    // they were built.
    m_mode = tlv::indexModeOf(fns);

    host::Form& main = m_main.form();
    // The main window takes no input while the list and m_rows are being replaced. It is enabled
    // again once both are complete.
    main.set("Enabled", std::int32_t(0));
    const std::vector<tlv::IndexEntry> entries =
        tlv::buildIndex(db, tlv::indexChoicesOf(fns), m_mode, {}, folding());
    const bool withProgress = db.recordCount() >= kProgressFrom;
    if (withProgress) showProgress(0);

    HCTL index = list();
    host::setProperty(index, "RemoveAll", std::int32_t(1));
    // From here on m_rows mirrors the list row by row. Each item put into the list needs its row
    // code at the same position, or selections, marks and removals would hit the wrong entry.
    m_rows.clear();
    const bool sorted = m_mode == tlv::IndexMode::SortedList;
    // The list sorts its entries itself (lstrcmp) unless the database orders them ignoring
    // accents, where the window places each entry.
    const bool listSorts = sorted && folding() == tlv::SortFolding::Off;
    // The property is set while the list is still empty. After a change the list handle is asked
    // for again and the layout repeated, and the filling below uses the new handle.
    if ((numberOf(index, "Sorted") != 0) != listSorts) {
        setNumber(index, "Sorted", listSorts ? -1 : 0);
        index = list();
        fillClientArea();
    }
    // Updating is switched off for the filling and back on after the last row.
    host::setProperty(index, "ListUpdate", std::int32_t(0));
    auto reportFilled = [&](std::size_t done) {
        // With 30 of 120 entries placed this reports 25 percent.
        if (withProgress && !entries.empty()) showProgress(int(done * 100 / entries.size()));
    };
    if (sorted) {
        // The entries come in the list's order, so each one lands after the rows placed.
        m_rows.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const tlv::IndexEntry& entry = entries[i];
            host::setProperty(
                index, "List", LONG(m_rows.size()),
                LONG(makeEntry(entry.caption, entry.record, entry.marked)));
            m_rows.push_back(entry.record);
            reportFilled(i + 1);
        }
    } else {
        // The folders in letter order, each followed by its entries (the core's order is by
        // folder, then by caption); an entry without a letter stays at the end, unfiled.
        std::size_t next = 0;
        // All 26 folders are created, the empty ones hidden, so that an entry added later finds
        // its folder row without another build.
        for (int k = 0; k < kLetters; ++k) {
            const char letter = char('A' + k);
            // The range from next to end holds this letter's entries. It only moves forward, so
            // the entries must come grouped in letter order with the unfiled ones last; one out of
            // turn would block those behind it.
            std::size_t end = next;
            while (end < entries.size() && entries[end].folder == letter) ++end;
            host::setProperty(index, "List", LONG(m_rows.size()), LONG(makeFolder(letter, end == next)));
            m_rows.push_back(folderCode(letter));
            for (; next < end; ++next) {
                const tlv::IndexEntry& entry = entries[next];
                host::setProperty(index, "List", LONG(m_rows.size()),
                                  LONG(makeFolderEntry(entry.caption, entry.record, entry.marked, false)));
                m_rows.push_back(entry.record);
                reportFilled(next + 1);
            }
        }
        // Folder 0 stands for no letter. These entries are made without indentation and are never
        // hidden, since they have no folder to open.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].folder == 0) {
                host::setProperty(index, "List", LONG(m_rows.size()),
                                  LONG(makeEntry(entries[i].caption, entries[i].record, entries[i].marked)));
                m_rows.push_back(entries[i].record);
            }
    }
    // The search texts are only flagged here. Making them is left to the first find(), so a build
    // without a search does not pay for them.
    m_textsStale = true;
    hideProgress();
    host::setProperty(index, "ListUpdate", std::int32_t(-1));
    main.set("Enabled", std::int32_t(-1));
    // These two buttons are usable only in folder mode. The tlv20 prefix is needed because the
    // member setEnabled(), which takes no control, would hide the helper.
    tlv20::setEnabled(m_form.control("Button3D1"), !sorted);
    tlv20::setEnabled(m_form.control("Button3D2"), !sorted);
    refreshCaption();
}

void IndexForm::toggleDisplayMode() {
    if (!m_session.databaseLoaded) return;
    tlv::ChoiceRows& fns = m_session.databaseSettings;
    // The new mode is only a request: build() may turn folders off again for a large database.
    // Since it also empties the list, the current record has to be selected anew afterwards.
    fns.setBoolean(tlv::fns::FolderMode, tlv::indexModeOf(fns) == tlv::IndexMode::Folders ? 0 : 1);
    build();
    selectEntry(m_session.CurrentRecord());
}

// ---- single entries ---------------------------------------------------------------------------

std::optional<int> IndexForm::folderRow(char letter) const {
    // In a plain list there are no negative codes, so the search finds nothing.
    auto it = std::find(m_rows.begin(), m_rows.end(), folderCode(letter));
    if (it == m_rows.end()) return std::nullopt;
    return int(it - m_rows.begin());
}

tlv::SortFolding IndexForm::folding() const {
    return m_session.databaseOptions.indexOrder;
}

int IndexForm::placeAmongEntries(int from, const std::string& caption) const {
    // Captions are compared by sort key, with the same folding as the database order, and not as
    // raw text.
    auto keyOf = [this](const std::string& text) {
        std::string key;
        tlv::appendSortKey(text, key, folding());
        return key;
    };
    const std::string key = keyOf(caption);
    // The entries up to the next folder are in order: the first one sorting after it.
    int low = from;
    int high = int(std::find_if(m_rows.begin() + from, m_rows.end(), isFolderRow) - m_rows.begin());
    // Binary search for the first later key; an equal key moves low on, so a duplicate caption
    // goes behind its equals. With folder A at row 0, Adams at 1, Allen at 2 and folder B at 3,
    // Albert starts with low 1 and high 3. Row 2 sorts after it, row 1 before it, and the result
    // is 2.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (keyOf(captionAt(middle)) <= key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void IndexForm::insertFolderEntry(int r, const std::string& caption, bool marked) {
    HCTL index = list();
    const char letter = tlv::folderLetter(caption, folding());
    std::optional<int> folder = letter ? folderRow(letter) : std::nullopt;
    // Without a letter, or without a row for its folder, the entry goes unfiled to the end, as in
    // build().
    if (!folder) {
        host::setProperty(index, "InsertList", LONG(m_rows.size()), LONG(makeEntry(caption, r, marked)));
        m_rows.push_back(r);
        return;
    }
    const LONG folderItem = std::get<std::int32_t>(host::getProperty(index, "List", *folder));
    // An entry put into an open folder must show at once, and one put into a closed folder must
    // stay hidden until the folder opens.
    const bool open = (CLB_GetFlags(folderItem) & kOpenFlag) != 0;
    const int at = placeAmongEntries(*folder + 1, caption);
    host::setProperty(index, "InsertList", LONG(at), LONG(makeFolderEntry(caption, r, marked, open)));
    m_rows.insert(m_rows.begin() + at, r);
    // A hidden folder has just received an entry, so it has to appear. The folder's row number is
    // still right, because the entry was inserted below it.
    if (CLB_GetHidden(folderItem)) {
        CLB_SetHidden(folderItem, 0);
        host::setProperty(index, "ListHardRefresh", std::int32_t(*folder));
    }
}

void IndexForm::addEntry(int r) {
    // The record must already be in the database with its category set. Without a loaded window
    // there is no list to extend, and a later build() picks the record up.
    if (!inView(r) || !m_form.loaded()) return;
    const tlv::ContactRecord& record = m_session.db.record(r);
    // Stale texts need no single update, as the next search makes them all again.
    if (!m_textsStale) m_texts.refresh(m_session.db, r);
    const std::string caption =
        tlv::indexString(record, tlv::indexChoicesOf(m_session.databaseSettings), m_mode, folding());
    if (m_mode == tlv::IndexMode::Folders) {
        insertFolderEntry(r, caption, tlv::isMarked(record));
        return;
    }
    HCTL index = list();
    // With folding the list does not sort by itself, so the place is worked out here. Otherwise
    // the list picks the row below.
    if (folding() != tlv::SortFolding::Off) {
        const int at = placeAmongEntries(0, caption);
        host::setProperty(index, "InsertList", LONG(at), LONG(makeEntry(caption, r, tlv::isMarked(record))));
        m_rows.insert(m_rows.begin() + at, r);
        return;
    }
    host::setProperty(index, "List", LONG(m_rows.size()), LONG(makeEntry(caption, r, tlv::isMarked(record))));
    // The sorted list decides where the item goes, whatever index was asked for, and ReturnV tells
    // the row it chose. m_rows must follow that row; the clamp keeps the insertion point within
    // the vector.
    int row = numberOf(index, "ReturnV");
    m_rows.insert(m_rows.begin() + std::clamp(row, 0, int(m_rows.size())), r);
}

void IndexForm::removeEntry(int r) {
    // The test uses the record's present category, so this has to be called while the record still
    // counts as in view. Afterwards its row would stay in the list.
    if (!inView(r)) return;
    std::optional<int> position = positionOf(r);
    if (!position) {
        host::beep();
        return;
    }
    HCTL index = list();
    host::setProperty(index, "Remove", std::int32_t(*position));
    m_rows.erase(m_rows.begin() + *position);
    if (!m_textsStale) m_texts.refresh(m_session.db, r);
    if (m_mode != tlv::IndexMode::Folders) return;
    // A folder left without entries is hidden.
    int folder = *position - 1;
    while (folder >= 0 && !isFolderRow(m_rows[std::size_t(folder)])) --folder;
    // After the erase, *position is the row that followed the entry. With rows -1, 5, -2, removing
    // record 5 at position 1 leaves -1, -2: the folder is at 0, another folder follows directly at
    // 1, and so folder 0 is empty.
    const bool empty = folder >= 0 && (*position >= int(m_rows.size()) || isFolderRow(m_rows[std::size_t(*position)]));
    if (folder >= 0 && empty && folder == *position - 1) {
        CLB_SetHidden(std::get<std::int32_t>(host::getProperty(index, "List", folder)), 1);
        host::setProperty(index, "ListHardRefresh", std::int32_t(folder));
    }
}

void IndexForm::selectEntry(int r) {
    std::optional<int> position = inView(r) ? positionOf(r) : std::nullopt;
    if (!position) {
        host::beep();
        // When the record has no row, the first record in the list is selected in its place, if
        // there is one.
        if (std::optional<int> first = recordFrom(0, 1)) selectPosition(*first);
        return;
    }
    selectPosition(*position);
}

// ---- folders ------------------------------------------------------------------------------------

void IndexForm::setFolder(int row, int work) {
    // The open or closed state is changed through the list's window handle, then the folder's row
    // is redrawn through the control.
    CLB_Folder(listWindow(), SHORT(row), SHORT(work));
    host::setProperty(list(), "ListRefresh", std::int32_t(row));
}

void IndexForm::openAllFolders() {
    if (m_mode != tlv::IndexMode::Folders) return;
    // Opening folders leaves m_rows and its positions unchanged, so the selection can be noted as
    // a row number and set again at the end.
    const int selected = selectedPosition();
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (!isFolderRow(m_rows[std::size_t(row)])) continue;
        LONG item = std::get<std::int32_t>(host::getProperty(list(), "List", row));
        // Hidden folders hold no entries and are left closed; those already open need no work.
        if (!CLB_GetHidden(item) && !(CLB_GetFlags(item) & kOpenFlag)) setFolder(row, zized::clb::kFolderOpen);
    }
    if (selected >= 0) host::setProperty(list(), "ListIndex", std::int32_t(selected));
}

void IndexForm::closeAllFolders() {
    if (m_mode != tlv::IndexMode::Folders) return;
    const int selected = selectedPosition();
    // Walks up from the current record to the folder row above it, which the loop below leaves
    // open. If the record has no row, current is -1 and no folder is spared.
    int current = positionOf(m_session.CurrentRecord()).value_or(-1);
    while (current >= 0 && !isFolderRow(m_rows[std::size_t(current)])) --current;
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (!isFolderRow(m_rows[std::size_t(row)]) || row == current) continue;
        LONG item = std::get<std::int32_t>(host::getProperty(list(), "List", row));
        if (CLB_GetFlags(item) & kOpenFlag) setFolder(row, zized::clb::kFolderClose);
    }
    // The selection is set again only if it was on a record; recordAt() gives 0 for a folder row.
    if (selected >= 0 && recordAt(selected)) host::setProperty(list(), "ListIndex", std::int32_t(selected));
}

// ---- positions ------------------------------------------------------------------------------------

int IndexForm::entryCount() const {
    // Counts folder rows as well as records. It is 0 while the window is not loaded, which makes
    // the position checks built on it fail without touching the list.
    return m_form.loaded() ? int(m_rows.size()) : 0;
}

int IndexForm::recordAt(int position) const {
    if (position < 0 || position >= entryCount()) return 0;
    // A folder code is negative and comes out as 0, the same answer as for a position outside the
    // list, so callers need one test only.
    return std::max(m_rows[std::size_t(position)], 0);
}

std::optional<int> IndexForm::positionOf(int r) const {
    // Zero and negative numbers are refused, since a negative one could match a folder code.
    if (!m_form.loaded() || r <= 0) return std::nullopt;
    auto it = std::find(m_rows.begin(), m_rows.end(), r);
    if (it == m_rows.end()) return std::nullopt;
    return int(it - m_rows.begin());
}

// In folder mode a closed folder opens first, so that the entry shows.
void IndexForm::selectPosition(int position) {
    // Only a record entry needs this; selecting a folder row leaves the folder as it is. The
    // folder is opened before ListIndex is set, as the entry is hidden until then.
    if (m_mode == tlv::IndexMode::Folders && recordAt(position)) {
        int folder = position;
        while (folder >= 0 && !isFolderRow(m_rows[std::size_t(folder)])) --folder;
        if (folder >= 0 &&
            !(CLB_GetFlags(std::get<std::int32_t>(host::getProperty(list(), "List", folder))) & kOpenFlag))
            setFolder(folder, zized::clb::kFolderOpen);
    }
    host::setProperty(list(), "ListIndex", std::int32_t(position));
}

int IndexForm::selectedPosition() const {
    return m_form.loaded() ? numberOf(list(), "ListIndex") : -1;
}

std::optional<int> IndexForm::recordFrom(int position, int step) const {
    // Folder rows are stepped over: with rows -1, 5, -2, 7, starting at 2 with step 1 gives
    // position 3. The step must be 1 or -1, as 0 would never leave a folder row. A start outside
    // the list yields nothing, which covers the empty list in lastRecord().
    for (int p = position; p >= 0 && p < entryCount(); p += step)
        if (recordAt(p)) return p;
    return std::nullopt;
}

std::optional<int> IndexForm::firstRecord() const {
    std::optional<int> p = recordFrom(0, 1);
    return p ? std::optional<int>(recordAt(*p)) : std::nullopt;
}
std::optional<int> IndexForm::lastRecord() const {
    std::optional<int> p = recordFrom(entryCount() - 1, -1);
    return p ? std::optional<int>(recordAt(*p)) : std::nullopt;
}

std::optional<int> IndexForm::recordAfter(int position) const {
    // The search begins beside the given position, so the entry standing there is never returned
    // itself.
    std::optional<int> p = recordFrom(position + 1, 1);
    return p ? std::optional<int>(recordAt(*p)) : std::nullopt;
}
std::optional<int> IndexForm::recordBefore(int position) const {
    std::optional<int> p = recordFrom(position - 1, -1);
    return p ? std::optional<int>(recordAt(*p)) : std::nullopt;
}

std::optional<int> IndexForm::nextRecord() const {
    int selected = selectedPosition();
    // With nothing selected the walk forward starts at the top of the list, and previousRecord()
    // starts at its end.
    return selected < 0 ? firstRecord() : recordAfter(selected);
}

std::optional<int> IndexForm::previousRecord() const {
    int selected = selectedPosition();
    return selected < 0 ? lastRecord() : recordBefore(selected);
}

std::optional<int> IndexForm::currentPosition(int r) const {
    int selected = selectedPosition();
    // The selected row is tried first, which spares the scan through all rows in the usual case of
    // asking for the selected record.
    if (selected >= 0 && recordAt(selected) == r) return selected;
    return positionOf(r);
}

std::vector<int> IndexForm::records() const {
    std::vector<int> records;
    if (!m_form.loaded()) return records;
    records.reserve(m_rows.size());
    // The numbers come in list order, with the folder rows left out.
    for (int row : m_rows)
        if (row > 0) records.push_back(row);
    return records;
}

std::string IndexForm::captionAt(int position) const {
    if (position < 0 || position >= entryCount()) return {};
    return captionOf(std::get<std::int32_t>(host::getProperty(list(), "List", position)));
}

// ---- marks --------------------------------------------------------------------------------------

void IndexForm::showMark(int position, bool marked) {
    LONG item = std::get<std::int32_t>(host::getProperty(list(), "List", position));
    if (marked)
        CLB_SetMark(item);
    else
        CLB_SetUnmark(item);
    // Changing the item does not by itself go through the control, so its row is refreshed here.
    host::setProperty(list(), "ListRefresh", std::int32_t(position));
}

void IndexForm::refreshMarks() {
    // Folder rows give record 0 and are skipped, as they carry no record whose mark could be read.
    for (int position = 0; position < entryCount(); ++position)
        if (int r = recordAt(position)) showMark(position, tlv::isMarked(m_session.db.record(r)));
}

// ---- search -------------------------------------------------------------------------------------

std::optional<tlv::SearchHit> IndexForm::find(std::string_view searchFor, int searchIn, tlv::Direction direction,
                                              tlv::MatchMode mode) {
    // The search knows only records, so order lists them without the folders while rowOf keeps the
    // list row of each. Both vectors grow together and share their index.
    std::vector<int> order;
    std::vector<int> rowOf;
    order.reserve(m_rows.size());
    rowOf.reserve(m_rows.size());
    std::size_t current = std::size_t(-1);
    const int currentRecord = m_session.CurrentRecord();
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (m_rows[std::size_t(row)] <= 0) continue;
        if (m_rows[std::size_t(row)] == currentRecord) current = order.size();
        order.push_back(m_rows[std::size_t(row)]);
        rowOf.push_back(row);
    }
    // When the current record is not in the list, the position one past the end tells the search
    // so.
    if (current == std::size_t(-1)) current = order.size();
    // The texts are made at the first search after a build. Only the current record is edited in
    // the window: its text is brought up to date here.
    if (m_textsStale) m_texts.rebuild(m_session.db);
    m_textsStale = false;
    m_texts.refresh(m_session.db, currentRecord);
    int shown = -1;
    auto progress = [&](int done) {
        int percent = order.empty() ? 0 : int(std::size_t(done) * 100 / order.size());
        // The caption is set only when the whole percentage changes, not for every record
        // searched.
        if (percent == shown) return;
        shown = percent;
        m_form.set("Caption", "Search " + std::to_string(percent) + "% ...");
    };
    std::optional<tlv::SearchHit> hit =
        tlv::findInIndex(m_session.db, m_texts, order, current, searchFor, searchIn, direction, progress, mode);
    // If progress was ever reported, the caption still shows it and has to be put back.
    if (shown >= 0) refreshCaption();
    // The hit counts records only and callers want a list row. With rows -1, 5, 9, -2, 7, rowOf is
    // 1, 2, 4, so a hit at 2 becomes row 4.
    if (hit) hit->position = std::size_t(rowOf[hit->position]);
    return hit;
}

} // namespace tlv20
