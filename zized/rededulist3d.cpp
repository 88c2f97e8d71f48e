// RededuList3D: the choice list. An owner-drawn list box whose item data are choice-item handles;
// REDEDU measures, draws and edits the rows, the common handler does the rest. The list owns its
// items: a deleted row takes its item with it unless the item's Stick is set.
//
// The per-list settings (caption column width, indention, flags) live in a tagCLB block under the
// window property "HCLB"; it is made when LeftMargin is first set and goes with the window.
#include <cstring>

#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/listbox.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/strings.h"
#include "platform/user.h"
#include "rededu/rededu.h"
#include "zized/clb.h"
#include "zized/zized.h"

namespace {

using namespace cstd::flags;

// The window property holds a global handle to the settings block. settingsOf, releaseSettings and
// onLeftMargin find the block by this name alone, so all three must use the same string.
constexpr LPCSTR kSettingsProperty = "HCLB";
constexpr LPCSTR kFileErrorText = "RededuListBox file cannot be opened.  Check filename and path.";
constexpr ERR kFileError = 20001;
// Distance added to the left edge of a value for each level of its item: at Level 2 that is 30.
constexpr SHORT kIndention = 15;
constexpr SHORT kSettingsFlags = 7;
constexpr SHORT kDefaultLeftMargin = 100;
// The least that must be left in a list file before readWholeItem tries to read another record.
constexpr UINT kRecordSize = sizeof(tagRededuItem);

// These numbers are positions in RededuList3DProperties and arrive as wParam of the property
// messages. The assertion below the table compares the lengths, not the order, so two swapped
// entries would still build but reach the wrong case in onSetProperty.
enum RededuList3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    CSTD_FONT_POSITIONS,
    kEnabled,
    kTabStop,
    kTabIndex,
    kMousePointer,
    kForeColor,
    kBackColor,
    kHwnd,
    kHFont,
    kLeftMargin,
    kList,
    kListCount,
    kRemoveAll,
    kRemove,
    kListIndex,
    kListRefresh,
    kInsertList,
    kListHardRefresh,
    kSaveList,
    kLoadList,
    kListUpdate,
    kEditItem,
    kSorted,
    kReturnV,
    kFindTag,
    kPropertyCount
};

// Positions in RededuList3DEvents, passed to VBFireEvent as the event number. Enumerators and
// table entries must be moved together.
enum RededuList3DEvent : USHORT {
    CSTD_INPUT_EVENT_POSITIONS,
    kItemSelChanged,
    kItemChanging,
    kItemChanged,
    kItemDestroying,
    kItemEditing,
    kEventCount
};

PROPINFO ListInfo{"List", DT_LONG | A | N | Q | H};
PROPINFO ListCountInfo{"ListCount", DT_LONG | Q | H};
PROPINFO RemoveAllInfo{"RemoveAll", DT_LONG | N | H};
PROPINFO RemoveInfo{"Remove", DT_LONG | N | H};
PROPINFO ListIndexInfo{"ListIndex", DT_LONG | N | Q | H};
PROPINFO ListRefreshInfo{"ListRefresh", DT_LONG | N | H};
PROPINFO InsertListInfo{"InsertList", DT_LONG | A | N | H};
PROPINFO ListHardRefreshInfo{"ListHardRefresh", DT_LONG | N | H};
PROPINFO SaveListInfo{"SaveList", DT_HSZ | N | H};
PROPINFO LoadListInfo{"LoadList", DT_HSZ | N | H};
PROPINFO ListUpdateInfo{"ListUpdate", DT_BOOL | N | H};
PROPINFO EditItemInfo{"EditItem", DT_LONG | N | H};
// Sorted has no field of its own and is kept in PASSWORD of tagCSTD. onNonclientCreate and setRow
// read that field as the sort switch.
PROPINFO SortedInfo{"Sorted", DT_BOOL | S | G | N | F, USHORT(offsetof(tagCSTD, PASSWORD))};
// ReturnV reads MAXLENGTH of tagCSTD, where findTag and setRow leave their results. A program
// reads it right after the action, because the next List, InsertList or FindTag overwrites it.
PROPINFO ReturnVInfo{"ReturnV", DT_LONG | G | H, USHORT(offsetof(tagCSTD, MAXLENGTH))};
PROPINFO FindTagInfo{"FindTag", DT_LONG | N | H};

