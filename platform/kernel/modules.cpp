// The module registry: the program and the libraries it loads.
//
// A library's TOLVERA_MODULE object registers it while the dynamic loader runs its static
// constructors (inside dlopen, or before main for libraries a program links directly). Its entry
// is not called from there, because the library's other static objects may not be constructed
// yet: LoadLibrary calls the entries of every module registered during its dlopen (dependencies
// first, in registration order) once dlopen has returned, before LoadLibrary returns. Entries of
// libraries registered before main run on the first call of programInstance or LoadLibrary.
//
// Instances are numbered from 32 up, so that no instance looks like a LoadLibrary error.
// Everything runs on the program's one user-interface thread.
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/resources.h"

namespace platform {

namespace {

struct Module {
    std::string fileName; // "BEVKIT.DLL" as registered, or the file's own name
    std::string path;     // full path
    LibraryEntry entry = nullptr;
    LibraryExit exit = nullptr;
    void* library = nullptr; // our dlopen handle, when LoadLibrary loaded it
    int usage = 1;
    bool started = false; // its entry ran (or it has none)
    bool program = false;
};

struct Registry {
    std::map<WORD, std::unique_ptr<Module>> modules;
    WORD next = 32;
    int loadingDepth = 0;
    int freeingDepth = 0;
    std::vector<WORD> registeredWhileLoading;
    std::vector<WORD> pending; // registered before main; entries not run yet
    WORD program = 0;
};

Registry& registry() {
    static Registry& r = *new Registry; // never destroyed: libraries unregister during exit
    return r;
}

Module* find(HINSTANCE instance) {
    auto& modules = registry().modules;
    auto it = modules.find(instance.value());
    return it == modules.end() ? nullptr : it->second.get();
}

WORD addModule(std::unique_ptr<Module> module) {
    Registry& r = registry();
    while (r.next < 32 || r.modules.count(r.next)) ++r.next; // wraps past 0xFFFF back to 0
    WORD value = r.next++;
    r.modules[value] = std::move(module);
    return value;
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return std::toupper((unsigned char)x) == std::toupper((unsigned char)y); });
}

std::string executablePath() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// The file an address lies in: a library's path, or the program's.
std::string objectPathOf(const void* address) {
    Dl_info info{};
    std::string exe = executablePath();
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return exe;
    std::string path = realPath(info.dli_fname);
    return path;
}

// Runs an entry; false when it refused.
bool start(Module& module, HINSTANCE instance) {
    module.started = true;
    if (!module.entry) return true;
    if (module.entry(instance) != 0) return true;
    debugLog("module %s: its entry refused to start", module.fileName.c_str());
    module.started = false;
    return false;
}

void runPendingEntries() {
    Registry& r = registry();
    while (!r.pending.empty()) {
        std::vector<WORD> pending;
        pending.swap(r.pending);
        for (WORD value : pending)
            if (Module* module = find(HINSTANCE(value)); module && !module->started) start(*module, HINSTANCE(value));
    }
}

Module* programModule() {
    Registry& r = registry();
    if (r.program == 0) {
        auto module = std::make_unique<Module>();
        module->path = executablePath();
        module->fileName = baseName(module->path);
        module->program = true;
        module->started = true;
        r.program = addModule(std::move(module));
    }
    return find(HINSTANCE(r.program));
}

// A loaded module with this full path or, for a bare file name, this file name.
WORD findLoaded(const std::string& path, const std::string& bareName) {
    for (auto& [value, module] : registry().modules) {
        if (module->program) continue;
        if (!path.empty() && module->path == path) return value;
        if (!bareName.empty() && equalNoCase(module->fileName, bareName)) return value;
    }
    return 0;
}

// Looks a symbol up in the module's own scope.
void* lookUp(Module& module, const char* name) {
    if (module.library) return ::dlsym(module.library, name);
    if (module.program) return ::dlsym(RTLD_DEFAULT, name);
    // Loaded as another library's dependency: reach it without holding it, so that it still
    // goes when the library that needs it goes.
    void* scope = ::dlopen(module.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!scope) return nullptr;
    void* symbol = ::dlsym(scope, name);
    ::dlclose(scope);
    return symbol;
}

} // namespace

HINSTANCE registerModule(const char* fileName, LibraryEntry entry, LibraryExit exit) {
    Registry& r = registry();
    auto module = std::make_unique<Module>();
    module->path = objectPathOf(fileName);
    module->fileName = fileName && *fileName ? fileName : baseName(module->path);
    module->entry = entry;
    module->exit = exit;
    WORD value = addModule(std::move(module));
    if (r.loadingDepth > 0)
        r.registeredWhileLoading.push_back(value);
    else
        r.pending.push_back(value);
    return HINSTANCE(value);
}

