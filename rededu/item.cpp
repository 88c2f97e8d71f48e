// The choice item model: creating, filling, copying, emptying items and their attributes.
#include <cstring>

#include "platform/module.h"
#include "rededu/rededu_internal.h"

using rededu::LockedItem;

namespace rededu {

// Tells where in the record a type keeps its block handles. CI_Empty, CI_Copy, CI_WriteItem and
// CI_ReadItem all loop over this list, so a new type that owns a block needs a case here, or its
// block is leaked, shared or left out of files. Offsets count from the start of the record:
// itemData begins at 2, so a file name's handles lie at 2 and 4 and a choice list's at 4. Their
// order is also the order of the blocks in a file.
OwnedBlocks ownedBlocks(SHORT itemType) {
    constexpr std::size_t kData = offsetof(tagRededuItem, itemData);
    switch (itemType) {
    case CIT_TEXT: return {1, {kData + offsetof(tagRededuText, hg)}};
    case CIT_FILENAME:
        return {2, {kData + offsetof(tagRededuFileName, hgFN), kData + offsetof(tagRededuFileName, hgMS)}};
    case CIT_FONT: return {1, {kData + offsetof(tagRededuFont, hgLogFont)}};
    case CIT_SELECTION: return {1, {kData + offsetof(tagRededuSelection, Options)}};
    // A Label lands here too: its bitmaps do not belong to the item, so emptying it must not free
    // them.
    default: return {};
    }
}

// Copies the two bytes out instead of reading through a cast WORD pointer, which keeps the access
// valid at any offset inside the packed record.
WORD wordAt(const tagRededuItem& item, std::size_t offset) {
    WORD value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&item) + offset, sizeof value);
    return value;
}

void setWordAt(tagRededuItem& item, std::size_t offset, WORD value) {
    std::memcpy(reinterpret_cast<BYTE*>(&item) + offset, &value, sizeof value);
}

} // namespace rededu

namespace {

WORD stringBlock(LPCSTR text) {
    return rededu::blockFromBytes(text, std::strlen(text) + 1).value();
}

// P2 chooses how P1 is read: non-zero makes it a pointer to a LOGFONT, 0 makes its low 16 bits a
// font handle that GetObject describes. Either way the item gets a LOGFONT block of its own and
// does not keep the font handle.
WORD fontBlock(LPARAM P1, LPARAM P2) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(LOGFONT));
    rededu::Locked<LOGFONT> font(block);
    if (!font) return block.value();
    if (P2 != 0)
        std::memcpy(font.get(), reinterpret_cast<const void*>(P1), sizeof(LOGFONT));
    else
        GetObject(HGDIOBJ(LOWORD(DWORD(P1))), sizeof(LOGFONT), font.get());
    return block.value();
}

// Looks at no more than 255 characters, so a caption of 300 fills Caption[0] to [254] and the NUL
// goes to [255]. A null or empty caption writes just the NUL.
void copyCaption(tagRededuItem& item, LPCSTR caption) {
    std::size_t length = caption ? strnlen(caption, CI_CAPTIONSIZE - 1) : 0;
    if (length) std::memcpy(item.Caption, caption, length);
    item.Caption[length] = '\0';
}

} // namespace

extern "C" HGLOBAL CI_New(LPCSTR Caption) {
    HGLOBAL hItem = GlobalAlloc(GHND, sizeof(tagRededuItem));
    LockedItem item(hItem);
    if (item) copyCaption(*item, Caption); // every other field is 0 from the zero fill
    return hItem;
}

