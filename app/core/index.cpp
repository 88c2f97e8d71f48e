/*
 * Builds the sorted list of captions for the records in the working view and walks that order to
 * find text, wrapping round at the ends. Captions come from the index choices and are sorted by
 * precomputed byte keys. A search prepares the wanted text once, then walkIndex hands one record
 * after another to a matcher: on the record's fields, on accent-folded text, or on the upper-cased
 * copies in SearchTexts. The field tables near the top tie choice numbers to record members and
 * are shared by these paths, so their order matters. Deleting marked records renumbers others,
 * which outdates an order built before.
 */
#include "app/core/index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/core/sort_key.h"
#include "platform/clock.h"
#include "platform/strings.h"

namespace tlv {

namespace {

// Choice c is found at place c - 1, as 0 stands for Inactive: choice 3 gives Organization. The
// order has to stay in step with the numbers listed in the header.
constexpr std::array<Field, 11> kIndexChoiceFields{
    Field::FirstName, Field::LastName, Field::Organization, Field::City, Field::State,
    Field::ZipCode, Field::Country, Field::Phone, Field::SecondPhone, Field::Fax, Field::Title,
};

// "All Fields" joins these, in this order.
constexpr std::array<Field, 14> kAllFieldsOrder{
    Field::FirstName, Field::LastName, Field::Organization, Field::Address, Field::City,
    Field::State, Field::ZipCode, Field::Country, Field::AddInfo, Field::Phone,
    Field::SecondPhone, Field::Fax, Field::Note, Field::Title,
};

// The same as members, for the search's inner loop.
constexpr std::array<std::string ContactRecord::*, 14> kAllFieldsMembers{
    &ContactRecord::FirstName, &ContactRecord::LastName, &ContactRecord::Organization,
    &ContactRecord::Address, &ContactRecord::City, &ContactRecord::State, &ContactRecord::ZipCode,
    &ContactRecord::Country, &ContactRecord::AddInfo, &ContactRecord::Phone,
    &ContactRecord::SecondPhone, &ContactRecord::Fax, &ContactRecord::Note, &ContactRecord::Title,
};

// Search choice s is found at place s - 1. The order differs from kAllFieldsOrder: Title is third
// here but last there, so a place in one table must not be used in the other; allFieldsIndexOf
// converts.
constexpr std::array<Field, 14> kSearchInFields{
    Field::FirstName, Field::LastName, Field::Title, Field::Organization, Field::Address,
    Field::City, Field::State, Field::ZipCode, Field::Country, Field::Phone, Field::Fax,
    Field::SecondPhone, Field::AddInfo, Field::Note,
};

// An empty member leaves its joining blank behind; trimming removes those at the ends, so a record
// with only a LastName gives just that name. With all three empty the result is empty too.
std::string organizationLastFirst(const ContactRecord& record) {
    return trimBlanks(record.Organization + " " + record.LastName + " " + record.FirstName);
}

// Upper case of every byte, as AnsiUpper gives it.
const std::array<char, 256>& upperTable() {
    // Filled on the first call and shared from then on. Lookups must cast the byte to std::uint8_t
    // first, since a plain char above 127 can be negative and would index outside the table.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = AnsiUpper(char(b));
        return t;
    }();
    return table;
}

// Copies `text` upper-cased to `out`, as the table gives it. Eight bytes without a byte above 127
// (most of a contact's text) are upper-cased at once: in that range only "a" to "z" change.
char* copyUpper(std::string_view text, char* out, const std::array<char, 256>& upper) {
    // `out` needs room for text.size() bytes, as nothing here checks it. The result is the place
    // just behind the last byte written, so that a caller can go on from there.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8, out += 8) {
        // Loaded and stored with memcpy because neither text nor output need be aligned for a
        // 64-bit access.
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // One byte above 127 sends the whole block through the table: the additions below would
        // carry out of such a byte into its neighbour. The `continue` still advances both i and
        // out.
        if (word & kHigh) {
            for (std::size_t k = 0; k < 8; ++k) out[k] = upper[std::uint8_t(text[i + k])];
            continue;
        }
        // The high bit of each byte: set from "a" on, and set above "z".
        const std::uint64_t fromA = word + kOnes * (0x80 - 'a');
        const std::uint64_t aboveZ = word + kOnes * (0x7F - 'z');
        // The remaining 0x80 of each lower-case letter, shifted by two, is 0x20, the bit in which
        // the cases differ: 0x61 becomes 0x41.
        word ^= ((fromA & ~aboveZ) & kHigh) >> 2;
        std::memcpy(out, &word, 8);
    }
    // The last bytes, up to seven, that do not fill a block.
    for (; i < text.size(); ++i) *out++ = upper[std::uint8_t(text[i])];
    return out;
}

