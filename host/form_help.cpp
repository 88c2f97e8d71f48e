// F1: the help topic of what the user is at, opened in the App's help file as the Help menu
// opens it (showHelp). On a control, the first HelpContextID found from the focused control out
// through the controls that hold it (a frame, a picture box); on a highlighted menu entry, the
// entry's, then that of the menus it hangs from; the form's where none is set, and the help
// file's contents where the form has none either. Without a help file F1 is an ordinary key.
#include "host/form_state.h"
#include "platform/dialogs.h"
#include "platform/menus.h"

namespace host::forms {

namespace {

LONG helpContextOf(HCTL c) {
    return asInt(getProperty(c, "HelpContextID"));
}

void openTopic(const Form::State& st, LONG context) {
    try {
        showHelp(context);
    } catch (const HostError& e) {
        MessageBox(st.hwnd, e.text.c_str(), App::Title().c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

// The entry a HELPINFO of the menus names: an entry that opens a popup is named by the popup.
HCTL menuEntryOf(const Form::State& st, const HELPINFO& info) {
    const int count = GetMenuItemCount(info.hItemHandle);
    for (int i = 0; i < count; ++i) {
        const HMENU popup = GetSubMenu(info.hItemHandle, i);
        if (popup && int(popup.value()) == info.iCtrlId) {
            const auto it = st.popupOwners.find(popup.value());
            return it == st.popupOwners.end() ? nullptr : it->second;
        }
    }
    return st.menuById(UINT(info.iCtrlId));
}

} // namespace

bool helpOnControl(const Form::State& st, HCTL control) {
    if (App::HelpFile().empty()) return false;
    LONG context = 0;
    for (HCTL c = control; c && detail::isControl(c) && !context;
         c = detail::controlOfWindow(GetParent(c->hwnd)))
        context = helpContextOf(c);
    openTopic(st, context ? context : st.helpContext);
    return true;
}

void helpOnMenuEntry(const Form::State& st, const HELPINFO& info) {
    if (App::HelpFile().empty()) return;
    LONG context = 0;
    for (HCTL m = menuEntryOf(st, info); m && !context;) {
        context = helpContextOf(m);
        const auto parent = st.menuParent.find(m);
        m = parent == st.menuParent.end() ? nullptr : parent->second;
    }
    openTopic(st, context ? context : st.helpContext);
}

} // namespace host::forms
