// The CLB_ item functions: a flat interface over the REDEDU items for the program, and the folder
// and re-measure operations on the rows of a choice list window.
#include "zized/clb.h"

#include <cstring>

#include "platform/listbox.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/user.h"
#include "rededu/rededu.h"
#include "zized/zized.h"

namespace {

// The item handle in the low 16 bits of a program's 32-bit value.
HGLOBAL itemOf(LONG value) {
    // LOWORD drops whatever the program left in the high half, so 0x00009234 and the sign-extended
    // 0xFFFF9234 both name item 0x9234.
    return HGLOBAL(LOWORD(DWORD(value)));
}

// Callers cast the result to SHORT, which brings negative values back: -1 becomes 0xFFFF here and
// -1 again there, while 0x00010002 becomes 2.
WORD low16(LONG value) {
    return LOWORD(DWORD(value));
}

// Null text counts as empty text, so that strlen, strnlen and the item creation get a pointer they
// can read.
LPCSTR orEmpty(LPCSTR text) {
    return text ? text : "";
}

// An item locked for the lifetime of the object.
class ItemLock {
public:
    // A null m_data means that nothing was locked. The destructor then skips the unlock, and users
    // have to test the object before they go through the arrow operator.
    explicit ItemLock(HGLOBAL item) : m_item(item), m_data(CI_Lock(item)) {}
    ~ItemLock() {
        if (m_data) CI_Unlock(m_item);
    }
    // A copy would unlock the item a second time for a single lock, so the object stays where it
    // was made.
    ItemLock(const ItemLock&) = delete;
    ItemLock& operator=(const ItemLock&) = delete;
    explicit operator bool() const { return m_data != nullptr; }
    tagRededuItem* operator->() const { return m_data; }
    tagRededuItem* get() const { return m_data; }

private:
    HGLOBAL m_item;
    tagRededuItem* m_data;
};

// A value block locked for the lifetime of the object, with its size.
class BlockLock {
public:
    // The members are initialised in the order of their declaration, which matters here: m_data
    // locks through m_block, and m_size is asked for only when m_data is set. Handle 0 gives null
    // data and size 0.
    explicit BlockLock(WORD block)
        : m_block(HGLOBAL(block)), m_data(block ? static_cast<const char*>(GlobalLock(m_block)) : nullptr),
          m_size(m_data ? GlobalSize(m_block) : 0) {}
    ~BlockLock() {
        if (m_data) GlobalUnlock(m_block);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    const char* data() const { return m_data; }
    DWORD size() const { return m_size; }

private:
    HGLOBAL m_block;
    const char* m_data;
    DWORD m_size;
};

HLSTR hostString(const char* text, std::size_t length) {
    // The length parameter below is a USHORT, so a longer text has to be cut first: 70000
    // characters become 65535, where the bare cast would wrap to 4464.
    if (length > 0xFFFF) length = 0xFFFF; // the most a host string holds
    return VBCreateHlstr(text, USHORT(length));
}

// Getters that find no item or no text return this instead of null, so the program gets a string
// of its own to release in each case.
HLSTR emptyHostString() {
    return VBCreateHlstr("", 0);
}

// A host string of the text in a string block (the block's NUL, or its end, closes it).
HLSTR blockString(WORD block) {
    BlockLock text(block);
    // Null data stands both for a zero handle and for a block that could not be locked.
    if (!text.data()) return emptyHostString();
    return hostString(text.data(), strnlen(text.data(), text.size()));
}

// The 16-bit field at `offset` of the item record, for the value blocks.
WORD blockField(const tagRededuItem* item, std::size_t offset) {
    WORD value;
    // Copying bytes lets one function read either handle by its offset, whatever the field's
    // declared type and alignment.
    std::memcpy(&value, reinterpret_cast<const BYTE*>(item) + offset, sizeof value);
    return value;
}

// CLB_GetText and CLB_SetText use this offset as well, so the text handle of a text item has to
// lie at the same place in itemData as hgFN does in a file name item. A change in the layout of
// either structure must keep that.
constexpr std::size_t kFirstBlock = offsetof(tagRededuItem, itemData) + offsetof(tagRededuFileName, hgFN);
constexpr std::size_t kSecondBlock = offsetof(tagRededuItem, itemData) + offsetof(tagRededuFileName, hgMS);

HLSTR fieldString(LONG Item, std::size_t offset) {
    // The item stays locked until the block's text has become a host string, because both are done
    // within the return expression.
    ItemLock item(itemOf(Item));
    if (!item) return emptyHostString();
    return blockString(blockField(item.get(), offset));
}

// Frees the string block at `offset` and puts a new one with a copy of `text` in its place.
void replaceBlock(LONG Item, std::size_t offset, LPCSTR text) {
    ItemLock item(itemOf(Item));
    if (!item) return;
    tagRededuItem* record = item.get();
    WORD old = blockField(record, offset);
    // Zero marks a field that has no block yet, so there is nothing to free.
    if (old) GlobalFree(HGLOBAL(old));
    text = orEmpty(text);
    // The NUL is stored too: "abc" takes 4 bytes, and empty text still gets a block of 1.
    std::size_t size = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GHND, DWORD(size));
    // When the allocation fails there is nothing to lock, the copy is skipped and the field below
    // becomes 0, which blockString reads as empty text.
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, text, size);
        GlobalUnlock(block);
    }
    WORD value = block.value();
    std::memcpy(reinterpret_cast<BYTE*>(record) + offset, &value, sizeof value);
}

