// In-place editing of items: a borderless edit box over the value area for texts, a drop-down
// list for selections, the common dialogs for colours, file names and fonts, and the flip of a
// Yes/No value. Every editor is modal; its result is the item handle given (nothing accepted) or
// a clone of it with the new value.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/commdlg.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/module.h"
#include "platform/resources.h"
#include "rededu/rededu_internal.h"

using rededu::LockedItem;

namespace {

// Also the character code of Enter, so EditSubclassProc can post either key's wParam unchanged as
// the command id that DefEditTextItemProc tests.
constexpr WPARAM kAccept = 13; // posted to the text editor: take the text
constexpr WPARAM kCancel = 27; // the character code of Escape: keep the item
constexpr UINT kCaptureTimer = 1;
constexpr UINT kCaptureDelayMs = 100;
constexpr int kMaxDropDownRows = 20;
constexpr std::size_t kBufferSize = 256;

// Editor state; only one editor is open at a time.
WNDPROC RealEditProc;       // the edit box's own procedure while it is subclassed
// Set in WM_INITDIALOG before the edit box is subclassed, because EditSubclassProc posts its
// accept and cancel commands here.
HWND hwndEdit;              // the text editor's dialog
bool editCaptured;          // the edit box holds the mouse
bool selectionCaptured;     // the drop-down holds the mouse
bool selectionLive;         // the drop-down's list is filled: selection changes are the user's
// Set once a result has been handed to EndDialog. The dialog procedure goes on running until its
// current message returns, so later steps test this to avoid ending the dialog twice.
bool selectionEnded;
COLORREF customColors[16];
// This buffer and the two below are both input and output: the common dialog starts from their
// content, writes the user's choice back, and CI_Clone then reads it. Each edit refills them
// first.
char fileNameBuffer[kBufferSize];
char maskBuffer[kBufferSize];
LOGFONT workFont;

// The record lives on the stack of runEditorDialog, which is valid because the dialog is modal.
// The result is null until WM_INITDIALOG has stored the pointer.
tagRededuParams* paramsOf(HWND dialog) {
    return reinterpret_cast<tagRededuParams*>(GetWindowLongPtr(dialog, DWL_USER));
}

// The casts to SHORT keep the sign. While the mouse is captured a press can lie left of or above
// the window: a low word of 0xFFFB must read as -5, not 65531, for the PtInRect tests to see it as
// outside.
POINT pointOf(LPARAM lParam) {
    return POINT{SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))};
}

