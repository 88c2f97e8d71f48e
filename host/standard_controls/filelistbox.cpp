// FileListBox: the files of Path that match Pattern (several patterns separated by ";"),
// matched without regard to case, sorted. FileName is the chosen file; setting it to a
// pattern sets Pattern, to a path with a directory sets Path too.
#include <algorithm>
#include <map>
#include <set>

#include "host/forms_internal.h"
#include "platform/files.h"
#include "platform/listbox.h"

namespace host::forms {

namespace {

// Shows the files of a directory in a system list box. Each control's directory and pattern are
// kept in a map outside the control, and fill reads them to rebuild the list. Setting Path,
// Pattern or FileName through fileProc changes that record, refills the list and only then fires
// the change event. Properties of the list itself, such as ListIndex, go to the shared listGet and
// listSet, and the remaining ones to standardProc.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kFontName,
                kFontBold, kFontSize, kTag, kTabIndex, kTabStop, kDragMode, kMousePointer, kHwnd, kListIndex,
                kListCount, kList, kSelected, kTopIndex, kPath, kPattern, kFileName };

constexpr FLONG kAsk = PF_fGetMsg | PF_fSetMsg | PF_fNoShow;
PROPINFO listIndex{"ListIndex", DT_SHORT | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO listCount{"ListCount", DT_SHORT | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW, 0, 0, 0, nullptr, 0};
// Without PF_fSetMsg, unlike the other properties here that use kAsk: the entries come from the
// directory and are not assigned.
PROPINFO list{"List", DT_HSZ | PF_fGetMsg | PF_fNoShow | PF_fPropArray, 0, 0, 0, nullptr, 0};
PROPINFO selected{"Selected", DT_BOOL | kAsk | PF_fPropArray, 0, 0, 0, nullptr, 0};
PROPINFO topIndex{"TopIndex", DT_SHORT | kAsk, 0, 0, 0, nullptr, 0};
PROPINFO path{"Path", DT_HSZ | kAsk, 0, 0, 0, nullptr, 0};
// The only one of these properties with PF_fSaveData, so the pattern is saved with the form while
// Path and FileName are not.
PROPINFO pattern{"Pattern", DT_HSZ | kAsk | PF_fSaveData, 0, 0, 0, nullptr, 0};
PROPINFO fileName{"FileName", DT_HSZ | kAsk, 0, 0, 0, nullptr, 0};

// The order must match the enum, because wParam is used as an index into this array. The grouping
// matters as well: fileProc treats numbers below kListIndex as standard properties, those from
// there up to kPath as list properties, and the rest as its own.
PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_BACKCOLOR, PPROPINFO_STD_FORECOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,     PPROPINFO_STD_WIDTH,     PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_FONTNAME,  PPROPINFO_STD_FONTBOLD,
                          PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,     PPROPINFO_STD_TABINDEX,  PPROPINFO_STD_TABSTOP,
                          PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND, &listIndex,
                          &listCount,             &list,                 &selected,               &topIndex,
                          &path,                  &pattern,              &fileName,               nullptr};

EVENTINFO pathChange{"PathChange", 0, 0, nullptr, nullptr, 0};
EVENTINFO patternChange{"PatternChange", 0, 0, nullptr, nullptr, 0};
PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,    PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_GOTFOCUS, PEVENTINFO_STD_LOSTFOCUS,
                       PEVENTINFO_STD_KEYDOWN,  PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,    PEVENTINFO_STD_DRAGDROP,
                       PEVENTINFO_STD_DRAGOVER, &pathChange,             &patternChange,          nullptr};

struct Place {
    std::string path;
    std::string pattern = "*.*";
};
std::map<HCTL, Place>& places() {
    static std::map<HCTL, Place> map;
    return map;
}
Place& placeOf(HCTL hctl) {
    // The record is made on first use, starting in the current directory with the pattern "*.*".
    // Map entries do not move when others are added, so the returned reference stays valid until
    // this entry is erased.
    auto [it, fresh] = places().try_emplace(hctl);
    if (fresh) it->second.path = platform::fullPath(".");
    return it->second;
}

void fill(HCTL hctl) {
    HWND hwnd = VBGetControlHwnd(hctl);
    // Without a window there is nothing to fill yet; VBM_CREATED calls this again once it exists.
    if (!hwnd) return;
    const Place& p = placeOf(hctl);
    // A set, so that a file matched by two patterns, as a.txt is by "*.txt;a*.*", is listed once.
    std::set<std::string> names;
    std::string patterns = p.pattern;
    std::size_t start = 0;
    // For "*.frm; *.bas" the first piece ends at 5 and the next starts at 6, where the leading
    // blank is trimmed. The test includes the end of the string, so a closing ";" gives one empty
    // piece, which is skipped.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!one.empty() && one.front() == ' ') one.erase(0, 1);
        while (!one.empty() && one.back() == ' ') one.pop_back();
        if (!one.empty())
            for (std::string& name : platform::findFiles(p.path, one)) names.insert(std::move(name));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Emptying the list also drops the selection, so after each refill no file is chosen.
    SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names) SendMessage(hwnd, LB_ADDSTRING, 0, LPARAM(name.c_str()));
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

