// Global atoms and the desktop window's properties, shared by every program of the user.
//
// Both live in the per-user desktop registry: a directory that only its owner may use
// ($TOLVERA_DESKTOP_DIR, else $XDG_RUNTIME_DIR/tolvera-desktop, else /tmp/tolvera-desktop-UID;
// mode 0700 and owned by the user, or the registry refuses to work). Every entry records the
// process that made it (pid and start time); whenever the registry is read, the entries of
// programs that have ended or died are dropped, so their properties and atom references vanish.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/types.h"

constexpr LPCSTR MAKEINTATOM(WORD atom) { return reinterpret_cast<LPCSTR>(std::uintptr_t(atom)); }

// String atoms are 0xC000 to 0xFFFF, names of 1 to 255 characters compared without regard to
// case, reference-counted per program. Integer atoms (MAKEINTATOM(n) or "#n", 1 <= n < 0xC000)
// are their own value and need no entry. 0 on failure.
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
// Drops one reference (the caller's own when it holds one, else another program's, as when the
// receiver of a message frees the atoms it came with). 0 on success, the atom on failure.
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size); // length copied; integer atoms give "#n"

namespace platform::desktop {

// A running process, told apart from a later one with the same pid by its start time.
struct ProcessIdentity {
    pid_t pid = 0;
    unsigned long long startTime = 0; // clock ticks after boot, from /proc/PID/stat
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};
ProcessIdentity currentProcess();
bool isAlive(const ProcessIdentity& process); // false for ended, dead or zombie processes

// Properties of the desktop window: names without regard to case, 32-bit values (16-bit handles
// are stored in the low word). A property belongs to the program that set it last and vanishes
// when that program ends; any program may read or remove it.
bool setProperty(const std::string& name, DWORD value);
std::optional<DWORD> getProperty(const std::string& name);
std::optional<DWORD> removeProperty(const std::string& name); // the value it had

struct PropertyEntry {
    std::string name;
    DWORD value = 0;
    ProcessIdentity owner;
};
std::optional<PropertyEntry> propertyEntry(const std::string& name);
std::vector<PropertyEntry> listProperties();

// The local socket on which a program takes messages posted to its windows from other programs.
// One per program; it goes with the program.
bool registerEndpoint(const std::string& socketPath);
void unregisterEndpoint();
std::optional<std::string> endpointOf(pid_t pid);

// The registry directory in use, or "" when it is unusable (wrong owner or mode).
std::string registryDirectory();

} // namespace platform::desktop
