// libFuzzer target: every input is read as a database file, as a comma-delimited import, and as
// a label and a form file. Whatever the bytes, the readers must not fault, a database opened
// holds only valid records that pack and unpack unchanged, an import adds only valid records,
// and a label or form read and written again reads back the same and writes the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/labels.h"
#include "app/core/vcard.h"

namespace {

std::string scratchPath(const char* name) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/app-fuzz-" + std::to_string(getpid()) + "-" + name;
}

const std::string kDatabase = scratchPath("in.TDB");

struct ScratchCleanup {
    ~ScratchCleanup() { unlink(kDatabase.c_str()); }
} scratchCleanup;

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "reader fault: %s\n", what);
    std::abort();
}

void fuzzDatabase(std::string_view bytes) {
    FILE* file = std::fopen(kDatabase.c_str(), "wb");
    if (!file) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    tlv::Database db;
    tlv::OpenResult result = tlv::openDatabase(db, kDatabase, tlv::OlderVersion::Convert);
    if (result.status != tlv::OpenStatus::Opened) {
        require(db.records.empty(), "a refused file changed the database");
        return;
    }
    std::size_t inFile = bytes.size() / tlv::kDatabaseRecordSize;
    require(db.recordCount() >= 1, "an open database without records");
    require(std::size_t(db.recordCount()) <= (inFile ? inFile : 1), "more records than the file holds");
    require(result.droppedRecords + db.recordCount() <= int(inFile) + 1, "dropped count");
    for (const tlv::ContactRecord& record : db.records) {
        require(tlv::isValidRecord(record), "an invalid record kept");
        require(tlv::unpackRecord(tlv::packRecord(record).data()) == record, "pack and unpack differ");
    }
}

void fuzzDelimited(std::string_view text) {
    tlv::DelimitedReader reader(text);
    std::size_t values = 0;
    while (!reader.atEnd()) {
        reader.readValue();
        require(++values <= text.size() + 1, "the delimited reader does not advance");
    }
    std::vector<tlv::TemplateItem> rows = {
        tlv::makeFieldItem("FirstName"), tlv::makeFieldItem("LastName"),
        tlv::makeFormattingItem(tlv::TemplateKind::BlankField), tlv::makeFieldItem("Note"),
        tlv::makeFormattingItem(tlv::TemplateKind::Character)};
    tlv::Database db;
    tlv::ImportResult result = tlv::importDelimited(db, rows, text);
    require(result.added >= 0 && std::size_t(result.added) <= values + 1, "import count");
    for (const tlv::ContactRecord& record : db.records)
        require(tlv::isValidRecord(record), "an invalid record imported");
}

void fuzzLabel(std::string_view text) {
    tlv::LabelLoad load = tlv::parseLabelFile(text, "FUZZ.VOF");
    std::optional<std::string> written = tlv::formatLabelFile(load.label);
    if (!written) return;
    tlv::LabelLoad again = tlv::parseLabelFile(*written, "FUZZ.VOF");
    require(!again.message, "a written label does not read back");
    require(again.label == load.label, "a label reads back changed");
    require(tlv::formatLabelFile(again.label) == written, "a label writes other bytes");
}

void fuzzForm(std::string_view text) {
    tlv::FormLoad load = tlv::parseFormFile(text, "FUZZ.FFO");
    std::optional<std::string> written = tlv::formatFormFile(load.form);
    if (!written) return;
    tlv::FormLoad again = tlv::parseFormFile(*written, "FUZZ.FFO");
    require(!again.message, "a written form does not read back");
    require(again.form == load.form, "a form reads back changed");
    require(tlv::formatFormFile(again.form) == written, "a form writes other bytes");
}

// The vCard reader gives the same cards however the bytes are cut into pieces; every card makes a
// record whose fields fit, and that record written as a card and read again is the same record.
void fuzzVCard(std::string_view text) {
    tlv::VCardReadCounts whole;
    std::vector<tlv::VCard> cards = tlv::readVCards(text, &whole);
    std::vector<tlv::VCard> pieces;
    tlv::VCardReader reader([&](tlv::VCard&& card) { pieces.push_back(std::move(card)); });
    const std::size_t step = text.empty() ? 1 : 1 + std::uint8_t(text[0]) % 13;
    for (std::size_t at = 0; at < text.size(); at += step)
        reader.feed(text.substr(at, step));
    reader.finish();
    require(pieces == cards, "the vCard reader reads other cards in pieces");
    require(reader.counts() == whole, "the vCard reader counts otherwise in pieces");
    tlv::CategoryNames names;
    names[0] = "Friends";
    names[3] = "Work";
    for (const tlv::VCard& card : cards) {
        tlv::VCardImportReport report;
        tlv::ContactRecord record = tlv::recordFromVCard(card, names, report);
        tlv::ContactRecord stored = record;
        stored.Version = "2.1";
        require(tlv::unpackRecord(tlv::packRecord(stored).data()) == stored, "a card's record does not fit the file");
        for (tlv::VCardVersion version : {tlv::VCardVersion::V3, tlv::VCardVersion::V4}) {
            std::vector<tlv::VCard> again = tlv::readVCards(tlv::formatVCard(record, names, version));
            require(again.size() == 1, "a written card does not read back as one card");
            tlv::VCardImportReport quiet;
            require(tlv::recordFromVCard(again[0], names, quiet) == record, "a written card reads back changed");
            require(quiet.text().empty(), "a written card reads back with a report");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzDatabase(bytes);
    fuzzDelimited(bytes);
    fuzzLabel(bytes);
    fuzzForm(bytes);
    fuzzVCard(bytes);
    return 0;
}
