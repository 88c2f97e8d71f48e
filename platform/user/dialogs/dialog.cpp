// The dialog manager: the dialog class "#32770", DefDlgProc, dialogs made from templates
// (modal and modeless), EndDialog, the modal loop and the dialog item helpers.
//
// The dialog procedure is kept in the window's DWL_DLGPROC long; the manager's own state (font,
// default button, saved focus, modal run) lives in a table by handle and goes with WM_NCDESTROY.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/strings.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace user::dialogs {

namespace {

// Builds dialogs from parsed templates and runs the modal ones. The creating functions meet in
// createFromTemplate, which makes the window, its state entry and its controls and then sends
// WM_INITDIALOG; modal calls go on to runModalLoop. DefDlgProc offers a message to the dialog
// procedure first and then to defaultHandling. The table below is keyed by handle value: an entry
// appears once CreateWindowEx has returned and goes in WM_NCDESTROY, so stateOf can give null on
// either side of that. EndDialog marks a running loop as ended, and the loop destroys the window.
std::unordered_map<WORD, DialogState>& states() {
    static std::unordered_map<WORD, DialogState> table;
    return table;
}

// A local static is built on first use, so a hook can be set during start-up. An empty function
// means no hook.
std::function<void(HWND)>& idleHook() {
    static std::function<void(HWND)> hook;
    return hook;
}

// Judges by the control's own WM_GETDLGCODE answer, not by its style, and takes the first match in
// keyboard order.
HWND findDefaultLookButton(HWND dialog) {
    for (HWND c : controlsInOrder(dialog))
        if (dialogCode(c) & DLGC_DEFPUSHBUTTON) return c;
    return HWND();
}

bool isPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void setButtonLook(HWND button, DWORD buttonStyle) { SendMessage(button, BM_SETSTYLE, buttonStyle, TRUE); }

// Keeps the default look on one button. With OK as default, moving the focus to Cancel gives
// Cancel the look and takes it from OK; moving on to an edit field gives it back to OK. The stored
// default id does not change on the way.
void updateDefaultButton(HWND dialog, HWND newFocus) {
    DialogState* st = stateOf(dialog);
    HWND shown = findDefaultLookButton(dialog);
    if (newFocus && isPushButton(dialogCode(newFocus))) {
        if (shown == newFocus) return;
        if (shown) setButtonLook(shown, BS_PUSHBUTTON);
        setButtonLook(newFocus, BS_DEFPUSHBUTTON);
        return;
    }
    (void)st;
    // Asked by message, not read from the state, so that the dialog procedure can give its own
    // answer.
    const DWORD defId = DWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
    HWND def = HIWORD(defId) == DC_HASDEFID ? controlById(dialog, LOWORD(defId)) : HWND();
    if (shown == def) return;
    if (shown) setButtonLook(shown, BS_PUSHBUTTON);
    // A control that does not report itself as a plain push button is not restyled, even when its
    // id is the default.
    if (def && (dialogCode(def) & DLGC_UNDEFPUSHBUTTON)) setButtonLook(def, BS_DEFPUSHBUTTON);
}

// The saved control may have been destroyed or moved elsewhere since, so it must still be inside
// the dialog; otherwise the first tab stop takes the focus.
void restoreFocus(HWND dialog) {
    DialogState* st = stateOf(dialog);
    HWND target = st ? st->savedFocus : HWND();
    if (!target || !IsWindow(target) || !IsChild(dialog, target)) target = GetNextDlgTabItem(dialog, HWND(), FALSE);
    if (target) setDialogFocus(dialog, target);
}

// Sent to the dialog itself, so its procedure can choose the background. A zero answer means the
// window colour.
HBRUSH dialogBrush(HWND dialog, HDC dc) {
    LRESULT brush = SendMessage(dialog, WM_CTLCOLOR, dc.value(), MAKELPARAM(dialog.value(), CTLCOLOR_DLG));
    return brush ? HBRUSH(WORD(brush)) : GetSysColorBrush(COLOR_WINDOW);
}

// What the dialog does when its procedure leaves a message to it.
LRESULT defaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive while CreateWindowEx is still running, which is why the uses
    // below test it.
    DialogState* st = stateOf(dialog);
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc{WORD(wParam)};
        RECT r;
        GetClientRect(dialog, &r);
        FillRect(dc, &r, dialogBrush(dialog, dc));
        return TRUE;
    }
    // Closing becomes a press of Cancel, and a disabled Cancel refuses it with a beep. The command
    // is posted, so it runs after this message is finished. Without a Cancel button IDCANCEL is
    // still posted, with a zero control handle.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value(), BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(DWORD(wParam)) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // The focus is remembered only if it is inside the dialog, so that activation can
            // return it there.
            if (st && focus && IsChild(dialog, focus)) st->savedFocus = focus;
        } else if (!IsIconic(dialog)) {
            restoreFocus(dialog);
        }
        return 0;
    // The dialog window does not keep the focus for itself but hands it to a control.
    case WM_SETFOCUS: restoreFocus(dialog); return 0;
    case WM_KILLFOCUS: return 0;
    // Zero means no default button. For id 1 the answer has 1 in the low word and DC_HASDEFID in
    // the high word.
    case DM_GETDEFID: return st && st->defaultId ? LRESULT(MAKELONG(WORD(st->defaultId), DC_HASDEFID)) : 0;
    case DM_SETDEFID: {
        if (!st) return FALSE;
        HWND old = st->defaultId ? GetDlgItem(dialog, st->defaultId) : HWND();
        HWND neu = GetDlgItem(dialog, int(wParam));
        // The old button gives up the look before the new one takes it, and only buttons that now
        // have the opposite look are touched.
        if (old && old != neu && (dialogCode(old) & DLGC_DEFPUSHBUTTON)) setButtonLook(old, BS_PUSHBUTTON);
        if (neu && (dialogCode(neu) & DLGC_UNDEFPUSHBUTTON)) setButtonLook(neu, BS_DEFPUSHBUTTON);
        st->defaultId = int(wParam);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word says that wParam is the control itself; otherwise wParam is the
        // direction, nonzero meaning backwards.
        if (LOWORD(DWORD(lParam))) {
            target = HWND(WORD(wParam));
        } else {
            // The focus may be in a window nested inside a control, and tabbing must start from
            // the control.
            HWND from = dialogChildOf(dialog, GetFocus());
            target = GetNextDlgTabItem(dialog, from, wParam != 0);
        }
        if (target) setDialogFocus(dialog, target);
        return 0;
    }
    case WM_GETFONT: return st ? LRESULT(st->font.value()) : 0;
    case WM_SETFONT:
        if (st) st->font = HFONT(WORD(wParam));
        return 0;
    case WM_CHARTOITEM:
    // -1 leaves the key to the list box's own handling.
    case WM_VKEYTOITEM: return -1;
    case WM_INITDIALOG: return TRUE;
    // Last message of the dialog: an owned font is deleted, and a running modal loop is told to
    // stop even if EndDialog was never called. After the erase, pointers from stateOf for this
    // dialog are dead.
    case WM_NCDESTROY: {
        auto it = states().find(dialog.value());
        if (it != states().end()) {
            if (it->second.ownsFont && it->second.font) DeleteObject(it->second.font);
            if (it->second.modal) it->second.modal->ended = true;
            states().erase(it);
        }
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

HFONT createDialogFont(const platform::DialogTemplate& t, bool& owns) {
    owns = false;
    if (t.fontName.empty()) return HFONT(GetStockObject(SYSTEM_FONT));
    HDC screen = GetDC(HWND());
    // Adding 36 before dividing by 72 rounds to the nearest pixel: 8 points at 96 dpi give -(768 +
    // 36) / 72 = -11. The negative sign asks for character height, not cell height.
    int height = -(t.pointSize * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72;
    ReleaseDC(HWND(), screen);
    // The dialog fonts of this system's time are bold.
    HFONT font = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                            t.fontName.c_str());
    if (!font) return HFONT(GetStockObject(SYSTEM_FONT));
    // Set only for a font made here; the stock font of the other returns must not be deleted.
    owns = true;
    return font;
}

// The template's menu or class may be an ordinal, written "#n".
LPCSTR nameOrOrdinal(const std::string& s) {
    // "#32770" gives the ordinal 32770. A plain name comes back as a pointer into the string, so
    // it lasts only as long as the string is alive and unchanged.
    if (s.size() > 1 && s[0] == '#') return MAKEINTRESOURCE(WORD(std::atoi(s.c_str() + 1)));
    return s.c_str();
}

} // namespace

