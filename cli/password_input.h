// The sync's password from a terminal without echo, or from a file descriptor the user names:
// never from the command line or the environment, where other users and process listings see it.
#pragma once

#include <optional>
#include <string>

namespace cli {

// The first line read from `fd` (at most 4 KiB, its line end taken off); nullopt when nothing
// could be read.
std::optional<std::string> passwordFromFd(int fd);
// Asks on the controlling terminal with echo off; nullopt when there is no terminal.
std::optional<std::string> passwordFromTerminal(const std::string& prompt);

} // namespace cli
