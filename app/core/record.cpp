/*
 * Converts contact records between strings in memory and fixed-width bytes, and edits the record
 * array of the open database. One layout table drives both directions: packing pads or cuts each
 * text to its slot and unpacking trims it again with cleanPart, while Category and Organization
 * are placed by hand beside the table. Deleting feeds the undelete buffer and undeleting takes its
 * newest entry back. Record numbers are 1-based positions in the array, so a deletion can give
 * another record a new number.
 */
#include "app/core/record.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/strings.h"

namespace tlv {

namespace {

struct NamedField {
    Field field;
    const char* name;
};

// fieldName indexes this table by the enum value, so the rows must stay in the order of Field.
constexpr std::array<NamedField, 16> kFieldNames{{
    {Field::FirstName, "FirstName"},     {Field::LastName, "LastName"},
    {Field::Address, "Address"},         {Field::City, "City"},
    {Field::State, "State"},             {Field::ZipCode, "ZipCode"},
    {Field::Phone, "Phone"},             {Field::Fax, "Fax"},
    {Field::AddInfo, "AddInfo"},         {Field::Note, "Note"},
    {Field::Version, "Version"},         {Field::Mark, "Mark"},
    {Field::Country, "Country"},         {Field::SecondPhone, "SecondPhone"},
    {Field::Title, "Title"},             {Field::Organization, "Organization"},
}};

// The slots join without gaps except for the two Category bytes: Note ends at 492 + 3010 = 3502
// and Version starts at 3504. Title ends at 3588 + 20 = 3608, where the 80 bytes of Organization
// bring the record to 3688.
const std::array<FieldSlot, 15> kLayout{{
    {Field::FirstName, 0, 40},
    {Field::LastName, 40, 40},
    {Field::Address, 80, 132},
    {Field::City, 212, 40},
    {Field::State, 252, 40},
    {Field::ZipCode, 292, 40},
    {Field::Phone, 332, 40},
    {Field::Fax, 372, 40},
    {Field::AddInfo, 412, 80},
    {Field::Note, 492, kNoteWidth},
    {Field::Version, kVersionOffset, kVersionWidth},
    {Field::Mark, 3507, 1},
    {Field::Country, 3508, 40},
    {Field::SecondPhone, 3548, 40},
    {Field::Title, 3588, 20},
}};

} // namespace

FieldMember fieldMember(Field field) {
    switch (field) {
    case Field::FirstName: return &ContactRecord::FirstName;
    case Field::LastName: return &ContactRecord::LastName;
    case Field::Address: return &ContactRecord::Address;
    case Field::City: return &ContactRecord::City;
    case Field::State: return &ContactRecord::State;
    case Field::ZipCode: return &ContactRecord::ZipCode;
    case Field::Phone: return &ContactRecord::Phone;
    case Field::Fax: return &ContactRecord::Fax;
    case Field::AddInfo: return &ContactRecord::AddInfo;
    case Field::Note: return &ContactRecord::Note;
    case Field::Version: return &ContactRecord::Version;
    case Field::Mark: return &ContactRecord::Mark;
    case Field::Country: return &ContactRecord::Country;
    case Field::SecondPhone: return &ContactRecord::SecondPhone;
    case Field::Title: return &ContactRecord::Title;
    case Field::Organization: break;
    }
    return &ContactRecord::Organization;
}

std::string& fieldOf(ContactRecord& record, Field field) {
    return record.*fieldMember(field);
}

const std::string& fieldOf(const ContactRecord& record, Field field) {
    return record.*fieldMember(field);
}

std::optional<Field> fieldByName(std::string_view name) {
    for (const NamedField& entry : kFieldNames) {
        if (name == entry.name)
            return entry.field;
    }
    return std::nullopt;
}

const char* fieldName(Field field) {
    return kFieldNames[std::size_t(field)].name;
}

namespace {

// Fixed fields are mostly padding (a Note holds 3,010 bytes, and empty fields are nothing else),
// so the padding is passed over in blocks of 64 bytes, then eight at a time, then byte by byte.
constexpr std::size_t kBlock = 64;
constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
// A byte is a blank or a NUL exactly when its bits outside 0x20 are all clear.
constexpr std::uint64_t kOutsideBlank = ~kBlanks;

// memcpy allows a read at any alignment. The byte order does not matter, since the masks repeat
// one byte eight times.
std::uint64_t wordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

#if defined(__SSE2__)
// Folds 64 bytes into 16. XOR gives zero where a byte equals the one in `with`, so the OR is all
// zero only if every byte matched.
__m128i orOfBlock(const char* p, __m128i with) {
    auto at = [&](int i) { return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + i), with); };
    return _mm_or_si128(_mm_or_si128(at(0), at(1)), _mm_or_si128(at(2), at(3)));
}
bool allZero(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
}
bool blanksOnly(const char* p) {
    return allZero(orOfBlock(p, _mm_set1_epi8(' ')));
}
// XOR with zero leaves the bytes as they are, and 0xDF clears bit 0x20, so a blank (0x20) and a
// NUL both become 0 while 'A' (0x41) stays 0x41.
bool paddingOnly(const char* p) {
    return allZero(_mm_and_si128(orOfBlock(p, _mm_setzero_si128()), _mm_set1_epi8(char(0xDF))));
}
#else
bool blanksOnly(const char* p) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < kBlock; i += 8)
        any |= wordAt(p + i) ^ kBlanks;
    return any == 0;
}
bool paddingOnly(const char* p) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < kBlock; i += 8)
        any |= wordAt(p + i);
    return (any & kOutsideBlank) == 0;
}
#endif

