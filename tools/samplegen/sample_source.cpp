// Reading the sample book's source: category names, then contacts of "Field: value" lines.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "tools/samplegen/sample_book.h"

namespace samplegen {

namespace {

using tlv::Field;

// The result is a view into the caller's text, so it stays valid only as long as that text does.
// Text of nothing but blanks and tabs gives an empty view.
std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The width of each text field in the file record.
std::size_t widthOf(Field field) {
    if (field == Field::Organization) return 80; // kept apart from the layout table, after it
    for (const tlv::FieldSlot& slot : tlv::databaseRecordLayout())
        if (slot.field == field) return slot.width;
    // A width of 0 makes finishContact report any value that is not empty as too long.
    return 0;
}

// The list serves twice: readField accepts only these fields by name, and finishContact checks the
// length of these. A text field has to stand here to be readable at all.
constexpr Field kTextFields[] = {Field::FirstName, Field::LastName, Field::Title,       Field::Organization,
                                 Field::Address,   Field::City,     Field::State,       Field::ZipCode,
                                 Field::Country,   Field::Phone,    Field::SecondPhone, Field::Fax,
                                 Field::AddInfo,   Field::Note};

// These fields may be given on several lines, which readField joins. Repeating one of the others
// is an error.
bool isMultiLine(Field field) {
    return field == Field::Address || field == Field::Note;
}

// The contact being read, with what is needed to check it when it ends.
struct PendingContact {
    int line = 0; // of its "Contact" line
    tlv::ContactRecord record;
    // Kept apart from the record because a field given with an empty value leaves no trace there,
    // yet giving it again still counts as a repeat.
    std::set<Field> given;
    bool markedGiven = false;
};

// A reader with two states. Until the first "Contact" line m_contact is empty and lines are read
// as category names; from then on they are fields of the current contact, so the names have to
// come first. Errors are collected and reading goes on, so that one run reports them all. A reader
// is used once, since read() moves its result out.
class Reader {
public:
    ReadResult read(std::string_view source) {
        int number = 0;
        while (!source.empty()) {
            std::size_t end = source.find('\n');
            std::string_view line = source.substr(0, end);
            // The last line may lack its line feed: find then gives npos, the line takes all that
            // is left and the source becomes empty, which ends the loop.
            source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            readLine(++number, trimmed(line));
        }
        // A contact is otherwise finished by the next "Contact" line, which the last one does not
        // have.
        finishContact();
        // Reported only when nothing else was, since other errors may be the reason that no
        // contact was read.
        if (m_result.book.contacts.empty() && m_result.errors.empty())
            m_result.errors.push_back("line " + std::to_string(number) + ": no contact");
        return std::move(m_result);
    }

private:
    void error(int line, const std::string& message) {
        m_result.errors.push_back("line " + std::to_string(line) + ": " + message);
    }

    void readLine(int line, std::string_view text) {
        // A # marks a comment only at the start of the line; further on it is part of the value.
        if (text.empty() || text.front() == '#') return;
        if (text == "Contact") {
            finishContact();
            m_contact = PendingContact{line, {}, {}, false};
            m_contact->record.Version = "2.1";
            m_contact->record.Mark = " ";
            return;
        }
        // The first colon divides the line, so later ones belong to the value: "Note: call at
        // 10:30" gives "call at 10:30".
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            error(line, "expected \"Name: value\", \"Category N: Name\" or \"Contact\"");
            return;
        }
        std::string_view key = trimmed(text.substr(0, colon));
        // Converted before it is stored, so that each character is one byte and size() can be
        // compared with the field's width in finishContact. The key is only compared, so it stays
        // as it was read.
        std::optional<std::string> value = platform::utf8ToCp1252(trimmed(text.substr(colon + 1)));
        if (!value) {
            error(line, "a character that Windows ANSI (code page 1252) does not have");
            return;
        }
        if (m_contact)
            readField(line, key, *value);
        else
            readCategoryName(line, key, *value);
    }