// Finds upper-cased `wanted` in `text` compared upper-cased, without copying the text: the
// candidates are the bytes whose upper case is wanted's first byte, found with memchr.
class UpperFinder {
public:
    // `wanted` must be upper-cased already and not empty, as its first byte is read here. Only a
    // view of it is kept, so the text has to outlive the finder.
    explicit UpperFinder(std::string_view wanted) : m_wanted(wanted), m_upper(upperTable()) {
        for (int b = 0; b < 256; ++b) {
            if (m_upper[std::size_t(b)] == wanted[0])
                m_firsts.push_back(char(b));
        }
    }

    // Returns the leftmost match, whichever of the two ways below is taken; the offset is valid in
    // the original text because upper-casing goes byte by byte.
    std::size_t find(std::string_view text) const {
        if (text.size() < m_wanted.size())
            return std::string_view::npos;
        // The last offset at which the wanted text still fits: 5 bytes searched for 2 gives 3. The
        // size test above keeps this subtraction from wrapping below zero.
        const std::size_t last = text.size() - m_wanted.size();
        if (text.size() < kShortText) { // a plain loop beats memchr's set-up on short fields
            const char w0 = m_wanted[0];
            for (std::size_t at = 0; at <= last; ++at) {
                if (m_upper[std::uint8_t(text[at])] == w0 && matchesAt(text, at))
                    return at;
            }
            return std::string_view::npos;
        }
        // Each candidate first byte gets its own pass, and `best` keeps the smallest offset so
        // far. For "AB", the pass for "A" may match at 60 and the later one for "a" at 10; 10
        // wins. A pass ends as soon as it reaches `best`, since it could not improve on it.
        std::size_t best = std::string_view::npos;
        for (char first : m_firsts) {
            std::size_t from = 0;
            while (from <= last && from < best) {
                const void* hit = std::memchr(text.data() + from, first, last - from + 1);
                if (!hit)
                    break;
                std::size_t at = std::size_t(static_cast<const char*>(hit) - text.data());
                if (at >= best)
                    break;
                if (matchesAt(text, at)) {
                    best = at;
                    break;
                }
                from = at + 1;
            }
        }
        return best;
    }

private:
    // Decides only which loop runs, not what is found, so it can be tuned freely.
    static constexpr std::size_t kShortText = 48;

    // Starts at 1 because the callers have already compared the first byte. They also keep `at` no
    // greater than `last`, so at + i stays inside the text.
    bool matchesAt(std::string_view text, std::size_t at) const {
        for (std::size_t i = 1; i < m_wanted.size(); ++i) {
            if (m_upper[std::uint8_t(text[at + i])] != m_wanted[i])
                return false;
        }
        return true;
    }

    std::string_view m_wanted;
    const std::array<char, 256>& m_upper;
    std::string m_firsts;
};

struct FieldHit {
    // For a search in a single field this is 0 and carries no meaning; RecordSearch then takes the
    // field from the search choice.
    std::size_t fieldIndex; // in the searched fields
    std::size_t start;
};

