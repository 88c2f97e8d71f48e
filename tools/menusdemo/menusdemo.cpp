// A window with a menu bar (popups, a cascade, check marks, grayed entries, shortcuts after a
// TAB), accelerators, a variable owner-drawn list box with hidden rows, a sorted multiple-choice
// list, and both kinds of combo box.
//
//   menusdemo                       runs on the display
//   menusdemo --screenshot out.png  drives it on the test display and saves the screen twice:
//                                   out-combo.png with the combo's list dropped, out.png with
//                                   the Edit menu and its cascade open
//   menusdemo --log out.txt         runs on the display and writes a line for each menu that
//                                   opens ("popup <its bar or entry text>") and each command
//                                   ("command <id>"), for tests that drive it from outside
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/memory.h"
#include "platform/menus.h"
#include "platform/strings.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "platform/user_controls.h"
#include "tools/demo_output.h"

namespace {

// Menu entries and child windows share one range of ids because both arrive in the wParam of
// WM_COMMAND, so a new id must differ from the others here. Names without a value count up from
// the one before: kExit is 103, kMarkNone 305, kDropDown 13. The log prints the bare numbers, so
// renumbering changes what a test reads.
enum : UINT {
    kOpen = 101,
    kSave,
    kExit,
    kCut = 201,
    kCopy,
    kLink,
    kPaste,
    kNext = 301,
    kFind,
    kFindNext,
    kMarkAll,
    kMarkNone,
    kList = 10,
    kSorted,
    kCombo,
    kDropDown
};

// Set by buildMenu and kept so that mainProc can tell when the Edit menu is the popup about to
// open.
HMENU g_edit;
HWND g_status;
// Stays null without --log, and logLine then does nothing.
std::FILE* g_log = nullptr;

void logLine(const std::string& line) {
    if (!g_log) return;
    std::fprintf(g_log, "%s\n", line.c_str());
    // Flushed line by line so that a test reading the file while the program still runs sees the
    // entry at once.
    std::fflush(g_log);
}

// The text of the entry that opens `popup`, searched from `menu` down.
bool entryTextOf(HMENU menu, HMENU popup, char* text, int size) {
    // Depth-first search. For the cascade, File has no submenus, then Edit is entered and its
    // position 4 matches, giving "&All Marked Records". The ampersand stays in the text.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub) continue;
        // Looked up by position because an entry that opens a popup is identified by its submenu,
        // not by a command id.
        if (sub == popup) return GetMenuString(menu, UINT(i), text, size, MF_BYPOSITION) >= 0;
        if (entryTextOf(sub, popup, text, size)) return true;
    }
    return false;
}

// The list rows carry indexes into this array, and the first character decides their kind: 'F'
// marks a folder, a leading space a contact. A contact without the indent and starting with F
// would be measured and drawn as a folder.
const char* const kRows[] = {"Folder A", "  Adams, Ann", "  Avery, Bob", "Folder B", "  Baker, Cy",
                             "Folder C", "  Cole, Di",   "  Cruz, Ed",   "Folder D"};

