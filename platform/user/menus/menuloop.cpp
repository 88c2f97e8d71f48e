// Menu mode: the menu bar in the non-client area, popup menus and cascading submenus, driven by
// keys and mouse.
//
// Menu mode is modeless: while it lasts, a hidden tracker window of ours holds the mouse capture
// and takes the keys (input.cpp asks menuKeyWindow() for the key target), so the program's own
// message loop keeps running and feeds it. TrackPopupMenu on a real display waits in a loop of
// its own until the mode ends. Choices are posted to the owner after the mode has ended, so the
// owner never sees a command while the menu is still on the screen.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user/menus/menu_internal.h"
#include "platform/user/window_internal.h"

namespace user::menus {

namespace {

constexpr int kPopupTextLeft = 16;  // room for the check mark
constexpr int kPopupRightRoom = 16; // room for the submenu arrow
constexpr int kShortcutGap = 16;
constexpr int kSeparatorHeight = 8;
// Added on both sides of a bar item's text, so a text 30 pixels wide makes an item of 46.
constexpr int kBarItemPadding = 8;
constexpr int kColumnBarGap = 4; // MF_MENUBARBREAK: the room of the line between two columns
const char* const kPopupClass = "TolveraMenuPopup";
const char* const kTrackerClass = "TolveraMenuTracker";

// One open popup. rects and shortcutLefts hold one entry per menu item in item order, so a
// position in the menu is also the index into both. They are taken when the popup opens and are
// not renewed while it stays open.
struct Level {
    HMENU menu;
    HWND window; // the popup window
    // -1 while nothing is highlighted, as after a popup is opened with the mouse.
    int selected = -1;
    std::vector<RECT> rects;        // client coordinates of the popup
    std::vector<int> shortcutLefts; // per item: where its column's left-aligned shortcut texts start
    // This is the top-left of the client area, one pixel inside the border, so that subtracting it
    // from a screen point gives coordinates that compare directly with rects.
    POINT origin;            // screen position of the popup's top-left
};

// State of one run of menu mode. levels is a stack: the first entry is the outermost popup and
// each later one was opened from the selected item of the one before it. With a bar, levels may be
// empty while barSelected still marks the highlighted item.
struct Mode {
    HWND owner;
    HWND tracker;
    HMENU bar; // null for TrackPopupMenu
    int barSelected = -1;
    std::vector<Level> levels;
    bool system = false;
};

// Empty outside menu mode. Messages sent to the owner can run code that ends the mode, so code
// that goes on after such a call has to test this again.
std::optional<Mode> g_mode;

// A null window gives a screen DC, whose default font is the system font; paintMenuBar selects
// that same font for the bar.
int menuTextHeight() {
    HDC dc = GetDC(HWND());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(HWND(), dc);
    return tm.tmHeight;
}

// An entry's text is its label, then after a TAB the shortcut text, which stands left-aligned in a
// column of its own; after "\a" (or "\t\a") the shortcut text stands at the right edge instead.
struct EntryText {
    std::string label;
    std::string shortcut;
    bool rightAligned = false;
};

// "Open\tF3" gives label "Open" and shortcut "F3" on the left of its column; "Open\aF3" gives the
// same parts with the shortcut at the right edge. Without a mark the whole text is the label and
// the shortcut stays empty.
EntryText splitEntryText(const std::string& text) {
    EntryText e;
    const auto mark = text.find_first_of("\t\a");
    e.label = text.substr(0, mark);
    if (mark == std::string::npos) return e;
    e.shortcut = text.substr(mark + 1);
    e.rightAligned = text[mark] == '\a';
    // For "\t\a" the search stopped at the TAB, so the "\a" is now the first character of the
    // shortcut and has to be removed, or it would be measured and drawn with the text.
    if (!e.rightAligned && !e.shortcut.empty() && e.shortcut[0] == '\a') {
        e.rightAligned = true;
        e.shortcut.erase(0, 1);
    }
    return e;
}

// Measures without drawing. With prefix set, an "&" marks the access key and takes no width of its
// own; shortcut texts are measured with DT_NOPREFIX because drawItemText draws them that way too.
int textWidth(HDC dc, const std::string& text, bool prefix) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), int(text.size()), &r,
             DT_CALCRECT | DT_SINGLELINE | (prefix ? 0 : DT_NOPREFIX));
    return r.right - r.left;
}

// ---- layout ---------------------------------------------------------------------------------

