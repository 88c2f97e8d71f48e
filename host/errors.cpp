// Errors: the texts of the host's error numbers, the message a control gives with
// VBSetErrorMessage, and the handler of errors that escape an event procedure.
#include <cstdio>

#include "host/control_internal.h"

namespace {

// Keeps one pending error message for the whole program and turns error numbers into text. A
// message left by VBSetErrorMessage waits here until takeErrorText consumes it or clearError drops
// it; throwError then wraps the text in a HostError. Errors caught around event procedures take
// another path, through reportUnhandled to the installed handler.
struct ErrorState {
    bool set = false;
    ERR number = 0;
    std::string text;
    std::function<void(const host::HostError&)> unhandled;
};

ErrorState& state() {
    static ErrorState s;
    return s;
}

} // namespace

// Returns err unchanged, so a caller can record the message and return the code in one statement.
// A null text is stored as empty, which later selects the standard text.
extern "C" ERR VBSetErrorMessage(ERR err, LPCSTR lpstr) {
    ErrorState& s = state();
    s.set = true;
    s.number = err;
    s.text = lpstr ? lpstr : "";
    return err;
}

namespace host {

std::string standardErrorText(int number) {
    switch (number) {
    case 5: return "Illegal function call";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 48: return "Error in loading DLL";
    case 53: return "File not found";
    case 380: return "Invalid property value";
    case 381: return "Invalid property array index";
    case 383: return "Property is read-only";
    case 387: return "Property can't be set on this control";
    case 394: return "Property is write-only";
    case 421: return "Method not applicable for this object";
    case 422: return "Property not found";
    case 423: return "Property or control not found";
    case 453: return "Specified DLL function not found";
    default: return "Error " + std::to_string(number);
    }
}

// Replaces the previous handler; an empty function brings back the stderr output.
void setUnhandledErrorHandler(std::function<void(const HostError&)> handler) { state().unhandled = std::move(handler); }

namespace detail {

void clearError() {
    state().set = false;
    state().text.clear();
}

// The stored text counts only for its own number: after a message set for 380, asking for 7 gives
// "Out of memory", and the 380 message is dropped too.
std::string takeErrorText(ERR err) {
    ErrorState& s = state();
    std::string text = s.set && s.number == err && !s.text.empty() ? s.text : standardErrorText(err);
    clearError();
    return text;
}

void throwError(ERR err) {
    std::string text = takeErrorText(err);
    throw HostError(err, std::move(text));
}

void reportUnhandled(const HostError& error) {
    // Runs inside the catch blocks of VBFireEvent and raiseNamedEvent, so whatever the handler
    // throws passes on to their callers.
    if (state().unhandled) {
        state().unhandled(error);
        return;
    }
    std::fprintf(stderr, "VBRUN300: unhandled error %d: %s\n", error.number, error.text.c_str());
}

} // namespace detail
} // namespace host