// The Create functions all pass through here. What P1 and P2 hold depends on the type: a colour or
// number by value, or a pointer to text.
WORD create(LPCSTR Caption, SHORT type, LPARAM P1, LPARAM P2) {
    return CI_CreateItem(orEmpty(Caption), type, P1, P2).value();
}

void setMark(LONG Item, HBITMAP bitmap) {
    HGLOBAL h = itemOf(Item);
    CI_SetBitmaps(h, CISB_OPEN, bitmap);
    // The bits are added to the flags already there, unlike CLB_SetFlags, which replaces them all.
    // An item that cannot be locked gets no flags.
    if (ItemLock item(h); item) item->Flags |= SHORT(CIF_OPEN | CIF_BITMAP);
}

// The item handle in row `index` of a list window, or null when there is no such row. The row's
// item data is read with LB_GETITEMDATA, which in a list without strings answers what LB_GETTEXT
// copies out, and cannot write past a buffer when the window is some other list.
HGLOBAL rowItem(HWND hwnd, int index) {
    // With 3 rows the indexes 0 to 2 pass. A count of -1 (LB_ERR) lets no index through.
    if (index < 0 || index >= int(SendMessage(hwnd, LB_GETCOUNT, 0, 0))) return HGLOBAL();
    return itemOf(LONG(DWORD(SendMessage(hwnd, LB_GETITEMDATA, WPARAM(index), 0))));
}

} // namespace

// ---- making items -----------------------------------------------------------------------------

extern "C" WORD CLB_CreateColor(LPCSTR Caption, LONG rgb) {
    // The step through DWORD keeps the value at 32 bits: where LPARAM is wider, a negative LONG
    // would otherwise spread its sign into the upper half.
    return create(Caption, CIT_COLOR, LPARAM(DWORD(rgb)), 0);
}

extern "C" WORD CLB_CreateRededu(LPCSTR Caption, LPCSTR RededuString, LONG CurSel) {
    // Two NULs, not the single one of orEmpty: a missing list is passed as an empty string
    // followed by one more NUL.
    static const char kNoChoices[2] = {'\0', '\0'};
    LPCSTR choices = RededuString ? RededuString : kNoChoices;
    return create(Caption, CIT_SELECTION, reinterpret_cast<LPARAM>(choices), LPARAM(DWORD(CurSel)));
}

extern "C" WORD CLB_CreateText(LPCSTR Caption, LPCSTR Text) {
    return create(Caption, CIT_TEXT, reinterpret_cast<LPARAM>(orEmpty(Text)), 0);
}

