// The "Static" control: text (left, centred, right, simple, without word wrap), filled and
// framed rectangles in the window frame, desktop and window colours, and icons.
//
// A static takes no input: the mouse goes through it to the window below, and a dialog moves
// the focus past it to the next control when its mnemonic is pressed.
#include <cstdlib>

#include "platform/gdi.h"
#include "platform/user/window_internal.h"
#include "platform/user_controls.h"

namespace user::controls {

namespace {

// Draws a control from its style bits and text, and never acts on input. Messages arrive in
// staticProc; WM_PAINT goes on to paint, which picks a filled rectangle, a frame, an icon or
// paintText by the SS_TYPEMASK part of the style. The window word at offset 0 holds the icon
// handle: creation, WM_SETTEXT and STM_SETICON write it, painting and STM_GETICON read it. A
// change of text, icon or enabled state just invalidates the window, so the drawing itself waits
// for WM_PAINT.
constexpr LRESULT kDlgcStatic = 0x0100;

// Asks by message, so the font stored by WM_SETFONT is used. A zero answer means none was set and
// falls back to the system font.
HFONT fontOf(HWND hwnd) {
    HFONT font{WORD(SendMessage(hwnd, WM_GETFONT, 0, 0))};
    return font ? font : HFONT(GetStockObject(SYSTEM_FONT));
}

int colorOfShape(DWORD type) {
    switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BACKGROUND;
    // SS_WHITERECT and SS_WHITEFRAME land here.
    default: return COLOR_WINDOW;
    }
}

void paintText(HWND hwnd, HDC dc, DWORD style, const RECT& client) {
    const DWORD type = style & SS_TYPEMASK;
    // The brush is asked for before the text is drawn, because answering the request may also set
    // text colours in this DC.
    HBRUSH background = GetControlBrush(hwnd, dc, CTLCOLOR_STATIC);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &client, background);
    char text[1024];
    int n = GetWindowText(hwnd, text, sizeof text);
    // The background is already filled, so clearing the text also wipes the old one from the
    // screen.
    if (n == 0) return;
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigned, not added: this type drops DT_EXPANDTABS.
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    HFONT old = SelectObject(dc, fontOf(hwnd));
    SetBkMode(dc, TRANSPARENT);
    // Comes after GetControlBrush, so the grey of a disabled control wins over a colour chosen
    // there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT r = client;
    DrawText(dc, text, n, &r, format);
    SelectObject(dc, old);
}

void paint(HWND hwnd, HDC dc) {
    const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    RECT client;
    GetClientRect(hwnd, &client);
    // The fonts, colours and modes selected by the branches below are undone together by
    // RestoreDC.
    int saved = SaveDC(dc);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(colorOfShape(type))); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(colorOfShape(type))); break;
    case SS_ICON: {
        HBRUSH background = GetControlBrush(hwnd, dc, CTLCOLOR_STATIC);
        if (!background) background = GetSysColorBrush(COLOR_WINDOW);
        FillRect(dc, &client, background);
        HICON icon{WORD(GetWindowWord(hwnd, 0))};
        if (icon) DrawIcon(dc, 0, 0, icon);
        break;
    }
    case SS_USERITEM: break;
    default: paintText(hwnd, dc, style, client); break;
    }
    RestoreDC(dc, saved);
}

// SS_ICON: the window text names the icon in the creating module (a name or "#number").
HICON loadNamedIcon(HWND hwnd, const char* name) {
    if (!name || !*name) return HICON();
    HINSTANCE instance = GetWindowInstance(hwnd);
    LPCSTR resource = name;
    // "#32512" becomes the integer resource 32512, which LoadIcon turns into a system icon; other
    // text stays a name.
    if (name[0] == '#')
        resource = reinterpret_cast<LPCSTR>(std::uintptr_t(std::strtoul(name + 1, nullptr, 10)));
    HICON icon = LoadIcon(instance, resource);
    return icon;
}

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        if ((GetWindowLong(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            HICON icon = loadNamedIcon(hwnd, cs ? cs->lpszName : nullptr);
            SetWindowWord(hwnd, 0, icon.value());
            // A found icon overrides the size given at creation; the position stays. Without an
            // icon the given size is kept.
            if (icon)
                SetWindowPos(hwnd, HWND(), 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Claims the erasing as done, since text and icons lay their own background in paint.
    case WM_ERASEBKGND: return TRUE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return kDlgcStatic;
    case WM_SETTEXT: {
        if ((GetWindowLong(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // The string is taken as an icon name and does not reach DefWindowProc, so the stored
            // window text stays as it was.
            SetWindowWord(hwnd, 0, loadNamedIcon(hwnd, reinterpret_cast<LPCSTR>(lParam)).value());
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case STM_SETICON: {
        // The sender gets the previous handle back; nothing is destroyed here.
        WORD old = SetWindowWord(hwnd, 0, WORD(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case STM_GETICON: return GetWindowWord(hwnd, 0);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

void registerStaticClass() {
    WNDCLASS wc;
    // Centred or wrapped text and frames depend on the size, so a resize must redraw the whole
    // control.
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = staticProc;
    wc.cbWndExtra = 2; // the icon of SS_ICON
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "Static";
    RegisterClass(&wc);
}

} // namespace user::controls