// The first position of `text` that is not a blank.
std::size_t startWithoutBlanks(std::string_view text) {
    const char* p = text.data();
    std::size_t start = 0, size = text.size();
    while (size - start >= kBlock && blanksOnly(p + start))
        start += kBlock;
    while (size - start >= 8 && wordAt(p + start) == kBlanks)
        start += 8;
    while (start < size && p[start] == ' ')
        ++start;
    return start;
}

// The end of `text` with its trailing blanks and NULs dropped, stopping at `start`.
std::size_t endWithoutPadding(std::string_view text, std::size_t start) {
    const char* p = text.data();
    std::size_t end = text.size();
    // The distance to `start`, not to 0, is tested, so `end` cannot fall below it and the length
    // that cleanPart computes cannot wrap around.
    while (end - start >= kBlock && paddingOnly(p + end - kBlock))
        end -= kBlock;
    while (end - start >= 8 && (wordAt(p + end - 8) & kOutsideBlank) == 0)
        end -= 8;
    while (end > start && (p[end - 1] == ' ' || p[end - 1] == '\0'))
        --end;
    return end;
}

} // namespace

std::string_view cleanPart(std::string_view text) {
    std::size_t start = startWithoutBlanks(text);
    // A NUL here empties the result even when text follows it: two blanks, a NUL and "abc" give
    // "". A NUL further in is kept if text comes after it. The returned view points into the
    // caller's bytes and lives no longer than they do.
    if (start == text.size() || text[start] == '\0')
        return {};
    return text.substr(start, endWithoutPadding(text, start) - start);
}

std::string cleanStr(std::string_view text) {
    return std::string(cleanPart(text));
}

// Only spaces count here, so NULs at the end stay, unlike in cleanStr.
std::string trimBlanks(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(start, end - start + 1));
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    AnsiUpperBuff(result.data(), UINT(result.size()));
    return result;
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    AnsiLowerBuff(result.data(), UINT(result.size()));
    return result;
}

bool startsWithLetter(std::string_view text) {
    if (text.empty())
        return false;
    char first = AnsiUpper(text[0]);
    return first >= 'A' && first <= 'Z';
}

bool isValidIndexFields(std::string_view firstName, std::string_view lastName,
                        std::string_view organization) {
    // Stays false when all three fields are empty, which makes them invalid. One bad field is
    // enough to fail: "Ann" with the organization "3M" is refused.
    bool any = false;
    for (std::string_view field : {firstName, lastName, organization}) {
        if (field.empty())
            continue;
        if (!startsWithLetter(field))
            return false;
        any = true;
    }
    return any;
}

bool isValidRecord(const ContactRecord& record) {
    return isValidIndexFields(record.FirstName, record.LastName, record.Organization);
}

std::string filterFirstCharacter(std::string_view text) {
    while (!text.empty() && !startsWithLetter(text))
        text.remove_prefix(1);
    return std::string(text);
}

const std::array<FieldSlot, 15>& databaseRecordLayout() {
    return kLayout;
}

namespace {

void putText(char* out, std::size_t width, const std::string& text) {
    std::size_t n = std::min(width, text.size());
    std::memcpy(out, text.data(), n);
    std::memset(out + n, ' ', width - n);
}

} // namespace

void packRecord(const ContactRecord& record, char* out) {
    for (const FieldSlot& slot : kLayout)
        putText(out + slot.offset, slot.width, fieldOf(record, slot.field));
    // The low byte goes first whatever the host's byte order: 511 (0x01FF) is stored as FF 01.
    out[kCategoryOffset] = char(record.Category & 0xFF);
    out[kCategoryOffset + 1] = char(record.Category >> 8);
    putText(out + 3608, 80, record.Organization);
}

