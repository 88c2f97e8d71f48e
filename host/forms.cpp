// Forms: a form's window and controls made from its description, loading and unloading with
// their events, modeless and modal showing, the form's properties and events. The menus are in
// form_menus.cpp, the keyboard path in form_keyboard.cpp, the program's forms and the message
// loop in program_forms.cpp.
//
// A form that unloads itself from one of its own event procedures (Unload Me in a button's
// Click) is safe: controls destroyed while busy wait for their procedure to return, and the
// window goes last.
#include <algorithm>
#include <optional>

#include "host/dde_links.h"
#include "host/form_state.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/module.h"

namespace host {

namespace {

constexpr const char* kFormClassName = "ThunderForm";

LRESULT formWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The flag turns true only when RegisterClass succeeds, so a failed registration is tried again at
// the next load, and later loads return at once.
void registerFormClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc;
    // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK to the form, and DblClick below would
    // not be raised.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = formWindowProc;
    wc.hInstance = platform::programInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = kFormClassName;
    registered = RegisterClass(&wc) != 0;
}

// Leads from a form to its state for the free functions of this file. The constructor enters a
// form and the destructor removes it; the pointers own nothing.
std::unordered_map<const Form*, Form::State*>& states() {
    static std::unordered_map<const Form*, Form::State*> map;
    return map;
}

// Messages that belong to a control are reflected first, then the form is looked up by its window.
// Those sent during CreateWindow come before load() has entered the window in byWindow, so they
// take the default path. A case that breaks still gets the default handling at the end; a case
// that returns has replaced it.
LRESULT formWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (reflectToControl(hwnd, message, wParam, lParam, result)) return result;
    Form* form = forms::formWithWindow(hwnd);
    Form::State* st = form ? forms::stateOf(form) : nullptr;
    if (!st) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    // Returning without DefWindowProc matters: the default handling would destroy the window even
    // when QueryUnload or Unload had cancelled.
    case WM_CLOSE: form->unload(vbFormControlMenu); return 0;
    case WM_SIZE:
        if (!forms::loading()) st->raise("Resize");
        break;
    case WM_ACTIVATE: {
        const bool active = LOWORD(DWORD(wParam)) != WA_INACTIVE;
        if (!forms::loading()) st->raise(active ? "Activate" : "Deactivate");
        // The control that had the focus is remembered while the window is inactive, since the
        // focus moves away with the activation.
        if (!active) {
            if (HWND focus = GetFocus(); focus && IsChild(hwnd, focus)) st->savedFocus = focus;
            break;
        }
        // The default handling gives the focus to the form window itself, so it has to run before
        // the focus is handed on to a control. The Activate procedure may have unloaded the form
        // by then, hence the IsWindow test.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        if (IsWindow(hwnd) && !IsIconic(hwnd)) forms::focusFirstControl(*st);
        return r;
    }
    case WM_SETFOCUS:
        // The form passes the focus on to its control, as a dialog does.
        forms::focusFirstControl(*st);
        return 0;
    case DM_GETDEFID: {
        // The answer carries the button's ID in the low word and DC_HASDEFID in the high word;
        // zero says there is no default button.
        HCTL button = forms::buttonWith(*form, "Default");
        return button ? LRESULT(MAKELONG(WORD(GetDlgCtrlID(button->hwnd)), DC_HASDEFID)) : 0;
    }
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH brush = CreateSolidBrush(detail::resolveColor(st->backColor));
        FillRect(HDC(WORD(wParam)), &rc, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region before the event
        // runs. Without it Windows would keep sending WM_PAINT.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        st->raise("Paint");
        return 0;
    }
    case WM_COMMAND:
        // A zero low word of lParam means the command comes from a menu, not from a control's
        // window. Such a command ends here even when no menu control has the ID.
        if (LOWORD(DWORD(lParam)) == 0) {
            if (HCTL menu = st->menuById(UINT(wParam))) forms::fire(menu, "Click");
            return 0;
        }
        break;
    case WM_HELP:
        if (lParam) forms::helpOnMenuEntry(*st, *reinterpret_cast<const HELPINFO*>(lParam));
        return TRUE;
    case WM_INITMENUPOPUP: {
        // Windows sends this before the popup appears, so the Click procedure of the owning menu
        // can still change the entries about to be seen.
        auto it = st->popupOwners.find(WORD(wParam));
        if (it != st->popupOwners.end()) forms::fire(it->second, "Click");
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // A key that was consumed stops here; the others go on to DefWindowProc, which among other
        // things turns Alt keys into menu commands.
        if (forms::onFormWindowKey(*form, *st, message, wParam, lParam)) return 0;
        break;
    case WM_LBUTTONUP: st->raise("Click"); break;
    case WM_LBUTTONDBLCLK: st->raise("DblClick"); break;
    case WM_SETCURSOR:
        // The hourglass of the form, or of the whole program (Screen.MousePointer), over every
        // control of the form.
        if (st->mousePointer == 11 || Screen::MousePointer() == 11) {
            // TRUE ends the cursor handling; otherwise the default processing would put the class
            // cursor back.
            SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
            return TRUE;
        }
        break;
    // This is the last message a window gets, whether unload(), the destructor or a failed load()
    // destroyed it. Dropping the entry here keeps a reused handle from leading to the old form.
    case WM_NCDESTROY:
        platform::dialogs::setKeyboardLayout(hwnd, {});
        forms::registry().byWindow.erase(hwnd.value());
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A count instead of a flag, so a load nested in another does not end the outer one's quiet
// period; the destructor also counts down when an exception leaves the scope. While the count is
// above zero, Resize, Activate, Deactivate and everything sent through fire() are dropped for all
// forms.
struct LoadingScope {
    LoadingScope() { ++forms::registry().loading; }
    ~LoadingScope() { --forms::registry().loading; }
};

} // namespace

namespace forms {

Registry& registry() {
    static Registry r;
    return r;
}

// Doubles lose their fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. Text must be a whole
// decimal number to its end: "12" gives 12, while "12a" raises error 13.
std::int32_t asInt(const Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return std::int32_t(*d);
    const std::string& s = std::get<std::string>(v);
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    // Empty text needs its own test: strtol stops at its terminator at once, which would otherwise
    // pass as a valid 0.
    if (s.empty() || *end) throw HostError(13, "Type mismatch");
    return std::int32_t(n);
}

// A double is written with six decimals, so 1.5 becomes "1.500000".
std::string asText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return std::to_string(std::get<double>(v));
}

Form::State* stateOf(Form* form) {
    auto it = states().find(form);
    return it == states().end() ? nullptr : it->second;
}

Form* formWithWindow(HWND hwnd) {
    auto it = registry().byWindow.find(hwnd.value());
    return it == registry().byWindow.end() ? nullptr : it->second;
}

// Starts with the window itself and climbs through its parents, so it finds the form from a
// control nested at any depth; null when no ancestor is a form.
Form* formOfWindow(HWND hwnd) {
    for (HWND w = hwnd; w; w = GetParent(w))
        if (Form* f = formWithWindow(w)) return f;
    return nullptr;
}

bool loading() { return registry().loading > 0; }

// Events that come while a form is loading are lost, not kept for later.
void fire(HCTL hctl, std::string_view event, const std::vector<void*>& parameters) {
    if (loading()) return;
    raiseEvent(hctl, event, parameters); // a Change reaches the control's DDE clients there
}

std::string windowText(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    // One character more than the length, because GetWindowText also writes the terminating zero.
    // The text is then cut to what was really copied, which may be less than the length announced.
    std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
    int copied = GetWindowText(hwnd, text.data(), int(text.size()));
    text.resize(std::size_t(std::clamp(copied, 0, length)));
    return text;
}

} // namespace forms

