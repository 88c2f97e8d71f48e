// The "ComboBox" class: a selection field (CBS_DROPDOWNLIST) or an edit field (CBS_DROPDOWN)
// with a button that drops down a list. The list is a "ListBox" popup owned by the combo box,
// shown below it while dropped; the combo box keeps the focus and hands it the keys.
//
// As classic, the height given at creation is the height with the list dropped down: the combo
// box makes itself as high as its field and keeps the rest for the list.
#include <algorithm>
#include <unordered_map>

#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/user/controls/listbox_internal.h"
#include "platform/user/window_internal.h"

namespace user::controls {

namespace {

constexpr LRESULT kDlgcWantArrows = 0x0001;
constexpr LRESULT kDlgcWantChars = 0x0080;
constexpr int kEditGap = 2; // between the edit field and the button of a CBS_DROPDOWN

// The state of one combo box, from WM_CREATE to WM_NCDESTROY. `edit` is null for a
// CBS_DROPDOWNLIST, and much of the code tests it to tell the two kinds apart. The font is
// borrowed: it is never deleted here.
struct Combo {
    HWND hwnd;
    DWORD style = 0;
    HWND list;
    HWND edit;
    // The edit field's own window procedure, to which editSubclassProc hands on what it does not
    // use.
    WNDPROC editProc = nullptr;
    int fieldHeight = 0;
    // The greatest height of the list; a list with few items drops down shorter.
    int dropHeight = 0;
    bool dropped = false;
    // Set when the combo box itself holds the focus; with an edit field the focus goes there and
    // this stays false.
    bool focused = false;
    bool pressed = false; // the button shows pushed
    HFONT font;

