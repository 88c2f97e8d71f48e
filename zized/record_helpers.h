// ZIZED's record helpers for host programs: category views over host arrays of EL records, the
// Cardfile (.CRD) reader, and small text-file and string helpers.
//
// Every function is exported by its name and by its upper-case export name (COUNTCATEGORY,
// CRD_INDEX, CLEANSTR, ...). Host strings returned here are new strings that the caller owns
// and destroys; failure is the classic 0, -1 or an empty host string, never a message.
#pragma once

#include "host/vbapi.h"
#include "platform/types.h"

// One record of a program's record array. Record numbers are subscripts 1 to the upper bound;
// a subscript-0 element is never examined.
struct EL {
    SHORT IndexPos; // set by PlaceIndexPos to the record's own number
    WORD Category;  // one bit per category; only tested against masks here
    HLSTR A[16];    // text fields; a null handle reads as ""
};
static_assert(sizeof(EL) == 68, "EL is two 16-bit fields followed by sixteen 32-bit host strings");

extern "C" {

// ---- category views ---------------------------------------------------------------------------
// A record is in the view of a mask when its Category shares a bit with it; mask 0 selects none.
// Sorted view lists (SVL) are host arrays of SHORT record numbers from subscript 0; keys are the
// text field A(ID) compared with lstrcmp. The caller sizes SVL (CountCategory entries, one more
// for InsertCategory) and keeps ID in 0 to 15; nothing here checks those limits.

SHORT CountCategory(HAD hd, SHORT Category);
// Lists the records of the view in record order from SVL(0); SVLL is not used.
void PlaceCategory(HAD TDB, HAD SVL, SHORT SVLL, SHORT Category);
// SVL(0) to SVL(SVLL - 1) are sorted; RN goes in at its key's place and the list grows by one.
// An equal key goes behind the first equal entry the forward scan meets.
void InsertCategory(HAD TDB, HAD SVL, SHORT SVLL, SHORT ID, SHORT RN);
// Lists the view, sorts the first SVLL entries in place by A(ID) and stamps them.
void SortCategory(HAD TDB, HAD SVL, SHORT SVLL, SHORT CategoryView, SHORT ID);
// Sets IndexPos of every record listed at SVL(0) to SVL(SVLL - 1) to its own record number.
void PlaceIndexPos(HAD TDB, HAD SVL, SHORT SVLL);

// ---- Cardfile reader --------------------------------------------------------------------------
// Cardfile 3.0 ("MGC") and 3.1 ("RRG") files, opened and closed by every call. A card number
// outside 0 to count - 1, or a file cut short anywhere the call has to read, gives -1 or "".

// 30 or 31; 0 when the file is not a card file; -1 when it cannot be opened.
SHORT CRD_Version(LPCSTR FileName);
// The card count of the header; -1 when the file cannot be opened or is not a card file.
SHORT CRD_Number(LPCSTR FileName);
// The index line (title) of card cn, at most 40 characters.
HLSTR CRD_Index(LPCSTR FileName, SHORT cn);
// The text of card cn byte for byte (CR LF as stored); "" for a 3.1 card with an embedded object.
HLSTR CRD_Text(LPCSTR FileName, SHORT cn);

// ---- text and string helpers ------------------------------------------------------------------

// instr without leading blanks and without trailing blanks and NULs (blank: the space only). A
// text whose first non-blank character is a NUL gives "".
HLSTR CleanStr(HLSTR instr);
// The file's bytes unchanged; "" when it cannot be opened. A file of 65,536 bytes or more does
// not fit a host string and is refused with "" as well (see kLoadTextLimit).
HLSTR LoadText(LPCSTR FileName);
// Creates or empties the file and writes the text up to its NUL; the count written, or -1 when
// the file cannot be created.
SHORT WriteText(LPCSTR FileName, LPCSTR Text);
// Adds pure blue dots every DX by DY pixels from the client origin to the window's client area;
// a spacing of 0 or less draws nothing.
void DrawGrid(HWND hwnd, SHORT DX, SHORT DY);
// A as the low 16 bits (unsigned) and B as the high 16 bits.
LONG MakeLong(SHORT A, SHORT B);

} // extern "C"

// The largest file LoadText returns: the longest host string.
constexpr LONG kLoadTextLimit = 65535;