using forms::asInt;
using forms::asText;
using forms::eqi;

// ---- loading -------------------------------------------------------------------------------------

void Form::State::createChildren(const std::vector<ControlDescription>& list, HWND parent, HCTL menuOwner) {
    // Each description goes through the same steps: position, creation, remaining properties, then
    // its children by recursion. An error leaves the controls made so far in the controls list,
    // where load() finds them to destroy.
    for (const ControlDescription& d : list) {
        bool isMenu = eqi(d.type, "Menu");
        ControlSpec spec;
        spec.model = forms::modelNameFor(d.type);
        spec.name = d.name;
        spec.index = d.index;
        spec.parent = parent;
        spec.scope = name;
        // The position is read before creation so the control is made in its place; the second
        // pass over the properties skips these four.
        for (const PropertyText& p : d.properties) {
            if (eqi(p.name, "Left")) spec.left = asInt(p.value);
            else if (eqi(p.name, "Top")) spec.top = asInt(p.value);
            else if (eqi(p.name, "Width")) spec.width = asInt(p.value);
            else if (eqi(p.name, "Height")) spec.height = asInt(p.value);
        }
        HCTL hctl = createControl(spec);
        // Recorded before its properties are set, so a control whose property fails is still found
        // by destroyControls().
        controls.push_back(hctl);
        // A TabIndex the description does not give is the control's place among those that have
        // one, as the design environment numbers them.
        if (!isMenu && propertyPosition(hctl, "TabIndex") >= 0) {
            const bool given = std::any_of(d.properties.begin(), d.properties.end(),
                                           [](const PropertyText& p) { return eqi(p.name, "TabIndex"); });
            // The count moves on even past a control with its own TabIndex: with none, 5 and none
            // given, the three controls get 0, 5 and 2.
            if (!given) hctl->numbers[STDPROP_TABINDEX] = nextTabIndex;
            ++nextTabIndex;
        }
        if (isMenu) {
            menus.push_back(hctl);
            menuParent[hctl] = menuOwner;
        }
        for (const PropertyText& p : d.properties) {
            if (eqi(p.name, "Left") || eqi(p.name, "Top") || eqi(p.name, "Width") || eqi(p.name, "Height")) continue;
            // A shortcut written as text is parsed into its number here; one already given as a
            // number takes the ordinary path below.
            if (isMenu && eqi(p.name, "Shortcut") && std::holds_alternative<std::string>(p.value)) {
                setProperty(hctl, "Shortcut", std::int32_t(parseShortcut(std::get<std::string>(p.value))));
                continue;
            }
            try {
                // The link properties belong to the DDE links; the link itself opens after Load.
                if (eqi(p.name, "LinkTopic")) {
                    dde::setLinkTopic(hctl, asText(p.value));
                    continue;
                }
                if (eqi(p.name, "LinkItem")) {
                    dde::setLinkItem(hctl, asText(p.value));
                    continue;
                }
                if (eqi(p.name, "LinkMode")) {
                    int mode = asInt(p.value);
                    // The range is checked now, so a bad mode fails the load with the control's
                    // name in the message, while the valid mode waits in linksToOpen.
                    if (mode < dde::vbLinkNone || mode > dde::vbLinkNotify) throw HostError(380, "Invalid property value");
                    if (mode != dde::vbLinkNone) linksToOpen.emplace_back(hctl, mode);
                    continue;
                }
                // Controls whose model has no LinkTimeout ignore it; setting it would otherwise go
                // to a property they lack.
                if (eqi(p.name, "LinkTimeout") && propertyPosition(hctl, "LinkTimeout") < 0) continue;
                setProperty(hctl, p.name, p.value);
            } catch (const HostError& e) {
                // The number stays and the text gains the place, for example "Form1.Text1.Width:
                // Type mismatch".
                throw HostError(e.number, name + "." + d.name + "." + p.name + ": " + e.text);
            }
        }
        if (!d.children.empty()) {
            // Entries of a menu stay on the same parent window and are tied to their menu by
            // menuOwner. Children of any other control live inside that control's window.
            if (isMenu) createChildren(d.children, parent, hctl);
            else createChildren(d.children, VBGetControlHwnd(hctl), nullptr);
        }
    }
}

