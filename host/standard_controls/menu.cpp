// Menu: an entry of a form's menu bar or of one of its menus; it has no window of its own while
// the program runs. Its form builds the menus from the entries (forms.cpp) and hears of every
// change. Shortcut holds the key as parseShortcut gives it.
#include "host/forms_internal.h"

namespace host::forms {

namespace {

struct MenuData {
    SHORT checked;
    SHORT shortcut;
    LONG helpContext;
};

enum : USHORT { kCtlName, kIndex, kCaption, kEnabled, kVisible, kTag, kChecked, kShortcut, kHelpContext };

constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
PROPINFO checked{"Checked", DT_BOOL | kData, offsetof(MenuData, checked), 0, 0, nullptr, 0};
PROPINFO shortcut{"Shortcut", DT_SHORT | kData, offsetof(MenuData, shortcut), 0, 0, nullptr, 0};
PROPINFO helpContext{"HelpContextID", DT_LONG | kData, offsetof(MenuData, helpContext), 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME, PPROPINFO_STD_INDEX, PPROPINFO_STD_CAPTION,
                          PPROPINFO_STD_ENABLED, PPROPINFO_STD_VISIBLE, PPROPINFO_STD_TAG,
                          &checked,              &shortcut,           &helpContext,
                          nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK, nullptr};

LRESULT menuProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == VBM_SETPROPERTY) {
        MenuChange change;
        switch (wParam) {
        case kCaption: change = MenuChange::Caption; break;
        case kEnabled: change = MenuChange::Enabled; break;
        case kChecked: change = MenuChange::Checked; break;
        case kVisible: change = MenuChange::Visible; break;
        case kShortcut: change = MenuChange::Shortcut; break;
        default: return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
        }
        LRESULT r = VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
        if (r == 0) menuChanged(hctl, change);
        return r;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

MODEL model = {
    .fl = MODEL_fInvisAtRun,
    .pctlproc = menuProc,
    .cbCtlExtra = sizeof(MenuData),
    .npszDefCtlName = "Menu",
    .npszClassName = "ThunderMenu",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kCaption,
};

} // namespace

LPMODEL menuModel() { return &model; }

int menuShortcut(HCTL menu) {
    if (VBGetControlModel(menu) != menuModel()) return 0;
    return WORD(dataOf<MenuData>(menu).shortcut);
}

} // namespace host::forms
