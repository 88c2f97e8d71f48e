// The SZDD compressor of the distribution builder: the classic LZSS format that the LZ calls
// expand (a 4096-byte window that starts filled with blanks, matches of 3 to 18 bytes).
#pragma once

#include <string>
#include <string_view>

namespace distbuilder {

// The whole compressed file: header (signature, method 'A', the missing character, the
// expanded length) and data. `missingChar` is the last character of the original name, 0 for none.
std::string compressSzdd(std::string_view data, char missingChar);

// The conventional name of a compressed file: the last character of its extension replaced by
// "_" ("TLV20.EXE" -> "TLV20.EX_"); a name without an extension gets "._".
std::string compressedName(const std::string& name);

} // namespace distbuilder