// The "All Fields" text of a record into `joined`, with where each field starts in it.
using FieldStarts = std::array<std::size_t, 14>;
// Empty fields still get their joining blank, so the starts strictly increase and no two fields
// share one. `joined` is the caller's buffer, cleared here and reusable for the next record.
FieldStarts joinAllFields(const ContactRecord& record, std::string& joined) {
    joined.clear();
    FieldStarts starts{};
    for (std::size_t i = 0; i < kAllFieldsOrder.size(); ++i) {
        if (i > 0)
            joined += ' ';
        starts[i] = joined.size();
        joined += fieldOf(record, kAllFieldsOrder[i]);
    }
    return starts;
}

// The field of "All Fields" (its place in kAllFieldsOrder) that offset `at` of the text lies in.
std::size_t fieldAt(const FieldStarts& starts, std::size_t at) {
    // Goes back from the last field to the first start not above `at`. With "Ann" and "Lee" the
    // starts are 0 and 4: offset 5 lies in field 1, and offset 3, the joining blank, counts to
    // field 0.
    std::size_t i = starts.size() - 1;
    while (i > 0 && starts[i] > at)
        --i;
    return i;
}

// Where a record's searched text holds `wanted`. A match can only run across two fields of
// "All Fields" through the joining blank, so a text without a blank is looked for field by
// field; one with a blank is looked for in the joined text.
std::optional<FieldHit> findInRecord(const ContactRecord& record, int searchIn,
                                     const UpperFinder& finder, bool wantedHasBlank,
                                     std::string& joined) {
    if (searchIn != kSearchInAllFields) {
        std::size_t at = finder.find(fieldOf(record, kSearchInFields[std::size_t(searchIn - 1)]));
        if (at == std::string_view::npos)
            return std::nullopt;
        return FieldHit{0, at};
    }
    // Fields are tried in the order they are joined, so the first hit is the one the joined text
    // would give, without building that text.
    if (!wantedHasBlank) {
        for (std::size_t i = 0; i < kAllFieldsMembers.size(); ++i) {
            std::size_t at = finder.find(record.*kAllFieldsMembers[i]);
            if (at != std::string_view::npos)
                return FieldHit{i, at};
        }
        return std::nullopt;
    }
    const FieldStarts starts = joinAllFields(record, joined);
    std::size_t at = finder.find(joined);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t i = fieldAt(starts, at);
    return FieldHit{i, at - starts[i]};
}

} // namespace

// Indexed by the search choice itself; name i belongs to kSearchInFields[i - 1], so the two lists
// have to change together.
const std::array<const char*, 15> kSearchInNames{
    "All Fields", "First Name", "Last Name", "Title",   "Organization",
    "Address",    "City",       "State",     "ZipCode", "Country",
    "Phone",      "Fax",        "SecondPhone", "AddInfo", "Note",
};

std::optional<Field> indexChoiceField(int choice) {
    if (choice < 1 || choice > int(kIndexChoiceFields.size()))
        return std::nullopt;
    return kIndexChoiceFields[std::size_t(choice - 1)];
}

std::string indexString(const ContactRecord& record, const IndexChoices& choices, IndexMode mode,
                        SortFolding folding) {
    std::string s;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        std::optional<Field> field = indexChoiceField(choices[i]);
        if (!field)
            continue;
        // Depends on the slot, not on whether text came before. With the first slot inactive and
        // LastName in the second, s is " Lee" until the trim below. An inactive slot adds no
        // blank, while a chosen but empty member does.
        if (i > 0)
            s += ' ';
        s += fieldOf(record, *field);
    }
    s = trimBlanks(s);
    if (s.empty()) {
        MessageBeep(0);
        s = organizationLastFirst(record);
    }
    // The fallback is not tested again: when it too starts without a letter, the caption stays and
    // folderLetter gives 0 for it.
    if (mode == IndexMode::Folders && folderLetter(s, folding) == 0)
        s = organizationLastFirst(record);
    return s;
}

