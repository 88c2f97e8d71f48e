// Menus and accelerators: menu objects named by HMENU, the menu bar of top-level windows,
// popup menus, the system menu and accelerator tables.
//
// A menu choice reaches the owner window as WM_COMMAND with the item id in wParam and 0 in
// lParam (an accelerator: lParam HIWORD 1); a system menu choice as WM_SYSCOMMAND. Before a menu
// shows, the owner gets WM_INITMENU (wParam the menu) and WM_INITMENUPOPUP (wParam the popup,
// lParam MAKELPARAM(its position, TRUE for the system menu)); each change of the highlighted item
// sends WM_MENUSELECT (wParam the id, or the popup handle for an item that opens one; lParam
// MAKELPARAM(the item flags, the menu)); leaving the menu sends WM_MENUSELECT with flags 0xFFFF.
// F1 while an item is highlighted closes the menu and sends the owner WM_HELP, lParam a
// HELPINFO naming the item as WM_MENUSELECT does.
#pragma once

#include "platform/user.h"

using HACCEL = Handle<struct AcceleratorTag>;

constexpr UINT WM_HELP = 0x0053;
constexpr int HELPINFO_WINDOW = 1;
constexpr int HELPINFO_MENUITEM = 2;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_MENUITEM;
    int iCtrlId = 0;    // the item's id, or the value of the popup handle for an item that opens one
    HMENU hItemHandle;  // the menu that holds the item
    DWORD dwContextId = 0;
    POINT MousePos{};
};

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the popups it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// `item` is the id, or the popup's HMENU (its value) with MF_POPUP. `text` may hold a TAB: the
// shortcut text after it is drawn aligned right.
BOOL AppendMenu(HMENU menu, UINT flags, UINT item, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // leaves the popup alive
// GetMenu is USER's (platform/user.h).
BOOL SetMenu(HWND hwnd, HMENU menu);
void DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);             // -1 for a bad menu
UINT GetMenuItemID(HMENU menu, int position); // (UINT)-1 for a popup or no item
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);    // popups: item count in the high byte
int CheckMenuItem(HMENU menu, UINT item, UINT check);    // the previous state, -1 for none
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable); // the previous state, -1 for none
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
// revert TRUE puts the standard system menu back and returns null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Shows the popup at a screen position. The choice arrives later as WM_COMMAND; on a real
// display the call returns when the menu has closed, under the virtual clock at once.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- accelerators ----------------------------------------------------------------------------

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0; // FVIRTKEY: key is a virtual key; else a character code
    WORD key = 0;
    WORD cmd = 0;
};

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A key-down (or character) that matches sends WM_COMMAND(cmd, MAKELPARAM(0, 1)) to hwnd and
// answers TRUE; a command whose menu item is disabled or grayed is swallowed without a command.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);
