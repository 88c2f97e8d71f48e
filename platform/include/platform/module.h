// Modules (programs and the libraries they load), directories and starting programs.
//
// A library (.DLL, .VBX) registers itself when it is loaded with a TOLVERA_MODULE line in one of
// its sources: the platform gives it a module instance, calls its entry with that instance and,
// when the library is unloaded or the program ends, its exit routine.
#pragma once

#include <string>

#include "platform/types.h"

using LibraryEntry = int (*)(HINSTANCE instance);  // returns 1 on success
using LibraryExit = int (*)(int exitReason);       // returns 1

namespace platform {
// Called by TOLVERA_MODULE; returns the module's instance.
HINSTANCE registerModule(const char* fileName, LibraryEntry entry, LibraryExit exit);
void unregisterModule(HINSTANCE instance);
// The instance of the running program itself.
HINSTANCE programInstance();

struct ModuleRegistration {
    ModuleRegistration(const char* fileName, LibraryEntry entry, LibraryExit exit)
        : instance(registerModule(fileName, entry, exit)) {}
    ~ModuleRegistration() { unregisterModule(instance); }
    HINSTANCE instance;
};
} // namespace platform

// In one source file of a library: TOLVERA_MODULE("BEVKIT.DLL", LibMain, WEP);
// entry and exit may be null.
#define TOLVERA_MODULE(fileName, entry, exit)                                                         \
    static ::platform::ModuleRegistration tolveraModuleRegistration_ { fileName, entry, exit }

HINSTANCE LoadLibrary(LPCSTR fileName);  // < 32 on failure, as classic (2: not found, 11: bad format)
void FreeLibrary(HINSTANCE instance);
void* GetProcAddress(HINSTANCE instance, LPCSTR exportName);
HMODULE GetModuleHandle(LPCSTR moduleName); // by file name, without regard to case
int GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size);
int GetModuleUsage(HINSTANCE instance);

UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

namespace platform {
// The directory of the running program (TOLVERA_HOME overrides).
const char* programDirectory();
// Joins a directory and a name with "/" (a "\\" separator in `name` becomes "/" too).
std::string joinPath(const std::string& directory, const std::string& name);
} // namespace platform

// Starts a program without a shell. Result >= 32 on success; 2 file not found, 3 path not found,
// 11 not an executable.
UINT WinExec(LPCSTR commandLine, UINT showCommand);
