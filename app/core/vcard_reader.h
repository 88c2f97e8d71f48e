// The vCard reader: versions 2.1, 3.0 and 4.0, fed in pieces so that a file of any size is read
// without holding it whole. Folded lines are unfolded (a line that starts with a blank continues
// the one before; in a quoted-printable value a line that ends with "=" continues on the next),
// values are decoded (QUOTED-PRINTABLE, BASE64, CHARSET) into Windows ANSI, and each card is
// handed on as its properties. Pictures, sounds and keys (PHOTO, LOGO, SOUND, KEY) are passed
// over as they stream by, never kept.
//
// What does not read cleanly is counted, never fatal: a card without END:VCARD is handed on at
// the next BEGIN:VCARD or at the end; a line with no ":" inside a card is joined to the line
// before (a fold that lost its blank); a value in an unknown ENCODING is dropped; an unknown
// CHARSET is read as UTF-8 when it is well-formed UTF-8, else as Windows ANSI.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tlv {

struct VCardProperty {
    std::string name; // upper case, without its group ("item1.TEL" gives "TEL")
    // Parameters with upper-case names; a bare 2.1 parameter ("WORK", "QUOTED-PRINTABLE") is a
    // TYPE (or the ENCODING or CHARSET it names). TYPE values are upper-cased, one per entry.
    std::vector<std::pair<std::string, std::string>> params;
    std::string value; // decoded to Windows ANSI; vCard's backslash escapes still in place

    bool hasType(std::string_view type) const; // TYPE (upper case) among the parameters
    bool operator==(const VCardProperty&) const = default;
};

struct VCard {
    std::string version; // "2.1", "3.0", "4.0" or what the card says
    std::vector<VCardProperty> properties;
    bool operator==(const VCard&) const = default;
};

struct VCardReadCounts {
    int cards = 0;
    int unterminatedCards = 0;  // no END:VCARD before the next card or the end
    int binariesSkipped = 0;    // PHOTO, LOGO, SOUND, KEY
    int foldsRepaired = 0;      // lines without ":" joined to the line before
    int unknownEncodings = 0;   // values dropped for an ENCODING we do not know
    int unknownCharsets = 0;    // values whose CHARSET we do not know
    int overlongSkipped = 0;    // properties longer than kLongestProperty, dropped
    int linesOutsideCards = 0;  // text that is in no card
    int charactersLost = 0;     // characters without a Windows ANSI form, written as "?"
    bool operator==(const VCardReadCounts&) const = default;
};

class VCardReader {
public:
    // A property longer than this (unfolded) is dropped as it streams by.
    static constexpr std::size_t kLongestProperty = 256 * 1024;
    // The properties kept of one card; more are dropped (and counted as overlong).
    static constexpr std::size_t kMostProperties = 4096;

    using CardSink = std::function<void(VCard&&)>;
    explicit VCardReader(CardSink sink) : m_sink(std::move(sink)) {}

    void feed(std::string_view bytes);
    // The end of the input: the last line and an unterminated card are handed on.
    void finish();
    const VCardReadCounts& counts() const { return m_counts; }

private:
    void startPhysicalLine(char first);
    void endPhysicalLine();
    void finishLogicalLine();
    void checkName();
    void logicalLine(std::string_view line);
    void property(std::string_view head, std::string_view raw);
    void endCard();

    CardSink m_sink;
    VCardReadCounts m_counts;
    std::string m_logical;     // the logical line being gathered
    bool m_haveLogical = false;        // a logical line has begun
    bool m_atLineStart = true;         // the next byte begins a physical line
    bool m_continuesWithBlank = false; // this physical line continues the logical one
    bool m_skipping = false;           // the current logical line is passed over
    bool m_lastSkipped = false;        // and the one before was
    bool m_nameChecked = false;        // its name was looked at for skipping
    bool m_softBreak = false;          // it is quoted-printable and ended with "="
    bool m_inCard = false;
    VCard m_card;
};

// Reads a whole text (tests, small files).
std::vector<VCard> readVCards(std::string_view text, VCardReadCounts* counts = nullptr);

} // namespace tlv
