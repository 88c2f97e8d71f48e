/*
 * Reads and writes whole text files, and builds on that the notepad's load, save and drop, plus
 * the link text of a record field. Loading and saving the notepad both go through notepadPath, so
 * they use the same file.
 */
#include "app/core/notepad.h"

#include <array>

#include "platform/files.h"
#include "platform/safe_write.h"

namespace tlv {

std::optional<std::string> loadTextFile(const std::string& path) {
    HFILE file = _lopen(path.c_str(), READ);
    if (file == HFILE_ERROR)
        return std::nullopt;
    std::optional<std::string> text;
    // Seeking to the end gives the size; the second seek must return to the start before reading.
    LONG size = _llseek(file, 0, 2);
    if (size >= 0 && _llseek(file, 0, 0) == 0) {
        std::string bytes(std::size_t(size), '\0');
        // _hread: _lread stops at 64 KB.
        if (size == 0 || _hread(file, bytes.data(), size) == size)
            text = std::move(bytes);
    }
    _lclose(file);
    return text;
}

bool writeTextFile(const std::string& path, std::string_view text) {
    std::optional<std::string> target = platform::pathForCreate(path);
    return target && platform::writeFileSafely(*target, text);
}

// An empty folder gives the bare file name, which is relative to the current directory.
std::string notepadPath(const std::string& programDir) {
    if (programDir.empty())
        return kNotepadFile;
    char last = programDir.back();
    return programDir + (last == '\\' || last == '/' ? "" : "/") + kNotepadFile;
}

std::string loadNotepad(const std::string& programDir) {
    return loadTextFile(notepadPath(programDir)).value_or("");
}

bool saveNotepad(const std::string& programDir, std::string_view text) {
    return writeTextFile(notepadPath(programDir), text);
}

std::string dropOnNotepad(std::string_view text, std::size_t selStart, std::size_t selLength,
                          std::string_view dropped) {
    std::string result(text);
    // The start test keeps replace from throwing; a length past the end is cut there. Dropping
    // "there" on "hello world" at 6, length 5, gives "hello there".
    if (selLength > 0 && selStart < result.size()) {
        result.replace(selStart, selLength, dropped);
        return result;
    }
    result += dropped;
    return result;
}

// Matching is exact and case-sensitive: "City" gives "Tolvera|Info!City".
std::optional<std::string> linkText(std::string_view fieldControl) {
    static constexpr std::array<std::string_view, 14> kFields = {
        "FirstName", "LastName", "Title", "Organization", "Address", "City", "State",
        "ZipCode", "Country", "Phone", "SecondPhone", "Fax", "Note", "AddInfo"};
    for (std::string_view field : kFields) {
        if (field == fieldControl)
            return "Tolvera|Info!" + std::string(field);
    }
    return std::nullopt;
}

} // namespace tlv
