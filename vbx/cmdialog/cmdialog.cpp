// _CMDIALO.VBX: the CommonDialog control, the platform's common dialogs behind one invisible
// control. Setting Action opens one of them modally over the control's form:
//     1 open, 2 save as (GetOpenFileName, GetSaveFileName), 3 colour (ChooseColor),
//     4 font (ChooseFont), 5 print (PrintDlg), 6 print setup (PrintDlg with PD_PRINTSETUP).
// The properties fill the dialog's structure and take back what the user chose. Cancel leaves
// them as they were and, with CancelError set, is error 32755; a dialog that fails is error
// 32767 minus its extended error code (CommDlgExtendedError), as classic.
//
// With PrinterDefault set (the default), the printer and paper chosen in the print and print
// setup dialogs become the program's Printer device (host::setPrintSetup).
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "host/printer_object.h"
#include "host/vbapi.h"
#include "platform/commdlg.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/printing.h"

namespace {

// Both numbers travel as the ERR that setting Action returns, so the program can trap a cancelled
// dialog apart from one that failed.
constexpr ERR kErrCancel = 32755;
constexpr ERR kErrDialogBase = 32767;

// The block kept for each control, sized by cbCtlExtra in the model. The PROPINFO entries reach
// its fields by offsetof, so a field may move but must keep the type its DT_ code tells the host
// to expect. Yes/no properties are SHORTs holding 0 or -1, the Basic values of False and True. The
// HSZ fields are string handles, not pointers, and go through text() to be read and store() to be
// replaced.
struct DialogData {
    HSZ filename;
    HSZ fileTitle;
    HSZ defaultExt;
    HSZ dialogTitle;
    HSZ filter;
    HSZ initDir;
    HSZ fontName;
    LONG flags;
    LONG color;
    float fontSize;
    SHORT filterIndex;
    SHORT cancelError;
    SHORT fontBold;
    SHORT fontItalic;
    SHORT fontUnderline;
    SHORT fontStrikethru;
    SHORT min;
    SHORT max;
    SHORT copies;
    SHORT fromPage;
    SHORT toPage;
    SHORT printerDefault;
    SHORT maxFileSize;
    SHORT hDC;
    SHORT action;
};

// Indexes into CommonDialogProperties: the host names a property by its place in that table. Both
// lists must keep the same order, so a property added to one goes to the same place in the other.
// kAction is 5, for instance, because five standard properties come before it.
enum Position : USHORT {
    kCtlName,
    kIndex,
    kLeft,
    kTop,
    kTag,
    kAction,
    kFilename,
    kFileTitle,
    kDefaultExt,
    kDialogTitle,
    kFilter,
    kFilterIndex,
    kInitDir,
    kFlags,
    kCancelError,
    kColor,
    kFontName,
    kFontSize,
    kFontBold,
    kFontItalic,
    kFontUnderline,
    kFontStrikethru,
    kMin,
    kMax,
    kCopies,
    kFromPage,
    kToPage,
    kPrinterDefault,
    kMaxFileSize,
    kHDC,
};

// There is no PF_fSetMsg here: the host reads and writes these fields itself and the control
// procedure is not told. A new value therefore has no effect until the next Action picks it up.
constexpr FLONG kStored = PF_fSetData | PF_fGetData | PF_fSaveData;

// PF_fSetMsg without PF_fSetData: the host sends VBM_SETPROPERTY and leaves storing to the control
// procedure, which is what turns an assignment into a dialog. It is not saved with the form, so
// loading a form opens nothing.
PROPINFO gAction{"Action", DT_SHORT | PF_fSetMsg | PF_fGetData | PF_fNoShow, offsetof(DialogData, action)};
PROPINFO gFilename{"Filename", DT_HSZ | kStored, offsetof(DialogData, filename)};
// PF_fNoRuntimeW keeps the program from assigning it; its value comes from fileDialog alone.
PROPINFO gFileTitle{"FileTitle", DT_HSZ | PF_fGetData | PF_fNoShow | PF_fNoRuntimeW,
                    offsetof(DialogData, fileTitle)};
PROPINFO gDefaultExt{"DefaultExt", DT_HSZ | kStored, offsetof(DialogData, defaultExt)};
PROPINFO gDialogTitle{"DialogTitle", DT_HSZ | kStored, offsetof(DialogData, dialogTitle)};
PROPINFO gFilter{"Filter", DT_HSZ | kStored, offsetof(DialogData, filter)};
PROPINFO gFilterIndex{"FilterIndex", DT_SHORT | kStored, offsetof(DialogData, filterIndex)};
PROPINFO gInitDir{"InitDir", DT_HSZ | kStored, offsetof(DialogData, initDir)};
PROPINFO gFlags{"Flags", DT_LONG | kStored, offsetof(DialogData, flags)};
PROPINFO gCancelError{"CancelError", DT_BOOL | kStored, offsetof(DialogData, cancelError)};
PROPINFO gColor{"Color", DT_COLOR | kStored, offsetof(DialogData, color)};
PROPINFO gFontName{"FontName", DT_HSZ | kStored, offsetof(DialogData, fontName)};
PROPINFO gFontSize{"FontSize", DT_REAL | kStored, offsetof(DialogData, fontSize)};
PROPINFO gFontBold{"FontBold", DT_BOOL | kStored, offsetof(DialogData, fontBold)};
PROPINFO gFontItalic{"FontItalic", DT_BOOL | kStored, offsetof(DialogData, fontItalic)};
PROPINFO gFontUnderline{"FontUnderline", DT_BOOL | kStored, offsetof(DialogData, fontUnderline)};
PROPINFO gFontStrikethru{"FontStrikethru", DT_BOOL | kStored, offsetof(DialogData, fontStrikethru)};
PROPINFO gMin{"Min", DT_SHORT | kStored, offsetof(DialogData, min)};
PROPINFO gMax{"Max", DT_SHORT | kStored, offsetof(DialogData, max)};
// The last number is the default the host takes for a new control: 1 copy here, -1 (True) for
// PrinterDefault and 256 for MaxFileSize.
PROPINFO gCopies{"Copies", DT_SHORT | kStored, offsetof(DialogData, copies), 0, 1};
PROPINFO gFromPage{"FromPage", DT_SHORT | kStored, offsetof(DialogData, fromPage)};
PROPINFO gToPage{"ToPage", DT_SHORT | kStored, offsetof(DialogData, toPage)};
PROPINFO gPrinterDefault{"PrinterDefault", DT_BOOL | kStored, offsetof(DialogData, printerDefault), 0, -1};
PROPINFO gMaxFileSize{"MaxFileSize", DT_SHORT | kStored, offsetof(DialogData, maxFileSize), 0, 256};
PROPINFO gHDC{"hDC", DT_SHORT | PF_fGetData | PF_fNoShow | PF_fNoRuntimeW, offsetof(DialogData, hDC)};

// The order is that of Position and the null pointer ends the list. The first five are the host's
// standard properties, which need no field in DialogData.
PPROPINFO CommonDialogProperties[] = {PPROPINFO_STD_CTLNAME,
                            PPROPINFO_STD_INDEX,
                            PPROPINFO_STD_LEFT,
                            PPROPINFO_STD_TOP,
                            PPROPINFO_STD_TAG,
                            &gAction,
                            &gFilename,
                            &gFileTitle,
                            &gDefaultExt,
                            &gDialogTitle,
                            &gFilter,
                            &gFilterIndex,
                            &gInitDir,
                            &gFlags,
                            &gCancelError,
                            &gColor,
                            &gFontName,
                            &gFontSize,
                            &gFontBold,
                            &gFontItalic,
                            &gFontUnderline,
                            &gFontStrikethru,
                            &gMin,
                            &gMax,
                            &gCopies,
                            &gFromPage,
                            &gToPage,
                            &gPrinterDefault,
                            &gMaxFileSize,
                            &gHDC,
                            nullptr};
PEVENTINFO CommonDialogEvents[] = {nullptr};

DialogData* dataOf(HCTL hctl) {
    return static_cast<DialogData*>(VBDerefControl(hctl));
}

// Returns a copy, so the text stays valid while a dialog runs even if the property's string is
// replaced or moved meanwhile. A null handle gives an empty string.
std::string text(HSZ hsz) {
    const char* p = hsz ? VBDerefHsz(hsz) : nullptr;
    return p ? p : "";
}

// Output fields are written directly: some are read-only for the program.
void store(HSZ& field, const std::string& value) {
    // The old string is released first, since the field owns its handle and overwriting it would
    // leak the string. A field never set is null and has nothing to release.
    if (field) VBDestroyHsz(field);
    field = VBCreateHsz(value.c_str());
}

// "Text (*.txt)|*.txt|All (*.*)|*.*" as the dialog's pairs of NUL-terminated strings.
std::string filterPairs(const std::string& filter) {
    // An empty result lets fileDialog pass a null filter instead of a list without entries.
    if (filter.empty()) return std::string();
    std::string pairs = filter;
    for (char& c : pairs)
        if (c == '|') c = '\0';
    // The first NUL ends the last string and the second ends the list, which the dialog reads
    // until it meets an empty string. "Text|*.txt", 10 characters, becomes 12: Text, NUL, *.txt,
    // NUL, NUL.
    pairs.push_back('\0');
    pairs.push_back('\0');
    return pairs;
}

// The owner of the dialogs: the form the control sits on.
HWND ownerOf(HWND hwnd) {
    // Without a window for the control the owner is null, and the dialog opens without disabling
    // any form.
    HWND owner = hwnd ? GetParent(hwnd) : HWND();
    return owner;
}

// Turns a dialog's FALSE into the result of setting Action. It must be called straight after the
// dialog, because CommDlgExtendedError tells about the latest one. Code 0 means the user
// cancelled: error 32755 with CancelError set, otherwise 0, and the program goes on as after a
// success with its properties unchanged. Any other code is subtracted from 32767, so code 0x3002
// (12290) is raised as error 20477.
ERR failed(HCTL hctl) {
    const DWORD code = CommDlgExtendedError();
    if (code == 0) {
        if (dataOf(hctl)->cancelError) return VBSetErrorMessage(kErrCancel, "Cancel was selected.");
        return 0;
    }
    return VBSetErrorMessage(ERR(kErrDialogBase - LONG(code)), "The common dialog function failed.");
}

ERR fileDialog(HCTL hctl, HWND hwnd, bool save) {
    DialogData& d = *dataOf(hctl);
    // MaxFileSize counts the terminating NUL. Zero or a negative value still gives a buffer of 2,
    // room for one character and its NUL; the default 256 leaves 255 characters for the path.
    const std::size_t size = std::max<std::size_t>(std::size_t(std::max<SHORT>(d.maxFileSize, 1)), 2);
    std::vector<char> file(size, '\0');
    std::vector<char> title(size, '\0');
    // Filename is what the dialog first proposes. At most size - 1 characters are copied into a
    // zeroed buffer, so even a name cut short ends in NUL.
    std::strncpy(file.data(), text(d.filename).c_str(), size - 1);
    // These strings are named locals because OPENFILENAME keeps bare pointers into them: they must
    // live until the dialog has returned.
    const std::string pairs = filterPairs(text(d.filter));
    const std::string initDir = text(d.initDir), dialogTitle = text(d.dialogTitle),
                      defaultExt = text(d.defaultExt);
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ownerOf(hwnd);
    ofn.lpstrFilter = pairs.empty() ? nullptr : pairs.data();
    // Filters count from 1, so with a filter list an index of 0 or less selects the first pair.
    // Without a list 0 is allowed and only negative values are raised.
    ofn.nFilterIndex = DWORD(std::max<SHORT>(d.filterIndex, pairs.empty() ? 0 : 1));
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(size);
    ofn.lpstrFileTitle = title.data();
    ofn.nMaxFileTitle = DWORD(size);
    ofn.lpstrInitialDir = initDir.empty() ? nullptr : initDir.c_str();
    ofn.lpstrTitle = dialogTitle.empty() ? nullptr : dialogTitle.c_str();
    ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.Flags = DWORD(d.flags);
    const BOOL chosen = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    // The dialog runs its own message loop, in which other code of the program can run, so the
    // control's data is looked up again instead of going on with d. The other dialogs do the same.
    DialogData& after = *dataOf(hctl);
    if (!chosen) return failed(hctl);
    store(after.filename, file.data());
    store(after.fileTitle, title.data());
    // The dialog hands back the filter in use and its flags, so the program can see how the user
    // left them and the next Action starts from there.
    after.filterIndex = SHORT(ofn.nFilterIndex);
    after.flags = LONG(ofn.Flags);
    return 0;
}

// The custom colour boxes of the dialog. The array is static and shared by the controls of this
// module, so what the user mixes is offered again by later colour dialogs until the module is
// unloaded.
COLORREF g_customColors[16] = {};

ERR colorDialog(HCTL hctl, HWND hwnd) {
    DialogData& d = *dataOf(hctl);
    // Boxes that still hold 0 are shown white instead of black.
    for (COLORREF& c : g_customColors)
        if (c == 0) c = RGB(255, 255, 255);
    CHOOSECOLOR cc;
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = ownerOf(hwnd);
    // COLORREF keeps red, green and blue in the low 24 bits; the mask drops the byte above them.
    cc.rgbResult = COLORREF(DWORD(d.color) & 0xFFFFFF);
    cc.lpCustColors = g_customColors;
    cc.Flags = DWORD(d.flags);
    if (!ChooseColor(&cc)) return failed(hctl);
    DialogData& after = *dataOf(hctl);
    after.color = LONG(cc.rgbResult);
    after.flags = LONG(cc.Flags);
    return 0;
}

ERR fontDialog(HCTL hctl, HWND hwnd) {
    DialogData& d = *dataOf(hctl);
    LOGFONT lf;
    const std::string face = text(d.fontName);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // A FontSize of 0, as in a control where none was set, or a negative one starts the dialog at
    // 8.25 points.
    const float points = d.fontSize > 0 ? d.fontSize : 8.25f;
    // Points become pixels at 96 to the inch, rounded to the nearest: 8.25 * 96 / 72 is 11, and 10
    // points give 13.33, so 13. The minus sign asks for a character height rather than a cell
    // height, which is what a point size measures.
    lf.lfHeight = SHORT(-int(points * 96.0f / 72.0f + 0.5f));
    lf.lfWeight = SHORT(d.fontBold ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = d.fontItalic ? 1 : 0;
    lf.lfUnderline = d.fontUnderline ? 1 : 0;
    lf.lfStrikeOut = d.fontStrikethru ? 1 : 0;
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = ownerOf(hwnd);
    cf.lpLogFont = &lf;
    // Only with a FontName does the dialog start from lf; otherwise it opens with no font picked
    // instead of looking for an empty name.
    cf.Flags = DWORD(d.flags) | (face.empty() ? 0 : CF_INITTOLOGFONTSTRUCT);
    // The dialog needs to know which fonts to list. When Flags asks for neither screen nor printer
    // fonts, screen fonts are listed, so Action = 4 works with Flags left at 0.
    if (!(cf.Flags & CF_BOTH)) cf.Flags |= CF_SCREENFONTS;
    cf.rgbColors = COLORREF(DWORD(d.color) & 0xFFFFFF);
    // Min and Max serve two dialogs: the limits of the font size here, the range of pages in
    // printDialog.
    cf.nSizeMin = d.min;
    cf.nSizeMax = d.max;
    if (!ChooseFont(&cf)) return failed(hctl);
    DialogData& after = *dataOf(hctl);
    store(after.fontName, lf.lfFaceName);
    // iPointSize is in tenths of a point, so 120 becomes 12.0. If the dialog gives none, the size
    // it was opened with stays.
    after.fontSize = cf.iPointSize > 0 ? float(cf.iPointSize) / 10.0f : points;
    // Any weight from 700 (FW_BOLD) up reads as bold, heavier cuts included, since the property
    // can say only yes or no.
    after.fontBold = lf.lfWeight >= FW_BOLD ? -1 : 0;
    after.fontItalic = lf.lfItalic ? -1 : 0;
    after.fontUnderline = lf.lfUnderline ? -1 : 0;
    after.fontStrikethru = lf.lfStrikeOut ? -1 : 0;
    // The dialog offers a colour only with CF_EFFECTS; without it Color keeps its value.
    if (cf.Flags & CF_EFFECTS) after.color = LONG(cf.rgbColors);
    return 0;
}

// The printer named by the dialog's blocks, as the program's Printer device.
void takePrinter(const PRINTDLG& pd) {
    // Starts from the setup in force, so whatever the dialog does not report, a missing block or
    // an unmarked field, stays as it was.
    host::PrintSetup setup = host::printSetup();
    if (pd.hDevNames) {
        if (auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames))) {
            const char* base = reinterpret_cast<const char*>(names);
            // DEVNAMES holds offsets counted from its own start, not pointers. The name is copied
            // into a string before the block is unlocked.
            const std::string device = base + names->wDeviceOffset;
            if (!device.empty()) setup.printer = device;
            GlobalUnlock(pd.hDevNames);
        }
    }
    if (pd.hDevMode) {
        if (auto* mode = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode))) {
            // dmFields marks which members hold a value; the others may hold anything and must not
            // be copied.
            if (mode->dmFields & DM_ORIENTATION) setup.orientation = mode->dmOrientation;
            if (mode->dmFields & DM_PAPERSIZE) setup.paperSize = mode->dmPaperSize;
            if (mode->dmFields & DM_COPIES) setup.copies = mode->dmCopies;
            GlobalUnlock(pd.hDevMode);
        }
    }
    host::setPrintSetup(setup);
}