// Copies a NUL-terminated string into a buffer, cut to fit.
void copyCut(char* buffer, std::size_t size, const char* text) {
    // A null text gives an empty string. At most size - 1 characters are taken, 255 for a 256-byte
    // buffer, so the terminator always fits; size must be at least 1.
    std::size_t length = text ? strnlen(text, size - 1) : 0;
    if (length) std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// The string of a value block, read within the block's size.
std::string blockString(WORD handle) {
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    rededu::Locked<const char> text(block);
    if (!text) return {};
    return std::string(text.get(), strnlen(text.get(), size));
}

// Runs one of the two dialog editors over the value area rc, given in client coordinates of hwnd,
// with the font currently selected in hdc. The dialog ends with an item handle as its result; 0 or
// less, from a dialog that failed or a clone that came back null, falls back to hItem.
HGLOBAL runEditorDialog(WORD resource, DLGPROC proc, HWND hwnd, HDC hdc, RECT rc, HGLOBAL hItem) {
    tagRededuParams params{hItem, hwnd, rc, HFONT(GetCurrentObject(hdc, OBJ_FONT))};
    int result = DialogBoxParam(lhInstance, MAKEINTRESOURCE(resource), GetParent(hwnd), proc,
                                reinterpret_cast<LPARAM>(&params));
    // A dialog that could not be made leaves the item as it is.
    return result > 0 ? HGLOBAL(WORD(result)) : hItem;
}

HGLOBAL editColor(HWND hwnd, HGLOBAL hItem, const tagRededuColor& color) {
    // Custom colours are reset to white on each call, so those mixed in one edit do not show up in
    // the next.
    std::fill(std::begin(customColors), std::end(customColors), RGB(255, 255, 255));
    CHOOSECOLOR cc;
    cc.lStructSize = kChooseColorClassicSize;
    cc.hwndOwner = GetParent(hwnd);
    cc.rgbResult = color.rgb;
    cc.lpCustColors = customColors;
    // A Solid colour keeps the dialog from being expanded to mix custom colours.
    cc.Flags = CC_RGBINIT | (color.Solid ? CC_PREVENTFULLOPEN : 0);
    if (!ChooseColor(&cc)) return hItem;
    return CI_Clone(hItem, LPARAM(cc.rgbResult), 1);
}

// The mask goes to the dialog as its custom filter, shown as both description and pattern;
// after OK the first string (the description, the mask the user left or typed) is the new mask.
void fillMaskBuffer(const std::string& mask) {
    // Zeroing the whole buffer supplies the terminators that the memcpy below does not write.
    std::memset(maskBuffer, 0, sizeof maskBuffer);
    copyCut(maskBuffer, sizeof maskBuffer, mask.c_str());
    std::size_t length = std::strlen(maskBuffer);
    // For "*.txt" the length is 5: the description fills bytes 0 to 4, byte 5 is NUL, and the
    // pattern fills bytes 6 to 10. The longest mask that can be doubled has 127 characters (2 *
    // 127 + 2 = 256); a longer one stays as the description alone.
    if (2 * length + 2 <= sizeof maskBuffer) std::memcpy(maskBuffer + length + 1, maskBuffer, length);
}

HGLOBAL editFileName(HWND hwnd, HGLOBAL hItem, const tagRededuItem& item) {
    const tagRededuFileName& file = item.itemData.FileName;
    copyCut(fileNameBuffer, sizeof fileNameBuffer, blockString(file.hgFN).c_str());
    fillMaskBuffer(blockString(file.hgMS));
    // The caption is copied so that the dialog gets a terminated title even when the caption fills
    // its whole field.
    char title[CI_CAPTIONSIZE];
    copyCut(title, sizeof title, item.Caption);
    OPENFILENAME ofn;
    ofn.lStructSize = kOpenFileNameClassicSize;
    ofn.hwndOwner = GetParent(hwnd);
    ofn.lpstrCustomFilter = maskBuffer;
    ofn.nMaxCustFilter = sizeof maskBuffer;
    ofn.lpstrFile = fileNameBuffer;
    ofn.nMaxFile = sizeof fileNameBuffer;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    BOOL ok = file.IsOpen ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
    if (!ok) return hItem;
    return CI_Clone(hItem, reinterpret_cast<LPARAM>(fileNameBuffer), reinterpret_cast<LPARAM>(maskBuffer));
}

HGLOBAL editFont(HWND hwnd, HGLOBAL hItem, WORD fontBlock) {
    // A missing block, or one too small for a LOGFONT, leaves the record zeroed and the dialog
    // starts from that. The inner scope drops the lock before the modal dialog opens.
    workFont = LOGFONT{};
    {
        HGLOBAL block(fontBlock);
        rededu::Locked<const LOGFONT> font(block);
        if (font && GlobalSize(block) >= sizeof(LOGFONT)) std::memcpy(&workFont, font.get(), sizeof workFont);
    }
    CHOOSEFONT cf;
    cf.lStructSize = kChooseFontClassicSize;
    cf.hwndOwner = GetParent(hwnd);
    cf.lpLogFont = &workFont;
    cf.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    cf.nFontType = PRINTER_FONTTYPE | SCREEN_FONTTYPE;
    if (!ChooseFont(&cf)) return hItem;
    return CI_Clone(hItem, reinterpret_cast<LPARAM>(&workFont), 1);
}

// ---- the selection editor -----------------------------------------------------------------

void endSelection(HWND dialog, HGLOBAL result) {
    // Marked first, so that messages sent while the capture and the dialog are being taken down
    // find the selection already ended.
    selectionEnded = true;
    KillTimer(dialog, kCaptureTimer);
    if (GetCapture()) ReleaseCapture();
    selectionCaptured = false;
    EndDialog(dialog, result.value());
}

// Ends the drop-down with a clone of the item that has `selected` as its choice. The options stay
// locked during CI_Clone because it is given a pointer into their block. If they cannot be locked,
// nothing happens and the drop-down stays open.
void acceptSelection(HWND dialog, SHORT selected) {
    tagRededuParams* params = paramsOf(dialog);
    HGLOBAL clone;
    {
        LockedItem item(params->hItem);
        HGLOBAL block(item ? item->itemData.Selection.Options : WORD(0));
        rededu::Locked<const char> options(block);
        if (!options) return;
        clone = CI_Clone(params->hItem, reinterpret_cast<LPARAM>(options.get()), selected);
    }
    endSelection(dialog, clone);
}

BOOL initSelection(HWND dialog, tagRededuParams* params) {
    // Stays false while the list is filled and its initial row set, so that no LBN_SELCHANGE from
    // those steps is taken as the user's choice.
    selectionLive = false;
    selectionEnded = false;
    selectionCaptured = false;
    SetWindowLongPtr(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(params));
    HWND list = GetDlgItem(dialog, IDC_EDITOR);
    // The list's font first, so that the rows measured below are the rows shown.
    SendMessage(list, WM_SETFONT, params->hFont.value(), FALSE);
    int count = 0;
    {
        LockedItem item(params->hItem);
        HGLOBAL block(item ? item->itemData.Selection.Options : WORD(0));
        rededu::Locked<const char> options(block);
        if (options) {
            // DT_StrCount returns at least 1, as it counts the first string even when that is
            // empty. "Red", "Blue" and the closing NUL give 2, and rows 0 and 1 are added in that
            // order.
            count = DT_StrCount(options.get());
            for (int i = 0; i < count; ++i)
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DT_ExtractStr(options.get(), SHORT(i))));
        }
        if (item) SendMessage(list, LB_SETCURSEL, WPARAM(item->itemData.Selection.Selected), 0);
    }
    selectionLive = true;

    // With rc.left 100, rc.right 203 and a border of 1, the right edge becomes 200 and the width
    // 100. The dialog is then 102 wide, which leaves 100 inside its border, and its left edge lies
    // 6 pixels right of the value area's.
    RECT rc = params->rc;
    rc.right = SHORT(rc.right - 3);
    POINT origin{SHORT(rc.left + 1), rc.top};
    ClientToScreen(params->hwndListBox, &origin);
    int rows = std::min(count, kMaxDropDownRows);
    int height = 0;
    // The height is summed from the measured rows, up to 20 of them. Three rows of 16 pixels give
    // a list 48 high in a dialog of 50; further strings are reached through the scroll bar.
    for (int i = 0; i < rows; ++i) {
        RECT row;
        if (SendMessage(list, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&row)) != LB_ERR)
            height += row.bottom - row.top;
    }
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int width = rc.right - rc.left;
    SetWindowPos(dialog, HWND(), origin.x + 5, origin.y + 5, width + 2 * border, height + 2 * border,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(list, HWND(), 0, 0, width + 1, height, SWP_NOZORDER);
    // The mouse is captured from WM_TIMER, not here. The same timer is started again after a press
    // on the scroll bar.
    SetTimer(dialog, kCaptureTimer, kCaptureDelayMs, nullptr);
    return FALSE;
}

