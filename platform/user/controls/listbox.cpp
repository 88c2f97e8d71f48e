// The "ListBox" class: the window around ListBoxModel. Messages are unpacked here and handed to
// small handlers; the items, layout and selection rules are the model's.
//
// A list box made by a combo box for its drop-down list is a popup owned by the combo box; it
// tells the combo box through WM_COMMAND with the private codes of listbox_internal.h when the
// user picks a row or leaves the list.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/listbox.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user/controls/listbox_internal.h"
#include "platform/user/controls/listbox_model.h"
#include "platform/user/window_internal.h"

namespace user::controls {

namespace {

// These bits answer WM_GETDLGCODE, so that a dialog leaves the arrow keys and characters to the
// list.
constexpr LRESULT kDlgcWantArrows = 0x0001;
constexpr LRESULT kDlgcWantChars = 0x0080;
constexpr int kTextMargin = 2;
// The limit for both ways a height comes in: measure clamps an owner's answer to it, while
// LB_SETITEMHEIGHT refuses a larger value.
constexpr int kMaxItemHeight = 255;

// Extended selection wins when both style bits are set.
SelectionMode modeOf(DWORD style) {
    if (style & LBS_EXTENDEDSEL) return SelectionMode::Extended;
    if (style & LBS_MULTIPLESEL) return SelectionMode::Multiple;
    return SelectionMode::Single;
}

// The state of one list box window, created in onCreate and owned by the map in boxes() until
// WM_NCDESTROY. The style is the one read at creation, and the selection mode derived from it is
// passed to the model once.
struct ListBox {
    HWND hwnd;
    DWORD style = 0;
    ListBoxModel model;
    HFONT font;
    int itemHeight = 16; // fixed rows, and the first guess for variable ones
    bool focused = false;
    bool tracking = false;  // the left button went down on us and is still held
    bool trackAdds = false; // extended selection: the drag adds to what was selected
    HWND combo;             // set for the drop-down list of a combo box
    int askedClientHeight = 0; // the client height the window was last given from outside
    bool fitting = false;      // our own resize to whole rows is under way

    explicit ListBox(HWND h, DWORD s) : hwnd(h), style(s), model(modeOf(s)) {}

    bool ownerDraw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool variable() const { return (style & LBS_OWNERDRAWVARIABLE) != 0; }
    // Without strings an item is just the 32-bit value given by the program, and adding, finding
    // and reading items all branch on this.
    bool hasStrings() const { return !ownerDraw() || (style & LBS_HASSTRINGS); }
    bool single() const { return model.mode() == SelectionMode::Single; }
    // A drop-down list talks to its combo box (a popup's owner would be the top-level window).
    HWND owner() const { return combo ? combo : GetParent(hwnd); }
    UINT id() const { return UINT(GetDlgCtrlID(hwnd)); }
};

// Keyed by window handle. The boxes are held by pointer, so a ListBox keeps its address while
// other list boxes come and go during a message.
std::unordered_map<WORD, std::unique_ptr<ListBox>>& boxes() {
    static std::unordered_map<WORD, std::unique_ptr<ListBox>> map;
    return map;
}

// Null before onCreate has stored the box and after WM_NCDESTROY has erased it; listBoxProc then
// falls back to the default procedure.
ListBox* boxOf(HWND hwnd) {
    auto it = boxes().find(hwnd.value());
    return it == boxes().end() ? nullptr : it->second.get();
}

int clientWidth(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.right - r.left;
}

int textHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HFONT old = font ? SelectObject(dc, font) : HFONT();
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // At least 1, because the row height is used as a divisor when the window is fitted to whole
    // rows.
    return std::max<int>(1, tm.tmHeight);
}

// ---- notifications and owner messages ------------------------------------------------------

void notify(ListBox& box, UINT code) {
    bool always = code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code >= kComboListPicked;
    if (!always && !(box.style & LBS_NOTIFY)) return;
    HWND owner = box.owner();
    if (owner) SendMessage(owner, WM_COMMAND, WPARAM(box.id()), MAKELPARAM(box.hwnd.value(), WORD(code)));
}

int measure(ListBox& box, int index) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = box.id();
    mis.itemID = UINT(index);
    mis.itemWidth = UINT(clientWidth(box.hwnd));
    // Set before asking, so an owner that does not handle WM_MEASUREITEM leaves the default row
    // height in place.
    mis.itemHeight = UINT(box.itemHeight);
    // During creation the list is still empty, so the question for row 0 carries 0 as its data.
    mis.itemData = box.model.valid(index) ? box.model.item(index).data : 0;
    if (HWND owner = box.owner()) SendMessage(owner, WM_MEASUREITEM, WPARAM(mis.CtlID), LPARAM(&mis));
    return std::clamp(int(mis.itemHeight), 0, kMaxItemHeight);
}

// Must run before the item leaves the model, since it reads the item's data for the owner. Lists
// that draw their own rows send nothing.
void sendDeleteItem(ListBox& box, int index) {
    if (!box.ownerDraw()) return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = box.id();
    dis.itemID = UINT(index);
    dis.hwndItem = box.hwnd;
    dis.itemData = box.model.item(index).data;
    if (HWND owner = box.owner()) SendMessage(owner, WM_DELETEITEM, WPARAM(dis.CtlID), LPARAM(&dis));
}

