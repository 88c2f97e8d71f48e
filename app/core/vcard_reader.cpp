/*
 * Turns byte pieces of any size into cards. feed cuts the input into physical lines,
 * startPhysicalLine decides whether each one continues the logical line gathered in m_logical or
 * ends it, and finishLogicalLine passes a completed line to logicalLine, which splits head from
 * value for property. property tracks whether a card is open, decodes the value and stores it in
 * m_card, and endCard hands the card to the sink. A logical line is known to be complete only when
 * the next one begins, so processing lags behind the input and finish must follow the last feed.
 */
#include "app/core/vcard_reader.h"

#include <array>

#include "app/core/record.h"
#include "app/core/text_encoding.h"

namespace tlv {

namespace {

// The end of a property's name and parameters: the first ":" outside double quotes.
std::size_t headEnd(std::string_view line) {
    // A colon inside a quoted parameter is passed over: in ADR;LABEL="Room: 5":;;Main St the
    // result is the colon after the closing quote. npos tells logicalLine that the line has no
    // head of its own.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

// Splits at `separator` outside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator) {
    // At least one part comes back, even for an empty text, so the first can be used unchecked;
    // "a;;b" gives "a", "" and "b". Quotes stay in the parts, and the views point into the
    // caller's text, which must outlive them.
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string_view withoutQuotes(std::string_view text) {
    // The length test keeps a lone quote from counting as both the opening and the closing one,
    // which would make the length passed to substr wrap around.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The property name of a line's head, upper-cased, without its group.
std::string propertyName(std::string_view head) {
    std::size_t end = head.find_first_of(";:");
    // Without a delimiter `end` is npos and the whole head is taken; checkName relies on this when
    // it passes only the text before the delimiter.
    std::string_view name = head.substr(0, end);
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    return upperCase(trimmed(name));
}

bool isBinaryProperty(std::string_view upperName) {
    return upperName == "PHOTO" || upperName == "LOGO" || upperName == "SOUND" || upperName == "KEY";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string quotedPrintableDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the "=": "=E9" gives 14 * 16 + 9 = 233. Anything
        // else, such as "=4" at the end of the value, is copied as it stands.
        if (text[i] == '=' && i + 2 < text.size()) {
            int high = hexDigit(text[i + 1]);
            int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string base64Decoded(std::string_view text) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else
            continue; // blanks and line ends inside the value
        // Six bits come in per character and a byte goes out once eight are waiting. For "TW", 19
        // and 22 give 1238 with count 12; count drops to 4 and 1238 >> 4 is 77, "M". Older bits
        // that shift out at the top were already written, and fewer than eight left at the end are
        // dropped.
        bits = (bits << 6) | unsigned(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

bool isEncodingName(std::string_view upper) {
    return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "B" || upper == "8BIT" ||
           upper == "7BIT";
}

const std::string* paramValue(const VCardProperty& p, std::string_view name) {
    // The first match wins. The pointer leads into p.params, so no parameter may be added while it
    // is in use.
    for (const auto& [key, value] : p.params) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

bool isQuotedPrintableHead(std::string_view head) {
    // Searches the raw head, since the parameters are not parsed until the line is complete; this
    // finds both the bare 2.1 form and ENCODING=QUOTED-PRINTABLE.
    return upperCase(head).find("QUOTED-PRINTABLE") != std::string::npos;
}

} // namespace

bool VCardProperty::hasType(std::string_view type) const {
    for (const auto& [key, value] : params) {
        if (key == "TYPE" && value == type)
            return true;
    }
    return false;
}

void VCardReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        // Whether a line continues the one before depends on its first byte, which may arrive only
        // with the next piece. The decision therefore waits here rather than being made at the
        // line end.
        if (m_atLineStart) {
            m_atLineStart = false;
            const bool blank = bytes[0] == ' ' || bytes[0] == '\t';
            startPhysicalLine(bytes[0]);
            if (blank && m_continuesWithBlank)
                bytes.remove_prefix(1);
            if (bytes.empty())
                return;
        }
        const std::size_t lineEnd = bytes.find('\n');
        std::string_view piece = bytes.substr(0, lineEnd);
        // The name is looked at once its delimiter comes (or its line ends), before the length
        // is, so that how the bytes are cut into pieces changes nothing.
        if (!m_skipping && !m_nameChecked) {
            const std::size_t delimiter = piece.find_first_of(";:");
            if (delimiter != std::string_view::npos && m_logical.size() + delimiter <= kLongestProperty) {
                // Only the name is appended before checkName, which reads m_logical as the name.
                // The delimiter stays in `piece` and is appended below with the value, unless the
                // property is now being skipped.
                m_logical.append(piece.substr(0, delimiter));
                piece.remove_prefix(delimiter);
                checkName();
            }
        }
        if (!m_skipping) {
            // Testing before appending keeps m_logical within 262144 bytes however long the line
            // is. Once m_skipping is set, the rest of the logical line, folds included, is read
            // past without being stored.
            if (m_logical.size() + piece.size() > kLongestProperty) {
                m_skipping = true;
                m_logical.clear();
                m_logical.shrink_to_fit();
                ++m_counts.overlongSkipped;
            } else {
                m_logical.append(piece);
            }
        }
        if (lineEnd == std::string_view::npos)
            return;
        bytes.remove_prefix(lineEnd + 1);
        endPhysicalLine();
        m_atLineStart = true;
    }
}

void VCardReader::startPhysicalLine(char first) {
    m_continuesWithBlank = false;
    // Tested before the blank: after a soft break a leading blank belongs to the value, so
    // m_continuesWithBlank stays false and feed keeps it. "ab=" followed by " cd" becomes "ab cd".
    if (m_haveLogical && m_softBreak) {
        if (!m_skipping && !m_logical.empty())
            m_logical.pop_back(); // the "=" of the soft break
        m_softBreak = false;
        return;
    }
    if (m_haveLogical && (first == ' ' || first == '\t')) {
        m_continuesWithBlank = true;
        return;
    }
    finishLogicalLine();
    m_haveLogical = true;
}

void VCardReader::finishLogicalLine() {
    if (m_haveLogical) {
        // logicalLine runs before m_lastSkipped is updated, because it asks about the line before
        // this one.
        if (!m_skipping)
            logicalLine(m_logical);
        m_lastSkipped = m_skipping;
    }
    m_logical.clear();
    m_haveLogical = false;
    m_skipping = false;
    m_nameChecked = false;
    m_softBreak = false;
}

void VCardReader::checkName() {
    m_nameChecked = true;
    if (isBinaryProperty(propertyName(m_logical))) {
        m_skipping = true;
        m_logical.clear();
        ++m_counts.binariesSkipped;
    }
}

void VCardReader::endPhysicalLine() {
    if (m_skipping)
        return;
    // The CR must go before the name check and the "=" test: trimmed does not remove it, and it
    // would hide a final "=". Taking it from m_logical also works when CR and LF arrive in
    // different pieces.
    if (!m_logical.empty() && m_logical.back() == '\r')
        m_logical.pop_back();
    if (!m_nameChecked)
        checkName();
    if (m_skipping || m_logical.empty() || m_logical.back() != '=')
        return;
    // A final "=" alone proves nothing, as base64 values end that way too; only a quoted-printable
    // head makes it a soft break.
    std::size_t end = headEnd(m_logical);
    m_softBreak = end != std::string::npos && isQuotedPrintableHead(std::string_view(m_logical).substr(0, end));
}

void VCardReader::finish() {
    // A last line without LF never reached endPhysicalLine, so its CR is still there.
    if (!m_skipping && !m_logical.empty() && m_logical.back() == '\r')
        m_logical.pop_back();
    finishLogicalLine();
    m_atLineStart = true;
    // Asked only after the last line is processed, since that line may itself be the END:VCARD.
    if (m_inCard) {
        ++m_counts.unterminatedCards;
        endCard();
    }
}

void VCardReader::endCard() {
    ++m_counts.cards;
    m_inCard = false;
    // The card is moved out and the state reset before the sink is called, so the reader is ready
    // for the next card. Without a sink, cards are still counted.
    VCard card = std::move(m_card);
    m_card = {};
    if (m_sink)
        m_sink(std::move(card));
}

void VCardReader::logicalLine(std::string_view line) {
    if (trimmed(line).empty())
        return;
    const std::size_t end = headEnd(line);
    if (end == std::string_view::npos) {
        if (!m_inCard) {
            ++m_counts.linesOutsideCards;
        } else if (m_lastSkipped) {
            // the unindented rest of a picture some writers leave
        } else if (!m_card.properties.empty()) {
            AnsiText text = ansiFromUnknown(line);
            m_counts.charactersLost += text.lost;
            m_card.properties.back().value += text.text;
            ++m_counts.foldsRepaired;
        } else {
            ++m_counts.foldsRepaired; // nothing to join it to: dropped
        }
        return;
    }
    property(line.substr(0, end), line.substr(end + 1));
}

void VCardReader::property(std::string_view head, std::string_view raw) {
    const std::string name = propertyName(head);
    if (name == "BEGIN") {
        if (upperCase(trimmed(raw)) == "VCARD") {
            // A card still open is handed on before the new one starts, so the properties of two
            // cards never mix.
            if (m_inCard) {
                ++m_counts.unterminatedCards;
                endCard();
            }
            m_inCard = true;
        }
        return;
    }
    if (!m_inCard) {
        ++m_counts.linesOutsideCards;
        return;
    }
    if (name == "END") {
        if (upperCase(trimmed(raw)) == "VCARD")
            endCard();
        return;
    }
    if (name == "VERSION") {
        m_card.version = std::string(trimmed(raw));
        return;
    }
    // BEGIN, END and VERSION are dealt with above, so a card that has reached the limit can still
    // be closed properly.
    if (m_card.properties.size() >= kMostProperties) {
        ++m_counts.overlongSkipped;
        return;
    }
    VCardProperty p;
    p.name = name;
    std::vector<std::string_view> parts = splitOutsideQuotes(head, ';');
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string_view param = trimmed(parts[i]);
        if (param.empty())
            continue;
        std::size_t equals = param.find('=');
        if (equals == std::string_view::npos) {
            std::string upper = upperCase(param);
            p.params.emplace_back(isEncodingName(upper) ? "ENCODING" : "TYPE", upper);
            continue;
        }
        std::string key = upperCase(trimmed(param.substr(0, equals)));
        // One entry per value: TYPE=work,voice becomes TYPE/WORK and TYPE/VOICE, which hasType
        // compares one at a time. Values of other parameters keep their case.
        for (std::string_view value : splitOutsideQuotes(param.substr(equals + 1), ',')) {
            value = withoutQuotes(trimmed(value));
            p.params.emplace_back(key, key == "TYPE" || key == "ENCODING" ? upperCase(value) : std::string(value));
        }
    }
    std::string bytes;
    const std::string* encoding = paramValue(p, "ENCODING");
    // The transfer encoding is undone first, because the character set describes the decoded
    // bytes: "=C3=A9" is two bytes that form one UTF-8 character.
    if (!encoding || *encoding == "8BIT" || *encoding == "7BIT") {
        bytes = std::string(raw);
    } else if (*encoding == "QUOTED-PRINTABLE") {
        bytes = quotedPrintableDecoded(raw);
    } else if (*encoding == "BASE64" || *encoding == "B") {
        bytes = base64Decoded(raw);
    } else {
        ++m_counts.unknownEncodings;
        return;
    }
    AnsiText text;
    if (const std::string* charset = paramValue(p, "CHARSET")) {
        bool known = true;
        text = ansiFromCharset(bytes, *charset, known);
        // An unknown character set is only counted; the converted text is kept all the same.
        if (!known)
            ++m_counts.unknownCharsets;
    } else {
        text = ansiFromUnknown(bytes);
    }
    m_counts.charactersLost += text.lost;
    p.value = std::move(text.text);
    m_card.properties.push_back(std::move(p));
}

std::vector<VCard> readVCards(std::string_view text, VCardReadCounts* counts) {
    std::vector<VCard> cards;
    VCardReader reader([&](VCard&& card) { cards.push_back(std::move(card)); });
    reader.feed(text);
    // Completes the last line and card; the counts are final only after this.
    reader.finish();
    if (counts)
        *counts = reader.counts();
    return cards;
}

} // namespace tlv
