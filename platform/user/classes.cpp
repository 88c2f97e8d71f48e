// Window classes: registration per module instance, global classes, class words and longs.
#include <algorithm>
#include <cstring>
#include <list>

#include "platform/common/debug_log.h"
#include "platform/strings.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Counted without the terminator: 48 characters are accepted, 49 are refused.
constexpr std::size_t kMaxClassName = 48;

// A list keeps each class at one address for the windows that point at it.
std::list<WindowClass>& classes() {
    static std::list<WindowClass> list;
    return list;
}

// Atoms only count upwards; unregistering a class does not give its atom back.
ATOM g_nextAtom = 0xC000;

bool nameMatches(const WindowClass& c, LPCSTR name) {
    // A class may be named by an atom packed into the pointer, so this test must come before
    // anything reads the name as a string.
    if (IS_INTRESOURCE(name)) return c.atom == ATOM(std::uintptr_t(name));
    return lstrcmpi(c.name.c_str(), name) == 0;
}

// A module's own class hides a global one of the same name. That takes two passes, because the
// list is in registration order and a global class may come first.
WindowClass* lookup(LPCSTR name, HINSTANCE instance, bool globalsToo) {
    if (!name) return nullptr;
    for (WindowClass& c : classes())
        if (!(c.style & CS_GLOBALCLASS) && c.instance == instance && nameMatches(c, name)) return &c;
    if (globalsToo)
        for (WindowClass& c : classes())
            if ((c.style & CS_GLOBALCLASS) && nameMatches(c, name)) return &c;
    return nullptr;
}

// The extra bytes are unaligned: copied, never dereferenced in place.
template <class T> bool readExtra(const WindowClass& c, int index, T& out) {
    // The negative test must come before the cast, which would turn -1 into a huge offset. With 4
    // extra bytes, a WORD fits at index 2 (2 + 2 = 4) but not at 3. On failure out is untouched,
    // so callers set it to 0 beforehand.
    if (index < 0 || std::size_t(index) + sizeof(T) > c.extra.size()) return false;
    std::memcpy(&out, c.extra.data() + index, sizeof(T));
    return true;
}
template <class T> bool writeExtra(WindowClass& c, int index, T value) {
    if (index < 0 || std::size_t(index) + sizeof(T) > c.extra.size()) return false;
    std::memcpy(c.extra.data() + index, &value, sizeof(T));
    return true;
}

} // namespace

// Searches from the narrowest scope to the widest: the module's own classes, global classes, then
// any module's, where the earliest registered match wins. The standard classes are registered
// before the search so that it can find them.
WindowClass* findClass(LPCSTR name, HINSTANCE instance) {
    registerStandardClasses();
    if (WindowClass* c = lookup(name, instance, true)) return c;
    // A class of any module of the program, as classic for the program's own modules.
    for (WindowClass& c : classes())
        if (name && nameMatches(c, name)) return &c;
    return nullptr;
}

HBRUSH resolveClassBrush(HBRUSH brush) {
    // GDI never hands out values up to gdi::kFirstObjectValue, so these can only be COLOR_x + 1.
    WORD value = brush.value();
    // A value of 6 stands for system color 5. Zero means no brush and falls through unchanged.
    if (value >= 1 && value <= COLOR_ENDCOLORS + 1) return GetSysColorBrush(value - 1);
    return brush;
}

} // namespace user

