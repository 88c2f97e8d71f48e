// Windows: the handle table, creation and destruction, parents and owners, texts and longs.
//
// Destruction and handlers that are still running. DestroyWindow sends its messages at once
// (classic order: WM_DESTROY to the window, then to its children, parent before child; then
// WM_NCDESTROY to the children before the window) and the handle is dead when it returns. The
// window's memory, though, is freed only when no call of its window procedure is on the stack
// any more: a handler that destroys its own window (or an ancestor) keeps a valid object until
// it returns, and callProc frees the object then. Nothing but callProc may free such a window.
#include <algorithm>
#include <cstring>

#include "platform/common/debug_log.h"
#include "platform/strings.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Handle values of this program: a block of the one system-wide handle space, handed out as
// platform::HandleTable does (fresh values first, then freed ones oldest first).
class WindowTable {
public:
    // The handle is the block's first value plus the slot index, so with a first value of 0x0100
    // the third window gets 0x0102. Freed slots wait until the fresh ones are used up, which keeps
    // a stale handle resolving to null for as long as possible. When the table is full the window
    // dies with the parameter and the caller gets an empty handle.
    HWND add(std::unique_ptr<Window> window) {
        const HandleBlock& block = handleBlock();
        // Sized once and never grown, so an index stays tied to its handle value and a forEach in
        // progress survives a callback that creates windows.
        if (m_slots.empty()) m_slots.resize(block.count);
        std::size_t index;
        if (m_nextFresh < m_slots.size()) {
            index = m_nextFresh++;
        } else if (!m_freed.empty()) {
            index = m_freed.front();
            m_freed.pop_front();
        } else {
            platform::debugLog("window table is full");
            return HWND();
        }
        HWND hwnd(WORD(block.first + index));
        window->hwnd = hwnd;
        m_slots[index] = std::move(window);
        return hwnd;
    }
    // Null for a value outside the block, for a slot not yet used and for one already emptied by
    // remove.
    Window* find(WORD value) const {
        const HandleBlock& block = handleBlock();
        if (!block.contains(value)) return nullptr;
        std::size_t index = value - block.first;
        return index < m_slots.size() ? m_slots[index].get() : nullptr;
    }
    // The value must belong to a live window; nothing is checked here. The handle is dead from
    // here on, while the caller decides how long the object lives.
    std::unique_ptr<Window> remove(WORD value) {
        std::size_t index = value - handleBlock().first;
        std::unique_ptr<Window> window = std::move(m_slots[index]);
        // Queued at the back, since add takes from the front: the handle freed last is reused
        // last.
        m_freed.push_back(index);
        return window;
    }
    template <class Fn> void forEach(Fn&& fn) const {
        for (const auto& slot : m_slots)
            if (slot) fn(*slot);
    }

private:
    // Slot i belongs to handle first + i; a null slot is unused or freed.
    std::vector<std::unique_ptr<Window>> m_slots;
    std::size_t m_nextFresh = 0;
    std::deque<std::size_t> m_freed;
};

WindowTable& table() {
    static WindowTable t;
    return t;
}

// Top-level windows in z-order, topmost first. Children are listed in their parent's own vector
// instead.
std::vector<HWND>& topLevels() {
    static std::vector<HWND> list;
    return list;
}

// Destroyed windows whose procedure is still running (see the rule at the top).
std::vector<std::unique_ptr<Window>>& zombies() {
    static std::vector<std::unique_ptr<Window>> list;
    return list;
}

// Does nothing when the window is not in the list.
void releaseZombie(Window* window) {
    auto& list = zombies();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& z) { return z.get() == window; });
    if (it != list.end()) list.erase(it);
}

// Relies on the parent still resolving, which is why freeTree frees children before their parent.
// With a dead parent handle the window would be searched among the top-level windows and stay in
// no list's way.
void unlinkWindow(Window& window) {
    if (Window* parent = windowOrNull(window.parent)) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), window.hwnd), c.end());
    } else {
        auto& t = topLevels();
        t.erase(std::remove(t.begin(), t.end(), window.hwnd), t.end());
    }
}

