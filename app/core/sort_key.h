// Sort keys for the order of lstrcmp: comparing two keys byte by byte (std::string's operator<,
// memcmp) gives the same order as lstrcmp gives their texts, so a long list is sorted by keys
// made once per text instead of by an lstrcmp per comparison.
//
// lstrcmp weighs every character three times: its base character first, over the whole text
// (a text that is a beginning of the other comes first); then, for texts of equal base
// characters, the accent; then the case. A key holds the three levels one after the other: the
// base weights (never 0) closed by a 0, the accent weights, the case weights. The weights are
// worked out once from lstrcmp itself.
#pragma once

#include <string>
#include <string_view>

namespace tlv {

// The key of `text` up to its first NUL (lstrcmp ends a text there).
std::string sortKey(std::string_view text);
// The same, appended to `key`.
void appendSortKey(std::string_view text, std::string& key);

// The order of the index: the program's own, or with accents and case folded first ("Muller"
// and "Müller" side by side), the program's own order deciding between texts that fold alike.
enum class SortFolding { Off, IgnoreAccents };
void appendSortKey(std::string_view text, std::string& key, SortFolding folding);

} // namespace tlv