char folderLetter(std::string_view indexString, SortFolding folding) {
    if (indexString.empty())
        return 0;
    // Only the first character is folded. The inner call uses the default SortFolding::Off, so the
    // recursion ends after one level.
    if (folding == SortFolding::IgnoreAccents)
        return folderLetter(foldAccents(indexString.substr(0, 1)));
    // An accented letter stays outside "A" to "Z" after AnsiUpper and gives 0 here; it gets a
    // folder only through the folding above.
    char first = AnsiUpper(indexString[0]);
    return first >= 'A' && first <= 'Z' ? first : 0;
}

std::vector<IndexEntry> buildIndex(const Database& db, const IndexChoices& choices, IndexMode mode,
                                   const Progress& progress, SortFolding folding) {
    // The captions are sorted by their sort keys (lstrcmp's order), kept side by side in one
    // block, each led by its folder letter; equal keys keep record order.
    std::vector<IndexEntry> unsorted;
    // Offsets are kept while `keys` grows, since appending can move the block and would leave
    // views into it dangling. Views are made only once the block is complete.
    std::vector<std::size_t> keyEnds;
    std::string keys;
    unsorted.reserve(std::size_t(db.recordCount()));
    keyEnds.reserve(std::size_t(db.recordCount()));
    for (int n = 1; n <= db.recordCount(); ++n) {
        const ContactRecord& record = db.record(n);
        if (!isInView(record.Category, db.workingView))
            continue;
        std::string caption = indexString(record, choices, mode, folding);
        char folder = mode == IndexMode::Folders ? folderLetter(caption, folding) : 0;
        // As the key's first byte, the folder outranks the caption; captions without a letter (0)
        // come before "A". In the sorted list the byte is 0 throughout and does not affect the
        // order.
        keys += folder;
        appendSortKey(caption, keys, folding);
        keyEnds.push_back(keys.size());
        // The caption is moved away here, so its folder letter and sort key have to be taken
        // first.
        unsorted.push_back({n, std::move(caption), folder, isMarked(record)});
        if (progress)
            progress(n);
    }
    struct Sorted {
        std::string_view key;
        std::size_t entry;
    };
    std::vector<Sorted> order(unsorted.size());
    // `from` takes the end of the entry just handled before i advances. With ends 5 and 12, the
    // second key starts at 5 and is 7 bytes long.
    for (std::size_t i = 0, from = 0; i < order.size(); from = keyEnds[i], ++i)
        order[i] = {std::string_view(keys).substr(from, keyEnds[i] - from), i};
    // std::sort is not stable, so the entry number breaks ties and gives equal keys their record
    // order.
    std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
        int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.entry < b.entry;
    });
    std::vector<IndexEntry> entries;
    entries.reserve(order.size());
    for (const Sorted& sorted : order)
        entries.push_back(std::move(unsorted[sorted.entry]));
    return entries;
}

std::string searchedText(const ContactRecord& record, int searchIn) {
    if (searchIn == kSearchInAllFields) {
        std::string text;
        joinAllFields(record, text);
        return text;
    }
    // An unknown choice gives an empty text instead of reading outside the table.
    if (searchIn < 1 || searchIn > int(kSearchInFields.size()))
        return {};
    return fieldOf(record, kSearchInFields[std::size_t(searchIn - 1)]);
}

