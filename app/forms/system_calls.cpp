/*
 * Turns what the forms ask for into calls on windows, keys, menus, fonts and bitmaps. Two window
 * procedures are put in front of a form's own: one answers a second start and keeps the procedure
 * it replaced in g_formProcedure, the other watches menus and keeps its own in menuWatches(), by
 * window handle. Both hand on what they don't answer themselves. Sizes are measured in pixels and
 * returned in twips, 15 to a pixel.
 */
#include "app/forms/system_calls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "app/resources/pictures.h"
#include "platform/menus.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/module.h"
#include "platform/user.h"
#include "zized/record_helpers.h"

namespace tlv20::system {

WORD desktopProperty(const char* name) {
    return GetProp(GetDesktopWindow(), name).value();
}
void setDesktopProperty(const char* name, WORD value) {
    SetProp(GetDesktopWindow(), name, HANDLE(value));
}
void removeDesktopProperty(const char* name) {
    RemoveProp(GetDesktopWindow(), name);
}
void postMessage(WORD window, UINT message) {
    PostMessage(HWND(window), message, 0, 0);
}

bool keyIsDown(int virtualKey) {
    // The high bit marks a key that is down, which makes the result negative; the low bit, the
    // toggle state, plays no part.
    return GetKeyState(virtualKey) < 0;
}
bool keyIsDownNow(int virtualKey) {
    return GetAsyncKeyState(virtualKey) < 0;
}

bool acceptsInput(const host::Form& form) {
    // loaded() is tested first, so an unloaded form is never asked for its window.
    return form.loaded() && IsWindowEnabled(form.hwnd());
}

bool isOnForm(HCTL control, const host::Form& form) {
    HWND hwnd = VBGetControlHwnd(control);
    return hwnd && GetParent(hwnd) == form.hwnd();
}

// The drag starts where the button went down (the position of the message being handled), not
// where the pointer has got to since: the window then keeps its place under the pointer.
void dragByCaption(const host::Form& form) {
    const DWORD pressed = GetMessagePos();
    // The control under the pointer took the mouse capture at the press; the window can't follow
    // the mouse until it is released.
    ReleaseCapture();
    SendMessage(form.hwnd(), WM_NCLBUTTONDOWN, WPARAM(HTCAPTION), LPARAM(pressed));
}

namespace {

// The one main window of the program is subclassed; its previous procedure is kept here.
WNDPROC g_formProcedure = nullptr;

LRESULT activatingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every program that registers this name gets the same number. 0 means that registering
    // failed, and the test below then keeps message 0 from matching.
    static const UINT activate = RegisterWindowMessage("TolveraActivate");
    if (activate && message == activate) {
        if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
        // With a modal window open the main window is disabled, so the popup last active is
        // brought forward instead.
        HWND popup = GetLastActivePopup(hwnd);
        SetForegroundWindow(popup ? popup : hwnd);
        return 0;
    }
    return CallWindowProc(g_formProcedure, hwnd, message, wParam, lParam);
}

} // namespace

void answerSecondStarts(host::Form& form) {
    // Call once per window: a second call would store activatingProcedure as its own predecessor,
    // and it would call itself without end.
    g_formProcedure = WNDPROC(SetWindowLongPtr(form.hwnd(), GWL_WNDPROC, LONG_PTR(&activatingProcedure)));
}

