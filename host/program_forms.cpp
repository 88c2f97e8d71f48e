// The program's forms: defining them from their descriptions, finding them by name or by
// control, unloading them all when the program ends, and the message loop that runs while any
// is loaded.
//
// The program ends as programs of the time ended: when no form is loaded any more, or when its
// start-up form (the first it loaded, or the one set) unloads. A main window closed by the user
// therefore ends the program even while hidden forms (a settings window, an index kept loaded)
// stay loaded: they are unloaded then, with their QueryUnload and Unload, which cannot cancel.
#include "host/dde_links.h"
#include "host/form_state.h"

namespace host {

using forms::eqi;

Form& defineForm(std::string_view descriptionText) {
    ControlDescription d = parseFormDescription(descriptionText);
    if (findForm(d.name)) throw HostError(380, "A form named " + d.name + " exists already");
    forms::registry().forms.push_back(std::make_unique<Form>(std::move(d)));
    return *forms::registry().forms.back();
}

Form* findForm(std::string_view name) {
    for (auto& f : forms::registry().forms)
        if (eqi(f->name(), name)) return f.get();
    return nullptr;
}

Form& form(std::string_view name) {
    if (Form* f = findForm(name)) return *f;
    throw HostError(730, "Form not found: " + std::string(name));
}

Form* formOf(HCTL hctl) {
    if (!detail::isControl(hctl)) return nullptr;
    for (auto& f : forms::registry().forms)
        if (f->loaded() && eqi(f->name(), hctl->scope)) return f.get();
    return nullptr;
}

namespace {

// The program's end: every loaded form goes, and nothing may cancel.
void unloadLoadedForms() {
    for (auto& f : forms::registry().forms)
        if (f->loaded() && !f->unload(vbFormCode)) {
            Form::State* st = forms::stateOf(f.get());
            dde::formUnloaded(*f);
            st->destroyControls();
            if (IsWindow(st->hwnd)) DestroyWindow(st->hwnd);
            st->hwnd = HWND();
            st->loaded = false;
        }
}

bool anyLoaded() {
    for (auto& f : forms::registry().forms)
        if (f->loaded()) return true;
    return false;
}

} // namespace

void unloadAllForms() {
    unloadLoadedForms();
    // The descriptions go, and the event procedures bound for them with them: a form defined
    // again by that name starts with none (they may hold objects of the program that are gone).
    for (auto& f : forms::registry().forms)
        unbindEvents(f->name());
    forms::registry().forms.clear();
    forms::registry().startup = nullptr;
}

void setModalIdleHook(std::function<void(Form&)> hook) { forms::registry().modalIdle = std::move(hook); }

void setStartupForm(Form& form) {
    forms::registry().startup = &form;
}
Form* startupForm() {
    return forms::registry().startup;
}

int runMessageLoop() {
    MSG msg;
    bool startupWasLoaded = false; // a start-up form set but not loaded yet ends nothing
    while (anyLoaded()) {
        const Form* startup = forms::registry().startup;
        if (startup && startup->loaded())
            startupWasLoaded = true;
        else if (startup && startupWasLoaded)
            break;
        if (!GetMessage(&msg, HWND(), 0, 0)) return int(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    unloadLoadedForms();
    return 0;
}

} // namespace host