    void readCategoryName(int line, std::string_view key, const std::string& name) {
        constexpr std::string_view kPrefix = "Category ";
        // Exactly one digit may follow the prefix: "Category 3" fills index 2, while "Category 10"
        // is one character too long and "Category 0" is out of range.
        if (key.size() != kPrefix.size() + 1 || !key.starts_with(kPrefix) || key.back() < '1' ||
            key.back() > '9') {
            error(line, "expected \"Category N: Name\" (N from 1 to 9) or \"Contact\"");
            return;
        }
        std::string& slot = m_result.book.categories[std::size_t(key.back() - '1')];
        if (!slot.empty())
            error(line, std::string(key) + " is named twice");
        else
            slot = name;
    }

    void readField(int line, std::string_view key, const std::string& value) {
        tlv::ContactRecord& record = m_contact->record;
        if (key == "Categories") {
            readCategories(line, value);
            return;
        }
        if (key == "Marked") {
            if (m_contact->markedGiven) error(line, "Marked is given twice");
            m_contact->markedGiven = true;
            if (value == "yes")
                record.Mark = "1";
            else if (value != "no")
                error(line, "Marked is \"yes\" or \"no\"");
            return;
        }
        // fieldByName may also know fields that are not plain text, so the name has to be in
        // kTextFields as well.
        std::optional<Field> field = tlv::fieldByName(key);
        if (!field ||
            std::find(std::begin(kTextFields), std::end(kTextFields), *field) == std::end(kTextFields)) {
            error(line, "no field \"" + std::string(key) + "\"");
            return;
        }
        std::string& text = tlv::fieldOf(record, *field);
        // insert().second is false when the field was already in the set, so this line both
        // records the field and finds the repeat.
        bool repeated = !m_contact->given.insert(*field).second;
        if (repeated && !isMultiLine(*field)) {
            error(line, std::string(key) + " is given twice");
            return;
        }
        // "Address: 12 High Street" followed by "Address: Floor 2" gives "12 High Street\r\nFloor
        // 2". The two bytes of each line break count towards the field's width.
        text += (repeated ? "\r\n" : "") + value;
    }

    void readCategories(int line, const std::string& names) {
        std::size_t start = 0;
        // The comparison includes the end so that an empty value or a trailing comma makes one
        // more pass with an empty name, which is then an error. For "A,B" start goes 0, 2, 4 and
        // the loop ends, as 4 is past the size of 3.
        while (start <= names.size()) {
            std::size_t comma = std::min(names.find(',', start), names.size());
            std::string_view name = trimmed(std::string_view(names).substr(start, comma - start));
            const auto& categories = m_result.book.categories;
            // An empty name is never searched for, because it would match the first unnamed
            // category. The position found becomes the bit: the third category is index 2 and sets
            // bit value 4.
            auto found =
                name.empty() ? categories.end() : std::find(categories.begin(), categories.end(), name);
            if (found == categories.end())
                error(line, "no category \"" + std::string(name) + "\"");
            else
                m_contact->record.Category |= std::uint16_t(1u << (found - categories.begin()));
            start = comma + 1;
        }
    }

    void finishContact() {
        if (!m_contact) return;
        const tlv::ContactRecord& record = m_contact->record;
        // Lengths are checked only here because an address or note can grow until the contact
        // ends.
        for (Field field : kTextFields) {
            std::size_t size = tlv::fieldOf(record, field).size();
            if (size > widthOf(field))
                error(m_contact->line, std::string(tlv::fieldName(field)) + " has " + std::to_string(size) +
                                           " characters; its field holds " + std::to_string(widthOf(field)));
        }
        if (record.Category == 0) error(m_contact->line, "the contact is in no category");
        if (!tlv::isValidRecord(record))
            error(m_contact->line,
                  "not a valid record: FirstName, LastName or Organization must be given, each "
                  "beginning with a letter A to Z");
        // The copy has to come before the reset, as record refers into m_contact. A contact with
        // errors is added too; callers must look at the errors before using the book.
        m_result.book.contacts.push_back(record);
        m_contact.reset();
    }

    ReadResult m_result;
    std::optional<PendingContact> m_contact;
};

} // namespace

ReadResult readSampleBook(std::string_view source) {
    return Reader().read(source);
}

} // namespace samplegen
