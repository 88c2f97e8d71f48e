// Menu objects and their functions, the window's menu and system menu, accelerator tables.
#include <cstring>
#include <unordered_map>

#include "platform/common/handle_table.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user/menus/menu_internal.h"
#include "platform/user/window_internal.h"

namespace user::menus {

namespace {

// Keeps menus and accelerator tables in two handle tables, so the functions look a handle up
// before touching its object and an unknown one simply fails. A menu is a list of entries, and a
// submenu is an entry that holds another menu's handle. Calls that address an entry with flags go
// through locate, which also settles which nested menu holds it; makeItem builds the entries for
// append, insert and modify. Editing entries changes data only, and the bar is redrawn through
// DrawMenuBar. TranslateAccelerator joins both halves: it checks a shortcut's command against the
// window's menu before sending it.
platform::HandleTable<Menu>& menuTable() {
    static platform::HandleTable<Menu> table("menu");
    return table;
}

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

platform::HandleTable<AcceleratorTable>& acceleratorTable() {
    static platform::HandleTable<AcceleratorTable> table("accelerator table");
    return table;
}

// Keyed by window handle and filled the first time a window asks for its system menu. The menu
// behind an entry can be destroyed through DestroyMenu without the map knowing, so a stored handle
// has to pass IsMenu before use.
std::unordered_map<WORD, HMENU>& systemMenus() {
    static std::unordered_map<WORD, HMENU> map;
    return map;
}

HMENU newMenu(bool popup) {
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    return HMENU(menuTable().add(std::move(menu)));
}

// For MF_POPUP the item argument is a menu handle, otherwise a command id; only one of the two
// fields is set.
MenuItem makeItem(UINT flags, UINT item, LPCSTR text) {
    MenuItem it;
    // These bits say how a call addresses or edits an entry, not what the entry is, so they are
    // not stored with it.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP)
        it.popup = HMENU(WORD(item));
    else
        it.id = item;
    // For bitmap and owner-drawn entries the text argument need not point to a string, so it must
    // not be read as one.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
    // A menu made by CreateMenu becomes a popup once it is hung under another menu.
    if (flags & MF_POPUP)
        if (Menu* sub = findMenu(it.popup)) sub->popup = true;
    return it;
}

void menuChanged(HMENU) {
    // The bar repaints on DrawMenuBar, as classic; open popups are laid out when they open.
}

HMENU makeSystemMenu() {
    HMENU m = newMenu(true);
    findMenu(m)->system = true;
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return m;
}

} // namespace

Menu* findMenu(HMENU menu) {
    return menu ? menuTable().find(menu.value()) : nullptr;
}

// Returns the index of an entry, or -1, and on success leaves in menu the handle of the menu that
// really holds it. By position only the given menu is searched. By command its own entries come
// first, then each popup in depth: if entry 0 of a bar is a popup with commands 101 and 102,
// looking for 102 returns 1 and menu becomes that popup. Callers therefore pass a copy and use the
// copy afterwards.
int locate(HMENU& menu, UINT item, UINT flags) {
    Menu* m = findMenu(menu);
    if (!m) return -1;
    if (flags & MF_BYPOSITION) return item < m->items.size() ? int(item) : -1;
    // Popups and separators never match a command id, so a separator stored with id 0 is not taken
    // for command 0.
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].popup && !m->items[i].separator() && m->items[i].id == item) return int(i);
    for (const MenuItem& it : m->items) {
        if (!it.popup) continue;
        // The recursion works on a copy, so a failed search in one popup leaves the caller's
        // handle unchanged.
        HMENU sub = it.popup;
        int found = locate(sub, item, flags);
        if (found >= 0) {
            menu = sub;
            return found;
        }
    }
    return -1;
}

} // namespace user::menus

using namespace user;
using namespace user::menus;

HMENU CreateMenu() {
    return newMenu(false);
}
HMENU CreatePopupMenu() {
    return newMenu(true);
}

BOOL IsMenu(HMENU menu) {
    return menu && menuTable().contains(menu.value());
}

