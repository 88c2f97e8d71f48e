// Work done as a user without privileges. Root writes into read-only folders and connects to
// owner-only sockets, so a test of a refusal that runs as root (as CI does) would test nothing:
// there the work runs in a child process that has become the user "nobody" first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace testsupport {

// The user and group the work runs as under root (65534, "nobody" and "nogroup").
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// True when the tests run as root.
bool runningAsRoot();

// Runs `work` without privileges and returns what it returned: in this process when it has no
// privileges anyway, otherwise in a child that drops them first (the child's memory is its own,
// so the work reports through its result). While the child works, `whileWaiting` runs again and
// again in this process (a server the child talks to). nullopt when the child could not be made,
// could not give up root, or took longer than 20 seconds. Folders the work needs must be open to
// others (chmod) when run as root.
std::optional<std::string> runUnprivileged(const std::function<std::string()>& work,
                                           const std::function<void()>& whileWaiting = {});

} // namespace testsupport
