// ComboBox: Style 0 (a drop-down with an edit field) and 2 (a drop-down list); Text, ListIndex,
// ListCount, List(), ItemData(), Sorted; Change when the edit field's text changes, Click
// when the choice changes.
#include "host/forms_internal.h"
#include "platform/listbox.h"

namespace host::forms {

namespace {

// Wraps the system combo box window as a control whose properties and events are described by
// static tables. Property reads and writes arrive at comboProc as VBM messages and mostly become
// CB_ messages, so the entries and the selection live in the window, not in this struct. Only the
// style and the sort flag are kept here, because they must be known before the window exists:
// WM_NCCREATE turns them into window styles. Notifications from the window come back as
// VBN_COMMAND and are fired as events; what comboProc does not finish goes on to standardProc.
struct ComboData {
    BYTE style;
    BYTE pad;
    SHORT sorted;
};

// The values are positions in properties[], and comboProc compares them with the property number
// in wParam. An entry added, removed or moved in one list must be changed alike in the other.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kText,
                kFontName, kFontBold, kFontSize, kTag, kTabIndex, kTabStop, kDragMode, kMousePointer, kHwnd, kListIndex,
                kListCount, kList, kItemData, kStyle, kSorted };

// For properties with no stored field: each read and write is a message that comboProc answers
// from the window.
constexpr FLONG kAsk = PF_fGetMsg | PF_fSetMsg | PF_fNoShow;
// For properties stored in ComboData at the given offset; a write also sends a message, so that
// the window can be rebuilt to match.
constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
PROPINFO listIndex{"ListIndex", DT_SHORT | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO listCount{"ListCount", DT_SHORT | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW, 0, 0, 0, nullptr, 0};
PROPINFO list{"List", DT_HSZ | kAsk | PF_fPropArray, 0, 0, 0, nullptr, 0};
PROPINFO itemData{"ItemData", DT_LONG | kAsk | PF_fPropArray, 0, 0, 0, nullptr, 0};
// PF_fSetCheck makes a new value pass through VBM_CHECKPROPERTY first, which is where value 1 is
// turned away although the list names it.
PROPINFO style{"Style", DT_ENUM | kData | PF_fSetCheck, offsetof(ComboData, style), 0, 0,
               "0 - Dropdown Combo\0" "1 - Simple Combo\0" "2 - Dropdown List\0", 2};
PROPINFO sorted{"Sorted", DT_BOOL | kData, offsetof(ComboData, sorted), 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_BACKCOLOR, PPROPINFO_STD_FORECOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,     PPROPINFO_STD_WIDTH,     PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_TEXT,      PPROPINFO_STD_FONTNAME,
                          PPROPINFO_STD_FONTBOLD, PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,      PPROPINFO_STD_TABINDEX,
                          PPROPINFO_STD_TABSTOP,  PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND,
                          &listIndex,             &listCount,            &list,                   &itemData,
                          &style,                 &sorted,               nullptr};

EVENTINFO dropDown{"DropDown", 0, 0, nullptr, nullptr, 0};
PEVENTINFO events[] = {PEVENTINFO_STD_CHANGE,  PEVENTINFO_STD_CLICK,   PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_GOTFOCUS,
                       PEVENTINFO_STD_LOSTFOCUS, PEVENTINFO_STD_KEYDOWN, PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,
                       PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER, &dropDown,             nullptr};

// A case that returns has finished the message; one that breaks out of the switch lets
// standardProc do the default work and fire focus and mouse events.
LRESULT comboProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    ComboData& d = dataOf<ComboData>(hctl);
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The CBS_ type values share bits, so the old type must be cleared before the new one is
        // set: the model's CBS_DROPDOWN (2) combined with CBS_SIMPLE (1) would give 3, which is
        // CBS_DROPDOWNLIST.
        DWORD s = DWORD(cs->style) & ~(CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL);
        s |= d.style == 2 ? CBS_DROPDOWNLIST : d.style == 1 ? CBS_SIMPLE : CBS_DROPDOWN;
        if (d.sorted) s |= CBS_SORT;
        cs->style = LONG(s);
        break;
    }
    case VBM_CHECKPROPERTY:
        if (wParam == kStyle && lParam == 1) return ERR_INVALIDPROPVALUE; // the simple combo is not offered
        return 0;
    case VBM_GETPROPERTY: {
        auto* out = reinterpret_cast<LONG_PTR*>(lParam);
        if (wParam == kListIndex) {
            *out = SendMessage(hwnd, CB_GETCURSEL, 0, 0);
            return 0;
        }
        if (wParam == kListCount) {
            *out = SendMessage(hwnd, CB_GETCOUNT, 0, 0);
            return 0;
        }
        if (wParam == kList || wParam == kItemData) {
            // For an array property lParam points to a DATASTRUCT holding the index and receiving
            // the value, not to a plain result as for ListIndex and ListCount.
            auto* ds = reinterpret_cast<DATASTRUCT*>(lParam);
            LONG i = ds->index[0];
            // Out of range, List reads as an empty string while ItemData is an error. With 3
            // entries, indexes 0 to 2 are valid.
            if (i < 0 || i >= LONG(SendMessage(hwnd, CB_GETCOUNT, 0, 0))) {
                if (wParam == kList) {
                    ds->data = LONG_PTR(VBCreateHsz("").value());
                    return 0;
                }
                return ERR_INVALIDPROPARRAYINDEX;
            }
            if (wParam == kList) ds->data = LONG_PTR(VBCreateHsz(listText(hctl, int(i)).c_str()).value());
            else ds->data = SendMessage(hwnd, CB_GETITEMDATA, WPARAM(i), 0);
            return 0;
        }
        break;
    }
    case VBM_SETPROPERTY:
        // The kind of combo box and its sorting are fixed when the window is created, so the
        // window is made anew and WM_NCCREATE reads the changed fields.
        if (wParam == kStyle || wParam == kSorted) {
            VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
            return VBRecreateControlHwnd(hctl);
        }
        if (wParam == kListIndex) {
            // -1 is allowed and means no selection; with 3 entries the accepted values are -1 to
            // 2.
            if (lParam < -1 || lParam >= LONG(SendMessage(hwnd, CB_GETCOUNT, 0, 0))) return ERR_INVALIDPROPVALUE;
            SendMessage(hwnd, CB_SETCURSEL, WPARAM(lParam), 0);
            // CB_SETCURSEL sends no CBN_SELCHANGE, so the event is fired here. It is fired even if
            // the index was already the current one.
            fire(hctl, "Click");
            return 0;
        }
        if (wParam == kList || wParam == kItemData) {
            auto* ds = reinterpret_cast<DATASTRUCT*>(lParam);
            LONG i = ds->index[0];
            if (i < 0 || i >= LONG(SendMessage(hwnd, CB_GETCOUNT, 0, 0))) return ERR_INVALIDPROPARRAYINDEX;
            if (wParam == kItemData) {
                SendMessage(hwnd, CB_SETITEMDATA, WPARAM(i), ds->data);
            } else {
                // There is no message to replace an entry's text, so the entry is deleted and
                // inserted again. Its item data would be lost with the deletion and is therefore
                // read first and put back last.
                LRESULT data = SendMessage(hwnd, CB_GETITEMDATA, WPARAM(i), 0);
                SendMessage(hwnd, CB_DELETESTRING, WPARAM(i), 0);
                // CB_INSERTSTRING keeps the given position even in a sorted combo box, so the
                // index stays right for the item data that follows. A null text becomes an empty
                // entry.
                SendMessage(hwnd, CB_INSERTSTRING, WPARAM(i), ds->data ? ds->data : LPARAM(""));
                SendMessage(hwnd, CB_SETITEMDATA, WPARAM(i), data);
            }
            return 0;
        }
        if (wParam == kText && d.style == 2) {
            // A drop-down list takes only a text of its list.
            std::string wanted = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            // Starting at -1 searches from the first entry, and the comparison ignores case. A
            // text that is not found leaves the selection as it was.
            LRESULT found = SendMessage(hwnd, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(wanted.c_str()));
            if (found < 0) return ERR_PROPREADONLY;
            SendMessage(hwnd, CB_SETCURSEL, WPARAM(found), 0);
            return 0;
        }
        break;
    case VBN_COMMAND:
        // The notification code is in the high word of lParam. Codes not listed are swallowed too,
        // since all of them return 0 below.
        switch (HIWORD(DWORD(lParam))) {
        case CBN_EDITCHANGE: fire(hctl, "Change"); break;
        case CBN_SELCHANGE: fire(hctl, "Click"); break;
        case CBN_DBLCLK: fire(hctl, "DblClick"); break;
        case CBN_DROPDOWN: fire(hctl, "DropDown"); break;
        default: break;
        }
        return 0;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// cbCtlExtra reserves the ComboData block that the Style and Sorted offsets point into.
MODEL model = {
    .fl = MODEL_fFocusOk | MODEL_fArrows,
    .pctlproc = comboProc,
    .flWndStyle = WS_TABSTOP | CBS_DROPDOWN, // the dropped list has its own scroll bar
    .cbCtlExtra = sizeof(ComboData),
    .npszDefCtlName = "Combo",
    .npszClassName = "ThunderComboBox",
    .npszParentClassName = "ComboBox",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kText,
    .nValueProp = kText,
};

} // namespace

// The address of this one object serves as the control's type: listMessagesOf compares against it
// to choose the CB_ messages.
LPMODEL comboBoxModel() { return &model; }

} // namespace host::forms
