// controlsdemo: the standard buttons, statics, edit fields and scroll bars in one window, to
// look at by eye and to try by mouse and keyboard.
//
//   controlsdemo [--screenshot FILE]
//
// With --screenshot the window is drawn on the test display (no screen), saved as a PNG file
// and the program ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "platform/user_controls.h"
#include "tools/demo_output.h"

namespace {

// Arrives as wParam of WM_DRAWITEM, which is how demoProc recognises the button it has to paint.
constexpr int kOwnerDrawId = 300;
constexpr int kScrollValueId = 400;

// Shared by the controls and the owner-drawn button. WM_SETFONT does not hand over ownership, so
// main creates it before buildWindow and deletes it once the window is gone.
HFONT g_font;
// The label that scroll() updates, reached through this handle and not by its id.
HWND g_scrollValue;

void setFont(HWND hwnd) {
    // FALSE asks for no redraw; the controls are first painted when main shows the finished
    // window.
    SendMessage(hwnd, WM_SETFONT, WPARAM(g_font.value()), FALSE);
}

// Creates a child in the shared font and puts it last in the window order. For a child window the
// menu argument carries the control id.
HWND make(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, HMENU(WORD(id)),
                             HINSTANCE(), nullptr);
    setFont(hwnd);
    // Children go in creation order, as a dialog lays them out: radio groups and tab order follow it.
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return hwnd;
}

