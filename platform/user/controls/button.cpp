// The "Button" control: push buttons, check boxes, radio buttons, three-state boxes, group
// boxes and owner-drawn buttons, drawn as Windows 3.1 draws them.
//
// The parent hears of a click by WM_COMMAND (wParam the id, lParam MAKELPARAM(button,
// BN_CLICKED)); an owner-drawn button asks its parent to draw it by WM_DRAWITEM.
#include <algorithm>
#include <unordered_map>

#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "platform/user/window_internal.h"
#include "platform/user_controls.h"

namespace user::controls {

namespace {

// Dialog codes (WM_GETDLGCODE).
constexpr LRESULT kDlgcDefPushButton = 0x0010;
constexpr LRESULT kDlgcUndefPushButton = 0x0020;
constexpr LRESULT kDlgcRadioButton = 0x0040;
constexpr LRESULT kDlgcStatic = 0x0100;
constexpr LRESULT kDlgcButton = 0x2000;

// Odd on purpose of the drawing: inside its one-pixel frame the box leaves 11 by 11 pixels, so the
// two strokes of the cross share one centre pixel.
constexpr int kCheckBoxSize = 13;

// What a button remembers between messages. `pushed` is both the pressed look and the test on
// release for whether a click happened; `spaceDown` marks a press made by the space bar, which
// holds no mouse capture.
struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focus = false;
    bool spaceDown = false;
};

// Keyed by the 16-bit window handle. References into an unordered_map survive the insertion of
// other buttons, but not the erase in WM_NCDESTROY.
std::unordered_map<WORD, ButtonState>& states() {
    static std::unordered_map<WORD, ButtonState> map;
    return map;
}

// Creates a default entry for an unknown handle, so a message that comes before WM_CREATE still
// finds a state.
ButtonState& stateOf(HWND hwnd) {
    return states()[hwnd.value()];
}

// Read from the window style on every call, because BM_SETSTYLE can change the type during the
// button's life.
DWORD typeOf(HWND hwnd) {
    return DWORD(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool isCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool isRadioType(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// SendMessage returns after the parent has handled the click, and the handler may destroy the
// button. Callers should not use the button's state after this call.
void notifyParent(HWND hwnd, UINT code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd.value(), WORD(code)));
}

// WM_GETFONT answers 0 when no font was set; the system font stands in then.
HFONT fontOf(HWND hwnd) {
    HFONT font{WORD(SendMessage(hwnd, WM_GETFONT, 0, 0))};
    return font ? font : HFONT(GetStockObject(SYSTEM_FONT));
}

// Right and bottom are exclusive, so a one-pixel line at y runs from y to y + 1.
void fillRect(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
    RECT rc{SHORT(l), SHORT(t), SHORT(r), SHORT(b)};
    FillRect(dc, &rc, brush);
}

// ---- drawing ----------------------------------------------------------------------------------

void drawPushButton(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s, bool isDefault, bool enabled,
                    HBRUSH background) {
    // The background goes down first because the outline leaves the four corner pixels unpainted,
    // and it shows through there.
    FillRect(dc, &client, background);
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    const int l = client.left, t = client.top, r = client.right, b = client.bottom;
    // Below 4 pixels a side the doubled outline (2 + 2) would leave no face, so such a button
    // stays plain background.
    if (r - l < 4 || b - t < 4) return;
    // The black outline with its corners cut, doubled for the default button.
    const int outline = isDefault ? 2 : 1;
    // Each pass draws one ring, the second a pixel further in. Every line starts and ends one
    // pixel short of the corners, which is what cuts them.
    for (int i = 0; i < outline; ++i) {
        fillRect(dc, l + 1, t + i, r - 1, t + i + 1, black);
        fillRect(dc, l + 1, b - 1 - i, r - 1, b - i, black);
        fillRect(dc, l + i, t + 1, l + i + 1, b - 1, black);
        fillRect(dc, r - 1 - i, t + 1, r - i, b - 1, black);
    }
    RECT in{SHORT(l + outline), SHORT(t + outline), SHORT(r - outline), SHORT(b - outline)};
    FillRect(dc, &in, face);
    int shift = 0;
    // Pressed, the face has just one shadow line at the top and left, and the text moves a pixel
    // right and down.
    if (s.pushed) {
        fillRect(dc, in.left, in.top, in.right, in.top + 1, shadow);
        fillRect(dc, in.left, in.top, in.left + 1, in.bottom, shadow);
        shift = 1;
    } else {
        // Raised, the bevel is two pixels wide. The light runs stop one pixel short of the shadow
        // runs on each ring, so the colours meet in a diagonal at the top right and bottom left
        // instead of overlapping.
        fillRect(dc, in.left, in.top, in.right - 1, in.top + 1, light);
        fillRect(dc, in.left, in.top, in.left + 1, in.bottom - 1, light);
        fillRect(dc, in.left + 1, in.top + 1, in.right - 2, in.top + 2, light);
        fillRect(dc, in.left + 1, in.top + 1, in.left + 2, in.bottom - 2, light);
        fillRect(dc, in.left + 1, in.bottom - 2, in.right, in.bottom - 1, shadow);
        fillRect(dc, in.left, in.bottom - 1, in.right, in.bottom, shadow);
        fillRect(dc, in.right - 2, in.top + 1, in.right - 1, in.bottom, shadow);
        fillRect(dc, in.right - 1, in.top, in.right, in.bottom, shadow);
    }
    // A caption longer than 255 characters is cut to fit, here and in the other drawing functions.
    char text[256];
    int n = GetWindowText(hwnd, text, sizeof text);
    HFONT old = SelectObject(dc, fontOf(hwnd));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    RECT textRect = in;
    OffsetRect(&textRect, shift, shift);
    DrawText(dc, text, n, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (s.focus && n > 0) {
        RECT measured = textRect;
        // DT_CALCRECT measures without drawing. Just the width and height are taken from it; the
        // position is worked out from the centre of the text rectangle.
        DrawText(dc, text, n, &measured, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        int w = measured.right - measured.left, h = measured.bottom - measured.top;
        int cx = (textRect.left + textRect.right) / 2, cy = (textRect.top + textRect.bottom) / 2;
        // Two pixels wider than the text at each side, one pixel higher above and below. With cx
        // 50 and w 31 it runs from 33 to 68: 31 + 4 wide. Writing the right edge as cx - w / 2 + w
        // keeps the odd pixel that the halving drops.
        RECT focus{SHORT(cx - w / 2 - 2), SHORT(cy - h / 2 - 1), SHORT(cx - w / 2 + w + 2),
                   SHORT(cy - h / 2 + h + 1)};
        // Long captions could push the rectangle over the bevel and outline, so it is kept within
        // the face. DrawFocusRect inverts pixels, which works here because the face was painted
        // afresh just before.
        IntersectRect(&focus, &focus, &in);
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, old);
}

void drawCheckMark(HDC dc, const RECT& box, UINT check, bool pushed, bool enabled) {
    FrameRect(dc, &box, HBRUSH(GetStockObject(BLACK_BRUSH)));
    RECT in{SHORT(box.left + 1), SHORT(box.top + 1), SHORT(box.right - 1), SHORT(box.bottom - 1)};
    // A grey inside shows the press, as the box itself does not move.
    FillRect(dc, &in, pushed ? GetSysColorBrush(COLOR_BTNFACE) : HBRUSH(GetStockObject(WHITE_BRUSH)));
    COLORREF mark = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
    if (check == BST_CHECKED) {
        // The cross of Windows 3.1, corner to corner.
        for (int i = 0; i < in.right - in.left; ++i) {
            // Both strokes advance one row per step. In an interior of 11 pixels they start at
            // columns 0 and 10 and cross at column 5 when i is 5.
            SetPixel(dc, in.left + i, in.top + i, mark);
            SetPixel(dc, in.right - 1 - i, in.top + i, mark);
        }
    } else if (check == BST_INDETERMINATE) {
        // Every other pixel, starting one further right on odd rows, which makes a checkerboard.
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left + ((y - in.top) & 1); x < in.right; x += 2)
                SetPixel(dc, x, y, GetSysColor(COLOR_BTNSHADOW));
    }
}

// Each row holds the first column of its run and the column after its last, relative to the box.
// Pixels outside the runs are not touched and keep the background.
void drawRadioMark(HDC dc, const RECT& box, UINT check, bool pushed, bool enabled) {
    // A 12-pixel circle from rows of runs, as the system bitmap has it.
    static const int rows[12][2] = {{4, 8},  {2, 10}, {1, 11}, {1, 11}, {0, 12}, {0, 12},
                                    {0, 12}, {0, 12}, {1, 11}, {1, 11}, {2, 10}, {4, 8}};
    COLORREF inside = pushed ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255);
    COLORREF edge = RGB(0, 0, 0);
    for (int y = 0; y < 12; ++y) {
        int from = rows[y][0], to = rows[y][1];
        for (int x = from; x < to; ++x) {
            // A pixel belongs to the edge if it ends its run, lies in the first or last row, or
            // has no circle pixel directly above or below. Row 1 spans 2 to 9 and row 0 spans 4 to
            // 7, so in row 1 columns 2, 3, 8 and 9 are edge and 4 to 7 are inside.
            bool border = x == from || x == to - 1 || y == 0 || y == 11 ||
                          (y > 0 && (x < rows[y - 1][0] || x >= rows[y - 1][1])) ||
                          (y < 11 && (x < rows[y + 1][0] || x >= rows[y + 1][1]));
            SetPixel(dc, box.left + x, box.top + y, border ? edge : inside);
        }
    }
    // The dot fills rows 4 to 7 and at most columns 4 to 7, the middle of the 12-pixel circle.
    if (check) {
        COLORREF dot = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
        static const int dotRows[4][2] = {{5, 7}, {4, 8}, {4, 8}, {5, 7}};
        for (int y = 0; y < 4; ++y)
            for (int x = dotRows[y][0]; x < dotRows[y][1]; ++x)
                SetPixel(dc, box.left + x, box.top + 4 + y, dot);
    }
}

void drawCheckOrRadio(HWND hwnd, HDC dc, const RECT& client, const ButtonState& s, DWORD style, bool enabled,
                      HBRUSH background) {
    FillRect(dc, &client, background);
    const DWORD type = style & BS_TYPEMASK;
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    const int boxSize = isRadioType(type) ? 12 : kCheckBoxSize;
    // Centred vertically: in a client area 20 high a 13-pixel box starts at 3, the odd pixel going
    // below it.
    const int boxTop = client.top + (client.bottom - client.top - boxSize) / 2;
    // BS_LEFTTEXT moves the box to the right edge and the text to its left, with the same 4-pixel
    // gap between them.
    const int boxLeft = leftText ? client.right - boxSize : client.left;
    RECT box{SHORT(boxLeft), SHORT(boxTop), SHORT(boxLeft + boxSize), SHORT(boxTop + boxSize)};
    if (isRadioType(type))
        drawRadioMark(dc, box, s.check, s.pushed, enabled);
    else
        drawCheckMark(dc, box, s.check, s.pushed, enabled);

    char text[256];
    int n = GetWindowText(hwnd, text, sizeof text);
    HFONT old = SelectObject(dc, fontOf(hwnd));
    SetBkMode(dc, TRANSPARENT);
    // When enabled, the text keeps the colour already set in the DC, unlike a push button, which
    // takes the system's button text colour.
    SetTextColor(dc, enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT));
    RECT textRect = client;
    if (leftText)
        textRect.right = SHORT(boxLeft - 4);
    else
        textRect.left = SHORT(boxLeft + boxSize + 4);
    DrawText(dc, text, n, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (s.focus && n > 0) {
        RECT measured = textRect;
        // Measured without DT_VCENTER, so the vertical place is computed below: a text 16 high in
        // an area 20 high starts at 2, and the focus rectangle covers 1 to 19.
        DrawText(dc, text, n, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        int h = measured.bottom - measured.top;
        int top = (textRect.top + textRect.bottom - h) / 2;
        RECT focus{SHORT(textRect.left - 1), SHORT(top - 1), SHORT(measured.right + 1), SHORT(top + h + 1)};
        IntersectRect(&focus, &focus, &client);
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, old);
}

// Draws just the frame and the title; the inside of the frame is not filled.
void drawGroupBox(HWND hwnd, HDC dc, const RECT& client, bool enabled, HBRUSH background) {
    char text[256];
    int n = GetWindowText(hwnd, text, sizeof text);
    HFONT old = SelectObject(dc, fontOf(hwnd));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    RECT frame = client;
    // The top line runs through the middle of the title: with text 16 high it lies 8 pixels down.
    frame.top = SHORT(client.top + tm.tmHeight / 2);
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (n > 0) {
        RECT textRect{SHORT(client.left + 8), client.top, SHORT(client.right - 8),
                      SHORT(client.top + tm.tmHeight)};
        RECT measured = textRect;
        DrawText(dc, text, n, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        // Breaks the top line behind the title, with 2 pixels to spare at each side. Stopping at
        // client.right - 1 keeps a long title from wiping out the frame's right edge.
        RECT gap{SHORT(textRect.left - 2), textRect.top,
                 SHORT(std::min<int>(measured.right + 2, client.right - 1)), textRect.bottom};
        FillRect(dc, &gap, background);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT));
        DrawText(dc, text, n, &textRect, DT_LEFT | DT_SINGLELINE);
    }
    SelectObject(dc, old);
}

// The structure lives on this stack frame, so its address is good just while the parent handles
// the message. Without a parent nothing is drawn.
void sendDrawItem(HWND hwnd, HDC dc, UINT action) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    const ButtonState& s = stateOf(hwnd);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) |
                    (s.focus ? ODS_FOCUS : 0);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), LPARAM(&dis));
}

