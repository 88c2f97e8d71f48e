// The menus of a form: the menu bar and its popups built from the form's Menu controls, entries
// changed in place when a menu control changes, popup menus, and the menu shortcuts.
#include "host/form_state.h"

namespace host {

using forms::asInt;
using forms::asText;

// Keeps description order, which is both the order entries are appended in and the one
// shownPosition counts by. Each entry of menus must have a key in menuParent, or at() throws.
std::vector<HCTL> Form::State::childrenOf(HCTL parent) const {
    std::vector<HCTL> out;
    for (HCTL m : menus)
        if (menuParent.at(m) == parent) out.push_back(m);
    return out;
}

Form::State::MenuEntry Form::State::entryFor(HCTL m) {
    MenuEntry e;
    std::string caption = menuCaption(m);
    // A separator returns early, so it carries no id, state or popup.
    if (caption == "-") {
        e.flags = MF_SEPARATOR;
        return e;
    }
    if (!m->numbers[STDPROP_ENABLED]) e.flags |= MF_GRAYED;
    if (asInt(getProperty(m, "Checked"))) e.flags |= MF_CHECKED;
    // Hidden children count too, so a menu whose entries are all hidden still opens a popup, an
    // empty one. fillPopup calls back into entryFor, which builds the whole tree below.
    if (!childrenOf(m).empty()) {
        HMENU child = CreatePopupMenu();
        fillPopup(child, m);
        popupOwners[child.value()] = m;
        e.flags |= MF_POPUP;
        // An entry with a popup is identified by the popup's handle, any other by the control's
        // id, which menuById looks up.
        e.item = child.value();
    } else {
        int shortcut = forms::menuShortcut(m);
        if (shortcut) caption += "\t" + shortcutText(shortcut);
        e.item = m->id;
    }
    e.text = caption;
    return e;
}

void Form::State::fillPopup(HMENU popup, HCTL parent) {
    for (HCTL m : childrenOf(parent)) {
        // Recorded for hidden entries as well: shownPosition and changeMenuEntry go by what the
        // menus show, not by the property, which may have changed since.
        shown[m] = menuVisible(m);
        if (!menuVisible(m)) continue;
        MenuEntry e = entryFor(m);
        AppendMenu(popup, e.flags, e.item, e.flags & MF_SEPARATOR ? nullptr : e.text.c_str());
    }
}

void Form::State::buildMenuBar() {
    if (!IsWindow(hwnd)) return;
    popupOwners.clear();
    HMENU old = menuBar;
    menuBar = HMENU();
    bool any = false;
    for (HCTL m : childrenOf(nullptr)) {
        shown[m] = menuVisible(m);
        if (menuVisible(m)) any = true;
    }
    if (any) {
        menuBar = CreateMenu();
        fillPopup(menuBar, nullptr);
    }
    SetMenu(hwnd, menuBar);
    // The old bar goes only after SetMenu has put the new one, or none, in its place, so the
    // window never holds a destroyed menu. Its popups are destroyed with it.
    if (old) DestroyMenu(old);
    DrawMenuBar(hwnd);
}

std::vector<HMENU> Form::State::menusShowing(HCTL parent) const {
    std::vector<HMENU> out;
    if (!parent) {
        if (menuBar) out.push_back(menuBar);
        return out;
    }
    // A menu can have two popups at once, one on the bar and one from popupMenu. Handles may have
    // died since they were recorded, hence IsMenu.
    for (const auto& [value, owner] : popupOwners)
        if (owner == parent && IsMenu(HMENU(value))) out.push_back(HMENU(value));
    return out;
}

// Counts the shown siblings before m. With A shown, B hidden and C shown, C is at 1; B also gets
// 1, which is where it would be inserted.
UINT Form::State::shownPosition(HCTL m) const {
    UINT position = 0;
    for (HCTL s : childrenOf(menuParent.at(m))) {
        if (s == m) break;
        auto it = shown.find(s);
        if (it != shown.end() && it->second) ++position;
    }
    return position;
}

void Form::State::changeMenuEntry(HCTL m, forms::MenuChange change) {
    if (!IsWindow(hwnd)) return;
    HCTL parent = menuParent.at(m);
    bool wasShown = shown[m];
    bool nowShown = menuVisible(m);
    // When no other top-level entry is shown, this one brings the bar or takes it away, so a
    // change in place is not enough.
    if (!parent && change == forms::MenuChange::Visible && wasShown != nowShown) {
        bool any = false;
        for (HCTL t : childrenOf(nullptr))
            if (t != m && shown[t]) any = true;
        if (!any) {
            // The bar appears or goes.
            buildMenuBar();
            return;
        }
    }
    std::vector<HMENU> holders = menusShowing(parent);
    UINT position = shownPosition(m);
    // Updated once for all holders; wasShown keeps the old state for the loop.
    shown[m] = nowShown;
    for (HMENU holder : holders) {
        if (change == forms::MenuChange::Visible) {
            // Without this, setting Visible to the value it already has would insert the entry
            // twice or delete its neighbour.
            if (wasShown == nowShown) continue;
            if (nowShown) {
                // Called for each holder, so that every menu gets a popup of its own instead of
                // sharing one handle.
                MenuEntry e = entryFor(m);
                InsertMenu(holder, position, e.flags | MF_BYPOSITION, e.item,
                           e.flags & MF_SEPARATOR ? nullptr : e.text.c_str());
            } else {
                DeleteMenu(holder, position, MF_BYPOSITION);
            }
            continue;
        }
        // A hidden entry has no place in the menu, and its position is that of the next one shown.
        // entryFor reads the current properties when it appears again.
        if (!nowShown) continue;
        switch (change) {
        case forms::MenuChange::Enabled:
            EnableMenuItem(holder, position, MF_BYPOSITION | (m->numbers[STDPROP_ENABLED] ? MF_ENABLED : MF_GRAYED));
            break;
        case forms::MenuChange::Checked:
            CheckMenuItem(holder, position, MF_BYPOSITION | (asInt(getProperty(m, "Checked")) ? MF_CHECKED : MF_UNCHECKED));
            break;
        default: {
            // Caption or shortcut: the text changes, an entry's own popup stays.
            HMENU popup = GetSubMenu(holder, int(position));
            std::string caption = menuCaption(m);
            // ModifyMenu replaces the entry's whole state, so greying, check mark and popup are
            // given again or they would be lost.
            UINT flags = MF_BYPOSITION;
            UINT item = m->id;
            if (caption == "-" && !popup) {
                flags |= MF_SEPARATOR;
            } else {
                if (!m->numbers[STDPROP_ENABLED]) flags |= MF_GRAYED;
                if (asInt(getProperty(m, "Checked"))) flags |= MF_CHECKED;
                if (popup) {
                    flags |= MF_POPUP;
                    item = popup.value();
                } else if (int shortcut = forms::menuShortcut(m)) {
                    caption += "\t" + shortcutText(shortcut);
                }
            }
            ModifyMenu(holder, position, flags, item, flags & MF_SEPARATOR ? nullptr : caption.c_str());
            break;
        }
        }
    }
    forgetDeadPopups();
    if (!parent) DrawMenuBar(hwnd);
}

// Deleting an entry or a menu takes nested popups along without touching popupOwners, so this runs
// after such a deletion.
void Form::State::forgetDeadPopups() {
    for (auto it = popupOwners.begin(); it != popupOwners.end();)
        it = IsMenu(HMENU(it->first)) ? std::next(it) : popupOwners.erase(it);
}

HCTL Form::State::menuById(UINT id) const {
    for (HCTL m : menus)
        if (m->id == id) return m;
    return nullptr;
}

bool Form::State::runShortcut(int key) {
    for (HCTL m : menus) {
        if (forms::menuShortcut(m) != key) continue;
        bool usable = true;
        // Climbs from the entry to its top-level menu. A disabled menu on the way blocks the
        // shortcut, as does a hidden one, except that a hidden top-level menu does not.
        for (HCTL p = m; p; p = menuParent.at(p))
            if (!menuVisible(p) && menuParent.at(p)) usable = false;
            else if (!p->numbers[STDPROP_ENABLED]) usable = false;
        // Another entry with the same shortcut may still be usable, so the search goes on.
        if (!usable) continue;
        forms::fire(m, "Click");
        return true;
    }
    return false;
}

void Form::popupMenu(HCTL menu, int x, int y) {
    State& st = *m_state;
    if (!st.loaded || !st.menuParent.count(menu)) throw HostError(5, "Invalid procedure call");
    if (st.trackedPopup) DestroyMenu(st.trackedPopup);
    st.forgetDeadPopups();
    st.trackedPopup = CreatePopupMenu();
    st.fillPopup(st.trackedPopup, menu);
    // Recorded so that menusShowing finds this popup and changes to its entries reach it as well.
    st.popupOwners[st.trackedPopup.value()] = menu;
    // x and y are in the form's scale: 1500 is pixel 100 at 15 units a pixel, or taken as it is in
    // scale mode 3.
    POINT pt{SHORT(st.toPixels(x)), SHORT(st.toPixels(y))};
    ClientToScreen(st.hwnd, &pt);
    TrackPopupMenu(st.trackedPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, st.hwnd, nullptr);
}

namespace forms {

void menuChanged(HCTL menu, MenuChange change) {
    if (loading()) return;
    Form* f = formOf(menu);
    Form::State* st = f ? stateOf(f) : nullptr;
    // Checked first because changeMenuEntry looks the menu up with at(), which throws for one the
    // form does not hold.
    if (st && st->menuParent.count(menu)) st->changeMenuEntry(menu, change);
}

} // namespace forms

} // namespace host
