// What every demo in tools/ shares: where it writes a file it was given no path for, and the one
// line it prints to say what to try in its window.
#pragma once

#include <cstdio>
#include <string>

#include "platform/module.h"

namespace demo {

// The build directory (the parent of build/bin, where the demos run from), never the current
// directory, so that trying a demo leaves nothing in the source tree or wherever it was started.
inline std::string outputPath(const std::string& name) {
    return platform::joinPath(platform::joinPath(platform::programDirectory(), ".."), name);
}

// Printed once when the demo's window appears on the screen.
inline void sayWhatToTry(const char* program, const char* hint) {
    std::printf("%s: %s\n", program, hint);
    std::fflush(stdout);
}

} // namespace demo