void Form::State::destroyControls(bool links) {
    std::vector<HCTL> list;
    // The list is emptied before anything is destroyed, so code that runs during the destruction
    // no longer finds these controls. Going backwards destroys children before the container that
    // was created ahead of them.
    list.swap(controls);
    linksToOpen.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (links) dde::controlDestroyed(*it);
        destroyControl(*it);
    }
    loadedElements.clear();
    menus.clear();
    menuParent.clear();
    popupOwners.clear();
    shown.clear();
}

// ---- Form -------------------------------------------------------------------------------------

Form::Form(ControlDescription description) : m_state(std::make_unique<State>()) {
    m_state->self = this;
    // The name has to be copied before the description is moved away.
    m_state->name = description.name;
    m_state->description = std::move(description);
    states()[this] = m_state.get();
}

// Tears the form down without QueryUnload or Unload, so nothing can cancel it, and without telling
// the DDE links. The entry in states() goes last, because DestroyWindow still sends messages to
// formWindowProc, which looks the state up.
Form::~Form() {
    if (m_state->loaded) {
        m_state->destroyControls(false);
        if (IsWindow(m_state->hwnd)) DestroyWindow(m_state->hwnd);
    }
    states().erase(this);
}

const std::string& Form::name() const { return m_state->name; }
bool Form::loaded() const { return m_state->loaded; }
HWND Form::hwnd() const { return m_state->hwnd; }
bool Form::modal() const { return m_state->modalRunning; }
// Asks the window itself, not the stored visible field, so it stays right when the window was
// shown or hidden by other means.
bool Form::visible() const { return m_state->loaded && IsWindow(m_state->hwnd) && IsWindowVisible(m_state->hwnd); }