extern "C" WORD CLB_CreateOpenFileName(LPCSTR Caption, LPCSTR FileName, LPCSTR Mask) {
    WORD h = create(Caption, CIT_FILENAME, reinterpret_cast<LPARAM>(orEmpty(FileName)),
                    reinterpret_cast<LPARAM>(orEmpty(Mask)));
    // IsOpen has no creation parameter, so it is set afterwards in the locked item. The braces are
    // needed: with round ones, ItemLock item(HGLOBAL(h)) would declare a function with a parameter
    // h. When the lock fails, the handle is returned unchanged.
    if (ItemLock item{HGLOBAL(h)}; item) item->itemData.FileName.IsOpen = 1;
    return h;
}

extern "C" WORD CLB_CreateBoolean(LPCSTR Caption, LONG value) {
    return create(Caption, CIT_BOOLEAN, LPARAM(DWORD(value)), 0);
}

extern "C" WORD CLB_CreateSeparator(LPCSTR Caption, LONG ForegroundColor) {
    return create(Caption, CIT_LABEL, LPARAM(DWORD(ForegroundColor)), 0);
}

extern "C" WORD CLB_CreateFolder(LPCSTR Caption, LONG ForegroundColor) {
    WORD h = create(Caption, CIT_LABEL, LPARAM(DWORD(ForegroundColor)), 0);
    // A folder is a label item like a separator; these flags are what sets it apart. It starts
    // open, in line with rows that are not hidden yet.
    if (ItemLock item{HGLOBAL(h)}; item) item->Flags |= SHORT(CIF_NOHIGHLIGHT | CIF_OPEN | CIF_BITMAP);
    return h;
}

// ---- whole items ------------------------------------------------------------------------------

extern "C" WORD CLB_Duplicate(LONG Source) {
    return CI_DuplicateItem(itemOf(Source)).value();
}

extern "C" void CLB_Destroy(LONG Item) {
    CI_DestroyItem(itemOf(Item));
}

extern "C" LONG CLB_WriteItem(LONG Item, HFILE FileHandle) {
    return LONG(CI_WriteItem(itemOf(Item), FileHandle));
}

extern "C" LONG CLB_ReadItem(HFILE FileHandle) {
    // The 16-bit handle is widened without a sign, so 0x9234 comes back as 37428 and the high half
    // is 0.
    return LONG(CI_ReadItem(FileHandle).value());
}

// ---- reading fields ---------------------------------------------------------------------------

extern "C" LONG CLB_GetItemType(LONG Item) {
    return CI_ItemType(itemOf(Item));
}

extern "C" LONG CLB_GetReadOnly(LONG Item) {
    return CI_GetReadOnly(itemOf(Item));
}

extern "C" LONG CLB_GetHidden(LONG Item) {
    return CI_GetHidden(itemOf(Item));
}

extern "C" LONG CLB_GetTag(LONG Item) {
    return CI_GetTag(itemOf(Item));
}

extern "C" SHORT CLB_GetFlags(LONG Item) {
    ItemLock item(itemOf(Item));
    // 0 is also the answer for an item that cannot be locked, so a program cannot tell that case
    // from flags that are really 0. The other number getters that lock the item here do the same.
    return item ? item->Flags : SHORT(0);
}

extern "C" SHORT CLB_GetLevel(LONG Item) {
    ItemLock item(itemOf(Item));
    return item ? item->Level : SHORT(0);
}

extern "C" LONG CLB_GetColor(LONG Item) {
    ItemLock item(itemOf(Item));
    return item ? LONG(item->itemData.Color.rgb) : 0;
}

extern "C" LONG CLB_GetRededu(LONG Item) {
    ItemLock item(itemOf(Item));
    return item ? item->itemData.Selection.Selected : 0;
}

extern "C" LONG CLB_GetRededuCount(LONG Item) {
    ItemLock item(itemOf(Item));
    if (!item) return 0;
    // The choices lie in a block of their own, so two locks are held. They are released in reverse
    // order, the block before the item.
    BlockLock choices(item->itemData.Selection.Options);
    if (!choices.data()) return 0;
    return DT_StrCount(choices.data());
}

extern "C" LONG CLB_GetBoolean(LONG Item) {
    ItemLock item(itemOf(Item));
    return item ? item->itemData.Boolean.value : 0;
}