namespace {

// The walk of Find Next and Find Previous: from the entry after (or before) the current one,
// wrapping, up to the current entry; `test` looks at one record.
template <class Test>
std::optional<SearchHit> walkIndex(const std::vector<int>& order, std::size_t currentPosition,
                                   Direction direction, const Progress& progress, Test test) {
    const std::size_t count = order.size();
    bool fromCurrent = currentPosition < count;
    // With 5 entries and the current one at 3, a forward walk tests 4, 0, 1, 2 and a backward one
    // 2, 1, 0, 4. Without a current entry all 5 are tested.
    std::size_t steps = fromCurrent ? count - 1 : count;
    // Without a current entry the first step lands on the first (or, backwards, the last) entry.
    std::size_t position = fromCurrent ? currentPosition
                                       : (direction == Direction::Forward ? count - 1 : 0);
    std::size_t progressStep = std::max<std::size_t>(1, count / 100);
    // Set to `steps`, a value the loop never reaches, when there is no callback or the list has
    // fewer than 200 entries. With 250 entries progress is called on every second step and gets
    // the step count, not the position.
    std::size_t nextProgress = progress && count >= 200 ? 0 : steps;
    for (std::size_t step = 0; step < steps; ++step) {
        if (direction == Direction::Forward)
            position = position + 1 == count ? 0 : position + 1;
        else
            position = position == 0 ? count - 1 : position - 1;
        if (step == nextProgress) {
            progress(int(step));
            nextProgress += progressStep;
        }
        if (std::optional<SearchHit> hit = test(order[position], position))
            return hit;
    }
    return std::nullopt;
}

// Clips a match that runs on into the next field: "ANN LEE" found at the start of FirstName "Ann"
// gives length 3, not 7. The inner min keeps the subtraction from wrapping when `start` lies
// behind the end of the field, giving length 0.
SearchHit hitIn(const ContactRecord& record, int number, std::size_t position, Field field,
                std::size_t start, std::size_t wantedLength) {
    std::size_t fieldLength = fieldOf(record, field).size();
    std::size_t length = std::min(wantedLength, fieldLength - std::min(fieldLength, start));
    return SearchHit{position, number, field, start, length};
}

// Searches one record by its fields.
class RecordSearch {
public:
    // `wanted` must be upper-cased and not empty. It is held by reference, and by view in the
    // finder, so the caller keeps it alive for the whole walk.
    RecordSearch(const std::string& wanted, int searchIn)
        : m_wanted(wanted), m_searchIn(searchIn), m_finder(wanted),
          m_wantedHasBlank(wanted.find(' ') != std::string::npos) {}

    std::optional<SearchHit> operator()(const ContactRecord& record, int number, std::size_t position) {
        std::optional<FieldHit> found = findInRecord(record, m_searchIn, m_finder, m_wantedHasBlank, m_joined);
        if (!found)
            return std::nullopt;
        Field field = m_searchIn == kSearchInAllFields ? kAllFieldsOrder[found->fieldIndex]
                                                       : kSearchInFields[std::size_t(m_searchIn - 1)];
        return hitIn(record, number, position, field, found->start, m_wanted.size());
    }

private:
    const std::string& m_wanted;
    int m_searchIn;
    UpperFinder m_finder;
    bool m_wantedHasBlank;
    // Kept between records so that its memory is reused when joined texts are searched.
    std::string m_joined;
};

// The place in "All Fields" of each "Search in" choice's field.
std::size_t allFieldsIndexOf(int searchIn) {
    // Title, for example, is search choice 3 but place 13 in "All Fields". `searchIn` must be 1 to
    // 14 here; "All Fields" itself has no place.
    Field field = kSearchInFields[std::size_t(searchIn - 1)];
    return std::size_t(std::find(kAllFieldsOrder.begin(), kAllFieldsOrder.end(), field) -
                       kAllFieldsOrder.begin());
}

} // namespace

// Searches one record by its fields, compared folded. A match can run across two fields of
// "All Fields" only through the joining blank, as above.
class FoldedRecordSearch {
public:
    // Expects `wanted` folded already, and keeps its own copy, unlike RecordSearch.
    FoldedRecordSearch(std::string wanted, int searchIn) : m_wanted(std::move(wanted)), m_searchIn(searchIn) {}