PPROPINFO RededuList3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                      PPROPINFO_STD_INDEX,
                                      CSTD_PLACEMENT_PROPERTIES,
                                      CSTD_FONT_PROPERTIES,
                                      PPROPINFO_STD_ENABLED,
                                      PPROPINFO_STD_TABSTOP,
                                      PPROPINFO_STD_TABINDEX,
                                      PPROPINFO_STD_MOUSEPOINTER,
                                      PPROPINFO_STD_FORECOLOR,
                                      PPROPINFO_STD_BACKCOLOR,
                                      PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                      PPROPINFO_CSTD_CODE(IPROP_CSTD_HFONT),
                                      PPROPINFO_CSTD_CODE(IPROP_CSTD_LEFTMARGIN),
                                      &ListInfo,
                                      &ListCountInfo,
                                      &RemoveAllInfo,
                                      &RemoveInfo,
                                      &ListIndexInfo,
                                      &ListRefreshInfo,
                                      &InsertListInfo,
                                      &ListHardRefreshInfo,
                                      &SaveListInfo,
                                      &LoadListInfo,
                                      &ListUpdateInfo,
                                      &EditItemInfo,
                                      &SortedInfo,
                                      &ReturnVInfo,
                                      &FindTagInfo,
                                      nullptr};
// The extra entry is the null pointer that ends the table.
static_assert(sizeof RededuList3DProperties / sizeof RededuList3DProperties[0] == kPropertyCount + 1);

EVENTINFO ItemSelChangedInfo{"ItemSelChanged", 2, 3, nullptr, "CIndex As Integer, ItemHandle as Long"};
EVENTINFO ItemChangingInfo{"ItemChanging", 3, 4, nullptr,
                           "CIndex As Integer, NewItemHandle as Long, Cancel as Integer"};
EVENTINFO ItemChangedInfo{"ItemChanged", 2, 3, nullptr, "CIndex As Integer, ItemHandle as Long"};
EVENTINFO ItemDestroyingInfo{"ItemDestroying", 2, 3, nullptr, "CIndex As Integer, ItemHandle as Long"};
EVENTINFO ItemEditingInfo{"ItemEditing", 3, 4, nullptr, "CIndex As Integer, ItemHandle as Long, Cancel as Integer"};

PEVENTINFO RededuList3DEvents[] = {CSTD_INPUT_EVENTS,   &ItemSelChangedInfo, &ItemChangingInfo, &ItemChangedInfo,
                                   &ItemDestroyingInfo, &ItemEditingInfo,    nullptr};
static_assert(sizeof RededuList3DEvents / sizeof RededuList3DEvents[0] == kEventCount + 1);

// Event parameter blocks: one pointer per parameter, the last parameter first, then the slot of
// the control-array index.
struct tagClick {
    // The event is declared as CIndex, ItemHandle, so the handle comes first here. The pointer
    // types follow the declaration: Long is a LONG, Integer a SHORT.
    LONG* Item;
    SHORT* CIndex;
    LPVOID Index;
};
struct tagEdit {
    // Points at a variable of the caller, which reads it back after the event procedure has run.
    SHORT* Cancel;
    LONG* Item;
    SHORT* CIndex;
    LPVOID Index;
};

// The parameters are pointers to locals, which live until VBFireEvent returns. What an event
// procedure assigns to them is dropped.
void fireItemEvent(HCTL hctl, USHORT event, int row, HGLOBAL item) {
    SHORT index = SHORT(row);
    LONG handle = LONG(item.value());
    tagClick params{&handle, &index, nullptr};
    VBFireEvent(hctl, event, &params);
}

