// Modules (programs and the libraries they load), directories and starting programs.
//
// A library (.DLL, .VBX) registers itself when it is loaded with a TOLVERA_MODULE line in one of
// its sources: the platform gives it a module instance, calls its entry with that instance and,
// when the library is unloaded or the program ends, its exit routine.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/types.h"

using LibraryEntry = int (*)(HINSTANCE instance);  // returns 1 on success
using LibraryExit = int (*)(int exitReason);       // returns 1

namespace platform {
// Called by TOLVERA_MODULE; returns the module's instance.
HINSTANCE registerModule(const char* fileName, LibraryEntry entry, LibraryExit exit);
void unregisterModule(HINSTANCE instance);
// The instance of the running program itself.
HINSTANCE programInstance();
// Runs the exit routines of the libraries still loaded (exitReason 1, the program ends), the last
// loaded first. The program calls it when its message loop has ended, while the platform still
// works; a library it has not reached gets its exit routine during the static destruction at exit.
void shutdownModules();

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
// The library's own instance, after its TOLVERA_MODULE line in the same source file (what its
// entry is given; null before the library is loaded).
#define TOLVERA_MODULE_INSTANCE (tolveraModuleRegistration_.instance)

// A library's function exported a second time under its upper-case export name, which is how
// other modules bind to it (GetProcAddress(module, "GLDRAWFRAME3D")):
//     TOLVERA_EXPORT_ALIAS(GLDrawZized3D, GLDRAWFRAME3D);
// The function has C linkage and is defined in the same source file as the alias.
#define TOLVERA_EXPORT_ALIAS(name, exportName) extern "C" decltype(name) exportName __attribute__((alias(#name)))

// Loads a library by path, or by file name from the program directory, found without regard to
// case. The library's TOLVERA_MODULE registration runs while it is loaded and calls its entry.
// A library already loaded gains one use. Result < 32 on failure, as classic (2: not found,
// 3: path not found, 11: bad format, 20: its entry refused to start).
HINSTANCE LoadLibrary(LPCSTR fileName);
// One use less; at the last one the library's exit routine runs and it is unloaded.
void FreeLibrary(HINSTANCE instance);
void* GetProcAddress(HINSTANCE instance, LPCSTR exportName);
HMODULE GetModuleHandle(LPCSTR moduleName); // by file name, without regard to case
int GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size); // full path; null = the program
int GetModuleUsage(HINSTANCE instance);

// Both return the length copied, or the size needed (with its NUL) when the buffer is too small.
// The Windows directory is made (mode 0700) on first use; the system directory is its "system".
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

namespace platform {
// The directory of the running program (TOLVERA_HOME overrides).
const char* programDirectory();
// The Windows directory (TOLVERA_WINDIR overrides), made on first use.
std::string windowsDirectory();
// Joins a directory and a name with "/" (a "\\" separator in `name` becomes "/" too).
std::string joinPath(const std::string& directory, const std::string& name);
} // namespace platform

// Starts a program without a shell. The command line is split at blanks, double quotes grouping;
// the program is a path (a "\\" taken as "/") looked up relative to the current directory, then
// the program directory (both without regard to case), then PATH when it has no "/". Result >= 32
// on success; 2 file not found, 3 path not found, 11 not an executable. The child is reaped when
// it ends.
UINT WinExec(LPCSTR commandLine, UINT showCommand);

namespace platform {
// Splits a command line as WinExec does.
std::vector<std::string> splitCommandLine(const std::string& commandLine);
// Starts args[0] (looked up as WinExec does) with the arguments, without a shell. Returns the
// child's pid, or -1. The caller waits for it with waitProcess.
pid_t spawnProcess(const std::vector<std::string>& args);
// Waits for a child started by spawnProcess; its exit code, 128 + signal when killed, -1 on error.
int waitProcess(pid_t pid);
} // namespace platform
