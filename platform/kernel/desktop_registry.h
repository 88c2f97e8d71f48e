// The per-user desktop registry behind global atoms and the desktop window's properties.
//
// One text file ("registry") in the owner-only registry directory, read and rewritten under an
// flock on the directory's "lock" file; a change replaces the file by a rename, so a program
// killed in the middle leaves the previous registry intact (and the kernel drops its lock).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/atoms.h"

namespace platform::desktop {

struct AtomReference {
    ProcessIdentity owner;
    int count = 0;
};

struct AtomEntry {
    ATOM value = 0;
    std::string name;
    std::vector<AtomReference> references;
};

struct EndpointEntry {
    ProcessIdentity owner;
    std::string socketPath;
};

struct Registry {
    std::vector<PropertyEntry> properties;
    std::vector<AtomEntry> atoms;
    std::vector<EndpointEntry> endpoints;
};

enum class Change { None, Write };

// Runs `use` on the registry with the lock held, after dropping the entries of dead programs.
// The registry is written back when `use` says so or when dead entries were dropped. False when
// the registry cannot be used (directory refused, I/O error).
bool withRegistry(const std::function<Change(Registry&)>& use);

bool equalNoCase(const std::string& a, const std::string& b);

} // namespace platform::desktop