// True when the event procedure set Cancel.
bool fireCancellableEvent(HCTL hctl, USHORT event, int row, HGLOBAL item) {
    SHORT index = SHORT(row);
    LONG handle = LONG(item.value());
    // Starts at 0, so a program that leaves Cancel alone lets the action go on. Any other value
    // counts as a cancel, including Basic's True, which is -1.
    SHORT cancel = 0;
    tagEdit params{&cancel, &handle, &index, nullptr};
    VBFireEvent(hctl, event, &params);
    return cancel != 0;
}

// ---- rows -------------------------------------------------------------------------------------

int rowCount(HWND hwnd) {
    return int(SendMessage(hwnd, LB_GETCOUNT, 0, 0));
}

// Guards row numbers that come from the program. With 3 rows it accepts 0 to 2; the position after
// the last row, which setRow takes for appending, is refused.
bool isRow(HWND hwnd, LONG row) {
    return row >= 0 && row < rowCount(hwnd);
}

// The item of a row; null for a row that does not exist.
HGLOBAL rowItem(HWND hwnd, int row) {
    // For an owner-drawn list without strings LB_GETTEXT copies the item data instead of a text,
    // so a DWORD is a large enough buffer.
    DWORD data = 0;
    if (SendMessage(hwnd, LB_GETTEXT, WPARAM(row), LPARAM(&data)) == LB_ERR) return HGLOBAL();
    // The item handle is the low word of the item data; setRow, onDeleteItem and onCompareItem cut
    // it the same way.
    return HGLOBAL(LOWORD(data));
}