DatabaseRecord packRecord(const ContactRecord& record) {
    // Needs no initial value, because the call below writes each of the 3688 bytes.
    DatabaseRecord bytes;
    packRecord(record, bytes.data());
    return bytes;
}

void unpackRecord(const char* bytes, ContactRecord& record) {
    // assign replaces the old content of each member, so one record can be reused for many packed
    // ones.
    for (const FieldSlot& slot : kLayout)
        fieldOf(record, slot.field).assign(cleanPart(std::string_view(bytes + slot.offset, slot.width)));
    record.Organization.assign(cleanPart(std::string_view(bytes + 3608, 80)));
    // The uint8_t casts matter where char is signed: a low byte of FF would otherwise become -1
    // and set all the upper bits as well.
    record.Category = std::uint16_t(std::uint8_t(bytes[kCategoryOffset]) |
                                    (std::uint8_t(bytes[kCategoryOffset + 1]) << 8));
}

ContactRecord unpackRecord(const char* bytes) {
    ContactRecord record;
    unpackRecord(bytes, record);
    return record;
}

std::string packedVersion(const char* bytes) {
    return cleanStr(std::string_view(bytes + kVersionOffset, kVersionWidth));
}

bool isCurrentVersion(std::string_view version) {
    return version == "2.0" || version == "2.1";
}

void UndeleteBuffer::push(ContactRecord record) {
    // The oldest record leaves before the new one enters, so the buffer stays within its limit.
    if (m_records.size() == kUndeleteLimit)
        m_records.pop_front();
    m_records.push_back(std::move(record));
}

std::optional<ContactRecord> UndeleteBuffer::popNewest() {
    if (m_records.empty())
        return std::nullopt;
    ContactRecord record = std::move(m_records.back());
    m_records.pop_back();
    return record;
}

ContactRecord newDatabaseRecord(std::uint16_t category) {
    ContactRecord record;
    record.Organization = "New DB";
    record.Category = category;
    return record;
}

int newRecord(Database& db) {
    ContactRecord record;
    // The count is read before the append, so name and number agree: with 7 records the new one is
    // "NewRecord8" and 8 is returned.
    record.Organization = "NewRecord" + std::to_string(db.recordCount() + 1);
    record.Category = db.workingView;
    db.records.push_back(std::move(record));
    db.DirtyFlag = true;
    return db.recordCount();
}

DeleteResult deleteRecord(Database& db, UndeleteBuffer& buffer, int n) {
    if (db.recordCount() <= 1)
        return DeleteResult::RefusedLastRecord;
    // The buffer gets its record before the place is overwritten. The last record then fills the
    // gap: with 5 records, deleting number 2 turns the old record 5 into record 2. n must lie in 1
    // to recordCount(), or db.record throws. CurrentRecord is not adjusted here.
    buffer.push(db.record(n));
    // When n is the last record there is nothing to move, and the test avoids moving a record onto
    // itself.
    if (n != db.recordCount())
        db.record(n) = std::move(db.records.back());
    db.records.pop_back();
    db.DirtyFlag = true;
    return DeleteResult::Deleted;
}

std::optional<UndeleteResult> undeleteRecord(Database& db, UndeleteBuffer& buffer) {
    std::optional<ContactRecord> record = buffer.popNewest();
    if (!record)
        return std::nullopt;
    if (!isValidRecord(*record))
        record->FirstName = "Invalid";
    // Worked out before the record is moved into the array. The record comes back at the end, not
    // under its old number.
    bool visible = isInView(record->Category, db.workingView);
    db.records.push_back(std::move(*record));
    db.DirtyFlag = true;
    return UndeleteResult{db.recordCount(), visible};
}

// A record read from a file holds Mark "" (the blank trimmed away), which counts as unmarked.
void toggleMark(ContactRecord& record) {
    // Both " " and "" count as unmarked, yet the operator== of ContactRecord tells them apart.
    record.Mark = isMarked(record) ? " " : "1";
}

void unmarkAll(Database& db) {
    for (ContactRecord& record : db.records)
        record.Mark = " ";
}

int countInView(const Database& db) {
    int count = 0;
    // A record in several categories counts once, and one with Category 0 is in no view. With view
    // 5, Category 4 shares a bit and counts, while Category 2 does not.
    for (const ContactRecord& record : db.records)
        count += isInView(record.Category, db.workingView) ? 1 : 0;
    return count;
}

} // namespace tlv