// Meant for children: a window without a live parent is linked nowhere.
void linkWindowAtBottom(Window& window) {
    if (Window* parent = windowOrNull(window.parent)) parent->children.push_back(window.hwnd);
}

// Keeps WS_EX_TOPMOST windows in front of the others in the top-level list. With topmost T1 and T2
// above A, a plain window B goes in at index 2, giving T1, T2, B, A; a new topmost window goes to
// index 0. Among children the style is not looked at.
void linkWindowAtTop(Window& window) {
    if (Window* parent = windowOrNull(window.parent)) {
        parent->children.insert(parent->children.begin(), window.hwnd);
    } else {
        auto& t = topLevels();
        auto it = t.begin();
        if (!(window.exStyle & WS_EX_TOPMOST))
            while (it != t.end() && windowOrNull(*it) && (windowOrNull(*it)->exStyle & WS_EX_TOPMOST)) ++it;
        t.insert(it, window.hwnd);
    }
}

// Climbs from the child to its ancestors, telling each one of the same original child: handle in
// the low word of lParam, control id in the high word. The first ancestor that is not a child, or
// that has WS_EX_NOPARENTNOTIFY, still gets the message but ends the climb.
void parentNotify(Window& child, UINT event) {
    if (!child.isChild() || (child.exStyle & WS_EX_NOPARENTNOTIFY)) return;
    LPARAM lParam = MAKELPARAM(child.hwnd.value(), WORD(child.id));
    HWND p = child.parent;
    while (Window* parent = windowOrNull(p)) {
        send(*parent, WM_PARENTNOTIFY, event, lParam);
        if (!parent->isChild() || (parent->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        p = parent->parent;
    }
}

// First pass of destruction: parent before child, with the handles still alive so that handlers
// can use their windows.
void sendDestroyTree(HWND hwnd) {
    Window* window = windowOrNull(hwnd);
    if (!window) return;
    send(*window, WM_DESTROY, 0, 0);
    // Copied, because handlers may change the child list during the loop. A child that is gone by
    // its turn no longer resolves and is skipped.
    std::vector<HWND> children = window->children;
    for (HWND child : children) sendDestroyTree(child);
}

// Second pass of destruction, children before parent. WM_CREATE failures reach it through
// DestroyWindow; a refused WM_NCCREATE calls it directly, so such a window gets WM_NCDESTROY
// without WM_DESTROY.
void freeTree(HWND hwnd) {
    Window* window = windowOrNull(hwnd);
    if (!window) return;
    std::vector<HWND> children = window->children;
    for (HWND child : children) freeTree(child);
    send(*window, WM_NCDESTROY, 0, 0);

    // The other modules drop what they hold for the window while its handle still resolves. That
    // is why table().remove comes last.
    killTimersOf(hwnd);
    removeAllProperties(*window);
    windowDestroyedForCaret(*window);
    windowDestroyedForInput(*window);
    windowDestroyedForFocus(*window);
    removeMessagesFor(hwnd);
    forgetPainting(*window);
    destroyNative(*window);
    unlinkWindow(*window);
    // Owned windows that outlived their owner lose it.
    for (HWND top : topLevels())
        if (Window* t = windowOrNull(top); t && t->owner == hwnd) t->owner = HWND();
    if (window->windowClass) --window->windowClass->windowCount;

    // The handle dies here, the object perhaps later. If a handler calls DestroyWindow on its own
    // window, busy is still 1 at this point, so the object is parked among the zombies; when that
    // handler returns, callProc counts down to 0 and frees it. With busy at 0 the object is freed
    // at the end of this scope.
    std::unique_ptr<Window> object = table().remove(hwnd.value());
    if (object->busy > 0) zombies().push_back(std::move(object));
}

// Counts the windows placed by CW_USEDEFAULT, so that successive ones are staggered.
int g_defaultPosition = 0;

} // namespace

// ---- lookup ---------------------------------------------------------------------------------

Window* windowOrNull(HWND hwnd) {
    // The desktop has no Window object, so its handle gives null here even though IsWindow accepts
    // it.
    if (hwnd.value() == kDesktopHandle) return nullptr;
    return table().find(hwnd.value());
}

Window* findWindow(HWND hwnd) {
    Window* w = windowOrNull(hwnd);
    // The debug line is kept for values in this program's own block. An empty handle, the desktop
    // and handles of other blocks give null silently.
    if (!w && hwnd && hwnd.value() != kDesktopHandle && handleBlock().contains(hwnd.value()))
        platform::debugLog("stale window handle 0x%04X", hwnd.value());
    return w;
}

bool isDesktop(HWND hwnd) { return hwnd.value() == kDesktopHandle; }
HWND desktop() { return HWND(kDesktopHandle); }

const std::vector<HWND>& topLevelWindows() { return topLevels(); }

// Visits children as well as top-level windows, in handle order rather than z-order. Destroyed
// windows still waiting for their procedure to return are left out.
void forEachWindow(void (*fn)(Window&, void*), void* data) {
    table().forEach([&](Window& w) { fn(w, data); });
}

// A null procedure gives 0. An hwnd that does not resolve is still passed on to the procedure,
// just without busy counting.
LRESULT callProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    Window* window = windowOrNull(hwnd);
    if (window) ++window->busy;
    LRESULT result = proc(hwnd, message, wParam, lParam);
    // The pointer taken before the call is still good, since a busy window is parked rather than
    // freed. Comparing pointers instead of asking whether the handle is alive also covers a handle
    // that was given to a new window in the meantime. Nested calls leave the count above 0, so the
    // outermost one does the release.
    if (window && --window->busy == 0 && windowOrNull(hwnd) != window) releaseZombie(window);
    return result;
}