    // The low two style bits hold the kind. CBS_SIMPLE is given an edit field too, and the same
    // drop-down list.
    bool editable() const { return (style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE; }
    UINT id() const { return UINT(GetDlgCtrlID(hwnd)); }
};

// Each Combo has its own heap block, so a reference held by a handler stays good while other combo
// boxes are created.
std::unordered_map<WORD, std::unique_ptr<Combo>>& combos() {
    static std::unordered_map<WORD, std::unique_ptr<Combo>> map;
    return map;
}

// Null before WM_CREATE has stored the Combo and after WM_NCDESTROY has erased it.
Combo* comboOf(HWND hwnd) {
    auto it = combos().find(hwnd.value());
    return it == combos().end() ? nullptr : it->second.get();
}

// The map is keyed by the combo box, so finding the owner of an edit field takes a search through
// the entries.
Combo* comboOfEdit(HWND edit) {
    for (auto& [key, c] : combos())
        if (c->edit == edit) return c.get();
    return nullptr;
}

void notify(Combo& c, UINT code) {
    if (HWND parent = GetParent(c.hwnd))
        SendMessage(parent, WM_COMMAND, WPARAM(c.id()), MAKELPARAM(c.hwnd.value(), WORD(code)));
}

// As wide as a vertical scroll bar, so the button lines up with the one in the list below it.
int buttonWidth() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT buttonRect(const Combo& c) {
    RECT r;
    GetClientRect(c.hwnd, &r);
    r.left = SHORT(r.right - buttonWidth());
    return r;
}

// Empty when nothing is selected, as LB_GETCURSEL is negative then. The buffer has one character
// more than the text for the terminator LB_GETTEXT writes, and the resize drops it again: "Red"
// takes 4 and ends as 3.
std::string selectionText(Combo& c) {
    int sel = int(SendMessage(c.list, LB_GETCURSEL, 0, 0));
    if (sel < 0) return {};
    int len = int(SendMessage(c.list, LB_GETTEXTLEN, WPARAM(sel), 0));
    if (len <= 0) return {};
    std::string text(std::size_t(len) + 1, '\0');
    SendMessage(c.list, LB_GETTEXT, WPARAM(sel), LPARAM(text.data()));
    text.resize(std::size_t(len));
    return text;
}

// The field shows the list's selection.
void showSelection(Combo& c) {
    // With an edit field the text is copied into it and fully selected, so that typing replaces
    // it. Without one the repaint below reads the selection anew.
    if (c.edit) {
        std::string text = selectionText(c);
        SetWindowText(c.edit, text.c_str());
        SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    InvalidateRect(c.hwnd, nullptr, FALSE);
}

// ---- drop-down ------------------------------------------------------------------------------

void closeUp(Combo& c) {
    if (!c.dropped) return;
    // Cleared before the capture is released and the list hidden: if either leads back here, the
    // nested call returns at once and CBN_CLOSEUP is sent a single time.
    c.dropped = false;
    c.pressed = false;
    setComboListTracking(c.list, false);
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
    InvalidateRect(c.hwnd, nullptr, FALSE);
    notify(c, CBN_CLOSEUP);
}

void dropDown(Combo& c, bool byMouse) {
    if (c.dropped) return;
    // Sent before the items are counted, so a parent that fills the list in its handler gets the
    // right height.
    notify(c, CBN_DROPDOWN);
    if (!IsWindow(c.hwnd)) return;
    RECT window;
    GetWindowRect(c.hwnd, &window);
    int count = int(SendMessage(c.list, LB_GETCOUNT, 0, 0));
    int itemHeight = int(SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0));
    // As high as the items need, plus 2 for the border, up to dropHeight. With items 16 high and
    // dropHeight 100, 3 items give 50 and 20 items give 100; an empty list is given room for one,
    // 18.
    int height = std::min(c.dropHeight, std::max(1, count) * itemHeight + 2);
    // One item must fit even if dropHeight is smaller, as it can be after CB_SETITEMHEIGHT.
    height = std::max(height, itemHeight + 2);
    int y = window.bottom;
    // On a screen 480 high, a list of 50 below a field from 440 to 464 would end at 514, so it
    // goes to 390 instead.
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = window.top - height; // no room below: above
    // SWP_NOACTIVATE here and SW_SHOWNOACTIVATE below leave the focus with the combo box, whose
    // loss of it would close the list.
    SetWindowPos(c.list, HWND_TOPMOST, window.left, y, window.right - window.left, height, SWP_NOACTIVATE);
    int sel = int(SendMessage(c.list, LB_GETCURSEL, 0, 0));
    if (sel >= 0) SendMessage(c.list, LB_SETTOPINDEX, WPARAM(sel), 0);
    ShowWindow(c.list, SW_SHOWNOACTIVATE);
    c.dropped = true;
    c.pressed = byMouse;
    setComboListTracking(c.list, byMouse);
    // With the capture, the list also hears of clicks outside itself. closeUp gives it back.
    SetCapture(c.list);
    InvalidateRect(c.hwnd, nullptr, FALSE);
}

// ---- painting -------------------------------------------------------------------------------

void drawButton(Combo& c, HDC dc) {
    RECT r = buttonRect(c);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    // The pressed look swaps the edges: shadow at the top and left, plain face at the bottom and
    // right.
    HBRUSH light = GetSysColorBrush(c.pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    HBRUSH dark = GetSysColorBrush(c.pressed ? COLOR_BTNFACE : COLOR_BTNSHADOW);
    RECT top{inner.left, inner.top, inner.right, SHORT(inner.top + 1)};
    RECT left{inner.left, inner.top, SHORT(inner.left + 1), inner.bottom};
    FillRect(dc, &top, light);
    FillRect(dc, &left, light);
    RECT bottom{inner.left, SHORT(inner.bottom - 1), inner.right, inner.bottom};
    RECT right{SHORT(inner.right - 1), inner.top, inner.right, inner.bottom};
    FillRect(dc, &bottom, dark);
    FillRect(dc, &right, dark);
    // The arrow over a short bar, as the Windows 3.1 combo button draws it.
    int shift = c.pressed ? 1 : 0;
    int cx = (r.left + r.right) / 2 + shift, cy = (r.top + r.bottom) / 2 - 2 + shift;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    for (int i = 0; i < 4; ++i) {
        // The rows are 7, 5, 3 and 1 pixels wide around cx. The bar is 7 wide again and follows
        // after one empty row.
        RECT row{SHORT(cx - 3 + i), SHORT(cy + i), SHORT(cx + 4 - i), SHORT(cy + i + 1)};
        FillRect(dc, &row, black);
    }
    RECT bar{SHORT(cx - 3), SHORT(cy + 5), SHORT(cx + 4), SHORT(cy + 6)};
    FillRect(dc, &bar, black);
}

void onPaint(Combo& c) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(c.hwnd, &ps);
    RECT client;
    GetClientRect(c.hwnd, &client);
    HBRUSH background = GetControlBrush(c.hwnd, dc, CTLCOLOR_LISTBOX);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    if (!c.edit) {
        // One pixel wider than the space left of the button, so that the two frames share a line
        // instead of making a double one. The button is drawn last, over it.
        RECT field{client.left, client.top, SHORT(client.right - buttonWidth() + 1), client.bottom};
        FillRect(dc, &field, background);
        FrameRect(dc, &field, GetSysColorBrush(COLOR_WINDOWFRAME));
        RECT text = field;
        InflateRect(&text, -2, -2);
        HFONT old = c.font ? SelectObject(dc, c.font) : HFONT();
        // While the list is down it shows the selection itself, so the field drops its highlight
        // and keeps just the focus rectangle.
        bool highlight = c.focused && !c.dropped;
        if (highlight) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF oldColor = SetTextColor(dc, GetSysColor(highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        int oldMode = SetBkMode(dc, TRANSPARENT);
        std::string s = selectionText(c);
        RECT textArea = text;
        textArea.left = SHORT(textArea.left + 1);
        // DT_NOPREFIX shows an "&" in an item as it is, instead of underlining the next letter.
        DrawText(dc, s.c_str(), int(s.size()), &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldColor);
        if (old) SelectObject(dc, old);
        if (c.focused) DrawFocusRect(dc, &text);
    } else {
        // The edit field is a child window that paints itself; what remains is the strip between
        // it and the button.
        RECT gap{SHORT(client.right - buttonWidth() - kEditGap), client.top,
                 SHORT(client.right - buttonWidth()), client.bottom};
        HBRUSH parentBrush = GetSysColorBrush(COLOR_WINDOW);
        FillRect(dc, &gap, parentBrush);
    }
    drawButton(c, dc);
    EndPaint(c.hwnd, &ps);
}

// ---- input ----------------------------------------------------------------------------------

void moveSelection(Combo& c, int vk) {
    int before = int(SendMessage(c.list, LB_GETCURSEL, 0, 0));
    SendMessage(c.list, WM_KEYDOWN, WPARAM(vk), 0); // the list's navigation, with LBN_SELCHANGE
    if (int(SendMessage(c.list, LB_GETCURSEL, 0, 0)) != before && !c.dropped) showSelection(c);
}

// Keys of the combo box (or of its edit field): true when the combo box used the key.
bool onKey(Combo& c, int vk, bool alt) {
    // Must come before the plain arrows below, else Alt+Down would move the selection instead of
    // opening the list.
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (c.dropped)
            closeUp(c);
        else
            dropDown(c, false);
        return true;
    }
    // Both keys just close the list; Escape does not bring back an earlier selection. With the
    // list closed they are not used, so the caller passes them on.
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        closeUp(c);
        return true;
    }
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: moveSelection(c, vk); return true;
    case VK_HOME:
    case VK_END:
        // In a closed combo box with an edit field, Home and End move the caret in the text, so
        // the edit field must get them.
        if (c.edit && !c.dropped) return false;
        moveSelection(c, vk);
        return true;
    default: return false;
    }
}

// Sits in front of the edit field's procedure so that keys typed there can also work the list. A
// key onKey used is swallowed; everything else goes to the original procedure.
LRESULT editSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Combo* c = comboOfEdit(hwnd);
    if (!c) return DefWindowProc(hwnd, message, wParam, lParam);
    WNDPROC base = c->editProc;
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
        onKey(*c, int(wParam), message == WM_SYSKEYDOWN))
        return 0;
    // Adds the wish for arrow keys to the edit field's own answer; without it a dialog could take
    // them to move between controls.
    if (message == WM_GETDLGCODE)
        return CallWindowProc(base, hwnd, message, wParam, lParam) | kDlgcWantArrows;
    return CallWindowProc(base, hwnd, message, wParam, lParam);
}