// The pointer stays good while other dialogs are added, but not past this dialog's WM_NCDESTROY.
// Look it up again after sending a message that could destroy the dialog.
DialogState* stateOf(HWND dialog) {
    auto it = states().find(dialog.value());
    return it == states().end() ? nullptr : &it->second;
}

// Returns a list of its own, so callers can send messages while walking it even if the children
// change. A registered keyboard layout decides the order when there is one.
std::vector<HWND> controlsInOrder(HWND dialog) {
    std::vector<HWND> out;
    Window* w = windowOrNull(dialog);
    if (!w) return out;
    if (const platform::dialogs::KeyboardLayout* layout = keyboardLayoutOf(dialog))
        return layout->controls(dialog);
    // Children are kept topmost first, and each new one goes below its siblings.
    out = w->children;
    return out;
}

// Climbs from the window towards the dialog. With a keyboard layout it stops at the first window
// the layout lists, which may sit inside a frame; without one it stops at the dialog's direct
// child, so the edit field inside a combo box gives the combo box. A window outside the dialog
// gives null.
HWND dialogChildOf(HWND dialog, HWND hwnd) {
    if (keyboardLayoutOf(dialog)) {
        const std::vector<HWND> controls = controlsInOrder(dialog);
        for (Window* w = windowOrNull(hwnd); w && w->isChild(); w = windowOrNull(w->parent))
            if (std::find(controls.begin(), controls.end(), w->hwnd) != controls.end()) return w->hwnd;
        return HWND();
    }
    for (Window* w = windowOrNull(hwnd); w; w = windowOrNull(w->parent)) {
        if (!w->isChild()) return HWND();
        if (w->parent == dialog) return w->hwnd;
    }
    return HWND();
}

