/*
 * Turns template rows into choice items and back, so that a template is stored in the choice-list
 * file format. Writing passes each row through itemOf into one list, adds the format row and
 * writes the list. Reading loads the list, passes its items through rowOf and leaves the final
 * adjustment to finishLoadedTemplate. itemOf and rowOf mirror each other, so a property added to
 * one has to be added to the other or it is lost on the way through a file.
 */
#include "app/core/template_file.h"

#include <cstring>

#include "app/core/choice_list_file.h"
#include "rededu/rededu.h"

namespace tlv {

namespace {

HGLOBAL itemOf(const TemplateItem& row) {
    HGLOBAL item;
    const char* caption = row.caption.c_str();
    switch (row.type) {
    case TemplateItemType::Separator: item = CI_CreateItem(caption, CIT_LABEL, LPARAM(row.colour), 0); break;
    case TemplateItemType::Selection:
        item = CI_CreateItem(caption, CIT_SELECTION, reinterpret_cast<LPARAM>(row.choices.c_str()), row.selection);
        break;
    case TemplateItemType::Text:
        item = CI_CreateItem(caption, CIT_TEXT, reinterpret_cast<LPARAM>(row.text.c_str()), 0);
        break;
    }
    // A failed creation is handed back as it is, because the calls below need a real item to lock.
    if (!item)
        return item;
    CI_SetTag(item, row.Tag);
    LPREDEDUITEM record = CI_Lock(item);
    // The row's flags are added to those the new item already has, so a label keeps its
    // CIF_NOVLINE.
    record->Flags = SHORT(record->Flags | row.Flags);
    CI_Unlock(item);
    CI_SetHidden(item, row.hidden ? 1 : 0);
    return item;
}

// A block's bytes up to its end, or up to the first NUL.
std::string blockBytes(WORD handle, bool wholeBlock) {
    if (!handle)
        return {};
    HGLOBAL block(handle);
    const DWORD size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return {};
    // An options list has a NUL between its strings, so stopping at the first NUL would keep just
    // the first choice; such a block is taken whole.
    std::string bytes(data, wholeBlock ? size : strnlen(data, size));
    GlobalUnlock(block);
    return bytes;
}

// A delimited-string list up to and with its closing NUL.
std::string delimitedList(std::string bytes) {
    // For "one", NUL, "two", NUL, NUL the pair is found at 7 and the size becomes 9, which drops
    // any bytes the block has beyond the list.
    std::size_t end = bytes.find(std::string_view("\0\0", 2));
    if (end != std::string::npos)
        bytes.resize(end + 2);
    return bytes;
}

std::optional<TemplateItem> rowOf(HGLOBAL item) {
    tagRededuItem record;
    // The record is copied out so that the item is unlocked again before the blocks it refers to
    // are locked.
    std::memcpy(&record, CI_Lock(item), sizeof record);
    CI_Unlock(item);
    TemplateItem row;
    // A caption that fills its array has no closing NUL, hence the bound.
    row.caption = std::string(record.Caption, strnlen(record.Caption, sizeof record.Caption));
    row.Tag = int(record.Tag);
    row.Flags = std::uint8_t(record.Flags & (kItemFlagShown | kItemFlagValue));
    row.hidden = record.Hidden != 0;
    switch (record.itemType) {
    case CIT_LABEL:
        row.type = TemplateItemType::Separator;
        row.colour = record.itemData.Label.fc;
        row.Flags &= kItemFlagShown; // every label carries CIF_NOVLINE (0x02) of its own

        break;
    case CIT_SELECTION:
        row.type = TemplateItemType::Selection;
        row.selection = record.itemData.Selection.Selected;
        row.choices = delimitedList(blockBytes(record.itemData.Selection.Options, true));
        break;
    case CIT_TEXT:
        row.type = TemplateItemType::Text;
        row.text = blockBytes(record.itemData.Text.hg, false);
        break;
    default: return std::nullopt; // a row of another kind composes to nothing; it is left out
    }
    return row;
}

} // namespace

bool writeTemplateFile(const std::string& path, const std::vector<TemplateItem>& rows) {
    ChoiceList list;
    for (const TemplateItem& row : rows)
        list.append(itemOf(row));
    list.append(itemOf(makeFormatRow()));
    return writeChoiceListFile(path, list);
}

std::vector<TemplateItem> templateRows(const ChoiceRows& list) {
    std::vector<TemplateItem> rows;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::optional<TemplateItem> row = rowOf(list.item(i)))
            rows.push_back(std::move(*row));
    }
    return rows;
}

// The index counts the items of the list, so it does not fit the result of templateRows once that
// has left a row out.
std::optional<std::size_t> lastHiddenRow(const ChoiceRows& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (CI_GetHidden(list.item(i)))
            return i;
    }
    return std::nullopt;
}

std::optional<std::vector<TemplateItem>> readTemplateFile(const std::string& path) {
    std::optional<ChoiceList> list = readChoiceListFile(path);
    if (!list)
        return std::nullopt;
    Template t;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (std::optional<TemplateItem> row = rowOf(list->item(i)))
            t.rows.push_back(std::move(*row));
    }
    finishLoadedTemplate(t);
    return std::move(t.rows);
}

} // namespace tlv