// Builds the window and controls quietly, then runs the Load event, opens the links and shows the
// form if its description says so. A loaded form is left as it is. An error while building undoes
// everything, but a link error is thrown with the form still loaded.
void Form::load() {
    State& st = *m_state;
    if (st.loaded) return;
    if (!forms::registry().startup) forms::registry().startup = this;
    forms::registerStandardControls();
    registerFormClass();
    detail::setKeyFilter(forms::controlKeyFilter);
    {
        // Ends before the Load event below, so only the building itself is silent.
        LoadingScope loadingScope;
        // Properties that shape the window come first.
        for (const PropertyText& p : st.description.properties)
            if (!eqi(p.name, "Visible") && !eqi(p.name, "LinkMode")) st.applyFormProperty(p);
        // Positions and sizes are kept at fifteen units to the pixel: a width of 1500 makes a
        // window 100 pixels wide.
        HWND hwnd = CreateWindow(kFormClassName, st.caption.c_str(), st.style(), int(st.left / 15), int(st.top / 15),
                                 int(st.width / 15), int(st.height / 15), HWND(), HMENU(), platform::programInstance(),
                                 nullptr);
        if (!hwnd) throw HostError(7, "Cannot create the window of " + st.name);
        st.hwnd = hwnd;
        forms::registry().byWindow[hwnd.value()] = this;
        // Set before the controls exist, so a nested load() returns at once instead of making a
        // second window.
        st.loaded = true;
        st.nextTabIndex = 0;
        st.savedFocus = HWND();
        // The form's keyboard is a dialog's (form_keyboard.cpp); it goes with the window.
        platform::dialogs::setKeyboardLayout(
            hwnd, {[state = &st](HWND) { return forms::tabOrder(*state); }, false});
        try {
            st.createChildren(st.description.children, hwnd, nullptr);
        } catch (...) {
            // The controls go while their parent window still exists; after that the form is back
            // to unloaded and load() can be called again.
            st.destroyControls();
            DestroyWindow(hwnd);
            st.hwnd = HWND();
            st.loaded = false;
            throw;
        }
        st.buildMenuBar();
        if (!st.enabled) EnableWindow(hwnd, FALSE);
        // Controls are told only after all of them and the menu bar exist, so none is notified in
        // a half-built form.
        for (HCTL c : st.controls) notifyLoaded(c);
    }
    // A source form serves from its Load on; then the controls' links of the description open.
    // A link that fails leaves the form loaded; the first error is thrown once all were tried.
    std::optional<HostError> linkError;
    auto linkStep = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const HostError& e) {
            if (!linkError) linkError = e;
        }
    };
    for (const PropertyText& p : st.description.properties)
        if (eqi(p.name, "LinkMode")) linkStep([&] { set("LinkMode", p.value); });
    st.raise("Load");
    // The Load procedure may have unloaded the form again, which also cleared the waiting links.
    if (st.loaded) {
        std::vector<std::pair<HCTL, int>> links;
        // Taken into a local list because opening a link can run code that unloads the form, and
        // destroyControls() clears linksToOpen.
        links.swap(st.linksToOpen);
        // Checked anew for every link: an earlier one may have unloaded the form or removed the
        // control, and the Load procedure may already have opened this link itself.
        for (auto [hctl, mode] : links)
            if (st.loaded && detail::isControl(hctl) && dde::linkMode(hctl) == dde::vbLinkNone)
                linkStep([&, hctl = hctl, mode = mode] { dde::setLinkMode(hctl, mode); });
    }
    // A description without Visible leaves the form loaded but hidden. The form appears only after
    // its Load procedure has run.
    bool visibleAfterLoad = false;
    for (const PropertyText& p : st.description.properties)
        if (eqi(p.name, "Visible")) visibleAfterLoad = asInt(p.value) != 0;
    if (visibleAfterLoad && st.loaded) show();
    if (linkError) throw *linkError;
}