    std::optional<SearchHit> operator()(const ContactRecord& record, int number, std::size_t position) const {
        if (m_searchIn != kSearchInAllFields) {
            Field field = kSearchInFields[std::size_t(m_searchIn - 1)];
            FoldedMatch match = findFolded(fieldOf(record, field), m_wanted);
            if (match.start == std::string_view::npos)
                return std::nullopt;
            return hitIn(record, number, position, field, match.start, match.length);
        }
        std::string joined;
        const FieldStarts starts = joinAllFields(record, joined);
        FoldedMatch match = findFolded(joined, m_wanted);
        if (match.start == std::string_view::npos)
            return std::nullopt;
        const std::size_t i = fieldAt(starts, match.start);
        return hitIn(record, number, position, kAllFieldsOrder[i], match.start - starts[i], match.length);
    }

private:
    std::string m_wanted;
    int m_searchIn;
};

std::optional<SearchHit> findInIndex(const Database& db, const std::vector<int>& order,
                                     std::size_t currentPosition, std::string_view searchFor,
                                     int searchIn, Direction direction, const Progress& progress,
                                     MatchMode mode) {
    if (mode == MatchMode::IgnoreAccents) {
        std::string wanted = foldAccents(trimBlanks(searchFor));
        // Beyond ending hopeless searches early, the range test protects the later lookup of
        // searchIn - 1 in the field table, which has no check of its own.
        if (wanted.empty() || order.empty() || searchIn < 0 || searchIn > 14)
            return std::nullopt;
        FoldedRecordSearch search(std::move(wanted), searchIn);
        return walkIndex(order, currentPosition, direction, progress, [&](int number, std::size_t position) {
            return search(db.record(number), number, position);
        });
    }
    std::string wanted = upperCase(trimBlanks(searchFor));
    if (wanted.empty() || order.empty() || searchIn < 0 || searchIn > 14)
        return std::nullopt;
    RecordSearch search(wanted, searchIn);
    return walkIndex(order, currentPosition, direction, progress, [&](int number, std::size_t position) {
        return search(db.record(number), number, position);
    });
}

void SearchTexts::rebuild(const Database& db) {
    m_texts.clear();
    // Sets the count once, so that the resize within each call of the loop below has nothing left
    // to do.
    refresh(db, 0);
    for (int n = 1; n <= db.recordCount(); ++n)
        refresh(db, n);
}

void SearchTexts::refresh(const Database& db, int n) {
    // The other texts stay as they are. When a deletion moves record 10 into place 3, one call
    // with n = 3 drops text 10 and remakes text 3.
    m_texts.resize(std::size_t(db.recordCount()));
    if (n < 1 || n > db.recordCount())
        return;
    const ContactRecord& record = db.record(n);
    Text& text = m_texts[std::size_t(n - 1)];
    // Starts with the 13 blanks between the 14 fields. The sum must equal exactly what the loop
    // below writes, since it writes through a bare pointer. Upper-casing keeps the length, so
    // offsets in this text also fit the record's fields.
    std::size_t length = kAllFieldsMembers.size() - 1;
    for (auto member : kAllFieldsMembers)
        length += (record.*member).size();
    text.upper.resize(length);
    const std::array<char, 256>& upper = upperTable();
    char* out = text.upper.data();
    for (std::size_t i = 0; i < kAllFieldsMembers.size(); ++i) {
        if (i > 0)
            *out++ = ' ';
        text.start[i] = std::uint32_t(out - text.upper.data());
        out = copyUpper(record.*kAllFieldsMembers[i], out, upper);
    }
}