// A press inside the drop-down: on the list's scroll bar it scrolls; on a row it chooses it.
void pressInSelection(HWND dialog, WPARAM keys, LPARAM lParam) {
    HWND list = GetDlgItem(dialog, IDC_EDITOR);
    POINT at = pointOf(lParam);
    RECT listClient;
    GetClientRect(list, &listClient);
    // The list sits at 0,0 in the dialog, so a point in dialog coordinates can be tested against
    // the list directly. A point inside the dialog but outside the list's client area is taken to
    // be on its scroll bar.
    if (!PtInRect(&listClient, at)) {
        // The scroll bar tracks the mouse itself; the drop-down takes it back afterwards.
        POINT screen = at;
        ClientToScreen(dialog, &screen);
        // The capture has to go before the press is passed on, or the dialog would keep receiving
        // the mouse moves that the scroll bar needs for tracking. WM_NCLBUTTONDOWN carries screen
        // coordinates, hence the conversion above.
        if (selectionCaptured) ReleaseCapture();
        selectionCaptured = false;
        SendMessage(list, WM_NCLBUTTONDOWN, WPARAM(HTVSCROLL), MAKELPARAM(screen.x, screen.y));
        SetTimer(dialog, kCaptureTimer, kCaptureDelayMs, nullptr);
        return;
    }
    // The list reports a changed selection while this call is still running: LBN_SELCHANGE reaches
    // DefSelectionProc, which accepts the row and sets selectionEnded. The check below keeps that
    // row from being accepted again.
    SendMessage(list, WM_LBUTTONDOWN, keys, lParam);
    if (selectionEnded) return;
    // A press on the string already chosen changes no selection; it chooses it all the same.
    LRESULT current = SendMessage(list, LB_GETCURSEL, 0, 0);
    RECT row;
    // Requiring the point to be inside the current row means that a press on the empty space below
    // the last row chooses nothing.
    if (current != LB_ERR && SendMessage(list, LB_GETITEMRECT, WPARAM(current), reinterpret_cast<LPARAM>(&row)) != LB_ERR &&
        PtInRect(&row, at))
        acceptSelection(dialog, SHORT(current));
}

} // namespace

