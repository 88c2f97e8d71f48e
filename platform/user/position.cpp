// Window geometry: rectangles and coordinates, SetWindowPos and ShowWindow, z-order,
// visibility and enabling, hit testing by position, and the visible area of a window's DCs.
#include <algorithm>

#include "platform/common/debug_log.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Each coordinate is narrowed to SHORT, so a value outside -32768 to 32767 does not survive the
// conversion.
RECT toRECT(const gdi::Rect& r) { return {SHORT(r.left), SHORT(r.top), SHORT(r.right), SHORT(r.bottom)}; }

// Returns the live list, topmost window first, so that setZOrder can edit it in place. A window
// without a living parent belongs to the top-level list.
std::vector<HWND>& siblingsOf(Window& w) {
    if (Window* p = windowOrNull(w.parent)) return p->children;
    return const_cast<std::vector<HWND>&>(topLevelWindows());
}

bool ownedBy(const Window& w, HWND owner) {
    const Window* o = windowOrNull(w.owner);
    // The whole chain of owners is followed, so an owner's owner counts too. The guard of 64 steps
    // ends the walk if the chain loops.
    for (int guard = 0; o && guard < 64; ++guard, o = windowOrNull(o->owner))
        if (o->hwnd == owner) return true;
    return false;
}

// Owned windows (dialogs, popups) stand above the windows that own them, as the window manager
// keeps them through their transient hint; without one, this order is all there is. Each window
// that stands below one of its owners moves to just above the topmost of them, keeping the order
// of the owned windows among themselves.
void keepOwnedAboveOwners(std::vector<HWND>& list) {
    // Each pass makes at most one move and then starts again, because the indices have shifted.
    // The bound, 10 passes for 3 windows, ends the loop even if owners form a cycle.
    for (std::size_t guard = 0; guard < list.size() * list.size() + 1; ++guard) {
        bool moved = false;
        for (std::size_t i = 0; i < list.size() && !moved; ++i) {
            const Window* w = windowOrNull(list[i]);
            if (!w || !w->owner) continue;
            // Counting from the top finds the topmost owner first. With main, dialog, popup in the
            // list, popup owned by dialog and dialog by main, the passes give dialog, main, popup
            // and then popup, dialog, main.
            for (std::size_t j = 0; j < i; ++j) {
                if (!ownedBy(*w, list[j])) continue;
                const HWND hwnd = list[i];
                // Since `j` is less than `i`, erasing the later entry does not shift the place
                // where it is inserted again.
                list.erase(list.begin() + std::ptrdiff_t(i));
                list.insert(list.begin() + std::ptrdiff_t(j), hwnd);
                moved = true;
                break;
            }
        }
        if (!moved) return;
    }
}

void setZOrder(Window& w, HWND insertAfter) {
    std::vector<HWND>& list = siblingsOf(w);
    auto it = std::find(list.begin(), list.end(), w.hwnd);
    if (it == list.end()) return;
    // The window is taken out first, so the positions below are counted in a list without it.
    // Position 0 is the top.
    list.erase(it);
    std::size_t position = 0;
    if (insertAfter == HWND_BOTTOM) {
        position = list.size();
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (!w.isChild()) {
            if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
            if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
            // A window that is not topmost goes below the leading topmost ones: with two of them
            // at the front, it is inserted at position 2.
            if (!(w.exStyle & WS_EX_TOPMOST))
                while (position < list.size() && windowOrNull(list[position]) &&
                       (windowOrNull(list[position])->exStyle & WS_EX_TOPMOST))
                    ++position;
        }
    } else {
        auto after = std::find(list.begin(), list.end(), insertAfter);
        // The window goes directly below the one named: if that is at index 1, the position is 2.
        // A handle that is not in this list puts it at the top.
        position = after == list.end() ? 0 : std::size_t(after - list.begin()) + 1;
    }
    list.insert(list.begin() + std::ptrdiff_t(position), w.hwnd);
    // This may override the place just chosen, for instance when an owned window was asked to go
    // below its owner.
    if (!w.isChild()) keepOwnedAboveOwners(list);
}

