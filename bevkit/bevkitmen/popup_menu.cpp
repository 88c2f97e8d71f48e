// The 3D popup menu window. Each popup keeps a private copy of its record in a memory block
// named by its window word; the items are read from the platform menu by position and laid out
// in MenuFont. A submenu is a popup of its own, owned by its parent popup; a choice travels up
// the cascade as posted WM_COMMAND messages, each popup passing it on and destroying itself.
#include <algorithm>
#include <vector>

#include "platform/memory.h"
#include "platform/module.h"
#include "platform/user.h"

#include "bevkit/bevkit_internal.h"
#include "bevkit/bevkitmen/menu3d.h"
#include "bevkit/bevkitmen/menu_entries.h"
#include "bevkit/popups.h"

using namespace bevkit;

namespace {

// Shows a platform menu in a window that lays its items out afresh at each paint and mouse event;
// the record in window word 0 keeps what lasts, such as width, highlighted position and open
// submenu. A press or a drag moves the highlight, and reaching an item with a submenu opens
// another popup whose hwndParent is this window. Releasing on a plain item posts its command to
// hwndParent and destroys the popup, and onCommand repeats that one level up until the caller's
// window gets it. Locks and DCs are given back before DestroyWindow, because onDestroy runs inside
// that call.
constexpr char kPopupMenuClass[] = "BEVKITPopupMenu3D";
constexpr int kFirstItemTop = 3;
constexpr int kTextLeft = 14;

struct ItemLayout {
    MenuEntry entry;
    int top = 0;
    int height = 0;
    COLORREF colour = RGB(0, 0, 0);
    SHORT style = 0;
};

struct MenuLayout {
    std::vector<ItemLayout> items;
    int letterHeight = 0; // of "A" in style 0
    int width = 0;        // the widest item that is not a separator
    int height = 0;       // of the window: top(n) + 2
};

// Measured on `hdc` with MenuFont selected.
MenuLayout layoutMenu(HDC hdc, const _MENU3D& md) {
    MenuLayout layout;
    layout.letterHeight = GLText3DHeight(hdc, "A", 0);
    int top = kFirstItemTop;
    int count = menuEntryCount(md.hmenu);
    for (int i = 0; i < count; ++i) {
        ItemLayout item;
        item.entry = menuEntry(md.hmenu, i);
        if (md.mi) {
            // Read at each layout through a pointer that is still the caller's, so the array must
            // outlive the popup and have an element for each position, separators included.
            item.colour = md.mi[i].rgb;
            item.style = md.mi[i].TextFlags;
        }
        item.top = top;
        if (item.entry.separator) {
            item.height = layout.letterHeight;
        } else {
            item.height = GLText3DHeight(hdc, "A", item.style) + 2;
            // The 28 leaves 14 on each side: text 60 wide makes the menu 88 wide, and the submenu
            // picture at 88 - 13 = 75 clears the text, which ends at 74.
            layout.width =
                std::max(layout.width, GLText3DWidth(hdc, item.entry.text.c_str(), item.style) + 28);
        }
        top += item.height;
        layout.items.push_back(std::move(item));
    }
    // With letters 16 high in style 0, a text item at 3 is 18 high, a separator at 21 is 16 high,
    // and the window height is 37 + 2 = 39.
    layout.height = top + 2;
    return layout;
}

// A DC of the popup with MenuFont selected, released when it goes.
class MenuDC {
public:
    explicit MenuDC(HWND hwnd)
        : m_hwnd(hwnd), m_dc(GetDC(hwnd)), m_previous(SelectObject(m_dc, shared().MenuFont)) {}
    ~MenuDC() {
        SelectObject(m_dc, m_previous);
        ReleaseDC(m_hwnd, m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HWND m_hwnd;
    // Declared before m_previous, whose initializer selects a font into it; members are
    // initialized in declaration order.
    HDC m_dc;
    HFONT m_previous;
};

HGLOBAL recordBlock(HWND hwnd) {
    return HGLOBAL(GetWindowWord(hwnd, 0));
}

class LockedRecord {
public:
    explicit LockedRecord(HWND hwnd) : m_block(recordBlock(hwnd)) {
        m_record = m_block ? static_cast<_MENU3D*>(GlobalLock(m_block)) : nullptr;
    }
    ~LockedRecord() { release(); }
    // Unlocks before the window goes away: its destruction frees the block.
    void release() {
        if (m_record) GlobalUnlock(m_block);
        // Makes a second call, such as the destructor's, do nothing, so the block is not unlocked
        // after it has been freed.
        m_record = nullptr;
    }
    _MENU3D* get() const { return m_record; }

private:
    HGLOBAL m_block;
    _MENU3D* m_record;
};

void drawItem(HDC hdc, const _MENU3D& md, const MenuLayout& layout, int index, bool highlighted) {
    const ItemLayout& item = layout.items[index];
    const SharedObjects& o = shared();
    int t = item.top;
    if (highlighted) {
        _Zized3D f{};
        // One pixel above the text and 2 in from the sides, inside the window's own outline and
        // bevel. removeHighlight fills this same rectangle, so the two must change together.
        f.frc = {2, SHORT(t - 1), SHORT(md.maxw - 2), SHORT(t - 1 + item.height)};
        f.BevelWidth = 1;
        f.BevelOuter = kBevelInset;
        GLDrawZized3D(hdc, f);
    }
    if (item.entry.separator) {
        GLDrawLine3D(hdc, kTextLeft, SHORT(t + layout.letterHeight / 2 - 1), 2, SHORT(md.maxw - 28), 0, 0);
    } else {
        if (item.entry.submenu) GLDrawBitmap(hdc, SHORT(md.maxw - 13), SHORT(t + 2), o.SubmenuBT, SRCCOPY);
        GLDrawText3D(hdc, kTextLeft, SHORT(t), item.entry.text.c_str(), item.colour, item.style);
    }
    if (item.entry.checked) GLDrawBitmap(hdc, 5, SHORT(t + 3), o.CheckMarkBT, SRCCOPY);
}

void removeHighlight(HDC hdc, _MENU3D& md, const MenuLayout& layout) {
    if (md.CSelP == 1) {
        // hwnd is null when the submenu window could not be created, although CSelP is 1 then too.
        if (md.smd && md.smd->hwnd) DestroyWindow(md.smd->hwnd);
        md.CSelP = 0;
    }
    // The upper bound covers a menu that has lost items since the highlight was set, as the layout
    // is read anew.
    if (md.CSel < 0 || md.CSel >= int(layout.items.size())) return;
    const ItemLayout& item = layout.items[md.CSel];
    GLLightGrayRectangle(hdc,
                         {2, SHORT(item.top - 1), SHORT(md.maxw - 2), SHORT(item.top - 1 + item.height)});
    drawItem(hdc, md, layout, md.CSel, false);
}

LRESULT onCreate(HWND hwnd, const CREATESTRUCT* create) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(_MENU3D));
    auto* md = block ? static_cast<_MENU3D*>(GlobalLock(block)) : nullptr;
    if (!md) return -1;
    if (auto* source = static_cast<const _MENU3D*>(create->lpCreateParams)) *md = *source;
    SetWindowWord(hwnd, 0, block.value());

