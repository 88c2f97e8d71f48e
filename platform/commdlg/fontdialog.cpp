// ChooseFont: the font dialog of the Windows 3.1 kind over the families fontconfig knows. Three
// columns of a box above a list (font, style, size), the effects (strike-out, underline, colour)
// when CF_EFFECTS asks for them, and a sample drawn with the choice.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "platform/codepage.h"
#include "platform/commdlg/commdlg_internal.h"
#include "platform/listbox.h"
#include "platform/strings.h"

namespace commdlg {

namespace {

// Lets the user pick a font by family, style and size, and writes the choice into the caller's
// LOGFONT and CHOOSEFONT. runFontDialog checks the request, lists the families through fontconfig
// and fills a FontDialog on its stack, which fontDialogProc keeps in DWL_USER. Lists and boxes
// follow each other through onListChanged and onBoxChanged; both update the FontDialog and repaint
// the sample from it. The caller's structures are written only in onOk, after the three boxes have
// been checked again.
enum : int {
    // Each box's id is its list's id plus 16 (1136 and 1152, 1137 and 1153, 1138 and 1154).
    // fontDialogProc computes one from the other, so the three pairs must keep that distance.
    kFaceEdit = 1152,
    kFaceList = 1136,
    kStyleEdit = 1153,
    kStyleList = 1137,
    kSizeEdit = 1154,
    kSizeList = 1138,
    kStrikeOutBox = 1040,
    kUnderlineBox = 1041,
    kColorCombo = 1139,
    kSampleBox = 1092,
    kDescription = 1093,
    kHelpButton = 1038,
};

constexpr const char* kSampleText = "AaBbYyZz";
// These are only the sizes offered in the list; another whole number can be typed if sizeAllowed
// accepts it.
constexpr std::array<int, 16> kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct Style {
    const char* name;
    bool bold;
    bool italic;
};
// The order is fixed: the index is 2 for bold plus 1 for italic, as runFontDialog computes it, and
// the unsorted style list uses the same index for its selection.
constexpr std::array<Style, 4> kStyles = {{
    {"Regular", false, false},
    {"Italic", false, true},
    {"Bold", true, false},
    {"Bold Italic", true, true},
}};

struct NamedColor {
    const char* name;
    COLORREF color;
};
// A colour from the caller that is not in this table gets an extra "Custom" entry in onInit.
constexpr std::array<NamedColor, 16> kColors = {{
    {"Black", RGB(0, 0, 0)},         {"Maroon", RGB(128, 0, 0)},      {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},     {"Navy", RGB(0, 0, 128)},        {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},      {"Gray", RGB(128, 128, 128)},    {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},         {"Lime", RGB(0, 255, 0)},        {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},        {"Fuchsia", RGB(255, 0, 255)},   {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
}};

// The name is in code page 1252 and shorter than LF_FACESIZE when it comes from installedFamilies;
// fixedPitch ends up in lfPitchAndFamily.
struct Family {
    std::string name;
    bool fixedPitch = false;
};

// The families of the installed scalable fonts, by their first (English) name.
std::vector<Family> installedFamilies(bool fixedPitchOnly) {
    std::vector<Family> out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Only these two properties are fetched. Fonts of one family can differ in spacing, so a name
    // may still turn up more than once.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::set<std::string> seen;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
            // Stays in effect when the font states no spacing, because a failed lookup leaves the
            // variable alone.
            int spacing = FC_PROPORTIONAL;
            FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
            // The string behind `family` belongs to the font set, so it is converted into a copy
            // before the set is destroyed.
            std::string name = platform::utf8ToCp1252Lossy(reinterpret_cast<const char*>(family));
            // A longer name would not fit lfFaceName together with its NUL.
            if (name.empty() || name.size() >= std::size_t(LF_FACESIZE)) continue;
            const bool fixed = spacing == FC_MONO || spacing == FC_CHARCELL;
            // Comes before the name is marked as seen, or a proportional member of a family would
            // hide a fixed one listed later.
            if (fixedPitchOnly && !fixed) continue;
            if (!seen.insert(name).second) continue;
            out.push_back({name, fixed});
        }
        // The set, the object set and the pattern belong to this function and have to be released
        // here.
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // The order ignores case. It also decides the default face, since runFontDialog starts with
    // the first family.
    std::sort(out.begin(), out.end(), [](const Family& a, const Family& b) { return lstrcmpi(a.name.c_str(), b.name.c_str()) < 0; });
    return out;
}

// The current choice, which the sample shows while the dialog runs. It can lag behind the boxes
// when their text is not valid, so onOk reads the boxes again.
struct FontDialog {
    CHOOSEFONT* cf = nullptr;
    std::vector<Family> families;
    std::string face;
    int style = 0; // into kStyles
    int points = 10;
    bool strikeOut = false;
    bool underline = false;
    COLORREF color = 0;
    int dpi = 96;
    // Set while setBox writes to a box, so that onBoxChanged ignores the EN_CHANGE this causes.
    bool updating = false;
};

// Null until WM_INITDIALOG has stored the pointer.
FontDialog* dialogOf(HWND dialog) { return reinterpret_cast<FontDialog*>(GetWindowLongPtr(dialog, DWL_USER)); }

// Rounds to the nearest whole number, halves away from zero, for a positive divisor: 960 / 72
// gives 13, and -5 / 2 gives -3. A zero divisor gives 0.
int roundedDiv(int a, int b) { return b ? (a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b))) : 0; }

