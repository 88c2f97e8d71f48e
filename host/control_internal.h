// Private to the host run time: the model registry, the control instance record and the
// property and event paths shared by the files of the host.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/host.h"
#include "platform/gdi.h"

namespace host::detail {

struct EventEntry {
    std::string name;
    std::vector<WORD> types;
    std::vector<std::string> parameterNames;
};

struct PropertyEntry {
    int standardNumber = -1;       // -1: the control's own description
    const PROPINFO* info = nullptr; // the description (the host's own for standard ones)
    FLONG type() const { return info->fl & PF_datatype; }
};

struct ModelEntry {
    LPMODEL model = nullptr;
    HINSTANCE module;
    std::string className;
    WNDPROC baseProc = nullptr; // the parent class's procedure, or DefWindowProc
    std::vector<PropertyEntry> properties;
    std::vector<EventEntry> events;
    // Property positions by name folded to lower case, made at the first look-up by name.
    std::unordered_map<std::string, int> positionByName;
    std::string lastName; // the name looked up last, as it was written, and its position
    int lastPosition = -1;
    int nextNumber = 1;          // naming of new instances
    bool registeredClass = false;
};

ModelEntry* modelEntry(LPMODEL model);
ModelEntry* findModelEntry(std::string_view name);
void forgetModelsOf(HINSTANCE module);
bool equalNoCase(std::string_view a, std::string_view b);

// Standard properties.
const PROPINFO& standardProperty(unsigned number);
const EventEntry& standardEvent(unsigned number);

} // namespace host::detail

// A control instance: a model, a window, the instance data and the host's own property values.
struct tagHCTL {
    host::detail::ModelEntry* model = nullptr;
    HWND hwnd;
    HWND parent;
    UINT id = 0;
    std::unique_ptr<BYTE[]> data;
    std::string name;
    SHORT index = -1;
    std::string scope;
    std::array<LONG, STDPROP_COUNT> numbers{}; // standard properties kept as numbers
    std::array<std::string, STDPROP_COUNT> texts;  // standard properties kept as text
    float fontSize = 8.25f;
    HFONT font;
    HBRUSH colorBrush;
    COLORREF colorBrushColor = 0;
    LONG helpContext = 0; // HelpContextID, which every control has whether its model names it or not
    bool alive = true;
    int busy = 0; // procedures of the control running now; its destruction waits for them
    // The event procedure bound for each event, looked up once per generation of the bindings.
    std::vector<const void*> boundProcedures;
    unsigned boundGeneration = 0;
};

namespace host::detail {

bool isControl(HCTL hctl); // a live control
bool controlExists(HCTL hctl); // live, or destroyed while one of its messages is handled
HCTL controlOfWindow(HWND hwnd);

// The error text a control set with VBSetErrorMessage since the last clearError.
void clearError();
std::string takeErrorText(ERR err);
[[noreturn]] void throwError(ERR err);
void reportUnhandled(const HostError& error);
int pictureReferences(HPIC hpic);

// Property paths, by position; results are classic ERRs.
// Who sets a property: a property that is read-only at run time (PF_fNoRuntimeW) is refused to
// the program, while the control itself may still set it (its creation defaults, for one).
enum class SetBy { Program, Control };
ERR setPropertyAt(HCTL hctl, unsigned position, const LONG* index, LONG_PTR data, SetBy setBy = SetBy::Program);
ERR getPropertyAt(HCTL hctl, unsigned position, const LONG* index, LONG_PTR* out);

// Standard properties: the host's storage and the window side of a set (default processing).
void initStandardProperties(HCTL hctl);
ERR setStandardValue(HCTL hctl, unsigned number, LONG_PTR data); // stores; validates
ERR getStandardValue(HCTL hctl, unsigned number, LONG_PTR* out); // HSZ for text
void applyStandardToWindow(HCTL hctl, unsigned number, LONG_PTR data);
void applyFont(HCTL hctl);
void releaseStandardResources(HCTL hctl);
COLORREF resolveColor(LONG color);
int twipsToPixels(LONG twips);

// Own properties: storage in the instance data.
void storeDefaults(HCTL hctl);
void releaseOwnResources(HCTL hctl);

// Text of a standard text property held in the window (Caption, Text).
bool isWindowText(unsigned number);

// Windows of controls.
LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void createControlWindow(HCTL hctl);
LRESULT callControlProc(HCTL hctl, USHORT msg, WPARAM wParam, LPARAM lParam);

// Keyboard messages of a control's window go first to this filter (the forms' menu shortcuts,
// KeyPreview and the key events of the standard controls). It may change wParam (KeyAscii);
// true swallows the message.
using KeyFilter = bool (*)(HCTL hctl, UINT message, WPARAM& wParam, LPARAM lParam);
void setKeyFilter(KeyFilter filter);

} // namespace host::detail
