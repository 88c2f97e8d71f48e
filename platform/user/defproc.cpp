// DefWindowProc: the classic default handling of the messages a window does not handle itself.
#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/menus/menu_internal.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Gives the default answer to window messages through one switch over the Window record found by
// handle; an unknown handle gets 0. Caption clicks and menu keys are not carried out on the spot:
// they are sent as WM_SYSCOMMAND, so the window's own procedure sees the command before
// onSysCommand does. The variable below links three messages: WM_SYSKEYDOWN sets it, WM_SYSKEYUP
// tests and clears it, and WM_ACTIVATE clears it.
int g_lastSysKeyDown = 0; // the last system key that went down, for ALT pressed alone

// Coordinates are signed 16-bit values: a low word of 0xFFFF is -1, a point left of the screen's
// origin, not 65535.
int pointX(LPARAM l) { return SHORT(LOWORD(DWORD(l))); }
int pointY(LPARAM l) { return SHORT(HIWORD(DWORD(l))); }

LRESULT onSetCursor(Window& w, WPARAM wParam, LPARAM lParam) {
    int hit = SHORT(LOWORD(DWORD(lParam)));
    UINT mouseMessage = HIWORD(DWORD(lParam));
    // A child asks its parent first, and TRUE from there ends the search. A parent that passes the
    // message on to DefWindowProc asks its own parent in turn, so the outermost window is heard
    // first.
    if (w.isChild())
        if (Window* parent = windowOrNull(w.parent))
            if (send(*parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (hit == HTERROR) {
        // Only a button press beeps; plain movement over an HTERROR spot just shows the arrow.
        if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN || mouseMessage == WM_MBUTTONDOWN)
            MessageBeep(0);
        applyCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
        return FALSE;
    }
    if (hit == HTCLIENT && w.windowClass->cursor) {
        applyCursor(w.windowClass->cursor);
        return TRUE;
    }
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
    }
    applyCursor(LoadCursor(HINSTANCE(), shape));
    return FALSE;
}

LRESULT onSysCommand(Window& w, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w.hwnd;
    // The low four bits may carry a hit code: SC_MOVE | HTCAPTION is 0xF012 and is masked back to
    // 0xF010.
    switch (wParam & 0xFFF0) {
    case SC_MOVE: {
        if (w.isChild() || w.minimized || w.maximized) return 0;
        int x = pointX(lParam), y = pointY(lParam);
        // Zero means the command came without a mouse point, so the move starts from the current
        // cursor position.
        if (lParam == 0) {
            POINT p;
            GetCursorPos(&p);
            x = p.x;
            y = p.y;
        }
        runMoveLoop(w, x, y);
        return 0;
    }
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_KEYMENU:
        // The low byte of lParam is the key: 0 for F10 or ALT alone, a space for ALT+SPACE,
        // otherwise the character typed with ALT.
        if (!w.isChild()) menus::enterMenuBar(hwnd, char(lParam));
        return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    default: return 0;
    }
}

// Answers in two ways: the colours go into the caller's DC and the brush handle is the result. The
// brushes belong to the system, so the receiver must not delete them.
LRESULT onCtlColor(WPARAM wParam, LPARAM lParam) {
    HDC dc{WORD(wParam)};
    UINT type = HIWORD(DWORD(lParam));
    if (type == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return LRESULT(GetSysColorBrush(COLOR_SCROLLBAR).value());
    }
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return LRESULT(GetSysColorBrush(COLOR_WINDOW).value());
}

} // namespace

} // namespace user

