#include "platform/display/backend.h"

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/display/sdl_backend.h"
#include "platform/display/test_backend.h"

namespace display {

namespace {

// The back end lives until the process ends: USER's own statics may still hand windows back to
// it while they are destroyed, so it is never destroyed itself (setBackend replaces it).
Backend*& current() {
    static Backend* backend = nullptr;
    return backend;
}

std::unique_ptr<Backend> makeDefaultBackend() {
    const char* choice = std::getenv("TOLVERA_DISPLAY");
    if (choice && std::strcmp(choice, "test") == 0) return std::make_unique<TestBackend>();
    return std::make_unique<SdlBackend>();
}

// Beeps sound through whatever back end is in use; before there is one (a program without
// windows) they are only counted.
void hookBeeps() {
    platform::setBeepSink([](int frequencyHz, int milliseconds) {
        if (Backend* b = current()) b->beep(frequencyHz, milliseconds);
    });
}

} // namespace

Backend& backend() {
    Backend*& b = current();
    if (!b) {
        b = makeDefaultBackend().release();
        hookBeeps();
    }
    return *b;
}

Backend* currentBackend() {
    return current();
}

void setBackend(std::unique_ptr<Backend> replacement) {
    Backend*& b = current();
    delete b;
    b = replacement.release();
    hookBeeps();
}

} // namespace display