LRESULT fileProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CREATED: fill(hctl); return 0;
    case VBM_GETPROPERTY: {
        if (wParam < kListIndex) break;
        auto* out = reinterpret_cast<LONG_PTR*>(lParam);
        if (wParam == kPath) *out = LONG_PTR(VBCreateHsz(placeOf(hctl).path.c_str()).value());
        else if (wParam == kPattern) *out = LONG_PTR(VBCreateHsz(placeOf(hctl).pattern.c_str()).value());
        else if (wParam == kFileName) {
            // A negative result means no file is chosen, and FileName then reads as an empty
            // string.
            LRESULT cur = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
            *out = LONG_PTR(VBCreateHsz(cur >= 0 ? listText(hctl, int(cur)).c_str() : "").value());
        } else return listGet(hctl, hwnd, properties[wParam]->npszName, lParam, false);
        return 0;
    }
    case VBM_SETPROPERTY: {
        if (wParam < kListIndex) break;
        // The list properties must leave here, since the code below takes lParam as a string
        // pointer.
        if (wParam < kPath) return listSet(hctl, hwnd, properties[wParam]->npszName, lParam, false);
        std::string value = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        Place& p = placeOf(hctl);
        if (wParam == kPath) {
            std::string linux = platform::linuxPath(value);
            auto found = platform::resolvePathNoCase(linux);
            // Returns before anything is changed, so a bad path leaves the old directory, list and
            // selection in place.
            if (!found || !platform::directoryExists(*found)) return VBSetErrorMessage(76, "Path not found");
            p.path = platform::fullPath(*found);
            fill(hctl);
            fire(hctl, "PathChange");
        } else if (wParam == kPattern) {
            // An empty pattern means all files rather than none.
            p.pattern = value.empty() ? "*.*" : value;
            // Refilled before the event, so a PatternChange handler already sees the new list.
            fill(hctl);
            fire(hctl, "PatternChange");
        } else if (wParam == kFileName) {
            std::string linux = platform::linuxPath(value);
            std::size_t slash = linux.rfind('/');
            std::string name = slash == std::string::npos ? linux : linux.substr(slash + 1);
            if (slash != std::string::npos) {
                // For a file directly under the root, such as "/a.txt", the part before the slash
                // is empty and the root itself must be named.
                std::string dir = slash == 0 ? "/" : linux.substr(0, slash);
                auto found = platform::resolvePathNoCase(dir);
                if (!found) return VBSetErrorMessage(76, "Path not found");
                p.path = platform::fullPath(*found);
                fill(hctl);
                fire(hctl, "PathChange");
            }
            // A name with a wildcard becomes the new pattern, while a plain name only selects an
            // entry. An empty name, as after a closing slash, does neither.
            if (hasWildcard(name)) {
                p.pattern = name;
                fill(hctl);
                fire(hctl, "PatternChange");
            } else if (!name.empty()) {
                LRESULT found = SendMessage(hwnd, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str()));
                // A name that is not in the list gives -1, which clears the selection.
                // LB_SETCURSEL sends no notification, so no Click follows.
                SendMessage(hwnd, LB_SETCURSEL, WPARAM(found), 0);
            }
        }
        return 0;
    }
    case VBN_COMMAND:
        if (HIWORD(DWORD(lParam)) == LBN_SELCHANGE) fire(hctl, "Click");
        else if (HIWORD(DWORD(lParam)) == LBN_DBLCLK) fire(hctl, "DblClick");
        return 0;
    case WM_NCDESTROY:
        // The record is dropped only if the control itself is gone. If just its window was
        // destroyed, Path and Pattern are kept for the next one.
        if (!detail::isControl(hctl)) places().erase(hctl);
        break;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// LBS_NOTIFY is needed for Click and DblClick, as a list box without it does not report selection
// changes and double clicks.
MODEL model = {
    .fl = MODEL_fFocusOk | MODEL_fArrows,
    .pctlproc = fileProc,
    .flWndStyle = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT,
    .npszDefCtlName = "File",
    .npszClassName = "ThunderFileListBox",
    .npszParentClassName = "ListBox",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kFileName,
    .nValueProp = kFileName,
};

} // namespace

LPMODEL fileListBoxModel() { return &model; }

} // namespace host::forms

void host::refreshFileList(HCTL fileList) {
    if (VBGetControlModel(fileList) != forms::fileListBoxModel())
        throw HostError(438, "Object doesn't support this property or method");
    // Reads the directory again with the same path and pattern; no change event is fired.
    forms::fill(fileList);
}