// Returns false when an event procedure set Cancel to a nonzero value, and true when the form is
// unloaded, even if it was not loaded to begin with. QueryUnload is asked first and also gets the
// reason; Unload follows only if that did not cancel.
bool Form::unload(SHORT unloadMode) {
    State& st = *m_state;
    if (!st.loaded) return true;
    SHORT cancel = 0;
    SHORT mode = unloadMode;
    st.raise("QueryUnload", {&cancel, &mode}, {ET_I2, ET_I2});
    if (cancel) return false;
    st.raise("Unload", {&cancel}, {ET_I2});
    if (cancel) return false;
    if (!st.loaded) return true; // unloaded again from its own Unload
    // Has to run while hwnd is still set, as the window is the source of the current position.
    st.readGeometry();
    // The form counts as unloaded before anything is torn down. A nested unload() then returns at
    // once, and the modal loop in show() ends when control comes back to it.
    st.loaded = false;
    st.visible = false;
    HWND hwnd = st.hwnd;
    st.hwnd = HWND();
    dde::formUnloaded(*this);
    st.destroyControls();
    if (st.trackedPopup) DestroyMenu(st.trackedPopup);
    st.trackedPopup = HMENU();
    if (IsWindow(hwnd)) {
        // The menu is detached first because DestroyWindow also destroys the menu attached to a
        // window; the DestroyMenu below would then free it twice.
        SetMenu(hwnd, HMENU());
        DestroyWindow(hwnd);
    }
    if (st.menuBar) DestroyMenu(st.menuBar);
    st.menuBar = HMENU();
    return true;
}

