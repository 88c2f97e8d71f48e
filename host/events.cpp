// Events: the registry of event procedures (by scope, control name, index and event name) and
// VBFireEvent, which reads a control's parameter block and calls the procedure.
//
// A parameter block holds one pointer per parameter, the last parameter first, then the slot
// of the control-array index. The procedure sees the parameters in profile order and writes
// through the pointers, so a control reads back what it wrote (Cancel). An error thrown by an
// event procedure stops there: it goes to the unhandled-error handler and never into the
// control module.
#include <cctype>
#include <unordered_map>
#include <vector>

#include "host/control_internal.h"
#include "host/dde_links.h"

namespace host {

namespace {

struct Binding {
    int index = -1;
    EventProcedure procedure;
};

// The procedures by scope, control and event, names folded to lower case: an event is looked
// up each time a control raises it, and a form binds hundreds of procedures.
std::string keyOf(std::string_view scope, std::string_view control, std::string_view event) {
    std::string key;
    key.reserve(scope.size() + control.size() + event.size() + 2);
    for (std::string_view part : {scope, control, event}) {
        for (char c : part) key.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        key.push_back('\0');
    }
    return key;
}

std::unordered_map<std::string, std::vector<Binding>>& bindings() {
    static std::unordered_map<std::string, std::vector<Binding>> table;
    return table;
}

// Counts the changes of the table: a control's remembered bindings hold until the next one.
unsigned& bindingsGeneration() {
    static unsigned generation = 1;
    return generation;
}

Binding* findBinding(std::string_view scope, std::string_view control, int index, std::string_view event) {
    auto it = bindings().find(keyOf(scope, control, event));
    if (it == bindings().end()) return nullptr;
    for (Binding& b : it->second)
        if (b.index == index) return &b;
    return nullptr;
}

// The binding of a control's event (its own index first, then the whole array's), remembered
// on the control: controls raise some events once per row of a list.
Binding* bindingOf(HCTL hctl, USHORT idevent) {
    static const char notLookedUp = 0;
    std::vector<const void*>& bound = hctl->boundProcedures;
    if (hctl->boundGeneration != bindingsGeneration() || bound.size() != hctl->model->events.size()) {
        bound.assign(hctl->model->events.size(), &notLookedUp);
        hctl->boundGeneration = bindingsGeneration();
    }
    if (bound[idevent] == &notLookedUp) {
        const std::string& event = hctl->model->events[idevent].name;
        Binding* binding = findBinding(hctl->scope, hctl->name, hctl->index, event);
        if (!binding && hctl->index >= 0) binding = findBinding(hctl->scope, hctl->name, -1, event);
        bound[idevent] = binding;
    }
    return static_cast<Binding*>(const_cast<void*>(bound[idevent]));
}

} // namespace

void* EventArgs::checked(std::size_t k, WORD type) {
    if (k >= m_parameters.size()) throw std::out_of_range("event parameter number");
    if (m_types[k] != type) throw std::logic_error("event parameter of another type");
    return m_parameters[k];
}

void bindEvent(std::string_view scope, std::string_view control, int index, std::string_view event,
               EventProcedure procedure) {
    ++bindingsGeneration();
    std::vector<Binding>& list = bindings()[keyOf(scope, control, event)];
    for (Binding& b : list)
        if (b.index == index) {
            b.procedure = std::move(procedure);
            return;
        }
    list.push_back(Binding{index, std::move(procedure)});
}

void unbindEvents(std::string_view scope) {
    std::string prefix = keyOf(scope, "", "");
    prefix.resize(prefix.size() - 2); // the folded scope and its separator
    ++bindingsGeneration();
    std::erase_if(bindings(), [&](const auto& entry) { return entry.first.compare(0, prefix.size(), prefix) == 0; });
}

void raiseEvent(HCTL hctl, std::string_view event, const std::vector<void*>& parameters) {
    if (!detail::isControl(hctl)) return;
    const auto& events = hctl->model->events;
    for (std::size_t id = 0; id < events.size(); ++id) {
        if (!detail::equalNoCase(events[id].name, event)) continue;
        if (parameters.size() != events[id].types.size()) throw std::logic_error("event parameter count");
        std::vector<void*> block(parameters.rbegin(), parameters.rend());
        SHORT index = hctl->index;
        block.push_back(&index);
        VBFireEvent(hctl, USHORT(id), block.data());
        return;
    }
}

bool raiseNamedEvent(std::string_view scope, std::string_view control, int index, std::string_view event,
                     const std::vector<void*>& parameters, const std::vector<WORD>& types) {
    if (parameters.size() != types.size()) throw std::logic_error("event parameter count");
    Binding* binding = findBinding(scope, control, index, event);
    if (!binding && index >= 0) binding = findBinding(scope, control, -1, event);
    if (!binding || !binding->procedure) return false;
    EventProcedure procedure = binding->procedure;
    std::string name(event);
    EventArgs args(nullptr, name, parameters, types);
    try {
        procedure(args);
    } catch (const HostError& error) {
        detail::reportUnhandled(error);
    } catch (const std::exception& error) {
        detail::reportUnhandled(HostError(5, error.what()));
    }
    return true;
}

} // namespace host

extern "C" ERR VBFireEvent(HCTL hctl, USHORT idevent, LPVOID lpparams) {
    using namespace host;
    if (!detail::isControl(hctl) || idevent >= hctl->model->events.size()) return ERR_INVALIDPROPVALUE;
    const detail::EventEntry& entry = hctl->model->events[idevent];
    std::size_t count = entry.types.size();
    if (count > 0 && !lpparams) return ERR_INVALIDPROPVALUE;
    Binding* binding = bindingOf(hctl, idevent);
    // A control module's changed value goes to the DDE clients linked to it, as a standard
    // control's does, whether the program handles the event or not.
    struct LinkedChange {
        HCTL control;
        bool change;
        ~LinkedChange() {
            if (change && detail::isControl(control)) dde::valueChanged(control);
        }
    } linked{hctl, detail::equalNoCase(entry.name, "Change")};
    if (!binding || !binding->procedure) return 0;
    std::vector<void*> parameters(count);
    void* const* block = static_cast<void* const*>(lpparams);
    for (std::size_t k = 0; k < count; ++k) parameters[k] = block[count - 1 - k];
    // Copies: the procedure may rebind or unbind events while it runs.
    EventProcedure procedure = binding->procedure;
    std::string name = entry.name;
    EventArgs args(hctl, name, std::move(parameters), entry.types);
    try {
        procedure(args);
    } catch (const HostError& error) {
        detail::reportUnhandled(error);
    } catch (const std::exception& error) {
        detail::reportUnhandled(HostError(5, error.what()));
    }
    return 0;
}