// Vertical pixels per inch, with 96 when no screen context or no usable value is available, so the
// result is positive.
int screenDpi() {
    HDC screen = GetDC(HWND());
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(HWND(), screen);
    return dpi > 0 ? dpi : 96;
}

// The point size a LOGFONT height stands for: a negative height is the em, a positive one the
// cell, from which the font's internal leading comes off.
int pointsOf(const LOGFONT& lf, int dpi) {
    // At 96 dpi a height of -13 gives 13 * 72 / 96 = 9.75, rounded to 10 points.
    if (lf.lfHeight < 0) return roundedDiv(-lf.lfHeight * 72, dpi);
    // A height of 0 asks for a default size; 10 is also what FontDialog starts with.
    if (lf.lfHeight == 0) return 10;
    int em = lf.lfHeight;
    HFONT font = CreateFontIndirect(&lf);
    HDC screen = GetDC(HWND());
    if (font && screen) {
        HFONT old = SelectObject(screen, font);
        TEXTMETRIC tm;
        // A cell height of 16 with 3 pixels of internal leading leaves an em of 13, which is 10
        // points at 96 dpi. If the font cannot be measured, the full cell height is used.
        if (GetTextMetrics(screen, &tm)) em -= tm.tmInternalLeading;
        // The font has to be out of the device context before it is deleted below.
        SelectObject(screen, old);
    }
    if (screen) ReleaseDC(HWND(), screen);
    if (font) DeleteObject(HGDIOBJ(font));
    return std::max(1, roundedDiv(em * 72, dpi));
}

// Compares without regard to case and returns null when there is no match. The pointer goes into
// d.families and becomes invalid once that vector grows.
const Family* findFamily(const FontDialog& d, const std::string& name) {
    for (const Family& f : d.families)
        if (lstrcmpi(f.name.c_str(), name.c_str()) == 0) return &f;
    return nullptr;
}