// Stores new handles over whatever itemData holds and frees nothing, so a filled item must go
// through CI_Empty first. An item that cannot be locked is handed back as it came, which lets
// CI_CreateItem and CI_Clone pass on the result of CI_New unchecked.
extern "C" HGLOBAL CI_Fill(HGLOBAL hItem, SHORT itemType, LPARAM P1, LPARAM P2) {
    LockedItem item(hItem);
    if (!item) return hItem;
    tagRededuData& data = item->itemData;
    item->itemType = itemType;
    switch (itemType) {
    case CIT_TEXT: data.Text.hg = stringBlock(reinterpret_cast<LPCSTR>(P1)); break;
    case CIT_COLOR:
        data.Color.rgb = COLORREF(P1);
        // The low 16 bits are kept, here and for the other SHORT values: 70000 is stored as 4464
        // and 40000 as -25536.
        data.Color.Solid = SHORT(LOWORD(DWORD(P2)));
        break;
    case CIT_FILENAME: // IsOpen keeps its value
        data.FileName.hgFN = stringBlock(reinterpret_cast<LPCSTR>(P1));
        data.FileName.hgMS = stringBlock(reinterpret_cast<LPCSTR>(P2));
        break;
    case CIT_BOOLEAN: data.Boolean.value = SHORT(LOWORD(DWORD(P1))); break;
    case CIT_FONT: data.Font.hgLogFont = fontBlock(P1, P2); break;
    case CIT_SELECTION: {
        auto options = reinterpret_cast<LPCSTR>(P1);
        // A choice list has a NUL after each string, so strlen would stop at the end of the first
        // one; the length has to cover the whole list.
        data.Selection.Options = rededu::blockFromBytes(options, rededu::delimitedLength(options)).value();
        data.Selection.Selected = SHORT(LOWORD(DWORD(P2)));
        break;
    }
    // Going through DWORD and LONG keeps the low 32 bits and their sign: 3 is stored as 3.0 and -1
    // as -1.0.
    case CIT_FLOAT: data.Float.Float = float(LONG(DWORD(P1))); break; // an integer, never float bits
    case CIT_INTEGER: data.Integer.Int = SHORT(LOWORD(DWORD(P1))); break;
    case CIT_LABEL:
        data.Label.bc = RGB(0, 0, 0);
        data.Label.fc = COLORREF(P1);
        item->Flags |= CIF_LABEL;
        data.Label.hbOpen = hbOpenFolder.value();
        data.Label.hbClose = hbCloseFolder.value();
        break;
    // With any other type the item ends up empty, so no later call looks for block handles in
    // itemData.
    default: item->itemType = CIT_EMPTY; break;
    }
    return hItem;
}

extern "C" HGLOBAL CI_CreateItem(LPCSTR Caption, SHORT itemType, LPARAM P1, LPARAM P2) {
    return CI_Fill(CI_New(Caption), itemType, P1, P2);
}

// The item type is not checked. The two fields are bytes 8 to 11 of itemData, beyond the fields of
// the other item types, which end at byte 6 or earlier. The bitmap replaced is not deleted,
// because the item does not own it.
extern "C" HGLOBAL CI_SetBitmaps(HGLOBAL hItem, SHORT Type, HBITMAP hb) {
    LockedItem item(hItem);
    if (!item) return hItem;
    if (Type == CISB_OPEN)
        item->itemData.Label.hbOpen = hb.value();
    else if (Type == CISB_CLOSE)
        item->itemData.Label.hbClose = hb.value();
    return hItem;
}

// An item that cannot be locked reports 0, the same as CIT_EMPTY; CI_Copy therefore skips emptying
// it.
extern "C" SHORT CI_ItemType(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? item->itemType : SHORT(0);
}

extern "C" HGLOBAL CI_SetHidden(HGLOBAL hItem, SHORT value) {
    if (LockedItem item(hItem); item) item->Hidden = value;
    return hItem;
}

extern "C" SHORT CI_GetHidden(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? item->Hidden : SHORT(0);
}

extern "C" HGLOBAL CI_SetReadOnly(HGLOBAL hItem, SHORT value) {
    if (LockedItem item(hItem); item) item->ReadOnly = value;
    return hItem;
}

extern "C" SHORT CI_GetReadOnly(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? item->ReadOnly : SHORT(0);
}

// A return of 0 can mean a previous tag of 0 or an item that could not be locked.
extern "C" LONG CI_SetTag(HGLOBAL hItem, LONG newTag) {
    LockedItem item(hItem);
    if (!item) return 0;
    LONG previous = item->Tag;
    item->Tag = newTag;
    return previous;
}

extern "C" LONG CI_GetTag(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? item->Tag : 0;
}

extern "C" SHORT CI_SetStick(HGLOBAL hItem, SHORT NewStick) {
    LockedItem item(hItem);
    if (!item) return 0;
    SHORT previous = item->Stick;
    item->Stick = NewStick;
    return previous;
}

extern "C" SHORT CI_GetStick(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? item->Stick : SHORT(0);
}

