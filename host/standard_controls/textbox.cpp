// TextBox: the standard edit window, single- or multi-line, with scroll bars, the selection as
// SelStart/SelLength/SelText, MaxLength and PasswordChar; every change of its text raises Change.
// MultiLine, ScrollBars and Alignment shape the window, so setting them makes it again.
#include "host/forms_internal.h"
#include "platform/user_controls.h"

namespace host::forms {

namespace {

// Settings that outlive the window. When the window is made again, textProc rebuilds its style and
// limits from these fields, while the selection is kept by the edit window alone.
struct TextData {
    SHORT multiLine;
    BYTE scrollBars; // 0 none, 1 horizontal, 2 vertical, 3 both
    BYTE alignment;
    LONG maxLength;
    HSZ passwordChar;
};

// Positions in properties[], in the same order; a new property needs a place in both. textProc
// compares wParam with these, not with the STDPROP numbers.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kText,
                kFontName, kFontBold, kFontItalic, kFontStrike, kFontUnder, kFontSize, kTag, kTabIndex, kTabStop,
                kBorderStyle, kDragMode, kMousePointer, kHwnd, kMultiLine, kScrollBars, kAlignment, kMaxLength,
                kPasswordChar, kSelStart, kSelLength, kSelText };

constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
// For properties with no field behind them: reads and writes arrive as messages and are answered
// from the edit window, so their offset of 0 is not used as storage. They are left out of the
// saved data.
constexpr FLONG kAsk = PF_fGetMsg | PF_fSetMsg | PF_fNoShow;
PROPINFO multiLine{"MultiLine", DT_BOOL | kData, offsetof(TextData, multiLine), 0, 0, nullptr, 0};
PROPINFO scrollBars{"ScrollBars", DT_ENUM | kData, offsetof(TextData, scrollBars), 0, 0,
                    "0 - None\0" "1 - Horizontal\0" "2 - Vertical\0" "3 - Both\0", 3};
PROPINFO alignment{"Alignment", DT_ENUM | kData, offsetof(TextData, alignment), 0, 0,
                   "0 - Left Justify\0" "1 - Right Justify\0" "2 - Center\0", 2};
PROPINFO maxLength{"MaxLength", DT_LONG | kData | PF_fSetCheck, offsetof(TextData, maxLength), 0, 0, nullptr, 0};
PROPINFO passwordChar{"PasswordChar", DT_HSZ | kData, offsetof(TextData, passwordChar), 0, 0, nullptr, 0};
PROPINFO selStart{"SelStart", DT_LONG | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO selLength{"SelLength", DT_LONG | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO selText{"SelText", DT_HSZ | kAsk, 0, 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,      PPROPINFO_STD_BACKCOLOR,
                          PPROPINFO_STD_FORECOLOR, PPROPINFO_STD_LEFT,      PPROPINFO_STD_TOP,
                          PPROPINFO_STD_WIDTH,    PPROPINFO_STD_HEIGHT,     PPROPINFO_STD_VISIBLE,
                          PPROPINFO_STD_ENABLED,  PPROPINFO_STD_TEXT,       PPROPINFO_STD_FONTNAME,
                          PPROPINFO_STD_FONTBOLD, PPROPINFO_STD_FONTITALIC, PPROPINFO_STD_FONTSTRIKE,
                          PPROPINFO_STD_FONTUNDER, PPROPINFO_STD_FONTSIZE,  PPROPINFO_STD_TAG,
                          PPROPINFO_STD_TABINDEX, PPROPINFO_STD_TABSTOP,    PPROPINFO_STD_BORDERSTYLEON,
                          PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND,
                          &multiLine,             &scrollBars,              &alignment,
                          &maxLength,             &passwordChar,            &selStart,
                          &selLength,             &selText,                 nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CHANGE,   PEVENTINFO_STD_CLICK,     PEVENTINFO_STD_DBLCLICK,
                       PEVENTINFO_STD_GOTFOCUS, PEVENTINFO_STD_LOSTFOCUS, PEVENTINFO_STD_KEYDOWN,
                       PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,     PEVENTINFO_STD_MOUSEDOWN,
                       PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP,  PEVENTINFO_STD_DRAGDROP,
                       PEVENTINFO_STD_DRAGOVER, PEVENTINFO_STD_LINKOPEN,  PEVENTINFO_STD_LINKCLOSE,
                       PEVENTINFO_STD_LINKERROR, PEVENTINFO_STD_LINKNOTIFY, nullptr};

// Sends both limits whenever one changes, and again for a new window, which starts with the edit
// control's defaults. A MaxLength of 0 asks for the control's own default limit.
void applyLimits(HCTL hctl, HWND hwnd) {
    TextData& d = dataOf<TextData>(hctl);
    SendMessage(hwnd, EM_LIMITTEXT, WPARAM(d.maxLength), 0);
    std::string password = hszText(d.passwordChar);
    // Just the first byte counts: "*#" masks with "*", and an empty text sends 0, which shows the
    // characters as typed. The BYTE cast keeps characters above 127 from being sign-extended.
    SendMessage(hwnd, EM_SETPASSWORDCHAR, password.empty() ? 0 : WPARAM(BYTE(password[0])), 0);
}

LRESULT textProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    TextData& d = dataOf<TextData>(hctl);
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Clears the bits that depend on properties before setting them again, so the result
        // follows the current values and not the style the window was asked for.
        DWORD style = DWORD(cs->style) & ~(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL |
                                           WS_HSCROLL | ES_CENTER | ES_RIGHT | WS_BORDER);
        if (d.multiLine) {
            style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
            // ScrollBars works as two bits: 1 gives the horizontal bar, 2 the vertical, 3 both.
            // Without ES_AUTOHSCROLL a multi-line edit wraps its lines at the window's edge.
            // Scroll bars and alignment take effect here only with MultiLine set.
            if (d.scrollBars & 1) style |= WS_HSCROLL | ES_AUTOHSCROLL;
            if (d.scrollBars & 2) style |= WS_VSCROLL;
            if (d.alignment == 1) style |= ES_RIGHT;
            else if (d.alignment == 2) style |= ES_CENTER;
        } else {
            style |= ES_AUTOHSCROLL;
        }
        if (hctl->numbers[STDPROP_BORDERSTYLEON]) style |= WS_BORDER;
        // The style goes both into the creation data and onto the window, so the procedures called
        // next find the same bits in either place.
        cs->style = LONG(style);
        // The edit window reads its kind from the window's style.
        SetWindowLong(hwnd, GWL_STYLE, LONG(style));
        break;
    }
    case VBM_CREATED: applyLimits(hctl, hwnd); return 0;
    case VBM_CHECKPROPERTY:
        // MaxLength is the one property here with PF_fSetCheck of its own; negative values and
        // those above 65535 are refused.
        if (wParam == kMaxLength && (lParam < 0 || lParam > 65535)) return ERR_INVALIDPROPVALUE;
        return 0;
    case VBM_SETPROPERTY:
        switch (wParam) {
        case kMultiLine:
        case kScrollBars:
        case kAlignment:
        case kBorderStyle:
            // Default handling comes first, while hwnd is still the current window. The new window
            // then passes through WM_NCCREATE, which reads the changed setting, and VBM_CREATED,
            // which puts the limits back.
            VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
            return VBRecreateControlHwnd(hctl);
        case kMaxLength:
        case kPasswordChar: applyLimits(hctl, hwnd); return 0;
        // Collapses the selection to a caret, so SelStart must be set before SelLength. A start
        // past the end goes to the end: 10 in "Hello" becomes 5.
        case kSelStart: {
            LONG length = LONG(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
            if (lParam < 0) return ERR_INVALIDPROPVALUE;
            LONG start = std::min<LONG>(LONG(lParam), length);
            SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(start, start));
            return 0;
        }
        // Keeps the current start and moves the end, stopping at the end of the text: in ten
        // characters with start 7, a length of 5 selects 7 to 10 and reads back as 3.
        case kSelLength: {
            if (lParam < 0) return ERR_INVALIDPROPVALUE;
            DWORD sel = DWORD(SendMessage(hwnd, EM_GETSEL, 0, 0));
            LONG length = LONG(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
            LONG start = LOWORD(sel);
            LONG end = std::min<LONG>(start + LONG(lParam), length);
            SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(start, end));
            return 0;
        }
        // Replaces the selection, or inserts at the caret when nothing is selected; a null text
        // deletes the selection. The edit window reports the edit with EN_CHANGE, so Change is
        // raised through VBN_COMMAND and not here.
        case kSelText: SendMessage(hwnd, EM_REPLACESEL, 0, lParam ? lParam : LPARAM("")); return 0;
        default: break;
        }
        break;
    case VBM_GETPROPERTY: {
        auto* out = reinterpret_cast<LONG_PTR*>(lParam);
        // One reply packs both ends: the start in the low word, the end in the high word. A
        // selection from 3 to 8 gives SelStart 3 and SelLength 5.
        DWORD sel = DWORD(SendMessage(hwnd, EM_GETSEL, 0, 0));
        switch (wParam) {
        case kSelStart: *out = LOWORD(sel); return 0;
        case kSelLength: *out = HIWORD(sel) - LOWORD(sel); return 0;
        case kSelText: {
            std::string text = windowText(hwnd);
            // Both ends are held within the text that was read, since substr throws when its start
            // lies beyond the end.
            std::size_t a = std::min<std::size_t>(LOWORD(sel), text.size()), b = std::min<std::size_t>(HIWORD(sel), text.size());
            *out = LONG_PTR(VBCreateHsz(text.substr(a, b > a ? b - a : 0).c_str()).value());
            return 0;
        }
        default: break;
        }
        break;
    }
    case VBN_COMMAND:
        // The notification code sits in the high word of lParam. EN_CHANGE follows typing and text
        // set by the program alike.
        if (HIWORD(DWORD(lParam)) == EN_CHANGE) fire(hctl, "Change");
        return 0;
    case WM_LBUTTONUP: {
        // The edit window finishes with the mouse release before Click runs, so the handler sees
        // the caret and selection as they now stand.
        LRESULT r = standardProc(hctl, hwnd, msg, wParam, lParam);
        fire(hctl, "Click");
        return r;
    }
    case WM_LBUTTONDBLCLK: {
        LRESULT r = standardProc(hctl, hwnd, msg, wParam, lParam);
        fire(hctl, "DblClick");
        return r;
    }
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// The style here describes a single-line box; WM_NCCREATE replaces the parts that properties
// decide. Text is both the default property and the value property.
MODEL model = {
    .fl = MODEL_fFocusOk | MODEL_fArrows,
    .pctlproc = textProc,
    .flWndStyle = WS_TABSTOP | ES_AUTOHSCROLL,
    .cbCtlExtra = sizeof(TextData),
    .npszDefCtlName = "Text",
    .npszClassName = "ThunderTextBox",
    .npszParentClassName = "Edit",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kText,
    .nValueProp = kText,
};

} // namespace

LPMODEL textBoxModel() { return &model; }

} // namespace host::forms
