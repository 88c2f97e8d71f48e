// The weight table of code page 1252, built once from the classes and variant lists below; the
// order itself is described in collation.h.
#include "platform/kernel/collation.h"

#include <array>

namespace platform::collation {

namespace {

// The numeric order is the sort order of accents, because buildTable stores the value unchanged as
// the secondary weight. Inserting or moving an enumerator reorders text; kPlain must stay 0 so
// that the bare letter comes before its accented forms.
enum Accent : std::uint8_t {
    kPlain = 0,
    kAcute,
    kGrave,
    kCircumflex,
    kDiaeresis,
    kTilde,
    kRing,
    kCedilla,
    kCaron,
    kStroke,
    kLigature,
    kOrdinal,
    kOther,
};

constexpr std::uint8_t kLower = 0;
constexpr std::uint8_t kUpper = 1;
constexpr int kNone = -1; // a variant with no upper-case form in the code page

struct LetterVariant {
    Accent accent;
    int lower;
    int upper;
};

// Unused variant slots have lower == 0.
struct Letter {
    char base; // the plain lower-case letter, or 0 for thorn
    // The letters a and o fill all eight slots, so a ninth form needs a larger array. Both loops
    // over the variants skip slots whose lower is 0.
    LetterVariant variants[8];
};

// Typographic marks sorted with a plain character; unused slots are 0.
struct MarkVariants {
    unsigned char base;
    int variants[3];
};

using Table = std::array<Weights, 256>;

// Primary weights come from one running counter, so the order of the passes at the end is the
// order of the classes. Every primary goes to at least one nonzero byte of its own, which keeps
// the counter within the eight bits of the field.
Table buildTable() {
    Table table{};
    std::array<bool, 256> assigned{};
    assigned[0] = true;
    // Starting at 1 leaves primary 0 to NUL, which no pass visits.
    int nextPrimary = 1;

    auto set = [&](int byte, int primary, int secondary, int tertiary) {
        table[byte] = Weights{std::uint8_t(primary), std::uint8_t(secondary), std::uint8_t(tertiary)};
        assigned[byte] = true;
    };

    static constexpr MarkVariants marks[] = {
        {' ', {0xA0}},
        {'\'', {0x91, 0x92, 0xB4}},
        {'"', {0x93, 0x94, 0x84}},
        {',', {0x82}},
        {'-', {0xAD, 0x96, 0x97}},
        {'<', {0x8B}},
        {'>', {0x9B}},
        {'^', {0x88}},
        {'~', {0x98}},
        {'1', {0xB9}},
        {'2', {0xB2}},
        {'3', {0xB3}},
    };
    // The digits are assigned after the symbols, so without this test the symbol pass would give
    // 0xB9, 0xB2 and 0xB3 primaries of their own instead of leaving them to 1, 2 and 3.
    auto isMarkVariant = [&](int byte) {
        for (const MarkVariants& mark : marks)
            for (int variant : mark.variants)
                if (variant != 0 && variant == byte) return true;
        return false;
    };
    // Gives the byte the next primary and its marks the same primary with rising secondaries. For
    // the apostrophe with primary p that makes (p,0,0), then 0x91 (p,1,0), 0x92 (p,2,0) and 0xB4
    // (p,3,0); the order within a marks row therefore matters.
    auto assignWithMarks = [&](int byte) {
        int primary = nextPrimary++;
        set(byte, primary, kPlain, kLower);
        for (const MarkVariants& mark : marks) {
            if (mark.base != byte) continue;
            int secondary = 1;
            for (int variant : mark.variants)
                if (variant != 0) set(variant, primary, secondary++, kLower);
        }
    };

    // Letters, with their accented and ligature forms; they take the last primary weights.
    static constexpr Letter letters[] = {
        {'a',
         {{kAcute, 0xE1, 0xC1},
          {kGrave, 0xE0, 0xC0},
          {kCircumflex, 0xE2, 0xC2},
          {kDiaeresis, 0xE4, 0xC4},
          {kTilde, 0xE3, 0xC3},
          {kRing, 0xE5, 0xC5},
          {kLigature, 0xE6, 0xC6},
          {kOrdinal, 0xAA, kNone}}},
        {'b', {}},
        {'c', {{kCedilla, 0xE7, 0xC7}}},
        {'d', {{kStroke, 0xF0, 0xD0}}},
        {'e',
         {{kAcute, 0xE9, 0xC9}, {kGrave, 0xE8, 0xC8}, {kCircumflex, 0xEA, 0xCA}, {kDiaeresis, 0xEB, 0xCB}}},
        {'f', {{kOther, 0x83, kNone}}},
        {'g', {}},
        {'h', {}},
        {'i',
         {{kAcute, 0xED, 0xCD}, {kGrave, 0xEC, 0xCC}, {kCircumflex, 0xEE, 0xCE}, {kDiaeresis, 0xEF, 0xCF}}},
        {'j', {}},
        {'k', {}},
        {'l', {}},
        {'m', {{kOther, 0xB5, kNone}}},
        {'n', {{kTilde, 0xF1, 0xD1}}},
        {'o',
         {{kAcute, 0xF3, 0xD3},
          {kGrave, 0xF2, 0xD2},
          {kCircumflex, 0xF4, 0xD4},
          {kDiaeresis, 0xF6, 0xD6},
          {kTilde, 0xF5, 0xD5},
          {kStroke, 0xF8, 0xD8},
          {kLigature, 0x9C, 0x8C},
          {kOrdinal, 0xBA, kNone}}},
        {'p', {}},
        {'q', {}},
        {'r', {}},
        {'s', {{kCaron, 0x9A, 0x8A}, {kLigature, 0xDF, kNone}}},
        {'t', {}},
        {'u',
         {{kAcute, 0xFA, 0xDA}, {kGrave, 0xF9, 0xD9}, {kCircumflex, 0xFB, 0xDB}, {kDiaeresis, 0xFC, 0xDC}}},
        {'v', {}},
        {'w', {}},
        {'x', {}},
        {'y', {{kAcute, 0xFD, 0xDD}, {kDiaeresis, 0xFF, 0x9F}}},
        {'z', {{kCaron, 0x9E, 0x8E}}},
        {0, {{kPlain, 0xFE, 0xDE}}},
    };
    // Keeps letters out of the symbol pass, which runs before theirs. An upper of kNone is -1 and
    // matches no byte.
    auto isLetter = [&](int byte) {
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
        for (const Letter& letter : letters)
            for (const LetterVariant& variant : letter.variants)
                if (variant.lower != 0 && (variant.lower == byte || variant.upper == byte)) return true;
        return false;
    };

    auto isUnassignedByte = [](int byte) {
        return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    };
    auto isControl = [&](int byte) {
        return (byte < 0x20 && !(byte >= 0x09 && byte <= 0x0D)) || byte == 0x7F || isUnassignedByte(byte);
    };
    auto isBlank = [](int byte) { return (byte >= 0x09 && byte <= 0x0D) || byte == ' '; };
    auto isDigit = [](int byte) { return byte >= '0' && byte <= '9'; };

    // The 32 control bytes take primaries 1 to 32: 0x01 to 0x08 get 1 to 8, 0x0E to 0x1F get 9 to
    // 26, 0x7F gets 27 and the five unassigned bytes 28 to 32. Tab then starts the blanks at 33
    // and the space ends them at 38.
    for (int byte = 1; byte < 256; ++byte)
        if (isControl(byte)) assignWithMarks(byte);
    for (int byte = 1; byte < 256; ++byte)
        if (isBlank(byte)) assignWithMarks(byte);
    for (int byte = 1; byte < 256; ++byte)
        if (!assigned[byte] && !isMarkVariant(byte) && !isDigit(byte) && !isLetter(byte))
            assignWithMarks(byte);
    for (int byte = '0'; byte <= '9'; ++byte)
        assignWithMarks(byte);
    for (const Letter& letter : letters) {
        // With primary p for e, the bytes become e (p,0,0), E (p,0,1), é (p,1,0) and É (p,1,1).
        // Thorn has no base, so its variant carries kPlain and supplies both cases itself.
        int primary = nextPrimary++;
        if (letter.base) {
            set(letter.base, primary, kPlain, kLower);
            set(letter.base - 'a' + 'A', primary, kPlain, kUpper);
        }
        for (const LetterVariant& variant : letter.variants) {
            if (variant.lower == 0) continue;
            set(variant.lower, primary, variant.accent, kLower);
            if (variant.upper != kNone) set(variant.upper, primary, variant.accent, kUpper);
        }
    }
    return table;
}

const Table& table() {
    // Built on the first call; the language makes concurrent first calls wait for the one
    // initialization.
    static const Table built = buildTable();
    return built;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

Weights weightsOf(unsigned char byte) {
    return table()[byte];
}

// One pass serves all three levels: a primary difference returns at once, while the first
// secondary and the first tertiary difference are only remembered. For "áa" and "ab" the accent is
// noted as 1, but a before b then returns -1.
int compare(std::string_view a, std::string_view b, CaseRule rule) {
    const Table& weights = table();
    int secondary = 0;
    int tertiary = 0;
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Plain char may be signed, and without the cast a byte such as 0xE9 could become a
        // negative index.
        const Weights& left = weights[static_cast<unsigned char>(a[i])];
        const Weights& right = weights[static_cast<unsigned char>(b[i])];
        if (left.primary != right.primary) return sign(left.primary - right.primary);
        if (secondary == 0) secondary = sign(left.secondary - right.secondary);
        if (tertiary == 0) tertiary = sign(left.tertiary - right.tertiary);
    }
    // Length is tested before the remembered accents, so "á" comes before "ab".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (secondary != 0) return secondary;
    // Ignoring case drops only the tertiary level; accents still separate strings.
    return rule == CaseRule::Sensitive ? tertiary : 0;
}

} // namespace platform::collation
