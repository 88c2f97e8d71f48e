// A library's exported functions, checked one way for every library: each is found under its own
// name and under its export name, both naming the same code, and the library's module gives it
// by the export name, as other modules bind to it (GetProcAddress(module, "GLDRAWFRAME3D")).
#pragma once

#include <span>

namespace testsupport {

struct Export {
    const char* name;       // the function's own name: "GLDrawZized3D"
    const char* exportName; // the name others bind to: "GLDRAWFRAME3D"
};

// `moduleName` as GetModuleHandle knows the loaded library ("BEVKIT.DLL").
void expectExports(const char* moduleName, std::span<const Export> exports);

} // namespace testsupport