extern "C" HLSTR CLB_GetCaption(LONG Item) {
    ItemLock item(itemOf(Item));
    if (!item) return emptyHostString();
    // The search stops one short of the array's size, so a caption without a NUL is not read past
    // its end.
    return hostString(item->Caption, strnlen(item->Caption, CI_CAPTIONSIZE - 1));
}

extern "C" HLSTR CLB_GetText(LONG Item) {
    return fieldString(Item, kFirstBlock);
}

extern "C" HLSTR CLB_GetFileName(LONG Item) {
    return fieldString(Item, kFirstBlock);
}

extern "C" HLSTR CLB_GetMask(LONG Item) {
    return fieldString(Item, kSecondBlock);
}

extern "C" HLSTR CLB_GetRededuStrings(LONG Item, SHORT Index) {
    ItemLock item(itemOf(Item));
    if (!item || Index < 0) return emptyHostString();
    BlockLock choices(item->itemData.Selection.Options);
    // Index counts from 0: with 3 choices, 0 to 2 are valid and 3 gives an empty string.
    if (!choices.data() || Index >= DT_StrCount(choices.data())) return emptyHostString();
    LPCSTR choice = DT_ExtractStr(choices.data(), Index);
    if (!choice) return emptyHostString();
    // The bytes from the start of this choice to the end of the block bound the search for its
    // NUL: in a block of 20 bytes, a choice at offset 12 has room for 8.
    std::size_t room = choices.size() - DWORD(choice - choices.data());
    return hostString(choice, strnlen(choice, room));
}

// ---- changing fields --------------------------------------------------------------------------

extern "C" void CLB_SetHidden(LONG Item, LONG Value) {
    // Only the low half counts: 0x10000 is passed on as 0, and -1 stays -1.
    CI_SetHidden(itemOf(Item), SHORT(low16(Value)));
}

extern "C" void CLB_SetReadOnly(LONG Item, LONG Value) {
    CI_SetReadOnly(itemOf(Item), SHORT(low16(Value)));
}

extern "C" LONG CLB_SetTag(LONG Item, LONG nTag) {
    return CI_SetTag(itemOf(Item), nTag);
}

extern "C" void CLB_SetFlags(LONG Item, SHORT nFlags) {
    // The whole flag word is replaced. To change one bit, read the flags with CLB_GetFlags first
    // and combine them.
    if (ItemLock item(itemOf(Item)); item) item->Flags = nFlags;
}

extern "C" void CLB_SetLevel(LONG Item, SHORT Level) {
    if (ItemLock item(itemOf(Item)); item) item->Level = Level;
}

extern "C" void CLB_SetCaption(LONG Item, LPCSTR Caption) {
    ItemLock item(itemOf(Item));
    if (!item) return;
    Caption = orEmpty(Caption);
    // At most CI_CAPTIONSIZE - 1 characters are taken, which leaves the last place in the array
    // for the NUL written below.
    std::size_t length = strnlen(Caption, CI_CAPTIONSIZE - 1);
    std::memcpy(item->Caption, Caption, length);
    item->Caption[length] = '\0';
}

extern "C" void CLB_SetColor(LONG Item, LONG Color) {
    if (ItemLock item(itemOf(Item)); item) item->itemData.Color.rgb = COLORREF(DWORD(Color));
}

extern "C" void CLB_SetRededu(LONG Item, LONG NewRededu) {
    if (ItemLock item(itemOf(Item)); item) item->itemData.Selection.Selected = SHORT(low16(NewRededu));
}

extern "C" void CLB_SetBoolean(LONG Item, LONG NewValue) {
    if (ItemLock item(itemOf(Item)); item) item->itemData.Boolean.value = SHORT(low16(NewValue));
}

extern "C" void CLB_SetText(LONG Item, LPCSTR Text) {
    replaceBlock(Item, kFirstBlock, Text);
}

extern "C" void CLB_SetFileName(LONG Item, LPCSTR FileName) {
    replaceBlock(Item, kFirstBlock, FileName);
}

extern "C" void CLB_SetMask(LONG Item, LPCSTR Mask) {
    replaceBlock(Item, kSecondBlock, Mask);
}

