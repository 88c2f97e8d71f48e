/*
 * Carries out one script entry and sorts its outcome for the caller. installEntry settles the
 * directory, the file name and the mode before it changes anything on disk, then either finishes
 * without a copy or goes on to copyEntry. The outcome carries the paths because messageFor builds
 * its texts from them. No state is kept from one entry to the next.
 */
#include "installer/installation.h"

#include <cstdlib>

#include "installer/messages.h"
#include "platform/files.h"
#include "platform/lzexpand.h"
#include "platform/module.h"

namespace installer {

namespace {

std::string trimmedUpper(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    // Text of blanks alone has no first character to find, and substr would throw on npos, so that
    // case becomes an empty string.
    std::string s = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    // toupper is undefined for negative values, which a plain char above 127 may be; hence the
    // cast.
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

// Copies the source into the target with expansion.
EntryResult copyEntry(const std::string& source, const std::string& target, const EntryProgress& progress) {
    if (progress.source) progress.source(source);
    OFSTRUCT sourceOfs{}, targetOfs{};
    HFILE in = LZOpenFile(source.c_str(), &sourceOfs, OF_READ);
    // The LZ functions report errors as negative values. The source is opened first, so a missing
    // one never leaves an empty target behind.
    if (in < 0) return EntryResult::CannotOpenSource;
    if (progress.target) progress.target(target);
    HFILE out = LZOpenFile(target.c_str(), &targetOfs, OF_CREATE);
    if (out < 0) {
        LZClose(in);
        return EntryResult::CannotWriteTarget;
    }
    // LZCopy expands a compressed source and copies a plain one unchanged, so the script need not
    // say which it is.
    const LONG copied = LZCopy(in, out);
    LZClose(in);
    LZClose(out);
    // A write error is singled out because it ends the installation; the other negative codes
    // become BadFormat, after which the next entries still run.
    if (copied == LZERROR_WRITE) return EntryResult::CannotWriteTarget;
    return copied < 0 ? EntryResult::BadFormat : EntryResult::Copied;
}

} // namespace

std::optional<DestinationKind> parseKind(const std::string& text) {
    const std::string k = trimmedUpper(text);
    if (k == "DEFAULT") return DestinationKind::Default;
    if (k == "WINDOWS") return DestinationKind::Windows;
    if (k == "SYSTEM") return DestinationKind::System;
    return std::nullopt;
}

std::optional<InstallMode> parseMode(const std::string& text) {
    const std::string m = trimmedUpper(text);
    if (m == "IFNOTEXIST") return InstallMode::IfNotExist;
    if (m == "OVERWRITE") return InstallMode::Overwrite;
    if (m == "ERASE") return InstallMode::Erase;
    return std::nullopt;
}

bool staysInDirectory(const std::string& name) {
    // Only the whole names "." and ".." are refused, so "a..b" passes, while "sub/a.txt" fails
    // because of its slash.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

EntryOutcome installEntry(const FileEntry& entry, const Directories& directories, const EntryProgress& progress) {
    // The source path is set first so that every outcome, refusals included, can name it.
    EntryOutcome outcome{EntryResult::Copied, directories.source + "/" + entry.source, {}};
    const auto kind = parseKind(entry.kind);
    if (!kind) return {EntryResult::InvalidKind, outcome.sourcePath, {}};
    // Checked before the name is joined to a directory. The outcome carries the bare name here,
    // not a path, and messageFor shows it.
    if (!staysInDirectory(entry.destination)) return {EntryResult::OutsideDirectory, outcome.sourcePath, entry.destination};
    const std::string& directory = *kind == DestinationKind::Default   ? directories.destination
                                   : *kind == DestinationKind::Windows ? directories.windows
                                                                       : directories.system;
    outcome.targetPath = platform::joinPath(directory, entry.destination);
    const auto mode = parseMode(entry.mode);
    // An unknown mode returns before the switch, so no existing target is deleted for it.
    if (!mode) return {EntryResult::InvalidMode, outcome.sourcePath, outcome.targetPath};

    const bool exists = platform::fileExists(outcome.targetPath);
    switch (*mode) {
    case InstallMode::IfNotExist:
        if (exists) {
            outcome.result = EntryResult::Skipped;
            return outcome;
        }
        break;
    case InstallMode::Overwrite:
        if (exists) {
            OFSTRUCT ofs{};
            // If the delete fails, creating the target in copyEntry decides whether the entry can
            // go on.
            OpenFile(outcome.targetPath.c_str(), &ofs, OF_DELETE); // errors ignored
        }
        break;
    case InstallMode::Erase:
        if (exists) {
            OFSTRUCT ofs{};
            OpenFile(outcome.targetPath.c_str(), &ofs, OF_DELETE);
        }
        // Erase ends here without a copy, so the entry's source is never opened.
        outcome.result = EntryResult::Erased;
        return outcome;
    }
    outcome.result = copyEntry(outcome.sourcePath, outcome.targetPath, progress);
    return outcome;
}

std::string messageFor(const EntryOutcome& outcome) {
    switch (outcome.result) {
    case EntryResult::InvalidKind: return std::string(text::kInvalidCommand) + text::kSupport;
    case EntryResult::InvalidMode: return std::string(text::kInvalidMode) + text::kSupport;
    case EntryResult::OutsideDirectory: return text::kOutsideDirectory + outcome.targetPath + ")." + text::kSupport;
    case EntryResult::CannotOpenSource: return text::kCannotOpenBefore + outcome.sourcePath + text::kCannotOpenAfter;
    case EntryResult::CannotWriteTarget: return text::kCannotWriteBefore + outcome.targetPath + text::kCannotWriteAfter;
    case EntryResult::BadFormat: return text::kBadFormat;
    // Copied, Skipped and Erased have nothing to tell the user.
    default: return {};
    }
}

bool endsInstallation(EntryResult result) {
    return result == EntryResult::CannotOpenSource || result == EntryResult::CannotWriteTarget;
}

bool beepsTwice(EntryResult result) {
    return result == EntryResult::InvalidKind || result == EntryResult::InvalidMode ||
           result == EntryResult::OutsideDirectory;
}

std::string commandLineWord(const std::string& path) {
    // Quotes are added only for a blank or a tab: "/opt/my app/a" becomes one quoted word,
    // "/opt/a" stays bare.
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

// Trailing slashes are dropped because file names are later joined on with a separator; a lone "/"
// is kept. With HOME set to "/home/u", " ~/zyr/ " becomes "/home/u/zyr".
std::string directoryFromText(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    std::string s = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    // Only a bare "~" or a leading "~/" counts; "~other/x" stays as typed.
    if (s == "~" || s.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        // substr(1) drops the tilde but keeps the slash after it. Without a usable HOME the text
        // keeps its tilde.
        if (home && *home) s = home + s.substr(1);
    }
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

} // namespace installer