// The window's own area and its children's need painting afresh (it was shown or moved).
void invalidateWholeTree(Window& w) {
    invalidateFrame(w);
    // Children are excluded from this call because the loop below visits every visible one itself.
    // That way each also gets its frame marked, and WS_CLIPCHILDREN does not stop the descent.
    invalidate(w, gdi::Region(gdi::Rect{0, 0, w.client.width(), w.client.height()}), true, false);
    for (HWND child : w.children)
        if (Window* c = windowOrNull(child); c && (c->style & WS_VISIBLE)) invalidateWholeTree(*c);
}

void sendSizeAndMove(Window& w, bool sized, bool moved) {
    HWND hwnd = w.hwnd;
    // WM_MOVE carries the corner of the client area, not of the window: `rect.left` 50 with
    // `client.left` 4 is sent as 54.
    if (moved)
        send(w, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(w.rect.left + w.client.left)), WORD(SHORT(w.rect.top + w.client.top))));
    // The WM_MOVE handler may have destroyed the window, so the handle is checked before `w` is
    // used again.
    if (sized && IsWindow(hwnd)) {
        // Minimized is tested first because a window minimized from the maximized state has both
        // flags set.
        WPARAM type = w.minimized ? SIZE_MINIMIZED : w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        send(w, WM_SIZE, type, MAKELPARAM(WORD(w.client.width()), WORD(w.client.height())));
    }
}

} // namespace

// ---- geometry -----------------------------------------------------------------------------

gdi::Rect windowRectOnScreen(const Window& window) {
    gdi::Rect r = window.rect;
    const Window* w = &window;
    while (w->isChild()) {
        const Window* p = windowOrNull(w->parent);
        if (!p) break;
        // A child's rectangle is relative to its parent's client area, so every step adds that
        // area's origin: a child at left 10 in a parent at 100 with `client.left` 4 lies at 114 on
        // the screen.
        r = r.translated(p->rect.left + p->client.left, p->rect.top + p->client.top);
        w = p;
    }
    return r;
}

gdi::Rect clientRectOnScreen(const Window& window) {
    gdi::Rect r = windowRectOnScreen(window);
    // `client` is relative to the window's own corner, so one translation is enough for children
    // and top-level windows alike.
    return window.client.translated(r.left, r.top);
}

Window& topLevelOf(Window& window) {
    Window* w = &window;
    // Climbs to the first window that is not a child. If a parent is gone, the last window reached
    // is returned, so there is always a result.
    while (w->isChild()) {
        Window* p = windowOrNull(w->parent);
        if (!p) break;
        w = p;
    }
    return *w;
}

void surfaceOrigin(const Window& topLevel, int& x, int& y) {
    gdi::Rect insets = frameInsetsOf(topLevel);
    // The surface starts inside the frame insets: a window at left 100 with a left inset of 4 has
    // surface column 0 at screen x 104.
    x = topLevel.rect.left + insets.left;
    y = topLevel.rect.top + insets.top;
}

bool visibleChain(const Window& window) {
    const Window* w = &window;
    for (;;) {
        // A minimized ancestor hides its descendants just as a missing WS_VISIBLE does.
        // IsWindowVisible, in contrast, looks at the style bits alone.
        if (!(w->style & WS_VISIBLE) || w->minimized) return false;
        if (!w->isChild()) return true;
        w = windowOrNull(w->parent);
        if (!w) return false;
    }
}

bool enabledChain(const Window& window) {
    const Window* w = &window;
    for (;;) {
        // One disabled ancestor is enough to disable the window here, whereas IsWindowEnabled
        // looks at the window's own bit. A child whose parent is gone counts as disabled.
        if (w->style & WS_DISABLED) return false;
        if (!w->isChild()) return true;
        w = windowOrNull(w->parent);
        if (!w) return false;
    }
}

