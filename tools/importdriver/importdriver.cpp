// importdriver FIELDS INPUT [OUTPUT]
//
// Imports the comma-delimited file INPUT into a new database with the template FIELDS (record
// field names separated by commas, as the Field Composer names them: "FirstName,LastName,City"),
// prints the number of records added and, with OUTPUT, saves the database there. Exit status 0
// on success, 1 when the import or the save failed, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/core/compose.h"
#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"

namespace {

// The template rows for "A,B,C"; false when a name is no record field.
bool templateOf(const std::string& fields, std::vector<tlv::TemplateItem>& rows) {
    std::size_t start = 0;
    while (start <= fields.size()) {
        std::size_t comma = fields.find(',', start);
        std::string name = fields.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!tlv::fieldByName(name)) {
            std::fprintf(stderr, "importdriver: %s is not a record field\n", name.c_str());
            return false;
        }
        rows.push_back(tlv::makeFieldItem(name));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !rows.empty();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: importdriver FIELDS INPUT [OUTPUT]\n");
        return 2;
    }
    std::vector<tlv::TemplateItem> rows;
    if (!templateOf(argv[1], rows)) return 2;
    tlv::Database db;
    tlv::ImportResult result = tlv::importDelimitedFile(db, rows, argv[2]);
    if (result.message) {
        std::fprintf(stderr, "importdriver: %s\n", result.message->c_str());
        if (result.added == 0) return 1;
    }
    std::printf("%d\n", result.added);
    if (argc == 4) {
        tlv::SaveResult saved = tlv::saveDatabase(db, argv[3]);
        for (const std::string& message : saved.messages)
            std::fprintf(stderr, "importdriver: %s\n", message.c_str());
        if (!saved.saved) return 1;
    }
    return 0;
}