// Serves both print actions, which differ only in PD_PRINTSETUP. It prints nothing itself: it
// stores the user's choices, and with PrinterDefault set moves them to the Printer device.
ERR printDialog(HCTL hctl, HWND hwnd, bool setupOnly) {
    DialogData& d = *dataOf(hctl);
    PRINTDLG pd;
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = ownerOf(hwnd);
    pd.Flags = DWORD(d.flags) | (setupOnly ? PD_PRINTSETUP : 0);
    pd.nFromPage = WORD(d.fromPage);
    pd.nToPage = WORD(d.toPage);
    pd.nMinPage = WORD(d.min);
    pd.nMaxPage = WORD(d.max);
    // Copies of 0 or less opens the dialog at 1.
    pd.nCopies = WORD(std::max<SHORT>(d.copies, 1));
    if (!PrintDlg(&pd)) return failed(hctl);
    DialogData& after = *dataOf(hctl);
    after.fromPage = SHORT(pd.nFromPage);
    after.toPage = SHORT(pd.nToPage);
    after.copies = SHORT(pd.nCopies);
    // PD_PRINTSETUP is taken out again because Flags is fed into the next dialog: left in, a later
    // Action = 5 would open print setup instead of print.
    after.flags = LONG(pd.Flags & ~PD_PRINTSETUP);
    after.hDC = SHORT(pd.hDC.value());
    // This has to come before the two blocks are freed, since takePrinter reads them. The dialog
    // allocates them and leaves freeing them to its caller.
    if (after.printerDefault) takePrinter(pd);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return 0;
}