gdi::Region visibleRegion(const Window& window, DcArea area) {
    if (!visibleChain(window)) return {};
    const Window& top = topLevelOf(const_cast<Window&>(window));
    if (!top.surface) return {};
    int sx, sy;
    surfaceOrigin(top, sx, sy);
    gdi::Rect onScreen = area == DcArea::Client ? clientRectOnScreen(window) : windowRectOnScreen(window);
    // The region is kept in surface coordinates from here on, so every screen rectangle below is
    // shifted by the surface origin before it is used.
    gdi::Region region(onScreen.translated(-sx, -sy).intersected(top.surface->bounds()));

    // Every ancestor clips to its client area; clip-siblings windows lose the siblings above them.
    const Window* w = &window;
    while (!region.empty()) {
        if (w->isChild()) {
            const Window* parent = windowOrNull(w->parent);
            if (!parent) break;
            if (w->style & WS_CLIPSIBLINGS) {
                for (HWND sibling : parent->children) {
                    // The list runs from top to bottom, so the siblings before this window lie
                    // above it and those after it cannot cover it. The third child loses the areas
                    // of the first two.
                    if (sibling == w->hwnd) break;
                    const Window* s = windowOrNull(sibling);
                    if (s && (s->style & WS_VISIBLE)) region.subtract(windowRectOnScreen(*s).translated(-sx, -sy));
                }
            }
            region.intersect(clientRectOnScreen(*parent).translated(-sx, -sy));
            // The next round treats the parent the same way, so windows that cover an ancestor
            // with WS_CLIPSIBLINGS are taken out as well.
            w = parent;
        } else {
            break;
        }
    }
    // The window's direct children are enough, as deeper windows are clipped to the client areas
    // of these.
    if (window.style & WS_CLIPCHILDREN)
        for (HWND child : window.children) {
            const Window* c = windowOrNull(child);
            if (c && (c->style & WS_VISIBLE)) region.subtract(windowRectOnScreen(*c).translated(-sx, -sy));
        }
    return region;
}

// The offset is that of the window's outer corner, not of its client area. On failure `x` and `y`
// are left unchanged.
bool windowOffsetInSurface(HWND hwnd, int& x, int& y) {
    Window* w = windowOrNull(hwnd);
    if (!w) return false;
    Window& top = topLevelOf(*w);
    int sx, sy;
    surfaceOrigin(top, sx, sy);
    gdi::Rect r = windowRectOnScreen(*w);
    x = r.left - sx;
    y = r.top - sy;
    return true;
}

// The deepest visible window at a screen point, as input sees it: disabled children give the
// point to their parent; `enabledOnly` also refuses a disabled top-level window.
static bool isTransparentToInput(Window& w, int sx, int sy) {
    HWND hwnd = w.hwnd;
    LRESULT hit = send(w, WM_NCHITTEST, 0, MAKELPARAM(WORD(SHORT(sx)), WORD(SHORT(sy))));
    // HTTRANSPARENT is -1. Narrowing to SHORT also recognizes an answer that came back as the
    // 16-bit value 65535.
    return IsWindow(hwnd) && SHORT(hit) == HTTRANSPARENT;
}

// For input (`forInput`), disabled children are passed over, and so is a child that answers
// WM_NCHITTEST with HTTRANSPARENT (a group box, a static text): the mouse then goes to the
// sibling below it, as the controls a group box frames expect.
static Window* childAt(Window& parent, int sx, int sy, bool forInput) {
    for (HWND child : parent.children) {
        Window* c = windowOrNull(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        // The list is walked from the top, so the first child that contains the point and is not
        // passed over wins.
        if (!windowRectOnScreen(*c).contains(sx, sy)) continue;
        if (forInput && (c->style & WS_DISABLED)) continue;
        if (c->exStyle & WS_EX_TRANSPARENT) continue;
        // The point is on the child's frame. Its own children are confined to the client area, so
        // there is no need to look deeper.
        if (!clientRectOnScreen(*c).contains(sx, sy)) {
            if (forInput && isTransparentToInput(*c, sx, sy)) continue;
            return c;
        }
        // The deeper search comes before the child's own hit test, so a control inside a window
        // that answers HTTRANSPARENT is still found.
        if (Window* deeper = childAt(*c, sx, sy, forInput)) return deeper;
        if (forInput && isTransparentToInput(*c, sx, sy)) continue;
        return c;
    }
    return nullptr;
}

Window* topLevelAt(int sx, int sy) {
    for (HWND h : topLevelWindows()) {
        Window* w = windowOrNull(h);
        // Disabled windows are returned too, and the frame counts as part of the window;
        // windowAtForInput decides what a disabled one means.
        if (w && (w->style & WS_VISIBLE) && !w->minimized && windowRectOnScreen(*w).contains(sx, sy)) return w;
    }
    return nullptr;
}

Window* windowAtForInput(int sx, int sy, bool& topDisabled) {
    topDisabled = false;
    Window* top = topLevelAt(sx, sy);
    if (!top) return nullptr;
    // A disabled top-level window still takes the point, so that windows behind it do not receive
    // the input. The flag lets the caller tell this case apart.
    if (top->style & WS_DISABLED) {
        topDisabled = true;
        return top;
    }
    // A point on the frame of the top-level window belongs to that window; its children are
    // searched only within the client area.
    Window* deeper = clientRectOnScreen(*top).contains(sx, sy) ? childAt(*top, sx, sy, true) : nullptr;
    return deeper ? deeper : top;
}

void raiseNativeWithOwned(Window& w) {
    if (!w.native) return;
    display::backend().raiseNative(w.native);
    const std::vector<HWND>& list = topLevelWindows();
    // The owner has been raised by now. Its visible owned windows, indirect ones included, follow
    // from the lowest to the highest, so the one that belongs on top is handled last.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Window* o = windowOrNull(*it);
        if (o && o->native && (o->style & WS_VISIBLE) && !o->minimized && ownedBy(*o, w.hwnd))
            display::backend().restackNative(o->native);
    }
}

