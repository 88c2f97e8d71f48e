/*
 * Folds Windows ANSI text by looking each byte up in a 256-entry table, and searches in the folded
 * result. The table is built through ICU on first use and then shared by both folding functions. A
 * search folds the text while recording where each folded byte came from, then turns the hit back
 * into a position and length in the unfolded text. The wanted text must arrive already folded.
 */
#include "app/core/accent_fold.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

#include "platform/codepage.h"

namespace tlv {

namespace {

// The folded form of every byte: decomposed, marks dropped, the Latin letters without a
// decomposition spelt in ASCII (Æ as AE, Ø as O), case-folded, back in Windows ANSI (a character
// that comes out with no Windows ANSI form keeps its own byte).
std::array<std::string, 256> makeFoldTable() {
    std::array<std::string, 256> table;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    UErrorCode translitStatus = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> toAscii(
        icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, translitStatus));
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const char32_t code = platform::codePointFromCp1252(byte);
        icu::UnicodeString source{UChar32(code)};
        icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(source, status) : source;
        icu::UnicodeString bare;
        for (int32_t i = 0; i < decomposed.length();) {
            UChar32 c = decomposed.char32At(i);
            if (u_charType(c) != U_NON_SPACING_MARK)
                bare.append(c);
            i += U16_LENGTH(c);
        }
        // The transliterator has a status of its own: without it the table is still built, from
        // decomposition and case folding alone.
        if (U_SUCCESS(translitStatus) && toAscii)
            toAscii->transliterate(bare);
        bare.foldCase();
        std::string folded;
        bool representable = true;
        for (int32_t i = 0; i < bare.length();) {
            UChar32 c = bare.char32At(i);
            std::optional<char> out = platform::cp1252FromCodePoint(char32_t(c));
            if (!out)
                representable = false;
            else
                folded += *out;
            i += U16_LENGTH(c);
        }
        // The fallback keeps every entry non-empty, so each input byte gives at least one folded
        // byte.
        table[std::size_t(b)] = representable && !folded.empty() ? folded : std::string(1, byte);
        if (b == 0)
            table[0] = std::string(1, '\0');
    }
    return table;
}

const std::array<std::string, 256>& foldTable() {
    static const std::array<std::string, 256> table = makeFoldTable();
    return table;
}

} // namespace

std::string foldAccents(std::string_view ansi) {
    const auto& table = foldTable();
    std::string out;
    out.reserve(ansi.size());
    // The cast matters where char is signed: é (0xE9) must index entry 233, not a negative one.
    for (char c : ansi)
        out += table[std::uint8_t(c)];
    return out;
}

FoldedText foldWithOrigins(std::string_view ansi) {
    const auto& table = foldTable();
    FoldedText folded;
    folded.text.reserve(ansi.size());
    folded.origin.reserve(ansi.size() + 1);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        for (char c : table[std::uint8_t(ansi[i])]) {
            folded.text += c;
            folded.origin.push_back(i);
        }
    }
    folded.origin.push_back(ansi.size());
    return folded;
}

FoldedMatch findFolded(std::string_view text, std::string_view foldedWanted) {
    FoldedMatch match;
    // An empty wanted text would be found at 0 and make `last` below wrap around.
    if (foldedWanted.empty())
        return match;
    FoldedText folded = foldWithOrigins(text);
    std::size_t at = folded.text.find(foldedWanted);
    if (at == std::string::npos)
        return match;
    // The length comes from the origins, as one character may fold to two bytes. "Straße" folds to
    // "strasse" with origins 0,1,2,3,4,4,5: "se" is found at 5, so start is 4, the last origin is
    // 5 and the length is 2, covering "ße".
    const std::size_t last = at + foldedWanted.size() - 1;
    match.start = folded.origin[at];
    match.length = folded.origin[last] + 1 - match.start;
    return match;
}

} // namespace tlv
