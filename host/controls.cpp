// Control instances: creation and destruction, the window of a control and the host's window
// procedure in front of the control procedure, default processing (VBDefControlProc),
// reflection of notifications to the control that sent them, and the mode.
//
// Destroying a control while one of its own messages is being handled is deferred until the
// outermost of them returns: a control procedure may raise an event whose procedure destroys
// the control, and the control procedure must still find its instance data when it gets back.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "host/control_internal.h"
#include "host/forms_internal.h"
#include "platform/dialogs.h"
#include "platform/module.h"
#include "platform/user_controls.h"

namespace host::detail {

namespace {

struct ControlRegistry {
    std::unordered_map<HCTL, std::unique_ptr<tagHCTL>> controls;
    std::unordered_map<WORD, HCTL> byWindow;
    HCTL creating = nullptr;
    UINT nextId = 1000;
    USHORT mode = MODE_RUN;
    KeyFilter keyFilter = nullptr;
};

ControlRegistry& registry() {
    static ControlRegistry r;
    return r;
}

// The control found last: the checks below run several times for every message a control
// handles, mostly for the same control.
HCTL& lastFound() {
    static HCTL last = nullptr;
    return last;
}

void forget(HCTL hctl) {
    if (lastFound() == hctl) lastFound() = nullptr;
    registry().controls.erase(hctl);
}

bool registered(HCTL hctl) {
    if (!hctl) return false;
    if (hctl == lastFound()) return true;
    if (!registry().controls.count(hctl)) return false;
    lastFound() = hctl;
    return true;
}

std::vector<HCTL>& pendingDestroy() {
    static std::vector<HCTL> pending;
    return pending;
}

void finishDestroy(HCTL hctl);

struct BusyScope {
    explicit BusyScope(HCTL h) : hctl(h) { ++hctl->busy; }
    ~BusyScope() {
        if (--hctl->busy > 0) return;
        auto& pending = pendingDestroy();
        if (pending.empty()) return;
        auto p = std::find(pending.begin(), pending.end(), hctl);
        if (p != pending.end()) {
            pending.erase(p);
            finishDestroy(hctl);
        }
    }
    HCTL hctl;
};

void finishDestroy(HCTL hctl) {
    if (IsWindow(hctl->hwnd)) DestroyWindow(hctl->hwnd);
    releaseOwnResources(hctl);
    releaseStandardResources(hctl);
    forget(hctl);
}

// The standard property at a list position, or -1.
int standardAt(HCTL hctl, WPARAM position) {
    const auto& props = hctl->model->properties;
    return position < props.size() ? props[position].standardNumber : -1;
}

HBRUSH backBrush(HCTL hctl) {
    COLORREF color = resolveColor(hctl->numbers[STDPROP_BACKCOLOR]);
    if (!hctl->colorBrush || hctl->colorBrushColor != color) {
        if (hctl->colorBrush) DeleteObject(hctl->colorBrush);
        hctl->colorBrush = CreateSolidBrush(color);
        hctl->colorBrushColor = color;
    }
    return hctl->colorBrush;
}

int captionPosition(HCTL hctl) {
    const auto& props = hctl->model->properties;
    for (std::size_t i = 0; i < props.size(); ++i)
        if (props[i].standardNumber >= 0 && isWindowText(unsigned(props[i].standardNumber))) return int(i);
    return -1;
}

// A list asks its parent the height of every row it adds: the control found last is tried first.
HCTL childById(HWND parent, UINT id) {
    static HCTL last = nullptr;
    if (registered(last) && last->parent == parent && last->id == id) return last;
    // The window with that id, once it is made: no search through every control of the program,
    // which took most of the time of filling a list of 30,000 owner-drawn rows.
    if (HCTL h = controlOfWindow(GetDlgItem(parent, int(id))); h && h->parent == parent && h->id == id) return last = h;
    // A control whose window is being made measures its rows before its window is known.
    for (auto& [h, c] : registry().controls)
        if (c->parent == parent && c->id == id) return last = h;
    return nullptr;
}

} // namespace

void setKeyFilter(KeyFilter filter) { registry().keyFilter = filter; }

bool isControl(HCTL hctl) { return registered(hctl) && hctl->alive; }

// Still there: alive, or destroyed while busy and waiting for its procedure to return.
bool controlExists(HCTL hctl) { return registered(hctl); }

HCTL controlOfWindow(HWND hwnd) {
    auto it = registry().byWindow.find(hwnd.value());
    return it == registry().byWindow.end() ? nullptr : it->second;
}

LRESULT callControlProc(HCTL hctl, USHORT msg, WPARAM wParam, LPARAM lParam) {
    BusyScope busy(hctl);
    return hctl->model->model->pctlproc(hctl, hctl->hwnd, msg, wParam, lParam);
}

LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlRegistry& r = registry();
    HCTL hctl = controlOfWindow(hwnd);
    if (!hctl && r.creating) {
        hctl = r.creating;
        hctl->hwnd = hwnd;
        r.byWindow[hwnd.value()] = hctl;
    }
    if (!hctl) return DefWindowProc(hwnd, message, wParam, lParam);
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST && r.keyFilter && hctl->alive && r.keyFilter(hctl, message, wParam, lParam))
        return 0;
    LRESULT result = 0;
    if (reflectToControl(hwnd, message, wParam, lParam, result)) return result;
    // Custom controls get the standard focus and mouse events from the host, as the standard
    // controls raise them themselves; an automatic drag takes the button before the control.
    const bool custom = hctl->alive && !host::forms::isStandardControl(hctl);
    if (custom && message == WM_LBUTTONDOWN && host::forms::startAutomaticDrag(hctl)) return 0;
    {
        BusyScope busy(hctl);
        result = hctl->model->model->pctlproc(hctl, hwnd, USHORT(message), wParam, lParam);
        if (custom && host::forms::isInputMessage(message)) host::forms::fireInputEvent(hctl, message, wParam, lParam);
    }
    if (message == WM_NCCREATE && lParam) {
        // A control may choose its styles from its properties while its window is being made
        // (a sorted list box): what it leaves in the creation record is the window's style.
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (DWORD(GetWindowLong(hwnd, GWL_STYLE)) != DWORD(cs->style)) SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(DWORD(cs->style)));
    }
    if (message == WM_NCDESTROY) {
        r.byWindow.erase(hwnd.value());
        if (isControl(hctl) && hctl->hwnd == hwnd) hctl->hwnd = HWND();
    }
    return result;
}