// GetDlgItem sees direct children, while a layout may also list controls nested in frames, so
// those are searched through the layout.
HWND controlById(HWND dialog, int id) {
    if (!keyboardLayoutOf(dialog)) return GetDlgItem(dialog, id);
    for (HWND c : controlsInOrder(dialog))
        if (GetDlgCtrlID(c) == id) return c;
    return HWND();
}

// A null control has no flags. The key and message let a control decide for the very key being
// handled.
LRESULT dialogCode(HWND control, WPARAM key, MSG* msg) {
    if (!control) return 0;
    return SendMessage(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg));
}

void setDialogFocus(HWND dialog, HWND control) {
    // A dialog not yet shown cannot take the focus: it goes there when the dialog is activated.
    if (DialogState* st = stateOf(dialog)) st->savedFocus = control;
    updateDefaultButton(dialog, control);
    SetFocus(control);
    const platform::dialogs::KeyboardLayout* layout = keyboardLayoutOf(dialog);
    // 0 to 0xFFFF selects the whole text, so typing replaces it. A layout can turn this off.
    if ((!layout || layout->selectText) && (dialogCode(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// The check state changes before WM_COMMAND is sent, so the receiver already reads the new state.
void clickButton(HWND dialog, HWND control) {
    DWORD style = DWORD(GetWindowLong(control, GWL_STYLE));
    // Button styles mean something only to a control that says it is a button.
    if (dialogCode(control) & DLGC_BUTTON) {
        DWORD type = style & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX) {
            SendMessage(control, BM_SETCHECK, SendMessage(control, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
        } else if (type == BS_AUTO3STATE) {
            // Cycles 0, 1, 2 and back to 0.
            SendMessage(control, BM_SETCHECK, (SendMessage(control, BM_GETCHECK, 0, 0) + 1) % 3, 0);
        } else if (type == BS_AUTORADIOBUTTON) {
            // Every other auto radio button of the group goes off.
            HWND c = control;
            // The walk normally ends when it comes round to the starting button; the limit ends it
            // if the group order never leads back.
            for (int guard = 0; guard < 512; ++guard) {
                c = GetNextDlgGroupItem(dialog, c, FALSE);
                if (!c || c == control) break;
                if ((DWORD(GetWindowLong(c, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessage(c, BM_SETCHECK, 0, 0);
            }
            SendMessage(control, BM_SETCHECK, 1, 0);
        }
    }
    // The button's parent hears of it: the dialog, or the frame the button sits in.
    SendMessage(GetParent(control), WM_COMMAND, WPARAM(GetDlgCtrlID(control)),
                MAKELPARAM(control.value(), BN_CLICKED));
}

// Returns the result given to EndDialog, or -1 when the dialog has no state or the loop stops
// without being ended. The ModalRun lives on this stack frame and is reachable through the state
// while the loop runs, which is how EndDialog and WM_NCDESTROY stop it.
int runModalLoop(HWND dialog, HWND owner, bool taskModal, WPARAM idleKind) {
    DialogState* st = stateOf(dialog);
    if (!st) return -1;
    ModalRun run;
    st->modal = &run;

    std::vector<HWND> disabled;
    auto disable = [&](HWND w) {
        // Only windows that were enabled are recorded, so a window disabled before the dialog
        // stays disabled afterwards.
        if (w && w != dialog && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    };
    disable(owner);
    if (taskModal) {
        std::vector<HWND> tops = topLevelWindows(); // disabling may change the stacking order
        for (HWND t : tops) disable(t);
    }

    DWORD style = DWORD(GetWindowLong(dialog, GWL_STYLE));
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
    // A focus already set inside the dialog, for instance by WM_INITDIALOG, is left where it is.
    if (!IsChild(dialog, GetFocus())) restoreFocus(dialog);
    UpdateWindow(dialog);

    bool quit = false;
    int quitCode = 0;
    while (!run.ended && IsWindow(dialog)) {
        MSG msg;
        // An empty queue is the idle moment: the owner gets WM_ENTERIDLE, then the hook runs.
        // Either may end the dialog, so that is checked again before waiting.
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (owner && !(style & DS_NOIDLEMSG)) SendMessage(owner, WM_ENTERIDLE, idleKind, LPARAM(dialog.value()));
            if (idleHook()) idleHook()(dialog);
            if (run.ended || !IsWindow(dialog)) break;
            // The idle work may have queued something, so the loop sleeps only if the queue is
            // still empty.
            if (!PeekMessage(nullptr, HWND(), 0, 0, PM_NOREMOVE)) WaitMessage();
            continue;
        }
        // The quit is meant for the program's outer loop. It is held until the windows are
        // restored and then posted again below.
        if (msg.message == WM_QUIT) {
            quit = true;
            quitCode = int(msg.wParam);
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner comes back before the dialog goes, so that the activation returns to it.
    for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    // The state may have gone with the window, so it is looked up anew; the pointer must not
    // outlive the local run.
    if (DialogState* again = stateOf(dialog)) again->modal = nullptr;
    int result = run.ended ? run.result : -1;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    if (quit) PostQuitMessage(quitCode);
    return result;
}

// Makes the dialog window and its controls, and runs WM_INITDIALOG; the dialog is shown when the
// template says WS_VISIBLE and `forceHidden` is off.
HWND createFromTemplate(HINSTANCE instance, const platform::DialogTemplate& t, HWND owner, DLGPROC proc,
                        LPARAM param, bool forceHidden) {
    bool ownsFont = false;
    HFONT font = createDialogFont(t, ownsFont);
    // Measured from the dialog's own font, so the layout grows with it. MapDialogRect later uses
    // the same units from the state.
    SIZE units = platform::dialogs::baseUnits(font);

    // The DS_ bits matter only to this function and would be misread as window styles. WS_VISIBLE
    // is held back until the controls exist and WM_INITDIALOG has run.
    DWORD style = t.style & ~(DS_SETFONT | DS_ABSALIGN | DS_SYSMODAL | DS_LOCALEDIT | DS_MODALFRAME | DS_NOIDLEMSG |
                              DS_CENTER | WS_VISIBLE);
    DWORD exStyle = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    if ((style & WS_CHILD) == 0) style |= WS_POPUP;
    if ((t.style & DS_MODALFRAME) && !(style & WS_CAPTION)) style |= WS_DLGFRAME;
    HWND ownerTop = owner;
    // A popup is owned by a top-level window, so a child given as owner is replaced by its
    // top-level window. A child dialog keeps the parent it was given.
    if (Window* ow = windowOrNull(owner)) ownerTop = (style & WS_CHILD) ? owner : topLevelOf(*ow).hwnd;

    RECT r;
    // Four horizontal units are one average character width and eight vertical units one character
    // height. With base units of 8 by 16, x = 10 gives 20 pixels and y = 10 gives 20.
    r.left = SHORT(t.x * units.cx / 4);
    r.top = SHORT(t.y * units.cy / 8);
    r.right = SHORT(r.left + t.cx * units.cx / 4);
    r.bottom = SHORT(r.top + t.cy * units.cy / 8);
    bool hasMenu = !t.menu.empty();
    // The template measures the client area. Growing the rectangle by the frame also moves left
    // and top outwards, so the client area lands on the template's position.
    AdjustWindowRectEx(&r, style, hasMenu, exStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    // Template positions are relative to the owner's client area unless DS_ABSALIGN.
    int x = r.left, y = r.top;
    if (!(style & WS_CHILD)) {
        if (ownerTop && !(t.style & DS_ABSALIGN)) {
            POINT origin{0, 0};
            ClientToScreen(ownerTop, &origin);
            x += origin.x;
            y += origin.y;
        }
        if (t.style & DS_CENTER) {
            RECT area{0, 0, SHORT(GetSystemMetrics(SM_CXSCREEN)), SHORT(GetSystemMetrics(SM_CYSCREEN))};
            // A hidden or minimized owner is no use for centring, so the screen stays the area
            // then. On a 640 pixel screen a dialog 300 wide starts at 170.
            if (ownerTop && IsWindowVisible(ownerTop) && !IsIconic(ownerTop)) GetWindowRect(ownerTop, &area);
            x = area.left + (area.right - area.left - width) / 2;
            y = area.top + (area.bottom - area.top - height) / 2;
        }
        // Keeps the dialog on the screen. The inner maximum makes the upper bound 0 for a dialog
        // larger than the screen, which then starts at the top left corner.
        x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
        y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    }

    // FIXME: a template's menu needs the menu manager's LoadMenu; the room for the bar is kept.
    HMENU menu;
    LPCSTR className = t.className.empty() ? WC_DIALOG : nameOrOrdinal(t.className);
    HWND dialog = CreateWindowEx(exStyle, className, t.caption.c_str(), style, x, y, width, height, ownerTop, menu,
                                 instance, nullptr);
    if (!dialog) {
        // No state entry owns the font yet, so it is deleted by hand.
        if (ownsFont) DeleteObject(font);
        return HWND();
    }
    // From here the entry owns the font, and destroying the dialog is enough to release it.
    DialogState& st = states()[dialog.value()];
    st.font = font;
    st.ownsFont = ownsFont;
    st.units = units;
    // Set after creation, so the procedure does not see the creation messages; it gets WM_SETFONT
    // before WM_INITDIALOG.
    SetWindowLongPtr(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    SendMessage(dialog, WM_SETFONT, font.value(), FALSE);
    // WM_SETFONT of the dialog procedure must not lose our font.
    if (DialogState* s = stateOf(dialog)) s->font = font;

    for (const platform::DialogItem& item : t.items) {
        // The far edges are converted as positions, not as sizes, so that neighbours meet. With a
        // base width of 7, an item at x = 1 with cx = 2 ends at 21 / 4 = 5, exactly where an item
        // at x = 3 begins.
        RECT ir{SHORT(item.x * units.cx / 4), SHORT(item.y * units.cy / 8),
                SHORT((item.x + item.cx) * units.cx / 4), SHORT((item.y + item.cy) * units.cy / 8)};
        DWORD itemStyle = (item.style | WS_CHILD) & ~WS_POPUP;
        LPCSTR itemClass = nameOrOrdinal(item.className);
        LPCSTR text = item.text.c_str();
        HWND control = CreateWindowEx(0, itemClass, text, itemStyle, ir.left, ir.top, ir.right - ir.left,
                                      ir.bottom - ir.top, dialog, HMENU(WORD(item.id)), instance, nullptr);
        if (!control) {
            // A control of a class that does not exist spoils the whole dialog, as classic.
            DestroyWindow(dialog);
            return HWND();
        }
        // The controls share the dialog's font handle, which lasts until the dialog's
        // WM_NCDESTROY.
        SendMessage(control, WM_SETFONT, font.value(), FALSE);
    }
    // Taken from the template's default button before WM_INITDIALOG, so that the procedure can
    // still change it with DM_SETDEFID.
    if (HWND def = findDefaultLookButton(dialog)) st.defaultId = GetDlgCtrlID(def);

    HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    // The first tab stop goes along as wParam. A nonzero answer asks for the focus to be put
    // there; zero means the procedure has placed it.
    LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first.value(), param);
    // The procedure may have destroyed the dialog during initialization.
    if (!IsWindow(dialog)) return HWND();
    DialogState* after = stateOf(dialog);
    if (setFocus && first && IsWindow(first)) setDialogFocus(dialog, first);
    else if (setFocus && !first) SetFocus(dialog);
    // Ended during WM_INITDIALOG: the dialog is returned without being shown, and a modal caller
    // then collects the result and destroys it.
    if (after && after->endedModeless) return dialog;
    if ((t.style & WS_VISIBLE) && !forceHidden) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (GetActiveWindow() == dialog && !IsChild(dialog, GetFocus())) restoreFocus(dialog);
        UpdateWindow(dialog);
    }
    return dialog;
}

// The template is parsed into a value of its own, so the resource is unlocked and freed before the
// dialog is made.
std::optional<platform::DialogTemplate> templateFromResource(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResource(instance, name, RT_DIALOG);
    if (!info) return std::nullopt;
    HGLOBAL block = LoadResource(instance, info);
    if (!block) return std::nullopt;
    auto* bytes = static_cast<const BYTE*>(LockResource(block));
    std::optional<platform::DialogTemplate> t = platform::DialogTemplate::parse(bytes, SizeofResource(instance, info));
    GlobalUnlock(block);
    FreeResource(block);
    return t;
}

// The block is locked just for the parsing and stays the caller's; its size bounds the reading.
std::optional<platform::DialogTemplate> templateFromBlock(HGLOBAL block) {
    auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes) return std::nullopt;
    std::optional<platform::DialogTemplate> t = platform::DialogTemplate::parse(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return t;
}

// Bytes handed by pointer carry no size; the reader stops at the template's own end.
std::optional<platform::DialogTemplate> templateFromPointer(const void* bytes) {
    return platform::DialogTemplate::parse(static_cast<const BYTE*>(bytes), std::size_t(1) << 20);
}

// -1 reports a template that could not be read or a dialog that could not be made. The dialog is
// created hidden, since the modal loop shows it.
int modalFromTemplate(HINSTANCE instance, const std::optional<platform::DialogTemplate>& t, HWND owner, DLGPROC proc,
                      LPARAM param) {
    if (!t) return -1;
    HWND ownerTop = owner;
    // The top-level window is the one to disable; disabling a child alone would leave the rest of
    // the owner usable.
    if (Window* ow = windowOrNull(owner)) ownerTop = topLevelOf(*ow).hwnd;
    HWND dialog = createFromTemplate(instance, *t, ownerTop, proc, param, true);
    if (!dialog) return -1;
    DialogState* st = stateOf(dialog);
    if (st && st->endedModeless) {
        // EndDialog during WM_INITDIALOG: the dialog never shows.
        int result = st->modal ? st->modal->result : 0;
        DestroyWindow(dialog);
        return result;
    }
    return runModalLoop(dialog, ownerTop, false, MSGF_DIALOGBOX);
}

} // namespace user::dialogs

using namespace user;
using namespace user::dialogs;

namespace platform::dialogs {

void setIdleHook(std::function<void(HWND)> hook) { idleHook() = std::move(hook); }

// A null font means the system font. The lower bound of 1 keeps later conversions from collapsing
// to zero size.
SIZE baseUnits(HFONT font) {
    HDC dc = GetDC(HWND());
    HFONT old = SelectObject(dc, font ? font : HFONT(GetStockObject(SYSTEM_FONT)));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    SIZE s{SHORT(std::max<int>(1, tm.tmAveCharWidth)), SHORT(std::max<int>(1, tm.tmHeight))};
    return s;
}

} // namespace platform::dialogs

namespace user::controls {

void registerDialogClass() {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProc;
    // Room for the procedure and the message result that DefDlgProc keeps in the window.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

} // namespace user::controls

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWL_DLGPROC));
    if (proc) {
        // Cleared before the call, so an answer left by an earlier message is not returned for
        // this one.
        SetWindowLongPtr(dialog, DWL_MSGRESULT, 0);
        BOOL handled = proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and then its window longs can no longer be
        // read.
        if (!IsWindow(dialog)) return handled;
        // FALSE from WM_INITDIALOG: the procedure set the focus itself.
        if (message == WM_INITDIALOG) return handled;
        if (handled) {
            // These messages answer through the return value itself, such as the brush of
            // WM_CTLCOLOR; for the others a nonzero return only means handled, and the answer is
            // in DWL_MSGRESULT.
            switch (message) {
            case WM_CTLCOLOR:
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_QUERYDRAGICON:
            case WM_INITDIALOG: return handled;
            // Goes on to the default handling even when handled, because the state and its font
            // are released there.
            case WM_NCDESTROY: break;
            default: return GetWindowLongPtr(dialog, DWL_MSGRESULT);
            }
        }
    }
    return defaultHandling(dialog, message, wParam, lParam);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    return modalFromTemplate(instance, templateFromResource(instance, templateName), owner, proc, param);
}

int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc, LPARAM param) {
    return modalFromTemplate(instance, templateFromBlock(dialogTemplate), owner, proc, param);
}

int DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc, LPARAM param) {
    return modalFromTemplate(instance, templateFromPointer(dialogTemplate), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    std::optional<platform::DialogTemplate> t = templateFromResource(instance, templateName);
    // A modeless dialog has no loop here: the caller's message loop has to pass its messages to
    // IsDialogMessage for the keyboard handling.
    return t ? createFromTemplate(instance, *t, owner, proc, param, false) : HWND();
}

HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc) {
    return CreateDialogIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param) {
    std::optional<platform::DialogTemplate> t = templateFromPointer(dialogTemplate);
    return t ? createFromTemplate(instance, *t, owner, proc, param, false) : HWND();
}

// With a modal loop running this only marks the run, so the procedure finishes its message and the
// loop then destroys the dialog.
void EndDialog(HWND dialog, int result) {
    DialogState* st = stateOf(dialog);
    if (!st) return;
    if (st->modal) {
        st->modal->result = result;
        st->modal->ended = true;
        return;
    }
    // Not in a loop (yet): WM_INITDIALOG of a modal dialog, or a modeless dialog.
    st->endedModeless = true;
    // Static, because the state keeps a pointer to it after this function returns;
    // modalFromTemplate reads the result through it.
    static ModalRun early;
    early.result = result;
    early.ended = true;
    st->modal = &early;
    ShowWindow(dialog, SW_HIDE);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    // A missing control leaves an empty string and the result 0.
    buffer[0] = 0;
    return int(SendDlgItemMessage(dialog, id, WM_GETTEXT, WPARAM(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

// Only the low 16 bits count: 65535 is written as "-1" when signed and as "65535" when not.
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    if (isSigned) wsprintf(text, "%d", int(SHORT(WORD(value))));
    else wsprintf(text, "%u", unsigned(WORD(value)));
    SetDlgItemText(dialog, id, text);
}

// Zero is both a valid number and the failure answer; only `translated` tells them apart. Spaces
// and tabs around the number are accepted, an empty text is not.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    // In an unsigned field the minus is not skipped, so "-5" fails at the digit test below.
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // 70000 lies beyond both 16-bit ranges. Stopping here keeps a long row of digits from
        // overflowing.
        if (value > 70000) return 0;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return 0; // trailing characters: not a number
    if (negative) value = -value;
    // Tested after the sign is applied, so "-32768" passes and "32768" fails when signed.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return UINT(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // Zero for a missing control looks the same as a control answering zero.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }

// Ids in the range without a control are skipped, so the numbering may have gaps. If checkId lies
// outside the range, the whole group ends up unchecked.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        if (GetDlgItem(dialog, id)) CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

void MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect) return;
    DialogState* st = stateOf(dialog);
    // A window without dialog state is measured with the system font. With units of 8 by 16, left
    // = 4 becomes 8 and top = 8 becomes 16.
    SIZE u = st ? st->units : platform::dialogs::baseUnits(HFONT());
    rect->left = SHORT(rect->left * u.cx / 4);
    rect->right = SHORT(rect->right * u.cx / 4);
    rect->top = SHORT(rect->top * u.cy / 8);
    rect->bottom = SHORT(rect->bottom * u.cy / 8);
}

// These are the system font's units, width in the low word and height in the high word; a dialog
// with its own font may differ, and MapDialogRect accounts for that.
DWORD GetDialogBaseUnits() {
    SIZE u = platform::dialogs::baseUnits(HFONT());
    return MAKELONG(WORD(u.cx), WORD(u.cy));
}
