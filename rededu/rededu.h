// REDEDU.DLL: choice items (the typed rows of a property list), their file records, the per-list
// settings object and the delimited-string helpers.
//
// Every object is a zero-filled moveable global memory block named by its 16-bit handle. Items
// own their value blocks (text, file name, mask, font, choice strings): copying an item
// duplicates them, emptying or destroying it frees them. Every function leaves the lock count of
// each block as it found it; a caller of CI_Lock / CL_Lock ends it with CI_Unlock / CL_Unlock.
//
// All functions are exported under their own name and under the upper-case export name
// (CI_New also as CI_NEW) for modules that bind by name.
#pragma once

#include <bit>
#include <cstddef>

#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/types.h"

static_assert(std::endian::native == std::endian::little, "item records are stored as they lie in memory");

// ---- item types, flags and settings ---------------------------------------------------------

constexpr SHORT CIT_EMPTY = 0;
constexpr SHORT CIT_TEXT = 1;
constexpr SHORT CIT_COLOR = 2;
constexpr SHORT CIT_FILENAME = 3;
constexpr SHORT CIT_BOOLEAN = 4;
constexpr SHORT CIT_FONT = 5;
constexpr SHORT CIT_SELECTION = 6;
constexpr SHORT CIT_FLOAT = 7;
constexpr SHORT CIT_INTEGER = 8;
constexpr SHORT CIT_LABEL = 9;

// Item flags (tagRededuItem::Flags).
constexpr SHORT CIF_NOHLINE = 0x01;      // no horizontal grid line under the row
constexpr SHORT CIF_NOVLINE = 0x02;      // no vertical line after the caption column
constexpr SHORT CIF_NOHIGHLIGHT = 0x04;  // never painted highlighted; a caption-less Label fills with bc
constexpr SHORT CIF_OPEN = 0x08;         // a Label shows hbOpen (else hbClose); a folder is open
constexpr SHORT CIF_BITMAP = 0x10;       // a Label shows its bitmap (when hbOpen is non-zero)
constexpr SHORT CIF_NOCAPTION = 0x20;    // the caption column stays empty
constexpr SHORT CIF_FULLROW = 0x40;      // the value area starts at the row's left edge
constexpr SHORT CIF_HIGHLIGHTED = 0x80;  // painted highlighted right now (the draw handler's own bit)
constexpr SHORT CIF_LABEL = CIF_NOVLINE | CIF_NOCAPTION | CIF_FULLROW; // 0x62, given to every new Label
constexpr SHORT CIF_FOLDER = CIF_LABEL | CIF_NOHIGHLIGHT | CIF_OPEN | CIF_BITMAP; // 0x7E

// List settings flags (tagCLB::Flags).
constexpr SHORT CLF_INDENT = 0x01;         // indent rows by Indention x Level
constexpr SHORT CLF_FULLGRIDLINE = 0x02;   // an indented row's grid line starts at the unindented edge

// CI_SetBitmaps Type.
constexpr SHORT CISB_OPEN = 1;
constexpr SHORT CISB_CLOSE = 2;

// The library's BITMAP resources.
constexpr WORD IDB_OPENFOLDER = 1000;
constexpr WORD IDB_CLOSEFOLDER = 1001;

constexpr std::size_t CI_CAPTIONSIZE = 256; // 255 characters and the NUL

// ---- the item record ------------------------------------------------------------------------
// Laid out byte for byte as the fixed 292-byte part of an item's file record (little-endian,
// packed). Handle fields hold the 16-bit handle value.
#pragma pack(push, 1)
struct tagRededuText {
    WORD hg;
};
struct tagRededuColor {
    COLORREF rgb;
    SHORT Solid;
};
struct tagRededuFileName {
    WORD hgFN;
    WORD hgMS;
    SHORT IsOpen; // non-zero: edited with the open-file dialog, 0: with the save-file dialog
};
struct tagRededuBoolean {
    SHORT value;
};
struct tagRededuFont {
    WORD hgLogFont; // a block holding a 50-byte LOGFONT
};
struct tagRededuSelection {
    SHORT Selected; // 0-based index into the choice strings
    WORD Options;   // a block holding a delimited-string list
};
struct tagRededuFloat {
    float Float;
};
struct tagRededuInteger {
    SHORT Int;
};
struct tagRededuLabel {
    COLORREF bc;
    COLORREF fc;
    WORD hbOpen;  // bitmaps are not owned by the item
    WORD hbClose;
};
union tagRededuData {
    tagRededuText Text;
    tagRededuColor Color;
    tagRededuFileName FileName;
    tagRededuBoolean Boolean;
    tagRededuFont Font;
    tagRededuSelection Selection;
    tagRededuFloat Float;
    tagRededuInteger Integer;
    tagRededuLabel Label;
    BYTE bytes[12];
};
struct tagRededuItem {
    SHORT itemType;
    tagRededuData itemData;
    char Caption[CI_CAPTIONSIZE];
    SHORT ReadOnly;
    SHORT Hidden;
    LONG Tag;
    SHORT Flags;
    SHORT Stick;
    SHORT Level;
    DWORD Reserved[2]; // [0] next link, [1] previous link: handle in the low 16 bits
};

