// The non-client area: frames, the client rectangle, hit testing, the frame painting of
// children and borderless popups, and the move loop of a caption drag.
//
// A framed top-level window takes caption and frame from the native window manager: its window
// rectangle is the native content grown by the frame insets, and nothing of the native frame is
// ours. Children and borderless popups get their borders (WS_BORDER one black pixel, dialog and
// thick frames wider) from us.
#include <algorithm>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/window_internal.h"

namespace user {

bool wantsNativeFrame(DWORD style) {
    if (style & WS_CHILD) return false;
    if (!(style & WS_POPUP)) return true;
    return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
}

gdi::Rect frameInsetsOf(const Window& window) {
    if (window.isChild() || !window.framed) return {};
    return display::backend().frameInsets();
}

// The menu bar of top-level windows (menus/menuloop.cpp).
int menuBarHeight(const Window& window);
void paintMenuBar(Window& window);
int menuBarHitTest(const Window& window, int screenX, int screenY);

namespace {

// Our own border width inside the window rectangle (children and borderless popups).
int ownBorder(const Window& w) {
    if (w.framed) return 0;
    if ((w.style & WS_THICKFRAME)) return GetSystemMetrics(SM_CXFRAME);
    if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (w.style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

gdi::Rect clientInWindow(const Window& w) {
    gdi::Rect insets = frameInsetsOf(w);
    int border = ownBorder(w);
    gdi::Rect c{insets.left + border, insets.top + border, w.rect.width() - insets.right - border,
                w.rect.height() - insets.bottom - border};
    c.top += menuBarHeight(w);
    if (w.style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

} // namespace

LRESULT defNcCalcSize(Window& w, LPARAM lParam) {
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    if (!params) return 0;
    RECT& r = params->rgrc[0];
    gdi::Rect asWindow{r.left, r.top, r.right, r.bottom};
    Window probe;
    probe.style = w.style;
    probe.exStyle = w.exStyle;
    probe.framed = w.framed;
    probe.menu = w.menu;
    probe.rect = asWindow;
    gdi::Rect c = clientInWindow(probe).translated(asWindow.left, asWindow.top);
    r = {SHORT(c.left), SHORT(c.top), SHORT(c.right), SHORT(c.bottom)};
    return 0;
}

LRESULT defNcHitTest(Window& w, int sx, int sy) {
    gdi::Rect whole = windowRectOnScreen(w);
    if (!whole.contains(sx, sy)) return HTNOWHERE;
    gdi::Rect client = clientRectOnScreen(w);
    if (client.contains(sx, sy)) return HTCLIENT;
    if (int hit = menuBarHitTest(w, sx, sy)) return hit;
    if ((w.style & WS_VSCROLL) && sx >= client.right && sy >= client.top && sy < client.bottom) return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && sy >= client.bottom && sx >= client.left && sx < client.right) return HTHSCROLL;
    if (w.framed) {
        gdi::Rect insets = frameInsetsOf(w);
        if (sy < whole.top + insets.top && sx >= whole.left + insets.left && sx < whole.right - insets.right)
            return HTCAPTION;
        return HTBORDER;
    }
    if (w.style & WS_THICKFRAME) {
        int f = GetSystemMetrics(SM_CXFRAME);
        bool left = sx < whole.left + f, right = sx >= whole.right - f;
        bool top = sy < whole.top + f, bottom = sy >= whole.bottom - f;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    return HTBORDER;
}

void defNcPaint(Window& w) {
    int border = ownBorder(w);
    bool scrollBars = (w.style & (WS_VSCROLL | WS_HSCROLL)) != 0;
    paintMenuBar(w);
    if (border == 0 && !scrollBars) return;
    HDC dc = GetWindowDC(w.hwnd);
    if (!dc) return;
    gdi::Rect insets = frameInsetsOf(w);
    RECT whole{SHORT(insets.left), SHORT(insets.top), SHORT(w.rect.width() - insets.right),
               SHORT(w.rect.height() - insets.bottom)};
    if (border > 0) {
        if (border == 1) {
            FrameRect(dc, &whole, HBRUSH(GetStockObject(BLACK_BRUSH)));
        } else {
            FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
            HBRUSH fill = GetSysColorBrush((w.style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_BTNFACE);
            RECT inner = whole;
            for (int i = 1; i < border; ++i) {
                InflateRect(&inner, -1, -1);
                FrameRect(dc, &inner, fill);
            }
        }
    }
    if (scrollBars) controls::paintWindowScrollBars(w, dc);
    ReleaseDC(w.hwnd, dc);
}

void runMoveLoop(Window& window, int startX, int startY) {
    HWND hwnd = window.hwnd;
    gdi::Rect start = window.rect;
    SetCapture(hwnd);
    display::backend().captureMouse(true);
    bool released = false;
    while (!released && IsWindow(hwnd)) {
        MSG msg;
        bool any = false;
        while (takeInputMessage(msg)) {
            any = true;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP || msg.message == WM_NCMOUSEMOVE) {
                // A window system gives mouse events relative to the window, and this window moves
                // under them: an event made before the last move would be read against the new
                // place and the window would run ahead of the pointer. The live pointer, where the
                // display has one, is what the window follows.
                POINT at = msg.pt;
                if (int x, y; display::backend().livePointer(x, y)) at = POINT{SHORT(x), SHORT(y)};
                int dx = at.x - startX, dy = at.y - startY;
                SetWindowPos(hwnd, HWND(), start.left + dx, start.top + dy, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                if (msg.message == WM_LBUTTONUP) released = true;
            } else if (msg.message == WM_KEYDOWN && msg.wParam == WPARAM(VK_ESCAPE)) {
                SetWindowPos(hwnd, HWND(), start.left, start.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                released = true;
            }
            if (released) break;
        }
        if (released) break;
        if (!keyDown(VK_LBUTTON)) break; // a program sent the drag without a button held
        paintPendingWindows();
        presentFrames();
        if (!pumpDisplay(platform::clockIsVirtual() ? 0 : 50) && !any && platform::clockIsVirtual()) break;
    }
    display::backend().captureMouse(false);
    if (GetCapture() == hwnd) ReleaseCapture();
}

} // namespace user

using namespace user;

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    probe.framed = wantsNativeFrame(style);
    probe.rect = {0, 0, 1000, 1000};
    gdi::Rect c = clientInWindow(probe);
    if (menu && !(style & WS_CHILD)) c.top += GetSystemMetrics(SM_CYMENU) + 1;
    rect->left = SHORT(rect->left - c.left);
    rect->top = SHORT(rect->top - c.top);
    rect->right = SHORT(rect->right + (1000 - c.right));
    rect->bottom = SHORT(rect->bottom + (1000 - c.bottom));
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

HDC GetWindowDC(HWND hwnd) { return windowDC(hwnd, DcArea::Window); }