extern "C" BOOL DefSelectionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: return initSelection(hwnd, reinterpret_cast<tagRededuParams*>(lParam));
    case WM_TIMER:
        if (wParam != kCaptureTimer) return FALSE;
        // Wait while another window (a scroll bar being dragged) holds the mouse.
        if (GetCapture() && GetCapture() != hwnd) return TRUE;
        // The timer fires until the mouse is free, then stops itself here.
        KillTimer(hwnd, kCaptureTimer);
        if (!selectionCaptured) {
            SetCapture(hwnd);
            selectionCaptured = true;
        }
        return TRUE;
    // Because the dialog holds the capture, presses anywhere on the screen can arrive here. One
    // outside the drop-down closes it and keeps the item.
    case WM_LBUTTONDOWN: {
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, pointOf(lParam))) {
            endSelection(hwnd, paramsOf(hwnd)->hItem);
            return TRUE;
        }
        pressInSelection(hwnd, wParam, lParam);
        return TRUE;
    }
    case WM_MOUSEMOVE:
        // The capture keeps mouse moves from reaching the list, so they are passed on. The
        // coordinates need no change because the list sits at the dialog's origin.
        SendMessage(GetDlgItem(hwnd, IDC_EDITOR), msg, wParam, lParam);
        return TRUE;
    case WM_COMMAND:
        // The notification code is in the high word of lParam, as in the 16-bit API. A changed
        // selection is accepted at once, without a separate confirmation.
        if (LOWORD(DWORD(wParam)) == IDC_EDITOR && HIWORD(DWORD(lParam)) == LBN_SELCHANGE && selectionLive &&
            !selectionEnded) {
            LRESULT current = SendDlgItemMessage(hwnd, IDC_EDITOR, LB_GETCURSEL, 0, 0);
            if (current != LB_ERR) acceptSelection(hwnd, SHORT(current));
            return TRUE;
        }
        if (LOWORD(DWORD(wParam)) == IDCANCEL && !selectionEnded) {
            endSelection(hwnd, paramsOf(hwnd)->hItem);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        if (!selectionEnded) endSelection(hwnd, paramsOf(hwnd)->hItem);
        return TRUE;
    default: return FALSE;
    }
}

