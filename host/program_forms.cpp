// The program's forms: defining them from their descriptions, finding them by name or by
// control, unloading them all when the program ends, and the message loop that runs while any
// is loaded.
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

void unloadAllForms() {
    for (auto& f : forms::registry().forms)
        if (f->loaded()) {
            // The program's end: nothing may cancel.
            if (!f->unload(vbFormCode)) {
                Form::State* st = forms::stateOf(f.get());
                dde::formUnloaded(*f);
                st->destroyControls();
                if (IsWindow(st->hwnd)) DestroyWindow(st->hwnd);
                st->hwnd = HWND();
                st->loaded = false;
            }
        }
    forms::registry().forms.clear();
}

void setModalIdleHook(std::function<void(Form&)> hook) { forms::registry().modalIdle = std::move(hook); }

int runMessageLoop() {
    auto anyLoaded = [] {
        for (auto& f : forms::registry().forms)
            if (f->loaded()) return true;
        return false;
    };
    MSG msg;
    while (anyLoaded()) {
        if (!GetMessage(&msg, HWND(), 0, 0)) return int(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

} // namespace host
