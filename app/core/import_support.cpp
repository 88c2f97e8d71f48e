#include "app/core/import_support.h"

#include <vector>

#include "app/core/database_file.h"
#include "platform/files.h"

namespace tlv {

bool readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& piece) {
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        UINT got = _lread(file, buffer.data(), UINT(buffer.size()));
        if (got == UINT(HFILE_ERROR)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        piece(std::string_view(buffer.data(), got));
    }
    _lclose(file);
    return ok;
}

std::size_t fieldWidth(Field field) {
    constexpr std::size_t kOrganizationWidth = 80; // the last field, kept outside the layout table
    if (field == Field::Organization)
        return kOrganizationWidth;
    for (const FieldSlot& slot : databaseRecordLayout()) {
        if (slot.field == field)
            return slot.width;
    }
    return 0;
}

std::string fieldText(Field field, std::string_view text) {
    const bool lines = field == Field::Address || field == Field::Note;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0')
            continue; // the program's texts end at a NUL
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += lines ? "\r\n" : " ";
            continue;
        }
        out += c;
    }
    return trimBlanks(out);
}

void cutToFieldWidths(ContactRecord& record) {
    auto cut = [&](Field field, std::size_t width) {
        std::string& text = fieldOf(record, field);
        if (text.size() > width)
            text.resize(width);
    };
    for (const FieldSlot& slot : databaseRecordLayout())
        cut(slot.field, slot.width);
    cut(Field::Organization, fieldWidth(Field::Organization));
}

void setField(ContactRecord& record, Field field, std::string_view text, int& cut) {
    std::string value = fieldText(field, text);
    std::size_t width = fieldWidth(field);
    if (width && value.size() > width) {
        std::string_view kept = std::string_view(value).substr(0, width);
        // Every line end is CR LF by now: a cut between the two would leave a lone CR, which a
        // writer of line ends (vCard's "\n") gives back as a whole line end, a byte longer.
        if (kept.ends_with('\r'))
            kept.remove_suffix(1);
        value = trimBlanks(kept); // no blank left at the cut
        ++cut;
    }
    fieldOf(record, field) = std::move(value);
}

std::string tooManyRecordsMessage(const std::string& path) {
    return "Merging the file " + path + " would give more than " + std::to_string(kMaxRecords) +
           " records, the most a Tolvera DataBase file can hold.";
}

std::string databaseFullMessage(int added) {
    return "The DataBase is full: it holds " + std::to_string(kMaxRecords) +
           " records, the most a Tolvera DataBase file can hold.  The import stopped after " +
           std::to_string(added) + " records; the rest of the file was not read.";
}

} // namespace tlv