// Returns once the dialog has closed, so the statement after the assignment to Action already sees
// the results. The return value is the error of that assignment, 0 for none.
ERR runAction(HCTL hctl, HWND hwnd, LONG action) {
    switch (action) {
    case 1: return fileDialog(hctl, hwnd, false);
    case 2: return fileDialog(hctl, hwnd, true);
    case 3: return colorDialog(hctl, hwnd);
    case 4: return fontDialog(hctl, hwnd);
    case 5: return printDialog(hctl, hwnd, false);
    case 6: return printDialog(hctl, hwnd, true);
    default: return VBSetErrorMessage(ERR_INVALIDPROPVALUE, "Invalid property value");
    }
}

LRESULT CommonDialogCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_SETPROPERTY:
        // Of the property messages only Action is handled here; the standard properties and all
        // other messages go to the default procedure.
        if (wParam == kAction) {
            dataOf(hctl)->action = SHORT(lParam);
            return runAction(hctl, hwnd, LONG(lParam));
        }
        break;
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// A form's control is matched to this model by npszClassName. With kAction as the default
// property, assigning to the control by its bare name opens a dialog.
MODEL CommonDialogModel = {
    .fl = MODEL_fInvisAtRun,
    .pctlproc = CommonDialogCtlProc,
    .cbCtlExtra = sizeof(DialogData),
    .npszDefCtlName = "CMDialog",
    .npszClassName = "CommonDialog",
    .npproplist = CommonDialogProperties,
    .npeventlist = CommonDialogEvents,
    .nDefProp = kAction,
    .usCtlVersion = 1,
};

} // namespace

TOLVERA_MODULE("_CMDIALO.VBX", nullptr, nullptr);

extern "C" BOOL VBINITCC(USHORT, BOOL) {
    return VBRegisterModel(TOLVERA_MODULE_INSTANCE, &CommonDialogModel);
}

extern "C" void VBTERMCC() {}