// Per-list settings, read by the drawing code, made by the choice list.
struct tagCLB {
    SHORT LeftBar;   // width of the caption column in pixels
    SHORT Indention; // pixels per nesting level
    SHORT Flags;     // CLF_
};
#pragma pack(pop)

static_assert(sizeof(tagRededuData) == 12);
static_assert(sizeof(tagRededuItem) == 292);
static_assert(offsetof(tagRededuItem, itemData) == 2);
static_assert(offsetof(tagRededuItem, Caption) == 14);
static_assert(offsetof(tagRededuItem, ReadOnly) == 270);
static_assert(offsetof(tagRededuItem, Hidden) == 272);
static_assert(offsetof(tagRededuItem, Tag) == 274);
static_assert(offsetof(tagRededuItem, Flags) == 278);
static_assert(offsetof(tagRededuItem, Stick) == 280);
static_assert(offsetof(tagRededuItem, Level) == 282);
static_assert(offsetof(tagRededuItem, Reserved) == 284);
static_assert(offsetof(tagRededuColor, Solid) == 4);
static_assert(offsetof(tagRededuFileName, hgMS) == 2 && offsetof(tagRededuFileName, IsOpen) == 4);
static_assert(offsetof(tagRededuSelection, Options) == 2);
static_assert(sizeof(tagRededuFloat) == 4);
static_assert(offsetof(tagRededuLabel, fc) == 4 && offsetof(tagRededuLabel, hbOpen) == 8 &&
              offsetof(tagRededuLabel, hbClose) == 10);
static_assert(sizeof(tagCLB) == 6);
static_assert(sizeof(LOGFONT) == 50);

using LPREDEDUITEM = tagRededuItem*;
using LPCLB = tagCLB*;

// The parameter block of the two in-place editors.
struct tagRededuParams {
    HGLOBAL hItem;
    HWND hwndListBox;
    RECT rc; // the value area, in the list's client coordinates
    HFONT hFont;
};

// ---- functions ------------------------------------------------------------------------------
// P1 and P2 are the classic 32-bit value arguments; they are pointer-sized here because some
// item types take a string or a LOGFONT through them. Where a field is 16-bit, its low 16 bits
// are stored.

