// Code page 1252 (Windows ANSI) and Unicode, for the edges of the system: glyph rendering,
// typed text, the system clipboard and file names handed to Linux.
//
// Every byte has a code point, so a 1252 string always converts to UTF-8 and back unchanged.
// The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// C1 control characters of the same number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t codePointFromCp1252(char byte);
// The byte of a code point, or nullopt when code page 1252 has no such character.
std::optional<char> cp1252FromCodePoint(char32_t codePoint);

std::string cp1252ToUtf8(std::string_view text);
// nullopt when the text is not well-formed UTF-8 or holds a character outside code page 1252.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);
// The same, with `replacement` for each character outside the code page and each ill-formed
// sequence (for text from outside that must go through whatever happens).
std::string utf8ToCp1252Lossy(std::string_view utf8, char replacement = '?');

} // namespace platform
