// Shared pieces of the common dialogs: the last error, structure size checks and small helpers
// for building their templates.
#pragma once

#include <string>

#include "platform/commdlg.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/user_controls.h"

namespace commdlg {

void setLastError(DWORD error);

// lStructSize is either the classic size or the size of our structure.
inline bool sizeAccepted(DWORD given, DWORD classic, std::size_t ours) { return given == classic || given == ours; }

inline platform::DialogItem item(const char* className, int id, const std::string& text, int x, int y, int cx, int cy,
                                 DWORD style) {
    platform::DialogItem i;
    i.className = className;
    i.id = id;
    i.text = text;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.style = style | WS_VISIBLE;
    return i;
}

inline std::string windowText(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::string s(std::size_t(n) + 1, '\0');
    GetWindowText(hwnd, s.data(), n + 1);
    s.resize(std::size_t(n));
    return s;
}

// The Help button: the registered help message to the owner, with the dialog and the caller's
// structure.
inline void sendHelp(HWND dialog, HWND owner, const void* structure) {
    const UINT message = RegisterWindowMessage(HELPMSGSTRING);
    if (message && owner && IsWindow(owner))
        SendMessage(owner, message, WPARAM(dialog.value()), reinterpret_cast<LPARAM>(structure));
}

// The classic dialog font of the common dialogs.
constexpr const char* kDialogFont = "MS Sans Serif";

// ---- a plain picture control for the dialogs' own drawings -----------------------------------

// A child window that the colour and font dialogs draw into: it paints by sending its parent
// WM_DRAWITEM (CtlType kOdtCanvas, itemAction ODA_DRAWENTIRE, ODS_FOCUS while it has the focus),
// takes the focus when clicked, and reports presses and drags with the left button
// (kCanvasMouse) and the arrow keys, Home and End (kCanvasKey) to its parent.
constexpr const char* kCanvasClass = "CommdlgCanvas";
constexpr UINT kOdtCanvas = 5;
constexpr UINT kCanvasMouse = WM_USER + 0x300; // wParam the id, lParam MAKELPARAM(x, y) in its client
constexpr UINT kCanvasKey = WM_USER + 0x301;   // wParam the id, lParam the virtual key

inline LRESULT canvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto tell = [&](UINT what, LPARAM value) {
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, what, WPARAM(GetDlgCtrlID(hwnd)), value);
    };
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        DRAWITEMSTRUCT dis;
        dis.CtlType = kOdtCanvas;
        dis.CtlID = UINT(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = GetFocus() == hwnd ? ODS_FOCUS : 0;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        GetClientRect(hwnd, &dis.rcItem);
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return 0x0001; // the arrow keys
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        tell(kCanvasMouse, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd && (wParam & MK_LBUTTON)) tell(kCanvasMouse, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_HOME ||
            wParam == VK_END)
            tell(kCanvasKey, LPARAM(wParam));
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

inline void registerCanvasClass() {
    WNDCLASS existing;
    if (GetClassInfo(HINSTANCE(), kCanvasClass, &existing)) return;
    WNDCLASS wc;
    wc.lpfnWndProc = canvasProc;
    wc.lpszClassName = kCanvasClass;
    wc.hbrBackground = HBRUSH();
    RegisterClass(&wc);
}

// Moves the dialog's focus to a control; also during WM_INITDIALOG, before the dialog shows.
inline void focusControl(HWND dialog, int id) {
    if (HWND control = GetDlgItem(dialog, id)) SendMessage(dialog, WM_NEXTDLGCTL, WPARAM(control.value()), TRUE);
}

// The brush the dialog paints its background with (WM_CTLCOLOR), for pictures drawn on it.
inline HBRUSH dialogBackground(HWND dialog, HDC dc) {
    LRESULT brush = SendMessage(dialog, WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(dialog.value(), CTLCOLOR_DLG));
    return brush ? HBRUSH(WORD(brush)) : GetSysColorBrush(COLOR_WINDOW);
}

// A sunken frame of the Windows 3.1 kind in the two pixels around `r`: dark gray and white
// outside, black and light gray inside.
inline void sunkenFrame(HDC dc, const RECT& r) {
    auto ring = [&](int out, HBRUSH topLeft, HBRUSH bottomRight) {
        RECT o{SHORT(r.left - out), SHORT(r.top - out), SHORT(r.right + out), SHORT(r.bottom + out)};
        RECT top{o.left, o.top, o.right, SHORT(o.top + 1)};
        RECT left{o.left, o.top, SHORT(o.left + 1), o.bottom};
        RECT bottom{o.left, SHORT(o.bottom - 1), o.right, o.bottom};
        RECT right{SHORT(o.right - 1), o.top, o.right, o.bottom};
        FillRect(dc, &top, topLeft);
        FillRect(dc, &left, topLeft);
        FillRect(dc, &bottom, bottomRight);
        FillRect(dc, &right, bottomRight);
    };
    ring(2, GetSysColorBrush(COLOR_BTNSHADOW), GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    ring(1, HBRUSH(GetStockObject(BLACK_BRUSH)), GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace commdlg