int compareThroughOwner(ListBox& box, const ListBoxItem& newItem, int existing) {
    COMPAREITEMSTRUCT cis;
    cis.CtlType = ODT_LISTBOX;
    cis.CtlID = box.id();
    cis.hwndItem = box.hwnd;
    // The new item is not in the list yet, so it has no index to report.
    cis.itemID1 = UINT(-1);
    cis.itemData1 = newItem.data;
    cis.itemID2 = UINT(existing);
    cis.itemData2 = box.model.item(existing).data;
    HWND owner = box.owner();
    if (!owner) return 0;
    // The answer is a signed 16-bit number in the low word: 0xFFFF must come out as -1, not 65535.
    // Without an owner all items compare as equal.
    return int(SHORT(WORD(SendMessage(owner, WM_COMPAREITEM, WPARAM(cis.CtlID), LPARAM(&cis)))));
}

// ---- layout, scrolling and invalidation -----------------------------------------------------

void updateScrollBar(ListBox& box) {
    if (!(box.style & WS_VSCROLL)) return;
    int maxTop = box.model.maxTop();
    if (maxTop > 0 || (box.style & LBS_DISABLENOSCROLL)) {
        // LBS_DISABLENOSCROLL keeps the bar visible even when nothing can scroll, so the range
        // must not shrink to 0 to 0, which would hide it. The bar is disabled instead.
        SetScrollRange(box.hwnd, SB_VERT, 0, std::max(maxTop, 1), FALSE);
        SetScrollPos(box.hwnd, SB_VERT, box.model.top(), TRUE);
        if (box.style & LBS_DISABLENOSCROLL)
            EnableScrollBar(box.hwnd, SB_VERT, maxTop > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    } else {
        // An empty range hides the bar when all rows fit.
        SetScrollRange(box.hwnd, SB_VERT, 0, 0, TRUE);
    }
}

void invalidateAll(ListBox& box) {
    InvalidateRect(box.hwnd, nullptr, TRUE);
}

// An index without an item gets the default row height; the empty list uses that for its focus
// row.
RECT rowRect(ListBox& box, int index) {
    int y = box.model.rowY(index);
    int h = box.model.valid(index) ? box.model.item(index).height : box.itemHeight;
    // Clamped before the cast to SHORT, because a row far down a long list would wrap round: 40000
    // would become -25536 and land above the view.
    return RECT{0, SHORT(std::clamp(y, -32000, 32000)), SHORT(clientWidth(box.hwnd)),
                SHORT(std::clamp(y + h, -32000, 32000))};
}

void invalidateRow(ListBox& box, int index) {
    // Lets callers pass -1 for "no row". An empty list is let through because its focus rectangle
    // stands where the first row would be.
    if (!box.model.valid(index) && box.model.count() > 0) return;
    RECT r = rowRect(box, index);
    InvalidateRect(box.hwnd, &r, TRUE);
}

void setTop(ListBox& box, int top) {
    if (!box.model.setTop(top)) return;
    updateScrollBar(box);
    invalidateAll(box);
}

void ensureShown(ListBox& box, int index) {
    if (!box.model.ensureShown(index)) return;
    updateScrollBar(box);
    invalidateAll(box);
}

// To be called after rows are added or removed or change height. The top row is handed to the
// model again, and the window is redrawn whatever setTop answers, because the rows can differ
// under an unchanged top.
void afterStructureChange(ListBox& box) {
    box.model.setTop(box.model.top());
    updateScrollBar(box);
    invalidateAll(box);
}

// Without LBS_NOINTEGRALHEIGHT a list of fixed rows shows whole rows only: the window shrinks to
// the rows that fit in the height it was given (a list lower than one row keeps its height). The
// height given is kept, so that a later change of the row height fits from it again rather than
// from the last fitted height.
void fitToWholeRows(ListBox& box) {
    // The fitting flag stops the WM_SIZE caused by the resize below from starting another fit.
    if ((box.style & LBS_NOINTEGRALHEIGHT) || box.variable() || box.fitting || box.itemHeight <= 0) return;
    RECT window, client;
    GetWindowRect(box.hwnd, &window);
    GetClientRect(box.hwnd, &client);
    // With 100 pixels asked for and rows of 16, six rows fit and the client becomes 96 high. If
    // the rows later grow to 20, the division starts from 100 again and gives five full rows;
    // starting from 96 it would give only four.
    const int rows = box.askedClientHeight / box.itemHeight;
    const int wanted = rows < 1 ? box.askedClientHeight : rows * box.itemHeight;
    if (wanted == client.bottom) return;
    // SetWindowPos takes the outer height, so what the borders add to the client height has to be
    // put back.
    const int frame = (window.bottom - window.top) - client.bottom;
    box.fitting = true;
    SetWindowPos(box.hwnd, HWND(), 0, 0, window.right - window.left, wanted + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    box.fitting = false;
}

// ---- painting -------------------------------------------------------------------------------

void drawRow(ListBox& box, HDC dc, int index, HBRUSH background, UINT action) {
    const ListBoxItem& it = box.model.item(index);
    RECT r = rowRect(box, index);
    bool selected = box.model.isSelected(index);
    bool focus = box.focused && box.model.caret() == index;
    if (box.ownerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = box.id();
        dis.itemID = UINT(index);
        dis.itemAction = action;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(box.hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = box.hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = it.data;
        // The owner draws on the shared device context: the clip keeps it inside its row, and
        // restoring afterwards keeps its colours and font from reaching the next row.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        if (HWND owner = box.owner()) SendMessage(owner, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
        RestoreDC(dc, saved);
        return;
    }
    COLORREF oldText = GetTextColor(dc);
    COLORREF oldBack = GetBkColor(dc);
    if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        FillRect(dc, &r, background);
    }
    // After the highlight colours on purpose, so that a selected row in a disabled list has grey
    // text too.
    if (!IsWindowEnabled(box.hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (box.style & LBS_USETABSTOPS)
        TabbedTextOut(dc, kTextMargin, r.top, it.text.c_str(), int(it.text.size()), 0, nullptr, kTextMargin);
    else
        TextOut(dc, kTextMargin, r.top, it.text.c_str(), int(it.text.size()));
    SetBkMode(dc, oldMode);
    // The next row reads its colours from the same device context, so those of a selected row must
    // not stay in it.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (focus) DrawFocusRect(dc, &r);
}

void onPaint(ListBox& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(box.hwnd, &ps);
    HFONT oldFont = box.font ? SelectObject(dc, box.font) : HFONT();
    // Asked for once and used for all rows of this paint.
    HBRUSH background = GetControlBrush(box.hwnd, dc, CTLCOLOR_LISTBOX);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    ListBoxModel& m = box.model;
    int viewHeight = m.viewHeight();
    int y = 0;
    for (int i = m.top(); i < m.count() && y < viewHeight; ++i) {
        int h = m.item(i).height;
        // y runs on from the top row by each row's own height, so variable rows need no stored
        // positions. Rows of height 0 and rows outside the update rectangle are not drawn, but
        // their height still counts.
        if (h > 0 && y + h > ps.rcPaint.top && y < ps.rcPaint.bottom)
            drawRow(box, dc, i, background, ODA_DRAWENTIRE);
        y += h;
    }
    // With no rows the focus still has to show, so a row of default height at the top stands in
    // for it. An owner gets it as item -1.
    if (m.count() == 0 && box.focused) {
        RECT r{0, 0, SHORT(clientWidth(box.hwnd)), SHORT(box.itemHeight)};
        if (box.ownerDraw()) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_LISTBOX;
            dis.CtlID = box.id();
            dis.itemID = UINT(-1);
            dis.itemAction = ODA_FOCUS;
            dis.itemState = ODS_FOCUS;
            dis.hwndItem = box.hwnd;
            dis.hDC = dc;
            dis.rcItem = r;
            if (HWND owner = box.owner()) SendMessage(owner, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
        } else {
            DrawFocusRect(dc, &r);
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(box.hwnd, &ps);
}

LRESULT onEraseBackground(ListBox& box, HDC dc) {
    HBRUSH background = GetControlBrush(box.hwnd, dc, CTLCOLOR_LISTBOX);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    RECT r;
    GetClientRect(box.hwnd, &r);
    FillRect(dc, &r, background);
    // Tells the system that the background is done and needs no further erasing.
    return TRUE;
}

// ---- items ------------------------------------------------------------------------------------

LRESULT addItem(ListBox& box, int index, LPARAM lParam, bool sorted) {
    if (box.model.full()) {
        notify(box, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    ListBoxItem item;
    if (box.hasStrings()) {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        item.text = text ? text : "";
    } else {
        item.data = DWORD(lParam);
    }
    item.height = box.itemHeight;
    int at;
    try {
        if (sorted) {
            // Lists with strings sort by text without regard to case; lists of plain values cannot
            // be ordered here, so the owner compares them.
            if (box.hasStrings())
                at = box.model.insertSorted(std::move(item), [&](const ListBoxItem& n, int e) {
                    return lstrcmpi(n.text.c_str(), box.model.item(e).text.c_str());
                });
            else
                at = box.model.insertSorted(std::move(item), [&](const ListBoxItem& n, int e) {
                    return compareThroughOwner(box, n, e);
                });
        } else {
            at = box.model.insert(index, std::move(item));
        }
    } catch (const std::bad_alloc&) {
        notify(box, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    if (at < 0) return LB_ERR;
    // Asked only once the item is in the list, because WM_MEASUREITEM carries its index and data.
    // Until then the row has the default height.
    if (box.variable()) box.model.item(at).height = measure(box, at);
    // The first item added takes the caret, so that the keyboard has a row to start from. It is
    // not selected by this.
    if (box.model.caret() < 0) box.model.setCaret(at);
    afterStructureChange(box);
    return at;
}

LRESULT deleteItem(ListBox& box, int index) {
    if (!box.model.valid(index)) return LB_ERR;
    // The owner is told while the item still exists, so that it can free what the data refers to.
    sendDeleteItem(box, index);
    box.model.erase(index);
    afterStructureChange(box);
    return box.model.count();
}

void resetContent(ListBox& box) {
    // From the last row to the first, and before clear(), since each message reads the data of its
    // item.
    for (int i = box.model.count() - 1; i >= 0; --i)
        sendDeleteItem(box, i);
    box.model.clear();
    afterStructureChange(box);
}

// The caller's buffer must have room for the text and its terminating zero, one byte more than the
// length returned. A list without strings writes the item's DWORD value instead, with no
// terminator.
LRESULT getText(ListBox& box, int index, LPSTR buffer) {
    if (!box.model.valid(index) || !buffer) return LB_ERR;
    const ListBoxItem& it = box.model.item(index);
    if (!box.hasStrings()) {
        std::memcpy(buffer, &it.data, sizeof(DWORD));
        return LRESULT(sizeof(DWORD));
    }
    std::memcpy(buffer, it.text.c_str(), it.text.size() + 1);
    return LRESULT(it.text.size());
}

LRESULT find(ListBox& box, int after, LPARAM lParam, bool exact) {
    if (box.hasStrings()) {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        int found = box.model.findPrefix(after, text ? text : "", exact);
        return found < 0 ? LB_ERR : found;
    }
    int n = box.model.count();
    for (int k = 0; k < n; ++k) {
        // Starts behind `after` and wraps round, so `after` itself is tried last: with 5 items and
        // after 3 the order is 4, 0, 1, 2, 3. An index out of range starts at 0.
        int i = ((after < 0 || after >= n ? 0 : after + 1) + k) % n;
        if (box.model.item(i).data == DWORD(lParam)) return i;
    }
    return LB_ERR;
}

// ---- selection moves (keyboard and mouse) ----------------------------------------------------

enum class Move : std::uint8_t { Plain, Extend, CaretOnly };

// Moves the caret to `index` and selects as the list's kind and the modifiers say.
void moveTo(ListBox& box, int index, Move how) {
    ListBoxModel& m = box.model;
    if (!m.valid(index)) return;
    // Kept before the caret moves: it serves as the anchor when there is none yet, and its row
    // must lose the focus rectangle.
    int oldCaret = m.caret();
    bool changed = false;
    m.setCaret(index);
    switch (m.mode()) {
    case SelectionMode::Single: changed = m.selectOnly(index); break;
    // Only the caret moves in a multiple-selection list; selecting is left to toggleCaret.
    case SelectionMode::Multiple: break;
    case SelectionMode::Extended:
        if (how == Move::Extend) {
            if (m.anchor() < 0) m.setAnchor(oldCaret >= 0 ? oldCaret : index);
            // The range is built anew from the anchor each time, so it can shrink as well as grow:
            // with anchor 2, going from row 7 back to row 4 leaves 2 to 4 selected.
            changed = m.clearSelection();
            changed |= m.setRange(m.anchor(), index, true);
        } else if (how == Move::Plain) {
            m.setAnchor(index);
            changed = m.selectOnly(index);
        }
        break;
    }
    // In extended mode many rows may change at once, so the whole list is redrawn; in the other
    // modes without a change only the old and new caret rows are.
    if (changed || box.model.mode() == SelectionMode::Extended)
        invalidateAll(box);
    else {
        invalidateRow(box, oldCaret);
        invalidateRow(box, index);
    }
    ensureShown(box, index);
    // Sent last, when the model and the view are up to date, because the owner may query or change
    // the list from within it.
    if (changed) notify(box, LBN_SELCHANGE);
}

void toggleCaret(ListBox& box) {
    ListBoxModel& m = box.model;
    int c = m.caret();
    if (!m.valid(c) || m.mode() == SelectionMode::Single) return;
    m.setSelected(c, !m.isSelected(c));
    // A later Shift+click or Shift+arrow then extends from the row toggled here.
    m.setAnchor(c);
    invalidateRow(box, c);
    notify(box, LBN_SELCHANGE);
}

// Gives the row a navigation key leads to, or -1 for other keys, which onKeyDown then ignores. The
// key range tested first takes in the arrows and both page keys; Home and End are left out, so
// they go to their own row even when nothing is selected yet.
int keyTarget(ListBox& box, int vk) {
    ListBoxModel& m = box.model;
    int c = m.caret();
    // Without a selection the first arrow selects the row with the caret.
    if (box.single() && m.current() < 0 && m.hasRoom(c) && vk >= VK_PRIOR && vk <= VK_DOWN && vk != VK_HOME &&
        vk != VK_END)
        return c;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: return m.step(c, -1);
    case VK_DOWN:
    case VK_RIGHT: return m.step(c, 1);
    case VK_PRIOR: return m.pageUp(c);
    case VK_NEXT: return m.pageDown(c);
    case VK_HOME: return m.first();
    case VK_END: return m.last();
    default: return -1;
    }
}

void onKeyDown(ListBox& box, int vk) {
    if (box.style & LBS_WANTKEYBOARDINPUT) {
        // The owner sees the key first. An answer of -2 means that it has dealt with the key; a
        // valid row becomes the caret, and the key then acts from that row; other answers leave
        // the usual handling. Without a caret the question names row 0.
        LRESULT r = SendMessage(box.owner(), WM_VKEYTOITEM, WPARAM(vk),
                                MAKELPARAM(box.hwnd.value(), WORD(std::max(box.model.caret(), 0))));
        if (r == -2) return;
        if (r >= 0 && box.model.valid(int(r))) box.model.setCaret(int(r));
    }
    // In a drop-down list these two keys end the choice, and what happens next is up to the combo
    // box.
    if (box.combo && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        notify(box, vk == VK_RETURN ? kComboListPicked : kComboListCancelled);
        return;
    }
    int target = keyTarget(box, vk);
    if (target < 0) return;
    bool shift = user::keyDown(VK_SHIFT), control = user::keyDown(VK_CONTROL);
    Move how = Move::Plain;
    if (box.model.mode() == SelectionMode::Extended)
        how = shift ? Move::Extend : control ? Move::CaretOnly : Move::Plain;
    moveTo(box, target, how);
}

void onChar(ListBox& box, char c) {
    // Without strings there is nothing to search by letter, so the owner names the row for the
    // character. An answer that is not a valid row leaves the caret where it is.
    if ((box.style & LBS_WANTKEYBOARDINPUT) && !box.hasStrings()) {
        LRESULT r = SendMessage(box.owner(), WM_CHARTOITEM, WPARAM(static_cast<unsigned char>(c)),
                                MAKELPARAM(box.hwnd.value(), WORD(std::max(box.model.caret(), 0))));
        if (r >= 0 && box.model.valid(int(r))) moveTo(box, int(r), Move::Plain);
        return;
    }
    if (c == ' ' && !box.single()) {
        // In extended mode the space bar alone selects just the caret row. With Ctrl, and in
        // multiple mode, it toggles the row and leaves the others as they are.
        if (box.model.mode() == SelectionMode::Extended && !user::keyDown(VK_CONTROL)) {
            moveTo(box, box.model.caret(), Move::Plain);
            return;
        }
        toggleCaret(box);
        return;
    }
    // The cast matters for accented letters, which are negative where char is signed and would be
    // dropped as control characters.
    if (!box.hasStrings() || static_cast<unsigned char>(c) < ' ') return;
    int start = box.model.caret();
    // Searching from the caret lets a repeated letter go on to further matches. Matches that the
    // model has no room for are passed over, and the count of tries ends the search when there are
    // no others.
    for (int tries = 0; tries < box.model.count(); ++tries) {
        int found = box.model.findPrefix(start, std::string(1, c), false);
        if (found < 0) return;
        if (box.model.hasRoom(found)) {
            moveTo(box, found, Move::Plain);
            return;
        }
        start = found;
    }
}

// Mouse rows: a point above or below the view picks the row beyond the edge, scrolling to it.
int rowForMouse(ListBox& box, int y) {
    ListBoxModel& m = box.model;
    if (m.count() == 0) return -1;
    // During a drag the next row beyond the edge is returned, and showing it scrolls the list by a
    // step for each mouse message.
    if (y < 0) return m.step(m.top(), -1);
    if (y >= m.viewHeight()) return m.step(m.lastShown(), 1);
    int row = m.rowAt(y);
    // Inside the view but below the last item, the last row is meant.
    return row >= 0 ? row : m.last();
}

void onButtonDown(ListBox& box, int x, int y, WPARAM keys) {
    RECT client;
    GetClientRect(box.hwnd, &client);
    if (box.combo) {
        POINT p{SHORT(x), SHORT(y)};
        // A press can arrive here with a point outside the list, and in a drop-down list that
        // closes it without a choice.
        if (!PtInRect(&client, p)) {
            notify(box, kComboListCancelled);
            return;
        }
    } else if (GetFocus() != box.hwnd) {
        SetFocus(box.hwnd);
        if (!IsWindow(box.hwnd)) return;
    }
    int row = box.model.rowAt(y);
    if (row < 0) {
        // A press on the empty area below the rows selects nothing, but tracking starts, so
        // dragging up onto a row still works. A drop-down list takes no capture here.
        if (!box.combo) SetCapture(box.hwnd);
        box.tracking = !box.combo;
        return;
    }
    ListBoxModel& m = box.model;
    bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
    switch (m.mode()) {
    case SelectionMode::Single: moveTo(box, row, Move::Plain); break;
    case SelectionMode::Multiple:
        m.setCaret(row);
        toggleCaret(box);
        break;
    case SelectionMode::Extended:
        // Ctrl is remembered from the moment of the press; releasing it during the drag does not
        // change whether the drag adds to the selection.
        box.trackAdds = control;
        if (shift) {
            int oldCaret = m.caret();
            // Without an anchor the range begins at the previous caret, or at the clicked row if
            // there was none.
            if (m.anchor() < 0) m.setAnchor(oldCaret >= 0 ? oldCaret : row);
            // Shift alone replaces the selection by the range, while Shift with Ctrl adds the
            // range to it.
            if (!control) m.clearSelection();
            m.setRange(m.anchor(), row, true);
            m.setCaret(row);
            invalidateAll(box);
            notify(box, LBN_SELCHANGE);
        } else if (control) {
            m.setCaret(row);
            toggleCaret(box);
        } else {
            moveTo(box, row, Move::Plain);
        }
        break;
    }
    if (!IsWindow(box.hwnd)) return;
    box.tracking = true;
    if (!box.combo) SetCapture(box.hwnd);
}

void onMouseMove(ListBox& box, int y) {
    if (!box.tracking && !box.combo) return;
    if (box.combo && !box.tracking) {
        // A dropped-down list follows the mouse over it.
        int row = box.model.rowAt(y);
        if (row >= 0 && row != box.model.caret()) moveTo(box, row, Move::Plain);
        return;
    }
    int row = rowForMouse(box, y);
    // Moves within the same row are ignored, so the owner does not get a stream of equal
    // LBN_SELCHANGE messages.
    if (row < 0 || row == box.model.caret()) return;
    ListBoxModel& m = box.model;
    switch (m.mode()) {
    case SelectionMode::Single: moveTo(box, row, Move::Plain); break;
    case SelectionMode::Multiple: break;
    case SelectionMode::Extended: {
        // The drag selects from the anchor to the row under the mouse.
        if (!box.trackAdds) m.clearSelection();
        m.setRange(m.anchor(), row, true);
        m.setCaret(row);
        ensureShown(box, row);
        invalidateAll(box);
        notify(box, LBN_SELCHANGE);
        break;
    }
    }
}

void onButtonUp(ListBox& box, int x, int y) {
    bool wasTracking = box.tracking;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back to this window. The old
    // value is kept for the drop-down case below.
    box.tracking = false;
    if (!box.combo) {
        if (GetCapture() == box.hwnd) ReleaseCapture();
        return;
    }
    RECT client;
    GetClientRect(box.hwnd, &client);
    POINT p{SHORT(x), SHORT(y)};
    // A choice needs both a tracked press and a release inside the list. A release outside sends
    // nothing, so the list stays as it is.
    if (wasTracking && PtInRect(&client, p)) notify(box, kComboListPicked);
}

void onVScroll(ListBox& box, UINT code, int position) {
    ListBoxModel& m = box.model;
    switch (code) {
    case SB_LINEUP: setTop(box, m.step(m.top(), -1)); break;
    case SB_LINEDOWN: setTop(box, m.step(m.top(), 1)); break;
    case SB_PAGEUP: setTop(box, m.pageUp(m.top())); break;
    case SB_PAGEDOWN: setTop(box, m.pageDown(m.top())); break;
    case SB_THUMBTRACK:
    // The position is a row index, since updateScrollBar sets the range from 0 to the last
    // possible top row.
    case SB_THUMBPOSITION: setTop(box, position); break;
    case SB_TOP: setTop(box, 0); break;
    case SB_BOTTOM: setTop(box, m.maxTop()); break;
    default: break;
    }
}

// ---- LB_DIR -----------------------------------------------------------------------------------

bool matchesPattern(const char* pattern, const char* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            // A row of stars means the same as one, and collapsing it avoids needless recursion.
            while (pattern[1] == '*')
                ++pattern;
            if (!pattern[1]) return true;
            for (const char* n = name; *n; ++n)
                if (matchesPattern(pattern + 1, n)) return true;
            // "*.*" also matches names without a dot, as users of these patterns expect.
            return std::strcmp(pattern + 1, ".*") == 0;
        }
        if (!*name) return false;
        if (*pattern != '?' && AnsiUpper(*pattern) != AnsiUpper(*name)) return false;
    }
    return *name == 0;
}

// Fills the list from a directory and returns the index of the last item added, or LB_ERR when
// there was none. An empty request means "*.*" in the current directory.
LRESULT listDirectory(ListBox& box, UINT attributes, LPCSTR request) {
    namespace fs = std::filesystem;
    std::string path = request && *request ? request : "*.*";
    std::string directory = ".";
    std::string pattern = path;
    if (auto slash = path.find_last_of('/'); slash != std::string::npos) {
        directory = slash == 0 ? "/" : path.substr(0, slash);
        pattern = path.substr(slash + 1);
    }
    std::error_code ec;
    fs::directory_iterator it(directory, ec), end;
    if (ec) return LB_ERR;
    std::vector<std::string> names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        bool isDirectory = it->is_directory(ec);
        bool hidden = !name.empty() && name[0] == '.';
        // Names that begin with a dot count as hidden and need DDL_HIDDEN, directories as well as
        // files.
        if (hidden && !(attributes & DDL_HIDDEN)) continue;
        // Directories are listed in brackets whatever the pattern says; only files are matched
        // against it. With DDL_EXCLUSIVE files are left out.
        if (isDirectory) {
            if (attributes & DDL_DIRECTORY) names.push_back("[" + name + "]");
        } else if (!(attributes & DDL_EXCLUSIVE) && matchesPattern(pattern.c_str(), name.c_str())) {
            names.push_back(name);
        }
    }
    // The iterator does not report the parent directory, so it is added by hand, except at the
    // root, which has none.
    if ((attributes & DDL_DIRECTORY) && directory != "/") names.push_back("[..]");
    LRESULT last = LB_ERR;
    for (const std::string& n : names) {
        bool sorted = (box.style & LBS_SORT) != 0;
        last = addItem(box, -1, LPARAM(n.c_str()), sorted);
        if (last < 0) break;
    }
    return last;
}

// ---- the window procedure ---------------------------------------------------------------------

LRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs) {
    auto box = std::make_unique<ListBox>(hwnd, DWORD(cs ? cs->style : GetWindowLong(hwnd, GWL_STYLE)));
    ListBox& b = *box;
    // Stored before the owner is asked for a height below, so that messages it sends back to this
    // window find the box. The reference b stays good, since the move passes on only the pointer.
    boxes()[hwnd.value()] = std::move(box);
    b.font = HFONT(GetStockObject(SYSTEM_FONT));
    b.itemHeight = textHeight(hwnd, b.font);
    // Fixed owner-drawn rows are measured once, here. Variable rows are measured one by one in
    // addItem.
    if (b.style & LBS_OWNERDRAWFIXED) b.itemHeight = std::max(1, measure(b, 0));
    RECT r;
    GetClientRect(hwnd, &r);
    // The height at creation is the first one asked for; fitToWholeRows works from it until a
    // WM_SIZE from outside brings another.
    b.askedClientHeight = r.bottom - r.top;
    b.model.setViewHeight(r.bottom - r.top);
    if (b.style & LBS_NOREDRAW) DefWindowProc(hwnd, WM_SETREDRAW, FALSE, 0);
    updateScrollBar(b);
    return 0;
}

LRESULT itemMessage(ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxModel& m = box.model;
    // Read as a signed word, so that -1 passed as 0xFFFF still means "none" or "from the start".
    int index = int(SHORT(WORD(wParam)));
    switch (message) {
    case LB_ADDSTRING: return addItem(box, -1, lParam, (box.style & LBS_SORT) != 0);
    case LB_INSERTSTRING: return addItem(box, index, lParam, false);
    case LB_DELETESTRING: return deleteItem(box, index);
    case LB_RESETCONTENT: resetContent(box); return 0;
    case LB_GETCOUNT: return m.count();
    case LB_GETTEXT: return getText(box, index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        if (!m.valid(index)) return LB_ERR;
        return box.hasStrings() ? LRESULT(m.item(index).text.size()) : LRESULT(sizeof(DWORD));
    case LB_GETITEMDATA: return m.valid(index) ? LRESULT(m.item(index).data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!m.valid(index)) return LB_ERR;
        m.item(index).data = DWORD(lParam);
        return 0;
    case LB_SETCURSEL: {
        if (!box.single()) return LB_ERR;
        // An index that is not valid, such as -1, clears the selection and returns LB_ERR, so that
        // return value does not mean that nothing happened.
        if (!m.valid(index)) {
            if (m.selectOnly(-1)) invalidateAll(box);
            return LB_ERR;
        }
        int old = m.current();
        m.selectOnly(index);
        m.setCaret(index);
        // No LBN_SELCHANGE is sent on this path: the program made the change itself.
        invalidateRow(box, old);
        invalidateRow(box, index);
        ensureShown(box, index);
        return index;
    }
    case LB_GETCURSEL:
        if (box.single()) return m.current() >= 0 ? m.current() : LB_ERR;
        // With several rows selectable there is no single current one, so the caret row is
        // returned.
        return m.caret() >= 0 ? m.caret() : LB_ERR;
    case LB_SETSEL: {
        if (box.single()) return LB_ERR;
        // Here the index is in lParam and wParam is the on or off flag, unlike most messages of
        // this switch; -1 applies the flag to all rows.
        int which = int(SHORT(WORD(lParam)));
        bool on = wParam != 0;
        if (which == -1)
            m.setRange(0, m.count() - 1, on);
        else if (!m.valid(which))
            return LB_ERR;
        else
            m.setSelected(which, on);
        invalidateAll(box);
        return 0;
    }
    case LB_GETSEL: return m.valid(index) ? (m.isSelected(index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: return box.single() ? LB_ERR : m.selectedCount();
    case LB_GETSELITEMS: {
        if (box.single()) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int room = int(wParam), n = 0;
        for (int i : m.selectedItems()) {
            // Stops at the room the caller gave, so with more rows selected only the first of them
            // are copied and counted.
            if (n >= room) break;
            if (out) out[n] = i;
            ++n;
        }
        return n;
    }
    case LB_SELITEMRANGE: {
        if (box.single()) return LB_ERR;
        m.setRange(LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam)), wParam != 0);
        invalidateAll(box);
        return 0;
    }
    case LB_SELECTSTRING: {
        LRESULT found = find(box, index, lParam, false);
        if (found < 0) return LB_ERR;
        if (box.single())
            itemMessage(box, LB_SETCURSEL, WPARAM(found), 0);
        else {
            // In a list with several selections the match only gets the caret; the selection stays
            // as it was.
            m.setCaret(int(found));
            ensureShown(box, int(found));
            invalidateAll(box);
        }
        return found;
    }
    case LB_FINDSTRING: return find(box, index, lParam, false);
    case LB_FINDSTRINGEXACT: return find(box, index, lParam, true);
    case LB_GETTOPINDEX: return m.top();
    case LB_SETTOPINDEX:
        if (!m.valid(index) && m.count() > 0) return LB_ERR;
        setTop(box, index);
        return 0;
    case LB_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        // Row 0 of an empty list is allowed and gives the place where the focus rectangle is
        // drawn.
        if (!r || (!m.valid(index) && !(index == 0 && m.count() == 0))) return LB_ERR;
        *r = rowRect(box, index);
        return 1;
    }
    case LB_SETCARETINDEX:
        if (!m.valid(index)) return LB_ERR;
        // The old row is invalidated while the model still knows it as the caret.
        invalidateRow(box, m.caret());
        if (box.single()) itemMessage(box, LB_SETCURSEL, WPARAM(index), 0);
        m.setCaret(index);
        invalidateRow(box, index);
        ensureShown(box, index);
        return 0;
    case LB_GETCARETINDEX: return m.caret() >= 0 ? m.caret() : 0;
    case LB_SETITEMHEIGHT: {
        int h = int(SHORT(WORD(lParam)));
        if (h < 0 || h > kMaxItemHeight) return LB_ERR;
        if (box.variable()) {
            if (!m.valid(index)) return LB_ERR;
            m.item(index).height = h;
        } else {
            // A height of 0 is allowed for one variable row, but not for fixed rows, where it
            // would hide all items and leave no height to fit the window by.
            if (h == 0) return LB_ERR;
            // Kept for items added later, which take their height from here.
            box.itemHeight = h;
            for (int i = 0; i < m.count(); ++i)
                m.item(i).height = h;
        }
        afterStructureChange(box);
        fitToWholeRows(box);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if (box.variable())
            return m.valid(index) ? m.item(index).height : (m.count() ? LB_ERR : box.itemHeight);
        return box.itemHeight;
    case LB_DIR: return listDirectory(box, UINT(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_SETTABSTOPS:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH: return TRUE;
    case LB_GETHORIZONTALEXTENT: return 0;
    default: return DefWindowProc(box.hwnd, message, wParam, lParam);
    }
}

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup, because the box does not exist until onCreate has made it.
    if (message == WM_CREATE) {
        onCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    }
    ListBox* box = boxOf(hwnd);
    if (!box) return DefWindowProc(hwnd, message, wParam, lParam);
    // Read as signed words: with the mouse captured, a point left of or above the window is
    // negative, and 0xFFFB must become -5.
    int x = SHORT(LOWORD(DWORD(lParam))), y = SHORT(HIWORD(DWORD(lParam)));
    switch (message) {
    case WM_NCDESTROY:
        // The owner gets its delete messages while the items still exist. After the erase `box`
        // points to nothing, so only hwnd is used below.
        for (int i = box->model.count() - 1; i >= 0; --i)
            sendDeleteItem(*box, i);
        boxes().erase(hwnd.value());
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        // A size set by fitToWholeRows is not a height asked for from outside and must not replace
        // it. The view height below follows the real size in both cases.
        if (!box->fitting) box->askedClientHeight = HIWORD(DWORD(lParam));
        box->model.setViewHeight(HIWORD(DWORD(lParam)));
        afterStructureChange(*box);
        fitToWholeRows(*box);
        return 0;
    case WM_PAINT: onPaint(*box); return 0;
    case WM_ERASEBKGND: return onEraseBackground(*box, HDC(WORD(wParam)));
    case WM_SETFOCUS:
        // Set before the caret row is invalidated, because drawing reads it to decide on the focus
        // rectangle.
        box->focused = true;
        invalidateRow(*box, box->model.caret());
        notify(*box, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        box->focused = false;
        invalidateRow(*box, box->model.caret());
        notify(*box, LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return kDlgcWantArrows | kDlgcWantChars;
    case WM_KEYDOWN: onKeyDown(*box, int(wParam)); return 0;
    case WM_CHAR: onChar(*box, char(wParam)); return 0;
    case WM_LBUTTONDOWN: onButtonDown(*box, x, y, wParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(*box, y); return 0;
    case WM_LBUTTONUP: onButtonUp(*box, x, y); return 0;
    case WM_LBUTTONDBLCLK:
        if (box->combo) return 0;
        // The second press counts as an ordinary press first, so the row is selected before the
        // owner hears of the double-click.
        onButtonDown(*box, x, y, wParam);
        // Looked up again by handle, because the owner may have destroyed the list while handling
        // the messages of the press. The empty area gives no double-click.
        if (boxOf(hwnd) && box->model.rowAt(y) >= 0) notify(*box, LBN_DBLCLK);
        return 0;
    // Ends a drag when another window takes the mouse, so later moves no longer select.
    case WM_CAPTURECHANGED: box->tracking = false; return 0;
    case WM_MOUSEACTIVATE:
        if (box->combo) return MA_NOACTIVATE; // the combo box keeps the activation and the focus
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_VSCROLL: onVScroll(*box, UINT(wParam), int(LOWORD(DWORD(lParam)))); return 0;
    case WM_MOUSEWHEEL: {
        // 120 is one notch of the wheel, and each notch scrolls three rows: -240 gives -2 and six
        // rows down. A movement smaller than a notch does nothing.
        int notches = SHORT(HIWORD(DWORD(wParam))) / 120;
        for (int i = 0; i < 3 * std::abs(notches); ++i)
            onVScroll(*box, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    }
    case WM_SETREDRAW: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        // Brings the scroll bar and the rows up to date with changes made while drawing was off.
        if (wParam) {
            updateScrollBar(*box);
            invalidateAll(*box);
        }
        return r;
    }
    case WM_SETFONT:
        box->font = HFONT(WORD(wParam));
        // The row height of an owner-drawn list comes from its owner, so a new font leaves it
        // alone. Otherwise all rows, and the default for later ones, take the height of the new
        // font.
        if (!box->ownerDraw()) {
            box->itemHeight = textHeight(hwnd, box->font ? box->font : HFONT(GetStockObject(SYSTEM_FONT)));
            for (int i = 0; i < box->model.count(); ++i)
                box->model.item(i).height = box->itemHeight;
            afterStructureChange(*box);
            fitToWholeRows(*box);
        }
        // The low word of lParam says whether the caller wants a redraw at once.
        if (LOWORD(DWORD(lParam))) invalidateAll(*box);
        return 0;
    case WM_GETFONT: return box->font.value();
    case WM_ENABLE: invalidateAll(*box); return 0;
    default: return itemMessage(*box, message, wParam, lParam);
    }
}

} // namespace

// To be called once the list window exists, since the box is made in WM_CREATE. From then on
// messages go to the combo box instead of the parent. A handle that is not a list box is ignored.
void markComboList(HWND list, HWND combo) {
    if (ListBox* box = boxOf(list)) box->combo = combo;
}

// Lets the combo box hand over a button press that began outside the list: with tracking on,
// moving selects rows, and releasing inside the list picks one.
void setComboListTracking(HWND list, bool tracking) {
    if (ListBox* box = boxOf(list)) box->tracking = tracking;
}

void registerListBoxClass() {
    WNDCLASS wc;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all, and so for LBN_DBLCLK.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_PARENTDC;
    wc.lpfnWndProc = listBoxProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "ListBox";
    RegisterClass(&wc);
}

} // namespace user::controls
