// The common dialogs: open and save file names, colours, fonts and print setup, each a modal
// dialog of the classic kind over the Linux file system, fontconfig and CUPS.
//
// Structure sizes. The classic structures were laid out for 16-bit far pointers and handles,
// and callers put those sizes in lStructSize: 72 for OPENFILENAME, 32 for CHOOSECOLOR, 46 for
// CHOOSEFONT, 52 for PRINTDLG. Here pointers are 8 bytes, so sizeof() of our structures is larger
// than the classic figure. lStructSize only tells which structure the caller means: each
// function accepts the classic size (kOpenFileNameClassicSize, ...) and sizeof() of our
// structure, and fails with CDERR_STRUCTSIZE for anything else.
#pragma once

#include "platform/gdi.h"
#include "platform/user.h"

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPCFHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPPRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

// The Help button of a dialog shown with its _SHOWHELP flag sends the owner the message registered
// under this name (RegisterWindowMessage), wParam the dialog, lParam the caller's structure.
constexpr LPCSTR HELPMSGSTRING = "commdlg_help";

// ---- open and save ----------------------------------------------------------------------------

constexpr DWORD kOpenFileNameClassicSize = 72;

struct OPENFILENAME {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter = nullptr;       // pairs of description and pattern(s) ("*.txt;*.doc"), closed by an empty string
    LPSTR lpstrCustomFilter = nullptr;  // one pair, kept up to date with what the user typed
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;             // 1-based into lpstrFilter; 0: the custom filter
    LPSTR lpstrFile = nullptr;          // in: an initial name; out: the full path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;     // out: the name without its directory
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;        // null: "Open" or "Save As"
    DWORD Flags = 0;
    WORD nFileOffset = 0;               // out: offsets of the name and of the extension in lpstrFile
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;       // added to a name typed without an extension
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// Returns TRUE when the user chose a name (OK); FALSE on Cancel or an error (CommDlgExtendedError).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
// The name part of a path into `title`; 0 on success, the size needed when it does not fit, -1 for a bad name.
short GetFileTitle(LPCSTR file, LPSTR title, WORD size);

// ---- colours ----------------------------------------------------------------------------------

constexpr DWORD kChooseColorClassicSize = 32;

struct CHOOSECOLOR {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr; // 16 colours, read and written back
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    LPCCHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
constexpr DWORD CC_SHOWHELP = 0x0008;
constexpr DWORD CC_ENABLEHOOK = 0x0010;
constexpr DWORD CC_ENABLETEMPLATE = 0x0020;
constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x0040;

BOOL ChooseColor(CHOOSECOLOR* cc);

// ---- fonts ------------------------------------------------------------------------------------

constexpr DWORD kChooseFontClassicSize = 46;

struct CHOOSEFONT {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont = nullptr;
    int iPointSize = 0; // out: tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0; // CF_EFFECTS: the text colour
    LPARAM lCustData = 0;
    LPCFHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
    HINSTANCE hInstance;
    LPSTR lpszStyle = nullptr;
    WORD nFontType = 0;
    int nSizeMin = 0;
    int nSizeMax = 0;
};
using LPCHOOSEFONT = CHOOSEFONT*;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
constexpr DWORD CF_ENABLETEMPLATEHANDLE = 0x00000020;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_USESTYLE = 0x00000080;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_APPLY = 0x00000200;
constexpr DWORD CF_ANSIONLY = 0x00000400;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_WYSIWYG = 0x00008000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;
constexpr DWORD CF_NOFACESEL = 0x00080000;
constexpr DWORD CF_NOSTYLESEL = 0x00100000;
constexpr DWORD CF_NOSIZESEL = 0x00200000;

constexpr WORD SIMULATED_FONTTYPE = 0x8000;
constexpr WORD PRINTER_FONTTYPE = 0x4000;
constexpr WORD SCREEN_FONTTYPE = 0x2000;
constexpr WORD BOLD_FONTTYPE = 0x0100;
constexpr WORD ITALIC_FONTTYPE = 0x0200;
constexpr WORD REGULAR_FONTTYPE = 0x0400;

BOOL ChooseFont(CHOOSEFONT* cf);

// ---- printing -----------------------------------------------------------------------------------

constexpr DWORD kPrintDlgClassicSize = 52;

struct PRINTDLG {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // out: a DEVMODE block (the caller frees it)
    HGLOBAL hDevNames; // out: a DEVNAMES block (the caller frees it)
    HDC hDC;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance;
    LPARAM lCustData = 0;
    LPPRINTHOOKPROC lpfnPrintHook = nullptr;
    LPPRINTHOOKPROC lpfnSetupHook = nullptr;
    LPCSTR lpPrintTemplateName = nullptr;
    LPCSTR lpSetupTemplateName = nullptr;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
using LPPRINTDLG = PRINTDLG*;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// The header of a DEVNAMES block: offsets from the block's start of the driver, device and
// output names (NUL-terminated, following the header); wDefault DN_DEFAULTPRN when the
// default printer was chosen.
struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;
};
static_assert(sizeof(DEVNAMES) == 8);
constexpr WORD DN_DEFAULTPRN = 0x0001;

// PD_PRINTSETUP shows Print Setup (printer, orientation, paper, copies); the choice is also
// remembered for the program and starts its next PrintDlg.
// Without it the Print dialog shows: the print range comes back in Flags (PD_PAGENUMS with
// nFromPage and nToPage, checked against nMinPage and nMaxPage, or PD_SELECTION), with
// PD_PRINTTOFILE and PD_COLLATE; its "Setup..." button opens Print Setup. PD_RETURNDEFAULT fills the blocks
// for the default printer without a dialog.
BOOL PrintDlg(PRINTDLG* pd);

// ---- errors -------------------------------------------------------------------------------------

constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_GENERALCODES = 0x0000;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD PDERR_PRINTERCODES = 0x1000;
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1009;
constexpr DWORD CFERR_CHOOSEFONTCODES = 0x2000;
constexpr DWORD CFERR_NOFONTS = 0x2001;
constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;
constexpr DWORD FNERR_FILENAMECODES = 0x3000;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD CCERR_CHOOSECOLORCODES = 0x5000;

// The error of the last common dialog call of the program; 0 after a success or a Cancel.
DWORD CommDlgExtendedError();