LOGFONT logFontOf(const FontDialog& d) {
    LOGFONT lf;
    // Negative, so that the height means the em: 10 points at 96 dpi is 960 / 72, rounded to -13.
    // pointsOf turns -13 back into 10.
    lf.lfHeight = SHORT(-roundedDiv(d.points * d.dpi, 72));
    lf.lfWeight = SHORT(kStyles[std::size_t(d.style)].bold ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = kStyles[std::size_t(d.style)].italic ? 1 : 0;
    lf.lfUnderline = d.underline ? 1 : 0;
    lf.lfStrikeOut = d.strikeOut ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    const Family* family = findFamily(d, d.face);
    const bool fixed = family && family->fixedPitch;
    // A guess from the name, used only for a face that is not fixed pitch: "MS Serif" becomes
    // FF_ROMAN, while "MS Sans Serif" and names without "Serif" become FF_SWISS.
    const bool serif = d.face.find("Serif") != std::string::npos && d.face.find("Sans") == std::string::npos;
    lf.lfPitchAndFamily = BYTE(fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | (serif ? FF_ROMAN : FF_SWISS)));
    // Cuts the name so that the last byte of lfFaceName is not overwritten.
    std::size_t n = std::min(d.face.size(), std::size_t(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, d.face.data(), n);
    return lf;
}

bool limited(const FontDialog& d) { return (d.cf->Flags & CF_LIMITSIZE) != 0; }
// Both limits are inclusive: with 8 to 12, sizes 8 and 12 pass while 7 and 13 do not. The caller's
// limits can only narrow the range of 1 to 999.
bool sizeAllowed(const FontDialog& d, int points) {
    return points > 0 && points <= 999 && (!limited(d) || (points >= d.cf->nSizeMin && points <= d.cf->nSizeMax));
}

std::string listText(HWND list, int index) {
    int len = int(SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0));
    // A bad index gives a negative length and so an empty string.
    if (len < 0) return {};
    // One byte more than the length, because LB_GETTEXT also writes a NUL; the resize below takes
    // it off again.
    std::string s(std::size_t(len) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(std::size_t(len));
    return s;
}

// Writing to an edit box sends EN_CHANGE before the call returns, so the flag covers exactly this
// write. Without it onBoxChanged would treat the program's own text as typing.
void setBox(HWND dialog, FontDialog& d, int id, const std::string& text) {
    d.updating = true;
    SetDlgItemText(dialog, id, text.c_str());
    d.updating = false;
}

void selectInList(HWND dialog, int listId, const std::string& text) {
    HWND list = GetDlgItem(dialog, listId);
    // Without an exact match the result is -1, and LB_SETCURSEL then clears the selection: size 13
    // stays in its box with nothing selected in the list.
    int at = int(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
    SendMessage(list, LB_SETCURSEL, WPARAM(at), 0);
}

// No erase is needed, because drawSample fills the background itself. The repaint arrives there as
// a WM_DRAWITEM from the canvas.
void refreshSample(HWND dialog) { InvalidateRect(GetDlgItem(dialog, kSampleBox), nullptr, FALSE); }

void drawSample(const FontDialog& d, const DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    // Filled even when there is no face to draw, so that an older sample does not remain.
    FillRect(dc, &dis.rcItem, dialogBackground(GetParent(dis.hwndItem), dc));
    if (d.face.empty()) return;
    LOGFONT lf = logFontOf(d);
    HFONT font = CreateFontIndirect(&lf);
    HFONT old = SelectObject(dc, font);
    // The chosen colour counts only with CF_EFFECTS; otherwise the sample uses the system's window
    // text colour.
    COLORREF oldColor = SetTextColor(dc, (d.cf->Flags & CF_EFFECTS) ? d.color : GetSysColor(COLOR_WINDOWTEXT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT r = dis.rcItem;
    DrawText(dc, kSampleText, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    // The old font goes back in before the new one is deleted, since a font still selected into a
    // device context must not be deleted.
    SelectObject(dc, old);
    DeleteObject(HGDIOBJ(font));
}

// Puts the focus on the box at fault once the message is closed; the font dialog stays open.
void complain(HWND dialog, const char* text, int focusId) {
    MessageBox(dialog, text, "Font", MB_OK | MB_ICONEXCLAMATION);
    focusControl(dialog, focusId);
}

void onOk(HWND dialog, FontDialog& d) {
    // The boxes are read again because they can hold text that onBoxChanged did not accept. `d`
    // stays unchanged until face, style and size have passed.
    std::string face = windowText(GetDlgItem(dialog, kFaceEdit));
    const Family* family = findFamily(d, face);
    if (!family) {
        complain(dialog, "There is no font with that name.\nChoose a font from the list of fonts.", kFaceEdit);
        return;
    }
    std::string styleName = windowText(GetDlgItem(dialog, kStyleEdit));
    // Stays -1 unless the text equals one of the four style names, ignoring case; a prefix is not
    // enough here.
    int style = -1;
    for (std::size_t i = 0; i < kStyles.size(); ++i)
        if (lstrcmpi(kStyles[i].name, styleName.c_str()) == 0) style = int(i);
    if (style < 0) {
        complain(dialog, "There is no style of this font by that name.\nChoose a style from the list of styles.",
                 kStyleEdit);
        return;
    }
    BOOL translated = FALSE;
    // The last argument asks for an unsigned number, so "-5" is not translated and is rejected
    // below.
    int points = int(GetDlgItemInt(dialog, kSizeEdit, &translated, FALSE));
    if (!translated || !sizeAllowed(d, points)) {
        std::string text = limited(d) ? "Size must be between " + std::to_string(d.cf->nSizeMin) + " and " +
                                            std::to_string(d.cf->nSizeMax) + " points."
                                      : std::string("Size must be a number.");
        complain(dialog, text.c_str(), kSizeEdit);
        return;
    }
    // Takes the spelling of the family list, not the one typed. These three assignments must come
    // before logFontOf, which builds its result from `d`.
    d.face = family->name;
    d.style = style;
    d.points = points;
    CHOOSEFONT* cf = d.cf;
    *cf->lpLogFont = logFontOf(d);
    if (!(cf->Flags & CF_EFFECTS)) {
        // The effects may have come in with the caller's own LOGFONT. Without CF_EFFECTS the user
        // could not see or change them, so they are cleared.
        cf->lpLogFont->lfUnderline = 0;
        cf->lpLogFont->lfStrikeOut = 0;
    } else {
        cf->rgbColors = d.color;
    }
    // Counted in tenths of a point: 12 points is stored as 120.
    cf->iPointSize = points * 10;
    WORD type = 0;
    if (cf->Flags & CF_SCREENFONTS) type |= SCREEN_FONTTYPE;
    if (cf->Flags & CF_PRINTERFONTS) type |= PRINTER_FONTTYPE;
    // Regular here means not bold, so "Italic" sets both REGULAR_FONTTYPE and ITALIC_FONTTYPE.
    type |= kStyles[std::size_t(style)].bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
    if (kStyles[std::size_t(style)].italic) type |= ITALIC_FONTTYPE;
    cf->nFontType = type;
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) {
        // The caller's buffer needs room for the longest name, "Bold Italic", which takes 12 bytes
        // with its NUL.
        std::size_t n = std::min<std::size_t>(std::strlen(kStyles[std::size_t(style)].name), LF_FACESIZE - 1);
        std::memcpy(cf->lpszStyle, kStyles[std::size_t(style)].name, n);
        cf->lpszStyle[n] = 0;
    }
    EndDialog(dialog, TRUE);
}

void fillSizes(HWND dialog, const FontDialog& d) {
    HWND list = GetDlgItem(dialog, kSizeList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // With limits of 10 to 14 the list holds 10, 11, 12 and 14. The temporary string lives until
    // SendMessage returns.
    for (int s : kSizes)
        if (sizeAllowed(d, s)) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(s).c_str()));
}

void onInit(HWND dialog, FontDialog& d) {
    HWND faces = GetDlgItem(dialog, kFaceList);
    for (const Family& f : d.families) SendMessage(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    HWND styles = GetDlgItem(dialog, kStyleList);
    for (const Style& s : kStyles) SendMessage(styles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name));
    fillSizes(dialog, d);
    // fontTemplate creates these controls only under the same flag.
    if (d.cf->Flags & CF_EFFECTS) {
        HWND colors = GetDlgItem(dialog, kColorCombo);
        int chosen = -1;
        for (std::size_t i = 0; i < kColors.size(); ++i) {
            int at = int(SendMessage(colors, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kColors[i].name)));
            SendMessage(colors, CB_SETITEMDATA, WPARAM(at), LPARAM(kColors[i].color));
            if (kColors[i].color == d.color) chosen = at;
        }
        // Keeps a colour outside the table: unless the user picks another entry, OK returns the
        // caller's colour unchanged.
        if (chosen < 0) {
            chosen = int(SendMessage(colors, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom")));
            SendMessage(colors, CB_SETITEMDATA, WPARAM(chosen), LPARAM(d.color));
        }
        SendMessage(colors, CB_SETCURSEL, WPARAM(chosen), 0);
        CheckDlgButton(dialog, kStrikeOutBox, d.strikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kUnderlineBox, d.underline ? BST_CHECKED : BST_UNCHECKED);
    }
    setBox(dialog, d, kFaceEdit, d.face);
    selectInList(dialog, kFaceList, d.face);
    setBox(dialog, d, kStyleEdit, kStyles[std::size_t(d.style)].name);
    selectInList(dialog, kStyleList, kStyles[std::size_t(d.style)].name);
    setBox(dialog, d, kSizeEdit, std::to_string(d.points));
    // A size that is not on offer leaves the list without a selection, while the box still shows
    // it.
    selectInList(dialog, kSizeList, std::to_string(d.points));
    // The focus is set by hand, which is why fontDialogProc answers WM_INITDIALOG with FALSE.
    focusControl(dialog, kFaceEdit);
}

// A list's selection goes into its box; a box typed into follows in its list.
void onListChanged(HWND dialog, FontDialog& d, int listId, int editId) {
    HWND list = GetDlgItem(dialog, listId);
    int sel = int(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (sel < 0) return;
    std::string text = listText(list, sel);
    setBox(dialog, d, editId, text);
    if (listId == kFaceList) d.face = text;
    // The index serves as the style directly, because onInit adds the styles in the order of
    // kStyles and the list does not sort.
    if (listId == kStyleList) d.style = sel;
    if (listId == kSizeList) d.points = std::atoi(text.c_str());
    refreshSample(dialog);
}

void onBoxChanged(HWND dialog, FontDialog& d, int editId, int listId) {
    if (d.updating) return;
    std::string text = windowText(GetDlgItem(dialog, editId));
    HWND list = GetDlgItem(dialog, listId);
    // Matches a prefix, so typing "Ari" already moves the selection to "Arial". The choice in `d`
    // still waits for a full name.
    int at = int(SendMessage(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
    // With empty text or no match the list keeps its last selection.
    if (at >= 0 && !text.empty()) {
        SendMessage(list, LB_SETCURSEL, WPARAM(at), 0);
    }
    if (editId == kFaceEdit && findFamily(d, text)) d.face = findFamily(d, text)->name;
    if (editId == kStyleEdit)
        for (std::size_t i = 0; i < kStyles.size(); ++i)
            if (lstrcmpi(kStyles[i].name, text.c_str()) == 0) d.style = int(i);
    if (editId == kSizeEdit) {
        int points = std::atoi(text.c_str());
        // A size that is not allowed is ignored, so the sample keeps showing the last valid one
        // while the user types.
        if (sizeAllowed(d, points)) d.points = points;
    }
    refreshSample(dialog);
}

BOOL fontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FontDialog* d = dialogOf(dialog);
    // The caller's hook sees a message first and can end its handling with a nonzero result.
    // Messages that come before the FontDialog is stored do not reach it.
    if (d && (d->cf->Flags & CF_ENABLEHOOK) && d->cf->lpfnHook && message != WM_INITDIALOG &&
        d->cf->lpfnHook(dialog, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        d = reinterpret_cast<FontDialog*>(lParam);
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        onInit(dialog, *d);
        // Called after onInit, so the hook finds the controls filled and can change them. It
        // receives the CHOOSEFONT in lParam, not the internal FontDialog.
        if ((d->cf->Flags & CF_ENABLEHOOK) && d->cf->lpfnHook)
            d->cf->lpfnHook(dialog, message, wParam, reinterpret_cast<LPARAM>(d->cf));
        return FALSE;
    case WM_DRAWITEM:
        if (int(wParam) != kSampleBox) return FALSE;
        drawSample(*d, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        const int id = int(LOWORD(DWORD(wParam)));
        const UINT code = HIWORD(DWORD(lParam));
        switch (id) {
        case IDOK: onOk(dialog, *d); return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        case kFaceList:
        case kStyleList:
        case kSizeList:
            if (code == LBN_SELCHANGE) onListChanged(dialog, *d, id, id + 16);
            // onOk reads the boxes and not the lists, so it depends on onListChanged having copied
            // the selection before.
            if (code == LBN_DBLCLK) onOk(dialog, *d);
            return TRUE;
        case kFaceEdit:
        case kStyleEdit:
        case kSizeEdit:
            if (code == EN_CHANGE) onBoxChanged(dialog, *d, id, id - 16);
            return TRUE;
        case kStrikeOutBox:
        case kUnderlineBox:
            // Both boxes are read whichever was clicked, so the two flags match the screen.
            d->strikeOut = IsDlgButtonChecked(dialog, kStrikeOutBox) == BST_CHECKED;
            d->underline = IsDlgButtonChecked(dialog, kUnderlineBox) == BST_CHECKED;
            refreshSample(dialog);
            return TRUE;
        case kColorCombo:
            if (code == CBN_SELCHANGE) {
                int sel = int(SendDlgItemMessage(dialog, kColorCombo, CB_GETCURSEL, 0, 0));
                // The colour comes from the item data and not from kColors, which makes the
                // "Custom" entry work like the others.
                if (sel >= 0) d->color = COLORREF(SendDlgItemMessage(dialog, kColorCombo, CB_GETITEMDATA, WPARAM(sel), 0));
                refreshSample(dialog);
            }
            return TRUE;
        case kHelpButton:
            sendHelp(dialog, d->cf->hwndOwner, d->cf);
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

platform::DialogTemplate fontTemplate(const CHOOSEFONT& cf) {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 264;
    // The effects box is 60 units high and starts at 96, so it ends at 156 and needs the taller
    // dialog.
    t.cy = (cf.Flags & CF_EFFECTS) ? 162 : 140;
    t.caption = "Font";
    t.fontName = kDialogFont;
    t.pointSize = 8;
    const DWORD listStyle = LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT;
    const DWORD editStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
    t.add(item("Static", -1, "&Font:", 6, 3, 94, 9, SS_LEFT))
        .add(item("Edit", kFaceEdit, "", 6, 13, 94, 12, editStyle))
        .add(item("ListBox", kFaceList, "", 6, 26, 94, 66, listStyle | LBS_SORT))
        .add(item("Static", -1, "Font St&yle:", 108, 3, 64, 9, SS_LEFT))
        .add(item("Edit", kStyleEdit, "", 108, 13, 64, 12, editStyle))
        .add(item("ListBox", kStyleList, "", 108, 26, 64, 66, listStyle))
        .add(item("Static", -1, "&Size:", 179, 3, 32, 9, SS_LEFT))
        .add(item("Edit", kSizeEdit, "", 179, 13, 32, 12, editStyle))
        .add(item("ListBox", kSizeList, "", 179, 26, 32, 66, listStyle))
        .add(item("Button", IDOK, "OK", 218, 6, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", IDCANCEL, "Cancel", 218, 23, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    if (cf.Flags & CF_SHOWHELP)
        t.add(item("Button", kHelpButton, "&Help", 218, 40, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    // Top of the lower row; the lists above end at 26 + 66 = 92.
    int y = 96;
    // Without effects the sample takes the full width: 6 + 252 leaves a margin of 6 in the 264
    // units.
    int sampleX = 6, sampleWidth = 252;
    // The group boxes come after what they frame: the first of overlapping children takes the
    // mouse, and a group box does not pass it on.
    if (cf.Flags & CF_EFFECTS) {
        t.add(item("Button", kStrikeOutBox, "Stri&keout", 12, y + 11, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP))
            .add(item("Button", kUnderlineBox, "&Underline", 12, y + 23, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP))
            .add(item("Static", -1, "&Color:", 12, y + 35, 40, 9, SS_LEFT))
            .add(item("ComboBox", kColorCombo, "", 12, y + 44, 72, 100, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP));
        // Right of the effects box, which ends at 6 + 84 = 90; 98 + 160 = 258 keeps the same right
        // margin of 6.
        sampleX = 98;
        sampleWidth = 160;
    }
    // The canvas is inset by 6 units on each side of the "Sample" frame, hence the width less 12.
    // Its class has to be registered before the dialog is created.
    t.add(item(kCanvasClass, kSampleBox, "", sampleX + 6, y + 10, sampleWidth - 12, 26, 0))
        .add(item("Static", kDescription,
                  "This is a scalable font. The same font will be used on both your printer and your screen.",
                  sampleX, y + 44, sampleWidth, 18, SS_LEFT | SS_NOPREFIX))
        .add(item("Button", -1, "Sample", sampleX, y, sampleWidth, 40, BS_GROUPBOX | WS_GROUP));
    if (cf.Flags & CF_EFFECTS) t.add(item("Button", -1, "Effects", 6, y, 84, 60, BS_GROUPBOX | WS_GROUP));
    return t;
}

} // namespace

BOOL runFontDialog(CHOOSEFONT* cf) {
    // Reset before the checks, so that an error left by an earlier call cannot be taken for this
    // one's.
    setLastError(0);
    if (!cf) return FALSE;
    if (!sizeAccepted(cf->lStructSize, kChooseFontClassicSize, sizeof(CHOOSEFONT))) {
        setLastError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cf->lpLogFont) {
        setLastError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((cf->Flags & CF_ENABLEHOOK) && !cf->lpfnHook) {
        setLastError(CDERR_NOHOOK);
        return FALSE;
    }
    // Besides rejecting an impossible range, this guarantees the order of limits that std::clamp
    // requires below.
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        setLastError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    FontDialog d;
    d.cf = cf;
    d.families = installedFamilies((cf->Flags & CF_FIXEDPITCHONLY) != 0);
    // The caller has to ask for screen fonts, printer fonts or both. Past this check families is
    // not empty, which the front() below depends on.
    if (!(cf->Flags & CF_BOTH) || d.families.empty()) {
        setLastError(CFERR_NOFONTS);
        return FALSE;
    }
    d.dpi = screenDpi();
    // Drops the high byte, so that the comparison with kColors in onInit looks at red, green and
    // blue only.
    d.color = cf->rgbColors & 0x00FFFFFF;
    d.face = d.families.front().name;
    if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
        const LOGFONT& lf = *cf->lpLogFont;
        // The name may fill the whole array without a NUL, so its length is bounded.
        std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        // A face the text engine maps to an installed family (the classic names among them) is
        // offered as it was asked for, so that the caller's choice survives the dialog.
        if (!face.empty()) {
            if (const Family* f = findFamily(d, face)) d.face = f->name;
            else if (!(cf->Flags & CF_FIXEDPITCHONLY)) {
                // Appending at the end is enough, since the face list box sorts its entries
                // itself. The low two bits of lfPitchAndFamily hold the pitch.
                d.families.push_back({face, (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH});
                d.face = face;
            }
        }
        // Weights from 600 up count as bold: 700 with italic gives 2 + 1 = 3, "Bold Italic" in
        // kStyles.
        d.style = (lf.lfWeight >= 600 ? 2 : 0) + (lf.lfItalic ? 1 : 0);
        // Needs d.dpi, which is why the resolution is read earlier.
        d.points = pointsOf(lf, d.dpi);
        // A size outside the limits moves to the nearest one: 20 points with a maximum of 18
        // starts at 18.
        if (limited(d)) d.points = std::clamp(d.points, cf->nSizeMin, cf->nSizeMax);
        d.underline = lf.lfUnderline != 0;
        d.strikeOut = lf.lfStrikeOut != 0;
    }
    registerCanvasClass();
    std::vector<BYTE> bytes = fontTemplate(*cf).bytes();
    int result = DialogBoxIndirectParam(HINSTANCE(), bytes.data(), cf->hwndOwner, fontDialogProc,
                                        reinterpret_cast<LPARAM>(&d));
    if (result < 0) {
        setLastError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // Only onOk ends the dialog with TRUE. A cancel returns FALSE and leaves the error at 0.
    return result == TRUE ? TRUE : FALSE;
}

} // namespace commdlg

BOOL ChooseFont(CHOOSEFONT* cf) { return commdlg::runFontDialog(cf); }
