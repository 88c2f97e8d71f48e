// The program side of the host form run time: control modules, control instances, properties
// by name, event procedures, host strings and arrays for C++ program code.
//
// Errors that a program can trap (a control refusing a value, a module that cannot be loaded)
// are thrown as host::HostError with the classic number and text. They are thrown only by these
// program-facing calls, never into a control module.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/vbapi.h"

namespace host {

struct HostError : std::runtime_error {
    HostError(int number, std::string text) : std::runtime_error(text), number(number), text(std::move(text)) {}
    int number;
    std::string text;
};

// The text the host gives an error number when nobody supplied one.
std::string standardErrorText(int number);

// ---- mode -------------------------------------------------------------------------------------

// Programs run in MODE_RUN; tests switch to MODE_DESIGN to see initialise requests.
void setMode(USHORT mode);

// ---- custom-control modules -------------------------------------------------------------------

// Loads a module by file name from the program directory, then the Windows directory, and
// attaches it (VBINITCC). Loading a module again attaches it again. Throws HostError 48 with a
// message naming the file when it cannot be loaded or refuses.
HINSTANCE loadControlModule(const std::string& fileName);
// Detaches once (VBTERMCC) and releases one load; at the last one its models go away.
void unloadControlModule(const std::string& fileName);
// At the program's end: detaches every module still attached.
void unloadAllControlModules();
// A function a program declares from a module, bound by its upper-case export name. Throws
// HostError 453 when the module does not export it, 48 when the module is not loaded.
void* moduleFunction(const std::string& moduleFileName, const std::string& functionName);
template <class Function> Function bindModuleFunction(const std::string& module, const std::string& name) {
    return reinterpret_cast<Function>(moduleFunction(module, name));
}

// ---- models and controls ----------------------------------------------------------------------

// A registered model by its default control name or window class name (without regard to case).
LPMODEL findModel(std::string_view name);

enum class CreateReason : std::uint8_t {
    Loaded,          // from a form description: no initialise request
    NewAtDesignTime, // drawn new on a form at design time: VBM_INITIALIZE when the model asks
};

struct ControlSpec {
    std::string model;  // default name or class name of a registered model
    std::string name;   // empty: numbered from the model's default name ("Text3D1")
    int index = -1;     // control-array index, -1 for none
    HWND parent;        // the form or container window
    std::string scope;  // the form the control belongs to (event procedures are bound per scope)
    LONG left = 0, top = 0, width = 1215, height = 495; // twips
    CreateReason reason = CreateReason::Loaded;
};

// Creates the control: instance data zero-filled, defaults stored, the window made with the
// model's class and styles, VBM_CREATED sent. Throws HostError.
HCTL createControl(const ControlSpec& spec);
void destroyControl(HCTL hctl);
// Tells a control whose model asks for it (MODEL_fLoadMsg) that its form has been loaded.
void notifyLoaded(HCTL hctl);
HCTL findControl(std::string_view scope, std::string_view name, int index = -1);
std::string controlName(HCTL hctl);
int controlIndex(HCTL hctl);

// ---- properties -------------------------------------------------------------------------------

// Integer-like types (short, long, bool as -1/0, enum, colour, picture handle) are int32;
// DT_REAL is double; text is std::string (counted text may hold NULs).
using Value = std::variant<std::int32_t, double, std::string>;

// Position of a property in the control's list, -1 when it has none of that name.
int propertyPosition(HCTL hctl, std::string_view name);
Value getProperty(HCTL hctl, std::string_view name);
Value getProperty(HCTL hctl, std::string_view name, LONG index);
void setProperty(HCTL hctl, std::string_view name, const Value& value);
void setProperty(HCTL hctl, std::string_view name, LONG index, const Value& value);
// The default property (a program naming the control without a property).
Value getValue(HCTL hctl);
void setValue(HCTL hctl, const Value& value);

struct PropertyInfo {
    std::string name;
    FLONG fl = 0;               // data type and behaviour flags
    int standardNumber = -1;    // the standard number, -1 for the control's own property
    const PROPINFO* own = nullptr;
};
// The model's properties in list order, standard ones described as the host sees them.
std::vector<PropertyInfo> modelProperties(LPMODEL model);

// ---- events -----------------------------------------------------------------------------------

// The arguments of one event, in profile order; references write through to the control.
class EventArgs {
public:
    EventArgs(HCTL source, std::string_view event, std::vector<void*> parameters, std::vector<WORD> types)
        : m_source(source), m_event(event), m_parameters(std::move(parameters)), m_types(std::move(types)) {}
    HCTL source() const { return m_source; }
    int index() const { return controlIndex(m_source); }
    std::string_view event() const { return m_event; }
    std::size_t count() const { return m_parameters.size(); }
    WORD type(std::size_t k) const { return m_types.at(k); }
    SHORT& integer(std::size_t k) { return *static_cast<SHORT*>(checked(k, ET_I2)); }
    LONG& longValue(std::size_t k) { return *static_cast<LONG*>(checked(k, ET_I4)); }
    float& single(std::size_t k) { return *static_cast<float*>(checked(k, ET_R4)); }
    HLSTR& string(std::size_t k) { return *static_cast<HLSTR*>(checked(k, ET_SD)); }
    HCTL control(std::size_t k) { return *static_cast<HCTL*>(checked(k, ET_CTL)); }

private:
    void* checked(std::size_t k, WORD type);
    HCTL m_source;
    std::string_view m_event;
    std::vector<void*> m_parameters;
    std::vector<WORD> m_types;
};

using EventProcedure = std::function<void(EventArgs&)>;

// Binds an event procedure by control name, control-array index (-1: every index, or no array)
// and event name, within a scope (the form). Names are matched without regard to case.
void bindEvent(std::string_view scope, std::string_view control, int index, std::string_view event,
               EventProcedure procedure);
void unbindEvents(std::string_view scope);
// Raises an event of the control by name from the host side (standard events of forms and
// standard controls); `parameters` one pointer per parameter, in profile order.
void raiseEvent(HCTL hctl, std::string_view event, const std::vector<void*>& parameters = {});
// Calls the procedure bound for an event that belongs to no control model (a form's own events):
// `parameters` one pointer per parameter in profile order, `types` their ET_ types. False when
// no procedure is bound.
bool raiseNamedEvent(std::string_view scope, std::string_view control, int index, std::string_view event,
                     const std::vector<void*>& parameters = {}, const std::vector<WORD>& types = {});
// An error that escapes an event procedure ends there; it is handed to this handler (by default
// written to the standard error stream).
void setUnhandledErrorHandler(std::function<void(const HostError&)> handler);

// ---- host strings -----------------------------------------------------------------------------

std::string hlstrText(HLSTR hlstr);         // "" for null
void setHlstr(HLSTR& hlstr, std::string_view text); // makes the string when null
std::string hszText(HSZ hsz);

// ---- host arrays ------------------------------------------------------------------------------

// Element layout of an array of user types: size and the offsets of the host strings in it
// (destroyed with the array).
struct ArrayLayout {
    USHORT elementSize = 0;
    std::vector<USHORT> stringOffsets;
};
struct ArrayDimension {
    SHORT lower = 0;
    SHORT upper = 0;
};

// An array that program code owns and passes to module functions by its handle.
class HostArray {
public:
    HostArray(ArrayLayout layout, std::vector<ArrayDimension> dimensions);
    ~HostArray();
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;
    HAD handle() const { return m_had; }
    void* element(SHORT subscript) const; // one dimension; throws HostError 9 outside the bounds
    template <class T> T& at(SHORT subscript) const { return *static_cast<T*>(element(subscript)); }

private:
    HAD m_had;
};

// ---- reflection -------------------------------------------------------------------------------

// A form or container window procedure calls this first: notifications and owner-draw requests
// from a control's window go to that control's procedure (VBN_ messages) and the control-colour
// request is answered from its colours. TRUE when handled, with the result in `result`.
bool reflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// A plain window class that does only that: a stand-in form for module tests and tools.
extern const char* const kContainerClassName;
HWND createContainerWindow(int width, int height, LPCSTR caption = "");

} // namespace host