void createControlWindow(HCTL hctl) {
    const MODEL& model = *hctl->model->model;
    DWORD style = model.flWndStyle | WS_CHILD | WS_CLIPSIBLINGS;
    bool hiddenAtRun = registry().mode == MODE_RUN && (model.fl & MODEL_fInvisAtRun);
    if (hctl->numbers[STDPROP_VISIBLE] && !hiddenAtRun) style |= WS_VISIBLE;
    if (!hctl->numbers[STDPROP_ENABLED]) style |= WS_DISABLED;
    // A model with the TabStop property is a tab stop as the property says, from the start.
    const auto& props = hctl->model->properties;
    if (std::any_of(props.begin(), props.end(),
                    [](const PropertyEntry& p) { return p.standardNumber == STDPROP_TABSTOP; }))
        style = hctl->numbers[STDPROP_TABSTOP] ? style | WS_TABSTOP : style & ~DWORD(WS_TABSTOP);
    hctl->id = registry().nextId++;
    if (registry().nextId > 0x7FFF) registry().nextId = 1000;
    registry().creating = hctl;
    HWND hwnd = CreateWindowEx(0, hctl->model->className.c_str(), "", style, twipsToPixels(hctl->numbers[STDPROP_LEFT]),
                               twipsToPixels(hctl->numbers[STDPROP_TOP]), twipsToPixels(hctl->numbers[STDPROP_WIDTH]),
                               twipsToPixels(hctl->numbers[STDPROP_HEIGHT]), hctl->parent, HMENU(WORD(hctl->id)),
                               hctl->model->module, hctl);
    registry().creating = nullptr;
    hctl->hwnd = hwnd;
    if (hwnd) registry().byWindow[hwnd.value()] = hctl;
}

} // namespace host::detail

using namespace host::detail;