BOOL DestroyMenu(HMENU menu) {
    if (!IsMenu(menu)) return FALSE;
    // The menu leaves the table before its popups are destroyed, so a submenu that leads back to
    // it stops at the IsMenu test instead of recursing again.
    std::unique_ptr<Menu> m = menuTable().remove(menu.value());
    for (const MenuItem& it : m->items)
        if (it.popup) DestroyMenu(it.popup);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT item, LPCSTR text) {
    Menu* m = findMenu(menu);
    if (!m) return FALSE;
    m->items.push_back(makeItem(flags, item, text));
    menuChanged(menu);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text) {
    HMENU holder = menu;
    int at = locate(holder, position, flags);
    Menu* m = findMenu(holder);
    if (!m) return FALSE;
    // A command id found nowhere ends here too, and the entry is appended to the menu the caller
    // named.
    if (at < 0) return AppendMenu(menu, flags, item, text); // classic: past the end appends
    // The new entry goes in front of the located one, inside the submenu if the command was found
    // there.
    m->items.insert(m->items.begin() + at, makeItem(flags, item, text));
    menuChanged(holder);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT item, LPCSTR text) {
    HMENU holder = menu;
    int at = locate(holder, position, flags);
    if (at < 0) return FALSE;
    Menu* m = findMenu(holder);
    MenuItem& old = m->items[std::size_t(at)];
    // Without MF_POPUP the new entry has no place for the submenu, so the submenu is destroyed
    // with the old entry.
    if (old.popup && !(flags & MF_POPUP)) DestroyMenu(old.popup);
    // The entry is rebuilt whole: a check mark or gray state lasts only if flags sets it again.
    old = makeItem(flags, item, text);
    menuChanged(holder);
    return TRUE;
}

namespace {

BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
    HMENU holder = menu;
    int at = locate(holder, position, flags);
    if (at < 0) return FALSE;
    Menu* m = findMenu(holder);
    // The popup handle is copied first because erase invalidates the entry. DeleteMenu then
    // destroys that popup, while RemoveMenu leaves it alive for the caller to use again.
    HMENU popup = m->items[std::size_t(at)].popup;
    m->items.erase(m->items.begin() + at);
    if (destroyPopup && popup) DestroyMenu(popup);
    menuChanged(holder);
    return TRUE;
}

} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, true);
}
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, false);
}

// A null menu takes the bar away. The menu that was set before is not destroyed and stays with the
// caller.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = findWindow(hwnd);
    if (!w || w->isChild()) return FALSE;
    if (menu && !IsMenu(menu)) return FALSE;
    w->menu = menu;
    // The bar takes height from the client area, so the frame has to be calculated again, not just
    // repainted.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    DrawMenuBar(hwnd);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    if (Window* w = findWindow(hwnd)) invalidateFrame(*w);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = findMenu(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return HMENU();
    return m->items[std::size_t(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = findMenu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = findMenu(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return UINT(-1);
    const MenuItem& it = m->items[std::size_t(position)];
    return it.popup ? UINT(-1) : it.id;
}

// Without a usable buffer the full length is returned. Otherwise one byte is kept for the
// terminator: "&Open" with size 4 copies "&Op" and returns 3.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    HMENU holder = menu;
    int at = locate(holder, item, flags);
    if (at < 0) return 0;
    const std::string& text = findMenu(holder)->items[std::size_t(at)].text;
    if (!buffer || size <= 0) return int(text.size());
    int n = std::min(int(text.size()), size - 1);
    std::memcpy(buffer, text.data(), std::size_t(n));
    buffer[n] = 0;
    return n;
}

// For a popup with three entries and no flag but MF_POPUP the result is 0x310: 3 in the high byte,
// 0x10 in the low one. The count is cut to eight bits.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU holder = menu;
    int at = locate(holder, item, flags);
    if (at < 0) return UINT(-1);
    const MenuItem& it = findMenu(holder)->items[std::size_t(at)];
    // A popup answers its item count in the high byte and its flags in the low one; any other
    // entry answers its flags whole, so that a separator reads as MF_SEPARATOR.
    if (it.popup) return (it.flags & 0xFF) | (UINT(GetMenuItemCount(it.popup)) & 0xFF) << 8 | MF_POPUP;
    return it.flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_CHECKED |
                       MF_GRAYED | MF_DISABLED | MF_USECHECKBITMAPS | MF_HELP);
}