// Changes one direction on this item only; a caller building a two-way chain must also call
// CI_SetPrevLink on the neighbour. The handle is widened to the whole DWORD, so the upper 16 bits
// become 0.
extern "C" HGLOBAL CI_SetNextLink(HGLOBAL hItem, HGLOBAL hItemNext) {
    if (LockedItem item(hItem); item) item->Reserved[0] = hItemNext.value();
    return hItem;
}

extern "C" HGLOBAL CI_GetNextLink(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? HGLOBAL(LOWORD(item->Reserved[0])) : HGLOBAL();
}

extern "C" HGLOBAL CI_SetPrevLink(HGLOBAL hItem, HGLOBAL hItemPrev) {
    if (LockedItem item(hItem); item) item->Reserved[1] = hItemPrev.value();
    return hItem;
}

extern "C" HGLOBAL CI_GetPrevLink(HGLOBAL hItem) {
    LockedItem item(hItem);
    return item ? HGLOBAL(LOWORD(item->Reserved[1])) : HGLOBAL();
}

// The type has to be read before it is cleared, since it decides which words of itemData are
// handles to free. Emptying an item twice is harmless to its blocks: the second time the type is 0
// and the list has no entries.
extern "C" HGLOBAL CI_Empty(HGLOBAL hItem) {
    LockedItem item(hItem);
    if (!item) return hItem;
    rededu::OwnedBlocks blocks = rededu::ownedBlocks(item->itemType);
    for (int i = 0; i < blocks.count; ++i) GlobalFree(HGLOBAL(rededu::wordAt(*item, blocks.offsets[i])));
    // itemData keeps its bytes: nothing reads them while the type is 0.
    item->itemType = CIT_EMPTY;
    item->Tag = 0;
    item->Reserved[0] = item->Reserved[1] = 0;
    item->Caption[0] = '\0';
    item->Hidden = item->Stick = item->ReadOnly = item->Level = item->Flags = 0;
    return hItem;
}

// Emptying comes first because freeing the record's block would lose the only handles to the value
// blocks. Links held by neighbouring items are not touched.
extern "C" void CI_DestroyItem(HGLOBAL hItem) {
    CI_Empty(hItem);
    GlobalFree(hItem);
}

extern "C" HGLOBAL CI_Copy(HGLOBAL hitemDes, HGLOBAL hitemSrc) {
    // Copying an item onto itself would free the very blocks it is about to duplicate.
    if (hitemDes == hitemSrc) return hitemDes;
    // Old blocks go before the record is overwritten, while their handles can still be found. This
    // happens before the source is locked, so a source that cannot be locked leaves the
    // destination emptied.
    if (CI_ItemType(hitemDes) != CIT_EMPTY) CI_Empty(hitemDes);
    LockedItem des(hitemDes);
    LockedItem src(hitemSrc);
    if (!des || !src) return hitemDes;
    // For a moment both records name the same blocks. The loop below gives the destination its own
    // duplicates; otherwise emptying one item would free the other's values.
    std::memcpy(des.get(), src.get(), sizeof(tagRededuItem));
    rededu::OwnedBlocks blocks = rededu::ownedBlocks(des->itemType);
    for (int i = 0; i < blocks.count; ++i) {
        HGLOBAL original(rededu::wordAt(*des, blocks.offsets[i]));
        rededu::setWordAt(*des, blocks.offsets[i], HG_Duplicate(original, GHND).value());
    }
    return hitemDes;
}

extern "C" HGLOBAL CI_DuplicateItem(HGLOBAL hItem) {
    return CI_Copy(CI_New(""), hItem);
}

// Builds the value afresh from P1 and P2 through CI_Fill, so the source's blocks are neither
// shared nor duplicated, then carries the remaining attributes over one by one. A new attribute
// field in the record needs a line here as well.
extern "C" HGLOBAL CI_Clone(HGLOBAL hItem, LPARAM P1, LPARAM P2) {
    LockedItem src(hItem);
    if (!src) return HGLOBAL();
    HGLOBAL hClone = CI_Fill(CI_New(""), src->itemType, P1, P2);
    LockedItem clone(hClone);
    if (!clone) return hClone;
    std::memcpy(clone->Caption, src->Caption, CI_CAPTIONSIZE);
    clone->Tag = src->Tag;
    clone->Hidden = src->Hidden;
    clone->Stick = src->Stick;
    clone->ReadOnly = src->ReadOnly;
    clone->Level = src->Level;
    // The clone points at the same neighbours as the source, but their own links are not changed
    // to point at the clone.
    clone->Reserved[0] = src->Reserved[0];
    clone->Reserved[1] = src->Reserved[1];
    clone->Flags = src->Flags; // a Label keeps its own flags, not the 0x62 of a new one
    if (clone->itemType == CIT_FILENAME) clone->itemData.FileName.IsOpen = src->itemData.FileName.IsOpen;
    return hClone;
}