// Gives LB_ERR, which is -1, when nothing is selected; callers test for a negative row.
int selectedRow(HWND hwnd) {
    return int(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
}

RECT rowRect(HWND hwnd, int row) {
    RECT rc{};
    SendMessage(hwnd, LB_GETITEMRECT, WPARAM(row), LPARAM(&rc));
    return rc;
}

// Invalidates the one row and has its background erased, so nothing of a longer old value stays
// behind the new one.
void repaintRow(HWND hwnd, int row) {
    RECT rc = rowRect(hwnd, row);
    InvalidateRect(hwnd, &rc, TRUE);
}

// The fields the list looks at, read under one lock.
struct ItemFacts {
    LONG tag = 0;
    SHORT flags = 0;
    SHORT level = 0;
    SHORT stick = 0;
};

// Copies the fields out, so no lock is held while events or editors run. An item that cannot be
// locked gives zeros in all four fields.
ItemFacts factsOf(HGLOBAL item) {
    ItemFacts facts;
    if (tagRededuItem* p = CI_Lock(item)) {
        facts = {p->Tag, p->Flags, p->Level, p->Stick};
        CI_Unlock(item);
    }
    return facts;
}

// Returns a copy. Without a settings block it is all zeros, which means no caption column and no
// indention.
tagCLB settingsOf(HWND hwnd) {
    tagCLB settings{};
    HGLOBAL hclb(GetProp(hwnd, kSettingsProperty).value());
    if (!hclb) return settings;
    if (LPCLB p = CL_Lock(hclb)) {
        settings = *p;
        CL_Unlock(hclb);
    }
    return settings;
}

void releaseSettings(HWND hwnd) {
    // RemoveProp hands back the handle as it takes the property away, so the window no longer
    // refers to the block when it is destroyed. A second call finds nothing and does nothing.
    HGLOBAL hclb(RemoveProp(hwnd, kSettingsProperty).value());
    if (hclb) CL_Destroy(hclb);
}

// ---- the edit flow ----------------------------------------------------------------------------

void editSelectedRow(HCTL hctl, HWND hwnd) {
    // A double click, the space key and the EditItem property all end here. The row comes from the
    // selection, so EditItem has to select its row first.
    const int row = selectedRow(hwnd);
    if (row < 0) return;
    const HGLOBAL item = rowItem(hwnd, row);
    if (!item) return;
    // Asked before the item is looked at, so Cancel stops the opening or closing of a folder as
    // well as an edit.
    if (fireCancellableEvent(hctl, kItemEditing, row, item)) return;

    const ItemFacts facts = factsOf(item);
    // An item with Tag 0 and the bitmap flag is a folder: it is toggled in place and no editor
    // opens. ItemChanging and ItemChanged do not fire for it.
    if (facts.tag == 0 && (facts.flags & CIF_BITMAP)) {
        const bool open = (facts.flags & CIF_OPEN) != 0;
        zized::clb::folder(hwnd, row, open ? zized::clb::kFolderClose : zized::clb::kFolderOpen);
        repaintRow(hwnd, row);
        return;
    }

    const tagCLB settings = settingsOf(hwnd);
    // The editor covers the value part of the row, which starts after the caption column and the
    // indention. With the row at 0, LeftBar 100, Indention 15 and Level 2 the left edge becomes
    // 100 + 30 = 130.
    RECT value = rowRect(hwnd, row);
    int left = value.left + settings.LeftBar;
    if (settings.Flags & CLF_INDENT) left += settings.Indention * facts.level;
    value.left = SHORT(left);

    // The editors are windows of their own; the keyboard comes back to the list after them, as
    // it does on a form that gives the focus back to its active control.
    const bool focused = GetFocus() == hwnd;
    HDC dc = GetDC(hwnd);
    // The control data is fetched here, after the ItemEditing procedure has run, and not carried
    // across the event.
    const tagCSTD* cs = VBDerefCSTD(hctl);
    // The editor gets a DC with the list's own font, so its text matches the rows. Without a font
    // handle the DC keeps its default and nothing has to be put back.
    const HGDIOBJ oldFont = cs && cs->HFONT ? SelectObject(dc, cs->HFONT) : HGDIOBJ();
    // The result is the same handle or null when there is nothing to take over. Any other handle
    // is a separate item that belongs to this function, and each path below destroys it.
    const HGLOBAL edited = CI_EditItem(hwnd, dc, value, item);
    // The old font goes back before the DC is released, so the list's font does not stay selected
    // in it.
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    if (focused && IsWindow(hwnd) && GetFocus() != hwnd) SetFocus(hwnd);

    if (edited == item || !edited) return;
    // The program is given the handle of the edited item while the row still holds the old value,
    // so it can compare the two before deciding.
    if (fireCancellableEvent(hctl, kItemChanging, row, edited)) {
        CI_DestroyItem(edited);
        return;
    }
    // The row keeps its handle, so handles the program holds stay valid.
    CI_Empty(item);
    // The edited item serves as a carrier for the new value and is destroyed after the copy, since
    // the copy reads from it.
    CI_Copy(item, edited);
    CI_DestroyItem(edited);
    // The window may have gone while the event procedures ran.
    if (IsWindow(hwnd) && isRow(hwnd, row)) repaintRow(hwnd, row);
    // Fired last, so the event procedure finds the new value under the row's old handle.
    fireItemEvent(hctl, kItemChanged, row, item);
}

// ---- list files -------------------------------------------------------------------------------

ERR saveList(HWND hwnd, LPCSTR name) {
    // A list file is a 16-bit row count followed by the item records in row order. loadList
    // depends on this layout.
    OFSTRUCT of;
    // OF_CREATE empties a file that already exists, so its old contents are gone from here on.
    const HFILE file = OpenFile(name ? name : "", &of, OF_CREATE);
    if (file == HFILE_ERROR) return VBSetErrorMessage(kFileError, kFileErrorText);
    const int count = rowCount(hwnd);
    const SHORT stored = SHORT(count);
    _lwrite(file, &stored, sizeof stored);
    for (int row = 0; row < count; ++row)
        CI_WriteItem(rowItem(hwnd, row), file);
    _lclose(file);
    return 0;
}

// Measures by seeking to the end and back, so the caller's position is unchanged. At position 2 of
// a 100-byte file the result is 98. A failed seek gives -1, which the caller treats as too little
// data.
LONG bytesLeft(HFILE file) {
    const LONG here = _llseek(file, 0, 1);
    if (here < 0) return -1;
    const LONG end = _llseek(file, 0, 2);
    _llseek(file, here, 0);
    return end < here ? -1 : end - here;
}

// The next record read whole, or null at the end of the data: a file from elsewhere may claim
// more rows than it holds or end inside a record, and such rows are not added.
HGLOBAL readWholeItem(HFILE file) {
    // The cast to LONG matters: kRecordSize is unsigned, and in an unsigned comparison the -1 of a
    // failed measurement would pass as a huge size.
    if (bytesLeft(file) < LONG(kRecordSize)) return HGLOBAL();
    SHORT type = 0;
    if (_lread(file, &type, sizeof type) != sizeof type) return HGLOBAL();
    // The type was read ahead only to check the result afterwards. CI_ReadItem expects the whole
    // record, so the position goes back by the same two bytes.
    _llseek(file, -LONG(sizeof type), 1);
    const HGLOBAL item = CI_ReadItem(file);
    if (!item) return HGLOBAL();
    // A record whose value blocks are cut short comes back as an empty item.
    if (CI_ItemType(item) != type) {
        CI_DestroyItem(item);
        return HGLOBAL();
    }
    return item;
}

// Rows are added to those already in the list; a program that wants to replace them sets RemoveAll
// first. Reading stops at the first bad record, the rows added so far stay, and the result is
// still 0.
ERR loadList(HWND hwnd, LPCSTR name) {
    OFSTRUCT of;
    const HFILE file = OpenFile(name ? name : "", &of, OF_READ);
    if (file == HFILE_ERROR) return VBSetErrorMessage(kFileError, kFileErrorText);
    SHORT count = 0;
    // A file too short for the count is taken as an empty list. A negative count has the same
    // effect, as the loop then does not run.
    if (_lread(file, &count, sizeof count) != sizeof count) count = 0;
    for (int k = 0; k < count; ++k) {
        const HGLOBAL item = readWholeItem(file);
        if (!item) break;
        // A sorted list places the row by its caption, an unsorted one appends it.
        if (SendMessage(hwnd, LB_ADDSTRING, 0, LPARAM(item.value())) < 0) {
            // The list did not take the item, so it still belongs to this function and would leak
            // if it were not destroyed.
            CI_DestroyItem(item);
            break;
        }
    }
    _lclose(file);
    return 0;
}

// ---- properties -------------------------------------------------------------------------------

ERR setRow(HCTL hctl, HWND hwnd, USHORT property, const DATASTRUCT& ds) {
    // Serves both List and InsertList. The index may equal the row count, which appends: with 3
    // rows, 3 is valid and 4 is an error.
    const LONG row = ds.index[0];
    const int count = rowCount(hwnd);
    if (row < 0 || row > count) return ERR_INVALIDPROPARRAYINDEX;
    const LPARAM item = LPARAM(LOWORD(DWORD(ds.data)));
    tagCSTD* cs = VBDerefCSTD(hctl);
    // Clears ReturnV, so a row number left by an earlier call is not taken for the result of this
    // one.
    cs->MAXLENGTH = 0;
    LRESULT placed;
    if (cs->PASSWORD) {
        // In a sorted list the captions decide the place through onCompareItem. The index was
        // merely checked for range, and ReturnV tells the program where the row went.
        placed = SendMessage(hwnd, LB_ADDSTRING, 0, item);
        // The control data is looked up again, because the pointer from before the message may no
        // longer be good.
        if (placed >= 0) VBDerefCSTD(hctl)->MAXLENGTH = LONG(placed);
    } else if (row == count || property == kInsertList) {
        placed = SendMessage(hwnd, LB_INSERTSTRING, WPARAM(row), item);
    } else {
        // Replacing is a delete and an insert at the same index. The delete runs onDeleteItem, so
        // ItemDestroying fires and the old item goes unless its Stick is set. For the last of 3
        // rows, index 2 then equals the new count and the insert appends.
        SendMessage(hwnd, LB_DELETESTRING, WPARAM(row), 0);
        placed = SendMessage(hwnd, LB_INSERTSTRING, WPARAM(row), item);
    }
    return placed < 0 ? ERR_INVALIDPROPARRAYINDEX : 0;
}

void onLeftMargin(HCTL hctl, HWND hwnd) {
    // The block is made once and reused when the margin changes again. If CL_New fails the
    // property stays unset, and settingsOf goes on returning zeros.
    HGLOBAL hclb(GetProp(hwnd, kSettingsProperty).value());
    if (!hclb) {
        hclb = CL_New();
        if (!hclb) return;
        SetProp(hwnd, kSettingsProperty, HANDLE(hclb.value()));
    }
    const SHORT leftBar = VBDerefCSTD(hctl)->LEFTMARGIN;
    if (LPCLB p = CL_Lock(hclb)) {
        p->LeftBar = leftBar;
        p->Indention = kIndention;
        p->Flags = kSettingsFlags;
        CL_Unlock(hclb);
    }
}

// The answer goes into MAXLENGTH, where the program reads it as ReturnV. With 5 rows and the tag
// in rows 2 and 4 it is 2; a tag that is not found gives 5, the row count.
ERR findTag(HCTL hctl, HWND hwnd, LONG tag) {
    const int count = rowCount(hwnd);
    LONG found = count;
    for (int row = 0; row < count; ++row) {
        if (factsOf(rowItem(hwnd, row)).tag == tag) {
            found = row;
            break;
        }
    }
    VBDerefCSTD(hctl)->MAXLENGTH = found;
    return 0;
}

LRESULT onSetProperty(HCTL hctl, HWND hwnd, WPARAM position, LPARAM value) {
    // Meaningful for the numeric properties. For List and InsertList the value is a pointer to a
    // DATASTRUCT, and for the file properties a pointer to the name.
    const LONG number = LONG(value);
    switch (position) {
    case kLeftMargin:
        onLeftMargin(hctl, hwnd);
        return VBZYRStd(hctl, hwnd, VBM_SETPROPERTY, position, value);
    case kList:
    case kInsertList:
        return setRow(hctl, hwnd, USHORT(position), *reinterpret_cast<const DATASTRUCT*>(value));
    case kRemoveAll:
        // Any value other than 1 is ignored without an error. The list box reports each row it
        // drops, so onDeleteItem runs for them too.
        if (number == 1) SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
        return 0;
    case kRemove:
        if (!isRow(hwnd, number)) return ERR_INVALIDPROPARRAYINDEX;
        SendMessage(hwnd, LB_DELETESTRING, WPARAM(number), 0);
        return 0;
    case kListIndex:
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the event is fired here by hand. Setting -1
        // clears the selection and reports a handle of 0.
        SendMessage(hwnd, LB_SETCURSEL, WPARAM(number), 0);
        fireItemEvent(hctl, kItemSelChanged, int(number), isRow(hwnd, number) ? rowItem(hwnd, int(number)) : HGLOBAL());
        return 0;
    case kListRefresh:
        // A row that does not exist is ignored by both refresh properties, while Remove and
        // EditItem return an error for it.
        if (isRow(hwnd, number)) repaintRow(hwnd, int(number));
        return 0;
    case kListHardRefresh:
        if (isRow(hwnd, number)) zized::clb::listHardRefresh(hwnd, int(number));
        return 0;
    case kSaveList: return saveList(hwnd, reinterpret_cast<LPCSTR>(value));
    case kLoadList: return loadList(hwnd, reinterpret_cast<LPCSTR>(value));
    // A program can switch drawing off while it adds many rows and switch it on again afterwards.
    case kListUpdate: SendMessage(hwnd, WM_SETREDRAW, number ? TRUE : FALSE, 0); return 0;
    case kEditItem:
        if (!isRow(hwnd, number)) return ERR_INVALIDPROPARRAYINDEX;
        SendMessage(hwnd, LB_SETCURSEL, WPARAM(number), 0);
        editSelectedRow(hctl, hwnd);
        return 0;
    // A list box takes its sort style when it is created, so the window is made anew and
    // onNonclientCreate adds LBS_SORT.
    case kSorted: VBRecreateControlHwnd(hctl); return 0;
    case kFindTag: return findTag(hctl, hwnd, number);
    default: return VBZYRStd(hctl, hwnd, VBM_SETPROPERTY, position, value);
    }
}

LRESULT onGetProperty(HCTL hctl, HWND hwnd, WPARAM position, LPARAM out) {
    switch (position) {
    case kList: {
        auto* ds = reinterpret_cast<DATASTRUCT*>(out);
        if (!isRow(hwnd, ds->index[0])) return ERR_INVALIDPROPARRAYINDEX;
        ds->data = LONG_PTR(rowItem(hwnd, int(ds->index[0])).value());
        return 0;
    }
    case kListCount: *reinterpret_cast<LONG_PTR*>(out) = rowCount(hwnd); return 0;
    case kListIndex: {
        const int row = selectedRow(hwnd);
        *reinterpret_cast<LONG_PTR*>(out) = row < 0 ? -1 : row;
        return 0;
    }
    default: return VBZYRStd(hctl, hwnd, VBM_GETPROPERTY, position, out);
    }
}

// ---- notifications ----------------------------------------------------------------------------

void onNonclientCreate(HCTL hctl, HWND hwnd, CREATESTRUCT* create) {
    if (VBDerefCSTD(hctl)->PASSWORD) {
        // The style goes into the window and into the creation data, so both agree when the list
        // box's own creation handling runs after this.
        const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE)) | LBS_SORT;
        SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style));
        if (create) create->style = LONG(style);
    }
    // The defaults go through the ordinary property path. Setting LeftMargin this way runs
    // onLeftMargin, so the settings block exists from the start.
    VBSetControlProperty(hctl, kFontBold, FALSE);
    VBSetControlProperty(hctl, kLeftMargin, kDefaultLeftMargin);
}

