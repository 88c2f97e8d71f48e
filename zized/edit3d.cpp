// Edit3D: a platform edit window with a bevelled 3D frame in its non-client area (drawn by the
// common handler) and the usual text-field properties. Style properties become edit styles when
// the window is made; changing one re-creates the window. Text and selection live in the edit.
#include <cstddef>
#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "platform/module.h"
#include "platform/user_controls.h"
#include "zized/zized.h"

namespace {

// Positions in Edit3D's property list.
enum Edit3DProperty : USHORT {
    kCtlName,
    kIndex,
    CSTD_PLACEMENT_POSITIONS,
    kForeColor,
    CSTD_FONT_POSITIONS,
    kEnabled,
    kMousePointer,
    kBackColor,
    kTabIndex,
    kTabStop,
    kAlignment,
    kText,
    kMultiline,
    kPasswordChar,
    kScrollBars,
    kHideSelection,
    kMaxLength,
    kSelStart,
    kSelLength,
    kSelText,
    kHwnd,
    kInteriorBevelWidth,
    kInteriorBevelEffect,
    kExteriorBevelEffect,
    kExteriorBevelWidth,
    kOutline,
    kBevelInterval,
    kNonclientZized,
    kNoBkErase,
    CSTD_LINK_POSITIONS,
    kNoCaptionPro,
    kPropertyCount
};

enum Edit3DEvent : USHORT {
    kDragDropEvent,
    kDragOverEvent,
    kGotFocusEvent,
    kKeyDownEvent,
    kKeyUpEvent,
    kKeyPressEvent,
    kLostFocusEvent,
    CSTD_LINK_EVENT_POSITIONS,
    kMouseMoveEvent,
    kMouseDownEvent,
    kMouseUpEvent,
    kChangeEvent,
    kUpdateEvent,
    kEventCount
};

constexpr LONG kFrameInNonclient = 2;

EVENTINFO ChangeInfo{"Change", 0, 0, nullptr, ""};
EVENTINFO UpdateInfo{"Update", 0, 0, nullptr, ""};

PPROPINFO Edit3DProperties[] = {PPROPINFO_STD_CTLNAME,
                                PPROPINFO_STD_INDEX,
                                CSTD_PLACEMENT_PROPERTIES,
                                PPROPINFO_STD_FORECOLOR,
                                CSTD_FONT_PROPERTIES,
                                PPROPINFO_STD_ENABLED,
                                PPROPINFO_STD_MOUSEPOINTER,
                                PPROPINFO_STD_BACKCOLOR,
                                PPROPINFO_STD_TABINDEX,
                                PPROPINFO_STD_TABSTOP,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_ALIGNMENT),
                                PPROPINFO_STD_TEXT,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_MULTILINE),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_PASSWORDCHAR),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_SCROLLBARS),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HIDESELECTION),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_MAXLENGTH),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_SELSTART),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_SELLENGTH),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_SELTEXT),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_HWND),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_INTBWIDTH),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_INTBEFFECT),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_EXTBEFFECT),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_EXTBWIDTH),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_OUTLINE),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_BEVELINTERVAL),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_NONCLIENTZIZED),
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_NOBKERASE),
                                CSTD_LINK_PROPERTIES,
                                PPROPINFO_CSTD_CODE(IPROP_CSTD_NOCAPPRO),
                                nullptr};
static_assert(sizeof Edit3DProperties / sizeof Edit3DProperties[0] == kPropertyCount + 1);

PEVENTINFO Edit3DEvents[] = {PEVENTINFO_STD_DRAGDROP,
                             PEVENTINFO_STD_DRAGOVER,
                             PEVENTINFO_STD_GOTFOCUS,
                             PEVENTINFO_STD_KEYDOWN,
                             PEVENTINFO_STD_KEYUP,
                             PEVENTINFO_STD_KEYPRESS,
                             PEVENTINFO_STD_LOSTFOCUS,
                             CSTD_LINK_EVENTS,
                             PEVENTINFO_STD_MOUSEMOVE,
                             PEVENTINFO_STD_MOUSEDOWN,
                             PEVENTINFO_STD_MOUSEUP,
                             &ChangeInfo,
                             &UpdateInfo,
                             nullptr};
static_assert(sizeof Edit3DEvents / sizeof Edit3DEvents[0] == kEventCount + 1);

// The first character of PasswordChar, 0 when it is empty.
char passwordCharacter(const tagCSTD* cstd) {
    LPCSTR text = cstd->PASSWORDCHAR ? VBDerefHsz(cstd->PASSWORDCHAR) : nullptr;
    return text ? text[0] : 0;
}

// A read-only property (one the program may not set while it runs) goes into its field when
// the host refuses it.
void setOrStore(HCTL hctl, USHORT position, LONG value, SHORT tagCSTD::*field) {
    if (VBSetControlProperty(hctl, position, value)) VBDerefCSTD(hctl)->*field = SHORT(value);
}

void onNonclientCreate(HCTL hctl, HWND hwnd, CREATESTRUCT* cs) {
    tagCSTD* cstd = VBDerefCSTD(hctl);
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    if (cstd->MULTILINE) style |= ES_MULTILINE;
    switch (CSTD_ALIGNMENT_CONS[cstd->ALIGNMENT % 3]) {
    case 1: style |= ES_RIGHT; break;
    case 2: style |= ES_CENTER; break;
    default: break;
    }
    if (passwordCharacter(cstd)) style |= ES_PASSWORD;
    style |= CSTD_SCROLLBARS_CONS[cstd->SCROLLBARS % 4];
    if (!cstd->HIDESEL) style |= ES_NOHIDESEL;

    LONG frame = cstd->MULTILINE ? 0 : kFrameInNonclient;
    if (VBSetControlProperty(hctl, kNonclientZized, frame)) VBDerefCSTD(hctl)->NCFRAME = frame;
    // The edit reads its style as its window is made; the host keeps what the creation record says.
    SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style));
    if (cs) cs->style = LONG(style);
    setOrStore(hctl, kNoBkErase, TRUE, &tagCSTD::NOBKERASE);
    setOrStore(hctl, kDDE, TRUE, &tagCSTD::DDE);
    setOrStore(hctl, kNoCaptionPro, TRUE, &tagCSTD::NOCAPTIONPRO);
}

