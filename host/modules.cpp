// Custom-control modules: loading by file name (the program directory, then the Windows
// directory), attaching with VBINITCC and detaching with VBTERMCC, and the binding of module
// functions by their upper-case export names.
//
// Each load attaches the module once more and each unload detaches it once: a module loaded
// twice and unloaded once stays attached with its models registered. At the last unload the
// host forgets the module's models and releases the library.
#include <algorithm>
#include <cctype>

#include "host/control_internal.h"
#include "platform/module.h"

namespace host {

namespace {

using InitProc = BOOL (*)(USHORT usVersion, BOOL fRunTime);
using TermProc = void (*)();

constexpr int kLoadError = 48;
constexpr int kFunctionNotFound = 453;

struct LoadedModule {
    std::string fileName;
    HINSTANCE instance;
    int attaches = 0;
};

std::vector<LoadedModule>& loaded() {
    static std::vector<LoadedModule> list;
    return list;
}

LoadedModule* findLoaded(const std::string& fileName) {
    for (LoadedModule& m : loaded())
        if (detail::equalNoCase(m.fileName, fileName)) return &m;
    return nullptr;
}

HINSTANCE loadLibrary(const std::string& fileName) {
    HINSTANCE instance = LoadLibrary(fileName.c_str());
    if (instance.value() >= 32) return instance;
    // A bare file name is looked for in the Windows directory too.
    if (fileName.find('/') == std::string::npos && fileName.find('\\') == std::string::npos) {
        std::string path = platform::joinPath(platform::windowsDirectory(), fileName);
        HINSTANCE again = LoadLibrary(path.c_str());
        if (again.value() >= 32) return again;
    }
    return instance;
}

void detach(LoadedModule& m) {
    if (auto term = reinterpret_cast<TermProc>(GetProcAddress(m.instance, "VBTERMCC"))) term();
    --m.attaches;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

} // namespace

HINSTANCE loadControlModule(const std::string& fileName) {
    HINSTANCE instance = loadLibrary(fileName);
    if (instance.value() < 32)
        throw HostError(kLoadError, "Cannot load the custom control module \"" + fileName + "\" (error " +
                                        std::to_string(instance.value()) + ").");
    auto init = reinterpret_cast<InitProc>(GetProcAddress(instance, "VBINITCC"));
    if (!init) {
        FreeLibrary(instance);
        throw HostError(kLoadError, "\"" + fileName + "\" is not a custom control module.");
    }
    if (!init(VB_VERSION, VBGetMode() == MODE_DESIGN ? FALSE : TRUE)) {
        // The module refused; it may have registered some models before it did.
        if (!findLoaded(fileName)) detail::forgetModelsOf(instance);
        FreeLibrary(instance);
        throw HostError(kLoadError, "The custom control module \"" + fileName + "\" could not be initialized.");
    }
    if (LoadedModule* m = findLoaded(fileName)) {
        ++m->attaches;
        return instance;
    }
    loaded().push_back(LoadedModule{fileName, instance, 1});
    return instance;
}

void unloadControlModule(const std::string& fileName) {
    LoadedModule* m = findLoaded(fileName);
    if (!m) return;
    detach(*m);
    HINSTANCE instance = m->instance;
    if (m->attaches == 0) {
        detail::forgetModelsOf(instance);
        std::erase_if(loaded(), [&](const LoadedModule& x) { return &x == m; });
    }
    FreeLibrary(instance);
}

void unloadAllControlModules() {
    // The last loaded first, each as often as it was attached.
    while (!loaded().empty()) unloadControlModule(loaded().back().fileName);
}

void* moduleFunction(const std::string& moduleFileName, const std::string& functionName) {
    LoadedModule* m = findLoaded(moduleFileName);
    HINSTANCE instance = m ? m->instance : GetModuleHandle(moduleFileName.c_str());
    if (!instance) throw HostError(kLoadError, "File not found: " + moduleFileName);
    void* function = GetProcAddress(instance, upper(functionName).c_str());
    if (!function) throw HostError(kFunctionNotFound, "Specified DLL function not found: " + functionName);
    return function;
}

} // namespace host
