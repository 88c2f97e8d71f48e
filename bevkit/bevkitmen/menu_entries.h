// The items of a platform menu, read by position, as the popup menu needs them.
#pragma once

#include <string>

#include "platform/types.h"

namespace bevkit {

struct MenuEntry {
    bool separator = false;
    bool checked = false;
    HMENU submenu;    // null unless the item opens a submenu
    UINT command = 0; // the item's command identifier
    std::string text; // at most 255 characters, unchanged ("&" stays)
};

int menuEntryCount(HMENU menu);
MenuEntry menuEntry(HMENU menu, int position);

} // namespace bevkit