using namespace user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowOrNull(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: return defNcCalcSize(*w, lParam);
    case WM_NCHITTEST: return defNcHitTest(*w, pointX(lParam), pointY(lParam));
    case WM_NCPAINT: defNcPaint(*w); return 0;
    case WM_NCACTIVATE: return TRUE;
    // The empty pair validates the update region; without it WM_PAINT would keep coming back.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return defEraseBackground(*w, HDC(WORD(wParam)));
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        w->text = text ? text : "";
        // A window with a native counterpart passes its title on; others just keep the string.
        if (w->native) display::backend().setNativeTitle(w->native, titleUtf8(w->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        auto buffer = reinterpret_cast<LPSTR>(lParam);
        int size = int(wParam);
        if (!buffer || size <= 0) return 0;
        // One byte is kept for the terminator: size 5 with the text "Static" copies "Stat" and
        // returns 4.
        int n = std::min<int>(size - 1, int(w->text.size()));
        std::memcpy(buffer, w->text.data(), std::size_t(n));
        buffer[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_SETCURSOR: return onSetCursor(*w, wParam, lParam);
    // A nonzero answer from the parent chain decides; zero leaves the window to be activated.
    case WM_MOUSEACTIVATE:
        if (w->isChild())
            if (Window* parent = windowOrNull(w->parent))
                if (LRESULT r = send(*parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
        return MA_ACTIVATE;
    case WM_NCLBUTTONDOWN:
        if (wParam == WPARAM(HTMENU) && !w->isChild()) {
            menus::enterMenuBarByMouse(hwnd, pointX(lParam), pointY(lParam));
            return 0;
        }
        if (wParam == WPARAM(HTHSCROLL) || wParam == WPARAM(HTVSCROLL)) {
            controls::beginWindowScrollTrack(*w, int(wParam), pointX(lParam), pointY(lParam));
            return 0;
        }
        // The point travels along in lParam, and the move loop starts from it.
        if (wParam == WPARAM(HTCAPTION) && !w->isChild()) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        return 0;
    // The second press of a double click must scroll too, or fast clicking on an arrow would lose
    // every other step.
    case WM_NCLBUTTONDBLCLK:
        if (wParam == WPARAM(HTHSCROLL) || wParam == WPARAM(HTVSCROLL)) {
            controls::beginWindowScrollTrack(*w, int(wParam), pointX(lParam), pointY(lParam));
            return 0;
        }
        if (wParam == WPARAM(HTCAPTION) && !w->isChild() && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_SYSCOMMAND: return onSysCommand(*w, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat does not count as a new
        // press.
        if (!(lParam & (1 << 30))) g_lastSysKeyDown = int(wParam);
        // 0x2000 in the high word is bit 29 of lParam, set while ALT is held. F10 below needs no
        // such test, since it arrives as a system key without ALT.
        if (wParam == WPARAM(VK_F4) && (HIWORD(DWORD(lParam)) & 0x2000))
            SendMessage(topLevelOf(*w).hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (wParam == WPARAM(VK_F10)) SendMessage(topLevelOf(*w).hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        if (wParam == WPARAM(VK_SPACE) && (lParam & (1 << 29)))
            SendMessage(topLevelOf(*w).hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    // After ALT down, F down, the last key is F, so releasing ALT does not enter the menu bar.
    case WM_SYSKEYUP:
        // ALT pressed and released alone enters the menu bar.
        if (wParam == WPARAM(VK_MENU) && g_lastSysKeyDown == VK_MENU)
            SendMessage(topLevelOf(*w).hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        g_lastSysKeyDown = 0;
        return 0;
    // ENTER and ESC are kept out as well, since they are no menu mnemonics.
    case WM_SYSCHAR:
        // ALT+SPACE was taken on its key-down.
        if (wParam != WPARAM(VK_RETURN) && wParam != WPARAM(VK_ESCAPE) && wParam != WPARAM(' '))
            SendMessage(topLevelOf(*w).hwnd, WM_SYSCOMMAND, SC_KEYMENU, wParam);
        return 0;
    case WM_CTLCOLOR: return onCtlColor(wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        // WM_MOVE and WM_SIZE come from here, so a procedure that keeps this message to itself
        // does not get them.
        if (lParam) sendMoveSizeFromPos(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_ACTIVATE:
        // An ALT that went down in another window (the ALT of an ALT+F4 that closed it) is not
        // this window's ALT pressed alone.
        g_lastSysKeyDown = 0;
        if (LOWORD(DWORD(wParam)) != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
        return 0;
    case WM_SETFONT:
        // Only the handle is stored; the old font is not deleted and stays with whoever made it.
        w->font = HFONT(WORD(wParam));
        if (LOWORD(DWORD(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return w->font.value();
    case WM_SETREDRAW:
        // Turning redraw on again repaints nothing by itself; the sender has to invalidate the
        // window.
        w->redrawOff = wParam == 0;
        return 0;
    // An unhandled wheel message climbs from child to parent and ends with 0 at the first window
    // that is no child.
    case WM_MOUSEWHEEL:
        if (w->isChild())
            if (Window* parent = windowOrNull(w->parent)) return send(*parent, message, wParam, lParam);
        return 0;
    case WM_CANCELMODE:
        // A capture held by another window is left alone.
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
