/*
 * Shows a small About dialog and holds the caller until the user closes it. showAboutBox registers
 * two window classes, builds the dialog template in memory and runs its own message loop, since
 * the dialog is created modeless. The frame control paints all the text itself in frameProc, while
 * aboutWindowProc passes the dialog's messages to ZIZED's about procedure. Closing works through
 * visibility: the OK command hides the box, the loop notices that and ends, and only then is the
 * window destroyed.
 */
#include "loader/about_box.h"

#include <string>

#include "bevkit/bevkit.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "zized/zized.h"

namespace loader {

namespace {

constexpr const char* kFrameClass = "TolveraAboutFrame";
constexpr const char* kBoxClass = "TolveraAbout";
constexpr int kFrameId = 101;
// The OK button's command: the one that ZIZED's about procedure hides the box for.
constexpr int kOkCommand = 100;
constexpr COLORREF kNavy = RGB(0, 0, 128);

// A missing key gives an empty string, so its line is simply drawn blank; a value is cut at 255
// characters to fit the buffer.
std::string profileText(const char* key) {
    char text[256] = {};
    GetProfileString("Tolvera", key, "", text, sizeof text);
    return text;
}

// The frame: an inset 3D rectangle with the product, the version and the licence lines.
LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    _Zized3D frame;
    frame.frc = client;
    frame.BevelOuter = bevkit::kBevelInset;
    frame.BevelInner = bevkit::kBevelRaised;
    frame.BevelWidth = 1;
    frame.BorderWidth = 2;
    GLDrawZized3D(dc, frame);
    const SHORT inset = SHORT(GLZized3DMargin(frame) + 8);
    RECT text{SHORT(client.left + inset), SHORT(client.top + inset), SHORT(client.right - inset),
              SHORT(client.bottom - inset)};

    // The font belongs to the dialog, so it is selected but not deleted here. With no font set,
    // the device context keeps its own.
    HFONT font(WORD(SendMessage(GetParent(hwnd), WM_GETFONT, 0, 0)));
    HGDIOBJ previous = font ? SelectObject(dc, font) : HGDIOBJ();
    // Must follow the selection above, because the bold font is made from the one current in dc.
    HFONT bold = GLBoldCurFont(dc);
    HGDIOBJ plain = SelectObject(dc, bold);
    RECT line = text;
    line.bottom = SHORT(line.top + 18);
    GLDrawFormattedText3D(dc, line, "Tolvera for Windows", kNavy, bevkit::kTextRaised,
                          DT_CENTER | DT_SINGLELINE);
    // The bold font has to leave the device context before it can be deleted.
    SelectObject(dc, plain);
    DeleteObject(bold);
    // Each call starts `gap` below the previous line and is 14 high: with the title at 0 to 18,
    // the calls below give 22 to 36, 50 to 64, 68 to 82 and 84 to 98.
    auto next = [&](const std::string& s, int gap) {
        line.top = SHORT(line.bottom + gap);
        line.bottom = SHORT(line.top + 14);
        GLDrawFormattedText3D(dc, line, s.c_str(), RGB(0, 0, 0), bevkit::kTextPlain,
                              DT_CENTER | DT_SINGLELINE);
    };
    next("Tolvera Book, Version 2.1", 4);
    next("This product is licensed to:", 14);
    next(profileText("Name"), 4);
    next(profileText("Company"), 2);
    if (previous) SelectObject(dc, previous);
    EndPaint(hwnd, &ps);
    return 0;
}

// The box is a dialog of its own class, whose window procedure is ZIZED's about procedure: it
// hides the box on the OK command. Esc and the close box mean the same as OK here.
LRESULT aboutWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(DWORD(wParam)) == IDCANCEL) wParam = kOkCommand;
    return AboutZYRZizedProc(hwnd, message, wParam, lParam);
}

BOOL aboutDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

void registerClasses() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS frame;
    frame.lpfnWndProc = frameProc;
    frame.hInstance = platform::programInstance();
    frame.lpszClassName = kFrameClass;
    WNDCLASS box;
    box.lpfnWndProc = aboutWindowProc;
    // The dialog manager keeps its own data in these extra bytes, so a private dialog class must
    // reserve them.
    box.cbWndExtra = DLGWINDOWEXTRA;
    box.hInstance = platform::programInstance();
    box.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    box.lpszClassName = kBoxClass;
    registered = RegisterClass(&frame) != 0 && RegisterClass(&box) != 0;
}

} // namespace

void showAboutBox() {
    GLEnable();
    registerClasses();
    platform::DialogTemplate box;
    box.style |= DS_CENTER;
    box.caption = "About Tolvera for Windows";
    box.className = kBoxClass;
    box.fontName = "MS Sans Serif";
    box.cx = 200;
    box.cy = 122;
    // The template names the private classes, so they must be registered first. Widths add up to
    // the box's 200: 7 + 186 + 7 here, 75 + 50 + 75 for the button.
    box.add({kFrameClass, kFrameId, "", 7, 7, 186, 82, 0});
    box.add({"Button", kOkCommand, "OK", 75, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
    std::vector<BYTE> bytes = box.bytes();
    HWND dialog = CreateDialogIndirect(platform::programInstance(), bytes.data(), HWND(), aboutDialogProc);
    if (dialog) {
        ShowWindow(dialog, SW_SHOW);
        MSG msg;
        // IsWindow comes first because the handle may be gone after a dispatch. The box must be
        // shown before this test, or the loop would end at once.
        while (IsWindow(dialog) && IsWindowVisible(dialog) && GetMessage(&msg, HWND(), 0, 0)) {
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }
    GLDisable();
}

} // namespace loader