// A new window knows nothing of the limit and the password character of the one it replaces.
void applyWindowSettings(HWND hwnd, const tagCSTD* cstd) {
    if (cstd->MAXLENGTH) SendMessage(hwnd, EM_LIMITTEXT, WPARAM(WORD(cstd->MAXLENGTH)), 0);
    if (char c = passwordCharacter(cstd)) SendMessage(hwnd, EM_SETPASSWORDCHAR, WPARAM(BYTE(c)), 0);
}

struct Selection {
    int start;
    int end;
};

Selection selectionOf(HWND hwnd) {
    DWORD sel = DWORD(SendMessage(hwnd, EM_GETSEL, 0, 0));
    return {LOWORD(sel), HIWORD(sel)};
}

void select(HWND hwnd, int start, int end) { SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(WORD(start), WORD(end))); }

HSZ selectedText(HWND hwnd, Selection sel) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(sel.end + 1));
    auto* text = static_cast<char*>(GlobalLock(block));
    HSZ result;
    if (text) {
        GetWindowText(hwnd, text, sel.end + 1);
        result = VBCreateHsz(text + std::min<int>(sel.start, int(std::strlen(text))));
        GlobalUnlock(block);
    } else {
        result = VBCreateHsz("");
    }
    GlobalFree(block);
    return result;
}

LRESULT onGetProperty(HWND hwnd, WPARAM position, LONG_PTR* out, bool& handled) {
    handled = true;
    Selection sel = selectionOf(hwnd);
    switch (position) {
    case kSelStart: *out = sel.start; return 0;
    case kSelLength: *out = sel.end - sel.start; return 0;
    case kSelText: *out = LONG_PTR(selectedText(hwnd, sel).value()); return 0;
    default: handled = false; return 0;
    }
}

LRESULT onSetProperty(HCTL hctl, HWND hwnd, WPARAM position, LPARAM value, bool& handled) {
    handled = true;
    tagCSTD* cstd = VBDerefCSTD(hctl);
    switch (position) {
    case kAlignment:
    case kMultiline:
    case kScrollBars:
    case kHideSelection: VBRecreateControlHwnd(hctl); return 0;
    case kPasswordChar:
        if (char c = passwordCharacter(cstd)) SendMessage(hwnd, EM_SETPASSWORDCHAR, WPARAM(BYTE(c)), 0);
        return 0;
    case kMaxLength: SendMessage(hwnd, EM_LIMITTEXT, WPARAM(WORD(cstd->MAXLENGTH)), 0); return 0;
    case kSelStart: {
        Selection sel = selectionOf(hwnd);
        select(hwnd, int(value), int(value) + sel.end - sel.start);
        return 0;
    }
    case kSelLength: {
        Selection sel = selectionOf(hwnd);
        select(hwnd, sel.start, sel.start + int(value));
        return 0;
    }
    case kSelText: {
        auto text = reinterpret_cast<LPCSTR>(value);
        SendMessage(hwnd, EM_REPLACESEL, 0, LPARAM(text ? text : ""));
        return 0;
    }
    default: handled = false; return 0;
    }
}

} // namespace

extern "C" LRESULT Edit3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    LRESULT result = 0;
    switch (msg) {
    case WM_NCCREATE: onNonclientCreate(hctl, hwnd, reinterpret_cast<CREATESTRUCT*>(lParam)); break;
    case VBM_CREATED: applyWindowSettings(hwnd, VBDerefCSTD(hctl)); break;
    case VBM_INITIALIZE: VBDerefCSTD(hctl)->HIDESEL = 1; break;
    case VBM_GETPROPERTY:
        result = onGetProperty(hwnd, wParam, reinterpret_cast<LONG_PTR*>(lParam), handled);
        if (handled) return result;
        break;
    case VBM_SETPROPERTY:
        result = onSetProperty(hctl, hwnd, wParam, lParam, handled);
        if (handled) return result;
        break;
    case VBN_COMMAND:
        switch (HIWORD(DWORD(lParam))) {
        case EN_CHANGE: VBFireEvent(hctl, kChangeEvent, nullptr); break;
        case EN_UPDATE: VBFireEvent(hctl, kUpdateEvent, nullptr); break;
        default: break;
        }
        break;
    default: break;
    }
    return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
}
TOLVERA_EXPORT_ALIAS(Edit3DCtlProc, EDIT3DCTLPROC);

MODEL Edit3DModel = {
    .fl = MODEL_fArrows | MODEL_fFocusOk | MODEL_fInitMsg,
    .pctlproc = Edit3DCtlProc,
    .fsClassStyle = kCstdClassStyle,
    .flWndStyle = WS_TABSTOP | ES_AUTOHSCROLL,
    .idBmpPalette = 500,
    .npszDefCtlName = "Edit3D",
    .npszClassName = "Edit3D1",
    .npszParentClassName = "Edit",
    .npproplist = Edit3DProperties,
    .npeventlist = Edit3DEvents,
    .nDefProp = kText,
    .nDefEvent = kDragDropEvent,
    .nValueProp = kText,
};