bool startsColumn(const MenuItem& it) {
    return (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
}

// Items run down in columns; MF_MENUBREAK starts a new column with the item, MF_MENUBARBREAK a
// new one behind a vertical line. Each column is as wide as its own widest label and shortcut.
SIZE layoutPopup(HMENU menu, std::vector<RECT>& rects, std::vector<int>& shortcutLefts) {
    // Both vectors are filled from scratch, one entry per item including separators, which keeps
    // their indices equal to item positions.
    rects.clear();
    shortcutLefts.clear();
    Menu* m = findMenu(menu);
    if (!m) return {};
    HDC dc = GetDC(HWND());
    const int itemHeight = menuTextHeight() + 2;
    int x = 0, bottom = 0;
    for (std::size_t first = 0; first < m->items.size();) {
        // The search starts behind the column's first item, because that item may itself carry the
        // break flag; starting on it would give an empty column and the outer loop would never
        // advance.
        std::size_t end = first + 1;
        while (end < m->items.size() && !startsColumn(m->items[end]))
            ++end;
        // A break flag on the very first item opens no gap, since there is no column to its left.
        if (first > 0 && (m->items[first].flags & MF_MENUBARBREAK)) x += kColumnBarGap;
        int labels = 0, shortcuts = 0;
        for (std::size_t i = first; i < end; ++i) {
            EntryText e = splitEntryText(m->items[i].text);
            labels = std::max(labels, textWidth(dc, e.label, true));
            shortcuts = std::max(shortcuts, textWidth(dc, e.shortcut, false));
        }
        // With labels 40 wide and shortcuts 30 wide the column is 16 + 40 + 16 + 30 + 16 = 118;
        // with no shortcut in the column it is 16 + 40 + 16 = 72.
        const int width = kPopupTextLeft + labels + (shortcuts ? kShortcutGap + shortcuts : 0) + kPopupRightRoom;
        int y = 0;
        for (std::size_t i = first; i < end; ++i) {
            const int h = m->items[i].separator() ? kSeparatorHeight : itemHeight;
            rects.push_back({SHORT(x), SHORT(y), SHORT(x + width), SHORT(y + h)});
            // The same value for the whole column, measured from its widest label, so the
            // shortcuts line up. With x 0 and labels 40 it is 72. It is stored even for items
            // without a shortcut to keep the indices in step.
            shortcutLefts.push_back(x + kPopupTextLeft + labels + kShortcutGap);
            y += h;
        }
        bottom = std::max(bottom, y);
        x += width;
        first = end;
    }
    ReleaseDC(HWND(), dc);
    // The lower bound of 4 gives a menu without items a popup that still has an area.
    return {SHORT(std::max(x, 4)), SHORT(std::max(bottom, 4))};
}

// Bar items relative to the bar's top-left, in a bar `barWidth` wide: the item with MF_HELP and
// those after it stand at the bar's right end when there is room for them.
std::vector<RECT> layoutBar(HMENU bar, int barWidth) {
    std::vector<RECT> rects;
    Menu* m = findMenu(bar);
    if (!m) return rects;
    HDC dc = GetDC(HWND());
    int x = 0, h = GetSystemMetrics(SM_CYMENU);
    // The item count stands for "no help item"; the first item with MF_HELP replaces it, and later
    // ones change nothing.
    std::size_t help = m->items.size();
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (help == m->items.size() && (m->items[i].flags & MF_HELP)) help = i;
        int w = textWidth(dc, m->items[i].text, true) + 2 * kBarItemPadding;
        rects.push_back({SHORT(x), 0, SHORT(x + w), SHORT(h)});
        x += w;
    }
    ReleaseDC(HWND(), dc);
    // This test also ensures that rects is not empty before back() is used.
    if (help < rects.size()) {
        // The free room to the right of the last item. In a bar 600 wide whose items end at 200,
        // the help item and those after it move right by 400. When the items already fill the bar,
        // nothing moves and they keep running from the left.
        const int shift = barWidth - rects.back().right;
        if (shift > 0)
            for (std::size_t i = help; i < rects.size(); ++i)
                OffsetRect(&rects[i], shift, 0);
    }
    return rects;
}

// The bar's rectangle in window coordinates.
RECT barRectInWindow(const Window& w) {
    // Counted from the window's top-left corner, which is the origin of the window DC that
    // paintMenuBar draws with. The bar lies directly below the top inset and excludes the line
    // beneath it.
    gdi::Rect insets = frameInsetsOf(w);
    return {SHORT(insets.left), SHORT(insets.top), SHORT(w.rect.width() - insets.right),
            SHORT(insets.top + GetSystemMetrics(SM_CYMENU))};
}

int barWidthOf(const Window& w) {
    RECT bar = barRectInWindow(w);
    return bar.right - bar.left;
}

std::vector<RECT> layoutBarOf(const Window& w) {
    return layoutBar(w.menu, barWidthOf(w));
}

// Item rectangles from layoutBar are relative to this point, so adding it turns them into screen
// coordinates for popup placement and mouse tests.
POINT barOriginOnScreen(const Window& w) {
    gdi::Rect whole = windowRectOnScreen(w);
    RECT bar = barRectInWindow(w);
    return {SHORT(whole.left + bar.left), SHORT(whole.top + bar.top)};
}

// ---- drawing -------------------------------------------------------------------------------