// The window may be freed by the time this returns. Callers that go on using it must keep the
// handle and ask IsWindow first.
LRESULT send(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    return callProc(window.proc, window.hwnd, message, wParam, lParam);
}

} // namespace user

using namespace user;

// ---- creation -----------------------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentHandle, HMENU menu, HINSTANCE instance, void* param) {
    // Creation runs in a fixed order: build the object, give it a handle, link it, settle its
    // size, create the native window, then send WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE,
    // notify the parent and show. Any handler on the way may destroy the window, hence the
    // IsWindow test before w is touched again.
    WindowClass* cls = findClass(className, instance);
    if (!cls) {
        platform::debugLog("CreateWindow: no class %s", IS_INTRESOURCE(className) ? "(atom)" : className);
        return HWND();
    }
    Window* parent = nullptr;
    if (style & WS_CHILD) {
        parent = findWindow(parentHandle);
        if (!parent) {
            platform::debugLog("CreateWindow: a child window needs a parent");
            return HWND();
        }
    }

    auto object = std::make_unique<Window>();
    // Stays valid after object is moved into the table, because the move passes on the pointer and
    // not the Window itself.
    Window& w = *object;
    w.windowClass = cls;
    w.proc = cls->proc;
    w.exStyle = exStyle;
    // WS_VISIBLE is held back until ShowWindow at the end, so the window does not count as visible
    // while it is being created.
    w.style = style & ~WS_VISIBLE;
    w.instance = instance;
    w.extra.assign(std::size_t(std::max(0, cls->cbWndExtra)), 0);
    if (windowName) w.text = windowName;
    if (parent) {
        w.parent = parent->hwnd;
        // For a child the menu parameter carries the control id.
        w.id = int(menu.value());
    } else {
        w.menu = menu;
        // A child given as owner is replaced by its top-level window. The desktop or an unknown
        // handle leaves the window without an owner.
        if (Window* owner = windowOrNull(parentHandle)) w.owner = topLevelOf(*owner).hwnd;
        if (!(style & WS_POPUP)) w.style |= WS_CLIPSIBLINGS | WS_CAPTION; // overlapped windows always have a caption
    }

    // Default position and size of overlapped windows.
    int screenW = display::backend().screenWidth();
    int screenH = display::backend().screenHeight();
    if (!parent && !(style & WS_POPUP)) {
        // A default x overrides y too. The positions run 20, 44, 68 and so on to 188 for the
        // eighth window, then start again at 20.
        if (x == CW_USEDEFAULT) {
            x = y = 20 + 24 * (g_defaultPosition++ % 8);
        }
        // A default width overrides height as well: on an 800 by 600 screen the window becomes 600
        // by 450.
        if (width == CW_USEDEFAULT) {
            width = screenW * 3 / 4;
            height = screenH * 3 / 4;
        }
    }
    // Children and popups have no default placement, so the marker value turns into 0 and takes
    // its partner, y or height, with it.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    width = std::max(0, width);
    height = std::max(0, height);
    w.rect = {x, y, x + width, y + height};

    // From here on the table owns the object. The class count is raised after this succeeds, so a
    // full table leaves nothing to undo.
    HWND hwnd = table().add(std::move(object));
    if (!hwnd) return HWND();
    ++cls->windowCount;
    // A new top-level window goes on top; a new child below its siblings, so that the children
    // of a window (a dialog's controls) stand in the order they were made, first on top.
    if (w.isChild())
        linkWindowAtBottom(w);
    else
        linkWindowAtTop(w);

    // Handlers see the caller's own style, including WS_VISIBLE, and the caller's parent handle,
    // but the position and size with the defaults already resolved.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentHandle;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!parent) {
        MINMAXINFO mmi;
        mmi.ptMaxSize = {SHORT(screenW), SHORT(screenH)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize = {SHORT(GetSystemMetrics(SM_CXMINTRACK)), SHORT(GetSystemMetrics(SM_CYMINTRACK))};
        // Windows with a border or caption are asked for their limits, but just those with
        // WS_THICKFRAME are held to them.
        if (w.style & (WS_THICKFRAME | WS_CAPTION)) {
            send(w, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
            if (!IsWindow(hwnd)) return HWND();
            if (w.style & WS_THICKFRAME) {
                // std::clamp needs its lower bound not to exceed the upper one, and a handler may
                // answer with a maximum below the minimum. With a minimum of 100 and a maximum of
                // 50 both bounds become 100.
                width = std::clamp(width, int(mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
                height = std::clamp(height, int(mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
                w.rect = {x, y, x + width, y + height};
            }
        }
        // Made after the clamping, so the native window starts from the final rectangle.
        createNative(w);
    }

    // A zero answer refuses the window. It goes straight to freeTree, since WM_CREATE was never
    // sent and no WM_DESTROY is due.
    if (!send(w, WM_NCCREATE, 0, LPARAM(&cs))) {
        if (IsWindow(hwnd)) freeTree(hwnd);
        return HWND();
    }
    if (!IsWindow(hwnd)) return HWND();
    // Before WM_CREATE, so that its handler already finds a valid client rectangle for laying out
    // children.
    recalcClient(w);
    // Here a refusal takes the full DestroyWindow path, so the handler gets WM_DESTROY to undo
    // what it set up.
    if (send(w, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        return HWND();
    }
    if (!IsWindow(hwnd)) return HWND();
    w.created = true;

    send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(w.client.width()), WORD(w.client.height())));
    if (!IsWindow(hwnd)) return HWND();
    // WM_MOVE reports the client area's corner, not the window's: a left edge of 100 with a client
    // offset of 4 gives 104. The cast through SHORT keeps negative positions in 16 bits, so -8
    // travels as 0xFFF8.
    send(w, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(w.rect.left + w.client.left)), WORD(SHORT(w.rect.top + w.client.top))));
    if (!IsWindow(hwnd)) return HWND();
    parentNotify(w, WM_CREATE);
    if (!IsWindow(hwnd)) return HWND();

    // Tests the caller's style, because w.style had WS_VISIBLE removed.
    if (style & WS_VISIBLE) {
        int show = SW_SHOW;
        if (style & WS_MAXIMIZE) show = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE) show = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, show);
    }
    return IsWindow(hwnd) ? hwnd : HWND();
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Notifies the parent, hides the window, destroys what it owns, then runs the WM_DESTROY pass and
// the freeing pass over the tree.
BOOL DestroyWindow(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (!window) return FALSE;
    // A handler that calls DestroyWindow again during the destruction gets TRUE and starts nothing
    // new.
    if (window->destroying) return TRUE;
    window->destroying = true;

    parentNotify(*window, WM_DESTROY);
    // The destroying flag does not stop a handler from destroying an ancestor, and that frees this
    // window too. The work is then already done, hence TRUE.
    if (!IsWindow(hwnd)) return TRUE;
    if (window->style & WS_VISIBLE)
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindow(hwnd)) return TRUE;

    // Owned windows go first, whole.
    if (!window->isChild()) {
        // Collected first, because each DestroyWindow below changes the top-level list. Windows
        // owned by an owned window go in the nested call.
        std::vector<HWND> owned;
        for (HWND top : topLevels())
            if (Window* t = windowOrNull(top); t && t->owner == hwnd) owned.push_back(top);
        for (HWND o : owned) DestroyWindow(o);
    }
    // Done ahead of WM_DESTROY, while the window and its children are still intact.
    windowHiddenOrDisabled(*window);
    sendDestroyTree(hwnd);
    freeTree(hwnd);
    return TRUE;
}