void onCreated(HCTL hctl) {
    VBSetControlProperty(hctl, kListUpdate, TRUE);
    // On a form being designed the list shows one sample row; in a running program it starts
    // empty.
    if (VBGetMode() != MODE_DESIGN) return;
    const HGLOBAL sample = CI_CreateItem("RededuListBox", CIT_LABEL, 0x00FFFFFF, 0x000000FF);
    if (sample && SendMessage(VBGetControlHwnd(hctl), LB_ADDSTRING, 0, LPARAM(sample.value())) < 0)
        CI_DestroyItem(sample);
}

// True when the row's item stays (its Stick is set) and default handling is skipped.
bool onDeleteItem(HCTL hctl, const DELETEITEMSTRUCT& dis) {
    const HGLOBAL item(LOWORD(dis.itemData));
    if (!item) return false;
    // A kept item fires no ItemDestroying, and its handle stays valid after the row is gone. From
    // then on it is the program's to destroy.
    if (factsOf(item).stick) return true;
    // Fired before the item is destroyed, so the event procedure can still read it through the
    // handle.
    fireItemEvent(hctl, kItemDestroying, int(dis.itemID), item);
    CI_DestroyItem(item);
    return false;
}

LRESULT onCompareItem(const COMPAREITEMSTRUCT& cis) {
    const HGLOBAL first(LOWORD(cis.itemData1));
    const HGLOBAL second(LOWORD(cis.itemData2));
    tagRededuItem* a = CI_Lock(first);
    tagRededuItem* b = CI_Lock(second);
    // If either item cannot be locked the two count as equal, and no caption is read through a
    // null pointer.
    int order = a && b ? lstrcmp(a->Caption, b->Caption) : 0;
    if (b) CI_Unlock(second);
    if (a) CI_Unlock(first);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void onListNotification(HCTL hctl, HWND hwnd, UINT code) {
    switch (code) {
    case LBN_SELCHANGE: {
        const int row = selectedRow(hwnd);
        // Without a selection the event reports row -1 and handle 0.
        fireItemEvent(hctl, kItemSelChanged, row < 0 ? -1 : row, row < 0 ? HGLOBAL() : rowItem(hwnd, row));
        break;
    }
    case LBN_DBLCLK: editSelectedRow(hctl, hwnd); break;
    default: break;
    }
}

} // namespace