    MenuLayout layout;
    {
        MenuDC dc(hwnd);
        layout = layoutMenu(dc.get(), *md);
    }
    // Fixed from here on: a longer text set in the menu afterwards does not widen the window. This
    // and the next fields overwrite whatever the caller passed.
    md->maxw = SHORT(layout.width);
    md->CSel = -1;
    md->CSelP = 0;
    md->hwnd = hwnd;
    // The submenu record stays locked for the popup's life and is freed with it.
    md->hgsmd = GlobalAlloc(GHND, sizeof(_MENU3D));
    md->smd = md->hgsmd ? static_cast<_MENU3D*>(GlobalLock(md->hgsmd)) : nullptr;
    if (md->rc.left == 0 && md->rc.right == 0)
        md->rc = {md->x, md->y, SHORT(md->x + md->maxw), SHORT(md->y + layout.height)};
    GlobalUnlock(block);
    SetWindowPos(hwnd, HWND(), 0, 0, layout.width, layout.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT onPaint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    LockedRecord record(hwnd);
    if (_MENU3D* md = record.get()) {
        HFONT previous = SelectObject(dc, shared().MenuFont);
        RECT client;
        GetClientRect(hwnd, &client);
        _Zized3D f{};
        f.frc = client;
        f.Outline = 1;
        f.BevelWidth = 1;
        f.BevelOuter = kBevelRaised;
        GLDrawZized3D(dc, f);
        MenuLayout layout = layoutMenu(dc, *md);
        for (int i = 0; i < int(layout.items.size()); ++i)
            drawItem(dc, *md, layout, i, i == md->CSel);
        SelectObject(dc, previous);
    }
    EndPaint(hwnd, &paint);
    return 0;
}

enum class MouseEvent { Move, Press, Release };

LRESULT onMouse(HWND hwnd, MouseEvent event, WPARAM keys, int x, int y) {
    // Moves count only while the left button is held, so hovering changes nothing.
    if (event == MouseEvent::Move && !(keys & MK_LBUTTON)) return 0;
    LockedRecord record(hwnd);
    _MENU3D* md = record.get();
    if (!md) return 0;
    bool destroy = false;
    {
        // This scope ends before DestroyWindow below, so the DC is released while the window still
        // exists.
        MenuDC dc(hwnd);
        MenuLayout layout = layoutMenu(dc.get(), *md);
        RECT client;
        GetClientRect(hwnd, &client);
        if (x < 0 || x > client.right || y < 0 || y > client.bottom) {
            if (md->CSel >= 0) {
                removeHighlight(dc.get(), *md, layout);
                md->CSel = -1;
            }
            // Outside the window a press or release closes the popup; a drag only clears the
            // highlight, unless Ctrl is held.
            destroy = event != MouseEvent::Move || (keys & MK_CONTROL);
        } else {
            // The first item whose rows hold y wins where two items meet.
            int hit = -1;
            for (int i = 0; i < int(layout.items.size()) && hit < 0; ++i) {
                const ItemLayout& item = layout.items[i];
                // Both bounds are inclusive: with items at 3 and 21, each 18 high, y = 21 fits
                // both and goes to the first. Separators are skipped, so releasing on one leaves
                // the popup open.
                if (!item.entry.separator && item.top <= y && y <= item.top + item.height) hit = i;
            }
            if (hit >= 0) {
                const ItemLayout& item = layout.items[hit];
                bool newlySelected = hit != md->CSel;
                if (newlySelected) {
                    removeHighlight(dc.get(), *md, layout);
                    md->CSel = SHORT(hit);
                    drawItem(dc.get(), *md, layout, hit, true);
                }
                if (item.entry.submenu) {
                    if (newlySelected && md->smd) {
                        md->CSelP = 1;
                        _MENU3D& sub = *md->smd;
                        // Clears what the last submenu left, above all rc, which onCreate computes
                        // only when left and right are 0.
                        sub = _MENU3D{};
                        sub.hwndParent = hwnd;
                        // The submenu overlaps this popup by 4 pixels: a parent at x 100 and 88
                        // wide opens it at 184, level with the item's top.
                        sub.x = SHORT(md->x + md->maxw - 4);
                        sub.y = SHORT(md->y + item.top);
                        sub.hmenu = item.entry.submenu;
                        sub.mdParent = md;
                        sub.hwnd = GLTrackPopupMenu3D(&sub);
                    }
                } else {
                    md->CSelP = 0;
                }
                // An open submenu keeps CSelP at 1, so releasing on its item leaves both popups up
                // for the next choice.
                if (event == MouseEvent::Release && md->CSelP == 0) {
                    PostMessage(md->hwndParent, WM_COMMAND, item.entry.command, 0);
                    destroy = true;
                }
            }
        }
    }
    record.release();
    if (destroy) DestroyWindow(hwnd);
    return 0;
}

// A choice made in a submenu: pass it on to the owner and close this popup.
LRESULT onCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    HWND owner;
    {
        LockedRecord record(hwnd);
        if (!record.get()) return 0;
        owner = record.get()->hwndParent;
    }
    PostMessage(owner, WM_COMMAND, wParam, lParam);
    DestroyWindow(hwnd);
    return 0;
}

LRESULT onDestroy(HWND hwnd) {
    HGLOBAL block = recordBlock(hwnd);
    if (!block) return 0;
    if (auto* md = static_cast<_MENU3D*>(GlobalLock(block))) {
        if (md->hgsmd) {
            // Undoes the lock held since onCreate; the handle has to be read before the record's
            // own block goes.
            GlobalUnlock(md->hgsmd);
            GlobalFree(md->hgsmd);
        }
        GlobalUnlock(block);
    }
    SetWindowWord(hwnd, 0, 0);
    GlobalFree(block);
    return 0;
}

int pointX(LPARAM lParam) {
    // The cast restores the sign: a word of 0xFFFF is -1, left of the window, and not 65535.
    return SHORT(LOWORD(DWORD(lParam)));
}
int pointY(LPARAM lParam) {
    return SHORT(HIWORD(DWORD(lParam)));
}

} // namespace