// ---- relations ----------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) { return isDesktop(hwnd) || windowOrNull(hwnd) != nullptr; }

// True for descendants at any depth, false for the window itself. The climb ends at the first
// window without WS_CHILD, so ownership does not count as descent.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = windowOrNull(hwnd);
    while (w && w->isChild()) {
        if (w->parent == parent) return TRUE;
        w = windowOrNull(w->parent);
    }
    return FALSE;
}

// For a window that is not a child this gives the owner.
HWND GetParent(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return HWND();
    return w->isChild() ? w->parent : w->owner;
}

// Moves children between parents and returns the old one; an empty handle means refusal. The
// rectangle is left as it is, so a child at 10, 20 appears at 10, 20 in the new parent's client
// area.
HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = findWindow(hwnd);
    if (!w || !w->isChild()) return HWND();
    Window* p = findWindow(newParent);
    // A window placed under itself or its own descendant would close the parent chain into a ring,
    // and climbs such as the one in IsChild would not end.
    if (!p || p == w || IsChild(hwnd, newParent)) return HWND();
    HWND old = w->parent;
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Hidden while still linked to the old parent and shown once linked to the new one, so each
    // call works with the matching parent.
    if (visible) ShowWindow(hwnd, SW_HIDE);
    unlinkWindow(*w);
    w->parent = newParent;
    // Goes above its new siblings, unlike a newly created child, which goes below them.
    linkWindowAtTop(*w);
    if (visible) ShowWindow(hwnd, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    // The desktop answers GW_CHILD with the topmost top-level window and has no other relations.
    if (isDesktop(hwnd)) {
        if (relation == GW_CHILD && !topLevels().empty()) return topLevels().front();
        return HWND();
    }
    Window* w = findWindow(hwnd);
    if (!w) return HWND();
    const std::vector<HWND>* siblings = &topLevels();
    if (Window* p = windowOrNull(w->parent)) siblings = &p->children;
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings->empty() ? HWND() : siblings->front();
    case GW_HWNDLAST: return siblings->empty() ? HWND() : siblings->back();
    // Next means further down in z-order, previous further up. Both ends of the list give an empty
    // handle, as does a window missing from it.
    case GW_HWNDNEXT: return (it != siblings->end() && it + 1 != siblings->end()) ? *(it + 1) : HWND();
    case GW_HWNDPREV: return (it != siblings->end() && it != siblings->begin()) ? *(it - 1) : HWND();
    case GW_OWNER: return w->isChild() ? HWND() : w->owner;
    case GW_CHILD: return w->children.empty() ? HWND() : w->children.front();
    default: return HWND();
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : desktop(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }
HWND GetDesktopWindow() { return desktop(); }

// Depth first, each parent before its children: A with child A1 and sibling B gives A, A1, B. A
// false from the callback stops the whole walk through the nested returns.
static bool enumDescendants(Window& parent, WNDENUMPROC proc, LPARAM data) {
    std::vector<HWND> children = parent.children;
    for (HWND child : children) {
        Window* c = windowOrNull(child);
        if (!c) continue;
        if (!proc(child, data)) return false;
        // Looked up again, because the callback may have destroyed the child.
        if (Window* again = windowOrNull(child); again && !enumDescendants(*again, proc, data)) return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    // For the desktop just the top-level windows are listed, without their descendants.
    if (isDesktop(parent)) return EnumWindows(proc, data);
    Window* p = findWindow(parent);
    if (!p) return FALSE;
    return enumDescendants(*p, proc, data) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    // A copy, so the callback may create, destroy or reorder windows. Those that died meanwhile
    // are skipped.
    std::vector<HWND> list = topLevels();
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, data)) return FALSE;
    return TRUE;
}