void drawCheck(HDC dc, const RECT& r, COLORREF color) {
    // Two strokes one pixel apart make the mark two pixels thick. It runs from 4 to 13 pixels
    // right of the item's left edge and so stays within kPopupTextLeft.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HPEN old = SelectObject(dc, pen);
    int cx = r.left + 4, cy = (r.top + r.bottom) / 2;
    for (int d = 0; d < 2; ++d) {
        MoveTo(dc, cx, cy + d - 1);
        LineTo(dc, cx + 3, cy + d + 2);
        LineTo(dc, cx + 9, cy + d - 4);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawArrow(HDC dc, const RECT& r, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HPEN old = SelectObject(dc, pen);
    int x = r.right - 10, cy = (r.top + r.bottom) / 2;
    // LineTo leaves out its end point, so the four vertical lines are 7, 5, 3 and 1 pixels long
    // and together form a filled triangle pointing right, inside the room kept by kPopupRightRoom.
    for (int i = 0; i < 4; ++i) {
        MoveTo(dc, x + i, cy - 3 + i);
        LineTo(dc, x + i, cy + 4 - i);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Shared by bar and popups. shortcutLeft counts only for popups, where it is the value layoutPopup
// stored for the item; in the bar the text is drawn whole, without being split at a TAB.
void drawItemText(HDC dc, const MenuItem& it, RECT r, bool highlighted, bool inBar, int shortcutLeft) {
    COLORREF color = highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
    // Gray wins over the highlight color. An item with only MF_DISABLED keeps the normal colors
    // although it cannot be chosen.
    if (it.unavailable() && (it.flags & MF_GRAYED)) color = GetSysColor(COLOR_GRAYTEXT);
    COLORREF oldColor = SetTextColor(dc, color);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (inBar) {
        DrawText(dc, it.text.c_str(), int(it.text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        RECT text = r;
        text.left = SHORT(text.left + kPopupTextLeft);
        text.right = SHORT(text.right - kPopupRightRoom);
        EntryText e = splitEntryText(it.text);
        DrawText(dc, e.label.c_str(), int(e.label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!e.shortcut.empty()) {
            // The label's rectangle is reused: a left-aligned shortcut only gets a new left edge,
            // while a right-aligned one ends where the room for the arrow begins.
            if (!e.rightAligned) text.left = SHORT(shortcutLeft);
            DrawText(dc, e.shortcut.c_str(), int(e.shortcut.size()), &text,
                     (e.rightAligned ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (it.flags & MF_CHECKED) drawCheck(dc, r, color);
        if (it.popup) drawArrow(dc, r, color);
    }
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
}

// The popup window carries no data of its own; its level is found by comparing handles. A window
// that no level names any more is still validated by BeginPaint and EndPaint, so it does not keep
// asking to be painted.
void paintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (g_mode) {
        for (const Level& level : g_mode->levels) {
            if (level.window != hwnd) continue;
            Menu* m = findMenu(level.menu);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
            // Both counts limit the loop because the program may add or remove items while the
            // popup is open, and rects still describes the menu as it was at layout time.
            for (std::size_t i = 0; m && i < m->items.size() && i < level.rects.size(); ++i) {
                const MenuItem& it = m->items[i];
                RECT r = level.rects[i];
                if (i > 0 && (it.flags & MF_MENUBARBREAK)) {
                    // The line stands within the 4 pixel gap left of the column: for a column
                    // starting at 122 the gap covers 118 to 121 and the line is drawn at 119.
                    const SHORT x = SHORT(r.left - kColumnBarGap / 2 - 1);
                    RECT line{x, client.top, SHORT(x + 1), client.bottom};
                    FillRect(dc, &line, GetSysColorBrush(COLOR_MENUTEXT));
                }
                if (it.separator()) {
                    RECT line{r.left, SHORT((r.top + r.bottom) / 2), r.right,
                              SHORT((r.top + r.bottom) / 2 + 1)};
                    FillRect(dc, &line, GetSysColorBrush(COLOR_MENUTEXT));
                    // Separators get neither highlight nor text.
                    continue;
                }
                bool highlighted = int(i) == level.selected;
                if (highlighted) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
                drawItemText(dc, it, r, highlighted, false, level.shortcutLefts[i]);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

// ---- mode -----------------------------------------------------------------------------------

void sendMenuSelect(HMENU menu, int position) {
    if (!g_mode) return;
    Menu* m = findMenu(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return;
    const MenuItem& it = m->items[std::size_t(position)];
    WPARAM id = it.popup ? WPARAM(it.popup.value()) : WPARAM(it.id);
    UINT flags = (it.flags & 0xFF) | MF_HILITE | (m->system ? MF_SYSMENU : 0) | (it.popup ? MF_POPUP : 0);
    SendMessage(g_mode->owner, WM_MENUSELECT, id, MAKELPARAM(WORD(flags), menu.value()));
}

// The bar belongs to the window frame, so a changed highlight is shown by having the frame
// repainted. Without a bar this does nothing.
void invalidateBar() {
    if (g_mode && g_mode->bar)
        if (Window* w = windowOrNull(g_mode->owner)) invalidateFrame(*w);
}

// Closes popups from the deepest outwards until `index` of them are left; 0 closes them all.
void closeLevelsFrom(std::size_t index) {
    if (!g_mode) return;
    while (g_mode->levels.size() > index) {
        HWND popup = g_mode->levels.back().window;
        // The level leaves the list before its window is destroyed, so messages sent during
        // destruction no longer find it.
        g_mode->levels.pop_back();
        if (popup) DestroyWindow(popup);
    }
}

// x and y are the screen position wanted for the outer edge, border included. `position` is the
// item's place in the parent menu and only goes into the message to the owner.
void openPopup(HMENU menu, int x, int y, UINT align, int position) {
    if (!g_mode) return;
    bool system = findMenu(menu) && findMenu(menu)->system;
    // Sent before the layout so that the owner can still change, check or gray items and have the
    // popup measured with the result.
    SendMessage(g_mode->owner, WM_INITMENUPOPUP, WPARAM(menu.value()),
                MAKELPARAM(WORD(position), system ? 1 : 0));
    // The owner's handler may have ended the mode or destroyed the menu, so both are looked up
    // again before anything is created.
    if (!g_mode || !findMenu(menu)) return;
    Level level;
    level.menu = menu;
    SIZE size = layoutPopup(menu, level.rects, level.shortcutLefts);
    int width = size.cx + 2, height = size.cy + 2; // one-pixel border
    if (align & TPM_RIGHTALIGN)
        x -= width;
    else if (align & TPM_CENTERALIGN)
        x -= width / 2;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // Shifts the popup back onto the screen: 100 wide at x 600 on a 640 wide screen moves to 540.
    // The inner max keeps the upper limit from falling below 0, which clamp does not allow; a
    // popup wider than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, screenW - width));
    y = std::clamp(y, 0, std::max(0, screenH - height));
    level.origin = {SHORT(x + 1), SHORT(y + 1)};
    level.window = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP | WS_BORDER, x, y, width, height,
                                  g_mode->owner, HMENU(), HINSTANCE(), nullptr);
    g_mode->levels.push_back(level);
    // Shown without activation, so the owner stays the active window.
    ShowWindow(level.window, SW_SHOWNOACTIVATE);
}

// Moves the bar's highlight to `position` and opens that item's popup. An item without one is
// still highlighted, with the earlier popups closed. The keyboard passes selectFirst so that a
// first item is highlighted; the mouse does not.
void openBarPopup(int position, bool selectFirst) {
    if (!g_mode || !g_mode->bar) return;
    closeLevelsFrom(0);
    g_mode->barSelected = position;
    invalidateBar();
    sendMenuSelect(g_mode->bar, position);
    Menu* bar = findMenu(g_mode->bar);
    Window* w = windowOrNull(g_mode->owner);
    if (!bar || !w || position < 0 || std::size_t(position) >= bar->items.size()) return;
    HMENU popup = bar->items[std::size_t(position)].popup;
    if (!popup) return;
    std::vector<RECT> rects = layoutBar(g_mode->bar, barWidthOf(*w));
    POINT origin = barOriginOnScreen(*w);
    openPopup(popup, origin.x + rects[std::size_t(position)].left,
              origin.y + rects[std::size_t(position)].bottom, 0, position);
    if (selectFirst && g_mode && !g_mode->levels.empty()) {
        Level& level = g_mode->levels.back();
        Menu* m = findMenu(level.menu);
        for (std::size_t i = 0; m && i < m->items.size(); ++i)
            if (!m->items[i].separator()) {
                level.selected = int(i);
                sendMenuSelect(level.menu, int(i));
                break;
            }
    }
}

// Ends the mode, with `chosen` null when nothing was picked. Callers pass a copy of the item
// rather than a pointer into the menu, because the messages sent here run owner code that may
// change the menu before the id is read.
void endMode(const MenuItem* chosen) {
    if (!g_mode) return;
    // The handles are needed after g_mode has been emptied, so they are kept in a copy.
    Mode mode = *g_mode;
    bool system = false;
    if (chosen)
        for (const Level& l : mode.levels)
            if (Menu* m = findMenu(l.menu); m && m->system) system = true;
    closeLevelsFrom(0);
    // Must come before the capture is released and the tracker destroyed: both send messages to
    // trackerProc, which would otherwise enter endMode a second time.
    g_mode.reset();
    if (GetCapture() == mode.tracker) ReleaseCapture();
    if (mode.tracker) DestroyWindow(mode.tracker);
    if (mode.bar)
        if (Window* w = windowOrNull(mode.owner)) invalidateFrame(*w);
    // Closing the windows may have run code that destroyed the owner.
    if (!IsWindow(mode.owner)) return;
    // Flags 0xFFFF with a null menu is the Win32 sign that the menu has closed.
    SendMessage(mode.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (chosen) {
        if (system)
            PostMessage(mode.owner, WM_SYSCOMMAND, WPARAM(chosen->id), 0);
        else
            PostMessage(mode.owner, WM_COMMAND, WPARAM(chosen->id), 0);
    }
}

// Only one mode exists at a time, so a running one ends first without a choice. Returns false when
// the tracker cannot be created or when the owner ended the mode while handling WM_INITMENU;
// callers must not touch g_mode then.
bool startMode(HWND owner, HMENU bar) {
    if (g_mode) endMode(nullptr);
    Mode mode;
    mode.owner = owner;
    mode.bar = bar;
    // The tracker is never shown. It is owned by the menu's owner and so is destroyed along with
    // it, which trackerProc notices through WM_DESTROY.
    mode.tracker =
        CreateWindowEx(0, kTrackerClass, "", WS_POPUP, 0, 0, 1, 1, owner, HMENU(), HINSTANCE(), nullptr);
    if (!mode.tracker) return false;
    // Set before the capture and WM_INITMENU, so that handlers running during those calls already
    // see the mode as active.
    g_mode = mode;
    SetCapture(mode.tracker);
    SendMessage(owner, WM_INITMENU, WPARAM(bar ? bar.value() : 0), 0);
    return g_mode.has_value();
}

// The item of the level under the screen point, -1 for none (separators count as none).
int itemAt(const Level& level, int sx, int sy) {
    int x = sx - level.origin.x, y = sy - level.origin.y;
    for (std::size_t i = 0; i < level.rects.size(); ++i) {
        const RECT& r = level.rects[i];
        // Right and bottom edges are excluded, so a point on the edge shared by two items belongs
        // to just one of them. The border and the blank area under a short column match no item.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            Menu* m = findMenu(level.menu);
            return (m && m->items[i].separator()) ? -1 : int(i);
        }
    }
    return -1;
}

// Uses the whole window including its border, unlike itemAt. A point can therefore lie inside a
// level and yet on no item.
bool insideLevel(const Level& level, int sx, int sy) {
    RECT r;
    GetWindowRect(level.window, &r);
    return sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom;
}

int barItemAt(int sx, int sy) {
    if (!g_mode || !g_mode->bar) return -1;
    Window* w = windowOrNull(g_mode->owner);
    if (!w) return -1;
    POINT origin = barOriginOnScreen(*w);
    std::vector<RECT> rects = layoutBar(g_mode->bar, barWidthOf(*w));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (sx >= origin.x + r.left && sx < origin.x + r.right && sy >= origin.y + r.top &&
            sy < origin.y + r.bottom)
            return int(i);
    }
    return -1;
}

// Needs an active mode and an existing level. An item of -1 clears the highlight and sends no
// message.
void select(std::size_t levelIndex, int item) {
    Level& level = g_mode->levels[levelIndex];
    // Mouse moves within one item end here, which avoids repeated messages and repaints and leaves
    // the item's open submenu in place.
    if (level.selected == item) return;
    closeLevelsFrom(levelIndex + 1);
    level.selected = item;
    InvalidateRect(level.window, nullptr, TRUE);
    if (item >= 0) sendMenuSelect(level.menu, item);
}

void openSubmenu(std::size_t levelIndex) {
    Level& level = g_mode->levels[levelIndex];
    Menu* m = findMenu(level.menu);
    if (!m || level.selected < 0) return;
    HMENU sub = m->items[std::size_t(level.selected)].popup;
    // Only the deepest level may open a submenu; if a deeper one exists, the submenu is already
    // open.
    if (!sub || g_mode->levels.size() > levelIndex + 1) return;
    RECT r = level.rects[std::size_t(level.selected)];
    // The submenu overlaps its parent slightly: with the parent's window at 100 and an item 120
    // wide, x is 101 + 120 - 2 = 219, while the parent reaches to 221. openPopup appends to
    // levels, which may move its elements, so `level` must not be used after this call.
    openPopup(sub, level.origin.x + r.right - 2, level.origin.y + r.top, 0, level.selected);
}

// Chooses or opens the selected item of the top level; true when the mode ended.
bool activateSelected() {
    Level& level = g_mode->levels.back();
    Menu* m = findMenu(level.menu);
    if (!m || level.selected < 0) return false;
    // Copied because endMode sends messages to the owner, which may alter the menu while the item
    // is still needed.
    const MenuItem item = m->items[std::size_t(level.selected)];
    if (item.popup) {
        openSubmenu(g_mode->levels.size() - 1);
        return false;
    }
    if (item.unavailable()) return false;
    endMode(&item);
    return true;
}

// `level` must be the deepest one, since the result is handed to select with the last index. `by`
// is 1 or -1.
void moveInLevel(Level& level, int by) {
    Menu* m = findMenu(level.menu);
    if (!m || m->items.empty()) return;
    int n = int(m->items.size());
    int i = level.selected;
    for (int k = 0; k < n; ++k) {
        // With no selection, down starts at the first item and up at the last. Otherwise adding n
        // keeps the sum from going negative: from item 0 of 5, up gives (0 - 1 + 5) % 5 = 4.
        i = i < 0 ? (by > 0 ? 0 : n - 1) : (i + by + n) % n;
        if (!m->items[std::size_t(i)].separator()) break;
    }
    select(g_mode->levels.size() - 1, i);
}

// Moves the selection of a popup in columns to the item beside it in the next (`by` 1) or
// previous (-1) column, at the nearest height; false when there is no such column.
bool moveToColumn(Level& level, int by) {
    Menu* m = findMenu(level.menu);
    if (!m || level.selected < 0 || std::size_t(level.selected) >= level.rects.size()) return false;
    const RECT& from = level.rects[std::size_t(level.selected)];
    int best = -1, bestColumn = 0, bestDistance = 0;
    for (std::size_t i = 0; i < level.rects.size(); ++i) {
        const RECT& r = level.rects[i];
        // Only items lying wholly beside the current one count, which leaves out its own column.
        if (m->items[i].separator() || (by > 0 ? r.left < from.right : r.right > from.left)) continue;
        const int column = by > 0 ? r.left - from.right : from.left - r.right;
        // Compares sums of top and bottom, twice the centers, which avoids halves. From an item at
        // 18 to 36 (sum 54), one at 0 to 18 is 36 away and one at 18 to 36 is 0 away, so the
        // second wins.
        const int distance = std::abs((r.top + r.bottom) - (from.top + from.bottom));
        // The nearest column decides first and height only within it; items of one column share
        // their left and right edges and therefore have equal `column` values.
        if (best < 0 || column < bestColumn || (column == bestColumn && distance < bestDistance)) {
            best = int(i);
            bestColumn = column;
            bestDistance = distance;
        }
    }
    if (best < 0) return false;
    select(g_mode->levels.size() - 1, best);
    return true;
}

// F1: help on the highlighted item (the deepest level's, else the bar's). The menu closes first,
// so that the help the owner opens is not covered by it.
void askHelpOnSelected() {
    HMENU menu;
    int position = -1;
    for (auto level = g_mode->levels.rbegin(); level != g_mode->levels.rend() && position < 0; ++level)
        if (level->selected >= 0) {
            menu = level->menu;
            position = level->selected;
        }
    if (position < 0 && g_mode->bar && g_mode->barSelected >= 0) {
        menu = g_mode->bar;
        position = g_mode->barSelected;
    }
    Menu* m = findMenu(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return;
    const MenuItem& item = m->items[std::size_t(position)];
    // Filled in completely before endMode, while the mode and the menu item can still be read.
    HELPINFO info;
    info.iCtrlId = item.popup ? int(item.popup.value()) : int(item.id);
    info.hItemHandle = menu;
    GetCursorPos(&info.MousePos);
    const HWND owner = g_mode->owner;
    endMode(nullptr);
    // Sent, not posted, because info lives on this stack frame and must last until the owner has
    // handled the message.
    if (IsWindow(owner)) SendMessage(owner, WM_HELP, 0, LPARAM(&info));
}

// Keys act on the bar while no popup is open and on the deepest popup otherwise.
void onKey(int vk) {
    if (!g_mode) return;
    if (vk == VK_F1) {
        askHelpOnSelected();
        return;
    }
    Menu* bar = findMenu(g_mode->bar);
    int barCount = bar ? int(bar->items.size()) : 0;
    if (g_mode->levels.empty()) {
        // Only the bar is highlighted.
        switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
            if (barCount) {
                // Wraps at both ends: with 5 items, left from 0 gives (0 - 1 + 5) % 5 = 4.
                g_mode->barSelected = (g_mode->barSelected + (vk == VK_RIGHT ? 1 : -1) + barCount) % barCount;
                invalidateBar();
                sendMenuSelect(g_mode->bar, g_mode->barSelected);
            }
            return;
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN:
            if (bar && g_mode->barSelected >= 0) {
                const MenuItem item = bar->items[std::size_t(g_mode->barSelected)];
                if (item.popup)
                    openBarPopup(g_mode->barSelected, true);
                else if (vk == VK_RETURN && !item.unavailable())
                    endMode(&item);
            }
            return;
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10: endMode(nullptr); return;
        default: return;
        }
    }
    Level& top = g_mode->levels.back();
    switch (vk) {
    case VK_UP: moveInLevel(top, -1); return;
    case VK_DOWN: moveInLevel(top, 1); return;
    case VK_RIGHT: {
        Menu* m = findMenu(top.menu);
        // Right tries three things in order: open the item's submenu, move to the next column,
        // open the next popup of the bar.
        if (m && top.selected >= 0 && m->items[std::size_t(top.selected)].popup) {
            openSubmenu(g_mode->levels.size() - 1);
            // Takes the level from g_mode again instead of using `top`, because opening the
            // submenu may have moved the vector's elements. Nothing is selected in the new level
            // yet, so moving down highlights its first item that is not a separator.
            if (g_mode && g_mode->levels.size() > 1) moveInLevel(g_mode->levels.back(), 1);
        } else if (!moveToColumn(top, 1) && barCount) {
            openBarPopup((g_mode->barSelected + 1) % barCount, true);
        }
        return;
    }
    case VK_LEFT:
        // Mirrors VK_RIGHT: previous column, then back out of a submenu, and only from the
        // outermost popup to the previous item of the bar. After a submenu closes, the item that
        // opened it is still selected.
        if (moveToColumn(top, -1)) return;
        if (g_mode->levels.size() > 1)
            closeLevelsFrom(g_mode->levels.size() - 1);
        else if (barCount)
            openBarPopup((g_mode->barSelected - 1 + barCount) % barCount, true);
        return;
    case VK_RETURN: activateSelected(); return;
    case VK_ESCAPE:
        // Escape goes back one level. With a bar, closing the last popup leaves the bar item
        // highlighted and another Escape ends the mode; without a bar there is nothing left to go
        // back to.
        closeLevelsFrom(g_mode->levels.size() - 1);
        if (g_mode->levels.empty() && !g_mode->bar) endMode(nullptr);
        return;
    case VK_MENU:
    case VK_F10: endMode(nullptr); return;
    default: return;
    }
}

// Returns whether the character named an item.
bool onChar(char c) {
    if (!g_mode) return false;
    char upper = AnsiUpper(c);
    if (g_mode->levels.empty()) {
        Menu* bar = findMenu(g_mode->bar);
        // The first item with the access key wins when several share it.
        for (std::size_t i = 0; bar && i < bar->items.size(); ++i)
            if (platform::accessKeyOf(bar->items[i].text.c_str()) == upper) {
                const MenuItem item = bar->items[i];
                if (item.popup)
                    openBarPopup(int(i), true);
                else if (!item.unavailable())
                    endMode(&item);
                else {
                    // An unavailable bar item is only highlighted, but the character still counts
                    // as matched, so enterMenuBar keeps the mode open.
                    g_mode->barSelected = int(i);
                    invalidateBar();
                }
                return true;
            }
        MessageBeep(0);
        return false;
    }
    Level& top = g_mode->levels.back();
    Menu* m = findMenu(top.menu);
    for (std::size_t i = 0; m && i < m->items.size(); ++i)
        if (!m->items[i].separator() && platform::accessKeyOf(m->items[i].text.c_str()) == upper) {
            select(g_mode->levels.size() - 1, int(i));
            // Opens the submenu or ends the mode with the choice. An unavailable item stays
            // highlighted without a beep.
            activateSelected();
            return true;
        }
    MessageBeep(0);
    return false;
}

void onMouse(UINT message) {
    if (!g_mode) return;
    // The message's position is read in screen coordinates, since the tracker that receives it has
    // nothing to do with the places of the popups or the bar. The SHORT casts keep coordinates
    // left of or above the origin negative.
    DWORD pos = GetMessagePos();
    int sx = SHORT(LOWORD(pos)), sy = SHORT(HIWORD(pos));
    // The deepest popup under the point.
    for (std::size_t i = g_mode->levels.size(); i-- > 0;) {
        Level& level = g_mode->levels[i];
        if (!insideLevel(level, sx, sy)) continue;
        int item = itemAt(level, sx, sy);
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN) {
            // Moving onto a separator or blank part clears the highlight and closes deeper popups;
            // pressing the button there changes nothing.
            if (item >= 0 || message == WM_MOUSEMOVE) select(i, item);
            if (item >= 0) openSubmenu(i);
        } else if (message == WM_LBUTTONUP && item >= 0) {
            select(i, item);
            activateSelected();
        }
        // A point inside a popup is finished here even if it hit no item, so such a click neither
        // reaches a bar underneath nor closes the menu.
        return;
    }
    int barItem = barItemAt(sx, sy);
    if (barItem >= 0) {
        bool open = !g_mode->levels.empty();
        if (message == WM_LBUTTONDOWN) {
            // Pressing the bar item whose popup is open closes the menu again.
            if (open && barItem == g_mode->barSelected)
                endMode(nullptr);
            else
                openBarPopup(barItem, false);
        } else if (message == WM_MOUSEMOVE && open && barItem != g_mode->barSelected) {
            openBarPopup(barItem, false);
        } else if (message == WM_LBUTTONUP) {
            Menu* bar = findMenu(g_mode->bar);
            if (bar && !bar->items[std::size_t(barItem)].popup &&
                !bar->items[std::size_t(barItem)].unavailable()) {
                const MenuItem item = bar->items[std::size_t(barItem)];
                endMode(&item);
            }
        }
        return;
    }
    // Only a press outside ends the mode. A release there is ignored, so the click that opened the
    // menu may end anywhere.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) endMode(nullptr);
}

LRESULT trackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: onKey(int(wParam)); return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Enter (13) and Escape (27) also arrive as characters after onKey has seen them as keys,
        // so codes up to the space are dropped. The unsigned cast keeps letters above 127 from
        // comparing as negative.
        if (static_cast<unsigned char>(wParam) > ' ') onChar(char(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK: onMouse(message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message); return 0;
    // Without the capture, mouse input outside the menu would no longer arrive, so losing it to
    // another window ends the mode. When endMode itself releases the capture, g_mode is already
    // empty and nothing happens here.
    case WM_CAPTURECHANGED:
        if (g_mode && g_mode->tracker == hwnd && HWND(WORD(lParam)) != hwnd) endMode(nullptr);
        return 0;
    case WM_DESTROY:
        // Destroyed with its owner while the menu was open: the mode ends without a choice.
        if (g_mode && g_mode->tracker == hwnd) {
            // Cleared so that endMode does not call DestroyWindow on a window already being
            // destroyed.
            g_mode->tracker = HWND();
            endMode(nullptr);
        }
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paintPopup(hwnd); return 0;
    // paintPopup fills the whole client area, so erasing it beforehand would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    // A click on a popup must not take the activation away from the owner.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

bool menuModeActive() {
    return g_mode.has_value();
}

void enterMenuBar(HWND topLevel, char mnemonic) {
    if (mnemonic == ' ') { // ALT+SPACE: the system menu at the window's top-left corner
        RECT r;
        GetWindowRect(topLevel, &r);
        trackPopup(GetSystemMenu(topLevel, FALSE), 0, r.left, r.top, topLevel);
        return;
    }
    HMENU bar = GetMenu(topLevel);
    if (!IsMenu(bar) || !startMode(topLevel, bar)) return;
    // Highlights the first item without opening its popup; the arrow keys or a letter go on from
    // there.
    g_mode->barSelected = 0;
    invalidateBar();
    sendMenuSelect(bar, 0);
    // ALT with a letter that names no item beeps and leaves the menu.
    if (mnemonic && !onChar(mnemonic)) endMode(nullptr);
}

void enterMenuBarByMouse(HWND topLevel, int sx, int sy) {
    HMENU bar = GetMenu(topLevel);
    if (!IsMenu(bar) || !startMode(topLevel, bar)) return;
    // barItemAt reads the bar from g_mode, so the mode has to be started first. A press on the
    // empty part of the bar therefore starts the mode and ends it at once.
    int item = barItemAt(sx, sy);
    if (item < 0) {
        endMode(nullptr);
        return;
    }
    openBarPopup(item, false);
}

// True means that the mode was started, not that an item was chosen; a choice reaches the owner as
// a posted message.
bool trackPopup(HMENU menu, UINT flags, int x, int y, HWND owner) {
    if (!startMode(owner, HMENU())) return false;
    openPopup(menu, x, y, flags, 0);
    // With a virtual clock the function returns while the menu is still open, and the messages
    // dispatched later by the program drive it.
    if (!platform::clockIsVirtual()) {
        MSG msg;
        // The mode is tested before each fetch, so after a choice made during DispatchMessage the
        // loop stops and leaves the posted command to the program's own loop.
        while (g_mode && GetMessage(&msg, HWND(), 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return true;
}

// Has to run before the first menu is opened: without the tracker class startMode cannot create
// its window and returns false.
void registerMenuClasses() {
    WNDCLASS wc;
    // CS_SAVEBITS asks the system to keep the pixels under the popup, which can spare the windows
    // below a repaint when it closes.
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = popupProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
    WNDCLASS tracker;
    tracker.style = CS_GLOBALCLASS;
    tracker.lpfnWndProc = trackerProc;
    tracker.lpszClassName = kTrackerClass;
    RegisterClass(&tracker);
}

} // namespace user::menus

namespace user {

namespace controls {
void registerMenuClasses() {
    menus::registerMenuClasses();
}
} // namespace controls

HWND menuKeyWindow() {
    return menus::g_mode ? menus::g_mode->tracker : HWND();
}

// 0 means that the window has no bar. Child windows are excluded because in Win32 their menu slot
// holds a control id.
int menuBarHeight(const Window& w) {
    if (w.isChild() || !w.menu || !::IsMenu(w.menu)) return 0;
    return GetSystemMetrics(SM_CYMENU) + 1; // the bar and the line under it
}

void paintMenuBar(Window& w) {
    if (!menuBarHeight(w)) return;
    HDC dc = GetWindowDC(w.hwnd);
    if (!dc) return;
    RECT bar = menus::barRectInWindow(w);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    RECT line{bar.left, bar.bottom, bar.right, SHORT(bar.bottom + 1)};
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The same font that layoutBar measures with through the screen DC's default, so the texts fit
    // their rectangles.
    HFONT old = SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
    // The highlight of menu mode belongs to one window only; bars of other windows are painted
    // without it.
    int selected = (menus::g_mode && menus::g_mode->owner == w.hwnd) ? menus::g_mode->barSelected : -1;
    std::vector<RECT> rects = menus::layoutBarOf(w);
    menus::Menu* m = menus::findMenu(w.menu);
    for (std::size_t i = 0; m && i < rects.size(); ++i) {
        RECT r = rects[i];
        OffsetRect(&r, bar.left, bar.top);
        // Items run from left to right, so once one starts beyond the bar's right edge, those
        // after it do too.
        if (r.left >= bar.right) break;
        // An item whose own flags contain MF_HILITE is drawn highlighted even outside menu mode.
        bool highlighted = int(i) == selected || (m->items[i].flags & MF_HILITE);
        if (highlighted) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        menus::drawItemText(dc, m->items[i], r, highlighted, true, 0);
    }
    SelectObject(dc, old);
    ReleaseDC(w.hwnd, dc);
}

int menuBarHitTest(const Window& w, int sx, int sy) {
    if (!menuBarHeight(w)) return HTNOWHERE;
    POINT origin = menus::barOriginOnScreen(w);
    RECT bar = menus::barRectInWindow(w);
    // The line under the bar counts as menu here, though barItemAt finds no item on it.
    if (sx >= origin.x && sx < origin.x + (bar.right - bar.left) && sy >= origin.y &&
        sy < origin.y + menuBarHeight(w))
        return HTMENU;
    return HTNOWHERE;
}

} // namespace user