// ---- the text editor ------------------------------------------------------------------------

extern "C" LRESULT EditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEMOVE:
        // Capturing on the first move is what brings presses outside the edit box to this
        // procedure, where they count as accepting the text.
        if (GetCapture() != hwnd) SetCapture(hwnd);
        editCaptured = true;
        break;
    case WM_LBUTTONDOWN: {
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, pointOf(lParam))) {
            if (editCaptured) ReleaseCapture();
            editCaptured = false;
            // Posted, not sent, so the edit box finishes handling this press through
            // CallWindowProc before the dialog reads the text and closes.
            PostMessage(hwndEdit, WM_COMMAND, kAccept, 0);
        }
        break;
    }
    case WM_CHAR:
        if (wParam == WPARAM(kAccept) || wParam == WPARAM(kCancel)) {
            PostMessage(hwndEdit, WM_COMMAND, wParam, 0);
            // Returning without calling RealEditProc keeps the character out of the text; the box
            // is multi-line and would otherwise insert a line break on Enter.
            return 0;
        }
        break;
    default: break;
    }
    return CallWindowProc(RealEditProc, hwnd, msg, wParam, lParam);
}

extern "C" BOOL DefEditTextItemProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* params = reinterpret_cast<tagRededuParams*>(lParam);
        SetWindowLongPtr(hwnd, DWL_USER, lParam);
        const RECT& rc = params->rc;
        // For an rc of left 100, top 40, right 200, bottom 58 the dialog lands at 101,40 in the
        // list box's client area, 99 wide and 18 high. The extra 1 in y is taken off again below.
        // The edit box inside starts at 1,1 and is 16 high.
        POINT origin{SHORT(rc.left + 1), SHORT(rc.top + 1)};
        ClientToScreen(params->hwndListBox, &origin);
        const int width = rc.right - rc.left - 1;
        const int height = rc.bottom - rc.top;
        SetWindowPos(hwnd, HWND(), origin.x, origin.y - 1, width, height, SWP_NOZORDER);
        HWND edit = GetDlgItem(hwnd, IDC_EDITOR);
        SetWindowPos(edit, HWND(), 1, 1, width, height - 2, SWP_NOZORDER);
        {
            LockedItem item(params->hItem);
            std::string text = item ? blockString(item->itemData.Text.hg) : std::string();
            SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendMessage(edit, WM_SETFONT, params->hFont.value(), TRUE);
        editCaptured = false;
        hwndEdit = hwnd;
        // The old procedure must be saved before the new one is installed, since EditSubclassProc
        // passes messages to RealEditProc from the very first one.
        RealEditProc = reinterpret_cast<WNDPROC>(GetWindowLong(edit, GWL_WNDPROC));
        SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclassProc));
        SetFocus(edit);
        // FALSE tells the dialog manager that the focus has already been set.
        return FALSE;
    }
    case WM_COMMAND: {
        tagRededuParams* params = paramsOf(hwnd);
        // Controls can send commands while the dialog is still being created, before WM_INITDIALOG
        // has stored the record.
        if (!params) return FALSE;
        WORD id = LOWORD(DWORD(wParam));
        if (id == kAccept) {
            HWND edit = GetDlgItem(hwnd, IDC_EDITOR);
            int length = int(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0));
            // One byte more than the text for its terminator. GHND zeroes the block, so an empty
            // edit box yields an empty string.
            HGLOBAL block = GlobalAlloc(GHND, DWORD(length + 1));
            HGLOBAL clone;
            {
                rededu::Locked<char> text(block);
                // Without memory for the text the editor stays open and the user's typing is kept.
                if (!text) return TRUE;
                SendMessage(edit, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(text.get()));
                clone = CI_Clone(params->hItem, reinterpret_cast<LPARAM>(text.get()), 0);
            }
            // The block only carries the text to CI_Clone, so the clone must not depend on it
            // afterwards. The inner scope has already unlocked it.
            GlobalFree(block);
            if (GetCapture()) ReleaseCapture();
            EndDialog(hwnd, clone.value());
            return TRUE;
        }
        if (id == kCancel || id == IDCANCEL) {
            if (GetCapture()) ReleaseCapture();
            EndDialog(hwnd, params->hItem.value());
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE: {
        tagRededuParams* params = paramsOf(hwnd);
        if (GetCapture()) ReleaseCapture();
        if (params) EndDialog(hwnd, params->hItem.value());
        return TRUE;
    }
    default: return FALSE;
    }
}