extern "C" LRESULT PopupMenu3DProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return onCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_PAINT: return onPaint(hwnd);
    case WM_MOUSEMOVE: return onMouse(hwnd, MouseEvent::Move, wParam, pointX(lParam), pointY(lParam));
    case WM_LBUTTONDOWN: return onMouse(hwnd, MouseEvent::Press, wParam, pointX(lParam), pointY(lParam));
    case WM_LBUTTONUP: return onMouse(hwnd, MouseEvent::Release, wParam, pointX(lParam), pointY(lParam));
    case WM_COMMAND: return onCommand(hwnd, wParam, lParam);
    case WM_DESTROY: return onDestroy(hwnd);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

extern "C" HWND GLTrackPopupMenu3D(LPMENU3D ms) {
    if (!ms) return HWND();
    HGLOBAL temporary = GlobalAlloc(GHND, sizeof(_MENU3D));
    auto* copy = temporary ? static_cast<_MENU3D*>(GlobalLock(temporary)) : nullptr;
    if (!copy) return HWND();
    *copy = *ms;
    HWND popup = CreateWindow(kPopupMenuClass, "", WS_POPUP | WS_VISIBLE, ms->x, ms->y, 20, 20,
                              ms->hwndParent, HMENU(), instance(), copy);
    GlobalUnlock(temporary);
    // onCreate made its own copy while CreateWindow ran, so the temporary block is no longer
    // needed.
    GlobalFree(temporary);
    return popup;
}

TOLVERA_EXPORT_ALIAS(GLTrackPopupMenu3D, GLTRACKPOPUPMENU3D);
TOLVERA_EXPORT_ALIAS(PopupMenu3DProc, POPUPMENU3DPROC);
