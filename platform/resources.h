// Resources of a module: bitmaps written as readable pixel tables, dialog templates, menus and
// other data, registered by the module when it loads and found by module instance and number.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/types.h"

inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(std::uintptr_t(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (std::uintptr_t(name) >> 16) == 0; }

// Resource types.
inline const LPCSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCE(10);

namespace platform::resources {

// A bitmap as a pixel table. `legend` names one character per colour, as "K=000000 W=FFFFFF"
// (hex RRGGBB); rows are top row first, one character per pixel. bitsPerPixel 1 gives a
// monochrome bitmap (colours other than white are 0), 4 or more a colour one.
struct PixelTable {
    int bitsPerPixel;
    std::string_view legend;
    std::vector<std::string_view> rows;
};

// Registration at module load. Bitmaps are built on each LoadBitmap.
void addBitmap(HINSTANCE module, WORD id, PixelTable table);
// Any other resource: its bytes (a dialog template, a menu) under a type and a number or name.
void addResource(HINSTANCE module, LPCSTR type, LPCSTR name, std::vector<BYTE> data);
void removeAll(HINSTANCE module);

} // namespace platform::resources

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
