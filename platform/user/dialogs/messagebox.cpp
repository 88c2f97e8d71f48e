// MessageBox: a dialog made on the fly from a template (icon, text, a row of buttons), sized to
// its text in the system font and centred, with icons drawn as simple pictures of the time.
#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace user::dialogs {

namespace {

// registerIconClass registers this name and MessageBox puts it in the template's icon item; the
// two must agree or the icon control has no class to be made from.
constexpr const char* kIconClass = "TolveraMessageBoxIcon";
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

// The value travels to the icon control in the low byte of its window style, so each kind has to
// fit in 0xFF. None gets no control.
enum class IconKind : DWORD { None = 0, Stop = 1, Question = 2, Exclamation = 3, Information = 4 };

IconKind iconKindOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IconKind::Stop;
    case MB_ICONQUESTION: return IconKind::Question;
    case MB_ICONEXCLAMATION: return IconKind::Exclamation;
    case MB_ICONASTERISK: return IconKind::Information;
    default: return IconKind::None;
    }
}

struct ButtonSpec {
    int id;
    const char* text;
};

// The order is the left-to-right order in the box and also what the MB_DEFBUTTON index counts. An
// unknown type gets a lone OK. The ids are what MessageBox returns.
std::vector<ButtonSpec> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// The icons, 32 x 32, in the colours of the time.
void drawIcon(HDC dc, IconKind kind) {
    // Restoring this state at the end takes the pen and font out of the DC, so that they can be
    // deleted there; a GDI object must not be deleted while selected.
    int saved = SaveDC(dc);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, black);
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_ROMAN, "Times New Roman");
    SelectObject(dc, font);
    RECT r{0, 0, 32, 32};
    auto fill = [&](COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        return b;
    };
    switch (kind) {
    case IconKind::Stop: {
        HBRUSH red = fill(RGB(255, 0, 0));
        SelectObject(dc, red);
        const POINT octagon[] = {{9, 1}, {22, 1}, {30, 9}, {30, 22}, {22, 30}, {9, 30}, {1, 22}, {1, 9}};
        Polygon(dc, octagon, 8);
        HFONT small = CreateFont(-9, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
        SelectObject(dc, small);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawText(dc, "STOP", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, font);
        DeleteObject(small);
        // A stock brush takes the red one's place first, because the red one may not be deleted
        // while the DC still holds it. The other icons do the same.
        SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
        DeleteObject(red);
        break;
    }
    case IconKind::Question:
    case IconKind::Information: {
        HBRUSH white = fill(RGB(255, 255, 255));
        SelectObject(dc, white);
        Ellipse(dc, 1, 1, 31, 31);
        SetTextColor(dc, kind == IconKind::Question ? RGB(0, 128, 0) : RGB(0, 0, 255));
        DrawText(dc, kind == IconKind::Question ? "?" : "i", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
        DeleteObject(white);
        break;
    }
    case IconKind::Exclamation: {
        HBRUSH yellow = fill(RGB(255, 255, 0));
        SelectObject(dc, yellow);
        const POINT triangle[] = {{16, 1}, {31, 30}, {1, 30}};
        Polygon(dc, triangle, 3);
        SetTextColor(dc, RGB(0, 0, 0));
        // Starting 6 pixels down moves the centre of the mark from y = 16 to y = 19, into the
        // wider part of the triangle.
        RECT lower{0, 6, 32, 32};
        DrawText(dc, "!", -1, &lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
        DeleteObject(yellow);
        break;
    }
    case IconKind::None: break;
    }
    RestoreDC(dc, saved);
    DeleteObject(font);
    DeleteObject(black);
}

LRESULT iconProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Undoes the packing done in MessageBox: a Stop icon has the style 1 | WS_VISIBLE, and the
        // mask leaves 1.
        drawIcon(dc, IconKind(DWORD(GetWindowLong(hwnd, GWL_STYLE)) & 0xFF));
        EndPaint(hwnd, &ps);
        return 0;
    }
    // With this code handleMnemonic passes over the icon when it looks for the control that a
    // label names.
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerIconClass() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = iconProc;
    wc.hbrBackground = HBRUSH(WORD(COLOR_WINDOW + 1));
    wc.lpszClassName = kIconClass;
    RegisterClass(&wc);
}