void drawOwnerButton(const DRAWITEMSTRUCT& dis) {
    RECT r = dis.rcItem;
    HBRUSH frame = HBRUSH(GetStockObject(BLACK_BRUSH));
    // Navy while pressed, teal otherwise. This brush is created for each call and must be deleted,
    // while the black frame brush is a stock object and must not be.
    HBRUSH fill = CreateSolidBrush((dis.itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(0, 128, 128));
    FillRect(dis.hDC, &r, fill);
    FrameRect(dis.hDC, &r, frame);
    DeleteObject(fill);
    // Without this the text would be drawn on a box of the DC's background colour instead of on
    // the fill.
    SetBkMode(dis.hDC, TRANSPARENT);
    SetTextColor(dis.hDC, RGB(255, 255, 255));
    // The DC belongs to the sender of the message, so the font it came with is put back after the
    // text.
    HFONT old = SelectObject(dis.hDC, g_font);
    DrawText(dis.hDC, "Owner drawn", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dis.hDC, old);
    if (dis.itemState & ODS_FOCUS) {
        // Shrinks r itself, so the focus frame has to come after the fill, the frame and the text,
        // which need the full rectangle.
        InflateRect(&r, -3, -3);
        DrawFocusRect(dis.hDC, &r);
    }
}

// Turns a scroll code into a new position, moves the bar and shows the result in the label. Steps
// may overshoot, because SetScrollPos keeps the position within the range: a page down from 95
// asks for 105 and ends at 100.
void scroll(HWND bar, UINT code, int pos) {
    int lo, hi;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    int p = GetScrollPos(bar, SB_CTL);
    switch (code) {
    case SB_LINEUP: --p; break;
    case SB_LINEDOWN: ++p; break;
    case SB_PAGEUP: p -= 10; break;
    case SB_PAGEDOWN: p += 10; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: p = pos; break;
    case SB_TOP: p = lo; break;
    case SB_BOTTOM: p = hi; break;
    // Other codes, such as the end of scrolling, move nothing and leave the label alone.
    default: return;
    }
    SetScrollPos(bar, SB_CTL, p, TRUE);
    char text[32];
    // Reads the position back instead of printing p, so the label shows the value after it was
    // limited to the range.
    std::snprintf(text, sizeof text, "Position: %d", GetScrollPos(bar, SB_CTL));
    SetWindowText(g_scrollValue, text);
}

LRESULT demoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM:
        if (wParam == kOwnerDrawId) {
            drawOwnerButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The code is in wParam, and lParam packs the bar's handle in the high word and the thumb
        // position in the low word. A null handle means that no control sent the message, so it is
        // ignored. The SHORT cast keeps the sign of a position.
        if (HWND bar{HIWORD(DWORD(lParam))}) scroll(bar, UINT(wParam), SHORT(LOWORD(DWORD(lParam))));
        return 0;
    // Posts the quit message that ends the loop in main when the window is closed.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The order of the calls matters as much as the coordinates: make() keeps the children in creation
// order, and Tab, the arrow keys and the mnemonics follow it.
void buildWindow(HWND w) {
    // Buttons.
    make(w, "Button", "Buttons", BS_GROUPBOX, 8, 4, 200, 150, 100);
    make(w, "Button", "&Default", BS_DEFPUSHBUTTON | WS_TABSTOP, 18, 24, 80, 26, 101);
    make(w, "Button", "&Push", BS_PUSHBUTTON | WS_TABSTOP, 110, 24, 80, 26, 102);
    HWND disabled = make(w, "Button", "Disabled", BS_PUSHBUTTON, 18, 56, 80, 26, 103);
    EnableWindow(disabled, FALSE);
    HWND pressed = make(w, "Button", "Pressed", BS_PUSHBUTTON, 110, 56, 80, 26, 104);
    // Sets the pressed look without a click, so the state can be seen at rest.
    SendMessage(pressed, BM_SETSTATE, TRUE, 0);
    make(w, "Button", "", BS_OWNERDRAW | WS_TABSTOP, 18, 90, 172, 26, kOwnerDrawId);
    make(w, "Button", "Left text", BS_AUTOCHECKBOX | BS_LEFTTEXT, 18, 124, 100, 20, 105);

    make(w, "Button", "Options", BS_GROUPBOX, 216, 4, 190, 150, 110);
    HWND check = make(w, "Button", "&Check box", BS_AUTOCHECKBOX | WS_TABSTOP, 226, 22, 160, 20, 111);
    SendMessage(check, BM_SETCHECK, 1, 0);
    make(w, "Button", "Unchecked", BS_AUTOCHECKBOX, 226, 42, 160, 20, 112);
    HWND three = make(w, "Button", "&Three states", BS_AUTO3STATE, 226, 62, 160, 20, 113);
    // 2 is the third, indeterminate state, which a plain check box does not have.
    SendMessage(three, BM_SETCHECK, 2, 0);
    // WS_GROUP opens the radio group, and the two choices after it belong to it because they lack
    // the style. The next WS_GROUP, on the first static, closes it. A control inserted between
    // them would join the arrow key group.
    HWND radio =
        make(w, "Button", "&First choice", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 226, 86, 160, 20, 114);
    make(w, "Button", "S&econd choice", BS_AUTORADIOBUTTON, 226, 106, 160, 20, 115);
    HWND grayRadio = make(w, "Button", "Disabled choice", BS_AUTORADIOBUTTON, 226, 126, 160, 20, 116);
    EnableWindow(grayRadio, FALSE);
    SendMessage(radio, BM_SETCHECK, 1, 0);

    // Statics.
    make(w, "Static", "Left text", SS_LEFT | WS_GROUP, 8, 162, 120, 16, 200);
    make(w, "Static", "Centred", SS_CENTER, 8, 180, 120, 16, 201);
    make(w, "Static", "Right", SS_RIGHT, 8, 198, 120, 16, 202);
    make(w, "Static", "&Mnemonic", SS_LEFT, 8, 216, 120, 16, 203);
    make(w, "Static", "", SS_BLACKRECT, 140, 164, 20, 20, 204);
    make(w, "Static", "", SS_GRAYRECT, 166, 164, 20, 20, 205);
    make(w, "Static", "", SS_WHITEFRAME, 192, 164, 20, 20, 206);
    make(w, "Static", "", SS_BLACKFRAME, 140, 190, 20, 20, 207);
    make(w, "Static", "", SS_GRAYFRAME, 166, 190, 20, 20, 208);
    make(w, "Static", "", SS_WHITERECT, 192, 190, 20, 20, 209);

    // Edits, each with its label at the left: the labels' right edges in a column 6 pixels (4
    // dialog units) before the fields, their text on the line of the fields' text (a 20-pixel
    // field shows its text 3 pixels below its top).
    make(w, "Static", "&Name:", SS_RIGHT, 216, 165, 60, 16, 210);
    HWND name = make(w, "Edit", "Jane Doe", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 282, 162, 124, 20, 211);
    // The low word of lParam is the start and the high word the end of the selection: 0 to 4 marks
    // "Jane".
    SendMessage(name, EM_SETSEL, 0, MAKELPARAM(0, 4));
    // A static cannot take the focus, so Alt+W goes on to the next control in order. The label
    // must therefore be created directly before its field.
    make(w, "Static", "Pass&word:", SS_RIGHT, 216, 191, 60, 16, 212);
    make(w, "Edit", "secret", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, 282, 188, 124, 20, 213);
    make(w, "Edit", "Read only", WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 282, 214, 124, 20, 214);
    // Leaving out ES_AUTOHSCROLL is what makes the text wrap. ES_WANTRETURN lets Enter start a new
    // line; without it the dialog keyboard handling would give Enter to the default button.
    HWND notes = make(w, "Edit", "",
                      WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP, 8,
                      242, 200, 86, 215);
    SetWindowText(notes, "Multi-line text wraps at the end of a word when the field has no horizontal "
                         "scroll bar.\r\nLines end with CR LF.\r\nThird line\r\nFourth line\r\nFifth line");
    make(w, "Edit", "Centred", WS_BORDER | ES_CENTER | ES_MULTILINE, 216, 242, 90, 20, 216);
    make(w, "Edit", "Right", WS_BORDER | ES_RIGHT | ES_MULTILINE, 316, 242, 90, 20, 217);

    // Scroll bars.
    HWND h = make(w, "ScrollBar", "", SBS_HORZ | WS_TABSTOP, 216, 272, 190, 17, 220);
    // The range is set before the position, since a position is limited to the range in force at
    // that moment.
    SetScrollRange(h, SB_CTL, 0, 100, FALSE);
    SetScrollPos(h, SB_CTL, 30, TRUE);
    HWND v = make(w, "ScrollBar", "", SBS_VERT, 389, 294, 17, 80, 221);
    SetScrollPos(v, SB_CTL, 70, TRUE);
    HWND off = make(w, "ScrollBar", "", SBS_HORZ, 216, 294, 165, 17, 222);
    // Disables both arrows, so this bar shows the disabled look and cannot be moved.
    EnableScrollBar(off, SB_CTL, ESB_DISABLE_BOTH);
    // The initial text repeats the starting position of the horizontal bar above and has to be
    // changed with it; scroll() rewrites it after the first movement.
    g_scrollValue = make(w, "Static", "Position: 30", SS_LEFT, 216, 318, 160, 16, kScrollValueId);

    // A window with its own scroll bars.
    HWND bars =
        CreateWindow("ControlsDemoPane", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL, 8,
                     336, 200, 60, w, HMENU(WORD(231)), HINSTANCE(), nullptr);
    // SB_VERT and SB_HORZ name the window's own bars, where SB_CTL names a scroll bar control.
    // Their messages go to paneProc.
    SetScrollRange(bars, SB_VERT, 0, 20, FALSE);
    SetScrollPos(bars, SB_VERT, 5, TRUE);
    SetScrollRange(bars, SB_HORZ, 0, 20, FALSE);
    SetScrollPos(bars, SB_HORZ, 15, TRUE);
}

// Moves the pane's own bars. Each message kind picks its bar, and the position is limited by the 0
// to 20 range that buildWindow sets: a page down from 18 asks for 23 and ends at 20.
LRESULT paneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        int p = GetScrollPos(hwnd, bar);
        switch (wParam) {
        case SB_LINEUP: --p; break;
        case SB_LINEDOWN: ++p; break;
        case SB_PAGEUP: p -= 5; break;
        case SB_PAGEDOWN: p += 5; break;
        case SB_THUMBTRACK: p = SHORT(LOWORD(DWORD(lParam))); break;
        // Codes not listed leave the bar where it is.
        default: return 0;
        }
        SetScrollPos(hwnd, bar, p, TRUE);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        // The option counts only with a file name after it; a lone --screenshot ends in the usage
        // text and exit code 2.
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else {
            std::fprintf(stderr, "usage: controlsdemo [--screenshot FILE]\n");
            return 2;
        }
    }
    // Has to come before the first font, class or window is created, so that they are all made on
    // the test display.
    if (screenshot) testdisplay::install();

    // A negative height asks for characters 11 pixels high, without the font's internal leading.
    g_font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    WNDCLASS wc;
    wc.lpfnWndProc = demoProc;
    // A system colour index plus one stands for a brush of that colour, so there is no brush to
    // create or delete.
    wc.hbrBackground = HBRUSH(WORD(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "ControlsDemo";
    RegisterClass(&wc);
    WNDCLASS pane;
    pane.lpfnWndProc = paneProc;
    pane.hbrBackground = HBRUSH(WORD(COLOR_WINDOW + 1));
    pane.lpszClassName = "ControlsDemoPane";
    // Both classes must be registered before buildWindow runs, because it creates a
    // ControlsDemoPane child.
    RegisterClass(&pane);

    // The client area the layout needs: the rightmost controls end at 406 and the pane at 396,
    // each with 8 pixels to spare. AdjustWindowRect then grows the rectangle by border and
    // caption, which can make left and top negative, so the size is taken as differences.
    RECT r{0, 0, 414, 404};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND w = CreateWindow("ControlsDemo", "Standard controls", WS_OVERLAPPEDWINDOW, 40, 40, r.right - r.left,
                          r.bottom - r.top, HWND(), HMENU(), HINSTANCE(), nullptr);
    // The children are made while the window is still hidden, so it appears complete.
    buildWindow(w);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);

    if (screenshot) {
        testdisplay::pumpUntilIdle();
        // 211 is the Name field. Focus changes how the controls look, so a second pump lets them
        // repaint before the picture is taken.
        SetFocus(GetDlgItem(w, 211));
        testdisplay::pumpUntilIdle();
        BOOL ok = testdisplay::saveWindowPng(w, screenshot, testdisplay::Area::Client);
        // The window goes first, because its controls still use the font.
        DestroyWindow(w);
        DeleteObject(g_font);
        if (!ok) std::fprintf(stderr, "controlsdemo: cannot write %s\n", screenshot);
        return ok ? 0 : 1;
    }
    demo::sayWhatToTry("controlsdemo",
                       "Tab and Shift+Tab go round the controls, the arrows through the choices, "
                       "Alt+N and Alt+W to the fields; close the window to end");
    SetFocus(GetDlgItem(w, 211));
    MSG msg;
    // GetMessage returns 0 for the quit message that demoProc posts, which ends the loop.
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // The window's keyboard is a dialog's: Tab, the arrows in a group, mnemonics.
        if (IsDialogMessage(w, &msg)) continue;
        // Reached for messages that IsDialogMessage did not take; those it took are already
        // handled and must not be dispatched a second time.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DeleteObject(g_font);
    return 0;
}