LRESULT mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITMENUPOPUP: {
        // Starts empty so that a popup not found under the menu bar is logged with no name instead
        // of stray bytes.
        char text[64] = "";
        entryTextOf(GetMenu(hwnd), HMENU(WORD(wParam)), text, sizeof text);
        logLine(std::string("popup ") + text);
        // Paste is decided afresh whenever the Edit menu opens, since other programs can change
        // the clipboard in between. This replaces the grayed state buildMenu gave it.
        if (HMENU(WORD(wParam)) == g_edit)
            EnableMenuItem(g_edit, kPaste, IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_GRAYED);
        return 0;
    }
    case WM_MEASUREITEM: {
        // itemData is the index into kRows that buildWindow passed with LB_ADDSTRING. Row 4, "
        // Baker, Cy", gets height 0 and so takes no space, while its folder in row 3 stays visible
        // at 20 pixels. Other contacts get 17.
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Rows of folder B are closed: height 0.
        mis->itemHeight = (mis->itemData == 4) ? 0 : (kRows[mis->itemData][0] == 'F' ? 20 : 17);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // An owner-drawn list that is empty but has the focus asks for item -1. Only the focus
        // frame is drawn then, because itemData names no row of kRows.
        if (dis->itemID == UINT(-1)) {
            DrawFocusRect(dis->hDC, &dis->rcItem);
            return TRUE;
        }
        bool selected = dis->itemState & ODS_SELECTED;
        const char* text = kRows[dis->itemData];
        bool folder = text[0] == 'F';
        // The whole row is filled first, which wipes the old text, highlight and focus frame.
        // DrawFocusRect inverts pixels, so drawing it over a leftover frame would erase it instead
        // of showing it.
        FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // Without this TextOut would paint its own background box behind the letters, over the
        // highlight colour.
        SetBkMode(dis->hDC, TRANSPARENT);
        SetTextColor(dis->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                           : folder ? COLOR_WINDOWTEXT
                                                    : COLOR_BTNSHADOW));
        TextOut(dis->hDC, dis->rcItem.left + 4, dis->rcItem.top + 1, text, lstrlen(text));
        if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &dis->rcItem);
        return TRUE;
    }
    // This is the 16-bit message layout: wParam is the id, the low word of lParam the control's
    // window and the high word its notification code.
    case WM_COMMAND: {
        char line[80];
        wsprintf(line, "WM_COMMAND id %u code %u", unsigned(wParam), unsigned(HIWORD(DWORD(lParam))));
        SetWindowText(g_status, line);
        // A menu choice has both words 0. Notifications from the lists and combo boxes carry a
        // window in the low word, so they reach the status line but not the log.
        if (HIWORD(DWORD(lParam)) == 0 && !LOWORD(DWORD(lParam))) logLine("command " + std::to_string(unsigned(wParam)));
        // DestroyWindow leads to WM_DESTROY, whose PostQuitMessage makes GetMessage return 0 and
        // ends the loop in main.
        if (wParam == kExit) DestroyWindow(hwnd);
        if (wParam == kCopy && OpenClipboard(hwnd)) {
            EmptyClipboard();
            // The text needs 10 bytes with its terminating zero, so 16 are enough; a longer text
            // needs a larger block.
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
            lstrcpy(static_cast<char*>(GlobalLock(block)), "menusdemo");
            GlobalUnlock(block);
            // The clipboard owns the block from here on, so it is unlocked beforehand and not
            // freed here.
            SetClipboardData(CF_TEXT, HANDLE(block.value()));
            CloseClipboard();
        }
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Builds from the leaves up, because a popup must exist before an entry can refer to it. Attached
// popups belong to their parent menu, and the bar to the window it is given to, so nothing here is
// destroyed by hand.
HMENU buildMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenu(file, MF_STRING, kSave, "&Save\tF2");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kExit, "E&xit");
    g_edit = CreatePopupMenu();
    AppendMenu(g_edit, MF_STRING, kCut, "Cut Text\tCtrl+X");
    AppendMenu(g_edit, MF_STRING, kCopy, "&Copy Text\tCtrl+C");
    AppendMenu(g_edit, MF_STRING | MF_GRAYED, kPaste, "&Paste Text\tCtrl+V");
    AppendMenu(g_edit, MF_SEPARATOR, 0, nullptr);
    HMENU marked = CreatePopupMenu();
    AppendMenu(marked, MF_STRING | MF_CHECKED, kMarkAll, "&Mark All");
    AppendMenu(marked, MF_STRING, kMarkNone, "&Unmark All");
    // Must stay the last entry of the Edit menu: the screenshot run reaches it with a single Up
    // key that wraps around from the top.
    AppendMenu(g_edit, MF_POPUP, marked.value(), "&All Marked Records");
    HMENU record = CreatePopupMenu();
    AppendMenu(record, MF_STRING, kNext, "&Next\tCtrl+N");
    AppendMenu(record, MF_STRING, kFind, "&Find...\tCtrl+F");
    AppendMenu(record, MF_STRING | MF_GRAYED, kFindNext, "F&ind Next...\tF3");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file.value(), "&File");
    AppendMenu(bar, MF_POPUP, g_edit.value(), "&Edit");
    AppendMenu(bar, MF_POPUP, record.value(), "&Record");
    return bar;
}