// Shared by WM_PAINT and by redraw. SaveDC and RestoreDC undo whatever the drawing, or the owner
// in its WM_DRAWITEM handler, changes in the DC.
void paint(HWND hwnd, HDC dc, UINT action) {
    const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    int saved = SaveDC(dc);
    // Leaves before any background is filled: the surface belongs wholly to the parent.
    if (type == BS_OWNERDRAW) {
        sendDrawItem(hwnd, dc, action);
        RestoreDC(dc, saved);
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH background = GetControlBrush(hwnd, dc, CTLCOLOR_BTN);
    if (!background) background = GetSysColorBrush(COLOR_WINDOW);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const ButtonState& s = stateOf(hwnd);
    // Types not matched here, such as BS_USERBUTTON, are drawn as push buttons.
    if (type == BS_GROUPBOX)
        drawGroupBox(hwnd, dc, client, enabled, background);
    else if (isCheckType(type) || isRadioType(type))
        drawCheckOrRadio(hwnd, dc, client, s, style, enabled, background);
    else
        drawPushButton(hwnd, dc, client, s, type == BS_DEFPUSHBUTTON, enabled, background);
    RestoreDC(dc, saved);
}

// Redraws at once: a press shows while the button is held.
void redraw(HWND hwnd, UINT action) {
    // Nothing is lost for a hidden button: the state is already stored, and the next WM_PAINT
    // draws from it.
    if (!IsWindowVisible(hwnd)) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    paint(hwnd, dc, action);
    ReleaseDC(hwnd, dc);
}

// Returns early when nothing changes, so the stream of mouse moves during a press and the key
// repeats of the space bar cause no flicker.
void setPushed(HWND hwnd, bool pushed) {
    ButtonState& s = stateOf(hwnd);
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    if (typeOf(hwnd) != BS_GROUPBOX) redraw(hwnd, ODA_SELECT);
}

// Stores and shows the check without telling the parent; the notification is left to click. Other
// button types ignore the call.
void setCheck(HWND hwnd, UINT check) {
    ButtonState& s = stateOf(hwnd);
    DWORD type = typeOf(hwnd);
    if (!isCheckType(type) && !isRadioType(type)) return;
    if (check > BST_INDETERMINATE) check = BST_CHECKED;
    // A two-state button cannot hold the third state: BST_INDETERMINATE sent to a BS_AUTOCHECKBOX
    // is stored as BST_CHECKED.
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
    if (s.check == check) return;
    s.check = check;
    redraw(hwnd, ODA_DRAWENTIRE);
}

// The radio buttons of the group of `hwnd`: from the sibling with WS_GROUP at or before it to the
// next sibling with WS_GROUP.
void uncheckOthersOfGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND start = hwnd;
    // Walks back to the start of the group. If no sibling has WS_GROUP, the walk ends at the first
    // sibling.
    while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The start itself usually has WS_GROUP, so it is exempt; otherwise the loop would end
        // before its first button.
        if (h != start && (GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        if (h == hwnd) continue;
        char cls[16];
        GetClassName(h, cls, sizeof cls);
        // The class is checked before the type, because the low style bits mean something else in
        // other window classes.
        if (lstrcmpi(cls, "Button") != 0) continue;
        // Sent as a message, so that each button updates its own state and redraws itself.
        if (isRadioType(typeOf(h))) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The automatic types change their check before the parent is told, so a BN_CLICKED handler that
// asks for it gets the new value. The plain types leave the change to the parent.
void click(HWND hwnd) {
    DWORD type = typeOf(hwnd);
    ButtonState& s = stateOf(hwnd);
    switch (type) {
    case BS_AUTOCHECKBOX: setCheck(hwnd, s.check ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles unchecked, checked, indeterminate and back: 0, 1, 2, 0.
    case BS_AUTO3STATE: setCheck(hwnd, (s.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(hwnd, BST_CHECKED);
        uncheckOthersOfGroup(hwnd);
        break;
    default: break;
    }
    // The redraws and messages above can run code of the parent, which may have destroyed the
    // button by now.
    if (IsWindow(hwnd)) notifyParent(hwnd, BN_CLICKED);
}

// Tells the dialog manager how to treat the button: which ones may take or lose the default look,
// which are radio buttons, and that a group box is mere decoration.
LRESULT dialogCode(DWORD type) {
    switch (type) {
    case BS_DEFPUSHBUTTON: return kDlgcButton | kDlgcDefPushButton;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW: return kDlgcButton | kDlgcUndefPushButton;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return kDlgcButton | kDlgcRadioButton;
    case BS_GROUPBOX: return kDlgcStatic;
    default: return kDlgcButton;
    }
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Starts from a clean state even if an earlier message already made an entry for this handle.
    case WM_CREATE: states()[hwnd.value()] = ButtonState{}; return 0;
    // Handle values can be used again, so the entry must go with the window.
    case WM_NCDESTROY: states().erase(hwnd.value()); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(hwnd, dc, ODA_DRAWENTIRE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return TRUE; // painting covers the whole button
    case WM_NCHITTEST:
        // A group box lets the mouse through to the controls it frames, which may lie below it.
        if (typeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; treating it as a
    // press makes both count.
    case WM_LBUTTONDBLCLK:
        if (typeOf(hwnd) == BS_GROUPBOX) return 0;
        // Focus comes before capture, so that whatever other windows do on losing the focus is
        // over before the press begins.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        setPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        // While the mouse is held, the button pops up when the pointer leaves it and goes down
        // again on its return.
        if (GetCapture() == hwnd) {
            RECT client;
            GetClientRect(hwnd, &client);
            // The coordinates are signed: left of the button the low word may be 0xFFFB, which
            // must read as -5, not 65531.
            setPushed(hwnd, PtInRect(&client, POINT{SHORT(LOWORD(DWORD(lParam))),
                                                    SHORT(HIWORD(DWORD(lParam)))}) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            // Must be read before ReleaseCapture, whose WM_CAPTURECHANGED clears `pushed`; read
            // later, the click would be lost. It is false if the mouse was released outside, which
            // cancels the click.
            bool wasPushed = stateOf(hwnd).pushed;
            ReleaseCapture();
            setPushed(hwnd, false);
            if (wasPushed) click(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels a mouse press. A press by the space bar
        // does not depend on the capture and stays.
        if (HWND(WORD(lParam)) != hwnd && !stateOf(hwnd).spaceDown) setPushed(hwnd, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == WPARAM(VK_SPACE) && typeOf(hwnd) != BS_GROUPBOX) {
            stateOf(hwnd).spaceDown = true;
            setPushed(hwnd, true);
        }
        return 0;
    case WM_KEYUP:
        // A key-up counts just when this button saw the key go down, not when the focus arrived
        // with the space bar already held.
        if (wParam == WPARAM(VK_SPACE) && stateOf(hwnd).spaceDown) {
            stateOf(hwnd).spaceDown = false;
            bool wasPushed = stateOf(hwnd).pushed;
            setPushed(hwnd, false);
            if (wasPushed) click(hwnd);
        }
        return 0;
    // Enter is not the button's: a dialog gives it to its default button.
    case WM_SETFOCUS:
        stateOf(hwnd).focus = true;
        redraw(hwnd, ODA_FOCUS);
        return 0;
    case WM_KILLFOCUS: {
        ButtonState& s = stateOf(hwnd);
        s.focus = false;
        // Cleared before the capture is released, so that WM_CAPTURECHANGED does not take the
        // press for one by the space bar, and a later key-up makes no click.
        s.spaceDown = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        if (s.pushed) setPushed(hwnd, false);
        redraw(hwnd, ODA_FOCUS);
        return 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text first; the repaint then reads it back by
        // GetWindowText.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_GETDLGCODE: return dialogCode(typeOf(hwnd));
    case BM_GETCHECK: return stateOf(hwnd).check;
    case BM_SETCHECK: setCheck(hwnd, UINT(wParam)); return 0;
    case BM_GETSTATE: {
        const ButtonState& s = stateOf(hwnd);
        // The check value sits in the low bits, with the pressed and focus flags added above it.
        return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0);
    }
    // Changes the pressed look alone; no BN_CLICKED follows.
    case BM_SETSTATE: setPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        // The dialog manager gives the focused push button the default look this way; an
        // owner-drawn button stays owner-drawn (its owner draws the look it wants), else it would
        // turn into a plain button without its picture.
        if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
            if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        // Replaces the type bits and keeps the rest of the style, such as WS_GROUP and
        // BS_LEFTTEXT.
        style = (style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK);
        SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style));
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

// CS_HREDRAW and CS_VREDRAW repaint the whole button on a change of size, since its contents are
// placed relative to its edges. uncheckOthersOfGroup compares class names with "Button", so the
// two must agree.
void registerButtonClass() {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = buttonProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "Button";
    RegisterClass(&wc);
}

} // namespace user::controls