void onListCommand(Combo& c, UINT code) {
    switch (code) {
    // The field is brought up to date before the parent is told, so a CBN_SELCHANGE handler finds
    // field and list in agreement.
    case LBN_SELCHANGE:
        showSelection(c);
        notify(c, CBN_SELCHANGE);
        break;
    case kComboListPicked:
    case kComboListCancelled: closeUp(c); break;
    default: break;
    }
}

LRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs) {
    auto combo = std::make_unique<Combo>();
    Combo& c = *combo;
    c.hwnd = hwnd;
    c.style = DWORD(cs->style);
    // Stored before the children are created, because they may send messages to this window and
    // comboProc looks the Combo up for each. Moving the pointer leaves the object, and so `c`, in
    // place.
    combos()[hwnd.value()] = std::move(combo);
    c.font = HFONT(GetStockObject(SYSTEM_FONT));
    HDC dc = GetDC(hwnd);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(hwnd, dc);
    // Four pixels above and below the text: a font 16 high gives a field of 24. Measured once; a
    // later WM_SETFONT does not change it.
    c.fieldHeight = tm.tmHeight + 8;
    // What the given height leaves after the field, but at least three lines and the border. With
    // a field of 24, a height of 100 leaves 76; a height of 24 would leave 0 and gets 50.
    c.dropHeight = std::max(int(cs->cy) - c.fieldHeight, tm.tmHeight * 3 + 2);
    // LBS_NOTIFY is needed for LBN_SELCHANGE to reach onListCommand. A popup, unlike a child, is
    // not clipped to the combo box.
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    if (c.style & CBS_SORT) listStyle |= LBS_SORT;
    if (c.style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    if (c.style & CBS_NOINTEGRALHEIGHT) listStyle |= LBS_NOINTEGRALHEIGHT;
    c.list = CreateWindowEx(WS_EX_TOPMOST, "ListBox", "", listStyle, 0, 0, std::max(int(cs->cx), 10),
                            c.dropHeight, hwnd, HMENU(), cs->hInstance, nullptr);
    // A combo box cannot work without its list, and -1 makes the creation of the window fail.
    if (!c.list) return -1;
    markComboList(c.list, hwnd);
    if (c.editable()) {
        c.edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0,
                              std::max(0, int(cs->cx) - buttonWidth() - kEditGap), c.fieldHeight, hwnd,
                              HMENU(WORD(1001)), cs->hInstance, nullptr);
        // SetWindowLongPtr returns the procedure it replaces, which editSubclassProc needs for
        // every message it passes on.
        if (c.edit) c.editProc = WNDPROC(SetWindowLongPtr(c.edit, GWL_WNDPROC, LONG_PTR(editSubclassProc)));
    }
    SetWindowPos(hwnd, HWND(), 0, 0, cs->cx, c.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT comboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup, since this message is what creates the Combo.
    if (message == WM_CREATE) return onCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    Combo* cp = comboOf(hwnd);
    if (!cp) return DefWindowProc(hwnd, message, wParam, lParam);
    Combo& c = *cp;
    switch (message) {
    case WM_DESTROY:
        // The list is an owned popup, not a child, and is taken down here; the edit field is a
        // child and goes with the window.
        if (c.list) DestroyWindow(c.list);
        c.list = HWND();
        return 0;
    // Frees the Combo, so `c` must not be used after the erase.
    case WM_NCDESTROY: combos().erase(hwnd.value()); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: onPaint(c); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFOCUS:
        if (c.edit)
            SetFocus(c.edit);
        else {
            c.focused = true;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        notify(c, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (HWND(WORD(wParam)) == c.edit) return 0;
        c.focused = false;
        closeUp(c);
        InvalidateRect(hwnd, nullptr, FALSE);
        notify(c, CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return kDlgcWantArrows | kDlgcWantChars;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))};
        RECT b = buttonRect(c);
        // With an edit field just the button opens the list; without one a click anywhere in the
        // field does.
        if (c.edit && !PtInRect(&b, p)) return 0;
        // The focus is taken before the list drops down. If the edit field already has it, it
        // stays there, and so does the caret.
        if (GetFocus() != hwnd && GetFocus() != c.edit) SetFocus(hwnd);
        if (c.dropped)
            closeUp(c);
        else
            dropDown(c, true);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (onKey(c, int(wParam), message == WM_SYSKEYDOWN)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        // Without an edit field, typed characters go to the list, which may select an item by
        // them; the field is refreshed if the selection moved.
        if (!c.edit) {
            int before = int(SendMessage(c.list, LB_GETCURSEL, 0, 0));
            SendMessage(c.list, WM_CHAR, wParam, lParam);
            if (int(SendMessage(c.list, LB_GETCURSEL, 0, 0)) != before) showSelection(c);
        }
        return 0;
    case WM_COMMAND: {
        // The low word of lParam is the child's handle, the high word its code. Codes of the edit
        // field are passed on as CBN codes under the combo box's own id, so the parent never deals
        // with the inner windows.
        HWND from{LOWORD(DWORD(lParam))};
        UINT code = HIWORD(DWORD(lParam));
        if (from == c.list)
            onListCommand(c, code);
        else if (from == c.edit && code == EN_CHANGE)
            notify(c, CBN_EDITCHANGE);
        else if (from == c.edit && code == EN_UPDATE)
            notify(c, CBN_EDITUPDATE);
        return 0;
    }
    case WM_SETFONT:
        c.font = HFONT(WORD(wParam));
        if (c.list) SendMessage(c.list, WM_SETFONT, wParam, lParam);
        if (c.edit) SendMessage(c.edit, WM_SETFONT, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return c.font.value();
    case WM_SETTEXT:
        // The text of a combo box is that of its edit field. Without one it is the selected
        // item's, which cannot be set this way.
        if (c.edit) return SendMessage(c.edit, message, wParam, lParam);
        return CB_ERR;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (c.edit) return SendMessage(c.edit, message, wParam, lParam);
        std::string s = selectionText(c);
        if (message == WM_GETTEXTLENGTH) return LRESULT(s.size());
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        int size = int(wParam);
        if (!buffer || size <= 0) return 0;
        // Leaves room for the terminator: a buffer of 4 receives "Gre" of "Green" and a zero, and
        // 3 is returned.
        int n = std::min(size - 1, int(s.size()));
        std::copy_n(s.begin(), n, buffer);
        buffer[n] = 0;
        return n;
    }
    case WM_ENABLE:
        if (c.edit) EnableWindow(c.edit, wParam != 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    // ---- combo box messages ----
    case CB_ADDSTRING: return SendMessage(c.list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(c.list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        LRESULT r = SendMessage(c.list, LB_DELETESTRING, wParam, lParam);
        // The deleted item may have been the selected one; the field is then emptied.
        showSelection(c);
        return r;
    }
    case CB_RESETCONTENT:
        SendMessage(c.list, LB_RESETCONTENT, 0, 0);
        if (c.edit) SetWindowText(c.edit, "");
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT: return SendMessage(c.list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(c.list, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT r = SendMessage(c.list, LB_SETCURSEL, wParam, 0);
        showSelection(c);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = SendMessage(c.list, LB_SELECTSTRING, wParam, lParam);
        // A search that finds nothing leaves the field as it is.
        if (r >= 0) showSelection(c);
        return r;
    }
    case CB_GETLBTEXT: return SendMessage(c.list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(c.list, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return SendMessage(c.list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(c.list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(c.list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessage(c.list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT: return SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0);
    // Changes the items of the list; the height of the field stays as it was computed at creation.
    case CB_SETITEMHEIGHT: return SendMessage(c.list, LB_SETITEMHEIGHT, 0, lParam);
    case CB_DIR: return SendMessage(c.list, LB_DIR, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            dropDown(c, false);
        else
            closeUp(c);
        return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return CB_ERR;
        GetWindowRect(hwnd, r);
        // Reports the full height the list may take, whether or not it is down: a field from 100
        // to 124 with a dropHeight of 76 gives a bottom of 200.
        r->bottom = SHORT(r->bottom + c.dropHeight);
        return CB_OKAY;
    }
    case CB_LIMITTEXT: return c.edit ? SendMessage(c.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL: return c.edit ? SendMessage(c.edit, EM_SETSEL, 0, lParam) : CB_ERR;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

// The "ListBox" and "Edit" classes must also exist by the time a combo box is created, because
// onCreate builds its parts from them.
void registerComboBoxClasses() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_PARENTDC;
    wc.lpfnWndProc = comboProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "ComboBox";
    RegisterClass(&wc);
}

} // namespace user::controls
