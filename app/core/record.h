// The contact book's records: the in-memory ContactRecord, its fixed 3688-byte DatabaseRecord
// form, the validity rule, and the open database's record array with its edit operations (new,
// delete with the undelete buffer, undelete, marks). Windows call these; nothing here draws.
//
// Texts are byte strings in the Windows ANSI code page (1252), as the file stores them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tlv {

struct ContactRecord {
    std::string FirstName;
    std::string LastName;
    std::string Address;
    std::string City;
    std::string State;
    std::string ZipCode;
    std::string Phone;
    std::string Fax;
    std::string AddInfo;
    std::string Note;
    std::string Version;
    std::string Mark; // "1" marked; anything else is unmarked
    std::string Country;
    std::string SecondPhone;
    std::string Title;
    std::string Organization;
    std::uint16_t Category = 0; // bit k-1 = category k

    bool operator==(const ContactRecord&) const = default;
};

// The record fields by name, as templates and links name them.
enum class Field {
    FirstName, LastName, Address, City, State, ZipCode, Phone, Fax, AddInfo, Note,
    Version, Mark, Country, SecondPhone, Title, Organization
};
std::string& fieldOf(ContactRecord& record, Field field);
const std::string& fieldOf(const ContactRecord& record, Field field);
// The member that holds a field, for loops that look it up once and read it from many records.
using FieldMember = std::string ContactRecord::*;
FieldMember fieldMember(Field field);
// "FirstName", "Organization", ...; nullopt for another name. Exact spelling, as templates store it.
std::optional<Field> fieldByName(std::string_view name);
const char* fieldName(Field field);

// Trims leading blanks and trailing blanks and NULs; a first non-blank NUL gives "". The same
// rule as ZIZED's CleanStr, kept here on plain strings: going through host strings for each of
// the sixteen fields of every record made opening a 30,000-record database about 2.5 times as
// slow (two host strings and a memory block per field).
std::string cleanStr(std::string_view text);
// The part of `text` that cleanStr keeps, without a copy.
std::string_view cleanPart(std::string_view text);

// Trims blanks (spaces) at both ends, as the program's own Trim.
std::string trimBlanks(std::string_view text);
std::string upperCase(std::string_view text); // Windows ANSI upper case
std::string lowerCase(std::string_view text);

// An index field is acceptable when empty or when its first character, upper-cased, is A-Z.
bool startsWithLetter(std::string_view text);
// Valid: one of FirstName, LastName, Organization is non-empty and each non-empty one starts with
// a letter.
bool isValidRecord(const ContactRecord& record);
bool isValidIndexFields(std::string_view firstName, std::string_view lastName,
                        std::string_view organization);
// What an index field keeps while it is typed into: a first character that is not a letter is
// removed, and again for the next one ("3M" leaves "M", "33M" too).
std::string filterFirstCharacter(std::string_view text);

// The fixed file record.
constexpr std::size_t kDatabaseRecordSize = 3688;
using DatabaseRecord = std::array<char, kDatabaseRecordSize>;

struct FieldSlot {
    Field field;
    std::size_t offset;
    std::size_t width;
};
// The text fields of a DatabaseRecord in file order (Category sits at 3502, two bytes).
const std::array<FieldSlot, 15>& databaseRecordLayout();
constexpr std::size_t kCategoryOffset = 3502;
constexpr std::size_t kVersionOffset = 3504;
constexpr std::size_t kVersionWidth = 3;
constexpr std::size_t kNoteWidth = 3010;

// Packs every member into its fixed field: padded with blanks, cut to the width.
DatabaseRecord packRecord(const ContactRecord& record);
void packRecord(const ContactRecord& record, char* out); // kDatabaseRecordSize bytes
// Copies every field into its member through cleanStr; no upgrade rules.
ContactRecord unpackRecord(const char* bytes); // kDatabaseRecordSize bytes
void unpackRecord(const char* bytes, ContactRecord& record); // the same into a record in place
// The Version field of a packed record, trimmed.
std::string packedVersion(const char* bytes);
bool isCurrentVersion(std::string_view version); // "2.0" or "2.1"

constexpr std::uint16_t kAllCategories = 511;
constexpr std::size_t kUndeleteLimit = 10;

// The open database as the main window keeps it. Records are numbered 1 to recordCount().
struct Database {
    std::vector<ContactRecord> records;
    int CurrentRecord = 0;
    std::uint16_t workingView = kAllCategories;
    bool DirtyFlag = false;
    std::string fileName; // full path, "" when none is open

    int recordCount() const { return int(records.size()); }
    ContactRecord& record(int n) { return records.at(std::size_t(n - 1)); }
    const ContactRecord& record(int n) const { return records.at(std::size_t(n - 1)); }
};

// The deleted records the program can bring back, oldest first; it outlives a database.
class UndeleteBuffer {
public:
    void push(ContactRecord record); // the oldest falls out beyond ten
    std::optional<ContactRecord> popNewest();
    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const std::deque<ContactRecord>& records() const { return m_records; }

private:
    std::deque<ContactRecord> m_records;
};

// Inline: the loops over every record of append, export and copy ask these of each one.
inline bool isInView(std::uint16_t category, std::uint16_t view) {
    return (category & view) != 0;
}
inline bool isMarked(const ContactRecord& record) {
    return record.Mark.size() == 1 && record.Mark[0] == '1';
}
// Marked and in the working view: what append, export and copy take.
inline bool isOutgoing(const ContactRecord& record, std::uint16_t view) {
    return isMarked(record) && isInView(record.Category, view);
}

// A database of one record, Organization "New DB" (what an empty or all-invalid file becomes).
ContactRecord newDatabaseRecord(std::uint16_t category);

// Appends "NewRecord" + the new count in the working view; returns its number.
int newRecord(Database& db);

enum class DeleteResult { Deleted, RefusedLastRecord };
// Moves record n to the undelete buffer and the last record into its place. The caller removes
// index entries (n's, and the moved record's under its old number) before and re-adds after.
DeleteResult deleteRecord(Database& db, UndeleteBuffer& buffer, int n);
inline constexpr const char* kDeleteRefusedMessage =
    "Record was not deleted.  At least one record must remain in the database.";

struct UndeleteResult {
    int number;   // the restored record's number (the new last)
    bool visible; // in the working view; otherwise the window shows kUndeleteHiddenMessage
};
// nullopt when the buffer is empty (nothing changes).
std::optional<UndeleteResult> undeleteRecord(Database& db, UndeleteBuffer& buffer);
inline constexpr const char* kUndeleteHiddenMessage =
    "Although the record was undeleted, it does not belong to the current working category(ies).  "
    "Hence, it will not be visible";

void toggleMark(ContactRecord& record);
void unmarkAll(Database& db);

// The number of records in the working view (TOTALREC's first number).
int countInView(const Database& db);

// Called now and then in long loops with the number of records done.
using Progress = std::function<void(int done)>;

} // namespace tlv
