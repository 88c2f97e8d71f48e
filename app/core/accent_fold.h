// Accent- and case-insensitive matching: "muller" finds "Müller", "strasse" finds "Straße".
// Each Windows ANSI character folds to its base letters in lower case (é to e, Æ to ae, ß to
// ss, Ø to o), worked out once with ICU (canonical decomposition, combining marks removed, the
// Latin-ASCII transliteration, full case folding). The search's default stays the program's own upper-case comparison; this is the
// "Ignore accents" option of the Search and Mark Search windows, and an optional order of the
// index.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tlv {

enum class MatchMode { UpperCase, IgnoreAccents };

// The folded text (ASCII where the character has a Latin base letter).
std::string foldAccents(std::string_view ansi);

// A text folded with, for each folded byte, the position of the character it came from.
struct FoldedText {
    std::string text;
    std::vector<std::size_t> origin; // origin[i]: where folded byte i came from; one more at the end
};
FoldedText foldWithOrigins(std::string_view ansi);

// Where `wanted` (already folded) starts in `text`, compared folded, and how many characters of
// `text` the match covers; npos when it is not there.
struct FoldedMatch {
    std::size_t start = std::string_view::npos;
    std::size_t length = 0;
};
FoldedMatch findFolded(std::string_view text, std::string_view foldedWanted);

} // namespace tlv
