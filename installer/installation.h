// One script entry carried out: where its file goes, what its mode asks, and the copy with
// expansion. No window here; the installation window shows what these report.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "installer/install_script.h"

namespace installer {

enum class DestinationKind { Default, Windows, System };
enum class InstallMode { IfNotExist, Overwrite, Erase };

// Compared trimmed and without regard to case; nullopt for anything else.
std::optional<DestinationKind> parseKind(const std::string& text);
std::optional<InstallMode> parseMode(const std::string& text);

// A destination file name that stays in its directory: no "/" or "\", not "." or "..".
bool staysInDirectory(const std::string& name);

struct Directories {
    std::string source;      // the distribution directory
    std::string destination; // the one the user chose
    std::string windows;
    std::string system;
};

enum class EntryResult {
    Copied,
    Skipped,          // IFNOTEXIST and the target is there
    Erased,           // ERASE (whether or not there was a target)
    InvalidKind,
    InvalidMode,
    OutsideDirectory, // a destination name that would leave its directory: refused
    CannotOpenSource, // ends the installation
    CannotWriteTarget,// ends the installation
    BadFormat,        // the copy failed; the installation goes on
};

struct EntryOutcome {
    EntryResult result;
    std::string sourcePath;
    std::string targetPath;
};

// What the window shows while an entry is copied: the source path before it is opened, the
// target path before it is created.
struct EntryProgress {
    std::function<void(const std::string&)> source;
    std::function<void(const std::string&)> target;
};

EntryOutcome installEntry(const FileEntry& entry, const Directories& directories, const EntryProgress& progress);

// The message the outcome shows ("" for none) and whether it ends the installation.
std::string messageFor(const EntryOutcome& outcome);
bool endsInstallation(EntryResult result);
// The invalid entries beep twice before their message.
bool beepsTwice(EntryResult result);

// A path as one word of a command line (WinExec, Program Manager's items): in double quotes
// when it holds a blank.
std::string commandLineWord(const std::string& path);

// A typed or default directory as the setup program takes it: trimmed, "~/" at its start
// standing for the home directory.
std::string directoryFromText(const std::string& text);

} // namespace installer