extern "C" void CLB_SetMark(LONG Item) {
    setMark(Item, zized::bitmaps().hbCHECKMARK);
}

extern "C" void CLB_SetUnmark(LONG Item) {
    setMark(Item, zized::bitmaps().hbCHECKBLANK);
}

// ---- list operations --------------------------------------------------------------------------

namespace zized::clb {

void listHardRefresh(HWND hwnd, int index) {
    HGLOBAL h = rowItem(hwnd, index);
    if (!h) return;
    // Asked before the deletion, because a list box loses its selection when the selected row is
    // deleted.
    LRESULT selected = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
    SHORT stick = CI_SetStick(h, 1); // the row goes, the item stays
    SendMessage(hwnd, LB_DELETESTRING, WPARAM(index), 0);
    // In an owner-drawn list without strings the last argument becomes the row's item data, so the
    // handle goes back in, and the insertion makes a variable-height list ask for the row's height
    // again.
    SendMessage(hwnd, LB_INSERTSTRING, WPARAM(index), LPARAM(DWORD(h.value())));
    CI_SetStick(h, stick);
    // The selection is put back only when it was on this row; one on another row is left to the
    // list.
    if (selected == index) SendMessage(hwnd, LB_SETCURSEL, WPARAM(index), 0);
}

void folder(HWND hwnd, int rootIndex, int work) {
    HGLOBAL root = rowItem(hwnd, rootIndex);
    // The folder item stays locked for the whole loop, while each row below is locked only within
    // its inner block.
    ItemLock folderItem(root);
    if (!folderItem) return;
    const int level = folderItem->Level;
    // With both bits set, opening wins for this flag and for Hidden below.
    if (work & kFolderOpen)
        folderItem->Flags |= CIF_OPEN;
    else if (work & kFolderClose)
        folderItem->Flags &= SHORT(~CIF_OPEN);

    // Counting once is enough, since each refresh deletes one row and inserts one at the same
    // index.
    const int count = int(SendMessage(hwnd, LB_GETCOUNT, 0, 0));
    for (int i = rootIndex + 1; i < count; ++i) {
        HGLOBAL h = rowItem(hwnd, i);
        {
            ItemLock row(h);
            // The folder ends at the first row that is not deeper than it. For a folder of level 1
            // followed by levels 2, 3, 2, 1, the loop covers three rows and stops at the fourth;
            // opening changes the two rows of level 2, closing changes all three.
            if (!row || row->Level < level + 1) break;
            bool affected = ((work & kFolderOpen) && row->Level == level + 1) ||
                            ((work & kFolderClose) && row->Level >= level + 1);
            // A deeper row is passed over, not taken as the end, because more direct children may
            // follow it.
            if (!affected) continue;
            // Nested folders with Tag 0 lose their open flag along with the outer one; a nonzero
            // Tag keeps it through the closing.
            if (row->Tag == 0 && (row->Flags & CIF_OPEN) && (work & kFolderClose))
                row->Flags &= SHORT(~CIF_OPEN);
            row->Hidden = (work & kFolderOpen) ? 0 : 1;
        }
        // This comes after the inner block, so the row's own lock is gone and Hidden has its new
        // value by the time the list measures the row again.
        listHardRefresh(hwnd, i);
    }
}

} // namespace zized::clb

extern "C" SHORT CLB_ListHardRefresh(HWND hwnd, SHORT Index) {
    zized::clb::listHardRefresh(hwnd, Index);
    return 0;
}

extern "C" void CLB_Folder(HWND hwnd, SHORT RootIndex, SHORT Work) {
    zized::clb::folder(hwnd, RootIndex, Work);
}

