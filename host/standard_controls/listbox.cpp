// ListBox: the standard list with ListIndex, ListCount, List(), Selected(), ItemData(), TopIndex,
// Sorted and MultiSelect (0 none, 1 simple, 2 extended); AddItem, RemoveItem and Clear are in
// common.cpp. Sorted and MultiSelect shape the window, so setting them makes it again.
#include "host/forms_internal.h"
#include "platform/listbox.h"

namespace host::forms {

namespace {

// The two settings that have to outlive the window, because a new window takes its style from
// them. The items themselves are kept in the window.
struct ListData {
    SHORT sorted;
    BYTE multiSelect;
    BYTE pad;
};

// Positions in properties[] below. The order also carries meaning: listProc treats the numbers
// from kListIndex on as the list's own properties, so a standard property must be placed before
// it.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kFontName,
                kFontBold, kFontSize, kTag, kTabIndex, kTabStop, kDragMode, kMousePointer, kHwnd, kListIndex,
                kListCount, kList, kSelected, kItemData, kTopIndex, kSorted, kMultiSelect, kText, kSelCount };

// For values with no field behind them: reads and writes become messages that listProc answers
// from the window.
constexpr FLONG kAsk = PF_fGetMsg | PF_fSetMsg | PF_fNoShow;
constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
PROPINFO listIndex{"ListIndex", DT_SHORT | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO listCount{"ListCount", DT_SHORT | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW, 0, 0, 0, nullptr, 0};
// PF_fPropArray makes the property take an index, so lParam then points to a DATASTRUCT holding
// the index and the value, not to the value alone.
PROPINFO list{"List", DT_HSZ | kAsk | PF_fPropArray, 0, 0, 0, nullptr, 0};
PROPINFO selected{"Selected", DT_BOOL | kAsk | PF_fPropArray, 0, 0, 0, nullptr, 0};
PROPINFO itemData{"ItemData", DT_LONG | kAsk | PF_fPropArray, 0, 0, 0, nullptr, 0};
PROPINFO topIndex{"TopIndex", DT_SHORT | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO sorted{"Sorted", DT_BOOL | kData, offsetof(ListData, sorted), 0, 0, nullptr, 0};
PROPINFO multiSelect{"MultiSelect", DT_ENUM | kData, offsetof(ListData, multiSelect), 0, 0,
                     "0 - None\0" "1 - Simple\0" "2 - Extended\0", 2};
PROPINFO text{"Text", DT_HSZ | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW, 0, 0, 0, nullptr, 0};
PROPINFO selCount{"SelCount", DT_SHORT | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW, 0, 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_BACKCOLOR, PPROPINFO_STD_FORECOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,     PPROPINFO_STD_WIDTH,     PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_FONTNAME,  PPROPINFO_STD_FONTBOLD,
                          PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,     PPROPINFO_STD_TABINDEX,  PPROPINFO_STD_TABSTOP,
                          PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND, &listIndex,
                          &listCount,             &list,                 &selected,               &itemData,
                          &topIndex,              &sorted,               &multiSelect,            &text,
                          &selCount,              nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,    PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_GOTFOCUS, PEVENTINFO_STD_LOSTFOCUS,
                       PEVENTINFO_STD_KEYDOWN,  PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,    PEVENTINFO_STD_MOUSEDOWN,
                       PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP, PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER,
                       nullptr};

} // namespace

// Shared with FileListBox: the properties every list of the standard window answers.
ERR listGet(HCTL hctl, HWND hwnd, const char* name, LPARAM lParam, bool multi) {
    // Matching by name instead of by number lets a control with a different property order use the
    // same code.
    std::string_view n(name);
    // In a multiple-selection list the index is that of the item with the caret, selected or not;
    // otherwise it is the selected item, or -1 when there is none.
    if (n == "ListIndex") {
        *reinterpret_cast<LONG_PTR*>(lParam) = multi ? SendMessage(hwnd, LB_GETCARETINDEX, 0, 0) : SendMessage(hwnd, LB_GETCURSEL, 0, 0);
        return 0;
    }
    if (n == "ListCount") {
        *reinterpret_cast<LONG_PTR*>(lParam) = SendMessage(hwnd, LB_GETCOUNT, 0, 0);
        return 0;
    }
    if (n == "TopIndex") {
        *reinterpret_cast<LONG_PTR*>(lParam) = SendMessage(hwnd, LB_GETTOPINDEX, 0, 0);
        return 0;
    }
    // LB_GETSELCOUNT works for multiple selection alone, so for a single-selection list the count
    // is worked out as 1 or 0.
    if (n == "SelCount") {
        *reinterpret_cast<LONG_PTR*>(lParam) = multi ? SendMessage(hwnd, LB_GETSELCOUNT, 0, 0) : (SendMessage(hwnd, LB_GETCURSEL, 0, 0) >= 0 ? 1 : 0);
        return 0;
    }
    if (n == "Text") {
        LRESULT cur = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
        *reinterpret_cast<LONG_PTR*>(lParam) = LONG_PTR(VBCreateHsz(cur >= 0 ? listText(hctl, int(cur)).c_str() : "").value());
        return 0;
    }
    // The properties left from here on are arrays, so lParam now has another type. A property
    // without an index must be answered above this line.
    auto* ds = reinterpret_cast<DATASTRUCT*>(lParam);
    LONG i = ds->index[0];
    // With three items the indexes 0 to 2 are good. For 3 or -1, List gives an empty text, while
    // Selected and ItemData give an error.
    if (i < 0 || i >= LONG(SendMessage(hwnd, LB_GETCOUNT, 0, 0))) {
        if (n == "List") {
            ds->data = LONG_PTR(VBCreateHsz("").value()); // past the end: an empty text, as classic
            return 0;
        }
        return ERR_INVALIDPROPARRAYINDEX;
    }
    // Selected answers -1 for True, and the test for more than 0 keeps the negative LB_ERR from
    // counting as selected. Both texts handed out by List are new HSZ strings.
    if (n == "List") ds->data = LONG_PTR(VBCreateHsz(listText(hctl, int(i)).c_str()).value());
    else if (n == "Selected") ds->data = SendMessage(hwnd, LB_GETSEL, WPARAM(i), 0) > 0 ? -1 : 0;
    else if (n == "ItemData") ds->data = SendMessage(hwnd, LB_GETITEMDATA, WPARAM(i), 0);
    return 0;
}

ERR listSet(HCTL hctl, HWND hwnd, const char* name, LPARAM lParam, bool multi) {
    std::string_view n(name);
    LONG count = LONG(SendMessage(hwnd, LB_GETCOUNT, 0, 0));
    if (n == "ListIndex") {
        // -1 is accepted and means no item, so a list of three takes -1 to 2.
        if (lParam < -1 || lParam >= count) return ERR_INVALIDPROPVALUE;
        if (multi) SendMessage(hwnd, LB_SETCARETINDEX, WPARAM(lParam), 0);
        else SendMessage(hwnd, LB_SETCURSEL, WPARAM(lParam), 0);
        // The list box sends no LBN_SELCHANGE when a message moves the selection, so Click is
        // raised here by hand, even if the index stays the same.
        fire(hctl, "Click");
        return 0;
    }
    if (n == "TopIndex") {
        // An empty list still accepts 0, because the limit is then max(0, 1) = 1.
        if (lParam < 0 || lParam >= std::max<LONG>(count, 1)) return ERR_INVALIDPROPVALUE;
        SendMessage(hwnd, LB_SETTOPINDEX, WPARAM(lParam), 0);
        return 0;
    }
    auto* ds = reinterpret_cast<DATASTRUCT*>(lParam);
    LONG i = ds->index[0];
    if (i < 0 || i >= count) return ERR_INVALIDPROPARRAYINDEX;
    if (n == "List") {
        // An item's text cannot be changed in place, so the item is deleted and inserted again.
        // Its data and its selection go with it and must be read before the delete.
        // LB_INSERTSTRING does not sort, so the item stays at index i even in a Sorted list.
        LRESULT data = SendMessage(hwnd, LB_GETITEMDATA, WPARAM(i), 0);
        bool wasSelected = SendMessage(hwnd, LB_GETSEL, WPARAM(i), 0) > 0;
        SendMessage(hwnd, LB_DELETESTRING, WPARAM(i), 0);
        SendMessage(hwnd, LB_INSERTSTRING, WPARAM(i), ds->data ? ds->data : LPARAM(""));
        SendMessage(hwnd, LB_SETITEMDATA, WPARAM(i), data);
        // The two messages take their arguments in different places: for item 2, LB_SETSEL wants 1
        // and 2, while LB_SETCURSEL wants 2 and 0.
        if (wasSelected) SendMessage(hwnd, multi ? LB_SETSEL : LB_SETCURSEL, multi ? 1 : WPARAM(i), multi ? i : 0);
    } else if (n == "Selected") {
        // In a single-selection list, clearing an item counts only if it is the current one: with
        // item 4 selected, Selected(2) = False changes nothing. No Click is raised on this path.
        if (multi) SendMessage(hwnd, LB_SETSEL, ds->data ? 1 : 0, i);
        else if (ds->data) SendMessage(hwnd, LB_SETCURSEL, WPARAM(i), 0);
        else if (SendMessage(hwnd, LB_GETCURSEL, 0, 0) == i) SendMessage(hwnd, LB_SETCURSEL, WPARAM(-1), 0);
    } else if (n == "ItemData") {
        SendMessage(hwnd, LB_SETITEMDATA, WPARAM(i), ds->data);
    }
    return 0;
}

namespace {

LRESULT listProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    ListData& d = dataOf<ListData>(hctl);
    switch (msg) {
    // The style bits are cleared before the wanted ones are set, so a window made again follows
    // the fields and not what its predecessor had. The message then goes on to standardProc with
    // the changed style.
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        DWORD style = DWORD(cs->style) & ~(LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        if (d.sorted) style |= LBS_SORT;
        if (d.multiSelect == 1) style |= LBS_MULTIPLESEL;
        else if (d.multiSelect == 2) style |= LBS_EXTENDEDSEL;
        cs->style = LONG(style);
        break;
    }
    case VBM_GETPROPERTY:
        // Sorted and MultiSelect lie inside this range of numbers but are stored in ListData, so
        // they are left to the standard handling.
        if (wParam >= kListIndex && wParam != kSorted && wParam != kMultiSelect)
            return listGet(hctl, hwnd, properties[wParam]->npszName, lParam, d.multiSelect != 0);
        break;
    case VBM_SETPROPERTY:
        if (wParam == kSorted || wParam == kMultiSelect) {
            // The value has to be settled before the window is made again, because WM_NCCREATE of
            // the new window reads it from ListData.
            VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
            return VBRecreateControlHwnd(hctl);
        }
        if (wParam >= kListIndex) return listSet(hctl, hwnd, properties[wParam]->npszName, lParam, d.multiSelect != 0);
        break;
    case VBN_COMMAND:
        // The notification code is in the high word of lParam. Other notifications are dropped
        // here and do not reach standardProc.
        if (HIWORD(DWORD(lParam)) == LBN_SELCHANGE) fire(hctl, "Click");
        else if (HIWORD(DWORD(lParam)) == LBN_DBLCLK) fire(hctl, "DblClick");
        return 0;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// LBS_NOTIFY is what makes the list box report LBN_SELCHANGE and LBN_DBLCLK, so Click and DblClick
// depend on it. LBS_NOINTEGRALHEIGHT keeps the height as set, where the list box would otherwise
// trim it to whole rows.
MODEL model = {
    .fl = MODEL_fFocusOk | MODEL_fArrows,
    .pctlproc = listProc,
    .flWndStyle = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
    .cbCtlExtra = sizeof(ListData),
    .npszDefCtlName = "List",
    .npszClassName = "ThunderListBox",
    .npszParentClassName = "ListBox",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kText,
    .nValueProp = kText,
};

} // namespace

LPMODEL listBoxModel() { return &model; }

} // namespace host::forms