// Picks the editor by item type. It works from a copy of the item so that no lock is held while a
// modal dialog runs its message loop. Read-only items, and handles that cannot be locked, come
// back unchanged.
extern "C" HGLOBAL CI_EditItem(HWND hwnd, HDC hdc, RECT rc, HGLOBAL hItem) {
    tagRededuItem item;
    {
        LockedItem locked(hItem);
        if (!locked) return hItem;
        std::memcpy(&item, locked.get(), sizeof item);
    }
    if (item.ReadOnly) return hItem;
    switch (item.itemType) {
    case CIT_TEXT: return runEditorDialog(IDD_EDITTEXT, DefEditTextItemProc, hwnd, hdc, rc, hItem);
    case CIT_SELECTION: return runEditorDialog(IDD_SELECTION, DefSelectionProc, hwnd, hdc, rc, hItem);
    case CIT_COLOR: return editColor(hwnd, hItem, item.itemData.Color);
    case CIT_FILENAME: return editFileName(hwnd, hItem, item);
    // Needs no dialog: 0 becomes 1 and any other value becomes 0.
    case CIT_BOOLEAN: return CI_Clone(hItem, item.itemData.Boolean.value == 0 ? 1 : 0, 0);
    case CIT_FONT: return editFont(hwnd, hItem, item.itemData.Font.hgLogFont);
    default: return hItem; // Integer, Float, Label and empty items have no editor
    }
}

namespace rededu {

// Must run before the first CI_EditItem on a text or selection, with the instance that
// runEditorDialog uses; if the template is not found the dialog fails and the item stays as it
// was. The sizes given here are provisional, since both dialogs resize themselves and their
// control in WM_INITDIALOG.
void registerEditorDialogs(HINSTANCE instance) {
    platform::DialogTemplate text;
    text.style = WS_POPUP | WS_VISIBLE;
    text.cx = 110;
    text.cy = 50;
    text.fontName = "MS Sans Serif";
    text.pointSize = 8;
    // ES_WANTRETURN makes Enter reach the edit box as a character instead of going to the dialog's
    // default button; EditSubclassProc depends on that to accept the text.
    text.add({"Edit", IDC_EDITOR, "", 0, 0, 108, 12, ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_TABSTOP});
    platform::resources::addResource(instance, RT_DIALOG, MAKEINTRESOURCE(IDD_EDITTEXT), text.bytes());

    platform::DialogTemplate selection;
    selection.style = WS_POPUP | WS_VISIBLE | WS_BORDER;
    selection.cx = 146;
    selection.cy = 64;
    selection.fontName = "MS Sans Serif";
    selection.pointSize = 8;
    // The list must stay unsorted. The row index is stored as the item's Selected and later used
    // by DT_ExtractStr as a position in the option list, so LBS_SORT would make the two disagree.
    selection.add({"ListBox", IDC_EDITOR, "", 0, 0, 146, 64,
                   LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP});
    platform::resources::addResource(instance, RT_DIALOG, MAKEINTRESOURCE(IDD_SELECTION), selection.bytes());
}

} // namespace rededu

TOLVERA_EXPORT_ALIAS(CI_EditItem, CI_EDITITEM);
TOLVERA_EXPORT_ALIAS(DefEditTextItemProc, DEFEDITTEXTITEMPROC);
TOLVERA_EXPORT_ALIAS(EditSubclassProc, EDITSUBCLASSPROC);
TOLVERA_EXPORT_ALIAS(DefSelectionProc, DEFSELECTIONPROC);