namespace {

struct MenuWatch {
    WNDPROC previous;
    std::function<void()> closed;
};
std::map<WORD, MenuWatch>& menuWatches() {
    static std::map<WORD, MenuWatch> watches;
    return watches;
}

// Leaving a menu sends WM_MENUSELECT with the flags 0xFFFF and no menu.
LRESULT menuWatchingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = menuWatches().find(hwnd.value());
    // Messages can come before whenMenusClose has made the entry or after WM_NCDESTROY has removed
    // it.
    if (it == menuWatches().end()) return DefWindowProc(hwnd, message, wParam, lParam);
    WNDPROC previous = it->second.previous;
    if (message == WM_MENUSELECT && LOWORD(DWORD(lParam)) == 0xFFFF && HIWORD(DWORD(lParam)) == 0) {
        // Copied because the calls below may destroy the window, which erases the entry `it`
        // points to. The window's own procedure runs first, then the callback.
        std::function<void()> closed = it->second.closed;
        LRESULT result = CallWindowProc(previous, hwnd, message, wParam, lParam);
        if (closed) closed();
        return result;
    }
    // The entry goes with the window, since its handle may be used again; `previous` was copied
    // above and is still good for the last call.
    if (message == WM_NCDESTROY) menuWatches().erase(it);
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

LOGFONT logFontOf(const ScreenFont& font) {
    LOGFONT lf;
    // Points to pixels at 96 dpi: 10 points give 13.33, rounded to 13 and passed as -13. A
    // negative height asks for the character height, not the cell height.
    lf.lfHeight = SHORT(-std::lround(font.size * 96.0 / 72.0));
    lf.lfWeight = SHORT(font.bold ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = font.italic ? 1 : 0;
    std::strncpy(lf.lfFaceName, font.name.c_str(), LF_FACESIZE - 1);
    return lf;
}

} // namespace

void whenMenusClose(host::Form& form, std::function<void()> closed) {
    HWND hwnd = form.hwnd();
    // The map entry needs the procedure this call returns, so it is made just after.
    auto previous = WNDPROC(SetWindowLongPtr(hwnd, GWL_WNDPROC, LONG_PTR(&menuWatchingProcedure)));
    menuWatches()[hwnd.value()] = MenuWatch{previous, std::move(closed)};
}

TextExtent screenTextExtent(const ScreenFont& font, std::string_view text) {
    LOGFONT lf = logFontOf(font);
    HFONT handle = CreateFontIndirect(&lf);
    HDC dc = GetDC(HWND());
    HGDIOBJ old = SelectObject(dc, handle);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Empty lines count towards the height: "a", an empty line and "b" make 3 lines, and an empty
    // text is still 1 line high.
    long widest = 0, lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        SIZE size{};
        if (!line.empty()) GetTextExtentPoint(dc, line.data(), int(line.size()), &size);
        widest = std::max<long>(widest, size.cx);
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A font can't be deleted while it is selected into a device context, so the old one goes back
    // first.
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    DeleteObject(handle);
    return {widest * 15, lines * long(tm.tmHeight) * 15};
}

bool fontAvailable(const std::string& name) {
    return platform::fonts::faceAvailable(name);
}

std::string shownFontFamily(const ScreenFont& font) {
    return platform::fonts::shownFamily(logFontOf(font));
}

void drawGrid(HCTL area, int dx, int dy) {
    // A spacing of 0 or less draws nothing; a large one is capped at 32767, the most a SHORT
    // holds.
    if (dx > 0 && dy > 0) DrawGrid(VBGetControlHwnd(area), SHORT(std::min(dx, 32767)), SHORT(std::min(dy, 32767)));
}

TextExtent bitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return {};
    return {long(info.bmWidth) * 15, long(info.bmHeight) * 15};
}

void showBitmap(HCTL picture, HBITMAP bitmap) {
    if (!bitmap) {
        host::setProperty(picture, "Picture", std::int32_t(0));
        return;
    }
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = bitmap;
    HPIC hpic = VBAllocPic(&pic);
    host::setProperty(picture, "Picture", std::int32_t(hpic.value()));
    // Freed only after the property is set; earlier, the picture could be gone before the control
    // had it.
    VBFreePic(hpic); // the property keeps its own reference
}

void registerProgramPictures() {
    static bool registered = false;
    if (!registered) registerPictures(platform::programInstance());
    registered = true;
}

void showPicture(HCTL button, WORD resource) {
    HBITMAP bitmap = LoadBitmap(platform::programInstance(), MAKEINTRESOURCE(resource));
    // A missing resource leaves the button's picture as it is, whereas showBitmap clears the
    // picture for a null bitmap.
    if (!bitmap) return;
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = bitmap;
    HPIC hpic = VBAllocPic(&pic);
    host::setProperty(button, "Picture", std::int32_t(hpic.value()));
    VBFreePic(hpic); // the property keeps its own reference
}

} // namespace tlv20::system
