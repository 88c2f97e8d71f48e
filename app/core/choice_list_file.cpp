/*
 * Builds lists of REDEDU items from rows of data, reads and changes their values, and stores them
 * in files. Each item is a global memory handle that its list owns, and text values sit in further
 * blocks whose handles are inside the item's record. Loading reads the file, checks count and item
 * types against a table of defaults, and only then hands the list out; otherwise a list made from
 * the defaults takes its place.
 */
#include "app/core/choice_list_file.h"

#include <cstring>
#include <utility>

#include "platform/files.h"
#include "rededu/rededu.h"

namespace tlv {

namespace {

constexpr SHORT kFolderFlags = 0x1C; // bitmap shown, open, never highlighted

// Only the pointer is passed on, so the string must outlive the call that receives it.
LPARAM textArg(const std::string& text) {
    return reinterpret_cast<LPARAM>(text.c_str());
}

// A block holding exactly `bytes` (a filter with its inner NULs).
WORD bytesBlock(const std::string& bytes) {
    // The caller owns the block returned; 0 means the allocation failed.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes.size()));
    if (!block)
        return 0;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block.value();
}

std::string blockString(WORD handle) {
    if (!handle)
        return {};
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return {};
    // Stops at the first NUL or at the block's size, so a block without a terminator is not read
    // past its end.
    std::string text(data, strnlen(data, size));
    GlobalUnlock(block);
    return text;
}

// A copy of the record, so nothing stays locked. The handles inside it still belong to the item
// and must not be freed through the copy.
tagRededuItem recordOf(HGLOBAL item) {
    tagRededuItem record;
    std::memcpy(&record, CI_Lock(item), sizeof record);
    CI_Unlock(item);
    return record;
}

// Closes the file on every way out of the read and write functions, early returns included.
class FileCloser {
public:
    explicit FileCloser(HFILE file) : m_file(file) {}
    ~FileCloser() {
        if (m_file != HFILE_ERROR)
            _lclose(m_file);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HFILE m_file;
};

} // namespace

SHORT itemTypeOf(SettingType type) {
    switch (type) {
    case SettingType::Folder:
    case SettingType::Separator: return CIT_LABEL;
    case SettingType::Text: return CIT_TEXT;
    case SettingType::Boolean: return CIT_BOOLEAN;
    case SettingType::Choice: return CIT_SELECTION;
    case SettingType::FileName: return CIT_FILENAME;
    }
    return CIT_EMPTY;
}

HGLOBAL makeSettingItem(const SettingRow& row) {
    const char* caption = row.caption.c_str();
    HGLOBAL item;
    switch (row.type) {
    case SettingType::Folder:
    case SettingType::Separator: item = CI_CreateItem(caption, CIT_LABEL, LPARAM(row.colour), 0); break;
    case SettingType::Text: item = CI_CreateItem(caption, CIT_TEXT, textArg(row.text), 0); break;
    case SettingType::Boolean: item = CI_CreateItem(caption, CIT_BOOLEAN, row.value, 0); break;
    case SettingType::Choice: item = CI_CreateItem(caption, CIT_SELECTION, textArg(row.text), row.value); break;
    case SettingType::FileName:
        item = CI_CreateItem(caption, CIT_FILENAME, textArg(row.text), textArg(row.mask));
        break;
    }
    if (!item)
        return item;
    LPREDEDUITEM record = CI_Lock(item);
    if (row.type == SettingType::Folder)
        record->Flags = SHORT(record->Flags | kFolderFlags);
    if (row.type == SettingType::FileName) {
        record->itemData.FileName.IsOpen = 1;
        // The filter keeps its inner NULs: description, pattern, and the closing pair.
        WORD mask = row.mask.empty() ? WORD(0) : bytesBlock(row.mask);
        // The item was created with a mask block of its own, which is freed before the full filter
        // takes its place. If the new block cannot be made, the created one stays.
        if (mask) {
            GlobalFree(HGLOBAL(record->itemData.FileName.hgMS));
            record->itemData.FileName.hgMS = mask;
        }
    }
    record->Level = SHORT(row.level);
    CI_Unlock(item);
    CI_SetHidden(item, row.hidden ? 1 : 0);
    return item;
}

ChoiceList::ChoiceList(const std::vector<SettingRow>& rows) {
    for (const SettingRow& row : rows)
        m_items.push_back(makeSettingItem(row));
}

ChoiceList::~ChoiceList() {
    clear();
}

// The source is left empty, so its destructor does not destroy the items that moved here.
ChoiceList::ChoiceList(ChoiceList&& other) noexcept : m_items(std::exchange(other.m_items, {})) {}

ChoiceList& ChoiceList::operator=(ChoiceList&& other) noexcept {
    // Without this test, assigning a list to itself would destroy its own items.
    if (this != &other) {
        clear();
        m_items = std::exchange(other.m_items, {});
    }
    return *this;
}

void ChoiceList::clear() {
    for (HGLOBAL item : m_items)
        CI_DestroyItem(item);
    m_items.clear();
}

void ChoiceList::replace(std::size_t i, HGLOBAL item) {
    // at() throws on a position out of range before anything is destroyed.
    CI_DestroyItem(m_items.at(i));
    m_items[i] = item;
}

void ChoiceList::moveTo(ChoiceRows& rows) {
    // The list is emptied before the first item is handed over, so from then on only `rows` is
    // responsible for the items and the destructor here finds none.
    for (HGLOBAL item : std::exchange(m_items, {}))
        rows.append(item);
}

SHORT ChoiceRows::itemType(std::size_t i) const {
    return CI_ItemType(item(i));
}

std::string ChoiceRows::text(std::size_t i) const {
    tagRededuItem record = recordOf(item(i));
    // The type is tested first because itemData is read differently for each type; only a text row
    // has a valid Text.hg.
    return record.itemType == CIT_TEXT ? blockString(record.itemData.Text.hg) : std::string();
}

std::string ChoiceRows::fileName(std::size_t i) const {
    tagRededuItem record = recordOf(item(i));
    return record.itemType == CIT_FILENAME ? blockString(record.itemData.FileName.hgFN) : std::string();
}

int ChoiceRows::boolean(std::size_t i) const {
    tagRededuItem record = recordOf(item(i));
    return record.itemType == CIT_BOOLEAN ? record.itemData.Boolean.value : 0;
}

int ChoiceRows::selection(std::size_t i) const {
    tagRededuItem record = recordOf(item(i));
    return record.itemType == CIT_SELECTION ? record.itemData.Selection.Selected : 0;
}

std::string ChoiceRows::selectedChoice(std::size_t i) const {
    tagRededuItem record = recordOf(item(i));
    if (record.itemType != CIT_SELECTION || !record.itemData.Selection.Options)
        return {};
    HGLOBAL block(record.itemData.Selection.Options);
    const char* list = static_cast<const char*>(GlobalLock(block));
    std::string chosen;
    // A negative selection means no choice is picked and gives "".
    if (list && record.itemData.Selection.Selected >= 0) {
        if (LPSTR p = DT_ExtractStr(list, record.itemData.Selection.Selected))
            chosen = p;
    }
    if (list)
        GlobalUnlock(block);
    return chosen;
}

void ChoiceRows::setText(std::size_t i, std::string_view text) {
    if (itemType(i) != CIT_TEXT)
        return;
    // A string_view need not end in a NUL, but the item API takes a C string, hence the copy.
    std::string value(text);
    HGLOBAL clone = CI_Clone(item(i), textArg(value), 0);
    if (!clone)
        return;
    // The row gets a new item and the old one is destroyed, so a handle taken from item(i) earlier
    // is no longer valid. If the clone fails, the row keeps its old text.
    replace(i, clone);
}

void ChoiceRows::setFileName(std::size_t i, std::string_view file) {
    if (itemType(i) != CIT_FILENAME)
        return;
    LPREDEDUITEM record = CI_Lock(item(i));
    // The item is changed in place and its handle stays the same. The new block is made before the
    // old one is freed, so a failed allocation keeps the old name. The NUL is added because
    // bytesBlock copies exactly the bytes it is given.
    if (WORD block = bytesBlock(std::string(file) + '\0')) {
        if (record->itemData.FileName.hgFN)
            GlobalFree(HGLOBAL(record->itemData.FileName.hgFN));
        record->itemData.FileName.hgFN = block;
    }
    CI_Unlock(item(i));
}

void ChoiceRows::setBoolean(std::size_t i, int value) {
    if (itemType(i) != CIT_BOOLEAN)
        return;
    CI_Lock(item(i))->itemData.Boolean.value = SHORT(value);
    CI_Unlock(item(i));
}

void ChoiceRows::setSelection(std::size_t i, int selection) {
    if (itemType(i) != CIT_SELECTION)
        return;
    CI_Lock(item(i))->itemData.Selection.Selected = SHORT(selection);
    CI_Unlock(item(i));
}

bool writeChoiceListFile(const std::string& path, const ChoiceRows& list) {
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR)
        return false;
    FileCloser closer(file);
    SHORT count = SHORT(list.size());
    if (_lwrite(file, &count, sizeof count) != sizeof count)
        return false;
    LONG expected = sizeof count;
    for (std::size_t i = 0; i < list.size(); ++i)
        expected += LONG(CI_WriteItem(list.item(i), file));
    // The position after the last record must equal the two bytes of the count plus the sizes
    // CI_WriteItem reported; a disk that fills up midway shows as a difference.
    return _llseek(file, 0, 1) == expected;
}

std::optional<ChoiceList> readChoiceListFile(const std::string& path) {
    HFILE file = _lopen(path.c_str(), READ);
    if (file == HFILE_ERROR)
        return std::nullopt;
    FileCloser closer(file);
    // Seeking to the end gives the size; the second seek returns to the start for the count.
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    SHORT count = 0;
    // A count of 0 is valid and gives an empty list.
    if (_lread(file, &count, sizeof count) != sizeof count || count < 0)
        return std::nullopt;
    ChoiceList list;
    for (SHORT i = 0; i < count; ++i) {
        // Tested before each record. On this return `list` destroys the items read so far.
        if (_llseek(file, 0, 1) >= size)
            return std::nullopt; // fewer records than the count says
        HGLOBAL item = CI_ReadItem(file);
        if (!item)
            return std::nullopt;
        list.append(item);
    }
    return list;
}

bool matchesTable(const ChoiceRows& list, const std::vector<SettingRow>& defaults, CountRule rule) {
    // The size is settled first so that the loop below stays within the list. With 10 defaults, a
    // list of 12 rows passes AtLeast but not Exactly.
    if (rule == CountRule::Exactly ? list.size() != defaults.size() : list.size() < defaults.size())
        return false;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        // Only types are compared, not captions or levels, and a folder matches a separator since
        // both are CIT_LABEL.
        if (list.itemType(i) != itemTypeOf(defaults[i].type))
            return false;
    }
    return true;
}

LoadedList loadSettingsList(const std::string& path, const std::vector<SettingRow>& defaults,
                            CountRule rule, WriteBack writeBack) {
    LoadedList loaded;
    if (std::optional<ChoiceList> read = readChoiceListFile(path); read && matchesTable(*read, defaults, rule)) {
        loaded.list = std::move(*read);
        return loaded;
    }
    loaded.list = ChoiceList(defaults);
    loaded.rebuilt = true;
    if (writeBack == WriteBack::Yes)
        loaded.rewritten = writeChoiceListFile(path, loaded.list);
    return loaded;
}

} // namespace tlv
