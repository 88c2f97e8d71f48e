// PrintDlg: Print Setup of the Windows 3.1 kind over the printers of the system (the CUPS
// destinations and "PDF file"): the default or a specific printer, the orientation, the paper
// size and the number of copies. What the user chose last is remembered for the program in the
// private profile "PRINTSET.INI" of the Windows directory, one section per program, and is what
// the next PrintDlg of that program starts from when the caller gives no DEVMODE.
//
// Without PD_PRINTSETUP the caller gets the Print dialog: the printer, the print range (all,
// the selection, or pages nFromPage to nToPage within nMinPage to nMaxPage), the copies, print
// to file and collate, and a "Setup..." button that opens Print Setup over the same choice.
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/listbox.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/printing.h"
#include "platform/profile.h"
#include "platform/strings.h"

namespace commdlg {

namespace {

// The two dialogs reuse numbers: 1056 is the Default Printer button in Print Setup and the All
// button in Print, and 1058 is Portrait in one and Pages in the other. That works because an id is
// looked up within one dialog window. CheckRadioButton takes a first and a last id, so the buttons
// of a radio set must keep adjacent numbers: 1056 to 1057 and 1058 to 1059 in Print Setup, 1056 to
// 1058 in Print.
enum : int {
    kDefaultRadio = 1056,
    kSpecificRadio = 1057,
    kDefaultName = 1088,
    kPrinterCombo = 1136,
    kPortraitRadio = 1058,
    kLandscapeRadio = 1059,
    kPaperCombo = 1137,
    kCopiesEdit = 1154,
    kHelpButton = 1038,
    // the Print dialog
    kPrinterText = 1093,
    kAllRadio = 1056,
    kSelectionRadio = 1057,
    kPagesRadio = 1058,
    kFromEdit = 1152,
    kToEdit = 1153,
    kPrintToFileBox = 1040,
    kCollateBox = 1041,
    kSetupButton = 1024,
};

constexpr const char* kProfileFile = "PRINTSET.INI";
// Repeated in the two message texts that say 999 and in the three-character limit of the copies
// boxes, so a change here has to reach those places too.
constexpr int kMaxCopies = 999;

struct Paper {
    const char* name;
    SHORT code;
};
// The order matters: the paper combo box is filled from this table and its selection index is used
// as an index back into it, so A4 is item 2 in both. A size outside the table cannot be shown or
// chosen.
constexpr Paper kPapers[] = {
    {"Letter 8 1/2 x 11 in", DMPAPER_LETTER},
    {"Legal 8 1/2 x 14 in", DMPAPER_LEGAL},
    {"A4 210 x 297 mm", DMPAPER_A4},
};

// What the user can set in Print Setup. The initial values also serve as the answer for
// PD_RETURNDEFAULT, which delivers an untouched Choice: default printer, portrait, Letter, one
// copy.
struct Choice {
    // While this is set the name in printer is disregarded, so the choice follows the system's
    // default printer if that changes between two runs.
    bool useDefault = true;
    std::string printer; // the specific printer
    SHORT orientation = DMORIENT_PORTRAIT;
    SHORT paper = DMPAPER_LETTER;
    int copies = 1;
};

// State of one PrintDlg call. It lives on the stack of runPrintDialog, and its address travels to
// the dialog procedures through lParam, which is sound because the dialogs are modal and end
// before that function returns. pd is the caller's structure and is not owned here.
struct PrintDialog {
    PRINTDLG* pd = nullptr;
    // The printer combo box is filled in this order without sorting, and onOk uses the selected
    // index to look the name up here.
    std::vector<std::string> printers;
    std::string defaultPrinter;
    Choice choice;
};

// The program's section: its file name.
std::string programSection() {
    // The buffer starts zeroed, so a call that writes nothing leaves an empty name and the section
    // becomes "Program". Both kinds of slash are accepted: "C:\APPS\WRITER.EXE" and
    // "/apps/WRITER.EXE" each give "WRITER.EXE".
    char path[1024] = {};
    GetModuleFileName(HINSTANCE(), path, sizeof path);
    std::string name = path;
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name.empty() ? "Program" : name;
}

// Reads back what remember() wrote, treating the file as text that anyone may have edited: a value
// that does not fit is replaced by a default or brought into range, so the Choice has a valid
// orientation, paper and copy count. The printer is not checked here, since the list of printers
// is not at hand; chosenPrinter does that later.
Choice rememberedChoice() {
    const std::string section = programSection();
    Choice c;
    char device[CCHDEVICENAME + 1] = {};
    GetPrivateProfileString(section.c_str(), "Device", "", device, sizeof device, kProfileFile);
    // An empty Device entry stands for the default printer, so no separate flag is stored.
    c.useDefault = device[0] == 0;
    c.printer = device;
    UINT orientation = GetPrivateProfileInt(section.c_str(), "Orientation", DMORIENT_PORTRAIT, kProfileFile);
    c.orientation = orientation == UINT(DMORIENT_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    UINT paper = GetPrivateProfileInt(section.c_str(), "PaperSize", DMPAPER_LETTER, kProfileFile);
    // A number that matches no table entry leaves the Letter size set by Choice.
    for (const Paper& p : kPapers)
        if (UINT(p.code) == paper) c.paper = p.code;
    // Out-of-range counts are pulled to the nearest limit: 0 becomes 1 and 5000 becomes 999.
    c.copies = std::clamp(int(GetPrivateProfileInt(section.c_str(), "Copies", 1, kProfileFile)), 1, kMaxCopies);
    return c;
}

// Called after OK and before deliver, so the choice is kept even when the result blocks cannot be
// allocated.
void remember(const Choice& c) {
    const std::string section = programSection();
    WritePrivateProfileString(section.c_str(), "Device", c.useDefault ? "" : c.printer.c_str(), kProfileFile);
    WritePrivateProfileString(section.c_str(), "Orientation", std::to_string(c.orientation).c_str(), kProfileFile);
    WritePrivateProfileString(section.c_str(), "PaperSize", std::to_string(c.paper).c_str(), kProfileFile);
    WritePrivateProfileString(section.c_str(), "Copies", std::to_string(c.copies).c_str(), kProfileFile);
}

// Finds a printer without regard to letter case and returns the list's own spelling. The pointer
// refers into d.printers and holds as long as that vector is not changed; null means the printer
// is not on this system.
const std::string* knownPrinter(const PrintDialog& d, const std::string& name) {
    for (const std::string& p : d.printers)
        if (lstrcmpi(p.c_str(), name.c_str()) == 0) return &p;
    return nullptr;
}

// What the caller's DEVMODE and DEVNAMES say, over what was remembered.
void applyCallerBlocks(PrintDialog& d) {
    // Needs d.printers, d.defaultPrinter and the remembered choice to be set already, because it
    // looks names up in the first two and overrides the third field by field. Whatever the
    // caller's block leaves out or names wrongly keeps its remembered value.
    PRINTDLG* pd = d.pd;
    if (pd->hDevMode) {
        if (auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd->hDevMode))) {
            // A block smaller than the structure is ignored as a whole, since reading the fields
            // could run past its end.
            if (GlobalSize(pd->hDevMode) >= sizeof(DEVMODE)) {
                // The name field may be filled to its last character with no terminating zero, so
                // the length is bounded by the field size.
                std::string name(dm->dmDeviceName, strnlen(dm->dmDeviceName, CCHDEVICENAME));
                if (const std::string* known = knownPrinter(d, name)) {
                    d.choice.printer = *known;
                    // Naming the default printer explicitly selects the Default Printer button
                    // rather than the specific one.
                    d.choice.useDefault = *known == d.defaultPrinter;
                }
                // dmFields tells which members the caller filled in; the others may hold anything
                // and are not read.
                if (dm->dmFields & DM_ORIENTATION)
                    d.choice.orientation = dm->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
                if (dm->dmFields & DM_PAPERSIZE)
                    for (const Paper& p : kPapers)
                        if (p.code == dm->dmPaperSize) d.choice.paper = p.code;
                if (dm->dmFields & DM_COPIES) d.choice.copies = std::clamp(int(dm->dmCopies), 1, kMaxCopies);
            }
            GlobalUnlock(pd->hDevMode);
        }
    }
    // The count in nCopies matters just when there is no DEVMODE. Zero keeps the remembered count,
    // and 5000 becomes 999.
    if (pd->nCopies > 0 && !pd->hDevMode) d.choice.copies = std::min(int(pd->nCopies), kMaxCopies);
}

// Resolves the choice to a real printer name. A remembered printer that has since been removed
// falls back to the default one, so showChoice, showPrinter and deliver need no check of their own
// for it.
std::string chosenPrinter(const PrintDialog& d) {
    if (d.choice.useDefault || !knownPrinter(d, d.choice.printer)) return d.defaultPrinter;
    return *knownPrinter(d, d.choice.printer);
}

// Fills hDevMode, hDevNames, nCopies and (PD_RETURNDC) hDC from the choice; FALSE when a block
// cannot be had (the error is set).
BOOL deliver(PrintDialog& d) {
    // Both blocks are allocated and locked before anything of the caller's is touched. On failure
    // the new blocks are released and the caller's handles stay as they were.
    PRINTDLG* pd = d.pd;
    const std::string device = chosenPrinter(d);
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    const std::string driver = "lp";
    const std::string output = "";
    // The DEVNAMES block is an 8-byte header of four words followed by three zero-terminated
    // strings: driver, device and output. Each "+ 1" is room for a terminating zero.
    const std::size_t namesSize = 8 + driver.size() + 1 + device.size() + 1 + output.size() + 1;
    HGLOBAL names = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(namesSize));
    auto* dm = mode ? static_cast<DEVMODE*>(GlobalLock(mode)) : nullptr;
    auto* dn = names ? static_cast<BYTE*>(GlobalLock(names)) : nullptr;
    if (!dm || !dn) {
        if (dm) GlobalUnlock(mode);
        if (dn) GlobalUnlock(names);
        if (mode) GlobalFree(mode);
        if (names) GlobalFree(names);
        setLastError(CDERR_MEMALLOCFAILURE);
        return FALSE;
    }
    *dm = DEVMODE();
    // The DEVMODE name field is cut to leave room for a zero: with a field of 32 characters, at
    // most 31 are copied. The full name still goes into DEVNAMES and to CreateDC.
    std::size_t n = std::min(device.size(), std::size_t(CCHDEVICENAME - 1));
    std::memcpy(dm->dmDeviceName, device.data(), n);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm->dmOrientation = d.choice.orientation;
    dm->dmPaperSize = d.choice.paper;
    dm->dmCopies = SHORT(d.choice.copies);
    // CreateDC runs after the block has been unlocked, when dm may no longer be used, so it is
    // given this copy of the settings.
    DEVMODE copy = *dm;
    DEVNAMES header;
    // Offsets count bytes from the start of the block. For a device called "Laser" the driver "lp"
    // starts at 8, the device at 8 + 2 + 1 = 11 and the output at 11 + 5 + 1 = 17.
    header.wDriverOffset = 8;
    header.wDeviceOffset = WORD(8 + driver.size() + 1);
    header.wOutputOffset = WORD(header.wDeviceOffset + device.size() + 1);
    header.wDefault = d.choice.useDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(dn, &header, 8);
    std::memcpy(dn + header.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(dn + header.wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(dn + header.wOutputOffset, output.c_str(), output.size() + 1);
    GlobalUnlock(mode);
    GlobalUnlock(names);
    // The old blocks are freed here and replaced, so the caller must use the handles now in the
    // structure and drop copies of the earlier ones. Ownership of the new blocks passes to the
    // caller.
    if (pd->hDevMode) GlobalFree(pd->hDevMode);
    if (pd->hDevNames) GlobalFree(pd->hDevNames);
    pd->hDevMode = mode;
    pd->hDevNames = names;
    pd->nCopies = WORD(d.choice.copies);
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) pd->hDC = CreateDC(driver.c_str(), device.c_str(), nullptr, &copy);
    return TRUE;
}

// Needs the combo boxes to be filled first, as it selects among their items.
void showChoice(HWND dialog, const PrintDialog& d) {
    CheckRadioButton(dialog, kDefaultRadio, kSpecificRadio, d.choice.useDefault ? kDefaultRadio : kSpecificRadio);
    // With the default printer in use the combo box still shows that printer's name, so it has a
    // selection when the user switches to Specific Printer.
    const std::string specific = d.choice.useDefault ? d.defaultPrinter : chosenPrinter(d);
    SendDlgItemMessage(dialog, kPrinterCombo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(specific.c_str()));
    CheckRadioButton(dialog, kPortraitRadio, kLandscapeRadio,
                     d.choice.orientation == DMORIENT_LANDSCAPE ? kLandscapeRadio : kPortraitRadio);
    for (std::size_t i = 0; i < std::size(kPapers); ++i)
        if (kPapers[i].code == d.choice.paper) SendDlgItemMessage(dialog, kPaperCombo, CB_SETCURSEL, WPARAM(i), 0);
    SetDlgItemInt(dialog, kCopiesEdit, UINT(d.choice.copies), FALSE);
}

// Reads the controls into a fresh Choice and stores it in d once the copy count has passed.
// Cancelling, or a rejected count, therefore leaves the earlier choice as it was.
void onOk(HWND dialog, PrintDialog& d) {
    BOOL translated = FALSE;
    int copies = int(GetDlgItemInt(dialog, kCopiesEdit, &translated, FALSE));
    // An empty box or text that is not a number comes back as not translated. The dialog stays
    // open with the focus in the box to be corrected.
    if (!translated || copies < 1 || copies > kMaxCopies) {
        MessageBox(dialog, "The number of copies must be between 1 and 999.", "Print Setup", MB_OK | MB_ICONEXCLAMATION);
        focusControl(dialog, kCopiesEdit);
        return;
    }
    Choice c;
    c.useDefault = IsDlgButtonChecked(dialog, kDefaultRadio) == BST_CHECKED;
    int sel = int(SendDlgItemMessage(dialog, kPrinterCombo, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives a negative value when nothing is selected. The name then stays empty, and
    // chosenPrinter resolves it to the default printer.
    if (sel >= 0 && sel < int(d.printers.size())) c.printer = d.printers[std::size_t(sel)];
    if (c.useDefault) c.printer.clear();
    c.orientation = IsDlgButtonChecked(dialog, kLandscapeRadio) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    int paper = int(SendDlgItemMessage(dialog, kPaperCombo, CB_GETCURSEL, 0, 0));
    if (paper >= 0 && paper < int(std::size(kPapers))) c.paper = kPapers[paper].code;
    c.copies = copies;
    d.choice = c;
    EndDialog(dialog, TRUE);
}

// Dialog procedure of Print Setup, used both when PrintDlg opens it directly and when the Print
// dialog's button does. It changes d->choice through onOk and leaves writing the caller's
// structure to deliver.
BOOL printDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, which is why that case takes it from lParam
    // instead.
    auto* d = reinterpret_cast<PrintDialog*>(GetWindowLongPtr(dialog, DWL_USER));
    switch (message) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<PrintDialog*>(lParam);
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        std::string current = "(currently " + d->defaultPrinter + ")";
        SetDlgItemText(dialog, kDefaultName, current.c_str());
        for (const std::string& p : d->printers)
            SendDlgItemMessage(dialog, kPrinterCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.c_str()));
        for (const Paper& p : kPapers)
            SendDlgItemMessage(dialog, kPaperCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
        // Three characters are enough for 999.
        SendDlgItemMessage(dialog, kCopiesEdit, EM_LIMITTEXT, 3, 0);
        showChoice(dialog, *d);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = int(LOWORD(DWORD(wParam)));
        // The control id arrives in wParam and the notification code in the high word of lParam.
        const UINT code = HIWORD(DWORD(lParam));
        switch (id) {
        case IDOK: onOk(dialog, *d); return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        // Opening the list or picking from it implies a specific printer, so the radio button
        // follows. The selection showChoice makes by message sends no CBN_SELCHANGE, so filling
        // the dialog does not move the button.
        case kPrinterCombo:
            if (code == CBN_SELCHANGE || code == CBN_DROPDOWN)
                CheckRadioButton(dialog, kDefaultRadio, kSpecificRadio, kSpecificRadio);
            return TRUE;
        case kHelpButton:
            sendHelp(dialog, d->pd->hwndOwner, d->pd);
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

platform::DialogTemplate setupTemplate(const PRINTDLG& pd) {
    platform::DialogTemplate t;
    // WS_GROUP marks where a group begins. The static with the default printer's name stands
    // between the two printer buttons without that style, so they remain one radio set, which ends
    // at the combo box. Each label comes directly before its control, because the label's Alt key
    // moves the focus to the control that follows.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 264;
    t.cy = 122;
    t.caption = "Print Setup";
    t.fontName = kDialogFont;
    t.pointSize = 8;
    // The group boxes come after what they frame: the first of overlapping children takes the
    // mouse, and a group box does not pass it on.
    t.add(item("Button", kDefaultRadio, "&Default Printer", 12, 15, 150, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Static", kDefaultName, "", 24, 26, 176, 9, SS_LEFT | SS_NOPREFIX))
        .add(item("Button", kSpecificRadio, "Specific &Printer:", 12, 37, 150, 10, BS_AUTORADIOBUTTON))
        .add(item("ComboBox", kPrinterCombo, "", 24, 49, 176, 80, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP))
        .add(item("Button", kPortraitRadio, "Po&rtrait", 16, 82, 70, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", kLandscapeRadio, "&Landscape", 16, 98, 70, 10, BS_AUTORADIOBUTTON))
        .add(item("Static", -1, "Si&ze:", 108, 82, 26, 9, SS_LEFT))
        .add(item("ComboBox", kPaperCombo, "", 136, 80, 116, 60, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP))
        .add(item("Static", -1, "&Copies:", 108, 98, 26, 9, SS_LEFT))
        .add(item("Edit", kCopiesEdit, "", 136, 96, 24, 12, ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP))
        .add(item("Button", IDOK, "OK", 214, 6, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", IDCANCEL, "Cancel", 214, 23, 44, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    if (pd.Flags & PD_SHOWHELP)
        t.add(item("Button", kHelpButton, "&Help", 214, 40, 44, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    // Added after the optional Help button, so the frames stay last in the template whichever
    // flags are given.
    t.add(item("Button", -1, "Printer", 6, 4, 202, 62, BS_GROUPBOX | WS_GROUP))
        .add(item("Button", -1, "Orientation", 6, 70, 94, 46, BS_GROUPBOX | WS_GROUP))
        .add(item("Button", -1, "Paper", 102, 70, 156, 46, BS_GROUPBOX | WS_GROUP));
    return t;
}

// ---- the Print dialog ---------------------------------------------------------------------------

bool pagesAllowed(const PRINTDLG& pd) {
    // A range of a single page, such as 1 to 1, offers no choice, so the page controls are
    // disabled for it as they are for PD_NOPAGENUMS.
    return !(pd.Flags & PD_NOPAGENUMS) && pd.nMinPage < pd.nMaxPage;
}

void showPrinter(HWND dialog, const PrintDialog& d) {
    const std::string text = d.choice.useDefault || !knownPrinter(d, d.choice.printer)
                                 ? "Printer: Default Printer (" + d.defaultPrinter + ")"
                                 : "Printer: " + chosenPrinter(d);
    SetDlgItemText(dialog, kPrinterText, text.c_str());
}

// A page number of the From or To box within the caller's bounds, or -1.
int pageIn(HWND dialog, int id, const PRINTDLG& pd) {
    BOOL translated = FALSE;
    const int page = int(GetDlgItemInt(dialog, id, &translated, FALSE));
    if (!translated || page < pd.nMinPage || page > pd.nMaxPage) return -1;
    return page;
}

// Checks the copies and then the pages before writing anything, so a rejected entry leaves the
// caller's structure and the choice unchanged. The printer, orientation and paper are not read
// here: they are already in d.choice, put there at the start or by openSetup.
void onPrintOk(HWND dialog, PrintDialog& d) {
    PRINTDLG& pd = *d.pd;
    BOOL translated = FALSE;
    const int copies = int(GetDlgItemInt(dialog, kCopiesEdit, &translated, FALSE));
    if (!translated || copies < 1 || copies > kMaxCopies) {
        MessageBox(dialog, "The number of copies must be between 1 and 999.", "Print", MB_OK | MB_ICONEXCLAMATION);
        focusControl(dialog, kCopiesEdit);
        return;
    }
    const bool pages = IsDlgButtonChecked(dialog, kPagesRadio) == BST_CHECKED;
    // Unless Pages is selected, the caller's own page numbers are written back unchanged.
    int from = pd.nFromPage, to = pd.nToPage;
    if (pages) {
        from = pageIn(dialog, kFromEdit, pd);
        // An empty To box means the From page alone.
        to = GetWindowTextLength(GetDlgItem(dialog, kToEdit)) == 0 ? from : pageIn(dialog, kToEdit, pd);
        // From 3 with an empty To prints page 3. From 5 to 2 is refused with the focus on To. When
        // From itself is bad the focus goes there, also if To was empty and took over its -1.
        if (from < 0 || to < 0 || from > to) {
            char text[128];
            std::snprintf(text, sizeof text, "The pages must be numbers from %d to %d, the first not after the last.",
                          int(pd.nMinPage), int(pd.nMaxPage));
            MessageBox(dialog, text, "Print", MB_OK | MB_ICONEXCLAMATION);
            focusControl(dialog, from < 0 ? kFromEdit : kToEdit);
            return;
        }
    }
    // These four bits are results as well as inputs, so the caller's initial settings are cleared
    // before the user's are put in. The other flags must survive, as deliver still reads
    // PD_RETURNDC and PD_RETURNIC.
    pd.Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
    if (pages)
        pd.Flags |= PD_PAGENUMS;
    else if (IsDlgButtonChecked(dialog, kSelectionRadio) == BST_CHECKED)
        pd.Flags |= PD_SELECTION;
    if (IsDlgButtonChecked(dialog, kPrintToFileBox) == BST_CHECKED) pd.Flags |= PD_PRINTTOFILE;
    if (IsDlgButtonChecked(dialog, kCollateBox) == BST_CHECKED) pd.Flags |= PD_COLLATE;
    pd.nFromPage = WORD(from);
    pd.nToPage = WORD(to);
    d.choice.copies = copies;
    EndDialog(dialog, TRUE);
}

// Print Setup from the Print dialog's button: the same choice, owned by the Print dialog.
void openSetup(HWND dialog, PrintDialog& d) {
    // A copy, so that the changed flags used to build the template do not reach the caller. The
    // dialog procedure works on d, whose pd still points to the caller's structure.
    PRINTDLG setup = *d.pd;
    setup.Flags = (setup.Flags & PD_SHOWHELP) | PD_PRINTSETUP;
    std::vector<BYTE> bytes = setupTemplate(setup).bytes();
    if (DialogBoxIndirectParam(HINSTANCE(), bytes.data(), dialog, printDialogProc, reinterpret_cast<LPARAM>(&d)) !=
        TRUE)
        return;
    // onOk has replaced d.choice, including the copy count, so the two controls here that depend
    // on it are refreshed. After a cancel the function has already returned and what was typed in
    // the Print dialog stands.
    showPrinter(dialog, d);
    SetDlgItemInt(dialog, kCopiesEdit, UINT(d.choice.copies), FALSE);
}

// Dialog procedure of the Print dialog. It turns the caller's flags into the state of the controls
// at the start, and onPrintOk turns the controls back into flags at the end.
BOOL printRangeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<PrintDialog*>(GetWindowLongPtr(dialog, DWL_USER));
    switch (message) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<PrintDialog*>(lParam);
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        const PRINTDLG& pd = *d->pd;
        showPrinter(dialog, *d);
        const bool pages = pagesAllowed(pd);
        if (pd.Flags & PD_NOSELECTION) EnableWindow(GetDlgItem(dialog, kSelectionRadio), FALSE);
        if (!pages)
            for (int id : {int(kPagesRadio), int(kFromEdit), int(kToEdit)})
                EnableWindow(GetDlgItem(dialog, id), FALSE);
        // A range the caller asks for counts just when it is available: PD_PAGENUMS with page
        // numbers not allowed falls through to the selection if that was also asked for, and
        // otherwise to All.
        int range = kAllRadio;
        if ((pd.Flags & PD_PAGENUMS) && pages)
            range = kPagesRadio;
        else if ((pd.Flags & PD_SELECTION) && !(pd.Flags & PD_NOSELECTION))
            range = kSelectionRadio;
        CheckRadioButton(dialog, kAllRadio, kPagesRadio, range);
        // Five digits hold the largest 16-bit page number, 65535.
        SendDlgItemMessage(dialog, kFromEdit, EM_LIMITTEXT, 5, 0);
        SendDlgItemMessage(dialog, kToEdit, EM_LIMITTEXT, 5, 0);
        if (pages && (pd.Flags & PD_PAGENUMS)) {
            SetDlgItemInt(dialog, kFromEdit, pd.nFromPage, FALSE);
            SetDlgItemInt(dialog, kToEdit, pd.nToPage, FALSE);
        }
        SendDlgItemMessage(dialog, kCopiesEdit, EM_LIMITTEXT, 3, 0);
        SetDlgItemInt(dialog, kCopiesEdit, UINT(d->choice.copies), FALSE);
        if (pd.Flags & PD_PRINTTOFILE) CheckDlgButton(dialog, kPrintToFileBox, BST_CHECKED);
        if (pd.Flags & PD_DISABLEPRINTTOFILE) EnableWindow(GetDlgItem(dialog, kPrintToFileBox), FALSE);
        if (pd.Flags & PD_COLLATE) CheckDlgButton(dialog, kCollateBox, BST_CHECKED);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = int(LOWORD(DWORD(wParam)));
        const UINT code = HIWORD(DWORD(lParam));
        switch (id) {
        case IDOK: onPrintOk(dialog, *d); return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        // EN_CHANGE also comes when the program sets the text, as WM_INITDIALOG does. Testing the
        // focus limits the switch to Pages to what the user types.
        case kFromEdit:
        case kToEdit:
            // Typing page numbers means printing those pages.
            if (code == EN_CHANGE && GetFocus() == GetDlgItem(dialog, id))
                CheckRadioButton(dialog, kAllRadio, kPagesRadio, kPagesRadio);
            return TRUE;
        case kSetupButton: openSetup(dialog, *d); return TRUE;
        case kHelpButton: sendHelp(dialog, d->pd->hwndOwner, d->pd); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

platform::DialogTemplate printTemplate(const PRINTDLG& pd) {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 226;
    t.cy = 132;
    t.caption = "Print";
    t.fontName = kDialogFont;
    t.pointSize = 8;
    // The three range buttons form one radio set: it begins with WS_GROUP on All and ends at the
    // From box, the next item with that style.
    t.add(item("Static", kPrinterText, "", 6, 6, 160, 9, SS_LEFTNOWORDWRAP | SS_NOPREFIX))
        .add(item("Button", kAllRadio, "&All", 16, 30, 80, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", kSelectionRadio, "S&election", 16, 43, 80, 10, BS_AUTORADIOBUTTON))
        .add(item("Button", kPagesRadio, "&Pages", 16, 56, 40, 10, BS_AUTORADIOBUTTON))
        .add(item("Static", -1, "&From:", 26, 71, 22, 9, SS_RIGHT))
        .add(item("Edit", kFromEdit, "", 50, 69, 26, 12, ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP))
        .add(item("Static", -1, "&To:", 80, 71, 16, 9, SS_RIGHT))
        .add(item("Edit", kToEdit, "", 98, 69, 26, 12, ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP))
        .add(item("Static", -1, "&Copies:", 140, 92, 30, 9, SS_LEFT))
        .add(item("Edit", kCopiesEdit, "", 172, 90, 24, 12, ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP))
        .add(item("Button", kCollateBox, "Collate Cop&ies", 140, 108, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP));
    if (!(pd.Flags & PD_HIDEPRINTTOFILE))
        t.add(item("Button", kPrintToFileBox, "Print to Fi&le", 6, 108, 90, 10,
                   BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP));
    t.add(item("Button", IDOK, "OK", 176, 6, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", IDCANCEL, "Cancel", 176, 23, 44, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", kSetupButton, "&Setup...", 176, 40, 44, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    if (pd.Flags & PD_SHOWHELP)
        t.add(item("Button", kHelpButton, "&Help", 176, 57, 44, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    // The frame comes after the controls it surrounds, for the same mouse reason as in
    // setupTemplate.
    t.add(item("Button", -1, "Print Range", 6, 18, 130, 68, BS_GROUPBOX | WS_GROUP));
    return t;
}

} // namespace

BOOL runPrintDialog(PRINTDLG* pd) {
    // Clearing the error first lets the caller tell a cancel from a failure: both return FALSE,
    // but a cancel leaves the error at 0.
    setLastError(0);
    if (!pd) return FALSE;
    if (!sizeAccepted(pd->lStructSize, kPrintDlgClassicSize, sizeof(PRINTDLG))) {
        setLastError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    PrintDialog d;
    d.pd = pd;
    // Fetched for every call, so printers added or removed while the program runs are taken into
    // account. The list must be there before applyCallerBlocks looks names up in it.
    d.printers = platform::printing::printers();
    d.defaultPrinter = platform::printing::defaultPrinter();
    if (d.printers.empty()) {
        setLastError(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    if (pd->Flags & PD_RETURNDEFAULT) {
        // The default printer and settings without a dialog; the caller must not hand blocks in.
        if (pd->hDevMode || pd->hDevNames) {
            setLastError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        // d.choice still has its initial values here, since the remembered choice is loaded
        // further down, and nothing is written to the profile.
        return deliver(d);
    }
    // The order sets the precedence: what the caller passes in overrides what was remembered.
    d.choice = rememberedChoice();
    applyCallerBlocks(d);
    const bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
    // The template bytes are held in a local variable because the dialog call is given a bare
    // pointer to them.
    std::vector<BYTE> bytes = (setup ? setupTemplate(*pd) : printTemplate(*pd)).bytes();
    int result = DialogBoxIndirectParam(HINSTANCE(), bytes.data(), pd->hwndOwner,
                                        setup ? printDialogProc : printRangeProc, reinterpret_cast<LPARAM>(&d));
    if (result < 0) {
        setLastError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // A cancelled dialog ends here, so nothing is remembered and the caller's handles are
    // untouched, even if Print Setup was confirmed from within the Print dialog.
    if (result != TRUE) return FALSE;
    remember(d.choice);
    return deliver(d);
}

} // namespace commdlg

BOOL PrintDlg(PRINTDLG* pd) { return commdlg::runPrintDialog(pd); }