// The check argument carries both the way to find the entry and its new state. The result is the
// old MF_CHECKED bit, or -1 if there is no such entry.
int CheckMenuItem(HMENU menu, UINT item, UINT check) {
    HMENU holder = menu;
    int at = locate(holder, item, check);
    if (at < 0) return -1;
    MenuItem& it = findMenu(holder)->items[std::size_t(at)];
    int previous = int(it.flags & MF_CHECKED);
    it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    HMENU holder = menu;
    int at = locate(holder, item, enable);
    if (at < 0) return -1;
    MenuItem& it = findMenu(holder)->items[std::size_t(at)];
    int previous = int(it.flags & (MF_GRAYED | MF_DISABLED));
    // MF_ENABLED is zero, so passing it clears both bits.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
    HMENU holder = menu;
    int at = locate(holder, item, hilite);
    if (at < 0) return FALSE;
    MenuItem& it = findMenu(holder)->items[std::size_t(at)];
    it.flags = (it.flags & ~MF_HILITE) | (hilite & MF_HILITE);
    DrawMenuBar(hwnd);
    return TRUE;
}

// With revert the window's own copy is destroyed and null returned; the next call without revert
// builds a fresh default menu.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!IsWindow(hwnd)) return HMENU();
    auto& map = systemMenus();
    auto it = map.find(hwnd.value());
    // The program may have destroyed the menu itself. The dead entry is dropped so that a new menu
    // is built below.
    if (it != map.end() && !IsMenu(it->second)) {
        map.erase(it);
        it = map.end();
    }
    if (revert) {
        if (it != map.end()) {
            DestroyMenu(it->second);
            map.erase(it);
        }
        return HMENU();
    }
    if (it != map.end()) return it->second;
    HMENU m = makeSystemMenu();
    map[hwnd.value()] = m;
    return m;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
    return trackPopup(menu, flags, x, y, owner) ? TRUE : FALSE;
}

// ---- accelerators ---------------------------------------------------------------------------

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0) return HACCEL();
    auto table = std::make_unique<AcceleratorTable>();
    // The entries are copied, so the caller's array need not outlive the call.
    table->entries.assign(entries, entries + count);
    return HACCEL(acceleratorTable().add(std::move(table)));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return acceleratorTable().remove(table.value()) != nullptr;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
    if (!msg || !hwnd) return 0;
    AcceleratorTable* t = table ? acceleratorTable().find(table.value()) : nullptr;
    if (!t) return 0;
    bool keyMessage = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool charMessage = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyMessage && !charMessage) return 0;
    // The modifiers as they were when the key went down (the queue's view of the keyboard).
    bool shift = keyDown(VK_SHIFT), control = keyDown(VK_CONTROL), alt = (msg->lParam & (1 << 29)) != 0;
    for (const ACCEL& a : t->entries) {
        bool matches;
        if (a.fVirt & FVIRTKEY) {
            // All three modifiers must agree exactly: an entry for Ctrl+S does not fire on
            // Ctrl+Shift+S.
            matches = keyMessage && msg->wParam == a.key && shift == ((a.fVirt & FSHIFT) != 0) &&
                      control == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        } else {
            // Shift and Ctrl are not compared here, since the character already reflects them: "a"
            // and "A" are different keys.
            matches = charMessage && msg->wParam == a.key && alt == ((a.fVirt & FALT) != 0);
        }
        if (!matches) continue;
        HMENU bar = GetMenu(hwnd);
        HMENU holder = bar;
        // With no bar, or while the window is an icon, the command is sent without asking the
        // menu.
        if (bar && !IsIconic(hwnd)) {
            int at = locate(holder, a.cmd, MF_BYCOMMAND);
            if (at >= 0) {
                // The owner sets the menu up as if it were opening, then a disabled entry keeps
                // its shortcut from acting.
                SendMessage(hwnd, WM_INITMENU, WPARAM(bar.value()), 0);
                if (holder != bar) {
                    Menu* barMenu = findMenu(bar);
                    for (std::size_t i = 0; barMenu && i < barMenu->items.size(); ++i)
                        if (barMenu->items[i].popup == holder)
                            SendMessage(hwnd, WM_INITMENUPOPUP, WPARAM(holder.value()),
                                        MAKELPARAM(WORD(i), 0));
                }
                // The handlers just called may have added, removed or disabled entries, so the
                // earlier index and holder are out of date and the search starts again from the
                // bar.
                holder = bar;
                at = locate(holder, a.cmd, MF_BYCOMMAND);
                // Returning 1 without a command still uses the key up, so the caller does not go
                // on to treat it as typing.
                if (at >= 0 && findMenu(holder)->items[std::size_t(at)].unavailable()) return 1;
            }
        }
        // The 1 in the high word of lParam marks the command as coming from an accelerator, not
        // from a menu choice.
        SendMessage(hwnd, WM_COMMAND, WPARAM(a.cmd), MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
