// The clipboard of the program, with CF_TEXT kept in step with the desktop's clipboard.
//
// The desktop is read when the clipboard is opened or asked about: text there that differs from
// what this program last saw there came from another program, and replaces the clipboard's
// contents (the owner becomes none). Closing the clipboard after it was changed puts CF_TEXT on
// the desktop (or clears the desktop's text when the program emptied the clipboard and set no
// text), so that both sides always show the same text.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/atoms.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

struct Format {
    UINT format = 0;
    HANDLE data; // null: promised (delayed rendering)
};

struct Clipboard {
    bool open = false;
    HWND openedBy;
    HWND owner;
    std::vector<Format> formats; // in the order they were set
    bool changed = false;        // emptied or set since it was opened
    std::string desktopSeen;     // the desktop's text as this program last saw or left it
    bool desktopSeenValid = false;
};

Clipboard& clip() {
    static Clipboard c;
    return c;
}

bool isGdiFormat(UINT format) {
    return format == CF_BITMAP || format == CF_PALETTE || format == CF_DSPBITMAP ||
           (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
}

void freeData(const Format& f) {
    if (!f.data) return;
    if (isGdiFormat(f.format))
        DeleteObject(HGDIOBJ(f.data.value()));
    else
        GlobalFree(HGLOBAL(f.data.value()));
}

Format* findFormat(UINT format) {
    for (Format& f : clip().formats)
        if (f.format == format) return &f;
    return nullptr;
}

void freeAll() {
    for (const Format& f : clip().formats)
        freeData(f);
    clip().formats.clear();
}

// CR LF and lone CR become LF; code page 1252 becomes UTF-8.
std::string toDesktop(const std::string& cp1252) {
    std::string lf;
    lf.reserve(cp1252.size());
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        char c = cp1252[i];
        if (c == '\r') {
            lf.push_back('\n');
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
        } else {
            lf.push_back(c);
        }
    }
    return platform::cp1252ToUtf8(lf);
}

// UTF-8 becomes code page 1252 (characters it lacks become "?"); every line end becomes CR LF.
std::string fromDesktop(const std::string& utf8) {
    std::string cp = platform::utf8ToCp1252Lossy(utf8);
    std::string out;
    out.reserve(cp.size() + cp.size() / 16);
    for (std::size_t i = 0; i < cp.size(); ++i) {
        char c = cp[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < cp.size() && cp[i + 1] == '\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

HANDLE textBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    if (!block) return HANDLE();
    auto* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return HANDLE();
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return HANDLE(block.value());
}

std::string blockText(HANDLE data) {
    HGLOBAL block(data.value());
    auto* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return {};
    DWORD size = GlobalSize(block);
    std::string text(p, strnlen(p, size));
    GlobalUnlock(block);
    return text;
}

void syncFromDesktop() {
    Clipboard& c = clip();
    std::string desktop = display::backend().clipboardText();
    if (c.desktopSeenValid && desktop == c.desktopSeen) return;
    c.desktopSeen = desktop;
    c.desktopSeenValid = true;
    if (desktop.empty()) return; // nothing arrived; an empty desktop clipboard leaves ours alone
    freeAll();
    c.owner = HWND();
    if (HANDLE h = textBlock(fromDesktop(desktop))) c.formats.push_back({CF_TEXT, h});
}

void pushToDesktop() {
    Clipboard& c = clip();
    std::string utf8;
    if (Format* f = findFormat(CF_TEXT))
        if (f->data) utf8 = toDesktop(blockText(f->data));
    display::backend().setClipboardText(utf8);
    c.desktopSeen = utf8;
    c.desktopSeenValid = true;
}

bool openedByLiveWindow() {
    Clipboard& c = clip();
    return c.open && (!c.openedBy || IsWindow(c.openedBy));
}

} // namespace

} // namespace user

using namespace user;

BOOL OpenClipboard(HWND hwnd) {
    Clipboard& c = clip();
    if (c.open && openedByLiveWindow()) return FALSE;
    syncFromDesktop();
    c.open = true;
    c.openedBy = hwnd;
    c.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = clip();
    if (!c.open) return FALSE;
    c.open = false;
    c.openedBy = HWND();
    if (c.changed) pushToDesktop();
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = clip();
    if (!c.open) return FALSE;
    HWND previous = c.owner;
    if (previous && IsWindow(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    freeAll();
    c.owner = c.openedBy;
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = clip();
    if (!c.open || format == 0) return HANDLE();
    if (Format* f = findFormat(format)) {
        if (f->data != data) freeData(*f);
        f->data = data;
    } else {
        c.formats.push_back({format, data});
    }
    c.changed = true;
    return data ? data : HANDLE();
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = clip();
    if (!c.open) return HANDLE();
    Format* f = findFormat(format);
    if (!f) return HANDLE();
    if (!f->data && c.owner && IsWindow(c.owner)) {
        SendMessage(c.owner, WM_RENDERFORMAT, WPARAM(format), 0);
        f = findFormat(format);
        if (!f) return HANDLE();
    }
    return f->data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (!clip().open) syncFromDesktop();
    return findFormat(format) != nullptr;
}

int CountClipboardFormats() {
    if (!clip().open) syncFromDesktop();
    return int(clip().formats.size());
}

UINT EnumClipboardFormats(UINT format) {
    Clipboard& c = clip();
    if (!c.open) return 0;
    if (format == 0) return c.formats.empty() ? 0 : c.formats.front().format;
    for (std::size_t i = 0; i + 1 < c.formats.size(); ++i)
        if (c.formats[i].format == format) return c.formats[i + 1].format;
    return 0;
}

HWND GetClipboardOwner() {
    HWND owner = clip().owner;
    return owner && IsWindow(owner) ? owner : HWND();
}

HWND GetOpenClipboardWindow() {
    Clipboard& c = clip();
    return c.open && c.openedBy && IsWindow(c.openedBy) ? c.openedBy : HWND();
}

UINT RegisterClipboardFormat(LPCSTR name) {
    if (!name || !*name) return 0;
    return GlobalAddAtom(name);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
    if (format < 0xC000 || !buffer || size <= 0) return 0;
    return int(GlobalGetAtomName(ATOM(format), buffer, size));
}