// Modeless showing returns at once. With a nonzero modal it runs its own message loop and returns
// when the form is hidden or unloaded, or when the program quits.
void Form::show(int modal) {
    State& st = *m_state;
    if (modal && visible()) throw HostError(400, "Form already displayed; can't show modally");
    load();
    // The Load procedure may have unloaded the form, and then there is nothing to show.
    if (!st.loaded) return;
    st.visible = true;
    int command = st.windowState == 1 ? SW_SHOWMINIMIZED : st.windowState == 2 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (!modal) {
        ShowWindow(st.hwnd, command);
        SetActiveWindow(st.hwnd);
        UpdateWindow(st.hwnd);
        return;
    }
    HWND previous = GetActiveWindow();
    std::vector<HWND> disabled;
    for (auto& f : forms::registry().forms) {
        if (f.get() == this || !f->loaded()) continue;
        HWND w = f->hwnd();
        // Only windows that were enabled are noted, so the others stay disabled afterwards. With A
        // modeless, B modal and then C modal from B, C disables just B; closing C frees B, while A
        // waits for B to close.
        if (IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    }
    // A form loaded before a modal form came up was disabled by it with the others: shown
    // modally from that form's turn (a message from a dialog), it must take the input itself.
    const bool disabledFromBelow = !IsWindowEnabled(st.hwnd);
    if (disabledFromBelow) EnableWindow(st.hwnd, TRUE);
    st.modalRunning = true;
    ShowWindow(st.hwnd, command);
    SetActiveWindow(st.hwnd);
    UpdateWindow(st.hwnd);
    bool quit = false;
    int quitCode = 0;
    while (st.loaded && IsWindow(st.hwnd) && IsWindowVisible(st.hwnd)) {
        MSG msg;
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (forms::registry().modalIdle) forms::registry().modalIdle(*this);
            // The idle procedure may have hidden or unloaded the form, and waiting for a message
            // then could hang.
            if (!st.loaded || !IsWindowVisible(st.hwnd)) break;
            // The queue is looked at again because the idle procedure may have posted messages;
            // the thread sleeps only when it is still empty.
            if (!PeekMessage(nullptr, HWND(), 0, 0, PM_NOREMOVE)) WaitMessage();
            continue;
        }
        // PeekMessage has taken the quit message out of the queue. The loop ends, the windows are
        // restored, and the message is posted again so the outer loop sees it too.
        if (msg.message == WM_QUIT) {
            quit = true;
            quitCode = int(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    st.modalRunning = false;
    // The other forms are enabled before the previous window is activated, so that it can take the
    // input. Forms unloaded in the meantime are skipped.
    for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    if (disabledFromBelow && IsWindow(st.hwnd)) EnableWindow(st.hwnd, FALSE); // the form below re-enables it
    if (previous && IsWindow(previous)) SetActiveWindow(previous);
    if (quit) PostQuitMessage(quitCode);
}

// Hiding a form that is not loaded loads it first, with its Load event. Hiding also ends a modal
// show(), whose loop tests for a visible window.
void Form::hide() {
    State& st = *m_state;
    load();
    st.visible = false;
    if (IsWindow(st.hwnd)) ShowWindow(st.hwnd, SW_HIDE);
}

HCTL Form::findControl(std::string_view name, int index) const {
    for (HCTL c : m_state->controls)
        if (detail::isControl(c) && c->index == index && eqi(c->name, name)) return c;
    return nullptr;
}

// Like findControl(), but a missing control is error 730. The index appears only for array
// elements: "Control 'Text1(2)' not found on Form1".
HCTL Form::control(std::string_view name, int index) const {
    if (HCTL c = findControl(name, index)) return c;
    throw HostError(730, "Control '" + std::string(name) + (index >= 0 ? "(" + std::to_string(index) + ")" : "") +
                             "' not found on " + m_state->name);
}

// Returns a copy, so the caller can load or unload elements while going through it.
std::vector<HCTL> Form::controls() const {
    std::vector<HCTL> out;
    for (HCTL c : m_state->controls)
        if (detail::isControl(c)) out.push_back(c);
    return out;
}

// Where a window exists, Caption, WindowState and the geometry come from it, since the user may
// have changed them; otherwise the stored values answer. Flags come back as -1 and 0.
Value Form::get(std::string_view p) const {
    State& st = *m_state;
    if (eqi(p, "Caption")) return IsWindow(st.hwnd) ? forms::windowText(st.hwnd) : st.caption;
    if (eqi(p, "BorderStyle")) return std::int32_t(st.borderStyle);
    if (eqi(p, "ControlBox")) return std::int32_t(st.controlBox ? -1 : 0);
    if (eqi(p, "MaxButton")) return std::int32_t(st.maxButton ? -1 : 0);
    if (eqi(p, "MinButton")) return std::int32_t(st.minButton ? -1 : 0);
    if (eqi(p, "WindowState")) {
        if (IsWindow(st.hwnd)) return std::int32_t(IsIconic(st.hwnd) ? 1 : IsZoomed(st.hwnd) ? 2 : 0);
        return std::int32_t(st.windowState);
    }
    st.readGeometry();
    if (eqi(p, "Left")) return std::int32_t(st.left);
    if (eqi(p, "Top")) return std::int32_t(st.top);
    if (eqi(p, "Width")) return std::int32_t(st.width);
    if (eqi(p, "Height")) return std::int32_t(st.height);
    if (eqi(p, "ScaleWidth") || eqi(p, "ScaleHeight")) {
        // Stays zero without a window, so an unloaded form has no client size.
        RECT rc{};
        if (IsWindow(st.hwnd)) GetClientRect(st.hwnd, &rc);
        return std::int32_t(st.fromPixels(eqi(p, "ScaleWidth") ? rc.right : rc.bottom));
    }
    if (eqi(p, "ScaleMode")) return std::int32_t(st.scaleMode);
    if (eqi(p, "KeyPreview")) return std::int32_t(st.keyPreview ? -1 : 0);
    if (eqi(p, "BackColor")) return std::int32_t(st.backColor);
    if (eqi(p, "Enabled")) return std::int32_t(st.enabled ? -1 : 0);
    if (eqi(p, "Visible")) return std::int32_t(visible() ? -1 : 0);
    if (eqi(p, "MousePointer")) return std::int32_t(st.mousePointer);
    if (eqi(p, "Tag")) return st.tag;
    if (eqi(p, "HelpContextID")) return std::int32_t(st.helpContext);
    if (eqi(p, "LinkTopic")) return dde::formLinkTopic(*this);
    if (eqi(p, "LinkMode")) return std::int32_t(dde::formLinkMode(*this));
    if (eqi(p, "Name")) return st.name;
    if (eqi(p, "hWnd")) return std::int32_t(st.hwnd.value());
    throw HostError(422, "Property not found: " + std::string(p));
}

// Works on loaded and unloaded forms: the value goes into the state, and into the window only if
// there is one. A value out of range raises error 380 before its field changes.
void Form::set(std::string_view p, const Value& value) {
    State& st = *m_state;
    auto restyle = [&] {
        // WS_VISIBLE is carried over from the window and the rest comes from style(), so a restyle
        // neither hides a shown form nor loses the new style.
        if (IsWindow(st.hwnd)) SetWindowLong(st.hwnd, GWL_STYLE, LONG_PTR((DWORD(GetWindowLong(st.hwnd, GWL_STYLE)) & WS_VISIBLE) | st.style()));
    };
    auto flag = [&](bool& field) {
        field = asInt(value) != 0;
        restyle();
    };
    if (eqi(p, "Caption")) {
        st.caption = asText(value);
        if (IsWindow(st.hwnd)) SetWindowText(st.hwnd, st.caption.c_str());
    } else if (eqi(p, "BorderStyle")) {
        int v = asInt(value);
        if (v < 0 || v > 3) throw HostError(380, "Invalid property value");
        st.borderStyle = v;
        restyle();
    } else if (eqi(p, "ControlBox")) flag(st.controlBox);
    else if (eqi(p, "MaxButton")) flag(st.maxButton);
    else if (eqi(p, "MinButton")) flag(st.minButton);
    else if (eqi(p, "WindowState")) {
        int v = asInt(value);
        if (v < 0 || v > 2) throw HostError(380, "Invalid property value");
        st.windowState = v;
        // On a hidden form the state is only stored; show() turns it into the show command later.
        if (IsWindow(st.hwnd) && IsWindowVisible(st.hwnd))
            ShowWindow(st.hwnd, v == 1 ? SW_SHOWMINIMIZED : v == 2 ? SW_SHOWMAXIMIZED : SW_RESTORE);
    } else if (eqi(p, "Left") || eqi(p, "Top") || eqi(p, "Width") || eqi(p, "Height")) {
        // The user may have moved the window, so all four values are refreshed before one is
        // replaced. MoveWindow sets them together and would otherwise put the window back in an
        // old place.
        st.readGeometry();
        LONG v = asInt(value);
        if ((eqi(p, "Width") || eqi(p, "Height")) && v < 0) throw HostError(380, "Invalid property value");
        (eqi(p, "Left") ? st.left : eqi(p, "Top") ? st.top : eqi(p, "Width") ? st.width : st.height) = v;
        if (IsWindow(st.hwnd))
            MoveWindow(st.hwnd, int(st.left / 15), int(st.top / 15), int(st.width / 15), int(st.height / 15), TRUE);
    } else if (eqi(p, "ScaleMode")) {
        int v = asInt(value);
        if (v != 1 && v != 3) throw HostError(380, "Invalid property value");
        st.scaleMode = v;
    } else if (eqi(p, "KeyPreview")) st.keyPreview = asInt(value) != 0;
    else if (eqi(p, "BackColor")) {
        st.backColor = asInt(value);
        if (IsWindow(st.hwnd)) InvalidateRect(st.hwnd, nullptr, TRUE);
    } else if (eqi(p, "Enabled")) {
        st.enabled = asInt(value) != 0;
        if (IsWindow(st.hwnd)) EnableWindow(st.hwnd, st.enabled);
    } else if (eqi(p, "Visible")) {
        // Both ways load the form first, so setting Visible to either value on an unloaded form
        // runs its Load event.
        if (asInt(value)) show();
        else hide();
    } else if (eqi(p, "MousePointer")) {
        int v = asInt(value);
        if (v < 0 || v > 12) throw HostError(380, "Invalid property value");
        st.mousePointer = v;
    } else if (eqi(p, "Tag")) st.tag = asText(value);
    else if (eqi(p, "HelpContextID")) st.helpContext = asInt(value);
    else if (eqi(p, "LinkTopic")) dde::setFormLinkTopic(*this, asText(value));
    else if (eqi(p, "LinkMode")) dde::setFormLinkMode(*this, asInt(value));
    else if (eqi(p, "ClientWidth") || eqi(p, "ClientHeight") || eqi(p, "Icon")) {
        // Kept by the design environment; nothing to do while the program runs.
    } else {
        throw HostError(422, "Property not found: " + std::string(p));
    }
}

void Form::move(LONG left, LONG top, LONG width, LONG height) {
    State& st = *m_state;
    st.readGeometry();
    st.left = left;
    st.top = top;
    // A negative width or height means keep the present one, whereas set() rejects it as an error.
    // Left and top are taken as given, negative or not.
    if (width >= 0) st.width = width;
    if (height >= 0) st.height = height;
    if (IsWindow(st.hwnd)) MoveWindow(st.hwnd, int(st.left / 15), int(st.top / 15), int(st.width / 15), int(st.height / 15), TRUE);
}

void Form::refresh() {
    // RDW_UPDATENOW repaints the form and its controls before the call returns.
    if (IsWindow(m_state->hwnd)) RedrawWindow(m_state->hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Form::zorder(int position) {
    if (IsWindow(m_state->hwnd))
        SetWindowPos(m_state->hwnd, position ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::setFocus() {
    // A hidden or disabled form cannot take the focus and raises error 5. Otherwise the focus goes
    // to the form window, whose WM_SETFOCUS case hands it on to a control.
    if (!visible() || !m_state->enabled) throw HostError(5, "Invalid procedure call");
    SetActiveWindow(m_state->hwnd);
    SetFocus(m_state->hwnd);
}

namespace {

// Finds the first array element of that name, searching the children of each control before its
// next sibling. Controls with a negative index belong to no array and are passed over, though
// their children are searched.
const ControlDescription* arrayDescription(const std::vector<ControlDescription>& list, std::string_view name) {
    for (const ControlDescription& d : list) {
        if (d.index >= 0 && eqi(d.name, name)) return &d;
        if (const ControlDescription* inside = arrayDescription(d.children, name)) return inside;
    }
    return nullptr;
}

} // namespace

// Makes a new array element at run time from the description of the array's first one. The element
// starts hidden, and the index must be free and between 0 and 32767.
HCTL Form::loadElement(std::string_view name, int index) {
    State& st = *m_state;
    load();
    const ControlDescription* array = arrayDescription(st.description.children, name);
    if (!array || eqi(array->type, "Menu") || index < 0 || index > 32767)
        throw HostError(343, "Object not an array");
    if (findControl(name, index)) throw HostError(360, "Object already loaded");
    HCTL first = findControl(name, array->index);
    // The new element joins the window that holds the first one, such as a frame; if that one is
    // gone, it goes straight on the form.
    HWND container = first ? GetParent(VBGetControlHwnd(first)) : st.hwnd;
    ControlDescription element = *array;
    element.index = index;
    // Only the control itself is repeated, not what it contains. The copy leaves the form's
    // description as it was for the next load.
    element.children.clear();
    std::erase_if(element.properties, [](const PropertyText& p) { return eqi(p.name, "Visible"); });
    {
        LoadingScope loadingScope;
        st.createChildren({element}, container, nullptr);
    }
    // Without children, createChildren() adds exactly one control, so the last in the list is the
    // new one.
    HCTL made = st.controls.back();
    // This list is what lets unloadElement() tell run-time elements from those of the description.
    st.loadedElements.push_back(made);
    setProperty(made, "Visible", std::int32_t(0));
    notifyLoaded(made);
    return made;
}

void Form::unloadElement(std::string_view name, int index) {
    State& st = *m_state;
    HCTL element = findControl(name, index);
    if (!element) throw HostError(340, "Control array element does not exist");
    auto loaded = std::find(st.loadedElements.begin(), st.loadedElements.end(), element);
    if (loaded == st.loadedElements.end()) throw HostError(362, "Can't unload controls created at design time");
    // The element leaves both lists before it is destroyed, so nothing that runs meanwhile can
    // find it through the form.
    st.loadedElements.erase(loaded);
    std::erase(st.controls, element);
    dde::controlDestroyed(element);
    destroyControl(element);
}

// The binding uses the form's name, the same scope createChildren() gives each control, and needs
// no window; procedures can therefore be bound before the form is loaded.
void Form::on(std::string_view control, std::string_view event, EventProcedure procedure, int index) {
    bindEvent(m_state->name, control, index, event, std::move(procedure));
}

} // namespace host
