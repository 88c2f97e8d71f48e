// The 3D popup menu of BEVKIT.DLL: a platform menu shown as a modeless, cascading popup window
// ("BEVKITPopupMenu3D") in the library's 3D look. The choice arrives at the owner as a posted
// WM_COMMAND with the item's identifier, as a standard menu reports it.
#pragma once

#include "platform/types.h"

// The look of one item.
struct _MENUITEM3D {
    COLORREF rgb;
    SHORT TextFlags; // 3D text style
    SHORT MenuFlags; // reserved
};

// The caller fills hwndParent, x, y, hmenu and optionally mi, and zeroes the rest; the popup
// works on its own copy.
struct _MENU3D {
    HWND hwnd;       // the popup that shows this record
    HWND hwndParent; // receives the chosen command
    SHORT x;         // screen position of the top-left corner
    SHORT y;
    SHORT maxw;        // width: the widest item
    SHORT CSel;        // highlighted position, -1 for none
    SHORT CSelP;       // 1 while the highlighted item's submenu is open
    _MENU3D* smd;      // the record this popup opens its submenus with
    _MENU3D* mdParent; // in a submenu's record: the parent's record
    HGLOBAL hgsmd;     // the block that holds smd
    RECT rc;           // screen rectangle, filled at creation when left and right are 0
    HMENU hmenu;       // read by position
    _MENUITEM3D* mi;   // null, or one element per item position
};
using LPMENU3D = _MENU3D*;

extern "C" {
// The popup window, or null when it cannot be created. The record is copied during the call.
HWND GLTrackPopupMenu3D(LPMENU3D ms);
}