void unregisterModule(HINSTANCE instance) {
    Registry& r = registry();
    auto it = r.modules.find(instance.value());
    if (it == r.modules.end()) return; // FreeLibrary already took it out
    std::unique_ptr<Module> module = std::move(it->second);
    r.modules.erase(it);
    if (module->started && module->exit) module->exit(r.freeingDepth > 0 ? 0 : 1);
    // At program end the memory the resources live in may already be gone; nothing needs freeing.
    if (r.freeingDepth > 0) resources::removeAll(instance);
}

void shutdownModules() {
    Registry& r = registry();
    std::vector<WORD> order;
    for (auto& [value, module] : r.modules)
        if (!module->program) order.push_back(value);
    // Later modules first: a library goes before the libraries it was loaded with.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Module* module = find(HINSTANCE(*it));
        if (!module || !module->started) continue;
        module->started = false; // its unregistration at exit calls nothing more
        if (module->exit) module->exit(1);
    }
}

HINSTANCE programInstance() {
    HINSTANCE instance(programModule() ? registry().program : 0);
    runPendingEntries();
    return instance;
}

} // namespace platform

using namespace platform;

HINSTANCE LoadLibrary(LPCSTR fileName) {
    programInstance();
    if (!fileName || !*fileName) return HINSTANCE(2);
    std::string name = linuxPath(fileName);
    bool bare = name.find('/') == std::string::npos;
    std::string wanted = bare ? joinPath(programDirectory(), name) : name;

    auto resolved = resolvePathNoCase(wanted);
    if (!resolved) {
        if (WORD loaded = findLoaded("", bare ? name : "")) {
            ++find(HINSTANCE(loaded))->usage;
            return HINSTANCE(loaded);
        }
        std::size_t slash = wanted.find_last_of('/');
        bool directoryThere = slash == std::string::npos || directoryExists(slash == 0 ? "/" : wanted.substr(0, slash));
        return HINSTANCE(directoryThere ? 2 : 3);
    }
    std::string path = realPath(*resolved);
    if (WORD loaded = findLoaded(path, bare ? name : "")) {
        ++find(HINSTANCE(loaded))->usage;
        return HINSTANCE(loaded);
    }

    Registry& r = registry();
    std::vector<WORD> outer;
    outer.swap(r.registeredWhileLoading);
    ++r.loadingDepth;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    --r.loadingDepth;
    std::vector<WORD> registered;
    registered.swap(r.registeredWhileLoading);
    r.registeredWhileLoading = std::move(outer);
    if (!library) {
        debugLog("LoadLibrary %s: %s", path.c_str(), ::dlerror());
        return HINSTANCE(11);
    }

    // The module is the one registered from this file, or a plain record for a library without
    // a registration of its own.
    WORD target = 0;
    for (WORD value : registered)
        if (Module* module = find(HINSTANCE(value)); module && module->path == path) target = value;
    if (target == 0) {
        auto module = std::make_unique<Module>();
        module->path = path;
        module->fileName = baseName(path);
        module->started = true;
        target = addModule(std::move(module));
    }
    Module* module = find(HINSTANCE(target));
    module->library = library;

    for (WORD value : registered) {
        Module* each = find(HINSTANCE(value));
        if (!each || each->started) continue;
        if (!start(*each, HINSTANCE(value)) && value == target) {
            r.modules.erase(target);
            ++r.freeingDepth;
            ::dlclose(library);
            --r.freeingDepth;
            return HINSTANCE(20);
        }
    }
    return HINSTANCE(target);
}

void FreeLibrary(HINSTANCE instance) {
    Registry& r = registry();
    Module* module = find(instance);
    if (!module || module->program) {
        debugLog("FreeLibrary: not a library 0x%04X", instance.value());
        return;
    }
    if (--module->usage > 0) return;
    void* library = module->library;
    ++r.freeingDepth;
    unregisterModule(instance);
    if (library) ::dlclose(library); // the library's own unregistration finds nothing left to do
    --r.freeingDepth;
}

void* GetProcAddress(HINSTANCE instance, LPCSTR exportName) {
    Module* module = instance ? find(instance) : programModule();
    if (!module || !exportName || IS_INTRESOURCE(exportName)) return nullptr;
    void* symbol = lookUp(*module, exportName);
    if (!symbol) debugLog("GetProcAddress: %s has no export %s", module->fileName.c_str(), exportName);
    return symbol;
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    if (!moduleName) return programInstance();
    std::string name = baseName(linuxPath(moduleName));
    programModule();
    for (auto& [value, module] : registry().modules) {
        std::string stem = module->fileName.substr(0, module->fileName.find_last_of('.'));
        if (equalNoCase(module->fileName, name) || equalNoCase(stem, name)) return HMODULE(value);
    }
    return HMODULE();
}

int GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size) {
    Module* module = instance ? find(instance) : programModule();
    if (!module || !fileName || size <= 0) return 0;
    std::size_t n = std::min(module->path.size(), std::size_t(size - 1));
    std::memcpy(fileName, module->path.data(), n);
    fileName[n] = '\0';
    return int(n);
}

int GetModuleUsage(HINSTANCE instance) {
    Module* module = find(instance);
    return module ? module->usage : 0;
}
