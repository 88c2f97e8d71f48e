// Dialog boxes: templates, the dialog manager (modal and modeless dialogs, the dialog keyboard
// interface) and message boxes.
//
// Templates are built in code with platform::DialogTemplate and registered as RT_DIALOG
// resources of a module, or handed to the Indirect functions as their bytes. The bytes follow
// the classic 16-bit layout (little-endian, packed):
//   DWORD style; BYTE itemCount; WORD x, y, cx, cy; menu; class; caption;
//   [DS_SETFONT: WORD pointSize; face name]
//   per item: WORD x, y, cx, cy; WORD id; DWORD style; class; text; BYTE extraCount; extra bytes
// where a "string" is NUL-terminated code page 1252 text, or 0xFF followed by a WORD ordinal
// (menu, class, text), and an item's class is either a string or one byte 0x80 Button, 0x81 Edit,
// 0x82 Static, 0x83 ListBox, 0x84 ScrollBar, 0x85 ComboBox.
//
// Positions and sizes are dialog units: a horizontal unit is a quarter of the dialog font's
// average character width, a vertical unit an eighth of its height.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/user.h"
#include "platform/user_controls.h"

// The dialog procedure: TRUE when it handled the message (results of messages that return a
// value go in DWL_MSGRESULT, except WM_INITDIALOG and the WM_CTLCOLOR family which return it).
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// ---- styles ----------------------------------------------------------------------------------

constexpr DWORD DS_ABSALIGN = 0x01;  // x and y are screen coordinates, not the owner's client
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;   // the template names a font
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100; // the modal loop sends no WM_ENTERIDLE
constexpr DWORD DS_CENTER = 0x0800;  // our own addition as later systems have it: centred on the owner or screen

// ---- command ids -------------------------------------------------------------------------------

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- messages and codes -------------------------------------------------------------------

constexpr UINT DM_GETDEFID = WM_USER + 0; // result MAKELONG(id, DC_HASDEFID), 0 without one
constexpr UINT DM_SETDEFID = WM_USER + 1; // wParam the id of the new default push button
constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE results (wParam the virtual key, lParam the MSG* or 0).
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_ENTERIDLE: wParam says what is modal, lParam the dialog (or menu owner).
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MESSAGEBOX = 1;
constexpr WPARAM MSGF_MENU = 2;

// Dialog window longs (GetWindowLongPtr / SetWindowLongPtr on a dialog).
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 8;
constexpr int DWL_USER = 16;
constexpr int DLGWINDOWEXTRA = 24; // cbWndExtra of a private dialog class (WNDCLASS)

// The class of dialogs: "#32770".
inline const LPCSTR WC_DIALOG = "#32770";

// ---- message boxes -------------------------------------------------------------------------

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;

// ---- templates built in code ----------------------------------------------------------------

namespace platform {

struct DialogItem {
    std::string className; // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" or any class
    int id = 0;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD style = 0;                  // WS_CHILD and WS_VISIBLE are added by the builder
};

struct DialogTemplate {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::string caption;
    std::string menu;      // a menu resource name, empty for none
    std::string className; // empty: the dialog class
    std::string fontName;  // non-empty sets DS_SETFONT
    int pointSize = 8;
    std::vector<DialogItem> items;

    DialogTemplate& add(DialogItem item) {
        items.push_back(std::move(item));
        return *this;
    }
    // The template's bytes in the layout above.
    std::vector<BYTE> bytes() const;
    // Reads the bytes of a template; nullopt when they are cut short or malformed.
    static std::optional<DialogTemplate> parse(const BYTE* data, std::size_t size);
};

namespace dialogs {
// For tests and tools: called each time a modal loop (dialog or message box) finds nothing left to
// do, with the dialog. The classic WM_ENTERIDLE goes to the owner as well.
void setIdleHook(std::function<void(HWND dialog)> hook);

// The dialog keyboard for a window that is no dialog of the dialog manager but holds controls
// that the keyboard should reach as a dialog's (a form of the host run time, whose controls sit
// inside frames and follow a tab order of their own). `controls` gives every control of the
// window the keyboard may reach, at any depth, in tab order, with WS_TABSTOP and WS_GROUP on them
// as on a dialog's controls. Without `selectText`, tabbing into an edit field leaves its text
// unselected. The window is asked for its default push button with DM_GETDEFID. Whoever
// registers a window takes it away again (empty `controls`) before the window goes.
struct KeyboardLayout {
    std::function<std::vector<HWND>(HWND window)> controls;
    bool selectText = true;
};
void setKeyboardLayout(HWND window, KeyboardLayout layout);
// The keys that move in a dialog: Tab and Shift+Tab, the arrows in a group, and mnemonics, as
// IsDialogMessage takes them, but without Enter and Esc and without dispatching anything: TRUE
// when the message was such a key and has been handled.
BOOL navigateByKey(HWND window, const MSG* msg);
// Moves the focus to a control as the keyboard does (the default push button look follows).
void focusControl(HWND window, HWND control);
// The dialog base units of a font: x the average character width, y the character height.
SIZE baseUnits(HFONT font);
} // namespace dialogs

} // namespace platform

// ---- the dialog manager ---------------------------------------------------------------------

// Modal dialogs: the owner (its top-level window) is disabled while the dialog runs its own
// message loop; the result is EndDialog's value, -1 when the dialog could not be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// The template as a memory block of its bytes (or, below, as its bytes).
int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc);
int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);

// Modeless dialogs; the program's loop hands their messages to IsDialogMessage.
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param);

// Ends a modal dialog with `result` once its procedure returns (a modeless one is hidden).
void EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// GetDlgItem and GetDlgCtrlID are in platform/user.h.
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The number at the start of the item's text (blanks skipped); *translated FALSE when there is
// none or it does not fit 16 bits (signed or unsigned as asked).
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `checkId` and unchecks the other buttons from firstId to lastId.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
// The next (or previous) visible, enabled control with WS_TABSTOP, wrapping around.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of the control's group (WS_GROUP starts a group).
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// The dialog keyboard interface: TRUE when the message was for the dialog (it has then been
// handled, dispatched included).
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// Converts a rectangle from dialog units to the dialog's pixels.
void MapDialogRect(HWND dialog, RECT* rect);
DWORD GetDialogBaseUnits(); // of the system font: x | y << 16

// ---- message boxes -------------------------------------------------------------------------

// Shows a modal message box (owner may be null) and returns the id of the button pressed:
// IDOK, IDCANCEL, IDYES, IDNO, ...; 0 when it could not be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