extern "C" {

LRESULT RededuList3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    // A case that returns replaces the standard handling; one that breaks does its own work first
    // and then falls through to VBZYRStd. WM_NCCREATE relies on that order, since the sort style
    // has to be set before the list box sees the message.
    switch (msg) {
    case WM_NCCREATE: onNonclientCreate(hctl, hwnd, reinterpret_cast<CREATESTRUCT*>(lParam)); break;
    case VBM_CREATED: onCreated(hctl); break;
    case WM_NCDESTROY: {
        // The rows go with the list box's own handling; the settings go with the window.
        const LRESULT result = VBZYRStd(hctl, hwnd, msg, wParam, lParam);
        releaseSettings(hwnd);
        return result;
    }
    // The host sends these owner-draw notifications back to the control under its own numbers,
    // while the common handler is given the plain Windows message number.
    case VBN_MEASUREITEM: return CI_WM_MEASUREITEM(hwnd, WM_MEASUREITEM, wParam, lParam);
    case VBN_DRAWITEM: return CI_WM_DRAWITEM(hwnd, WM_DRAWITEM, wParam, lParam);
    case VBN_DELETEITEM:
        if (onDeleteItem(hctl, *reinterpret_cast<const DELETEITEMSTRUCT*>(lParam))) return 0;
        break;
    case VBN_COMPAREITEM: return onCompareItem(*reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    case VBN_COMMAND: onListNotification(hctl, hwnd, HIWORD(DWORD(lParam))); break;
    case WM_CHAR:
        // Space edits the selected row and is not passed on, so the list box does not act on the
        // key as well.
        if (wParam == ' ') {
            editSelectedRow(hctl, hwnd);
            return 0;
        }
        break;
    case VBM_GETPROPERTY: return onGetProperty(hctl, hwnd, wParam, lParam);
    case VBM_SETPROPERTY: return onSetProperty(hctl, hwnd, wParam, lParam);
    default: break;
    }
    return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
}

// The control is built on the Windows ListBox class, whose behaviour is reached through VBZYRStd.
// The default event is a position in the event table.
MODEL RededuList3DModel = {
    .fl = MODEL_fArrows | MODEL_fFocusOk | MODEL_fLoadMsg,
    .pctlproc = RededuList3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = 0x00A00025,
    .idBmpPalette = 600,
    .npszDefCtlName = "RededuList3D",
    .npszClassName = "RededuList3D1",
    .npszParentClassName = "ListBox",
    .npproplist = RededuList3DProperties,
    .npeventlist = RededuList3DEvents,
    .nDefEvent = kItemSelChanged,
    .nValueProp = kNoValueProperty,
};

} // extern "C"

TOLVERA_EXPORT_ALIAS(RededuList3DCtlProc, REDEDULIST3DCTLPROC);