// A function added above needs its own line here to be reachable under its upper-case name.
TOLVERA_EXPORT_ALIAS(CLB_CreateColor, CLB_CREATECOLOR);
TOLVERA_EXPORT_ALIAS(CLB_CreateRededu, CLB_CREATEREDEDU);
TOLVERA_EXPORT_ALIAS(CLB_CreateText, CLB_CREATETEXT);
TOLVERA_EXPORT_ALIAS(CLB_CreateOpenFileName, CLB_CREATEOPENFILENAME);
TOLVERA_EXPORT_ALIAS(CLB_CreateBoolean, CLB_CREATEBOOLEAN);
TOLVERA_EXPORT_ALIAS(CLB_CreateSeparator, CLB_CREATESEPARATOR);
TOLVERA_EXPORT_ALIAS(CLB_CreateFolder, CLB_CREATEFOLDER);
TOLVERA_EXPORT_ALIAS(CLB_Duplicate, CLB_DUPLICATE);
TOLVERA_EXPORT_ALIAS(CLB_Destroy, CLB_DESTROY);
TOLVERA_EXPORT_ALIAS(CLB_WriteItem, CLB_WRITEITEM);
TOLVERA_EXPORT_ALIAS(CLB_ReadItem, CLB_READITEM);
TOLVERA_EXPORT_ALIAS(CLB_GetItemType, CLB_GETITEMTYPE);
TOLVERA_EXPORT_ALIAS(CLB_GetReadOnly, CLB_GETREADONLY);
TOLVERA_EXPORT_ALIAS(CLB_GetHidden, CLB_GETHIDDEN);
TOLVERA_EXPORT_ALIAS(CLB_GetTag, CLB_GETTAG);
TOLVERA_EXPORT_ALIAS(CLB_GetFlags, CLB_GETFLAGS);
TOLVERA_EXPORT_ALIAS(CLB_GetLevel, CLB_GETLEVEL);
TOLVERA_EXPORT_ALIAS(CLB_GetColor, CLB_GETCOLOR);
TOLVERA_EXPORT_ALIAS(CLB_GetRededu, CLB_GETREDEDU);
TOLVERA_EXPORT_ALIAS(CLB_GetRededuCount, CLB_GETREDEDUCOUNT);
TOLVERA_EXPORT_ALIAS(CLB_GetBoolean, CLB_GETBOOLEAN);
TOLVERA_EXPORT_ALIAS(CLB_GetCaption, CLB_GETCAPTION);
TOLVERA_EXPORT_ALIAS(CLB_GetText, CLB_GETTEXT);
TOLVERA_EXPORT_ALIAS(CLB_GetFileName, CLB_GETFILENAME);
TOLVERA_EXPORT_ALIAS(CLB_GetMask, CLB_GETMASK);
TOLVERA_EXPORT_ALIAS(CLB_GetRededuStrings, CLB_GETREDEDUSTRINGS);
TOLVERA_EXPORT_ALIAS(CLB_SetHidden, CLB_SETHIDDEN);
TOLVERA_EXPORT_ALIAS(CLB_SetReadOnly, CLB_SETREADONLY);
TOLVERA_EXPORT_ALIAS(CLB_SetTag, CLB_SETTAG);
TOLVERA_EXPORT_ALIAS(CLB_SetFlags, CLB_SETFLAGS);
TOLVERA_EXPORT_ALIAS(CLB_SetLevel, CLB_SETLEVEL);
TOLVERA_EXPORT_ALIAS(CLB_SetCaption, CLB_SETCAPTION);
TOLVERA_EXPORT_ALIAS(CLB_SetColor, CLB_SETCOLOR);
TOLVERA_EXPORT_ALIAS(CLB_SetRededu, CLB_SETREDEDU);
TOLVERA_EXPORT_ALIAS(CLB_SetBoolean, CLB_SETBOOLEAN);
TOLVERA_EXPORT_ALIAS(CLB_SetText, CLB_SETTEXT);
TOLVERA_EXPORT_ALIAS(CLB_SetFileName, CLB_SETFILENAME);
TOLVERA_EXPORT_ALIAS(CLB_SetMask, CLB_SETMASK);
TOLVERA_EXPORT_ALIAS(CLB_SetMark, CLB_SETMARK);
TOLVERA_EXPORT_ALIAS(CLB_SetUnmark, CLB_SETUNMARK);
TOLVERA_EXPORT_ALIAS(CLB_ListHardRefresh, CLB_LISTHARDREFRESH);
TOLVERA_EXPORT_ALIAS(CLB_Folder, CLB_FOLDER);
