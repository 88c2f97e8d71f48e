// Reading a platform menu by position.
#include "bevkit/bevkitmen/menu_entries.h"

#include "platform/menus.h"

namespace bevkit {

int menuEntryCount(HMENU menu) {
    int count = GetMenuItemCount(menu);
    return count > 0 ? count : 0;
}

MenuEntry menuEntry(HMENU menu, int position) {
    MenuEntry entry;
    UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
    if (state == UINT(-1)) return entry;
    // A popup keeps its item count in the high byte; the flags are in the low one.
    UINT flags = state & 0xFF;
    entry.submenu = GetSubMenu(menu, position);
    entry.checked = flags & MF_CHECKED;
    entry.command = entry.submenu ? 0 : GetMenuItemID(menu, position);
    char text[256] = {};
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    entry.text = text;
    entry.separator = !entry.submenu && (state & MF_SEPARATOR);
    return entry;
}

} // namespace bevkit