extern "C" {

LPVOID VBDerefControl(HCTL hctl) { return controlExists(hctl) ? hctl->data.get() : nullptr; }

HWND VBGetControlHwnd(HCTL hctl) { return controlExists(hctl) ? hctl->hwnd : HWND(); }

HCTL VBGetHwndControl(HWND hwnd) { return controlOfWindow(hwnd); }

ERR VBGetControlName(HCTL hctl, LPSTR lpszName, int size) {
    if (!isControl(hctl) || !lpszName || size <= 0) return ERR_INVALIDPROPVALUE;
    std::size_t n = std::min(hctl->name.size(), std::size_t(size - 1));
    std::memcpy(lpszName, hctl->name.data(), n);
    lpszName[n] = 0;
    return 0;
}

USHORT VBGetMode() { return registry().mode; }

LRESULT VBDefControlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    if (!controlExists(hctl)) return hwnd ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
    switch (msg) {
    case VBM_SETPROPERTY: {
        int number = standardAt(hctl, wParam);
        if (number >= 0) applyStandardToWindow(hctl, unsigned(number), lParam);
        return 0;
    }
    case VBM_GETPROPERTY:
    case VBM_CHECKPROPERTY:
    case VBM_CREATED:
    case VBM_LOADED:
    case VBM_INITIALIZE:
    case VBM_LINKENUMFORMATS:
    case VBM_LINKGETDATA:
    case VBM_LINKSETDATA: return 0;
    case VBN_CTLCOLOR: {
        HDC dc{WORD(wParam)};
        SetTextColor(dc, resolveColor(hctl->numbers[STDPROP_FORECOLOR]));
        SetBkColor(dc, resolveColor(hctl->numbers[STDPROP_BACKCOLOR]));
        return LRESULT(backBrush(hctl).value());
    }
    case WM_ERASEBKGND:
        if (hctl->model->baseProc == DefWindowProc && hwnd) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            FillRect(HDC(WORD(wParam)), &rc, backBrush(hctl));
            return 1;
        }
        break;
    case WM_GETDLGCODE: {
        LRESULT code = hwnd ? CallWindowProc(hctl->model->baseProc, hwnd, msg, wParam, lParam) : 0;
        // A control of no window class of its own is, to the dialog keyboard, a button when it
        // takes the focus (its access key clicks it) and a label when it does not (its access
        // key names the control after it).
        if (hctl->model->baseProc == DefWindowProc)
            code |= (hctl->model->model->fl & MODEL_fFocusOk) ? DLGC_BUTTON : DLGC_STATIC;
        if (hctl->model->model->fl & MODEL_fArrows) code |= DLGC_WANTARROWS;
        return code;
    }
    case VBN_COMMAND:
        // Such a control sends no notifications itself: a click told to its parent is the dialog
        // keyboard's (an access key), and the control gets it as a click of the mouse.
        if (hctl->model->baseProc == DefWindowProc && HIWORD(DWORD(lParam)) == BN_CLICKED && IsWindow(hwnd)) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            const LPARAM centre = MAKELPARAM(WORD(rc.right / 2), WORD(rc.bottom / 2));
            SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
            if (IsWindow(hwnd)) SendMessage(hwnd, WM_LBUTTONUP, 0, centre);
        }
        return 0;
    default: break;
    }
    if (msg >= VBN_FIRST && msg <= VBN_LAST) return 0;
    if (msg >= VBM_CREATED && msg < VBN_FIRST) return 0;
    return hwnd ? CallWindowProc(hctl->model->baseProc, hwnd, msg, wParam, lParam) : 0;
}

ERR VBRecreateControlHwnd(HCTL hctl) {
    if (!isControl(hctl)) return ERR_INVALIDPROPVALUE;
    int caption = captionPosition(hctl);
    std::string text;
    if (caption >= 0 && IsWindow(hctl->hwnd)) {
        LONG_PTR hsz = 0;
        getStandardValue(hctl, unsigned(hctl->model->properties[std::size_t(caption)].standardNumber), &hsz);
        text = host::hszText(HSZ(DWORD(hsz)));
        VBDestroyHsz(HSZ(DWORD(hsz)));
    }
    if (IsWindow(hctl->hwnd)) DestroyWindow(hctl->hwnd);
    createControlWindow(hctl);
    if (!hctl->hwnd) return ERR_OUTOFMEMORY;
    applyFont(hctl);
    callControlProc(hctl, VBM_CREATED, 0, 0);
    if (caption >= 0 && !text.empty()) setPropertyAt(hctl, unsigned(caption), nullptr, LONG_PTR(text.c_str()));
    return 0;
}

} // extern "C"

