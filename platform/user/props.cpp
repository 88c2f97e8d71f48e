// Window properties by name or atom. The desktop window's properties are the desktop registry's,
// shared with every program of the user.
#include <algorithm>

#include "platform/atoms.h"
#include "platform/strings.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

struct Key {
    std::string name; // upper-cased
    ATOM atom = 0;    // the name was given as an atom
    std::string shown; // as the property was named, for EnumProps
};

bool keyOf(LPCSTR name, Key& key) {
    if (!name) return false;
    if (IS_INTRESOURCE(name)) {
        key.atom = ATOM(std::uintptr_t(name));
        if (key.atom == 0) return false;
        char buffer[256];
        if (GlobalGetAtomName(key.atom, buffer, sizeof buffer) == 0) return false;
        key.shown = buffer;
    } else {
        key.shown = name;
    }
    key.name = key.shown;
    AnsiUpperBuff(key.name.data(), UINT(key.name.size()));
    return !key.name.empty();
}

std::vector<Property>::iterator findProperty(Window& w, const Key& key) {
    return std::find_if(w.properties.begin(), w.properties.end(), [&](const Property& p) { return p.name == key.name; });
}

// True when `name` upper-cased is `upper`.
bool isNamed(LPCSTR name, const std::string& upper) {
    std::size_t k = 0;
    for (; name[k]; ++k)
        if (k >= upper.size() || AnsiUpper(name[k]) != upper[k]) return false;
    return k == upper.size();
}

} // namespace

void removeAllProperties(Window& w) { w.properties.clear(); }

} // namespace user

using namespace user;

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Key key;
    if (!keyOf(name, key)) return FALSE;
    if (isDesktop(hwnd)) return platform::desktop::setProperty(key.shown, data.value()) ? TRUE : FALSE;
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    auto it = findProperty(*w, key);
    if (it != w->properties.end()) {
        it->data = data;
        return TRUE;
    }
    w->properties.push_back({key.name, key.shown, key.atom, data});
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    // Controls read their own properties for every row they measure or draw: a name on a
    // window is looked up without making its key.
    if (name && !IS_INTRESOURCE(name) && *name && !isDesktop(hwnd)) {
        Window* w = findWindow(hwnd);
        if (!w) return HANDLE();
        for (const Property& p : w->properties)
            if (isNamed(name, p.name)) return p.data;
        return HANDLE();
    }
    Key key;
    if (!keyOf(name, key)) return HANDLE();
    if (isDesktop(hwnd)) {
        auto value = platform::desktop::getProperty(key.shown);
        return value ? HANDLE(WORD(*value)) : HANDLE();
    }
    Window* w = findWindow(hwnd);
    if (!w) return HANDLE();
    auto it = findProperty(*w, key);
    return it != w->properties.end() ? it->data : HANDLE();
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Key key;
    if (!keyOf(name, key)) return HANDLE();
    if (isDesktop(hwnd)) {
        auto value = platform::desktop::removeProperty(key.shown);
        return value ? HANDLE(WORD(*value)) : HANDLE();
    }
    Window* w = findWindow(hwnd);
    if (!w) return HANDLE();
    auto it = findProperty(*w, key);
    if (it == w->properties.end()) return HANDLE();
    HANDLE data = it->data;
    w->properties.erase(it);
    return data;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc) {
    if (!proc) return -1;
    int result = -1;
    if (isDesktop(hwnd)) {
        for (const auto& entry : platform::desktop::listProperties()) {
            result = proc(hwnd, entry.name.c_str(), HANDLE(WORD(entry.value)));
            if (!result) break;
        }
        return result;
    }
    Window* w = findWindow(hwnd);
    if (!w) return -1;
    // A copy: the procedure may remove properties.
    std::vector<Property> list = w->properties;
    for (const Property& p : list) {
        LPCSTR name = p.atom ? MAKEINTATOM(p.atom) : p.shown.c_str();
        result = proc(hwnd, name, p.data);
        if (!result) break;
    }
    return result;
}
