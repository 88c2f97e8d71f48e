// The clipboard: classic formats and functions.
//
// The clipboard owns the memory block (or drawing object) given to SetClipboardData and frees it
// when the clipboard is emptied; the giver must not touch it afterwards. Blocks from
// GetClipboardData stay the clipboard's: lock them, read, unlock, never free.
//
// CF_TEXT is kept in step with the desktop's clipboard: text that another program puts there
// appears as CF_TEXT (code page 1252, CR LF line ends), and CF_TEXT set here goes to the desktop
// (UTF-8, LF line ends) when the clipboard is closed. Other formats stay inside the program.
#pragma once

#include "platform/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_OWNERDISPLAY = 0x0080;
constexpr UINT CF_DSPTEXT = 0x0081;
constexpr UINT CF_DSPBITMAP = 0x0082;
constexpr UINT CF_PRIVATEFIRST = 0x0200;
constexpr UINT CF_PRIVATELAST = 0x02FF;
constexpr UINT CF_GDIOBJFIRST = 0x0300;
constexpr UINT CF_GDIOBJLAST = 0x03FF;

constexpr UINT WM_RENDERFORMAT = 0x0305; // wParam the format the owner must set now
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307; // to the owner when the clipboard is emptied

// FALSE when the clipboard is already open.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Frees every format and makes the window that opened the clipboard its owner.
BOOL EmptyClipboard();
// The clipboard must be open. A null handle promises the data later (WM_RENDERFORMAT to the
// owner). Returns the handle, null on failure.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard must be open; null when the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` (0: the first) in the order they were set; 0 at the end. Open only.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Formats 0xC000 to 0xFFFF named by a string, shared by the programs of the desktop.
UINT RegisterClipboardFormat(LPCSTR name);
int GetClipboardFormatName(UINT format, LPSTR buffer, int size);
