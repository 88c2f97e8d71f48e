// Menu objects behind HMENU, shared by the menu functions and the menu mode (bar and popups).
#pragma once

#include <string>
#include <vector>

#include "platform/menus.h"

namespace user::menus {

struct MenuItem {
    UINT flags = 0; // MF_ state and kind bits, without the MF_BYPOSITION/MF_ operation bits
    UINT id = 0;
    HMENU popup;
    std::string text;
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool unavailable() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
    bool system = false; // a window's system menu: choices are WM_SYSCOMMAND
};

Menu* findMenu(HMENU menu);
// The position of an item named by id (searching popups too; `menu` becomes the one holding
// it) or by position; -1 when there is none.
int locate(HMENU& menu, UINT item, UINT flags);

// Menu mode (menuloop.cpp).
void enterMenuBar(HWND topLevel, char mnemonic); // 0: highlight the first item only
void enterMenuBarByMouse(HWND topLevel, int screenX, int screenY);
bool trackPopup(HMENU menu, UINT flags, int x, int y, HWND owner);
bool menuModeActive();

} // namespace user::menus
