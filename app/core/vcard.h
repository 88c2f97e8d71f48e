// vCard in and out of the database: cards merged in as new records (as the other merges append
// theirs, then the same invalid-record check), and the outgoing records (marked, in the working
// view) written as vCard 3.0 or 4.0.
//
// A card fills the record so:
//   N            LastName = family name, FirstName = given and additional names; without N (or
//                with an empty one) FN is split at its last blank, unless it names the ORG
//   ORG          Organization (the units after ", ")
//   TITLE        Title (ROLE when there is no TITLE)
//   ADR          the work address, else the preferred, else the first: Address (street, extended
//                address, post office box, one per line), City, State, ZipCode, Country; without
//                ADR the address LABEL goes into Address
//   TEL          FAX: Fax; WORK: Phone; HOME, CELL: SecondPhone; others the first free of Phone
//                and SecondPhone; a number whose field is taken takes another free one
//   NOTE         Note (several joined line by line)
//   CATEGORIES   Category: the database's category names, compared without case ("Category 4"
//                for an unnamed category 4)
//   EMAIL, X-... AddInfo: "address; X-NAME: value; ..." as far as they fit; X-TOLVERA-ADDINFO
//                (which the export writes) is AddInfo as it was
// Everything else, and what does not fit, is counted by property name.
//
// The export writes the same fields back: FN, N, ORG, TITLE, ADR;TYPE=WORK, TEL WORK/VOICE,
// HOME/VOICE and WORK/FAX, AddInfo as EMAIL when it is one e-mail address (else as
// X-TOLVERA-ADDINFO), NOTE, CATEGORIES; UTF-8, lines folded at 75 bytes, CR LF.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/categories.h"
#include "app/core/record.h"
#include "app/core/vcard_reader.h"

namespace tlv {

enum class VCardVersion { V3, V4 };

struct VCardImportReport {
    VCardReadCounts read;
    int textsCut = 0;                   // longer than their field
    int unknownCategories = 0;          // category names this database does not have
    std::map<std::string, int> notKept; // property name: values that found no field
    // The report in sentences, one per line ("" when all went in).
    std::string text() const;
};

// One card as a record (Category 0 when it names no category of the database).
ContactRecord recordFromVCard(const VCard& card, const CategoryNames& names, VCardImportReport& report);

struct VCardImportResult {
    int added = 0;
    std::optional<std::string> message; // a failure: nothing was added
    VCardImportReport report;
};
// Appends a record per card, runs the invalid-record check and sets DirtyFlag when any card was
// read. The file is read piece by piece. More records than a database holds adds none.
VCardImportResult importVCardText(Database& db, const CategoryNames& names, std::string_view text,
                                  const std::string& name = "", const Progress& progress = {});
VCardImportResult importVCardFile(Database& db, const CategoryNames& names, const std::string& path,
                                  const Progress& progress = {});

// One record as a card, UTF-8, CR LF line ends.
std::string formatVCard(const ContactRecord& record, const CategoryNames& names, VCardVersion version);
// Appends it to `out` (the export's buffer).
void appendVCard(const ContactRecord& record, const CategoryNames& names, VCardVersion version,
                 std::string& out);

struct VCardExportResult {
    int written = 0;
    std::optional<std::string> message; // the file could not be written
};
// Writes every outgoing record as a card into `path` (replaced whole, through the safe writer).
VCardExportResult exportVCards(const Database& db, const CategoryNames& names, const std::string& path,
                               VCardVersion version, const Progress& progress = {});

} // namespace tlv