namespace host {

void setMode(USHORT mode) { registry().mode = mode; }

HCTL createControl(const ControlSpec& spec) {
    ModelEntry* model = findModelEntry(spec.model);
    if (!model) throw HostError(423, standardErrorText(423) + ": " + spec.model);
    auto owned = std::make_unique<tagHCTL>();
    HCTL hctl = owned.get();
    hctl->model = model;
    hctl->data = std::make_unique<BYTE[]>(std::max<std::size_t>(model->model->cbCtlExtra, 1));
    hctl->name = spec.name.empty() ? model->model->npszDefCtlName + std::to_string(model->nextNumber++) : spec.name;
    hctl->index = SHORT(spec.index);
    hctl->scope = spec.scope;
    hctl->parent = spec.parent;
    initStandardProperties(hctl);
    hctl->numbers[STDPROP_LEFT] = spec.left;
    hctl->numbers[STDPROP_TOP] = spec.top;
    hctl->numbers[STDPROP_WIDTH] = spec.width;
    hctl->numbers[STDPROP_HEIGHT] = spec.height;
    registry().controls.emplace(hctl, std::move(owned));
    storeDefaults(hctl);
    createControlWindow(hctl);
    if (!hctl->hwnd) {
        releaseOwnResources(hctl);
        forget(hctl);
        throw HostError(ERR_OUTOFMEMORY, "Cannot create the window of " + spec.model);
    }
    applyFont(hctl);
    callControlProc(hctl, VBM_CREATED, 0, 0);
    if (spec.reason == CreateReason::NewAtDesignTime && registry().mode == MODE_DESIGN &&
        (model->model->fl & MODEL_fInitMsg))
        callControlProc(hctl, VBM_INITIALIZE, 0, 0);
    return hctl;
}

void destroyControl(HCTL hctl) {
    if (!isControl(hctl)) return;
    if (hctl->busy > 0) {
        hctl->alive = false;
        if (IsWindow(hctl->hwnd)) ShowWindow(hctl->hwnd, SW_HIDE);
        pendingDestroy().push_back(hctl);
        return;
    }
    finishDestroy(hctl);
}

void notifyLoaded(HCTL hctl) {
    if (isControl(hctl) && (hctl->model->model->fl & MODEL_fLoadMsg)) callControlProc(hctl, VBM_LOADED, 0, 0);
}

HCTL findControl(std::string_view scope, std::string_view name, int index) {
    for (auto& [h, c] : registry().controls)
        if (c->alive && c->index == index && equalNoCase(c->scope, scope) && equalNoCase(c->name, name)) return h;
    return nullptr;
}

std::string controlName(HCTL hctl) { return isControl(hctl) ? hctl->name : std::string(); }
int controlIndex(HCTL hctl) { return isControl(hctl) ? hctl->index : -1; }

bool reflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HCTL child = nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOR: child = controlOfWindow(HWND(LOWORD(DWORD(lParam)))); break;
    case WM_HSCROLL:
    case WM_VSCROLL: child = controlOfWindow(HWND(HIWORD(DWORD(lParam)))); break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU) child = controlOfWindow(item->hwndItem);
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU) child = childById(parent, item->CtlID);
        break;
    }
    case WM_DELETEITEM: {
        auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        if (item) child = controlOfWindow(item->hwndItem);
        break;
    }
    case WM_COMPAREITEM: {
        auto* item = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        if (item) child = controlOfWindow(item->hwndItem);
        break;
    }
    default: return false;
    }
    if (!child || !child->alive || child->parent != parent) return false;
    result = callControlProc(child, USHORT(VBN_FIRST + message), wParam, lParam);
    return true;
}

const char* const kContainerClassName = "VBHostContainer";

namespace {
LRESULT containerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (reflectToControl(hwnd, message, wParam, lParam, result)) return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}
} // namespace

HWND createContainerWindow(int width, int height, LPCSTR caption) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = containerProc;
        wc.hInstance = platform::programInstance();
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.hbrBackground = HBRUSH(WORD(COLOR_BTNFACE + 1));
        wc.lpszClassName = kContainerClassName;
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindow(kContainerClassName, caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, width,
                        height, HWND(), HMENU(), platform::programInstance(), nullptr);
}

} // namespace host
