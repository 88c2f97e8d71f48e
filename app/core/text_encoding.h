// Text that comes from outside in another encoding (vCard files, CSV exports of other programs)
// turned into the Windows ANSI bytes the records hold, with a count of the characters that have
// no Windows ANSI form; and the records' text turned into UTF-8 for files that want it.
#pragma once

#include <string>
#include <string_view>

namespace tlv {

struct AnsiText {
    std::string text; // Windows ANSI (code page 1252)
    int lost = 0;     // characters without a Windows ANSI form, each written as "?"
};

// True when `bytes` is well-formed UTF-8 (plain ASCII is).
bool isUtf8(std::string_view bytes);
// UTF-8 to Windows ANSI; an ill-formed sequence counts as one lost character.
AnsiText ansiFromUtf8(std::string_view utf8);
// Bytes in the character set `charset` (an IANA name as vCard's CHARSET gives it: "UTF-8",
// "ISO-8859-1", "windows-1252", "Shift_JIS", ...) to Windows ANSI. False in `known` when the name
// is no character set we can read; the text is then read as UTF-8 when it is well-formed UTF-8,
// else as Windows ANSI.
AnsiText ansiFromCharset(std::string_view bytes, std::string_view charset, bool& known);
// Text of unknown encoding: UTF-8 when it is well-formed UTF-8, else taken as Windows ANSI already.
AnsiText ansiFromUnknown(std::string_view bytes);

std::string utf8FromAnsi(std::string_view ansi);

} // namespace tlv