extern "C" {

// Delimited-string lists: NUL-terminated strings closed by one more NUL (Red\0Green\0\0).
SHORT DT_Strlen(LPCSTR text);   // total bytes, closing NUL included
SHORT DT_StrCount(LPCSTR text); // strings in the list, at least 1
// String number num (0 the first) inside the same list, or null; num <= 0 gives text itself.
LPSTR DT_ExtractStr(LPCSTR text, SHORT num);

HGLOBAL CI_New(LPCSTR Caption); // an empty item (type 0); a caption is cut to 255 characters
HGLOBAL CI_Fill(HGLOBAL hItem, SHORT itemType, LPARAM P1, LPARAM P2); // only on an empty item
HGLOBAL CI_CreateItem(LPCSTR Caption, SHORT itemType, LPARAM P1, LPARAM P2);
HGLOBAL CI_SetBitmaps(HGLOBAL hItem, SHORT Type, HBITMAP hb); // CISB_OPEN or CISB_CLOSE
SHORT CI_ItemType(HGLOBAL hItem);
HGLOBAL CI_SetHidden(HGLOBAL hItem, SHORT value);
SHORT CI_GetHidden(HGLOBAL hItem);
HGLOBAL CI_SetReadOnly(HGLOBAL hItem, SHORT value);
SHORT CI_GetReadOnly(HGLOBAL hItem);
LONG CI_SetTag(HGLOBAL hItem, LONG newTag); // returns the previous tag
LONG CI_GetTag(HGLOBAL hItem);
SHORT CI_SetStick(HGLOBAL hItem, SHORT NewStick); // returns the previous Stick
SHORT CI_GetStick(HGLOBAL hItem);
HGLOBAL CI_SetNextLink(HGLOBAL hItem, HGLOBAL hItemNext);
HGLOBAL CI_GetNextLink(HGLOBAL hItem);
HGLOBAL CI_SetPrevLink(HGLOBAL hItem, HGLOBAL hItemPrev);
HGLOBAL CI_GetPrevLink(HGLOBAL hItem);
HGLOBAL CI_Copy(HGLOBAL hitemDes, HGLOBAL hitemSrc); // deep copy; the destination's old blocks are freed
HGLOBAL CI_DuplicateItem(HGLOBAL hItem);             // a new item the caller owns
HGLOBAL CI_Clone(HGLOBAL hItem, LPARAM P1, LPARAM P2); // same type, new value, other attributes kept
HGLOBAL CI_Empty(HGLOBAL hItem);                     // frees the value blocks, back to type 0
void CI_DestroyItem(HGLOBAL hItem);
LPREDEDUITEM CI_Lock(HGLOBAL hItem);
HGLOBAL CI_Unlock(HGLOBAL hItem);

// A copy of a block, as large as GlobalSize reports for it.
HGLOBAL HG_Duplicate(HGLOBAL hg, UINT auFlags);

HGLOBAL CL_New();
void CL_Destroy(HGLOBAL hCLB);
LPCLB CL_Lock(HGLOBAL hCLB);
void CL_Unlock(HGLOBAL hCLB);

// File records: the 292-byte record, then for each value block its 4-byte length and contents.
DWORD CI_WriteItem(HGLOBAL hItem, HFILE FileHandle); // bytes the record takes
// A new item the caller owns; at the end of the file, or for a record cut short, an empty item.
HGLOBAL CI_ReadItem(HFILE FileHandle);

// Drawing of an item as a list row. CI_DrawCaptionBox takes the row's (indented) rectangle with
// the caption column's width in the bottom member, and the list's settings from its "HCLB"
// property; it returns the caption box height, 0 for a hidden item. CI_DrawItem draws the value
// into the value area rc. CI_GetCaptionBoxHeight is the row height (0 for a hidden item).
SHORT CI_DrawCaptionBox(HWND hwnd, HDC hdc, RECT rc, HGLOBAL hItem);
// The owner-draw notifications of a list whose item data are item handles, handed on unchanged
// by the list's owner: hwnd is the list window (with its settings under "HCLB"), lParam the
// MEASUREITEMSTRUCT or DRAWITEMSTRUCT. Both return 0.
LRESULT CI_WM_MEASUREITEM(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CI_WM_DRAWITEM(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
SHORT CI_GetCaptionBoxHeight(HDC hdc, HGLOBAL hItem);
HGLOBAL CI_DrawItem(HDC hdc, RECT rc, HGLOBAL hItem);

// Bitmaps whose handles items may carry, under numbers that stay the same from run to run: the
// library's folder bitmaps are registered under 1000 and 1001 while it is loaded; another library
// registers its own (the check marks) when it loads and withdraws them (hb null) before it
// deletes them. Item files store these numbers in place of this run's handles. Returns FALSE
// when the number is 0 or the table is full.
BOOL CI_RegisterFileBitmap(WORD fileNumber, HBITMAP hb);

// In-place editing of an item shown in a list row (rc its value area in the list's client
// coordinates, hdc a DC of the list with the list's font selected). Returns hItem when nothing
// was accepted, else a new item (a clone with the new value) that the caller owns; hItem itself
// is never changed. The three procedures are the editors' dialog and window procedures.
HGLOBAL CI_EditItem(HWND hwnd, HDC hdc, RECT rc, HGLOBAL hItem);
BOOL DefEditTextItemProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DefSelectionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // extern "C"

// The editors' dialog resources and the one control each holds.
constexpr WORD IDD_EDITTEXT = 100;
constexpr WORD IDD_SELECTION = 101;
constexpr int IDC_EDITOR = 300;

namespace rededu {
// What HG_Duplicate does, under a name of its own: ZIZED exports an HG_Duplicate of its own
// (its framework lists one) and both are this one copy.
HGLOBAL duplicateBlock(HGLOBAL hg, UINT auFlags);
} // namespace rededu

// Library state.
extern HINSTANCE lhInstance;
extern HBITMAP hbOpenFolder;
extern HBITMAP hbCloseFolder;
