// The notepad's text file and the link texts of the record fields. Also the whole-file text
// reading and writing the designers share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tlv {

// A whole file as bytes; nullopt when it cannot be opened or read.
// Not ZIZED's LoadText: it reads a 64 KB file as "", which the notepad's next save writes back.
std::optional<std::string> loadTextFile(const std::string& path);
// Replaces the file with `text`; false when it cannot be created or written whole.
bool writeTextFile(const std::string& path, std::string_view text);

inline constexpr const char* kNotepadFile = "notepad.txt";
inline constexpr const char* kNotepadCaption = "Tolvera Notepad";
// "notepad.txt" in the program folder.
std::string notepadPath(const std::string& programDir);
// The notepad's text: the file's content, "" when it is missing or unreadable.
std::string loadNotepad(const std::string& programDir);
bool saveNotepad(const std::string& programDir, std::string_view text);
// Dropped text: it replaces the selection [start, start + length) when there is one, else it is
// appended. Returns the new text.
std::string dropOnNotepad(std::string_view text, std::size_t selStart, std::size_t selLength,
                          std::string_view dropped);

// DDE names of the main window's fields.
inline constexpr const char* kLinkApplication = "Tolvera";
inline constexpr const char* kLinkTopic = "Info";
constexpr unsigned kLinkClipboardFormat = 0xBF00;
// "Tolvera|Info!" + the field control's name; nullopt for a name that is not one of the fourteen
// record fields.
std::optional<std::string> linkText(std::string_view fieldControl);

} // namespace tlv