void recalcClient(Window& w) {
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = toRECT(w.rect);
    send(w, WM_NCCALCSIZE, FALSE, LPARAM(&params));
    const RECT& c = params.rgrc[0];
    // The handler gets the window rectangle and turns it into the client rectangle in the same
    // coordinates. Subtracting the window's corner makes it relative: 104 in a window at 100
    // becomes `client.left` 4.
    gdi::Rect client{c.left - w.rect.left, c.top - w.rect.top, c.right - w.rect.left, c.bottom - w.rect.top};
    client.left = std::clamp(client.left, 0, w.rect.width());
    client.top = std::clamp(client.top, 0, w.rect.height());
    // The right edge is limited by the left edge already clamped, so the width cannot become
    // negative. In a window 200 wide, an answer of left 30 and right 10 ends as 30 and 30, an
    // empty client area.
    client.right = std::clamp(client.right, client.left, w.rect.width());
    client.bottom = std::clamp(client.bottom, client.top, w.rect.height());
    w.client = client;
}

} // namespace user

using namespace user;

// ---- positions ----------------------------------------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;

    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // Unused arguments are replaced by the current values, so a WM_WINDOWPOSCHANGING handler sees
    // the real position and size whatever the flags are.
    pos.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    pos.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    pos.cx = (flags & SWP_NOSIZE) ? w->rect.width() : std::max(0, width);
    pos.cy = (flags & SWP_NOSIZE) ? w->rect.height() : std::max(0, height);
    pos.flags = flags;
    send(*w, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
    if (!IsWindow(hwnd)) return FALSE;
    // The handler may have edited the structure, so the flags are read back, and the rectangle
    // below is built from `pos` and not from the arguments.
    flags = pos.flags;

    gdi::Rect oldRect = w->rect;
    // The old place and visibility must be saved before `rect` and the style change;
    // exposeParentArea and the repaint decisions below depend on them.
    gdi::Rect oldOnScreen = windowRectOnScreen(*w);
    bool wasVisible = visibleChain(*w);
    gdi::Rect newRect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
    // Asking for the place the window already has does not count as a move, so it causes no
    // repaint and is reported with SWP_NOMOVE at the end.
    bool moved = !(flags & SWP_NOMOVE) && (newRect.left != oldRect.left || newRect.top != oldRect.top);
    bool sized = !(flags & SWP_NOSIZE) && (newRect.width() != oldRect.width() || newRect.height() != oldRect.height());
    // A handler may have changed the coordinates although SWP_NOMOVE is set; the old corner is put
    // back, and likewise the old size below.
    if (flags & SWP_NOMOVE) newRect = newRect.translated(oldRect.left - newRect.left, oldRect.top - newRect.top);
    if (flags & SWP_NOSIZE) {
        newRect.right = newRect.left + oldRect.width();
        newRect.bottom = newRect.top + oldRect.height();
    }
    w->rect = newRect;
    gdi::Rect oldClient = w->client;
    // `client` is relative to the window, so a pure move leaves it valid and WM_NCCALCSIZE is not
    // needed.
    if (sized || (flags & SWP_FRAMECHANGED)) recalcClient(*w);
    if (!IsWindow(hwnd)) return FALSE;
    bool zChanged = false;
    if (!(flags & SWP_NOZORDER)) {
        setZOrder(*w, insertAfter);
        zChanged = true;
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    // Read after the style bits change. Compared with `wasVisible` it tells whether the window has
    // just appeared or disappeared, ancestors included.
    bool nowVisible = visibleChain(*w);

    if (!w->isChild()) {
        // The surface takes its new size before the native window is synchronized and before
        // anything below is invalidated for painting.
        if (sized || (flags & SWP_FRAMECHANGED)) resizeSurface(*w);
        if (moved || sized || (flags & SWP_FRAMECHANGED)) syncNativeRect(*w);
        if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) syncNativeVisible(*w);
        if (zChanged && nowVisible && !(flags & SWP_NOACTIVATE)) raiseNativeWithOwned(*w);
    }

    if (!(flags & SWP_NOREDRAW)) {
        bool geometryChanged = moved || sized || (flags & SWP_FRAMECHANGED) || !(oldClient == w->client);
        if (w->isChild()) {
            // A child shares its parent's surface, so its old pixels remain there until the parent
            // and the siblings repaint the old rectangle.
            if (wasVisible && (!nowVisible || geometryChanged)) exposeParentArea(*w, oldOnScreen);
            if (nowVisible && (!wasVisible || geometryChanged || zChanged)) invalidateWholeTree(*w);
        } else if (nowVisible && (!wasVisible || sized || (flags & SWP_FRAMECHANGED))) {
            invalidateWholeTree(*w);
        }
    }
    if (wasVisible && !nowVisible) windowHiddenOrDisabled(*w);
    if (!IsWindow(hwnd)) return TRUE;

    // Activation happens when a top-level window becomes visible, not each time SWP_SHOWWINDOW is
    // repeated on a visible one.
    if (!w->isChild() && nowVisible && !wasVisible && !(flags & SWP_NOACTIVATE)) SetActiveWindow(hwnd);
    if (!IsWindow(hwnd)) return TRUE;

    // The structure is filled again from the window, since handlers that ran in between may have
    // moved or resized it.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.width();
    pos.cy = w->rect.height();
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    send(*w, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
    return TRUE;
}

// What DefWindowProc does with WM_WINDOWPOSCHANGED.
void user::sendMoveSizeFromPos(HWND hwnd, const WINDOWPOS& pos) {
    Window* w = windowOrNull(hwnd);
    if (!w) return;
    // The flags SetWindowPos added for an unchanged position or size suppress the matching message
    // here, so a pure move sends WM_MOVE without WM_SIZE.
    sendSizeAndMove(*w, !(pos.flags & SWP_NOSIZE), !(pos.flags & SWP_NOMOVE));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, HWND(), x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Children are not activated, and neither are windows shown by the commands left out here,
    // such as SW_SHOWNOACTIVATE.
    bool activate = !w->isChild() && (command == SW_SHOW || command == SW_SHOWNORMAL ||
                                      command == SW_SHOWMAXIMIZED || command == SW_RESTORE);
    UINT noActivate = activate ? 0 : SWP_NOACTIVATE;

    if (command == SW_HIDE) {
        // Hiding a window that is already hidden sends no messages at all.
        if (!wasVisible) return FALSE;
        send(*w, WM_SHOWWINDOW, FALSE, 0);
        if (!IsWindow(hwnd)) return TRUE;
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }

    bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    bool maximize = command == SW_SHOWMAXIMIZED;
    bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (!wasVisible) {
        send(*w, WM_SHOWWINDOW, TRUE, 0);
        if (!IsWindow(hwnd)) return FALSE;
    }
    if (maximize && !w->maximized) {
        // A minimized window is skipped because its normal rectangle was saved when it was
        // minimized.
        if (!w->minimized) w->restoreRect = w->rect;
        w->maximized = true;
        w->minimized = false;
        gdi::Rect area = w->isChild() ? gdi::Rect{0, 0, 0, 0} : gdi::Rect{0, 0, display::backend().screenWidth(), display::backend().screenHeight()};
        // A maximized child fills its parent's client area, in that area's coordinates, which
        // replaces the empty rectangle chosen above.
        if (Window* p = windowOrNull(w->parent)) area = {0, 0, p->client.width(), p->client.height()};
        if (!w->isChild()) {
            MINMAXINFO mmi;
            mmi.ptMaxSize = {SHORT(area.width()), SHORT(area.height())};
            mmi.ptMaxPosition = {0, 0};
            mmi.ptMinTrackSize = {SHORT(GetSystemMetrics(SM_CXMINTRACK)), SHORT(GetSystemMetrics(SM_CYMINTRACK))};
            mmi.ptMaxTrackSize = mmi.ptMaxSize;
            // The handler may change the proposed size and position: with `ptMaxPosition.x` 10 and
            // `ptMaxSize.x` 500 the window reaches from 10 to 510.
            send(*w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
            if (!IsWindow(hwnd)) return wasVisible;
            area = {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        }
        // Flags and style bits are set before SetWindowPos, so a WM_SIZE sent from within it
        // already reports SIZE_MAXIMIZED.
        w->style |= WS_MAXIMIZE;
        w->style &= ~WS_MINIMIZE;
        SetWindowPos(hwnd, HWND_TOP, area.left, area.top, area.width(), area.height(),
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
        return wasVisible;
    }
    if (minimize && !w->minimized) {
        // For a maximized window `restoreRect` already holds the normal rectangle and must not be
        // replaced by the maximized one. `maximized` stays set, so a later SW_RESTORE can return
        // to that state.
        if (!w->maximized) w->restoreRect = w->rect;
        w->minimized = true;
        w->style |= WS_MINIMIZE;
        // A minimized window keeps WS_VISIBLE and its `rect`; visibleChain treats it as hidden
        // because of the `minimized` flag.
        w->style |= WS_VISIBLE;
        if (!w->isChild()) display::backend().showNative(w->native, false);
        windowHiddenOrDisabled(*w);
        if (IsWindow(hwnd))
            send(*w, WM_SIZE, SIZE_MINIMIZED, 0);
        return wasVisible;
    }
    if ((restore || command == SW_SHOWNOACTIVATE) && (w->minimized || w->maximized)) {
        bool wasMinimized = w->minimized;
        // SW_RESTORE brings a window minimized from the maximized state back to maximized, while
        // SW_SHOWNORMAL goes to `restoreRect` directly.
        bool stayMaximized = wasMinimized && w->maximized && command == SW_RESTORE;
        w->minimized = false;
        w->style &= ~WS_MINIMIZE;
        if (!stayMaximized) {
            w->maximized = false;
            w->style &= ~WS_MAXIMIZE;
            gdi::Rect r = w->restoreRect;
            SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.width(), r.height(), SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
        } else {
            // The rectangle did not change while the window was minimized, so showing and
            // repainting it is enough; no SetWindowPos is needed.
            syncNativeVisible(*w);
            invalidateWholeTree(*w);
            if (activate) SetActiveWindow(hwnd);
        }
        if (IsWindow(hwnd) && wasMinimized) {
            syncNativeVisible(*w);
            // WM_SIZE is sent explicitly because minimizing left `rect` alone: SetWindowPos may
            // find the size unchanged and report none, yet the program was last told
            // SIZE_MINIMIZED.
            send(*w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(WORD(w->client.width()), WORD(w->client.height())));
        }
        return wasVisible;
    }
    // Showing a child keeps its place among its siblings (a dialog's controls keep their order);
    // a top-level window shown comes to the top.
    UINT keepOrder = w->isChild() ? SWP_NOZORDER : 0;
    if (!wasVisible)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate | keepOrder);
    else if (activate) SetActiveWindow(hwnd);
    // The result is the previous visibility, not success: showing a hidden window returns FALSE.
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    if (isDesktop(hwnd)) return TRUE;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    for (Window* x = w; x; x = x->isChild() ? windowOrNull(x->parent) : nullptr)
        if (!(x->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return (w && w->minimized) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = findWindow(hwnd);
    // `maximized` may stay set while the window is minimized, so both flags are needed for the
    // answer.
    return (w && w->maximized && !w->minimized) ? TRUE : FALSE;
}

// The comma operator discards the previous visibility that ShowWindow returns; the result is TRUE
// even for an unknown handle.
BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }
BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_RESTORE), TRUE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        send(*w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // The style bit is already set when this runs, and WM_ENABLE follows if the window still
        // exists.
        windowHiddenOrDisabled(*w);
        if (IsWindow(hwnd)) send(*w, WM_ENABLE, FALSE, 0);
    }
    // Returns whether the window was disabled before the call. A call that changes nothing sends
    // no WM_ENABLE.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    if (isDesktop(hwnd)) return TRUE;
    Window* w = findWindow(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// ---- rectangles and points ------------------------------------------------------------------

void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    if (isDesktop(hwnd)) {
        *rect = {0, 0, SHORT(display::backend().screenWidth()), SHORT(display::backend().screenHeight())};
        return;
    }
    Window* w = findWindow(hwnd);
    *rect = w ? toRECT(windowRectOnScreen(*w)) : RECT{};
}

void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    if (isDesktop(hwnd)) {
        *rect = {0, 0, SHORT(display::backend().screenWidth()), SHORT(display::backend().screenHeight())};
        return;
    }
    Window* w = findWindow(hwnd);
    *rect = w ? RECT{0, 0, SHORT(w->client.width()), SHORT(w->client.height())} : RECT{};
}

static bool clientOrigin(HWND hwnd, int& x, int& y) {
    x = y = 0;
    // For a null handle or the desktop the origin is 0,0, so the conversions below leave screen
    // coordinates as they are.
    if (!hwnd || isDesktop(hwnd)) return true;
    Window* w = findWindow(hwnd);
    if (!w) return false;
    gdi::Rect c = clientRectOnScreen(*w);
    x = c.left;
    y = c.top;
    return true;
}

void ClientToScreen(HWND hwnd, POINT* point) {
    int x, y;
    // With an unknown window the point is left unchanged, and the caller gets no sign of it.
    if (point && clientOrigin(hwnd, x, y)) *point = {SHORT(point->x + x), SHORT(point->y + y)};
}

void ScreenToClient(HWND hwnd, POINT* point) {
    int x, y;
    if (point && clientOrigin(hwnd, x, y)) *point = {SHORT(point->x - x), SHORT(point->y - y)};
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    int fx, fy, tx, ty;
    // Both origins are resolved before any point is written, so a bad handle leaves the whole
    // array unchanged.
    if (!points || !clientOrigin(from, fx, fy) || !clientOrigin(to, tx, ty)) return;
    // Each point goes through screen coordinates: x 5 in a client area at 100, mapped to one at
    // 40, becomes 5 + 100 - 40 = 65.
    for (UINT i = 0; i < count; ++i) points[i] = {SHORT(points[i].x + fx - tx), SHORT(points[i].y + fy - ty)};
}

HWND WindowFromPoint(POINT point) {
    bool topDisabled;
    Window* w = windowAtForInput(point.x, point.y, topDisabled);
    // A disabled top-level window yields a null handle, not the window that lies behind it.
    if (!w || topDisabled) return HWND();
    return w->hwnd;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    if (isDesktop(parent)) {
        POINT screen = point;
        Window* top = topLevelAt(screen.x, screen.y);
        return top ? top->hwnd : parent;
    }
    Window* p = findWindow(parent);
    if (!p) return HWND();
    gdi::Rect client = clientRectOnScreen(*p);
    int sx = point.x + client.left, sy = point.y + client.top;
    // The point is in client coordinates, and one outside the client area gives a null handle;
    // inside it, but over no child, the result is the parent.
    if (point.x < 0 || point.y < 0 || point.x >= client.width() || point.y >= client.height()) return HWND();
    // The direct children alone are tested, from the top, so a control nested deeper is reported
    // as the child that contains it.
    for (HWND child : p->children) {
        Window* c = windowOrNull(child);
        if (c && windowRectOnScreen(*c).contains(sx, sy)) return child; // hidden and disabled ones too, as classic
    }
    return parent;
}