using namespace user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) return 0;
    if (std::strlen(wc->lpszClassName) > kMaxClassName || wc->lpszClassName[0] == 0) {
        platform::debugLog("RegisterClass: bad class name");
        return 0;
    }
    bool global = (wc->style & CS_GLOBALCLASS) != 0;
    for (WindowClass& c : classes()) {
        if (lstrcmpi(c.name.c_str(), wc->lpszClassName) != 0) continue;
        // A global class clashes only with another global one, and a private class only with one
        // of the same instance. A private and a global class may therefore share a name, and
        // lookup then prefers the private one.
        if (global ? (c.style & CS_GLOBALCLASS) != 0 : (!(c.style & CS_GLOBALCLASS) && c.instance == wc->hInstance))
            return 0;
    }
    WindowClass c;
    c.name = wc->lpszClassName;
    c.atom = g_nextAtom++;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    // A negative size would become enormous in the cast to size_t that sizes the extra bytes
    // below.
    c.cbClsExtra = std::max(0, wc->cbClsExtra);
    c.cbWndExtra = std::max(0, wc->cbWndExtra);
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c.menuName = wc->lpszMenuName;
    // Extra bytes start at zero, so a class word reads as 0 until it is set.
    c.extra.assign(std::size_t(c.cbClsExtra), 0);
    classes().push_back(std::move(c));
    // The atom is read from the stored element because c has been moved from.
    return classes().back().atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    // Using lookup instead of findClass leaves out the any-module fallback, so one module cannot
    // remove another's private class by name.
    WindowClass* c = lookup(className, instance, true);
    // Windows point straight at their class, so removing it while any exist would leave them with
    // dangling pointers.
    if (!c || c->windowCount > 0) return FALSE;
    // Comparing addresses removes exactly the class found, not others that share its name.
    classes().remove_if([&](const WindowClass& x) { return &x == c; });
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
    WindowClass* c = findClass(className, instance);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->cbClsExtra;
    wc->cbWndExtra = c->cbWndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // Both strings point into the class record itself, so the caller must not use them after the
    // class is unregistered.
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize) {
    Window* w = findWindow(hwnd);
    if (!w || !buffer || bufferSize <= 0) return 0;
    lstrcpyn(buffer, w->windowClass->name.c_str(), bufferSize);
    // The result is the length actually copied: "Button" into a 5-byte buffer gives "Butt" and
    // returns 4.
    return lstrlen(buffer);
}

WORD GetClassWord(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->windowClass;
    switch (index) {
    case GCW_HBRBACKGROUND: return c.background.value();
    case GCW_HCURSOR: return c.cursor.value();
    case GCW_HICON: return c.icon.value();
    case GCW_HMODULE: return c.instance.value();
    case GCW_CBWNDEXTRA: return WORD(c.cbWndExtra);
    case GCW_CBCLSEXTRA: return WORD(c.cbClsExtra);
    case GCW_STYLE: return WORD(c.style);
    case GCW_ATOM: return c.atom;
    default: {
        WORD value = 0;
        // An index out of range leaves value at 0, which the caller cannot tell from a stored 0.
        readExtra(c, index, value);
        return value;
    }
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->windowClass;
    // The old value has to be fetched before the switch overwrites it. The change is made in the
    // class record, so it is shared by every window of the class.
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND: c.background = HBRUSH(value); break;
    case GCW_HCURSOR: c.cursor = HCURSOR(value); break;
    case GCW_HICON: c.icon = HICON(value); break;
    case GCW_STYLE: c.style = value; break;
    // The atom, module and size indexes have no case here. They are negative, so writeExtra
    // refuses them and the call returns 0 with nothing changed.
    default:
        if (!writeExtra(c, index, value)) return 0;
    }
    return old;
}

LONG_PTR GetClassLong(HWND hwnd, int index) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    // The procedure is handled before the other negative indexes because a pointer does not fit in
    // the WORD that GetClassWord returns.
    if (index == GCL_WNDPROC) return LONG_PTR(w->windowClass->proc);
    if (index < 0) return GetClassWord(hwnd, index);
    LONG value = 0;
    readExtra(*w->windowClass, index, value);
    return value;
}

LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->windowClass;
    if (index == GCL_WNDPROC) {
        LONG_PTR old = LONG_PTR(c.proc);
        c.proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    if (index < 0) return SetClassWord(hwnd, index, WORD(value));
    LONG old = 0;
    // A LONG needs four bytes within the extra area: with 4 extra bytes, index 0 works, while
    // index 2 returns 0 and writes nothing.
    if (!readExtra(c, index, old) || !writeExtra(c, index, LONG(value))) return 0;
    return old;
}