// Searches top-level windows from the top down; a null argument matches anything. Class names
// compare without regard to case, titles must match exactly.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND h : topLevels()) {
        Window* w = windowOrNull(h);
        if (!w) continue;
        if (className) {
            if (IS_INTRESOURCE(className)) {
                if (w->windowClass->atom != ATOM(std::uintptr_t(className))) continue;
            } else if (lstrcmpi(w->windowClass->name.c_str(), className) != 0) {
                continue;
            }
        }
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return HWND();
}

// Looks at direct children alone. If an id occurs twice, the one higher in z-order wins.
HWND GetDlgItem(HWND parent, int id) {
    Window* p = findWindow(parent);
    if (!p) return HWND();
    for (HWND child : p->children)
        if (Window* c = windowOrNull(child); c && c->id == id) return child;
    return HWND();
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return (w && w->isChild()) ? w->id : 0;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = findWindow(hwnd);
    // A child's menu parameter was stored as its id, so there is no menu to give.
    return (w && !w->isChild()) ? w->menu : HMENU();
}

HINSTANCE GetWindowInstance(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? w->instance : HINSTANCE();
}

// Falls back to the owner itself when the remembered popup is gone, hidden or disabled. The owner
// comparison also rejects a handle since reused for an unrelated window.
HWND GetLastActivePopup(HWND owner) {
    Window* w = findWindow(owner);
    if (!w) return HWND();
    if (Window* p = windowOrNull(w->lastActivePopup); p && p->owner == owner && (p->style & WS_VISIBLE) &&
                                                       !(p->style & WS_DISABLED))
        return p->hwnd;
    return owner;
}