// Lives on MessageBox's stack and reaches the dialog procedure by pointer. That holds because
// MessageBox doesn't return before the modal loop has ended.
struct BoxParams {
    UINT type = 0;
    bool hasCancel = false;
    int defaultId = IDOK;
};

BOOL messageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* p = reinterpret_cast<BoxParams*>(lParam);
        // Kept with the window, since only WM_INITDIALOG brings the pointer and WM_COMMAND needs
        // it later.
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        // IsDialogMessage asks for this id when Enter is pressed and the focus is not on a push
        // button.
        SendMessage(dialog, DM_SETDEFID, WPARAM(p->defaultId), 0);
        if (HWND def = GetDlgItem(dialog, p->defaultId); def && !(p->type & MB_NOFOCUS)) setDialogFocus(dialog, def);
        // FALSE tells the dialog manager not to set the focus itself, so the choice made above
        // stands.
        return FALSE;
    }
    case WM_COMMAND: {
        auto* p = reinterpret_cast<BoxParams*>(GetWindowLongPtr(dialog, DWL_USER));
        int id = int(LOWORD(DWORD(wParam)));
        // Esc arrives as IDCANCEL even when no such button exists. A Yes/No box swallows it and
        // stays open; an OK box answers IDOK.
        if (id == IDCANCEL && !p->hasCancel) {
            // Esc and the close box: only a box with nothing but OK can be cancelled by them.
            if ((p->type & MB_TYPEMASK) == MB_OK) EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (GetDlgItem(dialog, id)) EndDialog(dialog, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace

} // namespace user::dialogs

using namespace user;
using namespace user::dialogs;

// Measures the text and buttons in pixels, converts to dialog units, builds a template and runs it
// modally. Returns the id of the chosen button, or 0 when the dialog can't be made.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    registerIconClass();
    if (!text) text = "";
    std::vector<ButtonSpec> buttons = buttonsOf(type);
    IconKind icon = iconKindOf(type);

    HFONT font = HFONT(GetStockObject(SYSTEM_FONT));
    SIZE units = platform::dialogs::baseUnits(font);
    // Pixels to dialog units, a quarter of the base width and an eighth of the base height,
    // rounded up so nothing is cut off. With a base width of 8, 33 pixels give (132 + 7) / 8 = 17
    // units, which is 34 pixels.
    auto toUnitsX = [&](int px) { return (px * 4 + units.cx - 1) / units.cx; };
    auto toUnitsY = [&](int py) { return (py * 8 + units.cy - 1) / units.cy; };

    // The text's size in pixels, broken at words within most of the screen's width.
    HDC dc = GetDC(HWND());
    HFONT old = SelectObject(dc, font);
    RECT textRect{0, 0, SHORT(GetSystemMetrics(SM_CXSCREEN) * 5 / 8), 0};
    DrawText(dc, text, -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int buttonWidth = 0;
    for (const ButtonSpec& b : buttons) {
        RECT br{0, 0, 0, 0};
        // Unlike the message text, button captions are measured without DT_NOPREFIX, so the & of a
        // mnemonic adds no width.
        DrawText(dc, b.text, -1, &br, DT_CALCRECT | DT_SINGLELINE);
        buttonWidth = std::max<int>(buttonWidth, br.right + units.cx * 2);
    }
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);

    // Everything in dialog units from here on.
    const int margin = 8;
    const int iconSize = toUnitsX(32), iconHeight = toUnitsY(32);
    const int textX = margin + (icon != IconKind::None ? iconSize + margin : 0);
    const int textWidth = toUnitsX(textRect.right) + 2;
    // Eight units are one line of the font, so an empty text still gets a label of some height.
    const int textHeight = std::max(toUnitsY(textRect.bottom), 8);
    const int bodyHeight = std::max(textHeight, icon != IconKind::None ? iconHeight : 0);
    const int bw = std::max(40, toUnitsX(buttonWidth)), bh = 14, gap = 6;
    // All buttons share the widest one's width. Three of 40 units take 3 * 40 + 2 * 6 = 132, and
    // the box is then at least 148 wide.
    const int rowWidth = int(buttons.size()) * bw + int(buttons.size() - 1) * gap;
    const int width = std::max(textX + textWidth + margin, rowWidth + 2 * margin);
    const int height = margin + bodyHeight + margin + bh + margin;

    platform::DialogTemplate t;
    BoxParams params;
    params.type = type;
    for (const ButtonSpec& b : buttons)
        if (b.id == IDCANCEL) params.hasCancel = true;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_NOIDLEMSG;
    // A close box appears only where messageBoxProc has an answer for it: with a Cancel button, or
    // with OK alone.
    if (params.hasCancel || (type & MB_TYPEMASK) == MB_OK) t.style |= WS_SYSMENU;
    t.cx = width;
    t.cy = height;
    t.caption = caption ? caption : "Error";
    if (icon != IconKind::None) {
        platform::DialogItem i;
        i.className = kIconClass;
        i.id = kIconId;
        i.x = margin;
        i.y = margin;
        i.cx = iconSize;
        i.cy = iconHeight;
        i.style = DWORD(icon) | WS_VISIBLE;
        t.add(i);
    }
    platform::DialogItem label;
    label.className = "Static";
    label.id = kTextId;
    label.text = text;
    label.x = textX;
    // Centres a text shorter than the icon: 8 units beside an icon of 16 start at 8 + 4 = 12.
    label.y = margin + (bodyHeight - textHeight) / 2;
    label.cx = textWidth;
    label.cy = textHeight;
    label.style = SS_LEFT | SS_NOPREFIX | WS_VISIBLE;
    t.add(label);
    // MB_DEFBUTTON2 is 0x100 and gives index 1. An index past the last button, such as the third
    // of OK/Cancel, falls back to the first.
    int defaultIndex = int((type & MB_DEFMASK) >> 8);
    if (defaultIndex >= int(buttons.size())) defaultIndex = 0;
    params.defaultId = buttons[std::size_t(defaultIndex)].id;
    int x = (width - rowWidth) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        platform::DialogItem b;
        b.className = "Button";
        b.id = buttons[i].id;
        b.text = buttons[i].text;
        b.x = x;
        b.y = margin + bodyHeight + margin;
        b.cx = bw;
        b.cy = bh;
        // Only the first button opens a group, and the buttons come last in the template, so the
        // arrow keys go round within the row.
        b.style = (int(i) == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE |
                  (i == 0 ? WS_GROUP : 0);
        t.add(b);
        x += bw + gap;
    }

    HWND ownerTop = owner;
    // A child window given as owner is replaced by its top-level window, as runModalLoop disables
    // the owner and a disabled child would leave the rest of its window usable.
    if (Window* ow = windowOrNull(owner)) ownerTop = topLevelOf(*ow).hwnd;
    // WM_INITDIALOG runs inside this call, so params must be complete by now.
    HWND dialog = createFromTemplate(HINSTANCE(), t, ownerTop, messageBoxProc, reinterpret_cast<LPARAM>(&params), true);
    if (!dialog) return 0;
    MessageBeep(type & MB_ICONMASK);
    bool taskModal = (type & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0;
    int result = runModalLoop(dialog, ownerTop, taskModal, MSGF_MESSAGEBOX);
    // A negative result from the loop is reported as 0, the same as a failed creation.
    return result < 0 ? 0 : result;
}