extern "C" LPREDEDUITEM CI_Lock(HGLOBAL hItem) {
    return static_cast<LPREDEDUITEM>(GlobalLock(hItem));
}

extern "C" HGLOBAL CI_Unlock(HGLOBAL hItem) {
    GlobalUnlock(hItem);
    return hItem;
}

// The zero fill makes LeftBar, Indention and Flags all start at 0.
extern "C" HGLOBAL CL_New() {
    return GlobalAlloc(GHND, sizeof(tagCLB));
}

extern "C" void CL_Destroy(HGLOBAL hCLB) {
    GlobalFree(hCLB);
}

extern "C" LPCLB CL_Lock(HGLOBAL hCLB) {
    return static_cast<LPCLB>(GlobalLock(hCLB));
}

extern "C" void CL_Unlock(HGLOBAL hCLB) {
    GlobalUnlock(hCLB);
}

// A function exported from here needs its alias in this list, or modules that bind by the
// upper-case name cannot find it.
TOLVERA_EXPORT_ALIAS(CI_New, CI_NEW);
TOLVERA_EXPORT_ALIAS(CI_Fill, CI_FILL);
TOLVERA_EXPORT_ALIAS(CI_CreateItem, CI_CREATEITEM);
TOLVERA_EXPORT_ALIAS(CI_SetBitmaps, CI_SETBITMAPS);
TOLVERA_EXPORT_ALIAS(CI_ItemType, CI_ITEMTYPE);
TOLVERA_EXPORT_ALIAS(CI_SetHidden, CI_SETHIDDEN);
TOLVERA_EXPORT_ALIAS(CI_GetHidden, CI_GETHIDDEN);
TOLVERA_EXPORT_ALIAS(CI_SetReadOnly, CI_SETREADONLY);
TOLVERA_EXPORT_ALIAS(CI_GetReadOnly, CI_GETREADONLY);
TOLVERA_EXPORT_ALIAS(CI_SetTag, CI_SETTAG);
TOLVERA_EXPORT_ALIAS(CI_GetTag, CI_GETTAG);
TOLVERA_EXPORT_ALIAS(CI_SetStick, CI_SETSTICK);
TOLVERA_EXPORT_ALIAS(CI_GetStick, CI_GETSTICK);
TOLVERA_EXPORT_ALIAS(CI_SetNextLink, CI_SETNEXTLINK);
TOLVERA_EXPORT_ALIAS(CI_GetNextLink, CI_GETNEXTLINK);
TOLVERA_EXPORT_ALIAS(CI_SetPrevLink, CI_SETPREVLINK);
TOLVERA_EXPORT_ALIAS(CI_GetPrevLink, CI_GETPREVLINK);
TOLVERA_EXPORT_ALIAS(CI_Copy, CI_COPY);
TOLVERA_EXPORT_ALIAS(CI_DuplicateItem, CI_DUPLICATEITEM);
TOLVERA_EXPORT_ALIAS(CI_Clone, CI_CLONE);
TOLVERA_EXPORT_ALIAS(CI_Empty, CI_EMPTY);
TOLVERA_EXPORT_ALIAS(CI_DestroyItem, CI_DESTROYITEM);
TOLVERA_EXPORT_ALIAS(CI_Lock, CI_LOCK);
TOLVERA_EXPORT_ALIAS(CI_Unlock, CI_UNLOCK);
TOLVERA_EXPORT_ALIAS(CL_New, CL_NEW);
TOLVERA_EXPORT_ALIAS(CL_Destroy, CL_DESTROY);
TOLVERA_EXPORT_ALIAS(CL_Lock, CL_LOCK);
TOLVERA_EXPORT_ALIAS(CL_Unlock, CL_UNLOCK);
