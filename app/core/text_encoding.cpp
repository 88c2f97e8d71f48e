/*
 * Brings foreign text to Windows ANSI by way of Unicode code points, counting what cannot be
 * carried over, and turns ANSI text into UTF-8. ansiFromCharset asks ICU what a name means,
 * answers the simple cases directly and opens a converter for the others. When the name or the
 * conversion fails, it clears `known` and hands the original bytes to ansiFromUnknown, which
 * decides by isUtf8.
 */
#include "app/core/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

#include "platform/codepage.h"

namespace tlv {

namespace {

void appendCodePoint(AnsiText& out, char32_t codePoint) {
    if (std::optional<char> byte = platform::cp1252FromCodePoint(codePoint)) {
        out.text += *byte;
    } else {
        out.text += '?';
        ++out.lost;
    }
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

bool isAsciiOnly(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool isUtf8(std::string_view bytes) {
    std::int32_t at = 0;
    const std::int32_t length = std::int32_t(bytes.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    while (at < length) {
        UChar32 c;
        // U8_NEXT moves `at` on even over an ill-formed sequence and then leaves a negative value
        // in c, so the loop always ends.
        U8_NEXT(s, at, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

AnsiText ansiFromUtf8(std::string_view utf8) {
    AnsiText out;
    out.text.reserve(utf8.size());
    std::int32_t at = 0;
    const std::int32_t length = std::int32_t(utf8.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
    while (at < length) {
        if (s[at] < 0x80) { // the common case, without the decoder
            out.text += char(s[at++]);
            continue;
        }
        UChar32 c;
        U8_NEXT(s, at, length, c);
        if (c < 0) {
            out.text += '?';
            ++out.lost;
        } else {
            appendCodePoint(out, char32_t(c));
        }
    }
    return out;
}

AnsiText ansiFromUnknown(std::string_view bytes) {
    if (isUtf8(bytes))
        return ansiFromUtf8(bytes);
    return {std::string(bytes), 0};
}

AnsiText ansiFromCharset(std::string_view bytes, std::string_view charset, bool& known) {
    std::string name(charset);
    UErrorCode status = U_ZERO_ERROR;
    // Alias 0 is the converter's canonical name, so different spellings of one character set lead
    // to the same string in the comparisons below.
    const char* canonical = ucnv_getAlias(name.c_str(), 0, &status);
    known = U_SUCCESS(status) && canonical;
    if (!known)
        return ansiFromUnknown(bytes);
    if (isAsciiOnly(bytes))
        return {std::string(bytes), 0};
    const std::string_view converterName = canonical;
    if (converterName == "UTF-8")
        return ansiFromUtf8(bytes);
    if (converterName == "ibm-5348_P100-1997") // windows-1252: the bytes are the record's already
        return {std::string(bytes), 0};
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        known = false;
        return ansiFromUnknown(bytes);
    }
    // Decoding errors become U+FFFD, which has no Windows ANSI form and so counts as lost.
    std::vector<UChar> wide(bytes.size() * 2 + 16);
    std::int32_t units = ucnv_toUChars(converter.get(), wide.data(), std::int32_t(wide.size()),
                                       bytes.data(), std::int32_t(bytes.size()), &status);
    // A text that did not fit into `wide` is reported as an error too, so no partly converted text
    // gets out.
    if (U_FAILURE(status)) {
        known = false;
        return ansiFromUnknown(bytes);
    }
    AnsiText out;
    for (std::int32_t i = 0; i < units;) {
        UChar32 c;
        // A surrogate pair is read as one code point, so an emoji counts as one lost character and
        // not as two.
        U16_NEXT(wide.data(), i, units, c);
        appendCodePoint(out, char32_t(c));
    }
    return out;
}

std::string utf8FromAnsi(std::string_view ansi) {
    // ASCII bytes are the same in both encodings, so a copy is enough.
    if (isAsciiOnly(ansi))
        return std::string(ansi);
    return platform::cp1252ToUtf8(ansi);
}

} // namespace tlv