std::optional<SearchHit> findInIndex(const Database& db, const SearchTexts& texts,
                                     const std::vector<int>& order, std::size_t currentPosition,
                                     std::string_view searchFor, int searchIn, Direction direction,
                                     const Progress& progress, MatchMode mode) {
    // The stored texts are only upper-cased, not folded, so they cannot serve a search that
    // ignores accents.
    if (texts.size() != std::size_t(db.recordCount()) || mode != MatchMode::UpperCase)
        return findInIndex(db, order, currentPosition, searchFor, searchIn, direction, progress, mode);
    std::string wanted = upperCase(trimBlanks(searchFor));
    if (wanted.empty() || order.empty() || searchIn < 0 || searchIn > 14)
        return std::nullopt;
    const std::size_t fieldCount = kAllFieldsOrder.size();
    // fieldCount, one past the last place, marks a search in all fields.
    const std::size_t only = searchIn == kSearchInAllFields ? fieldCount : allFieldsIndexOf(searchIn);
    RecordSearch bySearchingTheRecord(wanted, searchIn);
    return walkIndex(order, currentPosition, direction, progress, [&](int number, std::size_t position)
                                                                       -> std::optional<SearchHit> {
        const SearchTexts::Text& text = texts.text(number);
        std::string_view all(text.upper);
        std::size_t at, field;
        if (only == fieldCount) {
            // No separate way for a text without a blank is needed here: it cannot match across a
            // joining blank. A miss ends the test without a look at the record, so a changed
            // record has to go through refresh() before it can be found by its new text.
            at = all.find(wanted);
            if (at == std::string_view::npos)
                return std::nullopt;
            field = fieldCount - 1;
            while (field > 0 && text.start[field] > at)
                --field;
        } else {
            std::size_t begin = text.start[only];
            // Leaves out the blank before the next field: with "ANN LEE", FirstName runs from 0 to
            // start[1] - 1 = 3. The last field has no blank behind it and runs to the end.
            std::size_t end = only + 1 < fieldCount ? text.start[only + 1] - 1 : all.size();
            at = all.substr(begin, end - begin).find(wanted);
            if (at == std::string_view::npos)
                return std::nullopt;
            at += begin;
            field = only;
        }
        const ContactRecord& record = db.record(number);
        SearchHit hit = hitIn(record, number, position, kAllFieldsOrder[field], at - text.start[field],
                              wanted.size());
        // A text not brought in step with its record is not trusted: the record decides.
        const std::string& live = fieldOf(record, hit.field);
        // Only the part inside the first field is compared, hence the shortened `wanted`: for "ANN
        // LEE" across two fields, "ANN" is checked against FirstName.
        if (hit.start + hit.length > live.size() ||
            upperCase(std::string_view(live).substr(hit.start, hit.length)) != wanted.substr(0, hit.length))
            return bySearchingTheRecord(record, number, position);
        return hit;
    });
}

// `searchFor` is not trimmed here, unlike in findInIndex, so blanks at its ends count, and an
// empty one matches.
bool recordMatches(const ContactRecord& record, std::string_view searchFor, int searchIn, MatchMode mode) {
    const std::string text = searchedText(record, searchIn);
    if (mode == MatchMode::IgnoreAccents)
        return foldAccents(text).find(foldAccents(searchFor)) != std::string::npos;
    return upperCase(text).find(upperCase(searchFor)) != std::string::npos;
}

int deleteAllMarked(Database& db) {
    // Set before the walk, so also when no record turns out to be marked.
    db.DirtyFlag = true;
    int removed = 0;
    std::size_t i = 0;
    while (i < db.records.size()) {
        if (isOutgoing(db.records[i], db.workingView)) {
            // The last record is not moved onto itself. The order of the rest can change: from A B
            // C D with A and D marked, D moves to the front and goes too, then C moves there,
            // leaving C B.
            if (i + 1 != db.records.size())
                db.records[i] = std::move(db.records.back());
            db.records.pop_back();
            ++removed;
            continue; // the moved-in record is examined at the same place
        }
        ++i;
    }
    // The database is never left without a record, so record 1 exists for the line below.
    if (db.records.empty())
        db.records.push_back(newDatabaseRecord(db.workingView));
    // Records may have moved to other numbers, so the former current number could now mean another
    // record or none.
    db.CurrentRecord = 1;
    return removed;
}

} // namespace tlv
