// Private to the form files of the host run time: a form's state, and what they share about the
// program's forms. forms.cpp holds the form window and loading, showing and the properties;
// form_menus.cpp the menus; form_keyboard.cpp the keyboard path; program_forms.cpp the program's
// forms and the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/forms_internal.h"
#include "platform/menus.h"
#include "platform/user.h"

namespace host {

namespace forms {

inline bool eqi(std::string_view a, std::string_view b) { return detail::equalNoCase(a, b); }
// A property value as a number (13 "Type mismatch" for text that is none) or as text.
std::int32_t asInt(const Value& v);
std::string asText(const Value& v);

// The program's forms and the form windows.
struct Registry {
    std::list<std::unique_ptr<Form>> forms;
    std::unordered_map<WORD, Form*> byWindow;
    std::function<void(Form&)> modalIdle;
    int loading = 0;
    Form* startup = nullptr; // the start-up form (program_forms.cpp)
};
Registry& registry();

} // namespace forms

struct Form::State {
    Form* self = nullptr;
    ControlDescription description;
    std::string name;
    HWND hwnd;
    bool loaded = false;
    bool modalRunning = false;
    std::vector<HCTL> controls;              // description order, menus included
    std::map<HCTL, HCTL> menuParent;         // null for a top-level menu
    std::vector<HCTL> menus;                 // description order
    HMENU menuBar;
    std::map<WORD, HCTL> popupOwners;        // popup (its value) -> the menu that opens it
    std::map<HCTL, bool> shown;              // an entry's Visible as its menus show it
    HMENU trackedPopup;                      // the last popupMenu's menu, destroyed at the next
    std::vector<std::pair<HCTL, int>> linksToOpen; // client links of the description, opened after Load
    LONG nextTabIndex = 0;                         // the TabIndex the next control made takes unless given
    HWND savedFocus;                               // the control that had the focus when the form was left
    std::vector<HCTL> loadedElements;              // control-array elements loaded while the form runs

    std::string caption;
    LONG left = 1500, top = 1500, width = 6000, height = 4500;
    int borderStyle = 2;
    bool controlBox = true, maxButton = true, minButton = true;
    int windowState = 0;
    int scaleMode = 1;
    bool keyPreview = false;
    LONG backColor = LONG(0x8000000F);
    bool enabled = true;
    bool visible = false;
    int mousePointer = 0;
    std::string tag;
    LONG helpContext = 0; // HelpContextID: F1's topic where the focused control names none

    DWORD style() const {
        DWORD s = WS_CLIPCHILDREN;
        switch (borderStyle) {
        case 0: s |= WS_POPUP; break;
        case 1: s |= WS_OVERLAPPED | WS_CAPTION | WS_BORDER; break;
        case 3: s |= WS_OVERLAPPED | WS_CAPTION | WS_DLGFRAME; break;
        default: s |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
        }
        if (borderStyle != 0 && controlBox) {
            s |= WS_SYSMENU;
            if (minButton && borderStyle != 3) s |= WS_MINIMIZEBOX;
            if (maxButton && borderStyle != 3) s |= WS_MAXIMIZEBOX;
        }
        return s;
    }

    int toPixels(LONG v) const { return scaleMode == 3 ? int(v) : int(v / 15); }
    LONG fromPixels(int v) const { return scaleMode == 3 ? LONG(v) : LONG(v) * 15; }

    bool raise(std::string_view event, const std::vector<void*>& parameters = {}, const std::vector<WORD>& types = {}) {
        return raiseNamedEvent(name, "Form", -1, event, parameters, types);
    }

    void readGeometry() {
        if (!IsWindow(hwnd) || IsIconic(hwnd) || IsZoomed(hwnd)) return;
        RECT rc;
        GetWindowRect(hwnd, &rc);
        left = LONG(rc.left) * 15;
        top = LONG(rc.top) * 15;
        width = LONG(rc.right - rc.left) * 15;
        height = LONG(rc.bottom - rc.top) * 15;
    }

    // ---- menus -------------------------------------------------------------------------------

    std::vector<HCTL> childrenOf(HCTL parent) const;
    static bool menuVisible(HCTL m) { return m->numbers[STDPROP_VISIBLE] != 0; }
    static std::string menuCaption(HCTL m) { return forms::asText(getProperty(m, "Caption")); }

    // The flags, item and text of one entry as a menu shows it; an entry with entries of its
    // own gets a new popup filled with them.
    struct MenuEntry {
        UINT flags = MF_STRING;
        UINT item = 0;
        std::string text;
    };
    MenuEntry entryFor(HCTL m);
    void fillPopup(HMENU popup, HCTL parent);
    void buildMenuBar();

    // The menus that show the entries under `parent`: the bar for the top-level entries, and
    // every popup made for `parent` (its popup on the bar, a popup menu shown with popupMenu).
    std::vector<HMENU> menusShowing(HCTL parent) const;

    // The position of an entry among the entries of its menu that are shown.
    UINT shownPosition(HCTL m) const;

    // One entry changed: the menus showing it change that entry alone, so that a menu open
    // while a Click procedure runs stays open and keeps its handles.
    void changeMenuEntry(HCTL m, forms::MenuChange change);

    // Popups destroyed with their entry or their menu are forgotten.
    void forgetDeadPopups();

    HCTL menuById(UINT id) const;

    // A menu shortcut of this form: the entry's Click. Only enabled, visible entries whose
    // menus are enabled and visible take it.
    bool runShortcut(int key);

    // ---- loading -------------------------------------------------------------------------------

    void applyFormProperty(const PropertyText& p) { self->set(p.name, p.value); }

    void createChildren(const std::vector<ControlDescription>& list, HWND parent, HCTL menuOwner);

    // `links`: the DDE links hear of it (not while the program's statics go away).
    void destroyControls(bool links = true);
};

namespace forms {

Form::State* stateOf(Form* form);
// The form whose own window is `hwnd`.
Form* formWithWindow(HWND hwnd);

// The keyboard path in front of a control of a form (the filter the host's control windows
// call) and in front of the form's own window; true when the key is handled.
bool controlKeyFilter(HCTL hctl, UINT message, WPARAM& wParam, LPARAM lParam);
bool handleKey(Form* form, Form::State* st, HCTL control, UINT message, WPARAM& wParam, LPARAM lParam);
// A key message of the form's window: the keyboard path, then, for a form without controls
// that take the focus, the form's own key events. True when the keyboard path handled it.
bool onFormWindowKey(Form& form, Form::State& st, UINT message, WPARAM& wParam, LPARAM lParam);
// F1 (form_help.cpp): the help topic of the focused control (null: the form) or of the menu entry
// a HELPINFO of the menus names. helpOnControl is false when there is no help file, and F1 is
// then an ordinary key.
bool helpOnControl(const Form::State& st, HCTL control);
void helpOnMenuEntry(const Form::State& st, const HELPINFO& info);
// The form's controls in tab order for the dialog keyboard (form_keyboard.cpp says how), with
// the group and tab-stop styles of its option buttons brought up to date.
std::vector<HWND> tabOrder(const Form::State& st);
// The enabled, visible standard command button whose property ("Default", "Cancel") is set.
HCTL buttonWith(Form& form, const char* property);
// The focus goes to the control that had it when the form was left, or to the first in the tab
// order; it stays where it is when a control of the form has it, and on the form when no control
// can take it.
void focusFirstControl(Form::State& st);

} // namespace forms

} // namespace host