// ---- text ---------------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text) {
    // Sent as a message so that the window's procedure decides what its text is; a null text
    // becomes an empty string.
    if (Window* w = findWindow(hwnd)) send(*w, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    // Terminated up front, so the caller has a valid string even if the handle is stale or the
    // procedure writes nothing.
    buffer[0] = 0;
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    return int(send(*w, WM_GETTEXT, WPARAM(bufferSize), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w ? int(send(*w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// ---- longs and words ----------------------------------------------------------------------

namespace {

// The extra bytes are unaligned: copied, never dereferenced in place.
template <class T> bool extraAt(Window& w, int index, BYTE*& out) {
    // The sign is tested before the cast, which would turn a negative offset into a huge one. With
    // 8 extra bytes and a four-byte T, offsets 0 to 4 pass and 5 is refused.
    if (index < 0 || std::size_t(index) + sizeof(T) > w.extra.size()) {
        platform::debugLog("window extra bytes: offset %d out of range", index);
        return false;
    }
    out = w.extra.data() + index;
    return true;
}

template <class T> T readExtra(Window& w, int index) {
    BYTE* p;
    if (!extraAt<T>(w, index, p)) return 0;
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Returns the previous value; 0 can also mean the offset was out of range.
template <class T> T writeExtra(Window& w, int index, T value) {
    BYTE* p;
    if (!extraAt<T>(w, index, p)) return 0;
    T old;
    std::memcpy(&old, p, sizeof old);
    std::memcpy(p, &value, sizeof value);
    return old;
}

// Negative indexes name fields of the window, the others are byte offsets into its extra bytes. An
// unknown negative index gives 0.
LONG_PTR getLong(Window& w, int index) {
    switch (index) {
    case GWL_WNDPROC: return LONG_PTR(w.proc);
    case GWL_HINSTANCE: return w.instance.value();
    case GWL_HWNDPARENT: return (w.isChild() ? w.parent : w.owner).value();
    // One index serves both readings of the menu parameter: the id for a child, the menu handle
    // otherwise.
    case GWL_ID: return w.isChild() ? w.id : LONG_PTR(w.menu.value());
    case GWL_STYLE: return LONG(w.style);
    case GWL_EXSTYLE: return LONG(w.exStyle);
    default: return index >= 0 ? LONG_PTR(readExtra<LONG>(w, index)) : 0;
    }
}

LONG_PTR setLong(Window& w, int index, LONG_PTR value) {
    // Read before the switch, since the cases below overwrite it.
    LONG_PTR old = getLong(w, index);
    switch (index) {
    case GWL_WNDPROC: w.proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w.instance = HINSTANCE(WORD(value)); break;
    case GWL_HWNDPARENT:
        if (w.isChild()) SetParent(w.hwnd, HWND(WORD(value)));
        else w.owner = HWND(WORD(value));
        break;
    case GWL_ID:
        if (w.isChild()) w.id = int(value);
        else w.menu = HMENU(WORD(value));
        break;
    case GWL_STYLE: {
        // These four bits never come straight from the caller. If a visible child is given
        // WS_CHILD | WS_BORDER, the style first becomes WS_CHILD | WS_VISIBLE | WS_BORDER, and
        // ShowWindow then hides it. A change to WS_CHILD or WS_POPUP is dropped.
        DWORD keep = w.style & (WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_POPUP);
        DWORD requested = DWORD(value);
        w.style = (requested & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_POPUP)) | keep;
        // Visibility and enabling go through their calls so that focus and painting follow.
        if ((requested & WS_VISIBLE) != (keep & WS_VISIBLE)) ShowWindow(w.hwnd, (requested & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
        if (IsWindow(w.hwnd) && (requested & WS_DISABLED) != (keep & WS_DISABLED))
            EnableWindow(w.hwnd, (requested & WS_DISABLED) ? FALSE : TRUE);
        break;
    }
    case GWL_EXSTYLE: w.exStyle = DWORD(value); break;
    default: return index >= 0 ? LONG_PTR(writeExtra<LONG>(w, index, LONG(value))) : 0;
    }
    return old;
}

} // namespace

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    return w ? getLong(*w, index) : 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = findWindow(hwnd);
    return w ? setLong(*w, index, value) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    // Extra bytes are accessed at the full width of LONG_PTR, where GetWindowLong uses a LONG. A
    // pointer stored by SetWindowLongPtr must be read back here, or its upper half is lost where
    // LONG_PTR is wider.
    return index >= 0 ? readExtra<LONG_PTR>(*w, index) : getLong(*w, index);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    return index >= 0 ? writeExtra<LONG_PTR>(*w, index, value) : setLong(*w, index, value);
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    // A negative index gives the low word of the matching long.
    return index >= 0 ? readExtra<WORD>(*w, index) : WORD(getLong(*w, index));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    return index >= 0 ? writeExtra<WORD>(*w, index, value) : WORD(setLong(*w, index, value));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Through callProc, so that a subclass procedure handing a message on keeps the window counted
    // busy during the inner call too.
    return callProc(proc, hwnd, message, wParam, lParam);
}