HWND buildWindow() {
    WNDCLASS wc;
    wc.lpfnWndProc = mainProc;
    // A class background may be a system colour index plus 1 in place of a real brush; the 1 keeps
    // colour 0 distinct from no brush at all.
    wc.hbrBackground = HBRUSH(WORD(COLOR_BTNFACE + 1));
    wc.lpszClassName = "MenusDemo";
    RegisterClass(&wc);
    HWND main = CreateWindow("MenusDemo", "Lists and menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 560,
                             330, HWND(), buildMenu(), HINSTANCE(), nullptr);
    // For a child window the menu argument holds its id, which GetDlgItem and WM_COMMAND use
    // later.
    HWND list = CreateWindow("ListBox", "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                 LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT,
                             10, 10, 170, 150, main, HMENU(WORD(kList)), HINSTANCE(), nullptr);
    // The list is owner-drawn and has no LBS_HASSTRINGS, so it stores the number itself as the
    // row's item data instead of reading it as a string pointer. mainProc gets it back when it
    // measures and draws.
    for (DWORD i = 0; i < sizeof kRows / sizeof kRows[0]; ++i)
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(i));
    SendMessage(list, LB_SETCURSEL, 2, 0);
    HWND sorted =
        CreateWindow("ListBox", "",
                     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_EXTENDEDSEL,
                     190, 10, 150, 150, main, HMENU(WORD(kSorted)), HINSTANCE(), nullptr);
    for (const char* s : {"Zurich", "Amsterdam", "Oslo", "Berlin", "Madrid", "Lisbon", "Dublin", "Vienna",
                          "Prague", "Rome", "Paris"})
        SendMessage(sorted, LB_ADDSTRING, 0, LPARAM(s));
    // Positions count in sorted order, not in the order of adding: 1 to 3 are Berlin, Dublin and
    // Lisbon.
    SendMessage(sorted, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
    // The height of 140 covers the dropped list as well as the closed box.
    HWND combo = CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 350, 10, 180, 140,
                              main, HMENU(WORD(kCombo)), HINSTANCE(), nullptr);
    for (const char* s : {"All Categories", "Business", "Family", "Friends", "Suppliers"})
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(s));
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    HWND drop = CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, 350, 60, 180,
                             140, main, HMENU(WORD(kDropDown)), HINSTANCE(), nullptr);
    for (const char* s : {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"})
        SendMessage(drop, CB_ADDSTRING, 0, LPARAM(s));
    SendMessage(drop, CB_SETCURSEL, 2, 0);
    g_status = CreateWindow("Static", "Alt or F10 enters the menu bar", WS_CHILD | WS_VISIBLE, 10, 175, 520,
                            20, main, HMENU(), HINSTANCE(), nullptr);
    SetFocus(list);
    return main;
}

// FVIRTKEY makes the letters key codes, so Ctrl+O works with or without Caps Lock. The ids equal
// those of the menu entries, which lets mainProc treat both alike.
const ACCEL kAccelerators[] = {{FVIRTKEY | FCONTROL, 'O', kOpen}, {FVIRTKEY, VK_F2, kSave},
                               {FVIRTKEY | FCONTROL, 'C', kCopy}, {FVIRTKEY | FCONTROL, 'V', kPaste},
                               {FVIRTKEY | FCONTROL, 'N', kNext}, {FVIRTKEY, VK_F3, kFindNext}};

} // namespace

int main(int argc, char** argv) {
    bool screenshot = argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0;
    if (argc >= 3 && std::strcmp(argv[1], "--log") == 0 && !(g_log = std::fopen(argv[2], "w"))) {
        std::fprintf(stderr, "menusdemo: cannot write %s\n", argv[2]);
        return 2;
    }
    // Has to come before buildWindow so that the windows are created on the test display.
    if (screenshot) testdisplay::install(800, 480);
    HWND main = buildWindow();
    HACCEL accel = CreateAcceleratorTable(kAccelerators, int(sizeof kAccelerators / sizeof kAccelerators[0]));
    if (screenshot) {
        testdisplay::pumpUntilIdle();
        HWND combo = GetDlgItem(main, kCombo);
        RECT r;
        GetWindowRect(combo, &r);
        // Five pixels in from the top right corner lies on the arrow button, so the click opens
        // the list.
        testdisplay::click(r.right - 5, r.top + 5); // drop the combo's list
        testdisplay::pressKey(VK_DOWN);
        std::string comboShot = argv[2];
        // Turns "out.png" into "out-combo.png"; a name without the ending, such as "shot", becomes
        // "shot-combo.png".
        if (comboShot.size() > 4 && comboShot.compare(comboShot.size() - 4, 4, ".png") == 0)
            comboShot.resize(comboShot.size() - 4);
        testdisplay::saveScreenPng((comboShot + "-combo.png").c_str());
        // Closes the dropped list so that the next keys go to the menu bar.
        testdisplay::pressKey(VK_ESCAPE);
        testdisplay::pressKey('E', testdisplay::Alt); // the Edit menu
        testdisplay::pressKey(VK_UP);                 // wraps to the cascade entry
        testdisplay::pressKey(VK_RIGHT);              // opens it
        BOOL ok = testdisplay::saveScreenPng(argv[2]);
        return ok ? 0 : 1;
    }
    demo::sayWhatToTry("menusdemo",
                       "open the menus with the mouse or Alt+E, try Ctrl+C, pick rows of the lists "
                       "and drop the combo boxes; close the window to end");
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // A key that matches an accelerator has already been sent as WM_COMMAND. Dispatching it
        // too would also hand it to the focused control.
        if (TranslateAccelerator(main, accel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DestroyAcceleratorTable(accel);
    if (g_log) std::fclose(g_log);
    return 0;
}
